/*
 * Holds one flag for themed drawing: the start step sets it from the theme library, and
 * EnableXPManifest calls PatchUxTheme only when the flag has to change.
 */
#include "oQ77manifestInit.h"

#include "PatchUxTheme.h"
#include "UxTheme.h"

namespace oQ77manifestInit {

bool ThemesEnabled = false;

void EnableXPManifest(bool Value)
{
    if (Value == ThemesEnabled)
        return;
    ThemesEnabled = Value;
    if (Value)
        PatchUxTheme::EnableThemesApp();
    else
        PatchUxTheme::DisableThemesApp();
}

void Initialization()
{
    const TIsAppThemedProc isAppThemed = IsAppThemed;
    ThemesEnabled = isAppThemed != nullptr && isAppThemed() != 0;
}

} // namespace oQ77manifestInit
