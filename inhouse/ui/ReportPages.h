#pragma once
// The report's pages, banded as report engines lay them out: a page header
// (the title; on the first page also the parameters and the row count), the
// column header on every page, whole rows (never split across pages) and a
// footer "stran N od M". Column widths are measured once from the rows; a text
// wider than its column is wrapped, and cut with "…" after a few lines, so the
// table never grows wider than the page.
//
// Lengths are in dots of 1/1200 inch and fonts have pixel sizes in dots, so a
// layout does not depend on the device it is painted on: the preview, a
// printer and a PDF writer show the same pages.
#include "ReportSystem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSizeF>
#include <cstdint>
#include <vector>

class QPainter;

namespace ReportPages {

constexpr double cDotsPerInch = 1200;
constexpr double cDotsPerPoint = cDotsPerInch / 72;
// A cell shows at most this many lines; a header cell at most two.
constexpr int cMaxCellLines = 3;
constexpr int cMaxHeaderLines = 2;

// A text broken into lines no wider than width: at spaces and line breaks,
// inside a word only when the word alone is too wide. With more lines than
// maxLines, the last one shown ends with "…".
QStringList WrapText(const QFontMetricsF& metrics, const QString& text, double width, int maxLines);

// Widths of columns whose natural widths (widest text plus padding) do not
// all fit: narrow columns keep theirs, the rest share what remains equally.
std::vector<double> FitColumns(const std::vector<double>& natural, double available);

// The "stran N od M" of a page (0-based).
QString PageFooter(int page, int pages);

// Widths of cell texts for the column measure, fast enough for every cell of
// a long report: a text of Latin characters is the sum of their advances,
// each measured once; other texts go through the shaper.
class TTextWidths {
public:
    explicit TTextWidths(const QFont& font);
    double Width(const QString& text) const;

private:
    QFontMetricsF FMetrics;
    std::vector<double> FAdvances;
};

class TReportLayout {
public:
    // Lays the rows out for a paint area in dots. Progress is (rows measured,
    // rows); raises EReportCancelled when it says stop. The report and rows
    // must outlive the layout.
    TReportLayout(const TICommonReportSystem& report, const TReportRows& rows, QSizeF area,
                  const TReportProgress& progress = {});

    QSizeF Area() const { return FArea; }
    int PageCount() const { return int(FPageStarts.size()); }
    // The first row of a page and the row after its last.
    int FirstRow(int page) const { return FPageStarts[size_t(page)]; }
    int EndRow(int page) const;
    int LinesOfRow(int row) const { return FRowLines.empty() ? 1 : FRowLines[size_t(row)]; }
    const std::vector<double>& ColumnWidths() const { return FWidths; }

    // Paints one page; the painter's units are dots, its origin the top left
    // corner of the paint area.
    void PaintPage(QPainter& painter, int page) const;

private:
    struct TFonts {
        QFont Title, Text, Bold, Footer;
    };
    void MeasureColumns(const TReportProgress& progress);
    void CountRowLines(const TReportProgress& progress);
    void Paginate();
    double RowHeight(int row) const;
    // Lines of the column header: its tallest wrapped caption.
    int HeaderLines() const;
    // The bottom of the page header band of a page, where the column header starts.
    double HeaderBottom(int page) const;
    double PaintHeader(QPainter& painter, int page) const;
    void PaintRow(QPainter& painter, int row, double top) const;

    const TICommonReportSystem& FReport;
    const TReportRows& FRows;
    QSizeF FArea;
    TFonts FFonts;
    QFontMetricsF FText, FBold, FTitleMetrics, FFooterMetrics;
    TTextWidths FWidthOf;
    std::vector<std::pair<QString, QString>> FParameters;
    std::vector<QStringList> FParameterLines;  // each parameter wrapped to the page
    std::vector<double> FNatural;   // widest text of each column, padding included
    std::vector<double> FWidths;    // the widths given
    std::vector<QStringList> FHeader;  // each column's caption, wrapped
    std::vector<uint8_t> FRowLines; // lines of each row; empty when every row has one
    std::vector<int> FPageStarts;
    double FPadX, FPadY, FGap;
    double FLine, FAscent;  // of the text font
    double FTableWidth = 0;
};

} // namespace ReportPages
