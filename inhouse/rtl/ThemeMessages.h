// Window messages sent to the application window (the stand-in for
// SendMessageW(Application.Handle, Msg, WParam, LParam)), without Qt in the interface so
// that low-level modules (the visual-style library) can send them.
//
// A message is delivered synchronously, as a sent Qt event of type QEvent::User + Msg
// (TWindowMessageEvent, ThemeChange.h), to the application window registered with
// SetApplicationWindow; when none is registered, to every top-level window (Qt::Window or
// Qt::Dialog) of the QApplication. Without an application object nothing is delivered.
#pragma once

#include "RtlExport.h"

#include <cstdint>

extern "C" {

enum : unsigned {
    WM_THEMECHANGED = 0x031A,
};

// Sends Msg with its two parameters and returns after every receiver has handled it.
// The result is the number of windows that received it.
INHOUSE_RTL_API int SendApplicationMessage(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);

// SendApplicationMessage(WM_THEMECHANGED, 0, 0).
INHOUSE_RTL_API int SendThemeChangedMessage();

} // extern "C"
