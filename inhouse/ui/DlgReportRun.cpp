// The report dialog's preview, print and PDF paths.
#include "DlgReport.h"

#include "BusyCursor.h"
#include "DatabaseProvider.h"
#include "MessageDlg.h"
#include "PacObrPrint.h"
#include "Q77.h"
#include "ReportFrame.h"
#include "Sifranti.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPointer>
#include <QProgressDialog>
#include <QTextDocument>
#include <QTreeWidgetItem>

namespace {

TReportOutputHandler& OutputHandler()
{
    static TReportOutputHandler handler;
    return handler;
}

void DefaultOutput(QWidget* parent, const TICommonReportSystem& report, QTextDocument& document, TReportOutput output,
                   bool landscape)
{
    switch (output) {
    case TReportOutput::Preview: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(report.ReportTitle);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&document](QPrinter* p) { document.print(p); });
        preview.resize(1000, 800);
        preview.exec();
        break;
    }
    case TReportOutput::Print: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() == QDialog::Accepted)
            document.print(&printer);
        break;
    }
    case TReportOutput::Pdf: {
        const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Shrani PDF"),
                                                          report.ReportTitle + QStringLiteral(".pdf"),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty() && !ReportRender::SavePdf(document, path))
            IMessageDlg(QStringLiteral("Datoteke %1 ni mogoče zapisati.").arg(path), mtError, mbOK, 0);
        break;
    }
    }
}

} // namespace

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
    FillReportData(*report, 0);
    // The dialog (and with it the frame) may be deleted while a modal preview
    // runs; the frame is not touched again then.
    QPointer<TfrBaseReportFrame> frame = qobject_cast<TfrBaseReportFrame*>(CurrentPage());
    if (frame)
        frame->DoExecute();
    const bool done = Produce(*report, output);
    if (frame)
        frame->DoAfterExecuteReport();
    return done;
}

bool TdlgReport::Produce(TICommonReportSystem& report, TReportOutput output)
{
    QTextDocument document;
    document.setMetaInformation(QTextDocument::DocumentTitle, report.ReportTitle);
    {
        TBusyCursor busy;
        // Long reports show their progress and can be cancelled; short ones
        // finish before the window appears.
        QProgressDialog progress(QStringLiteral("Priprava poročila ..."), QStringLiteral("Prekliči"), 0, 0, this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(700);
        auto step = [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(total == 0 ? 0 : done);
            return !progress.wasCanceled();
        };
        try {
            TReportRows rows;
            if (TplDatabaseProvider* provider = TQ77::Context().DatabaseProvider())
                rows = report.SelectRows(*provider, step);
            progress.setLabelText(QStringLiteral("Oblikovanje poročila ..."));
            ReportRender::Build(document, report, rows, step);
        } catch (const EReportCancelled&) {
            return false;
        }
    }
    if (OutputHandler())
        OutputHandler()(report, document, output);
    else
        DefaultOutput(this, report, document, output, cbLandscape->isChecked());
    return true;
}

void TdlgReport::PrintZapisnik(bool print)
{
    auto* frame = findChild<TfrPacObrPrint*>();
    if (!frame || frame->siPacient->Code().trimmed().isEmpty()) {
        IMessageDlg(QStringLiteral("Izberite pacienta!"), mtWarning, mbOK, 0);
        return;
    }
    TIAmbulantniZapisnik report;
    TdlgReport::FillReportData(report, 0);
    report.sPatient = frame->siPacient->Code();
    report.bAllTreatments = frame->cbVseObravnave->isChecked();
    Produce(report, print ? TReportOutput::Print : TReportOutput::Preview);
}
