/*
 * Checks how the two grids are drawn and how the filter boxes and the value preview are laid out,
 * using numbers and plain structures instead of real widgets. Colour tests feed row facts and the
 * grid's own colours to the cell functions and compare brush and font. Geometry tests build a
 * TGridGeometry from the lists' column tables, so the expected pixels depend on the widths
 * declared there. Preview tests follow a value to its bounded memo text and, for copying, from a
 * selection in that memo back to the stored text.
 */
#include "GridPresentation.h"
#include "ListColumns.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Plain colours for the grid's own choice, so the mixed colours are exact.
constexpr TColor cSelection = RGBColor(0, 120, 215);
// Differs from clWindowText, so a test can tell whether a cell keeps the grid's selected font or
// replaces it.
constexpr TColor cSelectedText = clWhite;
constexpr TColor cGray = 8421504;  // clDeletedValuesColor's default
const TCellColors cNormalCanvas{clWindow, clWindowText};
const TCellColors cSelectedCanvas{cSelection, cSelectedText};

TEST(RowColours, HaveTheirColourNumbers)
{
    // A TColor holds red in its lowest byte, then green, then blue. 1376057 is 0x14FF39: red 57,
    // green 255, blue 20. The mixed colours expected further down are computed from these
    // channels.
    EXPECT_EQ(cDuplicateGreen, 1376057);
    // 65484 is 0x00FFCC: red 204, green 255, blue 0.
    EXPECT_EQ(cDeletedLime, 65484);
    EXPECT_EQ(cContextRed, 255);
    EXPECT_EQ(cOtherDefinitionYellow, 65535);
}

// --- Definition cells ----------------------------------------------------------

struct TDefinitionCellCase {
    const char* name;
    // The cases fill this in the order deleted, a count of rows, selected. Counts 0 and 1 leave an
    // active row plain, and 2 or more mark it as a duplicate.
    TDefinitionRowFacts row;
    bool showDeleted;
    TCellColors expected;
};

class DefinitionCellColourCases : public ::testing::TestWithParam<TDefinitionCellCase> {};

TEST_P(DefinitionCellColourCases, SetBrushAndFont)
{
    const auto& c = GetParam();
    // The canvas is derived from the row's own Selected flag, so the two inputs cannot contradict
    // each other.
    const TCellColors grid = c.row.Selected ? cSelectedCanvas : cNormalCanvas;
    const TCellColors got = DefinitionCellColors(c.row, grid, c.showDeleted, cGray);
    EXPECT_EQ(got.Brush, c.expected.Brush) << TColorToHex(got.Brush).toStdString();
    EXPECT_EQ(got.Font, c.expected.Font) << TColorToHex(got.Font).toStdString();
}

// Deletion is decided before duplication: a deleted row with a count of 2 turns lime, not green. A
// selected row mixes three parts of the selection with one part of the row colour. For the
// duplicate, red is 57 / 4 = 14, green 90 + 63.75 = 154 and blue 161.25 + 5 = 166, each rounded. A
// single selected row keeps the selection brush but swaps the white font for clWindowText.
INSTANTIATE_TEST_SUITE_P(
    RowKinds, DefinitionCellColourCases,
    ::testing::Values(
        TDefinitionCellCase{"Single", {false, 1, false}, false, {clWindow, clWindowText}},
        TDefinitionCellCase{"SingleSelectedTakesWindowText", {false, 1, true}, false, {cSelection, clWindowText}},
        TDefinitionCellCase{"NoActiveTwin", {false, 0, false}, false, {clWindow, clWindowText}},
        TDefinitionCellCase{"Duplicate", {false, 2, false}, false, {cDuplicateGreen, clWindowText}},
        // Three quarters selection, one quarter green.
        TDefinitionCellCase{"DuplicateSelected", {false, 3, true}, false, {RGBColor(14, 154, 166), cSelectedText}},
        TDefinitionCellCase{"DuplicateWithShowDeleted", {false, 2, false}, true, {cDuplicateGreen, clWindowText}},
        TDefinitionCellCase{"DeletedShown", {true, 1, false}, true, {clWindow, cGray}},
        // A light selection, the grey darkened: legible (see below).
        TDefinitionCellCase{"DeletedShownSelected", {true, 1, true}, true, {RGBColor(153, 201, 239), RGBColor(45, 45, 45)}},
        TDefinitionCellCase{"DeletedByCriticalFilter", {true, 1, false}, false, {cDeletedLime, clRed}},
        TDefinitionCellCase{"DeletedByCriticalFilterSelected", {true, 1, true}, false, {RGBColor(51, 154, 161), clRed}},
        TDefinitionCellCase{"DeletedDuplicateIsNotGreen", {true, 2, false}, false, {cDeletedLime, clRed}}),
    [](const auto& info) { return std::string(info.param.name); });

// WCAG contrast ratio of two colours (1 to 21).
double Contrast(TColor a, TColor b)
{
    const auto luminance = [](TColor c) {
        // Converts one 8-bit channel to linear light: a straight line for the darkest values, a
        // power curve above them. The weights below are valid for linear values only.
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        const QColor q = ColorToQColor(c);
        return 0.2126 * channel(q.red()) + 0.7152 * channel(q.green()) + 0.0722 * channel(q.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // Dividing the lighter by the darker makes the order of the arguments irrelevant. The 0.05
    // avoids a division by zero for black and sets the top of the range: white on black gives 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A deleted row stays legible when selected, whatever grey the settings give.
TEST(DefinitionCellColours, SelectedDeletedRowIsLegible)
{
    // The lighter greys contrast well with a dark selection but poorly with a light one, so one
    // fixed pair of colours would not prove the rule.
    for (const TColor grey : {cGray, RGBColor(160, 160, 160), RGBColor(192, 192, 192)}) {
        const TCellColors plain = DefinitionCellColors({true, 1, false}, cNormalCanvas, true, grey);
        const TCellColors selected = DefinitionCellColors({true, 1, true}, cSelectedCanvas, true, grey);
        // 4.5 is the WCAG minimum for text of normal size.
        EXPECT_GE(Contrast(selected.Font, selected.Brush), 4.5) << TColorToHex(grey).toStdString();
        // Also compared with the untreated pair, the given grey on the plain selection, so the
        // adjustment has to be an improvement.
        EXPECT_GT(Contrast(selected.Font, selected.Brush), Contrast(grey, cSelection)) << TColorToHex(grey).toStdString();
        // The brush must differ both from an unselected deleted row and from the ordinary
        // selection; otherwise either the selection or the deletion would no longer show.
        EXPECT_NE(selected.Brush, plain.Brush);
        EXPECT_NE(selected.Brush, cSelection);
    }
}

TEST(DefinitionCellColours, UseTheSettingsColourForDeletedRows)
{
    const TCellColors c = DefinitionCellColors({true, 1, false}, cNormalCanvas, true, RGBColor(1, 2, 3));
    EXPECT_EQ(c.Font, RGBColor(1, 2, 3));
}

// --- Value cells -----------------------------------------------------------------

struct TValueFactsCase {
    const char* name;
    // Status "0" marks a deleted value; the active rows here carry "1".
    const char* stat107;
    const char* sifra107;
    const char* valueSifra007;
    const char* contextSifra107;
    const char* definitionSifra007;
    bool deleted, context, other;
};

class ValueRowFactsCases : public ::testing::TestWithParam<TValueFactsCase> {};

TEST_P(ValueRowFactsCases, ComeFromTheRowTexts)
{
    const auto& c = GetParam();
    // Four of the five arguments are row or definition numbers passed as text, so swapping two of
    // them would still compile. The order is status, value number, the value's definition, context
    // value, current definition.
    const TValueRowFacts f = ValueRowFacts(c.stat107, c.sifra107, c.valueSifra007, c.contextSifra107, c.definitionSifra007);
    EXPECT_EQ(f.Deleted, c.deleted);
    EXPECT_EQ(f.IsContextValue, c.context);
    EXPECT_EQ(f.OtherDefinition, c.other);
}

// A value is the context value when its number equals the context's: 55 matches 55, 56 does not.
// NoContextMatchesNoValue guards the corner where both numbers are missing: equality alone would
// mark that row. A row belongs to another definition when its definition number, 8, differs from
// the current one, 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueRowFactsCases,
    ::testing::Values(TValueFactsCase{"Plain", "1", "55", "7", "", "7", false, false, false},
                      TValueFactsCase{"Deleted", "0", "55", "7", "", "7", true, false, false},
                      TValueFactsCase{"ContextValue", "1", "55", "7", "55", "7", false, true, false},
                      TValueFactsCase{"AnotherValueUnderContext", "1", "56", "7", "55", "7", false, false, false},
                      TValueFactsCase{"NoContextMatchesNoValue", "1", "", "7", "", "7", false, false, false},
                      TValueFactsCase{"OtherDefinition", "1", "55", "8", "", "7", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct TValueCellCase {
    const char* name;
    // Filled in the order Deleted, IsContextValue, OtherDefinition.
    TValueRowFacts row;
    bool selected;
    TCellColors expected;
};

class ValueCellColourCases : public ::testing::TestWithParam<TValueCellCase> {};

TEST_P(ValueCellColourCases, SetBrushAndFont)
{
    const auto& c = GetParam();
    const TCellColors got = ValueCellColors(c.row, c.selected ? cSelectedCanvas : cNormalCanvas, cGray);
    EXPECT_EQ(got.Brush, c.expected.Brush) << TColorToHex(got.Brush).toStdString();
    EXPECT_EQ(got.Font, c.expected.Font) << TColorToHex(got.Font).toStdString();
}

// Brush and font are chosen separately. Deletion changes just the font, while the context and the
// other definition change the brush, so a deleted context value is grey on red. The red also
// covers the selection colour, and yellow wins when both marks apply.
INSTANTIATE_TEST_SUITE_P(
    RowKinds, ValueCellColourCases,
    ::testing::Values(
        TValueCellCase{"Plain", {false, false, false}, false, {clWindow, clWindowText}},
        TValueCellCase{"PlainSelected", {false, false, false}, true, {cSelection, clWindowText}},
        TValueCellCase{"Deleted", {true, false, false}, false, {clWindow, cGray}},
        TValueCellCase{"ContextValue", {false, true, false}, false, {clRed, clWindowText}},
        TValueCellCase{"ContextValueSelected", {false, true, false}, true, {clRed, clWindowText}},
        TValueCellCase{"OtherDefinition", {false, false, true}, false, {clYellow, clWindowText}},
        TValueCellCase{"YellowWinsOverRed", {false, true, true}, false, {clYellow, clWindowText}},
        TValueCellCase{"DeletedContextValue", {true, true, false}, false, {clRed, cGray}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Filter boxes over columns -------------------------------------------------

std::vector<int> DefinitionWidths()
{
    std::vector<int> w;
    for (const TListColumn& c : DefinitionListColumns())
        w.push_back(c.Width);
    return w;
}

TGridGeometry DefinitionGrid(bool indicator, bool colLines, int originX = 0, int offset = 0)
{
    // The empty second member leaves the visibility list unset, which these tests rely on to mean
    // that the columns are shown.
    return {DefinitionWidths(), {}, indicator, colLines, originX, offset};
}

TGridGeometry ValueGrid(bool extraColumnsShown)
{
    TGridGeometry g;
    for (const TListColumn& c : ValueListColumns()) {
        g.ColumnWidths.push_back(c.Width);
        // SIFRAX31 stays hidden in both modes; the other columns marked Hidden follow the switch.
        // Indicator and lines keep the defaults of TGridGeometry, and the expected positions count
        // on both being on.
        g.ColumnVisible.push_back(c.FieldName == QStringLiteral("SIFRAX31") ? false : (extraColumnsShown || !c.Hidden));
    }
    return g;
}

struct TColumnLeftCase {
    const char* name;
    TGridGeometry grid;
    int column;
    int left;
};

class ColumnLeftCases : public ::testing::TestWithParam<TColumnLeftCase> {};

TEST_P(ColumnLeftCases, AddsIndicatorWidthsAndLines)
{
    EXPECT_EQ(ColumnLeft(GetParam().grid, GetParam().column), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnLeftCases,
    ::testing::Values(
        TColumnLeftCase{"FirstWithIndicatorAndLines", DefinitionGrid(true, true), 0, 12},
        TColumnLeftCase{"SecondWithIndicatorAndLines", DefinitionGrid(true, true), 1, 63},
        TColumnLeftCase{"AtributWithIndicatorAndLines", DefinitionGrid(true, true), 2, 184},
        TColumnLeftCase{"LastWithIndicatorAndLines", DefinitionGrid(true, true), 7, 779},
        TColumnLeftCase{"IndicatorWithoutLines", DefinitionGrid(true, false), 2, 181},
        TColumnLeftCase{"LinesWithoutIndicator", DefinitionGrid(false, true), 2, 172},
        TColumnLeftCase{"NeitherIndicatorNorLines", DefinitionGrid(false, false), 0, 0},
        TColumnLeftCase{"NeitherAtAtribut", DefinitionGrid(false, false), 2, 170},
        TColumnLeftCase{"ShiftedIntoTheParent", DefinitionGrid(true, true, 2), 2, 186},
        TColumnLeftCase{"ScrolledGrid", DefinitionGrid(true, true, 0, 30), 2, 154},
        TColumnLeftCase{"HiddenColumnsTakeNoRoom", ValueGrid(false), ValCol::USERDEF1, 12 + 51 + 51},
        TColumnLeftCase{"ShownExtraColumns", ValueGrid(true), ValCol::USERDEF1, 12 + 51 + 51 + 81 + 101 + 51}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndicatorWidth, DependsOnIndicatorAndLines)
{
    EXPECT_EQ(IndicatorWidth(false, false), 0);
    // The extra pixel belongs to the indicator's own line, so without an indicator there is none,
    // even when column lines are on.
    EXPECT_EQ(IndicatorWidth(false, true), 0);
    EXPECT_EQ(IndicatorWidth(true, false), 11);
    EXPECT_EQ(IndicatorWidth(true, true), 12);
}

TEST(PlaceFilterEdit, LiesOverItsColumn)
{
    const auto p = PlaceFilterEdit(DefinitionGrid(true, true), DefCol::ATTR_007);
    // Stops the test when there is no placement, because the lines below dereference the optional.
    ASSERT_TRUE(p.has_value());
    // The left edge equals ColumnLeft for this column, and the width is the bare column width of
    // 200 without the line.
    EXPECT_EQ(p->Bounds, QRect(184, 4, 200, 21));
    EXPECT_TRUE(p->Visible);
}

TEST(PlaceFilterEdit, LeavesABoxBeyondTheColumns)
{
    // The count is one past the last valid index. An index outside the columns gives no placement,
    // which differs from a placement marked invisible.
    EXPECT_FALSE(PlaceFilterEdit(DefinitionGrid(true, true), cDefinitionColumnCount).has_value());
    EXPECT_FALSE(PlaceFilterEdit(DefinitionGrid(true, true), -1).has_value());
    EXPECT_FALSE(PlaceFilterEdit(TGridGeometry{}, 0).has_value());
}

TEST(PlaceFilterEdit, OverAHiddenColumnIsHidden)
{
    // A hidden column still exists, so there is a result, and its flag tells the caller to hide
    // the box.
    const auto p = PlaceFilterEdit(ValueGrid(false), ValCol::CLASS007);
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(p->Visible);
}

// A grid scrolled sideways, 400 pixels of cells in view: the boxes move with
// their columns, and a box whose column is not (wholly from its left edge) in
// view is hidden rather than left over another column.
TGridGeometry ScrolledDefinitionGrid(int offset, int clientRight = 412)
{
    TGridGeometry g = DefinitionGrid(true, true, 2, offset);
    // The default of 412 is the 12-pixel indicator plus the 400 pixels of cells.
    g.ClientRight = clientRight;
    return g;
}

struct TScrolledBoxCase {
    const char* name;
    TGridGeometry grid;
    int column;
    int left;
    bool visible;
};

class ScrolledBoxCases : public ::testing::TestWithParam<TScrolledBoxCase> {};

TEST_P(ScrolledBoxCases, FollowTheScrollAndHideOutOfView)
{
    const auto p = PlaceFilterEdit(GetParam().grid, GetParam().column);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Bounds.left(), GetParam().left);
    EXPECT_EQ(p->Visible, GetParam().visible);
}

// Left is origin 2 plus the column's position minus the offset. Scrolled by 30, the first column
// lands at 14 - 30 = -16, under the indicator, and is hidden; scrolled by 700, the last one moves
// from 781 to 81 and comes into view. The position is reported for hidden boxes too. A ClientRight
// of 0 means no right limit, so the box at 781 stays visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrolledBoxCases,
    ::testing::Values(TScrolledBoxCase{"UnscrolledFirst", ScrolledDefinitionGrid(0), 0, 14, true},
                      TScrolledBoxCase{"UnscrolledBeyondTheView", ScrolledDefinitionGrid(0), 7, 781, false},
                      TScrolledBoxCase{"UnscrolledStartsInView", ScrolledDefinitionGrid(0), 2, 186, true},
                      TScrolledBoxCase{"ScrolledFirstGoesUnderTheIndicator", ScrolledDefinitionGrid(30), 0, -16, false},
                      TScrolledBoxCase{"ScrolledAtributMovesLeft", ScrolledDefinitionGrid(30), 2, 156, true},
                      TScrolledBoxCase{"ScrolledToTheLast", ScrolledDefinitionGrid(700), 7, 81, true},
                      TScrolledBoxCase{"ScrolledPastAtribut", ScrolledDefinitionGrid(700), 2, -514, false},
                      TScrolledBoxCase{"NoViewLimit", ScrolledDefinitionGrid(0, 0), 7, 781, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceFilterEdit, WideningAtributMovesTheBoxesRightOfIt)
{
    TGridGeometry grid = DefinitionGrid(true, true);
    std::vector<QRect> before;
    for (const TFilterColumn& f : DefinitionFilterColumns())
        before.push_back(PlaceFilterEdit(grid, f.ColumnIndex)->Bounds);
    grid.ColumnWidths[DefCol::ATTR_007] += 50;
    for (size_t i = 0; i < DefinitionFilterColumns().size(); ++i) {
        const int column = DefinitionFilterColumns()[i].ColumnIndex;
        const QRect now = PlaceFilterEdit(grid, column)->Bounds;
        SCOPED_TRACE(DefinitionFilterColumns()[i].EditName);
        // Boxes to the right of ATTR_007 move by 50. Its own box keeps its left edge and grows by
        // 50 instead, and those to the left stay put.
        EXPECT_EQ(now.left(), before[i].left() + (column > DefCol::ATTR_007 ? 50 : 0));
        EXPECT_EQ(now.width(), before[i].width() + (column == DefCol::ATTR_007 ? 50 : 0));
    }
}

TEST(PlaceFilterEdit, ValueBoxesFollowTheExtraColumns)
{
    for (const TFilterColumn& f : ValueFilterColumns()) {
        SCOPED_TRACE(f.EditName);
        // The three extra columns add their widths and one line each, 233 pixels together. Boxes
        // up to ATTR_007 are expected not to move at all.
        const int shift = f.ColumnIndex > ValCol::ATTR_007 ? 51 + 81 + 101 : 0;
        EXPECT_EQ(PlaceFilterEdit(ValueGrid(true), f.ColumnIndex)->Bounds.left(),
                  PlaceFilterEdit(ValueGrid(false), f.ColumnIndex)->Bounds.left() + shift);
    }
}

// --- Title wedge -------------------------------------------------------------------

TEST(TitleWedge, AscendingRisesToTheRight)
{
    // QRect counts inclusively, so this cell ends at x 179 and y 19. The wedge leaves out the
    // first pixel column and row, hence 101 and 1. The pointed end carries the face colour and the
    // high side the accent colour.
    const auto w = TitleWedge(QRect(100, 0, 80, 20), false, clBtnFace, 9228020);
    EXPECT_EQ(w[0], (TWedgeVertex{QPoint(101, 19), clBtnFace}));
    EXPECT_EQ(w[1], (TWedgeVertex{QPoint(179, 19), 9228020}));
    EXPECT_EQ(w[2], (TWedgeVertex{QPoint(179, 1), 9228020}));
}

TEST(TitleWedge, DescendingIsMirrored)
{
    const auto w = TitleWedge(QRect(100, 0, 80, 20), true, clBtnFace, 9228020);
    // Just the x coordinates are swapped; the heights and the order of the colours stay as in the
    // ascending wedge.
    EXPECT_EQ(w[0], (TWedgeVertex{QPoint(179, 19), clBtnFace}));
    EXPECT_EQ(w[1], (TWedgeVertex{QPoint(101, 19), 9228020}));
    EXPECT_EQ(w[2], (TWedgeVertex{QPoint(101, 1), 9228020}));
}

struct TCaptionCase {
    const char* name;
    TTitleAlign align;
    int textWidth;
    QPoint pos;
};

class TitleCaptionCases : public ::testing::TestWithParam<TCaptionCase> {};

TEST_P(TitleCaptionCases, SitsInTheUnshrunkCell)
{
    EXPECT_EQ(TitleCaptionPos(QRect(100, 0, 80, 20), GetParam().align, GetParam().textWidth), GetParam().pos);
}

// Left adds a margin of 2 to the cell's edge, and right subtracts it: 180 - 2 - 30 = 148. Centre
// adds half the free room: 100 + 25 = 125. Halves round to the even number, so 24.5 and 23.5 both
// give 24 and captions 31 and 33 wide start at 124. A caption wider than the cell gets a negative
// half, -10, and starts left of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleCaptionCases,
    ::testing::Values(TCaptionCase{"Left", TTitleAlign::Left, 30, QPoint(102, 2)},
                      TCaptionCase{"Right", TTitleAlign::Right, 30, QPoint(148, 2)},
                      TCaptionCase{"Centre", TTitleAlign::Center, 30, QPoint(125, 2)},
                      TCaptionCase{"CentreHalfDownToEven", TTitleAlign::Center, 31, QPoint(124, 2)},
                      TCaptionCase{"CentreHalfUpToEven", TTitleAlign::Center, 33, QPoint(124, 2)},
                      TCaptionCase{"CentreWiderThanCell", TTitleAlign::Center, 100, QPoint(90, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Value preview -----------------------------------------------------------------

struct TLengthCase {
    const char* name;
    int n;
    const char* label;
};

class ValueLengthLabelCases : public ::testing::TestWithParam<TLengthCase> {};

TEST_P(ValueLengthLabelCases, FollowsTheLastTwoDigits)
{
    EXPECT_EQ(ValueLengthLabel(GetParam().n), QString::fromUtf8(GetParam().label));
}

// The noun follows n modulo 100: 1 takes znak, 2 znaka, 3 and 4 znaki, the rest znakov. 101 leaves
// 1 and takes znak, but 21 and 111 leave 21 and 11 and take znakov, so testing the last digit
// alone would be wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueLengthLabelCases,
    ::testing::Values(TLengthCase{"Zero", 0, "0 znakov"}, TLengthCase{"One", 1, "1 znak"},
                      TLengthCase{"Two", 2, "2 znaka"}, TLengthCase{"Three", 3, "3 znaki"},
                      TLengthCase{"Four", 4, "4 znaki"}, TLengthCase{"Five", 5, "5 znakov"},
                      TLengthCase{"Eleven", 11, "11 znakov"}, TLengthCase{"Twelve", 12, "12 znakov"},
                      TLengthCase{"TwentyOne", 21, "21 znakov"}, TLengthCase{"Hundred", 100, "100 znakov"},
                      TLengthCase{"HundredOne", 101, "101 znak"}, TLengthCase{"HundredTwo", 102, "102 znaka"},
                      TLengthCase{"HundredFour", 104, "104 znaki"}, TLengthCase{"HundredEleven", 111, "111 znakov"},
                      TLengthCase{"Long", 5003, "5003 znaki"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValueLengthLabel, CountsUtf16UnitsOfTheText)
{
    EXPECT_EQ(ValueLengthLabel(QString()), "0 znakov");
    // Three letters stored in six UTF-8 bytes: bytes are not what is counted.
    EXPECT_EQ(ValueLengthLabel(QString::fromUtf8("čšž")), "3 znaki");
    EXPECT_EQ(ValueLengthLabel(QString::fromUtf8("\xF0\x9F\x98\x80")), "2 znaka");  // one emoji, a surrogate pair
    EXPECT_EQ(ValueLengthLabel(QString(101, 'x')), "101 znak");
}

TEST(ValuePreview, IsEmptyWithoutACurrentValue)
{
    // Without a current value the text passed in is ignored and the label is blank too. An
    // existing but empty value shows "0 znakov", so the two states can be told apart.
    EXPECT_EQ(ValuePreview(false, "stale"), (TValuePreview{"", ""}));
    EXPECT_EQ(ValuePreview(true, ""), (TValuePreview{"", "0 znakov"}));
    EXPECT_EQ(ValuePreview(true, "a\r\nb"), (TValuePreview{"a\r\nb", "4 znaki"}));
}

// The longest line of a memo text, in characters.
qsizetype LongestLine(const QString& text)
{
    qsizetype longest = 0;
    // Splits at each break character, so \r\n yields an extra empty line, which cannot affect the
    // maximum.
    for (const QStringView line : QStringView(text).split(QRegularExpression("[\r\n]")))
        longest = qMax(longest, line.size());
    return longest;
}

struct TPreviewTextCase {
    const char* name;
    QString value;
    QString label;      // the length label: always the whole value's length
    qsizetype shown;    // characters of the value in the memo (line breaks and "…" not counted)
    bool cut;
};

class PreviewTextCases : public ::testing::TestWithParam<TPreviewTextCase> {};

// A long value must not reach the memo whole: laying out one long line costs
// the square of its length and froze the window.
TEST_P(PreviewTextCases, ShowBoundedLinesOfTheValue)
{
    const TPreviewTextCase& c = GetParam();
    const TValuePreview preview = ValuePreview(true, c.value);
    EXPECT_EQ(preview.LengthLabel, c.label);
    QString memo = preview.MemoText;
    // The notice must report the length of the whole value, not of the part that is shown.
    const QString notice = '\n' + PreviewCutNotice(cPreviewShownChars, c.value.size());
    EXPECT_EQ(memo.endsWith(notice), c.cut);
    // Takes the notice off, so that what remains is the value's text plus the inserted breaks.
    if (c.cut)
        memo.chop(notice.size());
    EXPECT_LE(LongestLine(memo), cPreviewLineChars);
    // Only the inserted breaks differ: the shown text is the value's beginning.
    QString original = c.value;
    const qsizetype inserted = memo.size() - c.shown;
    // The memo may be longer than the shown text by line feeds alone: the surplus of \n must equal
    // the surplus in length. For a value one character over a line both are 1.
    EXPECT_EQ(memo.count(u'\n') - original.left(c.shown).count(u'\n'), inserted);
    memo.remove(u'\n');
    // Line feeds are removed on both sides, because the value's own ones cannot be told from the
    // inserted ones here. A lost or changed character would still show up.
    EXPECT_EQ(memo, original.left(c.shown).remove(u'\n'));
}

TEST(ValuePreview, SaysWhereItCuts)
{
    // The notice groups its thousands with a point, unlike the length label, which writes 2000000
    // without any.
    EXPECT_EQ(PreviewCutNotice(10000, 25431),
              QString::fromUtf8("\u2026 prikazanih 10.000 od 25.431 znakov; celotno besedilo v urejevalniku vrednosti"));
    // One character over the limit brings the notice, while a value exactly at the limit is shown
    // whole.
    EXPECT_TRUE(PreviewMemoText(QString(cPreviewShownChars + 1, 'x')).endsWith(PreviewCutNotice(cPreviewShownChars, cPreviewShownChars + 1)));
    EXPECT_FALSE(PreviewMemoText(QString(cPreviewShownChars, 'x')).contains(QChar(0x2026)));
}

// A copy from the memo gives the value's own characters: never the breaks
// the memo inserted, and the whole rest of the value once it reaches the notice.
TEST(ValuePreview, ACopyGivesTheStoredTextUnaltered)
{
    QString longLines;  // lines longer than the memo's, with their own breaks
    for (int i = 0; i < 30; ++i)
        longLines += QString(cPreviewLineChars + 37, QChar('a' + i % 26)) + "\r\n";
    // The run of z alone is as long as the limit, so together with the lines before it the value
    // is sure to be cut.
    const QString cut = longLines + QString(cPreviewShownChars, 'z');  // over the shown limit
    struct TCase {
        const char* name;
        QString value;
        int start, end;  // in the memo text; -1 for its end
        QString expected;
    } cases[] = {
        {"Short", "a\r\nb", 0, -1, "a\r\nb"},
        {"AcrossAnInsertedBreak", QString(cPreviewLineChars + 10, 'x'), cPreviewLineChars - 2, cPreviewLineChars + 3,
         QString(4, 'x')},
        {"AllOfLongLines", longLines, 0, -1, longLines},
        {"AllOfACutValue", cut, 0, -1, cut},
        {"FromTheMiddleIntoTheNotice", cut, 5, -1, cut.mid(5)},
        {"NothingSelected", cut, 7, 7, ""},
    };
    // AcrossAnInsertedBreak selects five memo characters, from two before the line limit to three
    // after it. One of them is the inserted break, so four x remain. A selection that reaches the
    // notice returns the value from its start to the real end, including text the memo does not
    // show.
    for (const TCase& c : cases) {
        const QString memo = PreviewMemoText(c.value);
        const int end = c.end < 0 ? int(memo.size()) : c.end;
        EXPECT_EQ(PreviewStoredSelection(c.value, c.start, end), c.expected) << c.name;
    }
}

// 2000000 / 7 is an integer division giving 285714 repeats of seven characters, hence the length
// 1999998. The lines of "abc" are short enough to need no break, so their 400 characters must
// appear unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTextCases,
    ::testing::Values(
        TPreviewTextCase{"Short", "a\r\nb", "4 znaki", 4, false},
        TPreviewTextCase{"ExactlyOneLine", QString(cPreviewLineChars, 'x'), ValueLengthLabel(cPreviewLineChars),
                         cPreviewLineChars, false},
        TPreviewTextCase{"OneOverALine", QString(cPreviewLineChars + 1, 'x'), ValueLengthLabel(cPreviewLineChars + 1),
                         cPreviewLineChars + 1, false},
        TPreviewTextCase{"ShortLinesKeepTheirBreaks", QString("abc\n").repeated(100), "400 znakov", 400, false},
        TPreviewTextCase{"AtTheLimit", QString(cPreviewShownChars, 'y'), ValueLengthLabel(cPreviewShownChars),
                         cPreviewShownChars, false},
        TPreviewTextCase{"TwoMillionWithoutBlanks", QString(2000000, 'z'), "2000000 znakov", cPreviewShownChars, true},
        TPreviewTextCase{"TwoMillionWithBlanks", QString("beseda ").repeated(2000000 / 7), ValueLengthLabel(1999998),
                         cPreviewShownChars, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct TScrollCase {
    const char* name;
    int height;
    bool enabled;
    bool wrap;
    TScrollStyle style;
};

class PreviewScrollBarCases : public ::testing::TestWithParam<TScrollCase> {};

TEST_P(PreviewScrollBarCases, FollowHeightAndWrap)
{
    EXPECT_EQ(PreviewScrollBars(GetParam().height, GetParam().enabled, GetParam().wrap), GetParam().style);
}

// The vertical bar needs a height above 50 and the enabled flag; the horizontal one depends just
// on wrapping being off. Disabling therefore turns Both into Horizontal, not None.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewScrollBarCases,
    ::testing::Values(TScrollCase{"LowWrapped", 50, true, true, TScrollStyle::None},
                      TScrollCase{"HighWrapped", 51, true, true, TScrollStyle::Vertical},
                      TScrollCase{"LowUnwrapped", 28, true, false, TScrollStyle::Horizontal},
                      TScrollCase{"HighUnwrapped", 100, true, false, TScrollStyle::Both},
                      TScrollCase{"HighButDisabled", 100, false, false, TScrollStyle::Horizontal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewSplitter, KeepsTheValueGridsMinimumHeight)
{
    // Grid at 100, buttons at 400: 100 + 80 < 400 - h - 8 holds for h up to 211.
    EXPECT_TRUE(PreviewSplitterCanResize(100, 400, 211));
    // The comparison is strict: with 212 both sides are 180, and the move is refused.
    EXPECT_FALSE(PreviewSplitterCanResize(100, 400, 212));
    // A height beyond the buttons makes the right side negative, 400 - 500 - 8 = -108, and must be
    // refused as well.
    EXPECT_FALSE(PreviewSplitterCanResize(100, 400, 500));
    EXPECT_TRUE(PreviewSplitterCanResize(100, 400, 0));
}

struct TWheelCase {
    const char* name;
    bool shift;
    TScrollStyle bars;
    // Positive when the wheel turns away from the user; 120 is one notch of an ordinary wheel.
    int delta;
    int columns;
};

class HorizontalWheelCases : public ::testing::TestWithParam<TWheelCase> {};

TEST_P(HorizontalWheelCases, ScrollOnlyWithShiftAndAHorizontalBar)
{
    EXPECT_EQ(HorizontalWheelColumns(GetParam().shift, GetParam().bars, GetParam().delta), GetParam().columns);
}

// A tenth of the delta with its sign reversed gives the columns, so 120 becomes 12 to the left.
// Without Shift or without a horizontal bar the result is 0, which means no sideways scrolling.
INSTANTIATE_TEST_SUITE_P(
    Cases, HorizontalWheelCases,
    ::testing::Values(TWheelCase{"AwayScrollsLeft", true, TScrollStyle::Horizontal, 120, -12},
                      TWheelCase{"TowardsScrollsRight", true, TScrollStyle::Both, -120, 12},
                      TWheelCase{"WithoutShift", false, TScrollStyle::Both, 120, 0},
                      TWheelCase{"WrappedMemo", true, TScrollStyle::Vertical, 120, 0},
                      TWheelCase{"NoBars", true, TScrollStyle::None, -120, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
