// Height of the value preview: the line height of a font and the formula of Settings_Apply step 9.
#include "PreviewLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <climits>

#include <gtest/gtest.h>

namespace {

// One row of the height table. The four numbers go to PreviewHeights in this order; expected holds
// splitterMinimum first and panelHeight second.
struct THeightRow {
    const char* name;
    int lineHeight, marginTop, marginBottom, visibleLines;
    TPreviewHeights expected;
};

TEST(PreviewLayout, PreviewHeights)
{
    // Traced for "five lines": B = 2 + 2 + 13 + 6 = 23, panel = 23 + 13 * 4 = 75. Zero lines give
    // 23 - 13 = 10, less than B, so the panel has no lower bound but zero. 13 * (INT_MAX - 1) and
    // INT_MIN - 1 do not fit a 32-bit int, so the extreme rows hold only while the formula copes
    // with such values before it clamps.
    const THeightRow rows[] = {
        // B = top + bottom + H + 6; panel = B + H * (lines - 1)
        {"one line is exactly B", 13, 2, 2, 1, {23, 23}},
        {"five lines are B + 4 H", 13, 2, 2, 5, {23, 75}},
        {"default three lines", 13, 2, 2, 3, {23, 49}},
        {"no margins", 16, 0, 0, 2, {22, 38}},
        {"zero lines from a hand-edited file go into the formula", 13, 2, 2, 0, {23, 10}},
        {"nine lines from a hand-edited file", 10, 1, 1, 9, {18, 98}},
        {"the largest line count clamps to the largest widget", 13, 2, 2, INT_MAX, {23, QWIDGETSIZE_MAX}},
        {"a count just past the largest widget clamps", 13, 2, 2, QWIDGETSIZE_MAX / 13 + 2, {23, QWIDGETSIZE_MAX}},
        {"a count just under the largest widget stays", 1, 0, 0, QWIDGETSIZE_MAX - 7, {7, QWIDGETSIZE_MAX - 1}},
        {"the smallest line count clamps to zero", 13, 2, 2, INT_MIN, {23, 0}},
        {"a large negative count clamps to zero", 13, 2, 2, -1000000, {23, 0}},
    };
    for (const THeightRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PreviewHeights(row.lineHeight, row.marginTop, row.marginBottom, row.visibleLines), row.expected);
    }
}

TEST(PreviewLayout, LineHeightIsTheHeightOfWq)
{
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSize(8);
    QFont large(small);
    large.setPointSize(20);
    // The height depends on the fonts installed, so it is compared with QFontMetrics and not with
    // a fixed number.
    const int smallHeight = PreviewLineHeight(small);
    EXPECT_GT(smallHeight, 0);
    EXPECT_EQ(smallHeight, QFontMetrics(small).height());
    EXPECT_GT(PreviewLineHeight(large), smallHeight);
}

TEST(PreviewLayout, PanelForOneAndFiveLinesInARealFont)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    const int h = PreviewLineHeight(font);
    // Margins of 1 and 1 make B = h + 8. With one line the term H * (lines - 1) is zero, so panel
    // and splitter minimum meet.
    const TPreviewHeights one = PreviewHeights(h, 1, 1, 1);
    const TPreviewHeights five = PreviewHeights(h, 1, 1, 5);
    EXPECT_EQ(one.panelHeight, one.splitterMinimum);
    EXPECT_EQ(one.splitterMinimum, 1 + 1 + h + 6);
    EXPECT_EQ(five.panelHeight, one.splitterMinimum + 4 * h);
}

} // namespace
