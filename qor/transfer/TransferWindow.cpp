/*
 * Carries out the export and import commands of the window: each asks the host for its connection,
 * lets the user choose a file, and passes the work to the store, plan and apply functions. A
 * missing connection or an unusable file ends in an EIError, while a cancelled dialog just
 * returns. Import keeps the parsed file and the target it read in step from plan to apply, so that
 * a write by someone else in between is noticed.
 */
#include "TransferWindow.h"

#include "BusyCursor.h"
#include "DatabaseProvider.h"
#include "IErrors.h"
#include "MessageDlg.h"
#include "TransferApply.h"
#include "TransferCommands.h"
#include "TransferStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace Qor::Transfer {

TTransferCommands::TTransferCommands(TTransferHost& host) : FHost(host)
{
    // An empty path means the user cancelled; a replacement must keep to that.
    ChooseFile = [](QWidget* parent, bool saving) {
        return saving ? QFileDialog::getSaveFileName(parent, ExportCaption(), "parametri.txt", WindowTexts::cFileFilter)
                      : QFileDialog::getOpenFileName(parent, ImportCaption(), {}, WindowTexts::cFileFilter);
    };
    RunPlan = [](TdlgImportPlan& dialog) { return dialog.exec() == QDialog::Accepted; };
}

void TTransferCommands::ExportShown()
{
    TplDatabaseProvider* p = FHost.TransferProvider();
    if (!p)
        throw EIError(WindowTexts::cNoConnection);
    const auto shown = FHost.TransferShownDefinitions();
    if (shown.empty())
        throw EIError(WindowTexts::cNothingShown);
    const QString path = ChooseFile(FHost.TransferParent(), true);
    if (path.isEmpty())
        return;
    TContent content;
    {
        // The block ends the busy cursor before the message is shown.
        TBusyCursor busy;
        QSet<QString> pairs;
        // The separator keeps pairs apart that would join to the same text, such as "AB" with "C"
        // and "A" with "BC".
        for (const auto& [cls, attribute] : shown)
            pairs.insert(cls + QChar(0x1f) + attribute);
        TTarget target = ReadTarget(*p);
        // Only what the list shows: the file's scope is its own definitions.
        std::erase_if(target.Definitions, [&](const TStoredDefinition& d) {
            return !pairs.contains(d.Record.Class + QChar(0x1f) + d.Record.Attribute);
        });
        // Both masks stay empty because the definitions are already narrowed down. Values of the
        // erased ones are still in the target, but ExportContent finds no owner for them.
        const THeader header{SourceOf(*p), QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ssZ"),
                             QStringLiteral(QOR_VERSION_TEXT), {}, {}, true};
        content = ExportContent(std::move(target), header);
        // QSaveFile replaces the chosen file only on commit, so a failed write leaves an existing
        // one as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(WriteFile(content)) < 0 || !file.commit())
            throw EIError(CommandTexts::cCannotWrite.arg(path, file.errorString()));
    }
    IMessageDlg(CommandTexts::cExported.arg(content.Definitions.size()).arg(content.ValueCount()).arg(path),
                mtInformation, mbOK, 0);
}

void TTransferCommands::Import()
{
    TplDatabaseProvider* p = FHost.TransferProvider();
    if (!p)
        throw EIError(WindowTexts::cNoConnection);
    const QString path = ChooseFile(FHost.TransferParent(), false);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EIError(CommandTexts::cCannotRead.arg(path, file.errorString()));
    TReadResult read;
    TTarget target;
    {
        TBusyCursor busy;
        // The file is parsed while this thread reads the database; get() waits for the result and
        // rethrows what the parsing threw.
        std::future<TReadResult> reading = ReadFileMeanwhile(file.readAll());
        target = ReadTarget(*p);
        read = reading.get();
    }
    // The plan is built from read and target by reference, so both must outlive the dialog.
    TdlgImportPlan dialog(QFileInfo(path).fileName(),
                          [&](bool mirror) { return BuildPlan(read, target, TPlanOptions{mirror}); },
                          FHost.TransferParent());
    if (!RunPlan(dialog))
        return;
    TApplyResult result;
    try {
        TBusyCursor busy;
        // The target is the one the plan was built from, not a fresh read: its fingerprint and row
        // versions are what reveal a change made since.
        result = ApplyPlan(*p, read.Content, target, dialog.Plan(), ImportNote(path));
    } catch (const EConcurrentChange& e) {
        // Nothing was written; the lists show what the database holds now.
        FHost.TransferDone();
        IMessageDlg(e.Message(), mtWarning, mbOK, 0);
        return;
    }
    FHost.TransferDone();
    IMessageDlg(CommandTexts::cImported.arg(result.Inserted).arg(result.Updated).arg(result.Deleted), mtInformation,
                mbOK, 0);
}

} // namespace Qor::Transfer
