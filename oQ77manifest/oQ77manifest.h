// The exported interface of the visual-style library liboQ77manifest.so.
//
// No program binds the library at build time: a host loads it with dlopen and looks the
// functions up with dlsym (the Proc types below). Loading runs the units' start steps
// (the patch of UseThemes), the last unload runs their end steps (the restore).
#pragma once

#define OQ77_EXPORT __attribute__((visibility("default")))

extern "C" {

// Switch themed drawing on (true) or off (false); nothing when already so.
OQ77_EXPORT void EnableXPManifest(bool Value);
// Allow all theming for the application (7) and send the theme-change message.
OQ77_EXPORT void EnableThemesApp();
// Allow no theming for the application (0) and send the theme-change message.
OQ77_EXPORT void DisableThemesApp();

// The package's load and unload entry points; the loader calls them by itself
// (ELF constructor and destructor). Each unit's start step runs on its first
// Initialize only; its end step on the Finalize that balances the first Initialize.
OQ77_EXPORT void Initialize();
OQ77_EXPORT void Finalize();

using TEnableXPManifestProc = void (*)(bool);
using TEnableThemesAppProc = void (*)();
using TDisableThemesAppProc = void (*)();
using TPackageEntryProc = void (*)();

} // extern "C"

// The record of the version and description, kept in the ELF note section
// ".note.oQ77manifest" of the library (readelf -n shows it): owner "Qorvant",
// type 16 (RT_VERSION) with NUL-separated "Key=Value" texts, type 24 (RT_MANIFEST) with the
// application manifest.
inline constexpr const char* OQ77ManifestNoteSection = ".note.oQ77manifest";
inline constexpr const char* OQ77ManifestNoteOwner = "Qorvant";
inline constexpr unsigned OQ77ManifestNoteVersion = 16;
inline constexpr unsigned OQ77ManifestNoteManifest = 24;
