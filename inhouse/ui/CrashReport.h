#pragma once
// Crash reporting: when the process dies of a fatal signal (or an exception
// nobody caught), a report file is written with the signal, a symbolised stack
// trace (backward-cpp over libdw) and the last lines of the in-house log.
//
// Configuration, an INI file ([CrashReport] section; every entry optional):
//   Enabled=1            0 switches reporting off
//   Folder=crash         where reports go (relative to the INI file's folder);
//                        default: "crash" in the user's data folder
//   LogLines=40          how many of the log's last lines the report carries
// Reports are named <program>-crash-<yyyyMMdd-HHmmss>-<pid>.txt.
#include <QString>

struct TCrashReportSettings {
    bool Enabled = true;
    QString Folder;
    int LogLines = 40;
};

class TIEurekaLog {
public:
    // <executable folder>/<executable name>.crash.ini
    static QString GetDefaultIniFilename();
    // Reads the settings (a missing file gives the defaults).
    static TCrashReportSettings ReadSettings(const QString& iniFile);
    // Reads the settings and installs the handlers; the log file is the one of
    // the global context at this moment. False when reporting is switched off
    // or the report folder cannot be made.
    static bool Initialize(const QString& iniFile);
    static bool Initialized();
    static QString ReportFolder();
};
