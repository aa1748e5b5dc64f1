// Unit oQ77manifestInit: the switch between themed and classic drawing.
#pragma once

namespace oQ77manifestInit {

// The package's idea of whether themed drawing is switched on; set by the start step to
// whether the application is themed (false when the theme library is missing).
extern bool ThemesEnabled;

// Switches themed drawing on (true) or off (false) with EnableThemesApp or
// DisableThemesApp; does nothing when Value equals ThemesEnabled.
void EnableXPManifest(bool Value);

// The unit's start step. It has no end step.
void Initialization();

} // namespace oQ77manifestInit
