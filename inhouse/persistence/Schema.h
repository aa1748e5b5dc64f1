#pragma once
// Creates and upgrades the tables of the osys schema. Idempotent: each version
// step runs once, in a transaction, and the reached version is stored.
class TplDatabaseProvider;

namespace Schema {
// The version this build creates.
int LatestVersion();
// The version the database holds; 0 when it has no schema yet.
int CurrentVersion(TplDatabaseProvider& provider);
// Brings the database to LatestVersion(); raises EDatabaseError. Refuses a
// database that a newer build has upgraded.
void Ensure(TplDatabaseProvider& provider);
// Raises EDatabaseError when the database holds no schema of ours or one of
// a newer build; reads only (a check on a read-only connection).
void RequireReadable(TplDatabaseProvider& provider);
// True when a table of the schema holds a row; a database without the schema
// holds none. Reads only, so it can run before Ensure.
bool HoldsData(TplDatabaseProvider& provider);

// Widths of the columns that edit controls and the storage split rely on.
inline constexpr int cVal1Width = 2000;
} // namespace Schema
