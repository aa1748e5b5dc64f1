#include "UxTheme.h"

namespace {

constexpr std::uint32_t StartThemeAppProperties =
    STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT;

int gAppThemed = 1;
int gThemeActive = 1;
std::uint32_t gThemeAppProperties = StartThemeAppProperties;

int StandInIsAppThemed() { return gAppThemed; }
int StandInIsThemeActive() { return gThemeActive; }
std::uint32_t StandInGetThemeAppProperties() { return gThemeAppProperties; }
void StandInSetThemeAppProperties(std::uint32_t flags) { gThemeAppProperties = flags; }

} // namespace

// Constant-initialised, so the cells are filled before any constructor of any module runs.
TIsAppThemedProc IsAppThemed = &StandInIsAppThemed;
TIsThemeActiveProc IsThemeActive = &StandInIsThemeActive;
TGetThemeAppPropertiesProc GetThemeAppProperties = &StandInGetThemeAppProperties;
TSetThemeAppPropertiesProc SetThemeAppProperties = &StandInSetThemeAppProperties;

// Kept out of line (and in its own translation unit apart from its in-library callers):
// the visual-style library patches its entry point.
__attribute__((noinline)) bool UseThemes()
{
    if (IsAppThemed == nullptr || IsThemeActive == nullptr)
        return false;
    return IsAppThemed() != 0 && IsThemeActive() != 0;
}

void LoadThemeLibrary()
{
    IsAppThemed = &StandInIsAppThemed;
    IsThemeActive = &StandInIsThemeActive;
    GetThemeAppProperties = &StandInGetThemeAppProperties;
    SetThemeAppProperties = &StandInSetThemeAppProperties;
}

void UnloadThemeLibrary()
{
    IsAppThemed = nullptr;
    IsThemeActive = nullptr;
    GetThemeAppProperties = nullptr;
    SetThemeAppProperties = nullptr;
}

void SetThemeLibraryState(bool appThemed, bool themeActive)
{
    gAppThemed = appThemed ? 1 : 0;
    gThemeActive = themeActive ? 1 : 0;
}

void ResetThemeLibrary()
{
    LoadThemeLibrary();
    SetThemeLibraryState(true, true);
    gThemeAppProperties = StartThemeAppProperties;
}
