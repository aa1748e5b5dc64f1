#pragma once
// Where the programs find their files. From a build tree everything stays beside
// the program (build/bin), as the demo and the tests expect. An installed program
// (<prefix>/bin with <prefix>/share/qorvant beside it, as the Debian packages lay
// it out) keeps its data under <prefix>/share/qorvant, reads the system's
// NUV.INI from /etc/qorvant and writes QOR.ini into the user's configuration
// folder, because /usr/bin is not writable.
// The rules are plain functions of the facts; ThisProgramPlace and the *Path
// helpers gather the facts from the running process and the file system.
#include <QString>

// The running program's folder and, when installed, its data folder.
struct TProgramPlace {
    QString ProgramDir;
    bool Installed = false;
    QString DataDir;  // <prefix>/share/qorvant; empty unless installed
};

inline constexpr char cSystemConfigDir[] = "/etc/qorvant";

// Installed when the folder is named "bin" and dataDirExists says that
// <folder>/../share/qorvant is a folder.
TProgramPlace ProgramPlaceOf(const QString& programDir, bool dataDirExists);
// The data folder an installed program in programDir would use.
QString InstalledDataDir(const QString& programDir);
// The place of the running executable (QCoreApplication::applicationDirPath).
TProgramPlace ThisProgramPlace();

// NUV.INI: the file named by NUV_INI (envValue) when set; otherwise the one
// beside the program, which is also the only place of a build tree; an
// installed program without one beside it takes systemDir/NUV.INI.
QString ChooseNuvIniPath(const QString& envValue, const TProgramPlace& place, bool besideExists,
                         const QString& systemDir = QString::fromLatin1(cSystemConfigDir));

// A user's settings file (QOR.ini): beside the program in a build tree; an
// installed program uses the one beside it only when that file exists and is
// writable, otherwise <XDG_CONFIG_HOME or home/.config>/qorvant/<fileName>
// (a relative XDG_CONFIG_HOME is ignored, as the XDG rules say).
QString ChooseUserSettingsPath(const QString& fileName, const TProgramPlace& place, bool besideWritable,
                               const QString& xdgConfigHome, const QString& homeDir);

// A data folder given relative (the language folder "languages"): from the
// program's folder in a build tree, from the data folder when installed.
// An absolute folder and "" are kept as they are.
QString ChooseDataFolder(const QString& folder, const TProgramPlace& place);

// The three rules applied to the running process and the file system.
QString NuvIniPath();
// UserSettingsPath also creates the file's folder when it is missing.
QString UserSettingsPath(const QString& fileName);
QString DataFolderPath(const QString& folder);
