/*
 * Follows the theme-change message from sending to the resulting application style. Two recording
 * classes stand at the receiving end: a plain QObject for the registered window and a QWidget for
 * delivery to the top-level windows. The tests steer the answer of UseThemes with
 * SetThemeLibraryState, then send the message or call HandleThemeChanged directly. The theme
 * state, the registered window and the style belong to the whole process, so the fixture resets
 * them around each test. A QApplication must exist before the fixture runs.
 */
#include "ThemeChange.h"
#include "UxTheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Records every theme-change notification it receives and what UseThemes answered then.
class TRecordingWindow : public QObject {
public:
    struct TReceived {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool useThemes;
    };
    std::vector<TReceived> received;

protected:
    // Takes the theme event itself and returns true; other events go to QObject. The cast relies
    // on this event type being sent only as a TWindowMessageEvent.
    bool event(QEvent* e) override
    {
        if (e->type() == ThemeChangedEventType) {
            auto* message = static_cast<TWindowMessageEvent*>(e);
            received.push_back({ message->message(), message->wParam(), message->lParam(), UseThemes() });
            return true;
        }
        return QObject::event(e);
    }
};

class TRecordingWidget : public QWidget {
public:
    int count = 0;

protected:
    // Counts the event but still passes it on to QWidget, unlike the recording window.
    bool event(QEvent* e) override
    {
        if (e->type() == ThemeChangedEventType)
            ++count;
        return QWidget::event(e);
    }
};

class InhouseRtlThemeChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeLibrary();
        SetApplicationWindow(nullptr);
        // The style is kept by name because QApplication::setStyle deletes the style object it
        // replaces, which would leave a stored pointer dangling.
        FStartStyle = QApplication::style()->name();
    }
    void TearDown() override
    {
        SetApplicationWindow(nullptr);
        ResetThemeLibrary();
        QApplication::setStyle(FStartStyle);
    }

private:
    QString FStartStyle;
};

TEST_F(InhouseRtlThemeChange, TheEventTypeIsUserPlusTheMessageNumber)
{
    EXPECT_EQ(WM_THEMECHANGED, 0x031Au);
    EXPECT_EQ(int(ThemeChangedEventType), int(QEvent::User) + 0x031A);
    EXPECT_EQ(TWindowMessageEvent::typeFor(WM_THEMECHANGED), ThemeChangedEventType);
    // QEvent::User is 1000 and 0x031A is 794, so the type is 1794, well inside the range Qt leaves
    // to applications.
    EXPECT_LE(int(ThemeChangedEventType), int(QEvent::MaxUser));
}

TEST_F(InhouseRtlThemeChange, TheMessageReachesTheApplicationWindowSynchronously)
{
    TRecordingWindow window;
    SetApplicationWindow(&window);
    EXPECT_EQ(ApplicationWindow(), &window);

    // The result is the number of receivers, and a registered window is the only one.
    EXPECT_EQ(SendThemeChangedMessage(), 1);
    ASSERT_EQ(window.received.size(), 1u);   // handled before the send returned
    EXPECT_EQ(window.received[0].message, 0x031Au);
    EXPECT_EQ(window.received[0].wParam, 0u);
    EXPECT_EQ(window.received[0].lParam, 0);

    EXPECT_EQ(SendApplicationMessage(WM_THEMECHANGED, 0, 0), 1);
    EXPECT_EQ(window.received.size(), 2u);
}

TEST_F(InhouseRtlThemeChange, TheRegistrationEndsWithTheWindow)
{
    {
        TRecordingWindow window;
        SetApplicationWindow(&window);
    }
    // No call unregistered the window; its destruction at the end of the block cleared the
    // pointer.
    EXPECT_EQ(ApplicationWindow(), nullptr);
}

TEST_F(InhouseRtlThemeChange, WithoutARegisteredWindowEveryTopLevelWindowGetsIt)
{
    TRecordingWidget first;
    TRecordingWidget second;
    auto child = new TRecordingWidget;
    // Setting a parent turns the widget into a child that is no longer a top-level window, so it
    // must not get the message. It also makes first its owner, which deletes it.
    child->setParent(&first);

    // At least 2 and not exactly 2, since the application may have other top-level windows at this
    // moment.
    EXPECT_GE(SendThemeChangedMessage(), 2);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(child->count, 0);
}

// QApplication::setStyle changes nothing when given a name that no style factory knows, so both
// names must be among the available keys for the switch to work.
TEST_F(InhouseRtlThemeChange, TheStylesToChooseFromExistHere)
{
    const QStringList keys = QStyleFactory::keys();
    EXPECT_TRUE(keys.contains(ThemedStyleName(), Qt::CaseInsensitive)) << keys.join(",").toStdString();
    EXPECT_TRUE(keys.contains(ClassicStyleName(), Qt::CaseInsensitive)) << keys.join(",").toStdString();
}

TEST_F(InhouseRtlThemeChange, HandleThemeChangedSwitchesBetweenThemedAndClassicStyle)
{
    SetThemeLibraryState(false, true);
    EXPECT_FALSE(HandleThemeChanged());
    EXPECT_EQ(QApplication::style()->name().toLower(), ClassicStyleName().toLower());

    QStyle* classic = QApplication::style();
    EXPECT_FALSE(HandleThemeChanged());
    // Comparing pointers and not names shows that the style was not created anew: a second
    // "Windows" style would have the same name but be another object.
    EXPECT_EQ(QApplication::style(), classic);   // unchanged answer, style kept

    SetThemeLibraryState(true, true);
    EXPECT_TRUE(HandleThemeChanged());
    EXPECT_EQ(QApplication::style()->name().toLower(), ThemedStyleName().toLower());
}

TEST_F(InhouseRtlThemeChange, TheHandlerAnswersTheNotificationOfItsWindow)
{
    QWidget mainWindow;
    // The window owns the handler and deletes it, so the test does not.
    auto* handler = new TThemeChangeHandler(&mainWindow);
    SetApplicationWindow(&mainWindow);

    // A themed application without an active theme makes UseThemes false, which selects the
    // classic style.
    SetThemeLibraryState(true, false);
    EXPECT_EQ(SendThemeChangedMessage(), 1);
    EXPECT_EQ(handler->handledCount(), 1);
    EXPECT_EQ(QApplication::style()->name().toLower(), ClassicStyleName().toLower());

    SetThemeLibraryState(true, true);
    EXPECT_EQ(SendThemeChangedMessage(), 1);
    EXPECT_EQ(handler->handledCount(), 2);
    EXPECT_EQ(QApplication::style()->name().toLower(), ThemedStyleName().toLower());

    // Other events pass untouched.
    QEvent other(QEvent::User);
    // This type is QEvent::User without the message number added, so the handler must not count
    // it.
    QCoreApplication::sendEvent(&mainWindow, &other);
    EXPECT_EQ(handler->handledCount(), 2);
}

} // namespace
