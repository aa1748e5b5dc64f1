// The package unit of the visual-style library: its load and unload entry points with
// the per-unit start counters, its exports and its version record. No code of its own
// beyond that.
#include "oQ77manifest.h"

#include "PatchUxTheme.h"
#include "oQ77manifestInit.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <iterator>

#ifndef QOR_VERSION_TEXT
// Used when the build does not define the macro; the text goes into both the FileVersion and the
// ProductVersion entry.
#define QOR_VERSION_TEXT "17.22.128.0702"
#endif

namespace {

// --- Units and their start counters ---------------------------------------------------

struct TUnitInfo {
    const char* name;
    void (*initialization)();
    void (*finalization)();
    // Number of initialize calls not yet balanced by a finalize call; the steps run only when it
    // leaves or returns to 0.
    int initCount;
};

// In the order of the package's units; end steps run in reverse order.
TUnitInfo Units[] = {
    { "PatchUxTheme", &PatchUxTheme::Initialization, &PatchUxTheme::Finalization, 0 },
    { "oQ77manifestInit", &oQ77manifestInit::Initialization, nullptr, 0 },
};

// Runs one step of a unit; a null step, such as the missing end step of oQ77manifestInit, is
// skipped. A step that throws is reported on stderr and the caller goes on with the next unit.
void RunStep(const TUnitInfo& unit, void (*step)())
{
    if (step == nullptr)
        return;
    try {
        step();
    } catch (const std::exception& e) {
        // No exception may leave a loader entry point.
        std::fprintf(stderr, "oQ77manifest: %s: %s\n", unit.name, e.what());
    } catch (...) {
        std::fprintf(stderr, "oQ77manifest: %s: unknown exception\n", unit.name);
    }
}

void PackageInitialize()
{
    for (TUnitInfo& unit : Units) {
        // The counter goes up before the step runs, so a start step that fails still counts as
        // done: it is not tried again by the next call, and its end step runs later all the same.
        if (unit.initCount++ == 0)
            RunStep(unit, unit.initialization);
    }
}

void PackageFinalize()
{
    for (auto it = std::rbegin(Units); it != std::rend(Units); ++it) {
        // The first test keeps a surplus finalize call from taking the counter below 0. With a
        // count of 2, the first call only lowers it to 1 and the second one runs the end step.
        if (it->initCount > 0 && --it->initCount == 0)
            RunStep(*it, it->finalization);
    }
}

// Runs when the library is loaded and brings each counter to 1. A host that also calls the
// exported Initialize raises it to 2 and must call Finalize once itself, or the unload will not
// run the end steps.
__attribute__((constructor)) void PackageLoad()
{
    PackageInitialize();
}

__attribute__((destructor)) void PackageUnload()
{
    PackageFinalize();
}

// --- Version record (ELF notes) -------------------------------------------------------

constexpr std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// Layout of one ELF note: three 32-bit words, the owner name, then the description. The name takes
// 8 bytes and needs no padding; the description is rounded up to a multiple of 4, so 5 bytes would
// occupy 8, while descsz keeps the unpadded size.
template <std::size_t DescSize>
struct alignas(4) TNote {
    std::uint32_t namesz;
    std::uint32_t descsz;
    std::uint32_t type;
    char name[8];                 // "Qorvant" and its NUL
    char desc[Align4(DescSize)];
};

// Adjacent literals join into one array. The inner entries end in an explicit NUL and the last one
// in the literal's own, so sizeof covers every terminator.
#define OQ77_VERSION_TEXTS                                  \
    "FileVersion=" QOR_VERSION_TEXT "\0"                    \
    "ProductVersion=" QOR_VERSION_TEXT "\0"                 \
    "FileDescription=WinXP manifest\0"                      \
    "InternalName=oQ77manifest\0"                           \
    "OriginalFilename=liboQ77manifest.so"

// One literal as well; its sizeof, and so the descsz of the note, includes the closing NUL.
#define OQ77_MANIFEST_TEXT                                                                              \
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"                                   \
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"                   \
    "  <dependency>\n"                                                                                  \
    "    <dependentAssembly>\n"                                                                         \
    "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\""                 \
    " version=\"6.0.0.0\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\""                           \
    " processorArchitecture=\"*\"/>\n"                                                                  \
    "    </dependentAssembly>\n"                                                                        \
    "  </dependency>\n"                                                                                 \
    "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"                                        \
    "    <security>\n"                                                                                  \
    "      <requestedPrivileges>\n"                                                                     \
    "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"                       \
    "      </requestedPrivileges>\n"                                                                    \
    "    </security>\n"                                                                                 \
    "  </trustInfo>\n"                                                                                  \
    "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\n"                          \
    "    <application>\n"                                                                               \
    "      <supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>\n"                              \
    "      <supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>\n"                              \
    "      <supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>\n"                              \
    "      <supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>\n"                              \
    "      <supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\n"                              \
    "    </application>\n"                                                                              \
    "  </compatibility>\n"                                                                              \
    "</assembly>\n"

// No code refers to this object, so the used attribute is needed to keep the compiler from
// dropping it. The first number, 8, is the length of the owner name with its NUL.
__attribute__((section(".note.oQ77manifest"), used, aligned(4)))
const TNote<sizeof(OQ77_VERSION_TEXTS)> VersionNote = {
    8, sizeof(OQ77_VERSION_TEXTS), OQ77ManifestNoteVersion, "Qorvant", OQ77_VERSION_TEXTS
};

// Shares the section with the version note; a reader steps from one note to the next by the sizes
// in the header, so these must match the real layout.
__attribute__((section(".note.oQ77manifest"), used, aligned(4)))
const TNote<sizeof(OQ77_MANIFEST_TEXT)> ManifestNote = {
    8, sizeof(OQ77_MANIFEST_TEXT), OQ77ManifestNoteManifest, "Qorvant", OQ77_MANIFEST_TEXT
};

} // namespace

// --- Exports --------------------------------------------------------------------------

extern "C" {

OQ77_EXPORT void EnableXPManifest(bool Value)
{
    // The qualification matters: an unqualified call would find this exported function again and
    // recurse without end.
    oQ77manifestInit::EnableXPManifest(Value);
}

OQ77_EXPORT void EnableThemesApp()
{
    PatchUxTheme::EnableThemesApp();
}

OQ77_EXPORT void DisableThemesApp()
{
    PatchUxTheme::DisableThemesApp();
}

OQ77_EXPORT void Initialize()
{
    // Goes through the same counters as the load entry point, so a call after loading only raises
    // them and does not patch a second time.
    PackageInitialize();
}

OQ77_EXPORT void Finalize()
{
    PackageFinalize();
}

} // extern "C"
