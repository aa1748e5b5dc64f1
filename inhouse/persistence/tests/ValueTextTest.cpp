/*
 * Checks that a text of any length written with ValueText::Write comes back unchanged from
 * ValueText::Read. Every round trip creates a row in PR107PAR, writes the text under the returned
 * key, fetches VAL1_107 and CONT_107 with plain SQL and hands both to Read. The parameterised
 * tests run once for each engine from AllEngines and call Schema::Ensure before touching a table.
 * The last test needs no database and checks only where Split cuts.
 */
#include "DatabaseProvider.h"
#include "Schema.h"
#include "TestDatabases.h"
#include "ValueText.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

QString Repeat(const QString& s, int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

struct TTextCase {
    const char* name;
    QString text;
};

// The cases cluster around cVal1Width, counted in UTF-16 units: exactly that many, one more, and a
// surrogate pair whose halves fall on either side of the limit. The long text repeats a 17-unit
// piece 100000 / 17 + 1 = 5883 times, giving 100011 units, and is then cut to 100000.
std::vector<TTextCase> TextCases()
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the BMP: a surrogate pair
    return {
        {"Empty", ""},
        {"Slovenian", QString::fromUtf8("Čćšđž ČĆŠĐŽ - vrednost za ambulanto")},
        {"TabsAndCrLf", "a\tb\r\nc\r\n\r\n\td"},
        {"Apostrophes", "O'Brien ''; drop table x; --"},
        {"Backslashes", "\\\\streznik\\mapa\\"},
        {"ExactlyOneColumn", Repeat("x", Schema::cVal1Width)},
        {"OneOverTheColumn", Repeat("y", Schema::cVal1Width) + "z"},
        {"SurrogateOnTheBoundary", Repeat("a", Schema::cVal1Width - 1) + smile + "b"},
        {"HundredThousand", Repeat(QString::fromUtf8("Žabe in čmrlji\t\r\n"), 100000 / 17 + 1).left(100000)},
        {"TrailingBlanks", "vrednost   "},
    };
}

class ValueTextRoundTrip : public TEngineTest {};

TEST_P(ValueTextRoundTrip, EveryTextComesBackExactly)
{
    Schema::Ensure(P());
    for (const TTextCase& c : TextCases()) {
        const qint64 key = P().InsertReturningKey(
            "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, STAT_107)\n"
            "values (1, 'C', 'A', '0000', '1') returning SIFRA107", {});
        ValueText::Write(P(), key, c.text);
        // Written twice: a shorter text must not keep the old rest.
        ValueText::Write(P(), key, c.text);
        QString first, cont;
        P().Execute("select VAL1_107, CONT_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", key}},
                    [&](const QSqlQuery& q) {
                        first = q.value(0).toString();
                        cont = q.value(1).toString();
                    });
        EXPECT_LE(first.size(), Schema::cVal1Width) << c.name;
        // The mark must be "D" exactly when the text is longer than the column: a text of
        // cVal1Width units has no mark, one unit more has it.
        EXPECT_EQ(cont == "D", c.text.size() > Schema::cVal1Width) << c.name;
        const QString back = ValueText::Read(P(), key, first, cont);
        EXPECT_EQ(back.size(), c.text.size()) << c.name;
        EXPECT_TRUE(back == c.text) << c.name;
    }
}

TEST_P(ValueTextRoundTrip, ShorterTextDropsTheOldRest)
{
    Schema::Ensure(P());
    const qint64 key = P().InsertReturningKey(
        "insert into osys.PR107PAR (SIFRA007, STAT_107) values (1, '1') returning SIFRA107", {});
    ValueText::Write(P(), key, Repeat("l", 5000));
    ValueText::Write(P(), key, "kratko");
    // Starts at -1 so that a callback that never runs cannot pass for a count of zero.
    int rests = -1;
    P().Execute("select count(*) from osys.PR107TXT where SIFRA107 = :K", {{":K", key}},
                [&](const QSqlQuery& q) { rests = q.value(0).toInt(); });
    EXPECT_EQ(rests, 0);
    EXPECT_EQ(ValueText::Read(P(), key, "kratko", ""), "kratko");
}

INSTANTIATE_TEST_SUITE_P(Engines, ValueTextRoundTrip, AllEngines(), EngineTestName);

TEST(ValueTextSplit, NeverCutsASurrogatePair)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // In UTF-16 units the text is a, b, high half, low half, c, d. A cut after 3 units would part
    // the two halves, so the expected cut moves back to 2 and the whole pair goes into the rest.
    const auto [first, rest] = ValueText::Split("ab" + smile + "cd", 3);
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(rest, smile + "cd");
}
} // namespace
