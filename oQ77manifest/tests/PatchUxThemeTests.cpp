// In-process tests of the units PatchUxTheme and oQ77manifestInit, compiled into this test
// from the library's sources (the library itself is never loaded into this process). The
// patch is tried on hand-made code in a read-only executable page, and the stub rule on
// hand-made FF 25 stubs.
#include "PatchUxTheme.h"
#include "ProcessMemorySpy.h"
#include "oQ77manifestInit.h"

#include "SysUtils.h"
#include "ThemeChange.h"
#include "UxTheme.h"

#include <gtest/gtest.h>

#include <QObject>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using PatchUxTheme::PatchSize;
using PatchUxTheme::TPatchBytes;

// One page of hand-made x86 code:
//   +0    One:  mov eax, 1 ; ret
//   +64   Two:  mov eax, 2 ; ret
//   +128  StubToOne:        jmp [rip + d]   (FF 25 d32) -> cell at +256 holding &One
//   +160  StubToNull:       jmp [rip + d]   -> cell at +264 holding null
//   +320  StubBehindCell:   jmp [rip + d]   -> cell at +272 (a negative displacement) holding &Two
class TCodePage {
public:
    // Builds the page while it is writable and makes it read-only and executable as the last step,
    // so all code and cells must be written before that. When the mapping fails, FBase stays null
    // and valid() reports it.
    TCodePage()
    {
        FSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* page = ::mmap(nullptr, FSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            return;
        FBase = static_cast<std::uint8_t*>(page);
        std::memset(FBase, 0xCC, FSize);   // int3 everywhere else
        // B8 with four bytes is mov eax and C3 is ret. The mov is exactly five bytes long, so a
        // patch replaces that whole instruction and leaves the ret behind it untouched.
        const std::uint8_t one[] = { 0xB8, 0x01, 0x00, 0x00, 0x00, 0xC3 };
        const std::uint8_t two[] = { 0xB8, 0x02, 0x00, 0x00, 0x00, 0xC3 };
        std::memcpy(FBase + 0, one, sizeof one);
        std::memcpy(FBase + 64, two, sizeof two);
        WriteStub(128, 256, FBase + 0);
        WriteStub(160, 264, nullptr);
        // The cell lies before the stub: 272 - (320 + 6) = -54, which checks that the displacement
        // is read as a signed number.
        WriteStub(320, 272, FBase + 64);
        ::mprotect(FBase, FSize, PROT_READ | PROT_EXEC);
    }
    ~TCodePage()
    {
        if (FBase)
            ::munmap(FBase, FSize);
    }

    bool valid() const { return FBase != nullptr; }
    std::uint8_t* one() const { return FBase; }
    std::uint8_t* two() const { return FBase + 64; }
    std::uint8_t* stubToOne() const { return FBase + 128; }
    std::uint8_t* stubToNull() const { return FBase + 160; }
    std::uint8_t* stubBehindCell() const { return FBase + 320; }

    // Runs the code at the address as a function without arguments; the value left in eax comes
    // back as the result. It suits the two functions and the stubs that lead to them, not the stub
    // whose cell is null.
    static int Call(const void* code) { return reinterpret_cast<int (*)()>(const_cast<void*>(code))(); }

private:
    // Writes the six-byte stub at one offset and the function's address into the cell at another.
    // Both are offsets from the start of the page.
    void WriteStub(std::size_t at, std::size_t cellAt, const void* function)
    {
#if defined(__x86_64__)
        // The displacement counts from the end of the stub: for the one at 128 with its cell at
        // 256 it is 256 - 134 = 122.
        const auto displacement = static_cast<std::int32_t>(static_cast<std::int64_t>(cellAt) - static_cast<std::int64_t>(at + 6));
#else
        const auto displacement = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(FBase + cellAt));
#endif
        FBase[at] = 0xFF;
        FBase[at + 1] = 0x25;
        std::memcpy(FBase + at + 2, &displacement, 4);
        std::memcpy(FBase + cellAt, &function, sizeof function);
    }

    std::uint8_t* FBase = nullptr;
    std::size_t FSize = 0;
};

// Copies the first five bytes into an array, which can be compared as a whole and keeps its
// content when the code is patched later.
std::array<std::uint8_t, PatchSize> Bytes(const void* p)
{
    std::array<std::uint8_t, PatchSize> bytes;
    std::memcpy(bytes.data(), p, PatchSize);
    return bytes;
}

std::array<std::uint8_t, PatchSize> Saved(const TPatchBytes& saved)
{
    return Bytes(saved);
}

// Works out the expected jump separately from InstallPatch. From one() to two() the displacement
// is 64 - 5 = 59.
std::array<std::uint8_t, PatchSize> Jump(const void* from, const void* to)
{
    const auto displacement = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(to)
                                                         - reinterpret_cast<std::intptr_t>(from) - 5);
    std::array<std::uint8_t, PatchSize> jump { 0xE9 };
    std::memcpy(jump.data() + 1, &displacement, 4);
    return jump;
}

const std::array<std::uint8_t, PatchSize> Zero {};

class oQ77manifestPatch : public ::testing::Test {
protected:
    void SetUp() override
    {
#if !defined(__x86_64__)
        // A skip in SetUp keeps the test body from running, so the hand-made x86-64 code is not
        // executed on another processor.
        GTEST_SKIP() << "the 5-byte jump and the FF 25 stub are x86-64 code";
#endif
        ASSERT_TRUE(FPage.valid());
        // The spy's counters, the platform number and the theme library's state are shared by the
        // whole process, so they are set before each test and again after it.
        ProcessMemorySpy::Reset();
        Win32Platform = VER_PLATFORM_WIN32_NT;
        ResetThemeLibrary();
    }
    void TearDown() override
    {
        ProcessMemorySpy::Reset();
        Win32Platform = VER_PLATFORM_WIN32_NT;
        ResetThemeLibrary();
    }

    // Every test has its own fixture object and therefore a fresh code page, so bytes patched in
    // one test cannot show up in the next.
    TCodePage FPage;
    TPatchBytes FSaved = { 0, 0, 0, 0, 0 };
};

// --- ResolveImportStub ---------------------------------------------------------------------

TEST_F(oQ77manifestPatch, ResolveImportStubFollowsAnFF25StubThroughItsRipRelativeCell)
{
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(nullptr), nullptr);
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(FPage.stubToOne()), FPage.one());
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(FPage.stubBehindCell()), FPage.two());
    // The stub itself is not null, but its cell is; the null result is what leads to the assertion
    // failures tested further down.
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(FPage.stubToNull()), nullptr);
    // Anything that is not FF 25 is the function itself.
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(FPage.one()), FPage.one());
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(reinterpret_cast<const void*>(&UseThemes)),
              reinterpret_cast<const void*>(&UseThemes));
}

TEST_F(oQ77manifestPatch, ResolveImportStubFollowsNothingOutsideTheNtFamily)
{
    Win32Platform = VER_PLATFORM_WIN32_WINDOWS;
    // With another platform number the FF 25 bytes are not interpreted, and the stub's own address
    // comes back.
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(FPage.stubToOne()), FPage.stubToOne());
    EXPECT_EQ(PatchUxTheme::ResolveImportStub(nullptr), nullptr);
}

// --- InstallPatch / RemovePatch on hand-made code ------------------------------------------

TEST_F(oQ77manifestPatch, InstallWritesTheJumpIntoReadOnlyCodeAndRemoveRestoresItOnce)
{
    const auto original = Bytes(FPage.one());
    // Makes sure that the hand-made code can run at all before the patch is judged by what it
    // returns.
    ASSERT_EQ(TCodePage::Call(FPage.one()), 1);

    EXPECT_TRUE(PatchUxTheme::InstallPatch(FPage.one(), FPage.two(), FSaved));
    EXPECT_EQ(Saved(FSaved), original);
    // The page was made read-only by the constructor, so the jump can only have got there through
    // WriteProcessMemory.
    EXPECT_EQ(Bytes(FPage.one()), Jump(FPage.one(), FPage.two()));
    EXPECT_EQ(Bytes(FPage.one())[1], 64 - 5);   // E9 3B 00 00 00
    EXPECT_EQ(TCodePage::Call(FPage.one()), 2);
    EXPECT_EQ(ProcessMemorySpy::Reads, 1);
    EXPECT_EQ(ProcessMemorySpy::Writes, 1);

    PatchUxTheme::RemovePatch(FPage.one(), FSaved);
    EXPECT_EQ(Bytes(FPage.one()), original);
    EXPECT_EQ(TCodePage::Call(FPage.one()), 1);
    // Only the first byte is tested, because RemovePatch clears just that one as the flag and
    // leaves the other four.
    EXPECT_EQ(FSaved[0], 0);
    EXPECT_EQ(ProcessMemorySpy::Writes, 2);

    // A second removal restores nothing more.
    PatchUxTheme::RemovePatch(FPage.one(), FSaved);
    EXPECT_EQ(ProcessMemorySpy::Writes, 2);
    EXPECT_EQ(Bytes(FPage.one()), original);
}

TEST_F(oQ77manifestPatch, ThroughAnImportStubTheFunctionItselfIsPatched)
{
    // Both places are recorded, to show that the stub keeps its bytes while the function behind it
    // changes.
    const auto stub = Bytes(FPage.stubToOne());
    const auto original = Bytes(FPage.one());
    EXPECT_TRUE(PatchUxTheme::InstallPatch(FPage.stubToOne(), FPage.two(), FSaved));
    EXPECT_EQ(Bytes(FPage.stubToOne()), stub);
    EXPECT_EQ(Bytes(FPage.one()), Jump(FPage.one(), FPage.two()));
    // The call goes from the stub through the cell to One, whose new jump leads on to Two, hence
    // 2.
    EXPECT_EQ(TCodePage::Call(FPage.stubToOne()), 2);

    // The removal gets the stub again, not the function; it resolves it anew and finds the same
    // address, since the patch did not touch the stub or its cell.
    PatchUxTheme::RemovePatch(FPage.stubToOne(), FSaved);
    EXPECT_EQ(Bytes(FPage.one()), original);
    EXPECT_EQ(TCodePage::Call(FPage.stubToOne()), 1);
}

TEST_F(oQ77manifestPatch, OutsideTheNtFamilyTheStubItselfIsPatched)
{
    Win32Platform = VER_PLATFORM_WIN32_WINDOWS;
    const auto stub = Bytes(FPage.stubToOne());
    const auto original = Bytes(FPage.one());
    EXPECT_TRUE(PatchUxTheme::InstallPatch(FPage.stubToOne(), FPage.two(), FSaved));
    // Five of the stub's six bytes are saved: FF 25 and the first three bytes of its displacement.
    // The sixth is not overwritten.
    EXPECT_EQ(Saved(FSaved), stub);
    // Here the jump starts at the stub, so its displacement is 64 - 128 - 5 = -69.
    EXPECT_EQ(Bytes(FPage.stubToOne()), Jump(FPage.stubToOne(), FPage.two()));
    EXPECT_EQ(Bytes(FPage.one()), original);

    PatchUxTheme::RemovePatch(FPage.stubToOne(), FSaved);
    EXPECT_EQ(Bytes(FPage.stubToOne()), stub);
}

TEST_F(oQ77manifestPatch, AFailedReadPatchesNothingAndTheRemovalThenWritesNothing)
{
    const auto original = Bytes(FPage.one());
    // Stays set until TearDown resets the spy, so the removal below runs under the same setting.
    ProcessMemorySpy::FailReads = true;
    EXPECT_FALSE(PatchUxTheme::InstallPatch(FPage.one(), FPage.two(), FSaved));
    // The read was tried once; the failure stopped the patch before the write.
    EXPECT_EQ(ProcessMemorySpy::Reads, 1);
    EXPECT_EQ(ProcessMemorySpy::Writes, 0);
    EXPECT_EQ(Saved(FSaved), Zero);
    EXPECT_EQ(Bytes(FPage.one()), original);

    // The saved bytes are still zero, so the removal returns at its flag test.
    PatchUxTheme::RemovePatch(FPage.one(), FSaved);
    EXPECT_EQ(ProcessMemorySpy::Writes, 0);
    EXPECT_EQ(Bytes(FPage.one()), original);
}

TEST_F(oQ77manifestPatch, ADisplacementBeyond32BitsMeansNoPatch)
{
    const auto original = Bytes(FPage.one());
    const auto at = reinterpret_cast<std::uintptr_t>(FPage.one());
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    // Turns the formula of InstallPatch round: it gives the address for which the displacement
    // comes out as the number passed in. A negative number works too, because the unsigned
    // addition wraps round.
    auto replacement = [at](std::int64_t displacement) {
        return reinterpret_cast<const void*>(at + 5 + static_cast<std::uintptr_t>(displacement));
    };

    // Just too far, either way: nothing read, nothing written.
    EXPECT_FALSE(PatchUxTheme::InstallPatch(FPage.one(), replacement(Max + 1), FSaved));
    EXPECT_FALSE(PatchUxTheme::InstallPatch(FPage.one(), replacement(Min - 1), FSaved));
    EXPECT_FALSE(PatchUxTheme::InstallPatch(FPage.one(), replacement(std::int64_t(1) << 40), FSaved));
    // The range test comes before the read, so not even a read is counted.
    EXPECT_EQ(ProcessMemorySpy::Reads, 0);
    EXPECT_EQ(ProcessMemorySpy::Writes, 0);
    EXPECT_EQ(Saved(FSaved), Zero);
    EXPECT_EQ(Bytes(FPage.one()), original);
    PatchUxTheme::RemovePatch(FPage.one(), FSaved);
    EXPECT_EQ(ProcessMemorySpy::Writes, 0);

    // The farthest jumps that fit are written (and never taken).
    for (const std::int64_t displacement : { Max, Min }) {
        // The same save area serves both rounds: the removal cleared its first byte, and the next
        // install overwrites all five.
        EXPECT_TRUE(PatchUxTheme::InstallPatch(FPage.one(), replacement(displacement), FSaved));
        std::int32_t written;
        // The displacement follows the one-byte opcode, hence the offset of 1.
        std::memcpy(&written, FPage.one() + 1, 4);
        EXPECT_EQ(written, displacement);
        PatchUxTheme::RemovePatch(FPage.one(), FSaved);
        EXPECT_EQ(Bytes(FPage.one()), original);
    }
}

TEST_F(oQ77manifestPatch, AnUnresolvableTargetIsAnAssertionFailureAtLine60Or76)
{
    // The exception is caught by hand because its source, line and message are checked, which
    // EXPECT_THROW alone does not do.
    try {
        PatchUxTheme::InstallPatch(FPage.stubToNull(), FPage.two(), FSaved);
        ADD_FAILURE() << "no assertion failure";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.source(), "PatchUxTheme");
        EXPECT_EQ(e.line(), 60);
        EXPECT_STREQ(e.what(), "Assertion failure (PatchUxTheme, line 60)");
    }
    EXPECT_THROW(PatchUxTheme::InstallPatch(nullptr, FPage.two(), FSaved), EAssertionFailed);
    EXPECT_EQ(ProcessMemorySpy::Reads, 0);
    EXPECT_EQ(ProcessMemorySpy::Writes, 0);

    // The first byte is not 0, so the removal passes its flag test and goes on to resolve the
    // target, which gives null and raises the assertion.
    TPatchBytes saved = { 0xB8, 1, 0, 0, 0 };
    try {
        PatchUxTheme::RemovePatch(FPage.stubToNull(), saved);
        ADD_FAILURE() << "no assertion failure";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.source(), "PatchUxTheme");
        EXPECT_EQ(e.line(), 76);
        EXPECT_STREQ(e.what(), "Assertion failure (PatchUxTheme, line 76)");
    }
    // A null target, or nothing saved: nothing to do, no assertion.
    EXPECT_NO_THROW(PatchUxTheme::RemovePatch(nullptr, saved));
    TPatchBytes nothing = { 0, 0, 0, 0, 0 };
    // The same unresolvable stub raises nothing here, since the flag test returns before the
    // target is resolved.
    EXPECT_NO_THROW(PatchUxTheme::RemovePatch(FPage.stubToNull(), nothing));
    EXPECT_EQ(ProcessMemorySpy::Writes, 0);
}

// In this process ThemedUseThemes lies in the test executable, which the loader maps far
// (more than 2 GiB) from libInhouseRtl.so: then InstallUseThemesPatch must patch nothing.
// Should the two happen to lie close, the patch must be complete and undone.
TEST_F(oQ77manifestPatch, InstallUseThemesPatchPatchesOnlyWithinReach)
{
    const auto* useThemes = reinterpret_cast<const std::uint8_t*>(&UseThemes);
    const auto original = Bytes(useThemes);
    // The same sum as in InstallPatch, done here to know in advance which of the two outcomes to
    // expect.
    const std::int64_t displacement = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&PatchUxTheme::ThemedUseThemes))
                                    - static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(useThemes)) - 5;
    const bool fits = displacement >= std::numeric_limits<std::int32_t>::min()
                   && displacement <= std::numeric_limits<std::int32_t>::max();
    // Notes in the test report which branch below was taken, as that depends on where the loader
    // put the two modules.
    RecordProperty("displacement_fits", fits ? "yes" : "no");

    // The save area is a global of the unit; bytes left in it would make the checks below
    // meaningless, so the test stops here if it is not empty.
    ASSERT_EQ(PatchUxTheme::SavedUseThemesBytes[0], 0);
    PatchUxTheme::InstallUseThemesPatch();
    if (fits) {
        EXPECT_EQ(Saved(PatchUxTheme::SavedUseThemesBytes), original);
        EXPECT_EQ(Bytes(useThemes)[0], 0xE9);
    } else {
        EXPECT_EQ(Saved(PatchUxTheme::SavedUseThemesBytes), Zero);
        EXPECT_EQ(Bytes(useThemes), original);
        EXPECT_EQ(ProcessMemorySpy::Writes, 0);
    }
    // Called in both cases: after a refused patch the flag is 0 and the call does nothing,
    // otherwise it restores the original bytes.
    PatchUxTheme::RemoveUseThemesPatch();
    EXPECT_EQ(Bytes(useThemes), original);
    EXPECT_EQ(PatchUxTheme::SavedUseThemesBytes[0], 0);
    EXPECT_TRUE(UseThemes());
}

// --- ThemedUseThemes ---------------------------------------------------------------------

TEST_F(oQ77manifestPatch, ThemedUseThemesAlsoAsksForThemedControls)
{
    EXPECT_TRUE(PatchUxTheme::ThemedUseThemes());   // themed, active, properties 7
    // Goes through all eight combinations of the three property bits. Only the bit with value 2
    // decides, so the answer is true for 2, 3, 6 and 7.
    for (std::uint32_t flags = 0; flags < 8; ++flags) {
        SetThemeAppProperties(flags);
        EXPECT_EQ(PatchUxTheme::ThemedUseThemes(), (flags & 2) != 0) << "flags " << flags;
        EXPECT_TRUE(UseThemes()) << "the original test ignores the flags";
    }
    // All bits are set again, so that the two false answers below come from the themed and active
    // states alone.
    SetThemeAppProperties(7);
    SetThemeLibraryState(false, true);
    EXPECT_FALSE(PatchUxTheme::ThemedUseThemes());
    SetThemeLibraryState(true, false);
    EXPECT_FALSE(PatchUxTheme::ThemedUseThemes());
}

TEST_F(oQ77manifestPatch, ThemedUseThemesAnswersFalseWhenACellIsEmpty)
{
    // The function pointers are emptied one at a time, and LoadThemeLibrary fills them again in
    // between, so that each null test is reached by itself.
    IsAppThemed = nullptr;
    EXPECT_FALSE(PatchUxTheme::ThemedUseThemes());
    LoadThemeLibrary();
    IsThemeActive = nullptr;
    EXPECT_FALSE(PatchUxTheme::ThemedUseThemes());
    LoadThemeLibrary();
    GetThemeAppProperties = nullptr;
    EXPECT_FALSE(PatchUxTheme::ThemedUseThemes());
    UnloadThemeLibrary();
    EXPECT_FALSE(PatchUxTheme::ThemedUseThemes());
    LoadThemeLibrary();
    // The answer is true again once the library is back, which shows that the empty pointers
    // caused the false ones.
    EXPECT_TRUE(PatchUxTheme::ThemedUseThemes());
}

// --- EnableXPManifest ----------------------------------------------------------------------

class TCountingWindow : public QObject {
public:
    int count = 0;

protected:
    // Counts the theme-change events and reports them as handled; other events go on to QObject.
    bool event(QEvent* e) override
    {
        if (e->type() == ThemeChangedEventType) {
            ++count;
            return true;
        }
        return QObject::event(e);
    }
};

class oQ77manifestInitUnit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeLibrary();
        // Registers the window that receives the theme-change message, so that its counter shows
        // how many were sent.
        SetApplicationWindow(&FWindow);
    }
    void TearDown() override
    {
        // Taken back before FWindow is destroyed with the fixture, so that no pointer to a dead
        // window remains.
        SetApplicationWindow(nullptr);
        ResetThemeLibrary();
        // The flag is a global of the unit and would otherwise carry over into the next test.
        oQ77manifestInit::ThemesEnabled = false;
    }

    TCountingWindow FWindow;
};

TEST_F(oQ77manifestInitUnit, TheStartStepTakesWhetherTheApplicationIsThemed)
{
    oQ77manifestInit::Initialization();
    EXPECT_TRUE(oQ77manifestInit::ThemesEnabled);
    SetThemeLibraryState(false, true);
    oQ77manifestInit::Initialization();
    EXPECT_FALSE(oQ77manifestInit::ThemesEnabled);
    SetThemeLibraryState(true, true);
    // The library state still says themed, but without the function there is nobody to ask, and
    // the flag becomes false.
    IsAppThemed = nullptr;
    oQ77manifestInit::Initialization();
    EXPECT_FALSE(oQ77manifestInit::ThemesEnabled);
}

TEST_F(oQ77manifestInitUnit, EnableXPManifestTrueTwiceSendsOneNotification)
{
    // The flag has to start as false, or the first EnableXPManifest(true) would return at once
    // without a message.
    SetThemeLibraryState(false, true);
    oQ77manifestInit::Initialization();
    // Starting from 0 makes sure that the 7 found below was set by EnableXPManifest.
    SetThemeAppProperties(0);

    oQ77manifestInit::EnableXPManifest(true);
    EXPECT_EQ(FWindow.count, 1);
    EXPECT_EQ(GetThemeAppProperties(), 7u);
    oQ77manifestInit::EnableXPManifest(true);
    EXPECT_EQ(FWindow.count, 1);

    oQ77manifestInit::EnableXPManifest(false);
    EXPECT_EQ(FWindow.count, 2);
    EXPECT_EQ(GetThemeAppProperties(), 0u);
    oQ77manifestInit::EnableXPManifest(false);
    EXPECT_EQ(FWindow.count, 2);
}

TEST_F(oQ77manifestInitUnit, EnableAndDisableThemesAppSetSevenAndZeroAndNotifyEachTime)
{
    // These functions do not look at ThemesEnabled, so each call sends a message even when nothing
    // changes, as the second EnableThemesApp below shows.
    PatchUxTheme::DisableThemesApp();
    EXPECT_EQ(GetThemeAppProperties(), 0u);
    EXPECT_EQ(FWindow.count, 1);
    PatchUxTheme::EnableThemesApp();
    EXPECT_EQ(GetThemeAppProperties(), 7u);
    EXPECT_EQ(FWindow.count, 2);
    PatchUxTheme::EnableThemesApp();
    EXPECT_EQ(FWindow.count, 3);

    // Without the theme library the properties cannot be set; the message still goes out.
    UnloadThemeLibrary();
    PatchUxTheme::DisableThemesApp();
    EXPECT_EQ(FWindow.count, 4);
    LoadThemeLibrary();
    // DisableThemesApp found no setter while the library was unloaded, so its 0 was not stored.
    EXPECT_EQ(GetThemeAppProperties(), 7u);
}

} // namespace
