// The theme-change notification on the Qt side and the reusable answer to it.
//
// The base main window answers WM_THEMECHANGED (0x031A), delivered as a sent
// TWindowMessageEvent of type ThemeChangedEventType, by asking UseThemes again,
// switching the application between the platform's native style and the classic flat
// style ("Windows") and repainting every open window: HandleThemeChanged does exactly
// that. A window may call it from its own event() override, or install a
// TThemeChangeHandler on itself.
#pragma once

#include "RtlExport.h"
#include "ThemeMessages.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <cstdint>

// A window message delivered as a Qt event of type QEvent::User + message.
class INHOUSE_RTL_API TWindowMessageEvent : public QEvent {
public:
    TWindowMessageEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    ~TWindowMessageEvent() override;

    static QEvent::Type typeFor(unsigned message) { return QEvent::Type(int(QEvent::User) + int(message)); }

    unsigned message() const { return FMessage; }
    std::uintptr_t wParam() const { return FWParam; }
    std::intptr_t lParam() const { return FLParam; }

private:
    unsigned FMessage;
    std::uintptr_t FWParam;
    std::intptr_t FLParam;
};

// The event type of the theme-change notification: QEvent::User + 0x031A.
inline constexpr QEvent::Type ThemeChangedEventType = QEvent::Type(int(QEvent::User) + int(WM_THEMECHANGED));

// The application window: the receiver of SendApplicationMessage (the base main window
// registers itself). Null unregisters; the registration ends by itself when the window is
// destroyed.
INHOUSE_RTL_API void SetApplicationWindow(QObject* window);
INHOUSE_RTL_API QObject* ApplicationWindow();

// The style keys that HandleThemeChanged chooses between. The themed one is the
// platform's native style: the application's style as first seen here (the first call of
// ThemedStyleName or HandleThemeChanged), or "Fusion" when that was the classic one or
// there was no application yet to ask.
INHOUSE_RTL_API QString ThemedStyleName();
INHOUSE_RTL_API QString ClassicStyleName();  // "Windows"

// Asks UseThemes again and sets the QApplication's style to ThemedStyleName() when it
// answers true, to ClassicStyleName() otherwise (only when the style differs), then
// schedules a repaint of every open top-level window. Returns the answer of UseThemes.
// Without a QApplication it only returns the answer.
INHOUSE_RTL_API bool HandleThemeChanged();

// An event filter for a window: on the theme-change notification it calls
// HandleThemeChanged and lets the event go on to the window.
class INHOUSE_RTL_API TThemeChangeHandler : public QObject {
public:
    // Installs itself on `window` and is owned by it.
    explicit TThemeChangeHandler(QObject* window);
    ~TThemeChangeHandler() override;

    // How many notifications it has answered.
    int handledCount() const { return FHandledCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FHandledCount = 0;
};
