// The delimited code lists and the order texts handed to report objects.
#include "ReportTexts.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace ReportTexts;

TEST(DelimitedCodesTest, QuotesCodesThatNeedIt)
{
    struct Case { const char* name; QStringList codes; QChar delimiter; QString expected; };
    // A code is quoted when it holds a blank, a quote or the delimiter in use, and a quote inside
    // it is doubled. With ';' as the delimiter "A;B" is quoted but "A,B" is not. An empty code
    // stays as an empty place, so {"", "A"} gives ",A".
    const std::vector<Case> cases = {
        {"Empty", {}, ',', ""},
        {"One", {"K001"}, ',', "K001"},
        {"Plain", {"K001", "K002", "Z3"}, ',', "K001,K002,Z3"},
        {"Blank", {"K 1", "K2"}, ',', "\"K 1\",K2"},
        {"Delimiter", {"A,B", "C"}, ',', "\"A,B\",C"},
        {"Quote", {"A\"B"}, ',', "\"A\"\"B\""},
        {"OtherDelimiter", {"A;B", "A,B", "C"}, ';', "\"A;B\";A,B;C"},
        {"EmptyCode", {"", "A"}, ',', ",A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelimitedCodes(c.codes, c.delimiter), c.expected) << c.name;
}

TEST(OrderTextTest, BuiltFromThreeLists)
{
    // Each list item is a padded caption, a comma and a column name. Only what follows the first
    // comma reaches the order text, so this one gives "NAME_101".
    const QString a = "Priimek in ime                       ,NAME_101";
    const QString b = "Ocena ogroženosti              ,OCOGR537";
    const QString c = "Datum Obiska                     ,DATPR537";
    struct Case { const char* name; std::vector<QStringList> lists; QString expected; };
    // The first list gives the start of the text, and the other two append a comma and their
    // column. The comma is added even when the first list is empty, so a choice in the second list
    // alone gives ",NAME_101". Blanks after the column are kept, and an item without a comma gives
    // nothing.
    const std::vector<Case> cases = {
        {"NothingChosen", {{}, {}, {}}, ""},
        {"ThreeLists", {{a}, {b}, {c}}, "NAME_101,OCOGR537,DATPR537"},
        {"FirstOnly", {{b}, {}, {}}, "OCOGR537"},
        {"SecondWithoutFirst", {{}, {a}, {}}, ",NAME_101"},
        {"ThirdOnly", {{}, {}, {c}}, ",DATPR537"},
        {"BlanksKept", {{"Datum vprašalnikov            ,prv.DATP1537  "}, {}, {}}, "prv.DATP1537  "},
        {"OnlyAfterFirstComma", {{"X,a,b"}, {}, {}}, "a,b"},
        {"NoComma", {{"Brez vejice"}, {}, {}}, ""},
        // Several selected items of the first list: the last one wins.
        {"FirstListReplaces", {{a, b}, {}, {}}, "OCOGR537"},
    };
    for (const Case& c2 : cases)
        EXPECT_EQ(OrderText(c2.lists), c2.expected) << c2.name;
}

TEST(DelimitedCodesTest, SplitGivesTheCodesBack)
{
    // The middle list mixes a blank, the delimiter, a quote and an empty code, so splitting must
    // undo the quoting, the doubled quotes and the empty place.
    const std::vector<QStringList> lists = {{"K001"}, {"K 1", "A,B", "A\"B", "", "Z"}, {"x"}};
    for (const QStringList& codes : lists)
        EXPECT_EQ(SplitDelimited(DelimitedCodes(codes)), codes) << DelimitedCodes(codes).toStdString();
    // An empty text means no codes at all, not one empty code.
    EXPECT_TRUE(SplitDelimited("").isEmpty());
}

TEST(PeriodTest, RefusedPeriodsAndTheirHeading)
{
    struct Case { const char* name; QString from, to; QString error; QString heading; };
    // An empty string, the blank mask "  .  .    " and "00.00.0000" all count as no date, which
    // leaves the period open on that side. Equal dates are accepted and shown once. An impossible
    // or half-typed date is refused with its text quoted, and so is an end before the start.
    const std::vector<Case> cases = {
        {"Month", "01.01.2026", "31.01.2026", "", "01.01.2026 - 31.01.2026"},
        {"OneDay", "01.12.2026", "01.12.2026", "", "01.12.2026"},
        {"StartOnly", "01.12.2026", "  .  .    ", "", "od 01.12.2026"},
        {"EndOnly", "", "31.12.2026", "", "do 31.12.2026"},
        {"BothEmpty", "  .  .    ", "", "", ""},
        {"Zeros", "00.00.0000", "31.01.2026", "", "do 31.01.2026"},
        {"NoSuchDay", "31.02.2026", "31.03.2026", "Začetek obdobja '31.02.2026' ni veljaven datum!", ""},
        {"HalfTyped", "01.01.2026", "3 .01.2026", "Konec obdobja '3 .01.2026' ni veljaven datum!", ""},
        {"NoSuchMonth", "01.13.2026", "", "Začetek obdobja '01.13.2026' ni veljaven datum!", ""},
        {"EndBeforeStart", "31.01.2026", "01.01.2026", "Konec obdobja (01.01.2026) je pred začetkom (31.01.2026)!", ""},
        {"EndOneDayBefore", "02.01.2026", "01.01.2026", "Konec obdobja (01.01.2026) je pred začetkom (02.01.2026)!", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeriodError(c.from, c.to), c.error) << c.name;
        // A refused period has no heading to check, so the empty heading in those rows isn't
        // compared.
        if (c.error.isEmpty()) {
            EXPECT_EQ(PeriodText(c.from, c.to), c.heading) << c.name;
        }
    }
}

TEST(AgeBandTest, AgesFallIntoTheirBands)
{
    // Three bounds make four bands, and a bound belongs to the band above it: 34 falls in band 0,
    // 35 in band 1, 50 in band 2 and 75 in band 3. The text ends one year before the next bound,
    // hence "35 do 49 let".
    const QList<int> bounds = {35, 50, 65};
    struct Case { const char* name; QDate birth, day; int age, band; QString text; };
    const std::vector<Case> cases = {
        {"DayBeforeBirthday", QDate(1991, 3, 15), QDate(2026, 3, 14), 34, 0, "do 34 let"},
        {"OnBirthday", QDate(1991, 3, 15), QDate(2026, 3, 15), 35, 1, "35 do 49 let"},
        {"LastOfMiddle", QDate(1976, 1, 1), QDate(2026, 1, 1), 50, 2, "50 do 64 let"},
        {"Top", QDate(1950, 6, 1), QDate(2026, 1, 1), 75, 3, "65 let in več"},
        {"LeapDayBirth", QDate(2000, 2, 29), QDate(2026, 2, 28), 25, 0, "do 34 let"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgeInYears(c.birth, c.day), c.age) << c.name;
        EXPECT_EQ(AgeBandIndex(c.age, bounds), c.band) << c.name;
        EXPECT_EQ(AgeBandText(c.band, bounds), c.text) << c.name;
    }
    // Without bounds there is a single band that covers all ages.
    EXPECT_EQ(AgeBandText(0, {}), "vse starosti");
}

TEST(HeadingWordsTest, CodesBecomeWords)
{
    EXPECT_EQ(SexText(0), "oba");
    EXPECT_EQ(SexText(1), "moški");
    EXPECT_EQ(SexText(2), "ženski");
    EXPECT_EQ(TreatmentContentText("P"), "preventiva");
    // The code's case doesn't matter, and an unknown code such as "X9" is shown as it is.
    EXPECT_EQ(TreatmentContentText("k"), "kurativa");
    EXPECT_EQ(TreatmentContentText("X9"), "X9");
    const struct {
        const char* code;
        const char* name;
        const char* shown;
    } codes[] = {{"1007", "Fizioterapija Bežigrad", "Fizioterapija Bežigrad (1007)"},
                 {"ADM", "", "ADM"},
                 {"", "Ime brez kode", ""},
                 {" 1007 ", "  ", "1007"}};
    for (const auto& c : codes)
        EXPECT_EQ(CodeWithName(c.code, QString::fromUtf8(c.name)), QString::fromUtf8(c.shown)) << c.code;
}
