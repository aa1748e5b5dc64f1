/*
 * Measures report rows, divides them into pages and paints a page on request. The layout's
 * constructor does all the measuring: it wraps the parameters, fits the columns, counts the lines
 * of the rows and finds the first row of each page, each step using the results of the one before.
 * Painting only reads these results, so pages can be painted in any order and more than once. Two
 * pairs must stay in step: HeaderBottom with PaintHeader, and CountRowLines with PaintRow. If one
 * of a pair changes alone, rows are painted at other heights than the page division assumed.
 */
#include "ReportPages.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <numeric>

namespace ReportPages {

namespace {

// Rows between two progress reports while columns are measured.
constexpr int cMeasureSlice = 256;

// One point is 1200 / 72 = 16.67 dots, so 8 points give 133 dots and 2.5 points give 42. Rounding
// to whole dots is needed because a font's pixel size is an integer.
int Dots(double points)
{
    return qRound(points * cDotsPerPoint);
}

QFont FontOf(double points, bool bold)
{
    QFont font;
    // The size is set in pixels because a pixel here is a layout dot. A point size would be scaled
    // by the resolution of the device.
    font.setPixelSize(Dots(points));
    font.setBold(bold);
    // Outlines unhinted: the same widths on every device and at every size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The exception leaves the layout's constructor, so a cancelled report never yields a
// half-measured layout. An empty progress function means that nobody can cancel.
void Check(const TReportProgress& progress, int done, int total)
{
    if (progress && !progress(done, total))
        throw EReportCancelled();
}

bool IsBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// The longest prefix of a word that fits the width (at least one character).
qsizetype FittingPrefix(const QFontMetricsF& metrics, const QString& word, double width)
{
    // Starting at one character guarantees that WrapText always shortens the word. With zero, a
    // column narrower than one character would keep its loop running without end.
    qsizetype n = 1;
    while (n < word.size() && metrics.horizontalAdvance(word.left(n + 1)) <= width)
        ++n;
    return n;
}

// Characters below this are measured once each; a text of them is as wide as
// the sum of its characters (kerning, mostly narrowing, ends in the padding).
constexpr char16_t cCachedChars = 0x300;

const QColor cHeaderFill(0xe4, 0xe4, 0xe4);
const QColor cStripeFill(0xf3, 0xf3, 0xf3);

} // namespace

// Fills a line word by word. A word that does not fit closes the line and is tried again on an
// empty one, and only if it is too wide there is it split. The width is measured on the whole line
// each time, so kerning between words is included. maxLines must be at least 1.
QStringList WrapText(const QFontMetricsF& metrics, const QString& text, double width, int maxLines)
{
    auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s) <= width; };
    QStringList lines;
    QString line;
    qsizetype i = 0;
    // One line more than shown is made, to know that the text goes on.
    while (i < text.size() && lines.size() <= maxLines) {
        const QChar c = text[i];
        // Has to come before the isSpace test, because line breaks count as spaces too and would
        // otherwise turn into blanks. "\r\n" is taken as one break, and two breaks in a row leave
        // an empty line.
        if (IsBreak(c)) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            lines << line.trimmed();
            line.clear();
            continue;
        }
        if (c.isSpace()) {
            ++i;
            // Blanks at the start of a line are dropped; inside it each space or tab becomes one
            // blank, so a run of them keeps its length.
            if (!line.isEmpty())
                line += QLatin1Char(' ');
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        QString word = text.mid(i, end - i);
        i = end;
        while (!word.isEmpty() && lines.size() <= maxLines) {
            if (fits(line + word)) {
                line += word;
                break;
            }
            if (!line.trimmed().isEmpty()) {
                lines << line.trimmed();
                line.clear();
                continue;
            }
            // A word wider than the column alone: as much of it as fits.
            const qsizetype n = FittingPrefix(metrics, word, width);
            lines << word.left(n);
            // The rest of the word goes round again, and its last piece stays in the open line,
            // where the next words can join it.
            word = word.mid(n);
        }
    }
    // An empty text still gives one empty line, so callers can rely on at least one.
    if (!line.trimmed().isEmpty() || lines.isEmpty())
        lines << line.trimmed();
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        QString& last = lines.last();
        // Characters are removed until the ellipsis fits as well. In a very narrow column nothing
        // but the ellipsis may remain.
        while (!last.isEmpty() && !fits(last + QStringLiteral("…")))
            last.chop(1);
        last += QStringLiteral("…");
    }
    return lines;
}

// Goes from the narrowest column to the widest and offers each an equal share of what is left.
// Natural widths 100, 500 and 700 with 900 available: the first share is 300, so 100 is kept; the
// next is 800 / 2 = 400, too little for 500, so the last two get 400 each, 900 in all.
std::vector<double> FitColumns(const std::vector<double>& natural, double available)
{
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    if (total <= available || natural.empty())
        return natural;
    std::vector<size_t> order(natural.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts positions rather than widths, so each result can be written back to its own column.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return natural[a] < natural[b]; });
    std::vector<double> widths(natural.size());
    double left = available;
    for (size_t k = 0; k < order.size(); ++k) {
        const double share = left / double(order.size() - k);
        if (natural[order[k]] <= share) {
            widths[order[k]] = natural[order[k]];
            left -= natural[order[k]];
            continue;
        }
        // The columns from here on are at least as wide as this one, so none of them fits the
        // share either and they all receive it.
        for (size_t m = k; m < order.size(); ++m)
            widths[order[m]] = share;
        break;
    }
    return widths;
}

QString PageFooter(int page, int pages)
{
    return QStringLiteral("stran %1 od %2").arg(page + 1).arg(pages);
}

TTextWidths::TTextWidths(const QFont& font) : FMetrics(font), FAdvances(cCachedChars)
{
    for (char16_t c = 0; c < cCachedChars; ++c)
        FAdvances[c] = FMetrics.horizontalAdvance(QChar(c));
}

double TTextWidths::Width(const QString& text) const
{
    double width = 0;
    for (const QChar c : text) {
        // One character outside the table sends the whole text to the shaper and discards the sum
        // so far, because such characters can change the width of their neighbours.
        if (c.unicode() >= cCachedChars)
            return FMetrics.horizontalAdvance(text);  // marks, shaped scripts: the shaper decides
        width += FAdvances[c.unicode()];
    }
    return width;
}

TReportLayout::TReportLayout(const TICommonReportSystem& report, const TReportRows& rows, QSizeF area,
                             const TReportProgress& progress)
    : FReport(report), FRows(rows), FArea(area),
      FFonts{FontOf(14, true), FontOf(8, false), FontOf(8, true), FontOf(7, false)}, FText(FFonts.Text),
      FBold(FFonts.Bold), FTitleMetrics(FFonts.Title), FFooterMetrics(FFonts.Footer), FWidthOf(FFonts.Text),
      FPadX(Dots(2.5)), FPadY(Dots(1.2)), FGap(Dots(8)), FLine(FText.lineSpacing()), FAscent(FText.ascent())
{
    FParameters = report.ParameterLines();
    for (const auto& [caption, value] : FParameters)
        FParameterLines.push_back(WrapText(FText, caption + QStringLiteral(": ") + value, FArea.width(), cMaxCellLines));
    // The order matters: counting lines needs the fitted widths, and finding the page starts needs
    // the row heights that follow from those counts.
    MeasureColumns(progress);
    CountRowLines(progress);
    Paginate();
}

void TReportLayout::MeasureColumns(const TReportProgress& progress)
{
    const int columns = int(FRows.Columns.size());
    FNatural.assign(size_t(columns), 0);
    for (int c = 0; c < columns; ++c)
        FNatural[size_t(c)] = FBold.horizontalAdvance(FRows.Columns[c]);
    const int total = int(FRows.Rows.size());
    for (int r = 0; r < total; ++r) {
        const QStringList& row = FRows.Rows[size_t(r)];
        // A row may have fewer or more cells than there are captions; missing cells are skipped
        // and surplus ones neither measured nor painted.
        const int cells = std::min(columns, int(row.size()));
        for (int c = 0; c < cells; ++c)
            FNatural[size_t(c)] = std::max(FNatural[size_t(c)], FWidthOf.Width(row[c]));
        // Called at rows 0, 256, 512 and so on, so a long report can be cancelled without a call
        // for every row.
        if (r % cMeasureSlice == 0)
            Check(progress, r, total);
    }
    // Rounding up before the padding is added keeps the widest text inside its column: 500.3 dots
    // become 501 + 2 * 42 = 585.
    for (double& w : FNatural)
        w = std::ceil(w) + 2 * FPadX;
    FWidths = FitColumns(FNatural, FArea.width());
    FTableWidth = std::accumulate(FWidths.begin(), FWidths.end(), 0.0);
    for (int c = 0; c < columns; ++c)
        FHeader.push_back(WrapText(FBold, FRows.Columns[c], FWidths[size_t(c)] - 2 * FPadX, cMaxHeaderLines));
}

void TReportLayout::CountRowLines(const TReportProgress& progress)
{
    std::vector<int> narrowed;
    for (size_t c = 0; c < FWidths.size(); ++c)
        if (FWidths[c] < FNatural[c])
            narrowed.push_back(int(c));
    // With every column at its natural width no cell is wrapped. FRowLines stays empty, which
    // LinesOfRow reads as one line per row.
    if (narrowed.empty())
        return;
    const int total = int(FRows.Rows.size());
    FRowLines.assign(size_t(total), 1);
    for (int r = 0; r < total; ++r) {
        const QStringList& row = FRows.Rows[size_t(r)];
        int lines = 1;
        for (int c : narrowed) {
            const double inner = FWidths[size_t(c)] - 2 * FPadX;
            // The quick width decides whether a cell is wrapped at all, and PaintRow makes the
            // same test. The tallest cell sets the height of the row.
            if (c < row.size() && FWidthOf.Width(row[c]) > inner)
                lines = std::max(lines, int(WrapText(FText, row[c], inner, cMaxCellLines).size()));
        }
        FRowLines[size_t(r)] = uint8_t(lines);
        // This is a second pass over the rows, so the reported progress starts again from 0 when
        // columns were narrowed.
        if (r % cMeasureSlice == 0)
            Check(progress, r, total);
    }
}

int TReportLayout::HeaderLines() const
{
    qsizetype lines = 1;
    for (const QStringList& caption : FHeader)
        lines = std::max(lines, caption.size());
    return int(lines);
}

double TReportLayout::RowHeight(int row) const
{
    return LinesOfRow(row) * FLine + 2 * FPadY;
}

// Gives the height at which the first row of a page starts, with the column header included when
// there are rows. It adds the same heights in the same order as PaintHeader does. Later pages lack
// the parameters and the row count, so they have room for more rows.
double TReportLayout::HeaderBottom(int page) const
{
    double y = FTitleMetrics.lineSpacing() + FGap / 2;
    if (page == 0) {
        for (const QStringList& lines : FParameterLines)
            y += double(lines.size()) * FText.lineSpacing();
        y += FGap / 2;
        if (!FRows.Columns.isEmpty())
            y += FText.lineSpacing() + FGap / 2;
    }
    if (!FRows.Rows.empty())
        y += HeaderLines() * FBold.lineSpacing() + 2 * FPadY;
    return y;
}

void TReportLayout::Paginate()
{
    // The first page exists before any row is looked at, so a report without rows still has one
    // page.
    FPageStarts.assign(1, 0);
    const double bottom = FArea.height() - FFooterMetrics.lineSpacing() - FGap / 2;
    double y = HeaderBottom(0);
    const int total = int(FRows.Rows.size());
    for (int r = 0; r < total; ++r) {
        const double h = RowHeight(r);
        // A row that does not fit goes whole onto the next page.
        if (y + h > bottom && r > FPageStarts.back()) {
            FPageStarts.push_back(r);
            y = HeaderBottom(int(FPageStarts.size()) - 1);
        }
        y += h;
    }
}

int TReportLayout::EndRow(int page) const
{
    // Page starts 0, 40 and 90 with 100 rows: page 1 holds rows 40 to 89, and the last page ends
    // at the row count.
    return page + 1 < PageCount() ? FPageStarts[size_t(page) + 1] : int(FRows.Rows.size());
}

double TReportLayout::PaintHeader(QPainter& painter, int page) const
{
    const double width = FArea.width();
    painter.setFont(FFonts.Title);
    painter.drawText(QPointF(0, FTitleMetrics.ascent()),
                     FTitleMetrics.elidedText(FReport.ReportTitle, Qt::ElideRight, width));
    double y = FTitleMetrics.lineSpacing() + FGap / 2;
    painter.setFont(FFonts.Text);
    if (page == 0) {
        for (const QStringList& lines : FParameterLines)
            for (const QString& line : lines) {
                painter.drawText(QPointF(0, y + FText.ascent()), line);
                y += FText.lineSpacing();
            }
        y += FGap / 2;
        if (!FRows.Columns.isEmpty()) {
            const QString line = FRows.Rows.empty() ? QStringLiteral("Ni podatkov za izbrane parametre.")
                                                    : QStringLiteral("Število vrstic: %1").arg(FRows.Rows.size());
            painter.drawText(QPointF(0, y + FText.ascent()), line);
            y += FText.lineSpacing() + FGap / 2;
        }
    }
    // Without rows there is no column header either; on the first page the message above takes its
    // place if the report has columns.
    if (FRows.Rows.empty())
        return y;
    const double height = HeaderLines() * FBold.lineSpacing() + 2 * FPadY;
    const double tableWidth = FTableWidth;
    painter.fillRect(QRectF(0, y, tableWidth, height), cHeaderFill);
    painter.setFont(FFonts.Bold);
    double x = 0;
    for (size_t c = 0; c < FHeader.size(); ++c) {
        double baseline = y + FPadY + FBold.ascent();
        for (const QString& line : FHeader[c]) {
            painter.drawText(QPointF(x + FPadX, baseline), line);
            baseline += FBold.lineSpacing();
        }
        x += FWidths[c];
    }
    painter.drawLine(QPointF(0, y + height), QPointF(tableWidth, y + height));
    return y + height;
}

void TReportLayout::PaintRow(QPainter& painter, int row, double top) const
{
    const QStringList& cells = FRows.Rows[size_t(row)];
    // Counts rows of the whole report, not of the page, so the stripes run on across a page break.
    // The fill must come before the text, or it would cover it.
    if (row % 2)
        painter.fillRect(QRectF(0, top, FTableWidth, RowHeight(row)), cStripeFill);
    const double baseline = top + FPadY + FAscent;
    double x = 0;
    const int columns = std::min(int(FWidths.size()), int(cells.size()));
    for (int c = 0; c < columns; ++c) {
        const QString& text = cells[c];
        const double inner = FWidths[size_t(c)] - 2 * FPadX;
        if (FWidths[size_t(c)] >= FNatural[size_t(c)] || FWidthOf.Width(text) <= inner) {
            painter.drawText(QPointF(x + FPadX, baseline), text);
        } else {
            double y = baseline;
            // The layout stores only the number of lines, so the text is wrapped again here with
            // the same font, width and limit, which gives the same lines.
            for (const QString& line : WrapText(FText, text, inner, cMaxCellLines)) {
                painter.drawText(QPointF(x + FPadX, y), line);
                y += FLine;
            }
        }
        x += FWidths[size_t(c)];
    }
}

void TReportLayout::PaintPage(QPainter& painter, int page) const
{
    painter.setPen(Qt::black);
    double y = PaintHeader(painter, page);
    // PaintHeader leaves the bold or title font set and PaintRow sets none, so the text font must
    // be chosen before the rows.
    painter.setFont(FFonts.Text);
    for (int r = FirstRow(page); r < EndRow(page); ++r) {
        PaintRow(painter, r, y);
        y += RowHeight(r);
    }
    painter.setFont(FFonts.Footer);
    const QString footer = PageFooter(page, PageCount());
    // Right-aligned by its own width and raised by the descent, so the footer stays within the
    // strip that Paginate keeps free of rows.
    painter.drawText(QPointF(FArea.width() - FFooterMetrics.horizontalAdvance(footer),
                             FArea.height() - FFooterMetrics.descent()),
                     footer);
}

} // namespace ReportPages
