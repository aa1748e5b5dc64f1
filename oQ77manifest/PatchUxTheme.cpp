/*
 * Redirects UseThemes to ThemedUseThemes by writing a five-byte jump over the start of its code,
 * and puts the old bytes back at the end. Installing and removing both resolve the target through
 * ResolveImportStub, so both reach the same address as long as Win32Platform and the stub's cell
 * do not change in between. SavedUseThemesBytes links the two: installing fills it, and its first
 * byte tells the removal whether there is anything to restore. Apart from the patch,
 * EnableThemesApp and DisableThemesApp set the theme properties that ThemedUseThemes reads.
 */
#include "PatchUxTheme.h"

#include "ProcessMemory.h"
#include "SysUtils.h"
#include "ThemeMessages.h"
#include "UxTheme.h"

#include <cstring>
#include <limits>

namespace PatchUxTheme {

TPatchBytes SavedUseThemesBytes = { 0, 0, 0, 0, 0 };

namespace {

constexpr const char* UnitName = "PatchUxTheme";
// Opcode of the x86 near jump; with its four-byte displacement it makes up exactly the PatchSize
// of 5 bytes.
constexpr std::uint8_t JmpRel32 = 0xE9;

} // namespace

const void* ResolveImportStub(const void* p)
{
    if (p == nullptr)
        return nullptr;
#if defined(__x86_64__) || defined(__i386__)
    const auto* code = static_cast<const std::uint8_t*>(p);
    if (Win32Platform == VER_PLATFORM_WIN32_NT && code[0] == 0xFF && code[1] == 0x25) {
        std::int32_t operand;
        // The operand starts at offset 2 and need not be aligned for a 32-bit read, hence memcpy.
        std::memcpy(&operand, code + 2, sizeof operand);
#if defined(__x86_64__)
        const auto* cell = code + 6 + operand;   // RIP-relative: from the end of the instruction
#else
        const auto* cell = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(operand)));
#endif
        const void* function;
        std::memcpy(&function, cell, sizeof function);
        // The cell may hold null, so a non-null p can still give null; InstallPatch and
        // RemovePatch test the result for that reason.
        return function;
    }
#endif
    return p;
}

bool InstallPatch(const void* target, const void* replacement, TPatchBytes& saved, int assertLine)
{
    const void* addr = ResolveImportStub(target);
    if (addr == nullptr)
        throw EAssertionFailed(UnitName, assertLine);

#if defined(__x86_64__) || defined(__i386__)
    // The jump's displacement is a signed 32-bit number. On a 64-bit machine the
    // replacement may lie farther away than that: then there is no sound 5-byte jump, and
    // nothing is patched.
    const std::int64_t displacement = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(replacement))
                                    - static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(addr))
                                    - static_cast<std::int64_t>(PatchSize);
    // This test comes before the read, so a refusal leaves saved unchanged and a later RemovePatch
    // finds nothing to restore.
    if (displacement < std::numeric_limits<std::int32_t>::min()
        || displacement > std::numeric_limits<std::int32_t>::max())
        return false;

    // The bytes are read into a local buffer first, so that a failed read cannot spoil saved,
    // whose first byte is the flag.
    TPatchBytes original;
    std::size_t read = 0;
    if (!ReadProcessMemory(GetCurrentProcess(), addr, original, PatchSize, &read))
        return false;
    std::memcpy(saved, original, PatchSize);

    TPatchBytes jump;
    jump[0] = JmpRel32;
    // The processor counts from the end of the jump: with a replacement 64 bytes after the target
    // the value is 64 - 5 = 59, and the bytes are E9 3B 00 00 00.
    const auto rel32 = static_cast<std::int32_t>(displacement);
    std::memcpy(jump + 1, &rel32, sizeof rel32);   // little-endian, as the processor reads it
    std::size_t written = 0;
    WriteProcessMemory(GetCurrentProcess(), const_cast<void*>(addr), jump, PatchSize, &written);
    return true;
#else
    // No 5-byte relative jump on this processor: nothing is patched.
    (void)replacement;
    (void)saved;
    return false;
#endif
}

void RemovePatch(const void* target, TPatchBytes& saved, int assertLine)
{
    // The flag is tested before the target is resolved, so a target that resolves to null raises
    // no assertion when nothing was saved.
    if (saved[0] == 0 || target == nullptr)
        return;
    const void* addr = ResolveImportStub(target);
    if (addr == nullptr)
        throw EAssertionFailed(UnitName, assertLine);
    std::size_t written = 0;
    WriteProcessMemory(GetCurrentProcess(), const_cast<void*>(addr), saved, PatchSize, &written);
    saved[0] = 0;
}

void InstallUseThemesPatch()
{
    // &UseThemes is the address this module imports (through its GOT): the function's
    // entry in the run-time library, or an FF 25 stub that ResolveImportStub follows.
    InstallPatch(reinterpret_cast<const void*>(&UseThemes), reinterpret_cast<const void*>(&ThemedUseThemes),
                 SavedUseThemesBytes, 60);
}

void RemoveUseThemesPatch()
{
    RemovePatch(reinterpret_cast<const void*>(&UseThemes), SavedUseThemesBytes, 76);
}

bool ThemedUseThemes()
{
    const TGetThemeAppPropertiesProc getProperties = GetThemeAppProperties;
    if (getProperties == nullptr)
        return false;
    const std::uint32_t flags = getProperties();
    const TIsAppThemedProc isAppThemed = IsAppThemed;
    const TIsThemeActiveProc isThemeActive = IsThemeActive;
    if (isAppThemed == nullptr || isThemeActive == nullptr)
        return false;
    return isAppThemed() != 0 && isThemeActive() != 0 && (flags & STAP_ALLOW_CONTROLS) != 0;
}

namespace {

void SetPropertiesAndNotify(std::uint32_t flags)
{
    if (const TSetThemeAppPropertiesProc setProperties = SetThemeAppProperties)
        setProperties(flags);
    SendThemeChangedMessage();
}

} // namespace

void EnableThemesApp()
{
    SetPropertiesAndNotify(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT);
}

void DisableThemesApp()
{
    SetPropertiesAndNotify(0);
}

void Initialization()
{
    InstallUseThemesPatch();
}

void Finalization()
{
    RemoveUseThemesPatch();
}

} // namespace PatchUxTheme
