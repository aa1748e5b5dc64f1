// Unit PatchUxTheme: redirects the run-time library's theme test UseThemes to
// ThemedUseThemes while the visual-style library is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace PatchUxTheme {

inline constexpr std::size_t PatchSize = 5;
using TPatchBytes = std::uint8_t[PatchSize];

// The five bytes that began UseThemes before the patch; all zero at start. The first byte
// doubles as a flag: 0 means that there is nothing to restore. (A function entry on x86
// never begins with 0x00, so the flag cannot be confused with saved code.)
extern TPatchBytes SavedUseThemesBytes;

// Follows an import stub to the function it jumps to. Null gives null. When
// Win32Platform is 2 and p begins with FF 25 (jmp through a memory cell), the function's
// address is read from the cell: on x86-64 the cell lies at p + 6 + the signed 32-bit
// displacement (RIP-relative, relative to the end of the 6-byte instruction); on 32-bit
// x86 the four bytes are the cell's absolute address. Anything else gives p.
const void* ResolveImportStub(const void* p);

// The general form of InstallUseThemesPatch and RemoveUseThemesPatch.
// InstallPatch resolves the target (assertion failure at `assertLine` when it resolves to
// null), reads its first five bytes into `saved` with ReadProcessMemory (a failed read
// stops: nothing is patched, `saved` stays as it was) and writes E9 <rel32> over them
// with WriteProcessMemory (the result of the write is ignored). When the displacement
// replacement - addr - 5 does not fit in a signed 32-bit number (possible on a 64-bit
// machine), nothing is read or written. Returns whether the jump was written.
bool InstallPatch(const void* target, const void* replacement, TPatchBytes& saved, int assertLine = 60);
// Does nothing when saved[0] is 0 or target is null; otherwise resolves the target
// (assertion failure at `assertLine` when null), writes the saved bytes back and sets
// saved[0] to 0, so that a second removal does nothing.
void RemovePatch(const void* target, TPatchBytes& saved, int assertLine = 76);

// The patch of UseThemes (target: UseThemes as this module imports it; replacement:
// ThemedUseThemes; save area: SavedUseThemesBytes). Assertion lines 60 and 76.
void InstallUseThemesPatch();
void RemoveUseThemesPatch();

// The replacement test: the theme library is present, the application is themed, a theme
// is active, and the application's theme properties allow themed controls (2).
bool ThemedUseThemes();

// SetThemeAppProperties(7) or (0), then the theme-change message (0x031A, 0, 0) sent to
// the application window. When the theme library is missing the properties cannot be set,
// but the message is still sent.
void EnableThemesApp();
void DisableThemesApp();

// The unit's start step (InstallUseThemesPatch) and end step (RemoveUseThemesPatch).
void Initialization();
void Finalization();

} // namespace PatchUxTheme
