#pragma once
// "qor --export" and "qor --import": the transfer without a window, for
// administrators who carry parameters from a test database to production.
#include <QString>
#include <QStringList>

class QTextStream;

namespace Qor::Transfer {

// Like "qor --check": 0 applied or nothing to do, 1 the plan has errors (or
// warnings nobody confirmed), 2 the command could not run.
enum TTransferExitCode { teDone = 0, tePlanRefused = 1, teFailed = 2 };

struct TExportArguments {
    QString Alias;
    QString ClassMask;
    QString AttributeMask;
    QString File;
    QString Error;  // why the words are no export command, "" when they are one
};
// The words after --export: ALIAS [--class MASK] [--attribute MASK] FILE.
TExportArguments ParseExportArguments(const QStringList& words);

struct TImportArguments {
    QString File;
    QString Alias;
    bool DryRun = false;
    bool Mirror = false;
    bool Yes = false;
    QString Error;
};
// The words after --import: FILE ALIAS [--dry-run] [--mirror] [--yes].
TImportArguments ParseImportArguments(const QStringList& words);

// The words of the process's command line after `option` (NAME=VALUE
// parameters left out: they belong to the program).
QStringList WordsAfter(const QStringList& arguments, const QString& option);

int RunExportCommand(const QStringList& words, QTextStream& out, QTextStream& err);
// A real import logs in first: QOR_AUTOLOGIN_USER with the password file of
// --autologin-password-file=FILE, a user with right 101. A dry run only reads.
int RunImportCommand(const QStringList& words, QTextStream& out, QTextStream& err);

namespace CommandTexts {
inline const QString cExportUsage =
    QStringLiteral("Uporaba: qor --export ALIAS [--class MASKA] [--attribute MASKA] DATOTEKA");
inline const QString cImportUsage =
    QStringLiteral("Uporaba: qor --import DATOTEKA ALIAS [--dry-run] [--mirror] [--yes]");
inline const QString cCannotRead = QStringLiteral("Datoteke %1 ni mogoče prebrati: %2");
inline const QString cCannotWrite = QStringLiteral("Datoteke %1 ni mogoče zapisati: %2");
inline const QString cExported = QStringLiteral("Izvoženih %1 definicij in %2 vrednosti v %3.");
inline const QString cNothingToDo = QStringLiteral("Ni kaj uvoziti: ciljna baza že ima vse iz datoteke.");
inline const QString cDryRun = QStringLiteral("Preizkus (--dry-run): nič ni zapisano.");
inline const QString cNeedsYes = QStringLiteral("Načrt ima opozorila; uvoz potrdite z --yes. Nič ni zapisano.");
inline const QString cPlanErrors = QStringLiteral("Načrt ima napake; nič ni zapisano.");
inline const QString cImported = QStringLiteral("Uvoženo: %1 novih, %2 spremenjenih, %3 brisanih zapisov.");
inline const QString cNeedsLogin = QStringLiteral(
    "Uvoz zahteva prijavo: QOR_AUTOLOGIN_USER in --autologin-password-file=DATOTEKA (uporabnik s pravico 101).");
inline const QString cNoRight = QStringLiteral("Uporabnik %1 nima pravice 101 (ažuriranje parametrov).");
} // namespace CommandTexts

} // namespace Qor::Transfer
