#pragma once
// The demo database: realistic parameters, users, working units and
// organisation nodes, with a few deliberate inconsistencies so that every
// diagnostic has something to show.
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

// Fills an empty database (schema already ensured). Both demo logins get the
// given password. Deterministic for a given seed.
TSummary Fill(TplDatabaseProvider& provider, const QString& password, unsigned seed = 20261216);

// Creates a new SQLite demo database file; refuses an existing file.
TSummary CreateFile(const QString& path, const QString& password);
} // namespace DemoData
