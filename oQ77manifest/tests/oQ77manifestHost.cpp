// A host process for the visual-style library: loads liboQ77manifest.so with dlopen, runs
// one scenario and prints what it saw as "key=value" lines, for oQ77manifestLoadTests to
// check. Each scenario runs in a fresh process, because loading the library patches code
// of the whole process.
//
//   oQ77manifestHost <scenario>
//
// UseThemes is called directly, i.e. through this executable's PLT into libInhouseRtl.so,
// and by the run-time library itself (HandleThemeChanged), so both kinds of caller are
// shown to go through the patch.
#include "ProcessMemorySpy.h"
#include "ThemeChange.h"
#include "UxTheme.h"
#include "oQ77manifest.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <dlfcn.h>

namespace {

const char* const LibraryPath = OQ77_LIBRARY_PATH;

void Out(const std::string& key, const std::string& value)
{
    std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

void Out(const std::string& key, long long value) { Out(key, std::to_string(value)); }
void Out(const std::string& key, int value) { Out(key, static_cast<long long>(value)); }
void Out(const std::string& key, bool value) { Out(key, std::string(value ? "1" : "0")); }

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "oQ77manifestHost: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(2);
}

const std::uint8_t* UseThemesCode()
{
    return reinterpret_cast<const std::uint8_t*>(&UseThemes);
}

std::string CodeBytes()
{
    std::string text;
    char part[4];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(part, sizeof part, i ? " %02x" : "%02x", UseThemesCode()[i]);
        text += part;
    }
    return text;
}

// The module that the jump at the start of UseThemes leads into ("" without a jump).
std::string JumpTargetModule()
{
    const std::uint8_t* code = UseThemesCode();
    if (code[0] != 0xE9)
        return "";
    std::int32_t displacement;
    std::memcpy(&displacement, code + 1, sizeof displacement);
    const void* target = code + 5 + displacement;
    Dl_info info {};
    if (::dladdr(target, &info) == 0 || info.dli_fname == nullptr)
        return "?";
    return info.dli_fname;
}

void* Load()
{
    void* handle = ::dlopen(LibraryPath, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        Fail(std::string("dlopen: ") + ::dlerror());
    return handle;
}

void Unload(void* handle)
{
    if (::dlclose(handle) != 0)
        Fail(std::string("dlclose: ") + ::dlerror());
}

bool StillMapped()
{
    void* handle = ::dlopen(LibraryPath, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    ::dlclose(handle);
    return true;
}

template <typename Proc>
Proc Lookup(void* handle, const char* name)
{
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr)
        Fail(std::string("dlsym ") + name);
    return reinterpret_cast<Proc>(symbol);
}

// Snapshot of the patch: code bytes, answer of UseThemes, calls of the memory functions.
void Snapshot(const std::string& prefix)
{
    Out(prefix + ".bytes", CodeBytes());
    Out(prefix + ".usethemes", UseThemes());
    Out(prefix + ".jump", JumpTargetModule());
    Out(prefix + ".reads", ProcessMemorySpy::Reads);
    Out(prefix + ".writes", ProcessMemorySpy::Writes);
}

// The main window of the host: answers the theme change with HandleThemeChanged (through
// TThemeChangeHandler) and records each notification and what held when it arrived.
class TMainWindow : public QWidget {
public:
    int notifications = 0;
    unsigned lastMessage = 0;
    long long lastWParam = -1;
    long long lastLParam = -1;
    long long flagsAtDelivery = -1;
    bool useThemesAtDelivery = false;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == ThemeChangedEventType) {
            auto* message = static_cast<TWindowMessageEvent*>(e);
            ++notifications;
            lastMessage = message->message();
            lastWParam = static_cast<long long>(message->wParam());
            lastLParam = static_cast<long long>(message->lParam());
            flagsAtDelivery = GetThemeAppProperties ? GetThemeAppProperties() : -1;
            useThemesAtDelivery = UseThemes();
            return true;
        }
        return QWidget::event(e);
    }
};

void Report(const std::string& prefix, const TMainWindow& window, const TThemeChangeHandler& handler)
{
    Out(prefix + ".notifications", window.notifications);
    Out(prefix + ".handled", handler.handledCount());
    Out(prefix + ".message", static_cast<long long>(window.lastMessage));
    Out(prefix + ".wparam", window.lastWParam);
    Out(prefix + ".lparam", window.lastLParam);
    Out(prefix + ".flags", GetThemeAppProperties ? static_cast<long long>(GetThemeAppProperties()) : -1LL);
    Out(prefix + ".flags.delivery", window.flagsAtDelivery);
    Out(prefix + ".usethemes", UseThemes());
    Out(prefix + ".usethemes.delivery", window.useThemesAtDelivery);
    Out(prefix + ".style", QApplication::style()->name().toLower().toStdString());
}

// --- Scenarios ---------------------------------------------------------------------------

// Load and unload: the patched test while loaded, the original one before and after.
// The properties are 0, so the original test answers true and the patched one false.
void ScenarioPatch()
{
    SetThemeAppProperties(0);
    Snapshot("before");
    void* handle = Load();
    Snapshot("loaded");
    SetThemeAppProperties(STAP_ALLOW_CONTROLS);
    Out("loaded.controls.usethemes", UseThemes());
    SetThemeAppProperties(0);
    Unload(handle);
    Out("unloaded.mapped", StillMapped());
    Snapshot("unloaded");
}

// The code bytes cannot be read at start: nothing is patched, and unloading writes nothing.
// EnableXPManifest still changes the properties and sends the notification.
void ScenarioReadFails()
{
    ProcessMemorySpy::FailReads = true;
    SetThemeAppProperties(0);
    Snapshot("before");
    void* handle = Load();
    Snapshot("loaded");
    TMainWindow window;
    SetApplicationWindow(&window);
    Lookup<TEnableXPManifestProc>(handle, "EnableXPManifest")(false);
    Out("disabled.notifications", window.notifications);
    Out("disabled.flags", static_cast<long long>(GetThemeAppProperties()));
    Out("disabled.usethemes", UseThemes());
    SetApplicationWindow(nullptr);
    Unload(handle);
    Out("unloaded.mapped", StillMapped());
    Snapshot("unloaded");
}

// The start step runs once however often the loader asks, the end step on the last
// release only, and a second removal restores nothing more.
void ScenarioCounters()
{
    Snapshot("before");
    void* handle = Load();
    Snapshot("loaded");
    void* second = Load();   // a second load of the same library: no second start
    Snapshot("loaded2");
    Unload(second);
    Snapshot("released2");
    const auto initialize = Lookup<TPackageEntryProc>(handle, "Initialize");
    const auto finalize = Lookup<TPackageEntryProc>(handle, "Finalize");
    initialize();
    Snapshot("initialize");
    finalize();
    Snapshot("finalize1");
    finalize();
    Snapshot("finalize2");
    finalize();
    Snapshot("finalize3");
    Unload(handle);
    Out("unloaded.mapped", StillMapped());
    Snapshot("unloaded");
}

// EnableXPManifest, EnableThemesApp and DisableThemesApp on a themed application, with a
// main window that answers the notification with HandleThemeChanged.
void ScenarioManifest()
{
    TMainWindow window;
    TThemeChangeHandler* handler = new TThemeChangeHandler(&window);
    SetApplicationWindow(&window);
    QApplication::setStyle(ThemedStyleName());

    void* handle = Load();
    Snapshot("loaded");
    const auto enableXPManifest = Lookup<TEnableXPManifestProc>(handle, "EnableXPManifest");
    const auto enableThemesApp = Lookup<TEnableThemesAppProc>(handle, "EnableThemesApp");
    const auto disableThemesApp = Lookup<TDisableThemesAppProc>(handle, "DisableThemesApp");

    // The state found at load is "themed"; other code changes the properties meanwhile.
    SetThemeAppProperties(STAP_ALLOW_NONCLIENT);
    enableXPManifest(true);
    Report("same", window, *handler);

    SetThemeAppProperties(7);
    enableXPManifest(false);
    Report("off", window, *handler);
    enableXPManifest(false);
    Report("off2", window, *handler);
    enableXPManifest(true);
    Report("on", window, *handler);
    enableXPManifest(true);
    Report("on2", window, *handler);
    disableThemesApp();
    Report("disable", window, *handler);
    enableThemesApp();
    Report("enable", window, *handler);
    disableThemesApp();
    Report("disable2", window, *handler);

    SetApplicationWindow(nullptr);
    Unload(handle);
    Out("unloaded.mapped", StillMapped());
    Snapshot("unloaded");
    Out("unloaded.flags", static_cast<long long>(GetThemeAppProperties()));
}

// An application that is not themed at load: ThemesEnabled starts false, so
// EnableXPManifest(true) twice sends one notification.
void ScenarioUnthemed()
{
    SetThemeLibraryState(false, true);
    TMainWindow window;
    TThemeChangeHandler* handler = new TThemeChangeHandler(&window);
    SetApplicationWindow(&window);
    void* handle = Load();
    const auto enableXPManifest = Lookup<TEnableXPManifestProc>(handle, "EnableXPManifest");
    enableXPManifest(true);
    Report("on", window, *handler);
    enableXPManifest(true);
    Report("on2", window, *handler);
    SetApplicationWindow(nullptr);
    Unload(handle);
}

// The theme library is missing at load, then present with single empty cells.
void ScenarioNoLibrary()
{
    UnloadThemeLibrary();
    TMainWindow window;
    TThemeChangeHandler* handler = new TThemeChangeHandler(&window);
    SetApplicationWindow(&window);
    void* handle = Load();
    Snapshot("loaded");
    Lookup<TEnableXPManifestProc>(handle, "EnableXPManifest")(true);   // ThemesEnabled started false
    Report("on", window, *handler);

    LoadThemeLibrary();
    Out("library.usethemes", UseThemes());
    IsAppThemed = nullptr;
    Out("noapp.usethemes", UseThemes());
    LoadThemeLibrary();
    IsThemeActive = nullptr;
    Out("noactive.usethemes", UseThemes());
    LoadThemeLibrary();
    GetThemeAppProperties = nullptr;
    Out("noproperties.usethemes", UseThemes());
    LoadThemeLibrary();

    SetApplicationWindow(nullptr);
    Unload(handle);
    GetThemeAppProperties = nullptr;
    Out("unloaded.noproperties.usethemes", UseThemes());   // the original test ignores the flags
    LoadThemeLibrary();
}

// What the library exports, and what it keeps to itself.
void ScenarioExports()
{
    void* handle = Load();
    for (const char* name : { "EnableXPManifest", "EnableThemesApp", "DisableThemesApp", "Initialize", "Finalize",
                              "ThemedUseThemes", "_ZN12PatchUxTheme15ThemedUseThemesEv",
                              "_ZN12PatchUxTheme19SavedUseThemesBytesE", "_ZN16oQ77manifestInit13ThemesEnabledE",
                              "_ZN12PatchUxTheme21InstallUseThemesPatchEv" })
        Out(std::string("export.") + name, ::dlsym(handle, name) != nullptr);
    Unload(handle);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        Fail("usage: oQ77manifestHost <scenario>");

    const std::map<std::string, std::function<void()>> scenarios = {
        { "patch", ScenarioPatch },         { "readfails", ScenarioReadFails }, { "counters", ScenarioCounters },
        { "manifest", ScenarioManifest },   { "unthemed", ScenarioUnthemed },   { "nolibrary", ScenarioNoLibrary },
        { "exports", ScenarioExports },
    };
    const auto scenario = scenarios.find(argv[1]);
    if (scenario == scenarios.end())
        Fail(std::string("unknown scenario ") + argv[1]);
    Out("library", std::string(LibraryPath));
    scenario->second();
    Out("done", true);
    return 0;
}
