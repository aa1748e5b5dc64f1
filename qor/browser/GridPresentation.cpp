/*
 * Computes the colours, positions and texts that the grids and the value preview show, without
 * drawing anything itself. Row facts and the grid's own colours go in and the cell's colours come
 * out; a TGridGeometry gives the column edges from which filter boxes are placed. PreviewMemoText
 * and PreviewStoredSelection share one walk, LayOutPreview, so the text shown and the text copied
 * agree on where breaks were inserted. No function keeps state between calls.
 */
#include "GridPresentation.h"

#include <QLocale>

#include <cmath>

namespace {
// Title and selection geometry follows the Windows rectangle: right and
// bottom lie just outside the cell.
int WinRight(const QRect& r) { return r.left() + r.width(); }
// QRect::bottom() would be one less: a cell with top 0 and height 20 ends at 20 here, not 19.
int WinBottom(const QRect& r) { return r.top() + r.height(); }

// Halves to even, as the platform's Round.
int RoundHalfEven(int numerator, int denominator)
{
    const double q = double(numerator) / denominator;
    // floor, unlike a cast, keeps diff between 0 and 1 for negative quotients too: -3 / 2 gives f
    // = -2 and diff = 0.5, and the result is the even -2. Likewise 5 / 2 gives 2 and 7 / 2 gives
    // 4.
    const double f = std::floor(q);
    const double diff = q - f;
    if (diff < 0.5)
        return int(f);
    if (diff > 0.5)
        return int(f) + 1;
    return std::fmod(f, 2.0) == 0.0 ? int(f) : int(f) + 1;
}

bool ColumnShown(const TGridGeometry& grid, size_t i)
{
    // A column past the end of ColumnVisible counts as shown, so a short vector hides only what it
    // lists.
    return i >= grid.ColumnVisible.size() || grid.ColumnVisible[i];
}
} // namespace

TCellColors DefinitionCellColors(const TDefinitionRowFacts& row, TCellColors grid, bool bShowDeletedValues,
                                 TColor clDeletedValuesColor)
{
    TCellColors c = grid;
    if (!row.Deleted) {
        // Each branch sets one colour and leaves the other as the grid gave it: a selected row
        // without duplicates keeps the selection brush, and a duplicate keeps the grid's font.
        if (row.CountDistinctSIFRA007 < 2)
            c.Font = clWindowText;
        else
            c.Brush = row.Selected ? MixColors(grid.Brush, cDuplicateGreen, cSelectionMixWeight) : cDuplicateGreen;
    } else if (bShowDeletedValues) {
        c.Font = clDeletedValuesColor;
        // The deleted colour is too pale for the selection: a light selection
        // with the colour darkened keeps the row legible and still marked.
        if (row.Selected) {
            c.Brush = MixColors(grid.Brush, clWhite, cDeletedSelectionWeight);
            c.Font = MixColors(clDeletedValuesColor, clBlack, 0.35);
        }
    } else {
        // Listed only through a critical filter.
        c.Font = clRed;
        c.Brush = row.Selected ? MixColors(grid.Brush, cDeletedLime, cSelectionMixWeight) : cDeletedLime;
    }
    return c;
}

TValueRowFacts ValueRowFacts(const QString& STAT_107, const QString& SIFRA107, const QString& valueSIFRA007,
                             const QString& FSIFRA107ForContext, const QString& currentDefinitionSIFRA007)
{
    TValueRowFacts f;
    f.Deleted = STAT_107 == QLatin1String("0");
    // Without the empty check, a row with an empty SIFRA107 would match an empty context and be
    // marked.
    f.IsContextValue = !FSIFRA107ForContext.isEmpty() && SIFRA107 == FSIFRA107ForContext;
    f.OtherDefinition = valueSIFRA007 != currentDefinitionSIFRA007;
    return f;
}

TCellColors ValueCellColors(const TValueRowFacts& row, TCellColors grid, TColor clDeletedValuesColor)
{
    TCellColors c = grid;
    c.Font = row.Deleted ? clDeletedValuesColor : clWindowText;
    if (row.IsContextValue)
        c.Brush = cContextRed;
    if (row.OtherDefinition)
        c.Brush = cOtherDefinitionYellow;  // wins over the context red
    return c;
}

int IndicatorWidth(bool indicator, bool colLines)
{
    if (!indicator)
        return 0;
    return colLines ? 12 : 11;
}

int ColumnLeft(const TGridGeometry& grid, int columnIndex)
{
    // Each shown column before this one adds its width and its line. With the indicator, column
    // lines and widths 100 and 50, column 2 starts at 12 + 101 + 51 = 164, before scrolling and
    // origin are applied.
    int x = IndicatorWidth(grid.Indicator, grid.ColLines);
    const int line = grid.ColLines ? 1 : 0;
    for (int i = 0; i < columnIndex && i < int(grid.ColumnWidths.size()); ++i)
        if (ColumnShown(grid, size_t(i)))
            x += grid.ColumnWidths[size_t(i)] + line;
    return x - grid.HorizontalOffset + grid.OriginX;
}

std::optional<TFilterEditPlace> PlaceFilterEdit(const TGridGeometry& grid, int columnIndex)
{
    if (columnIndex < 0 || columnIndex >= int(grid.ColumnWidths.size()))
        return std::nullopt;
    TFilterEditPlace p;
    p.Bounds = QRect(ColumnLeft(grid, columnIndex), cFilterEditTop, grid.ColumnWidths[size_t(columnIndex)],
                     cFilterEditHeight);
    // A box whose column begins under the indicator (scrolled off to the left)
    // or beyond the view would lie over another column.
    const int left = p.Bounds.left() - grid.OriginX;
    // The origin was taken off because the indicator width and ClientRight are measured from the
    // client edge. Only the left edge is tested, so a column cut off at the right still shows its
    // box.
    const bool inView =
        left >= IndicatorWidth(grid.Indicator, grid.ColLines) && (grid.ClientRight <= 0 || left < grid.ClientRight);
    p.Visible = ColumnShown(grid, size_t(columnIndex)) && inView;
    return p;
}

std::array<TWedgeVertex, 3> TitleWedge(const QRect& cell, bool descending, TColor buttonFace, TColor endColor)
{
    // A 100 by 20 cell at 0,0 gives left 1, top 1, right 99 and bottom 19.
    const int left = cell.left() + 1, top = cell.top() + 1;
    const int right = WinRight(cell) - 1, bottom = WinBottom(cell) - 1;
    if (!descending)
        return {{{QPoint(left, bottom), buttonFace}, {QPoint(right, bottom), endColor}, {QPoint(right, top), endColor}}};
    return {{{QPoint(right, bottom), buttonFace}, {QPoint(left, bottom), endColor}, {QPoint(left, top), endColor}}};
}

QPoint TitleCaptionPos(const QRect& cell, TTitleAlign align, int textWidth)
{
    const int y = cell.top() + 2;
    switch (align) {
    case TTitleAlign::Right: return {WinRight(cell) - textWidth - 2, y};
    // Half pixels go to the even side: with left 0 and width 101, a text of 50 starts at 26 (from
    // 25.5) and one of 52 at 24 (from 24.5).
    case TTitleAlign::Center: return {RoundHalfEven(cell.left() + WinRight(cell) - textWidth, 2), y};
    case TTitleAlign::Left: break;
    }
    return {cell.left() + 2, y};
}

QString ValueLengthLabel(int n)
{
    // Only the last two digits count, so 101 takes the form of 1, while 11 and 0 fall to the
    // default.
    const int r = n % 100;
    const char* unit = " znakov";
    if (r == 1)
        unit = " znak";
    else if (r == 2)
        unit = " znaka";
    else if (r == 3 || r == 4)
        unit = " znaki";
    return QString::number(n) + QLatin1String(unit);
}

QString ValueLengthLabel(const QString& text)
{
    return ValueLengthLabel(int(text.size()));
}

TValuePreview ValuePreview(bool hasCurrentValue, const QString& valueText)
{
    if (!hasCurrentValue)
        return {};
    return {PreviewMemoText(valueText), ValueLengthLabel(valueText)};
}

namespace {
// Walks the shown part of a value as the memo lays it out: calls
// onChar(valueIndex, memoIndex) for each character, and gives the memo
// length of the shown part (inserted breaks counted).
template <class F> int LayOutPreview(const QString& valueText, F onChar)
{
    const QStringView shown = QStringView(valueText).left(cPreviewShownChars);
    int memo = 0;
    int column = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        if (c == u'\n' || c == u'\r') {
            column = 0;
        } else {
            // The break comes before the 501st character of a line, so a line of exactly 500 gets
            // none. It advances memo without a call to onChar, which is how callers can tell it
            // from the value's own characters.
            if (column == cPreviewLineChars) {
                ++memo;  // an inserted break
                column = 0;
            }
            ++column;
        }
        onChar(i, memo);
        ++memo;
    }
    return memo;
}
} // namespace

QString PreviewMemoText(const QString& valueText)
{
    QString text;
    text.reserve(qMin<qsizetype>(valueText.size(), cPreviewShownChars) * 101 / 100 + 120);
    LayOutPreview(valueText, [&](int i, int memo) {
        // memo runs ahead of the text only where a break was inserted: in a line of 501
        // characters, i = 500 arrives with memo = 501 while text holds 500.
        if (memo > text.size())
            text += u'\n';
        text += valueText[i];
    });
    if (valueText.size() > cPreviewShownChars)
        text += u'\n' + PreviewCutNotice(cPreviewShownChars, valueText.size());
    return text;
}

QString PreviewCutNotice(qsizetype shown, qsizetype whole)
{
    const QLocale sl(QLocale::Slovenian, QLocale::Slovenia);
    return QString::fromUtf8("\u2026 prikazanih %1 od %2 znakov; celotno besedilo v urejevalniku vrednosti")
        .arg(sl.toString(qlonglong(shown)), sl.toString(qlonglong(whole)));
}

QString PreviewStoredSelection(const QString& valueText, int start, int end)
{
    QString text;
    const int shownEnd = LayOutPreview(valueText, [&](int i, int memo) {
        // Inserted breaks never arrive here and so drop out of the copy. In a line of 600
        // characters, the selection 499 to 502 gives two characters, those at 499 and 500.
        if (memo >= start && memo < end)
            text += valueText[i];
    });
    // shownEnd is where the shown part stops. A selection ending exactly there adds nothing more;
    // one lying wholly in the notice gives just the unshown rest.
    if (end > shownEnd && valueText.size() > cPreviewShownChars)
        text += QStringView(valueText).mid(cPreviewShownChars);
    return text;
}

TScrollStyle PreviewScrollBars(int memoHeight, bool memoEnabled, bool wordWrap)
{
    const bool vertical = memoHeight > 50 && memoEnabled;
    const bool horizontal = !wordWrap;
    if (vertical && horizontal)
        return TScrollStyle::Both;
    if (vertical)
        return TScrollStyle::Vertical;
    return horizontal ? TScrollStyle::Horizontal : TScrollStyle::None;
}

bool PreviewSplitterCanResize(int valueGridTop, int valueButtonsTop, int newPreviewHeight)
{
    // With the grid at 100 and the buttons at 400, a height of 211 passes (180 < 181) and 212 does
    // not.
    return valueGridTop + cValueGridMinHeight < valueButtonsTop - newPreviewHeight - 8;
}

int HorizontalWheelColumns(bool shiftHeld, TScrollStyle memoScrollBars, int wheelDelta)
{
    const bool horizontal = memoScrollBars == TScrollStyle::Horizontal || memoScrollBars == TScrollStyle::Both;
    if (!shiftHeld || !horizontal || wheelDelta == 0)
        return 0;
    // Only the sign of the delta matters, so a larger turn in one event still moves 12 columns.
    return wheelDelta > 0 ? -12 : 12;
}
