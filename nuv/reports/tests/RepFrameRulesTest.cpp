// The interval memo of the visits frame and the report classes by variant.
#include "IErrors.h"
#include "RepFrameRules.h"

#include <gtest/gtest.h>

using namespace RepFrames;

TEST(RepFrameRules, IntervalMemoLinesFromTheCatalogue)
{
    struct Case {
        const char* name;
        QStringList values;
        QStringList lines;
        QStringList bounds;
    };
    // Each value closes one line and opens the next, so 6, 15, 65 gives 0 - 6, 6 - 15, 15 - 65.
    // Only the first line is padded at both ends. Values are printed as numbers, which turns 015
    // into 15. The bounds argument gets an entry, 999, only when the catalogue is empty.
    const std::vector<Case> cases = {
        {"ThreeBounds", {"6", "15", "65"}, {"  0 - 6 ", "6 - 15", "15 - 65"}, {}},
        {"OneBound", {"18"}, {"  0 - 18 "}, {}},
        {"LeadingZeroDropped", {"015", "030"}, {"  0 - 15 ", "15 - 30"}, {}},
        {"NoElements", {}, {"  0 - 999\t (0)"}, {"999"}},
    };
    for (const Case& c : cases) {
        QStringList bounds;
        EXPECT_EQ(IntervalMemoLines(c.values, bounds), c.lines) << c.name;
        EXPECT_EQ(bounds, c.bounds) << c.name;
    }
}

TEST(RepFrameRules, AValueThatIsNoIntegerRaises)
{
    // One bad text fails the whole list: 6 is valid, but x15 after it still raises. The bounds
    // must be left empty when that happens.
    for (const QStringList& values : {QStringList{"6", "x15"}, QStringList{"1.5"}, QStringList{""}}) {
        QStringList bounds;
        EXPECT_THROW(IntervalMemoLines(values, bounds), EIError) << values.join('|').toStdString();
        EXPECT_TRUE(bounds.isEmpty());
    }
}

TEST(RepFrameRules, BoundsAreTheTrimmedTextsAfterTheFirstDash)
{
    struct Case {
        const char* name;
        QStringList lines;
        QStringList bounds;
    };
    // Trimming works on the ends only, so the tab inside the fallback line survives and its bound
    // reads 999, tab, (0), not the plain 999 that IntervalMemoLines reports. An empty line still
    // yields an entry, which keeps bounds and lines at the same indexes.
    const std::vector<Case> cases = {
        {"CatalogueLines", {"  0 - 6 ", "6 - 15", "15 - 65"}, {"6", "15", "65"}},
        {"FallbackKeepsTabAndZero", {"  0 - 999\t (0)"}, {"999\t (0)"}},
        {"NoDashTakenWhole", {"  42 \t"}, {"42"}},
        {"OnlyTheFirstDashCounts", {"1 - 2 - 3"}, {"2 - 3"}},
        {"ControlCharactersTrimmed", {"0 -\x01 7\r"}, {"7"}},
        {"EmptyLineGivesEmptyBound", {"0 - 5", ""}, {"5", ""}},
        {"NoLines", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundsFromMemoLines(c.lines), c.bounds) << c.name;
}

TEST(RepFrameRules, MemoTextSplitsIntoLines)
{
    // A closing line break adds no line, while an empty line between two texts is kept.
    EXPECT_EQ(MemoLines(""), QStringList{});
    EXPECT_EQ(MemoLines("a"), QStringList{"a"});
    EXPECT_EQ(MemoLines("a\n"), QStringList{"a"});
    EXPECT_EQ(MemoLines("a\n\nb"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(TrimControls("\t x y \n"), "x y");
    EXPECT_EQ(TrimControls(" \t "), "");
}

TEST(RepFrameRules, ReportClassByVariant)
{
    // A variant without a report gives a null class, shown here as "none".
    auto name = [](TReportClass c) { return c ? QString(c->Name) : QString("none"); };
    const std::vector<std::pair<int, QString>> basic = {
        {0, "TIStoritveOsnovniSQLReport"}, {1, "TIStoritveOsnovniPoObracunskemObdobju"},
        {2, "TIStoritveOsnovniZEvidencnimZneskom"}, {3, "TIStoritveOsnovniPoKontih"}, {4, "none"},
        {5, "TIPrintMamographie"}, {6, "none"}, {-1, "none"}};
    for (const auto& [variant, cls] : basic)
        EXPECT_EQ(name(ReportClass007i(variant)), cls) << variant;
    struct Visits {
        int variant;
        bool shortPrint;
        QString cls;
    };
    // The short print flag changes the class for variant 0 only.
    const std::vector<Visits> visits = {
        {0, false, "TIPoimenskoObiskiInPacientiWELM"}, {0, true, "TIPoimenskoObiskiInPacientiShortPrintWELM"},
        {1, false, "TIPoimenskoObiskiInPacientiPoObcinahWELM"}, {1, true, "TIPoimenskoObiskiInPacientiPoObcinahWELM"},
        {2, false, "none"}, {-1, true, "none"}};
    for (const Visits& v : visits)
        EXPECT_EQ(name(ReportClass092i(v.variant, v.shortPrint)), v.cls) << v.variant << v.shortPrint;
}
