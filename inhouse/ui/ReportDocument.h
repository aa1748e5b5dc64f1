#pragma once
// A finished report: the report object and its rows, read once, with the
// print options. The preview, the printer and the PDF file are painted from
// it by one routine (Paint), so the three cannot differ; its plain text is made
// from the same rows.
#include "ReportPages.h"

#include <QPageLayout>
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrintPreviewDialog;
class QPrinter;

class TReportDocument {
public:
    TReportDocument(const TICommonReportSystem& report, TReportRows rows, bool landscape = false);
    ~TReportDocument();
    TReportDocument(const TReportDocument&) = delete;
    TReportDocument& operator=(const TReportDocument&) = delete;

    const TICommonReportSystem& Report() const { return FReport; }
    const TReportRows& Rows() const { return FRows; }
    bool Landscape() const { return FLandscape; }
    // The program named as the PDF's creator: the application's name and version.
    static QString Creator();
    // A4 in an orientation, with the margins of every report.
    static QPageLayout PageLayoutOf(bool landscape);
    QString PlainText() const { return ReportRender::PlainText(FReport, FRows); }

    // A4 in the document's orientation with its margins.
    QPageLayout PageLayout() const { return PageLayoutOf(FLandscape); }
    // The layout for a paint area in points, made once per area.
    const ReportPages::TReportLayout& LayoutFor(QSizeF areaPoints, const TReportProgress& progress = {}) const;
    // Paints every page onto a device (the preview's printer, a printer, a
    // PDF writer) with a painter begun on it, in the device's page layout.
    // Progress is (pages painted, pages); raises EReportCancelled.
    void Paint(QPagedPaintDevice& device, QPainter& painter, const TReportProgress& progress = {}) const;

private:
    const TICommonReportSystem& FReport;
    TReportRows FRows;
    bool FLandscape;
    mutable std::vector<std::unique_ptr<ReportPages::TReportLayout>> FLayouts;
};

namespace ReportRender {
// Writes the PDF file (title and creator set). False when the file cannot be
// written; on cancel (EReportCancelled) no file is left and a file that was
// there stays as it was.
bool SavePdf(const TReportDocument& document, const QString& path, const TReportProgress& progress = {});
// Sets a printer to a report's page layout, name (the PDF's title) and creator.
void SetUpPrinter(QPrinter& printer, const QString& title, bool landscape);
// Prints onto a set-up printer (also one that prints to a PDF file). False
// when printing cannot start; on cancel the print is aborted and a file the
// printer was writing is removed, then EReportCancelled is raised.
bool Print(QPrinter& printer, const TReportDocument& document, const TReportProgress& progress = {});
// Paints the document whenever the preview asks for its pages, showing the
// progress over the preview's parent; a cancel there closes the preview.
void ConnectPreview(QPrintPreviewDialog& preview, const TReportDocument& document);
} // namespace ReportRender
