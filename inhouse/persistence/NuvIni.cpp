/*
 * Reads the INI file into a list of checked connection aliases, looks them up by name, and writes
 * small files with one alias. Load either returns at least one alias and a default name or raises
 * EConfigError, so one bad alias section rejects the whole file. Order matters in it, because the
 * first alias becomes the default when none is named. WriteAlias produces the same sections and
 * keys that Load reads.
 */
#include "NuvIni.h"

#include "BoundedFile.h"
#include "IErrors.h"
#include "ProgramPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <SimpleIni.h>

namespace {
const char* const cAliasPrefix = "Alias:";

// Compares without case or outer blanks. A missing Driver arrives as "" and is refused like an
// unknown one; the message shows the text as given.
TDbEngine ParseDriver(const QString& alias, const QString& driver)
{
    const QString d = driver.trimmed().toLower();
    if (d == "sqlite" || d == "qsqlite")
        return TDbEngine::SQLite;
    if (d == "postgresql" || d == "postgres" || d == "qpsql")
        return TDbEngine::PostgreSQL;
    throw EConfigError(QCoreApplication::translate("NuvIni",
        "Povezava \"%1\" v NUV.INI navaja neznan gonilnik \"%2\" (dovoljena sta SQLite in PostgreSQL).")
                           .arg(alias, driver));
}
} // namespace

QString TConnectionAlias::DisplayName() const
{
    if (Engine == TDbEngine::SQLite)
        return Name;
    // For example "db:5432/nuv"; the alias name is left out, so two aliases of one database look
    // the same.
    return QString("%1:%2/%3").arg(Host).arg(Port).arg(Database);
}

QString TNuvIni::DefaultPath()
{
    return NuvIniPath();
}

TNuvIni TNuvIni::Load(const QString& path)
{
    const TBoundedFile file = ReadBoundedFile(path, cMaxIniFileBytes);
    // A missing file gets its own message, while other read failures pass on the reader's
    // explanation.
    if (file.Status == TBoundedFile::TStatus::Missing)
        throw EConfigError(QCoreApplication::translate("NuvIni", "Datoteke z nastavitvami povezav \"%1\" ni.")
                               .arg(QDir::toNativeSeparators(path)));
    if (!file.Ok())
        throw EConfigError(QCoreApplication::translate("NuvIni", "Nastavitev povezav ni mogoče prebrati. %1").arg(file.Error));
    const QByteArray& data = file.Bytes;

    CSimpleIniA ini(true, false, false);
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        throw EConfigError(QCoreApplication::translate("NuvIni", "Datoteka \"%1\" ni veljavna datoteka INI.")
                               .arg(QDir::toNativeSeparators(path)));

    TNuvIni result;
    result.FPath = path;
    // Taken from the INI file's own path, so relative data files do not depend on the working
    // directory.
    const QDir base = QFileInfo(path).absoluteDir();
    result.FDefaultAlias = QString::fromUtf8(ini.GetValue("Database", "DefaultAlias", ""));

    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    // The sections do not come in file order by themselves; sorting by load order makes "first
    // alias" below mean the first one in the file.
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& s : sections) {
        const QString section = QString::fromUtf8(s.pItem);
        // Other sections, [Database] among them, are passed over, as is an alias section without a
        // name.
        if (!section.startsWith(cAliasPrefix, Qt::CaseInsensitive))
            continue;
        TConnectionAlias a;
        // Cuts the six characters of the prefix, so "Alias: DEMO" gives "DEMO".
        a.Name = section.mid(int(strlen(cAliasPrefix))).trimmed();
        if (a.Name.isEmpty())
            continue;
        // A missing key reads as "", so the checks below treat absent and blank values alike.
        auto value = [&](const char* key) { return QString::fromUtf8(ini.GetValue(s.pItem, key, "")).trimmed(); };
        a.Engine = ParseDriver(a.Name, value("Driver"));
        if (a.Engine == TDbEngine::SQLite) {
            const QString f = value("File");
            if (f.isEmpty())
                throw EConfigError(QCoreApplication::translate("NuvIni", "Povezava \"%1\" v NUV.INI nima datoteke baze (File=).").arg(a.Name));
            // An absolute File stays as it is. With the INI file in /srv/app, "../data/demo.db"
            // becomes /srv/data/demo.db once cleanPath has resolved the "..".
            a.File = QDir::cleanPath(base.absoluteFilePath(f));
        } else {
            a.Host = value("Host");
            if (a.Host.isEmpty())
                a.Host = "127.0.0.1";
            const QString port = value("Port");
            // Without a Port the field's default of 5432 stands.
            if (!port.isEmpty()) {
                bool ok = false;
                a.Port = port.toInt(&ok);
                // toInt accepts "70000" and "-1" as numbers, so the range is tested as well; 1 to
                // 65535 pass.
                if (!ok || a.Port <= 0 || a.Port > 65535)
                    throw EConfigError(QCoreApplication::translate("NuvIni", "Povezava \"%1\" v NUV.INI ima neveljavna vrata \"%2\".").arg(a.Name, port));
            }
            a.Database = value("Database");
            a.User = value("User");
            // Host has a fallback and User may stay empty, but a server connection without a
            // database name is refused.
            if (a.Database.isEmpty())
                throw EConfigError(QCoreApplication::translate("NuvIni", "Povezava \"%1\" v NUV.INI nima imena baze (Database=).").arg(a.Name));
        }
        result.FAliases.push_back(std::move(a));
    }
    if (result.FAliases.empty())
        throw EConfigError(QCoreApplication::translate("NuvIni", "Datoteka \"%1\" ne navaja nobene povezave ([Alias:IME]).")
                               .arg(QDir::toNativeSeparators(path)));
    // A name given in the file is not compared with the aliases here; an unknown one raises only
    // when Alias looks it up.
    if (result.FDefaultAlias.isEmpty())
        result.FDefaultAlias = result.FAliases.front().Name;
    return result;
}

QStringList TNuvIni::AliasNames() const
{
    QStringList names;
    for (const auto& a : FAliases)
        names << a.Name;
    return names;
}

const TConnectionAlias& TNuvIni::Alias(const QString& name) const
{
    // The first match wins, in any case. The reference points into FAliases, so it must not
    // outlive this object.
    for (const auto& a : FAliases)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return a;
    throw EConfigError(QCoreApplication::translate("NuvIni", "Povezave \"%1\" v datoteki \"%2\" ni.")
                           .arg(name, QDir::toNativeSeparators(FPath)));
}

void TNuvIni::WriteAlias(const QString& path, const TConnectionAlias& alias)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // leaves an existing file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw EConfigError(QCoreApplication::translate("NuvIni", "Datoteke \"%1\" ni mogoče zapisati: %2")
                               .arg(QDir::toNativeSeparators(path), out.errorString()));
    // Both %1 markers take the alias name, which makes the written alias its own default.
    QString text = QString("[Database]\nDefaultAlias=%1\n\n[Alias:%1]\n").arg(alias.Name);
    if (alias.Engine == TDbEngine::SQLite)
        text += QString("Driver=SQLite\nFile=%1\n").arg(alias.File);
    else
        text += QString("Driver=PostgreSQL\nHost=%1\nPort=%2\nDatabase=%3\nUser=%4\n")
                    .arg(alias.Host)
                    .arg(alias.Port)
                    .arg(alias.Database, alias.User);
    out.write(text.toUtf8());
    // The result of write is not tested on its own, because commit also fails after an earlier
    // write error.
    if (!out.commit())
        throw EConfigError(QCoreApplication::translate("NuvIni", "Datoteke \"%1\" ni mogoče zapisati: %2")
                               .arg(QDir::toNativeSeparators(path), out.errorString()));
}

void TNuvIni::WriteSqliteAlias(const QString& path, const QString& alias, const QString& dataFile)
{
    // Engine keeps its default, SQLite, so WriteAlias takes the branch that writes only Driver and
    // File.
    TConnectionAlias sqlite;
    sqlite.Name = alias;
    sqlite.File = dataFile;
    WriteAlias(path, sqlite);
}
