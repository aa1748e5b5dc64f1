/*
 * Runs the two headless transfer commands and turns their outcome into an exit code. Both parse
 * their words first, so a usage error ends them before a database is opened. Export reads the
 * target and writes its content to a file. Import parses the file on another thread while it
 * connects and reads the target, then builds a plan, prints it and passes a row of checks before
 * anything is written. The target that was read serves both the plan and ApplyPlan. An EIError
 * from either command's database work becomes a line on err and teFailed.
 */
#include "TransferCommands.h"

#include "AutoLoginPassword.h"
#include "CommandLine.h"
#include "DataModule.h"
#include "HeadlessCheck.h"
#include "IErrors.h"
#include "Login.h"
#include "TransferApply.h"
#include "TransferPlan.h"
#include "TransferStore.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace Qor::Transfer {
namespace {

// The texts cNeedsLogin and cNoRight name this number too; change them together.
constexpr int cRightUpdateParameters = 101;

QString UtcNow()
{
    return QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ssZ");
}

// Logs the import's user in; the message of a refusal when it fails.
QString LogIn(TplDatabaseProvider& provider)
{
    const QString user = qEnvironmentVariable("QOR_AUTOLOGIN_USER");
    const QString file = ParamValue(cAutoLoginPasswordFileParam);
    if (user.isEmpty() || file.isEmpty())
        return CommandTexts::cNeedsLogin;
    TAutoLoginPassword read = ReadAutoLoginPassword(file);
    if (!read.Error.isEmpty())
        return read.Error;
    TLoginRecord record;
    const TLoginResult result = Login::Authenticate(provider, user, read.Password, &record);
    // Blanked before the result is looked at, so the refusals below return with it overwritten
    // too.
    read.Password.fill(QChar(' '));
    if (result != TLoginResult::Ok)
        return Login::FailureText(result);
    if (!record.Rights.Has(cRightUpdateParameters))
        return CommandTexts::cNoRight.arg(user);
    // Reached only after the password and the right were both accepted; a refused user never
    // becomes the current one.
    Login::SetCurrent(record);
    return {};
}

// Unchanged items get no line but the summary always follows, so a plan without changes still
// prints something.
void PrintPlan(const TPlan& plan, QTextStream& out)
{
    for (const TPlanItem& item : plan.Items)
        if (item.Kind != TItemKind::Unchanged)
            out << PlanLine(plan, item) << "\n";
    out << PlanSummary(plan) << "\n";
}

} // namespace

QStringList WordsAfter(const QStringList& arguments, const QString& option)
{
    const int at = int(arguments.indexOf(option));
    QStringList words;
    if (at < 0)
        return words;
    // From "--import in.txt TEST --autologin-password-file=pw --yes" this keeps in.txt, TEST and
    // --yes.
    for (int i = at + 1; i < arguments.size(); ++i)
        if (!(arguments[i].contains('=') && arguments[i].startsWith('-')))
            words << arguments[i];
    return words;
}

// Options may stand anywhere among the plain words: "TEST --class AB out.txt" gives alias TEST,
// class mask AB and file out.txt.
TExportArguments ParseExportArguments(const QStringList& words)
{
    TExportArguments a;
    QStringList plain;
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == "--class" || w == "--attribute") {
            // An option as the last word has no mask to take; without this check words[++i] would
            // read past the end.
            if (i + 1 >= words.size()) {
                a.Error = CommandTexts::cExportUsage;
                return a;
            }
            (w == "--class" ? a.ClassMask : a.AttributeMask) = words[++i];
        } else if (w.startsWith("--")) {
            a.Error = CommandTexts::cExportUsage;
            return a;
        } else {
            plain << w;
        }
    }
    if (plain.size() != 2)
        a.Error = CommandTexts::cExportUsage;
    else {
        a.Alias = plain[0];
        a.File = plain[1];
    }
    return a;
}

TImportArguments ParseImportArguments(const QStringList& words)
{
    TImportArguments a;
    QStringList plain;
    // The flags may come in any order and repeat without effect; an unknown word with two dashes
    // ends the parsing at once.
    for (const QString& w : words) {
        if (w == "--dry-run")
            a.DryRun = true;
        else if (w == "--mirror")
            a.Mirror = true;
        else if (w == "--yes")
            a.Yes = true;
        else if (w.startsWith("--")) {
            a.Error = CommandTexts::cImportUsage;
            return a;
        } else
            plain << w;
    }
    if (plain.size() != 2)
        a.Error = CommandTexts::cImportUsage;
    else {
        a.File = plain[0];
        a.Alias = plain[1];
    }
    return a;
}

int RunExportCommand(const QStringList& words, QTextStream& out, QTextStream& err)
{
    const TExportArguments a = ParseExportArguments(words);
    if (!a.Error.isEmpty()) {
        err << a.Error << "\n";
        return teFailed;
    }
    try {
        TdmDatabase database;
        ConnectHeadless(database, a.Alias, TOpenMode::ReadOnly);
        TplDatabaseProvider& p = *database.Provider();
        // Filled by position, so the order must follow THeader's fields; the last one, false,
        // makes WriteFile leave the scope line empty.
        const THeader header{SourceOf(p), UtcNow(), QStringLiteral(QOR_VERSION_TEXT), a.ClassMask, a.AttributeMask, false};
        const TContent content = ExportContent(ReadTarget(p), header);
        QSaveFile file(a.File);
        // QSaveFile replaces the file only at commit, so a failed write leaves an existing export
        // as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(WriteFile(content)) < 0 || !file.commit()) {
            err << CommandTexts::cCannotWrite.arg(a.File, file.errorString()) << "\n";
            return teFailed;
        }
        // The file name goes in last, so a "%1" within it is not taken for a placeholder by a
        // later arg.
        out << CommandTexts::cExported.arg(content.Definitions.size()).arg(content.ValueCount()).arg(a.File) << "\n";
        return teDone;
    } catch (const EIError& e) {
        err << e.Message() << "\n";
        return teFailed;
    }
}

int RunImportCommand(const QStringList& words, QTextStream& out, QTextStream& err)
{
    const TImportArguments a = ParseImportArguments(words);
    if (!a.Error.isEmpty()) {
        err << a.Error << "\n";
        return teFailed;
    }
    QFile file(a.File);
    if (!file.open(QIODevice::ReadOnly)) {
        err << CommandTexts::cCannotRead.arg(a.File, file.errorString()) << "\n";
        return teFailed;
    }
    // The file is read while the connection opens and the target is read.
    std::future<TReadResult> reading = ReadFileMeanwhile(file.readAll());
    // The future comes from std::async, so its destructor waits for the reading thread on the
    // returns that never call get.
    try {
        TdmDatabase database;
        ConnectHeadless(database, a.Alias, a.DryRun ? TOpenMode::ReadOnly : TOpenMode::Existing);
        TplDatabaseProvider& p = *database.Provider();
        if (!a.DryRun) {
            const QString refused = LogIn(p);
            if (!refused.isEmpty()) {
                err << refused << "\n";
                return teFailed;
            }
        }
        const TTarget target = ReadTarget(p);
        // Waits for the file if it is still being parsed. A malformed file does not throw here:
        // its error travels in the result to BuildPlan.
        const TReadResult read = reading.get();
        const TPlan plan = BuildPlan(read, target, TPlanOptions{a.Mirror});
        PrintPlan(plan, out);
        // Checked before the dry run, so a dry run of a plan with errors also ends with
        // tePlanRefused.
        if (plan.HasErrors()) {
            out << CommandTexts::cPlanErrors << "\n";
            return tePlanRefused;
        }
        if (a.DryRun) {
            out << CommandTexts::cDryRun << "\n";
            return teDone;
        }
        // Comes before the warnings: a plan that writes nothing needs no --yes.
        if (plan.Writes == 0) {
            out << CommandTexts::cNothingToDo << "\n";
            return teDone;
        }
        if (plan.Warnings > 0 && !a.Yes) {
            out << CommandTexts::cNeedsYes << "\n";
            return tePlanRefused;
        }
        const TApplyResult result = ApplyPlan(p, read.Content, target, plan, ImportNote(a.File));
        out << CommandTexts::cImported.arg(result.Inserted).arg(result.Updated).arg(result.Deleted) << "\n";
        Login::Logout();
        return teDone;
    } catch (const EIError& e) {
        Login::Logout();
        err << e.Message() << "\n";
        return teFailed;
    }
}

} // namespace Qor::Transfer
