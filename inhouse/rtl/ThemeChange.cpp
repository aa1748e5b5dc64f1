/*
 * Delivers window messages as synchronous Qt events and answers the theme-change one by choosing
 * the application style. SendApplicationMessage collects the receivers, either the registered
 * window or the top-level windows, and sends each its own TWindowMessageEvent. A
 * TThemeChangeHandler installed on a receiver catches the theme event and calls
 * HandleThemeChanged, which asks UseThemes and switches between the remembered native style and
 * the classic one. The registered window and the native style name are kept for the whole process.
 */
#include "ThemeChange.h"

#include "UxTheme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace {

QPointer<QObject>& ApplicationWindowRef()
{
    static QPointer<QObject> window;
    return window;
}

// A registered window is the sole receiver. Otherwise top-level widgets of other types, such as
// popups and tool tips, are left out. The list holds QPointers because handling the message in one
// window may destroy another that is still waiting.
QList<QPointer<QObject>> MessageReceivers()
{
    QList<QPointer<QObject>> receivers;
    if (QObject* window = ApplicationWindowRef().data()) {
        receivers.append(window);
        return receivers;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return receivers;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            receivers.append(widget);
    }
    return receivers;
}

} // namespace

TWindowMessageEvent::TWindowMessageEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
    : QEvent(typeFor(message))
    , FMessage(message)
    , FWParam(wParam)
    , FLParam(lParam)
{
}

TWindowMessageEvent::~TWindowMessageEvent() = default;

int SendApplicationMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (QCoreApplication::instance() == nullptr)
        return 0;
    int delivered = 0;
    const auto receivers = MessageReceivers();
    for (const QPointer<QObject>& receiver : receivers) {
        if (receiver.isNull())
            continue;   // destroyed while an earlier receiver handled the message
        // Each receiver gets a new event, so the accepted flag left by one does not reach the
        // next. The count goes up whether or not the receiver did anything with the event.
        TWindowMessageEvent event(msg, wParam, lParam);
        QCoreApplication::sendEvent(receiver.data(), &event);
        ++delivered;
    }
    return delivered;
}

int SendThemeChangedMessage()
{
    return SendApplicationMessage(WM_THEMECHANGED, 0, 0);
}

void SetApplicationWindow(QObject* window)
{
    ApplicationWindowRef() = window;
}

QObject* ApplicationWindow()
{
    return ApplicationWindowRef().data();
}

QString ThemedStyleName()
{
    // Remembered before the first switch, while the style is still the one the platform chose.
    static QString native;
    // Without a QApplication nothing is remembered, so "Fusion" is returned for that call only and
    // a later call can still record the real style. Once set, the name stays for the life of the
    // process.
    if (native.isEmpty() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        const QStyle* current = QApplication::style();
        if (current != nullptr && current->name().compare(ClassicStyleName(), Qt::CaseInsensitive) != 0)
            native = current->name();
        else
            native = QStringLiteral("Fusion");
    }
    return native.isEmpty() ? QStringLiteral("Fusion") : native;
}

QString ClassicStyleName()
{
    return QStringLiteral("Windows");
}

bool HandleThemeChanged()
{
    const bool themed = UseThemes();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        // Asked for even when the classic style is wanted: if the first call came after the switch
        // to "Windows", the current style would be the classic one and "Fusion" would be
        // remembered instead of the native style.
        const QString native = ThemedStyleName();   // before any switch
        const QString wanted = themed ? native : ClassicStyleName();
        QStyle* current = QApplication::style();
        if (current == nullptr || current->name().compare(wanted, Qt::CaseInsensitive) != 0)
            QApplication::setStyle(wanted);
        // Windows whose style did not change still draw with the new answer of UseThemes.
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows)
            if (window->isVisible())
                window->update();
    }
    return themed;
}

TThemeChangeHandler::TThemeChangeHandler(QObject* window)
    : QObject(window)
{
    if (window)
        window->installEventFilter(this);
}

TThemeChangeHandler::~TThemeChangeHandler() = default;

bool TThemeChangeHandler::eventFilter(QObject* watched, QEvent* event)
{
    // The parent is the window given to the constructor, so the filter ignores the event if it is
    // also installed on another object. The style is switched before the window sees the event,
    // and the base class returns false, which lets the event through.
    if (event->type() == ThemeChangedEventType && watched == parent()) {
        ++FHandledCount;
        HandleThemeChanged();
    }
    return QObject::eventFilter(watched, event);
}
