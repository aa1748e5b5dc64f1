// The delimited code lists and the order texts handed to report objects.
#include "ReportTexts.h"

#include <gtest/gtest.h>

using namespace ReportTexts;

TEST(DelimitedCodesTest, QuotesCodesThatNeedIt)
{
    struct Case { const char* name; QStringList codes; QChar delimiter; QString expected; };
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
    const QString a = "Priimek in ime                       ,NAME_101";
    const QString b = "Ocena ogroženosti              ,OCOGR537";
    const QString c = "Datum Obiska                     ,DATPR537";
    struct Case { const char* name; std::vector<QStringList> lists; QString expected; };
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
    const std::vector<QStringList> lists = {{"K001"}, {"K 1", "A,B", "A\"B", "", "Z"}, {"x"}};
    for (const QStringList& codes : lists)
        EXPECT_EQ(SplitDelimited(DelimitedCodes(codes)), codes) << DelimitedCodes(codes).toStdString();
    EXPECT_TRUE(SplitDelimited("").isEmpty());
}
