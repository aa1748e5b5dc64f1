#pragma once
// The demo database: realistic parameters, users, working units and
// organisation nodes, with a few deliberate inconsistencies so that every
// diagnostic has something to show.
#include "NuvIni.h"

#include <QString>

class TplDatabaseProvider;

namespace DemoData {
struct TSummary {
    int Definitions = 0;
    int Classes = 0;
    int Values = 0;
    int Users = 0;
    int WorkingUnits = 0;
    int OrganisationNodes = 0;
};

inline const char* const cAdminUser = "ADMIN";      // holds right 101
inline const char* const cPlainUser = "UPORABNIK";  // has no right 101
inline constexpr int cRightUpdateParameters = 101;
// ADMIN holds it, UPORABNIK does not; system parameter 446 is on in the demo.
inline const char* const cRightChangeDate = "CanChangeDate";

// The seed of the demo that the program and the tests make.
inline constexpr unsigned cDefaultSeed = 20261216;

// Fills an empty database (schema already ensured); refuses a schema that
// holds data. Both demo logins get the given password. Deterministic for a
// given seed.
TSummary Fill(TplDatabaseProvider& provider, const QString& password, unsigned seed = cDefaultSeed);

// Creates a new SQLite demo database file; refuses an existing file.
TSummary CreateFile(const QString& path, const QString& password);

// What "--create-demo-db NAME" means: the alias of the connection file at
// iniPath when the file lists one by that name (ignoring case), otherwise a
// new SQLite file NAME. Raises EConfigError when the file exists but cannot
// be read.
TConnectionAlias Target(const QString& name, const QString& iniPath);

// Seeds the database of the alias. A SQLite alias gets a new file
// (CreateFile); on a server the osys schema is created or upgraded and filled,
// but only when it holds no data yet: otherwise it raises and changes nothing.
TSummary CreateOn(const TConnectionAlias& alias, const QString& password);

// Where the summary says the demo went: the data file, or the server's
// "host:port/database".
QString PlaceOf(const TConnectionAlias& alias);
} // namespace DemoData
