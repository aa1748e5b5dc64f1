// The log's configuration from the INI file.
#include "BoundedFile.h"
#include "NuvIni.h"
#include "Q77.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <SimpleIni.h>

#include <optional>

namespace {
// Accepts a level's name in any case or its digit, so " Debug " and "4" give the same level. Empty
// or unknown text gives nullopt, which keeps "not configured" apart from an explicit "off".
std::optional<TLogLevel> ParseLevel(const QString& text)
{
    const QString t = text.trimmed().toLower();
    static const std::pair<const char*, TLogLevel> names[] = {
        {"off", TLogLevel::Off},         {"0", TLogLevel::Off},     {"error", TLogLevel::Error},
        {"1", TLogLevel::Error},         {"warning", TLogLevel::Warning}, {"2", TLogLevel::Warning},
        {"info", TLogLevel::Info},       {"3", TLogLevel::Info},    {"debug", TLogLevel::Debug},
        {"4", TLogLevel::Debug},
    };
    for (const auto& [name, level] : names)
        if (t == QLatin1String(name))
            return level;
    return std::nullopt;
}

// The [Log] entry of the INI file; "" when the file, section or entry is missing.
QString LogEntry(const QString& iniPath, const char* entry)
{
    const TBoundedFile in = ReadBoundedFile(iniPath, cMaxIniFileBytes);
    if (!in.Ok())
        return {};
    const QByteArray& data = in.Bytes;
    // The flags read the data as UTF-8, without repeated keys and without multi-line values, as
    // TNuvIni::Load does for the same format.
    CSimpleIniA ini(true, false, false);
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        return {};
    // The value belongs to the local ini object; fromUtf8 copies it before that object goes away.
    return QString::fromUtf8(ini.GetValue("Log", entry, "")).trimmed();
}
} // namespace

QString TLogHelper::ConfiguredFile(const QString& iniPath)
{
    const QString file = LogEntry(iniPath, "File");
    // A relative File counts from the INI file's folder, not from the working directory:
    // "logs/a.log" beside /etc/x/NUV.INI becomes /etc/x/logs/a.log. Its folder is not created
    // here, unlike the default one below.
    if (!file.isEmpty())
        return QFileInfo(file).isRelative() ? QFileInfo(iniPath).absoluteDir().filePath(file) : file;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    // completeBaseName drops only the last suffix, so "tool.v2.exe" logs to "tool.v2.log".
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QDir(folder).filePath((program.isEmpty() ? QStringLiteral("program") : program) + ".log");
}

const QString& TLogHelper::File()
{
    // Resolved on first use and kept, so a later change of the INI file has no effect while FFile
    // is filled.
    if (FFile.isEmpty())
        FFile = ConfiguredFile(TNuvIni::DefaultPath());
    return FFile;
}

void TQ77Context::AssignLogLevel()
{
    AssignLogLevel(TNuvIni::DefaultPath());
}

void TQ77Context::AssignLogLevel(const QString& iniPath)
{
    // A missing or unreadable entry leaves the current level alone.
    if (const auto level = ParseLevel(LogEntry(iniPath, "Level")))
        FLog.SetLevel(*level);
}
