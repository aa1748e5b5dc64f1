#pragma once
// The private PostgreSQL server that a test or benchmark run starts
// (QOR_TEST_PG_HOST, QOR_TEST_PG_PORT, QOR_TEST_PG_USER; PGPASSWORD).
#include "NuvIni.h"

#include <QString>

namespace TestServer {
bool PostgresConfigured();
// An alias for one database on that server.
TConnectionAlias PostgresAlias(const QString& name, const QString& database);
// Runs one statement on the server's maintenance database "postgres"
// (creating and dropping databases); raises EDatabaseError.
void ExecuteOnMaintenanceDatabase(const QString& sql);
} // namespace TestServer
