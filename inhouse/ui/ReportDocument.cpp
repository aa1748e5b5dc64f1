/*
 * Lays out a finished report for a device's paint area and paints it page by page into a PDF file,
 * onto a printer or into the print preview. Each of the three outputs begins its own painter and
 * hands it to Paint, which takes its layout from LayoutFor. A progress callback that returns false
 * ends the run with EReportCancelled, and each output then clears up after itself. The document
 * holds only a reference to the report, so the report must outlive it.
 */
#include "ReportDocument.h"

#include "ReportProgress.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {
QSizeF InDots(QSizeF points)
{
    return points * ReportPages::cDotsPerPoint;
}
} // namespace

TReportDocument::TReportDocument(const TICommonReportSystem& report, TReportRows rows, bool landscape)
    : FReport(report), FRows(std::move(rows)), FLandscape(landscape)
{
}

TReportDocument::~TReportDocument() = default;

QString TReportDocument::Creator()
{
    return (QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()).trimmed();
}

QPageLayout TReportDocument::PageLayoutOf(bool landscape)
{
    // The margins leave 180 x 267 mm of the 210 x 297 mm sheet in portrait, and 267 x 180 mm in
    // landscape.
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

const ReportPages::TReportLayout& TReportDocument::LayoutFor(QSizeF areaPoints, const TReportProgress& progress) const
{
    const QSizeF area = InDots(areaPoints);
    // Areas that differ by less than a dot share a layout, so rounding in a device's page size
    // does not build another. Holding layouts by pointer keeps returned references valid when the
    // vector grows.
    for (const auto& layout : FLayouts)
        if (qAbs(layout->Area().width() - area.width()) < 1 && qAbs(layout->Area().height() - area.height()) < 1)
            return *layout;
    FLayouts.push_back(std::make_unique<ReportPages::TReportLayout>(FReport, FRows, area, progress));
    return *FLayouts.back();
}

void TReportDocument::Paint(QPagedPaintDevice& device, QPainter& painter, const TReportProgress& progress) const
{
    const ReportPages::TReportLayout& layout = LayoutFor(device.pageLayout().paintRectPoints().size(), progress);
    const int pages = layout.PageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        // Layouts are measured at cDotsPerInch, so a device with twice that resolution gets a
        // factor of 2. Without the save and restore around it, the factors would multiply from
        // page to page.
        painter.scale(device.logicalDpiX() / ReportPages::cDotsPerInch, device.logicalDpiY() / ReportPages::cDotsPerInch);
        layout.PaintPage(painter, page);
        painter.restore();
        if (progress && !progress(page + 1, pages))
            throw EReportCancelled();
    }
}

namespace ReportRender {

bool SavePdf(const TReportDocument& document, const QString& path, const TReportProgress& progress)
{
    // The file is written under another name and renamed when complete: a
    // cancelled or failed run leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setPageLayout(document.PageLayout());
    writer.setResolution(int(ReportPages::cDotsPerInch));
    writer.setTitle(document.Report().ReportTitle);
    writer.setCreator(document.Creator());
    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancelWriting();
        return false;
    }
    try {
        document.Paint(writer, painter, progress);
    } catch (...) {
        painter.end();
        file.cancelWriting();
        throw;
    }
    // Ending the painter makes the writer finish the PDF, so it must come before the commit that
    // renames the file.
    painter.end();
    return file.commit();
}

void SetUpPrinter(QPrinter& printer, const QString& title, bool landscape)
{
    printer.setPageLayout(TReportDocument::PageLayoutOf(landscape));
    printer.setDocName(title);
    printer.setCreator(TReportDocument::Creator());
}

bool Print(QPrinter& printer, const TReportDocument& document, const TReportProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    try {
        document.Paint(printer, painter, progress);
    } catch (const EReportCancelled&) {
        // The abort precedes the painter's end, which would otherwise complete the job.
        printer.abort();
        painter.end();
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        throw;
    }
    return painter.end();
}

void ConnectPreview(QPrintPreviewDialog& preview, const TReportDocument& document)
{
    // The handler captures the document by reference, so it must live as long as the preview can
    // ask for pages.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&preview, &document](QPrinter* printer) {
        TReportProgressWindow progress(preview.parentWidget());
        QPainter painter(printer);
        try {
            document.Paint(*printer, painter, progress.Phase(QStringLiteral("Oblikovanje poročila ...")));
        } catch (const EReportCancelled&) {
            // Queued, so that the dialog closes after this handler has returned, not in the middle
            // of the preview's paint request.
            QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
        }
    });
}

} // namespace ReportRender
