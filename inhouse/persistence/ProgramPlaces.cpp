/*
 * Works out where a program finds its configuration, settings and data, depending on whether it
 * runs installed or from a build tree. The Choose functions decide purely from their arguments, so
 * they can be tried without touching the disk; NuvIniPath, UserSettingsPath and DataFolderPath
 * collect the real facts and pass them in.
 */
#include "ProgramPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
const char* const cDataSubdir = "../share/qorvant";
}

QString InstalledDataDir(const QString& programDir)
{
    // cleanPath resolves the "..": /usr/bin gives /usr/share/qorvant.
    return QDir::cleanPath(QDir(programDir).filePath(QString::fromLatin1(cDataSubdir)));
}

TProgramPlace ProgramPlaceOf(const QString& programDir, bool dataDirExists)
{
    TProgramPlace place;
    place.ProgramDir = programDir;
    // Both conditions are needed: a build tree may also have a folder named bin, but without the
    // data folder it does not count as installed.
    place.Installed = dataDirExists && QDir(programDir).dirName() == QLatin1String("bin");
    if (place.Installed)
        place.DataDir = InstalledDataDir(programDir);
    return place;
}

TProgramPlace ThisProgramPlace()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return ProgramPlaceOf(dir, QFileInfo(InstalledDataDir(dir)).isDir());
}

QString ChooseNuvIniPath(const QString& envValue, const TProgramPlace& place, bool besideExists,
                         const QString& systemDir)
{
    if (!envValue.isEmpty())
        return envValue;
    // A file beside the program wins even when installed, so the system folder is only the last
    // resort.
    if (besideExists || !place.Installed)
        return QDir(place.ProgramDir).filePath("NUV.INI");
    return QDir(systemDir).filePath("NUV.INI");
}

QString ChooseUserSettingsPath(const QString& fileName, const TProgramPlace& place, bool besideWritable,
                               const QString& xdgConfigHome, const QString& homeDir)
{
    if (besideWritable || !place.Installed)
        return QDir(place.ProgramDir).filePath(fileName);
    // An empty XDG_CONFIG_HOME is not absolute either, so it also falls back to .config in the
    // home folder.
    const QString base = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : QDir(homeDir).filePath(".config");
    return QDir(base).filePath(QStringLiteral("qorvant/") + fileName);
}

QString ChooseDataFolder(const QString& folder, const TProgramPlace& place)
{
    if (folder.isEmpty() || QDir::isAbsolutePath(folder))
        return folder;
    return QDir(place.Installed ? place.DataDir : place.ProgramDir).filePath(folder);
}

QString NuvIniPath()
{
    const TProgramPlace place = ThisProgramPlace();
    const bool beside = QFileInfo::exists(QDir(place.ProgramDir).filePath("NUV.INI"));
    return ChooseNuvIniPath(qEnvironmentVariable("NUV_INI"), place, beside);
}

QString UserSettingsPath(const QString& fileName)
{
    const TProgramPlace place = ThisProgramPlace();
    const QFileInfo beside(QDir(place.ProgramDir).filePath(fileName));
    // A missing file counts as not writable, so an installed program then uses the user's folder.
    const QString path = ChooseUserSettingsPath(fileName, place, beside.isFile() && beside.isWritable(),
                                                qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
    // The first save goes into a folder that may not exist yet; a failure shows when saving.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString DataFolderPath(const QString& folder)
{
    return ChooseDataFolder(folder, ThisProgramPlace());
}
