// The theme test of the run-time library and the theme library it consults.
//
// `UseThemes` is the one test that the in-house UI asks before it draws themed. The
// visual-style library (oQ77manifest) overwrites its first five bytes with a jump to a test
// of its own while it is loaded, so `UseThemes` must stay an exported, out-of-line function
// of this shared library that every module calls through its entry point.
//
// The theme library (uxtheme on Windows) is reached through function cells, as the
// run-time library reaches it: a cell is empty (null) when the theme library is missing.
// On this platform the cells point at a stand-in theme library kept in this run-time
// library (an application-themed state, a theme-active state and the application's
// theme property flags). Tests and hosts may empty or refill the cells.
#pragma once

#include "RtlExport.h"

#include <cstdint>

extern "C" {

// Theme property flags of the application (GetThemeAppProperties / SetThemeAppProperties).
enum : std::uint32_t {
    STAP_ALLOW_NONCLIENT = 1,
    STAP_ALLOW_CONTROLS = 2,
    STAP_ALLOW_WEBCONTENT = 4,
};

using TIsAppThemedProc = int (*)();                           // BOOL IsAppThemed()
using TIsThemeActiveProc = int (*)();                         // BOOL IsThemeActive()
using TGetThemeAppPropertiesProc = std::uint32_t (*)();       // DWORD GetThemeAppProperties()
using TSetThemeAppPropertiesProc = void (*)(std::uint32_t);   // void SetThemeAppProperties(DWORD)

// Function cells of the theme library; null when it is missing.
INHOUSE_RTL_API extern TIsAppThemedProc IsAppThemed;
INHOUSE_RTL_API extern TIsThemeActiveProc IsThemeActive;
INHOUSE_RTL_API extern TGetThemeAppPropertiesProc GetThemeAppProperties;
INHOUSE_RTL_API extern TSetThemeAppPropertiesProc SetThemeAppProperties;

// The run-time library's theme test: true when the theme library is present, the
// application is themed and a theme is active. It does not look at the application's
// theme property flags.
INHOUSE_RTL_API bool UseThemes();

// --- The stand-in theme library -------------------------------------------------------

// Fills the four cells with the stand-in functions (the state at process start).
INHOUSE_RTL_API void LoadThemeLibrary();
// Empties the four cells, as when the theme library is missing.
INHOUSE_RTL_API void UnloadThemeLibrary();
// Whether the application is themed and whether a theme is active (both true at start).
INHOUSE_RTL_API void SetThemeLibraryState(bool appThemed, bool themeActive);
// Back to the start state: cells filled, themed, active, property flags 7.
INHOUSE_RTL_API void ResetThemeLibrary();

} // extern "C"
