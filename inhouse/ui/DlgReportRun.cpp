// The report dialog's preview, print and PDF paths.
#include "DlgReport.h"

#include "DatabaseProvider.h"
#include "MessageDlg.h"
#include "PacObrPrint.h"
#include "Q77.h"
#include "ReportDocument.h"
#include "ReportFrame.h"
#include "ReportProgress.h"
#include "Sifranti.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPointer>
#include <QTreeWidgetItem>
#include <optional>

namespace {

// One handler serves the whole program. It is created on the first call, so it does not depend on
// the order in which static objects of different files are initialised, and the reference lets the
// guard exchange it.
TReportOutputHandler& OutputHandler()
{
    static TReportOutputHandler handler;
    return handler;
}

// The printer or the PDF file, chosen before any work starts; false when the
// user cancels. The dialog is gone from the screen when this returns.
bool ChooseTarget(QWidget* parent, TReportOutput output, const QString& title, QPrinter& printer, QString& path)
{
    // A preview needs no target, so it passes without a dialog.
    bool chosen = true;
    if (output == TReportOutput::Print) {
        QPrintDialog dialog(&printer, parent);
        chosen = dialog.exec() == QDialog::Accepted;
    } else if (output == TReportOutput::Pdf) {
        path = QFileDialog::getSaveFileName(parent, QStringLiteral("Shrani PDF"), title + QStringLiteral(".pdf"),
                                            QStringLiteral("PDF (*.pdf)"));
        chosen = !path.isEmpty();
    }
    // Pending repaints are handled now, because the work that follows keeps the event loop busy.
    // User input stays queued, so a click cannot start a second run from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return chosen;
}

void ShowPreview(QWidget* parent, QPrinter& printer, const TReportDocument& document)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(document.Report().ReportTitle);
    ReportRender::ConnectPreview(preview, document);
    preview.resize(1000, 800);
    // exec() returns only when the window is closed, so the borrowed printer and document outlive
    // the preview.
    preview.exec();
}

} // namespace

// The handler in force is kept and restored by the destructor, so guards can be nested as long as
// they end in the reverse order of their creation.
TReportOutputGuard::TReportOutputGuard(TReportOutputHandler handler) : FPrevious(OutputHandler())
{
    OutputHandler() = std::move(handler);
}

TReportOutputGuard::~TReportOutputGuard()
{
    OutputHandler() = std::move(FPrevious);
}

bool TdlgReport::RunReport(TReportOutput output)
{
    const TReportClass cls = GetReportClassFromTreeIndex(SelectedKey());
    if (!cls) {
        IMessageDlg(QStringLiteral("Za izbrano poročilo ni izpisa."), mtInformation, mbOK, 0);
        return false;
    }
    std::unique_ptr<TICommonReportSystem> report = cls->Create();
    // Filling throws when nobody is logged in or the period is impossible; neither frame hook has
    // run by then.
    FillReportData(*report, 0);
    // The dialog (and with it the frame) may be deleted while a modal preview
    // runs; the frame is not touched again then.
    QPointer<TfrBaseReportFrame> frame = qobject_cast<TfrBaseReportFrame*>(CurrentPage());
    if (frame)
        frame->DoExecute();
    const bool done = Produce(*report, output);
    // This also follows a cancelled or failed output, for which Produce returns false.
    if (frame)
        frame->DoAfterExecuteReport();
    return done;
}

bool TdlgReport::Produce(TICommonReportSystem& report, TReportOutput output)
{
    const bool landscape = cbLandscape->isChecked();
    QPrinter printer(QPrinter::HighResolution);
    ReportRender::SetUpPrinter(printer, report.ReportTitle, landscape);
    QString path;
    // With a handler set no dialog appears and the path stays empty.
    if (!OutputHandler() && !ChooseTarget(this, output, report.ReportTitle, printer, path))
        return false;
    // The document is built inside the block below but must outlive the progress window, for the
    // handler or the preview.
    std::optional<TReportDocument> document;
    bool written = true;
    {
        TReportProgressWindow progress(this);
        try {
            TReportRows rows;
            // Without a database provider the rows stay empty and the document is still built.
            if (TplDatabaseProvider* provider = TQ77::Context().DatabaseProvider())
                rows = report.SelectRows(*provider, progress.Phase(QStringLiteral("Priprava poročila ...")));
            document.emplace(report, std::move(rows), landscape);
            if (!OutputHandler()) {
                const TReportProgress step = progress.Phase(QStringLiteral("Oblikovanje poročila ..."));
                // The preview is laid out here, while progress can still be shown, and for the
                // paint area of the same printer that ShowPreview uses.
                if (output == TReportOutput::Preview)
                    document->LayoutFor(printer.pageLayout().paintRectPoints().size(), step);
                else if (output == TReportOutput::Print)
                    written = ReportRender::Print(printer, *document, step);
                else
                    written = ReportRender::SavePdf(*document, path, step);
            }
        } catch (const EReportCancelled&) {
            // Cancelling is the user's own choice, so no message follows; other exceptions go on
            // to the caller.
            return false;
        }
        // Gone from the screen before the preview (or a message) opens.
        progress.Close();
    }
    if (OutputHandler())
        OutputHandler()(report, *document, output);
    else if (output == TReportOutput::Preview)
        ShowPreview(this, printer, *document);
    else if (!written && output == TReportOutput::Pdf)
        IMessageDlg(QStringLiteral("Datoteke %1 ni mogoče zapisati.").arg(path), mtError, mbOK, 0);
    else if (!written)
        IMessageDlg(QStringLiteral("Tiskanje ni mogoče začeti."), mtError, mbOK, 0);
    return written;
}

void TdlgReport::PrintZapisnik(bool print)
{
    ProduceZapisnik(print ? TReportOutput::Print : TReportOutput::Preview);
}

// Bypasses RunReport because the report class is fixed and the patient comes from the
// TfrPacObrPrint frame. That frame is searched for among all descendants, so it need not be the
// current page.
bool TdlgReport::ProduceZapisnik(TReportOutput output)
{
    auto* frame = findChild<TfrPacObrPrint*>();
    if (!frame || frame->siPacient->Code().trimmed().isEmpty()) {
        IMessageDlg(QStringLiteral("Izberite pacienta!"), mtWarning, mbOK, 0);
        return false;
    }
    TIAmbulantniZapisnik report;
    // The qualified call skips any override and still checks login and period. The patient fields
    // are set afterwards, so the common transfer cannot overwrite them.
    TdlgReport::FillReportData(report, 0);
    report.sPatient = frame->siPacient->Code();
    report.bAllTreatments = frame->cbVseObravnave->isChecked();
    return Produce(report, output);
}
