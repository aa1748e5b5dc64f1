#pragma once
// "qor --check [ALIAS]": the consistency checks without a window, for
// administrators who look after many databases from scripts.
#include "SqlDialect.h"

#include <QString>

class QTextStream;

class TdmDatabase;

enum TCheckExitCode { ceClean = 0, ceInconsistent = 1, ceFailed = 2 };

// Opens the alias of NUV.INI (the default alias when empty) for a command
// without a window; raises EIError. A missing or empty data file, or a SQLite
// file without our schema, is refused; ReadOnly writes nothing on either engine.
void ConnectHeadless(TdmDatabase& database, const QString& alias, TOpenMode mode);

// Connects to the alias of NUV.INI (the default alias when empty), counts the
// five checks and writes the clipboard report to `out`. Clean when every count
// is 0; on any failure the message goes to `err` and nothing to `out`.
int RunHeadlessCheck(const QString& alias, QTextStream& out, QTextStream& err);
