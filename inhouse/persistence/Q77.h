#pragma once
// The global context: the provider of the connected database, the logger and
// a per-class service cache. Set by the data module when it connects.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

class TplDatabaseProvider;

enum class TLogLevel { Off = 0, Error = 1, Warning = 2, Info = 3, Debug = 4 };

// Writes lines to the in-house log file. Unless a file is set, it is the one
// NUV.INI names ([Log] File=...) or <program>.log in the user's data folder.
class TLogHelper {
public:
    void SetFile(const QString& path) { FFile = path; }
    // The file lines go to (decided on first use when none was set).
    const QString& File();
    // [Log] File of the INI file (relative to its folder), else <program>.log
    // in the user's data folder.
    static QString ConfiguredFile(const QString& iniPath);
    void SetLevel(TLogLevel level) { FLevel = level; }
    TLogLevel Level() const { return FLevel; }
    void Info(const QString& text) { Write(TLogLevel::Info, "INFO", text); }
    void Warning(const QString& text) { Write(TLogLevel::Warning, "WARN", text); }
    void Error(const QString& text) { Write(TLogLevel::Error, "ERROR", text); }
    void Debug(const QString& text) { Write(TLogLevel::Debug, "DEBUG", text); }

private:
    void Write(TLogLevel level, const char* tag, const QString& text);
    QString FFile;
    TLogLevel FLevel = TLogLevel::Info;
};

class TQ77Context {
public:
    TplDatabaseProvider* DatabaseProvider() const { return FProvider; }
    void SetDatabaseProvider(TplDatabaseProvider* provider) { FProvider = provider; }
    TLogHelper& Log() { return FLog; }
    void AssignLogLevel(TLogLevel level) { FLog.SetLevel(level); }
    // Takes the log over from configuration: the [Log] section of the INI file
    // (NUV.INI unless named) with Level=Off|Error|Warning|Info|Debug and
    // File=path (see TLogHelper). A missing file, section or level keeps the
    // level as it is.
    void AssignLogLevel();
    void AssignLogLevel(const QString& iniPath);

    // A service per class, created on first use and kept until the provider changes.
    template <class T> T& Service()
    {
        auto& slot = FServices[std::type_index(typeid(T))];
        if (!slot)
            slot = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    void ClearServices() { FServices.clear(); }

private:
    TplDatabaseProvider* FProvider = nullptr;
    TLogHelper FLog;
    std::map<std::type_index, std::shared_ptr<void>> FServices;
};

namespace TQ77 {
TQ77Context& Context();
// The persistence layer shares the same context here.
TQ77Context& PerLayerContext();
} // namespace TQ77

// Registration of the persistence-layer context getter done by a program's init unit.
class TPerLayerStatistics {
public:
    using TGetter = std::function<TQ77Context&()>;
    void SetPerLayerContextGetter(TGetter getter) { FGetter = std::move(getter); }
    bool HasGetter() const { return bool(FGetter); }
    TQ77Context* Context() const { return FGetter ? &FGetter() : nullptr; }

private:
    TGetter FGetter;
};
TPerLayerStatistics& PerLayerStatistics();
