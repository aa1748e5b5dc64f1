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
// Whether the run told where the server's data folder and pg_ctl are
// (QOR_TEST_PG_DATA, QOR_TEST_PG_CTL), so a test may stop and start it.
bool CanControlServer();
// Runs pg_ctl on the server ("restart", "stop", "start") and waits for it;
// as the server's own user when the tests run as root. Raises EIError.
void ControlServer(const QString& action);
} // namespace TestServer
