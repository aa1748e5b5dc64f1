#pragma once
// Connection aliases of the in-house "NUV.INI". One section per alias:
//
//   [Alias:DEMO]                [Alias:PROD]
//   Driver=SQLite               Driver=PostgreSQL
//   File=demo.db                Host=db.example.org
//                               Port=5432
//                               Database=nuv
//                               User=qor
//
// A relative File is taken from the INI file's folder. No password is ever
// read from this file: PostgreSQL's PGPASSWORD or ~/.pgpass supply it.
// [Database] DefaultAlias=NAME chooses the alias the login dialog offers first.
#include "SqlDialect.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TConnectionAlias {
    QString Name;
    TDbEngine Engine = TDbEngine::SQLite;
    QString File;      // SQLite data file (absolute after loading)
    QString Host;
    int Port = 5432;
    QString Database;
    QString User;
    // What the status bar shows: the alias of a data file, the server and
    // database ("host:port/database") of a server connection.
    QString DisplayName() const;
};

class TNuvIni {
public:
    // Reads the file; raises EConfigError with a clear message when it is
    // missing, unreadable or names a driver we do not know.
    static TNuvIni Load(const QString& path);
    // NUV_INI names another file; otherwise NUV.INI beside the executable, or
    // for an installed program without one there /etc/qorvant/NUV.INI (ProgramPlaces.h).
    static QString DefaultPath();

    const QString& Path() const { return FPath; }
    QStringList AliasNames() const;
    QString DefaultAlias() const { return FDefaultAlias; }
    // Raises EConfigError for an unknown alias.
    const TConnectionAlias& Alias(const QString& name) const;
    // Writes a file with one alias, the default (tests, benchmarks). The
    // password is never written.
    static void WriteAlias(const QString& path, const TConnectionAlias& alias);
    // Writes a file with one SQLite alias (used to set up the demo).
    static void WriteSqliteAlias(const QString& path, const QString& alias, const QString& dataFile);

private:
    QString FPath;
    QString FDefaultAlias;
    std::vector<TConnectionAlias> FAliases;
};
