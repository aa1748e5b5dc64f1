#pragma once
// "qor --check [ALIAS]": the consistency checks without a window, for
// administrators who look after many databases from scripts.
#include <QString>

class QTextStream;

class TdmDatabase;

enum TCheckExitCode { ceClean = 0, ceInconsistent = 1, ceFailed = 2 };

// Opens the alias of NUV.INI (the default alias when empty) for a command
// without a window; raises EIError. A missing or empty data file is refused.
void ConnectHeadless(TdmDatabase& database, const QString& alias);

// Connects to the alias of NUV.INI (the default alias when empty), counts the
// five checks and writes the clipboard report to `out`. Clean when every count
// is 0; on any failure the message goes to `err` and nothing to `out`.
int RunHeadlessCheck(const QString& alias, QTextStream& out, QTextStream& err);
