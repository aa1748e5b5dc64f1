/*
 * Checks the text rules behind list filters, from the bottom up: Slovenian ordering and case
 * folding, like patterns, and then whole filter expressions parsed into terms and evaluated
 * against rows in memory. A column name is turned into an index when the expression is parsed, and
 * the index later picks the text from the row, so names, rows and the resolver have to agree on
 * one column order. The last part checks the four-character dependency masks, which stand apart
 * from the filters.
 */
#include "DependencyMask.h"
#include "FilterText.h"
#include "SlovenianCollation.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- Slovenian order --------------------------------------------------------

TEST(SlovenianOrder, SortsLikeASlovenianDictionary)
{
    // Each list is written in its expected order, and no two entries of a list are the same text.
    // The sort below is not stable, so a pair that compared equal could come out either way round.
    struct TCase {
        const char* name;
        std::vector<const char*> sorted;  // expected order
    } cases[] = {
        {"CaronLettersFollowTheirBase", {"c", "cz", "č", "ča", "d", "s", "sz", "š", "t", "z", "zz", "ž"}},
        {"CaseIsIgnoredFirst", {"ana", "Ana", "Bor", "bora", "Čas", "čez"}},
        {"OtherAccentsSortWithTheBase", {"cesta", "ćevap", "čebela", "dan", "dom", "đuveč"}},
        {"DigitsBeforeLetters", {"1", "10", "9a", "a"}},
        {"PrefixFirst", {"NUV", "NUV.A", "NUVA"}},
        {"BlanksAndPunctuationFirst", {" x", ".x", "x"}},
    };
    for (const TCase& c : cases) {
        QStringList expected;
        for (const char* s : c.sorted)
            expected << U(s);
        QStringList shuffled = expected;
        std::reverse(shuffled.begin(), shuffled.end());
        // Reversing and then moving the first entry to the end gives a fixed order that is neither
        // sorted nor simply reversed: 1, 10, 9a, a becomes 9a, 10, 1, a.
        std::rotate(shuffled.begin(), shuffled.begin() + 1, shuffled.end());
        std::sort(shuffled.begin(), shuffled.end(),
                  [](const QString& a, const QString& b) { return Slovenian::Compare(a, b) < 0; });
        EXPECT_EQ(shuffled, expected) << c.name;
    }
}

TEST(SlovenianOrder, DifferentTextsNeverCompareEqual)
{
    // Case decides only when the texts are otherwise the same, but then it has to decide. Zero is
    // kept for identical texts, so two different values never share one place in a sorted list.
    EXPECT_NE(Slovenian::Compare("a", "A"), 0);
    EXPECT_EQ(Slovenian::Compare(U("Žaba"), U("Žaba")), 0);
    // Four UTF-8 bytes for one character outside the basic plane; QString holds it as two units, a
    // surrogate pair.
    const QString smile = U("\xF0\x9F\x98\x80");
    EXPECT_NE(Slovenian::Compare("z", smile), 0);
    // An unpaired surrogate is still a character with a place.
    EXPECT_NE(Slovenian::Compare(QString(QChar(0xD800)), QString(QChar(0xDC00))), 0);
}

// ---- like patterns ----------------------------------------------------------

TEST(LikePattern, Matches)
{
    // The pattern has to cover the whole text, with % for any run and _ for one character. A
    // backslash is an ordinary character: after C++ escaping, BackslashDoesNotEscape is the
    // pattern %\%%, and it fits a\b because the % behind the backslash is still a wildcard. In
    // Backtracking, aab fails at the first two positions of aaaab and fits from the third, so one
    // failed try must not end the search.
    struct TCase {
        const char* name;
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"Contains", "%tisk%", "Privzeti tiskalnik", true},
        {"ContainsIgnoringCase", "%TISK%", "Privzeti tiskalnik", true},
        {"SlovenianCaseFolded", "%čas%", "ČASOVNA omejitev", true},
        {"CaronIsNotTheBaseLetter", "%cas%", "ČASOVNA omejitev", false},
        {"BothWordsInOrder", "%ime%priimek%", "ime in priimek", true},
        {"BothWordsWrongOrder", "%ime%priimek%", "priimek in ime", false},
        {"UnderscoreIsOneCharacter", "a_c", "abc", true},
        {"UnderscoreNeedsACharacter", "a_c", "ac", false},
        {"UnderscoreTakesASurrogatePair", "a_c", "a\xF0\x9F\x98\x80" "c", true},
        {"NoWildcardIsWhole", "abc", "abcd", false},
        {"AnchoredStart", "ab%", "xab", false},
        {"AnchoredEnd", "%ab", "abx", false},
        {"OnlyPercent", "%", "anything", true},
        {"BackslashIsLiteral", "%\\\\str%", "\\\\streznik", true},
        {"BackslashDoesNotEscape", "%\\%%", "a\\b", true},
        {"Backtracking", "%aab%", "aaaab", true},
        {"DateFormat", "%16.12.2026%", "16.12.2026 10:51", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TLikePattern(U(c.pattern)).Matches(U(c.text)), c.matches) << c.name;
}

TEST(LikePattern, HostileInputNeverHangsOrCrashes)
{
    // About a million percent signs mean the same as one. A matcher that went one call deeper for
    // each of them could run out of stack.
    const QString megaPercent(1 << 20, '%');
    EXPECT_TRUE(TLikePattern(megaPercent).Matches("x"));
    EXPECT_TRUE(TLikePattern("%" + QString(1 << 20, 'a') + "%").Matches(QString(1 << 20, 'a')));
    // The costly kind of miss: two thousand equal characters fit before the b fails, and the same
    // happens again from the next start. Restarting one character later costs some four million
    // comparisons here, which is still quick; growth by powers would not end.
    EXPECT_FALSE(TLikePattern("%" + QString(2000, 'a') + "b%").Matches(QString(4000, 'a')));
    QString nul = "a";
    // Appended as a QChar, because a zero inside a C string literal would end the text there. The
    // pair of checks shows that the character is neither taken as the end of the text nor skipped.
    nul += QChar(0);
    nul += "b";
    EXPECT_TRUE(TLikePattern("%" + nul + "%").Matches("x" + nul + "y"));
    EXPECT_FALSE(TLikePattern("%" + nul + "%").Matches("ab"));
    // Half of a surrogate pair on its own. It has to be found like other text, and _ counts it as
    // one character.
    const QString lone(QChar(0xD83D));
    EXPECT_TRUE(TLikePattern("%" + lone + "%").Matches("x" + lone));
    EXPECT_TRUE(TLikePattern("_").Matches(lone));
}

// ---- filter text ------------------------------------------------------------

const QStringList cColumns = {"SIFRA007", "CLASS007", "ATTR_007", "DESC_007", "DATUMIPL", "UPDATEDBYUSER"};

// The index is also the position in a test row, and an unknown name gives -1. The lookup is case
// sensitive, so the lower-case names in the tests resolve only if the parser passes them on in
// capitals.
int Resolve(const QString& name)
{
    return int(cColumns.indexOf(name));
}

using TRow = QStringList;

// Gives the expression two ways to read a column, the text as it stands and the same text folded
// for comparison without case. Both index the row directly, so a row needs an entry for each
// column that Resolve can return.
bool Evaluate(const TFilterExpression& e, const TRow& row)
{
    return e.Matches([&](int c) { return row[c]; }, [&](int c) { return Slovenian::Fold(row[c]); });
}

TEST(FilterText, ConditionsOfTheListPage)
{
    // The expected lists below hold positions in this vector, 0 to 3. Rows 0 and 3 differ in the
    // case of CLASS007, which separates = from like, and row 2 has apostrophes and two empty
    // columns.
    const std::vector<TRow> rows = {
        {"12", "NUV.RECEPTI", "ST_KOPIJ", U("Število kopij izpisa"), "16.12.2026 10:51", "Janez Novak"},
        {"112", "NUV.AMBULANTA", "PRIVZETI_TISKALNIK", "Privzeti tiskalnik", "01.02.2025 08:00", U("Žiga Čuk")},
        {"7", "O'BRIEN", "X'Y", "ime in priimek", "", ""},
        {"30", "nuv.recepti", "ST_KOPIJ", "priimek in ime", "16.12.2026 23:59", "Janez Novak"},
    };
    // In AndBindsTighterThanOr, row 2 fits by its 7 and row 1 by AMB together with a 1, giving {1,
    // 2}; read from left to right, the final "and" would drop row 2, whose number has no 1.
    // NullMatchesNothing leaves row 2 out because its UPDATEDBYUSER is empty, although the pattern
    // is a bare %.
    struct TCase {
        const char* name;
        const char* filter;
        std::vector<int> expected;
    } cases[] = {
        {"Empty", "", {0, 1, 2, 3}},
        {"Blanks", "   ", {0, 1, 2, 3}},
        {"LikeNumber", "(SIFRA007 like '%12%')", {0, 1}},
        {"EqualityIsExact", "(CLASS007 = 'NUV.RECEPTI')", {0}},
        {"LikeIgnoresCase", "(CLASS007 like '%recepti%')", {0, 3}},
        {"DoubledApostrophe", "(CLASS007 = 'O''BRIEN')", {2}},
        {"DoubledApostropheInLike", "(ATTR_007 like '%X''Y%')", {2}},
        {"And", "(CLASS007 like '%NUV%')  and  (ATTR_007 like '%KOPIJ%')", {0, 3}},
        {"Or", "(SIFRA007 like '%12%')  or  (DESC_007 like '%dat%')", {0, 1}},
        {"OrWithWords", "(SIFRA007 like '%7%')  or  (DESC_007 like '%ime%priimek%')", {2}},
        {"AndBindsTighterThanOr", "(SIFRA007 like '%7%')  or  (CLASS007 like '%AMB%')  and  (SIFRA007 like '%1%')",
         {1, 2}},
        {"SlovenianName", "(UPDATEDBYUSER like '%žiga č%')", {1}},
        {"DateInProgramFormat", "(DATUMIPL like '%16.12.2026%')", {0, 3}},
        {"DateAndTime", "(DATUMIPL like '%16.12.2026 10:5%')", {0}},
        {"NullMatchesNothing", "(UPDATEDBYUSER like '%')", {0, 1, 3}},
        {"NoMatch", "(ATTR_007 like '%NIC%')", {}},
        {"LowerCaseKeywordsAndNames", "(class007 LIKE '%amb%') OR (sifra007 = '7')", {1, 2}},
        {"UnderscoreWildcard", "(SIFRA007 like '1_')", {0}},
    };
    for (const TCase& c : cases) {
        const TFilterExpression e = TFilterExpression::Parse(U(c.filter), Resolve);
        std::vector<int> got;
        for (int i = 0; i < int(rows.size()); ++i)
            if (Evaluate(e, rows[size_t(i)]))
                got.push_back(i);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(FilterText, UnreadableConditionsRaiseClearErrors)
{
    // Each case names a piece of the message that tells the user what was expected at that point.
    // After a closed condition the parser looks for "and" or "or", so trailing words, a semicolon
    // and a NUL character all give a message with "and". A value has to be a quoted literal, so a
    // bare 12 is refused with a message about the apostrophe.
    struct TCase {
        const char* name;
        QString filter;
        const char* mentions;  // a part of the message
    } cases[] = {
        {"UnknownColumn", "(NO_SUCH like '%x%')", "NO_SUCH"},
        {"UnterminatedLiteral", "(CLASS007 like '%x%)", "apostrof"},
        {"MissingParenthesis", "CLASS007 like '%x%'", "("},
        {"MissingClose", "(CLASS007 like '%x%'", ")"},
        {"UnknownOperator", "(CLASS007 between 'a')", "like"},
        {"TrailingGarbage", "(CLASS007 like 'x') garbage", "and"},
        {"DanglingAnd", "(CLASS007 like 'x')  and  ", "("},
        {"SqlInjection", "(CLASS007 like 'x') ; drop table osys.KA007PAR --", "and"},
        {"Subselect", "(SIFRA007 in (select 1))", "like"},
        {"NumberLiteral", "(SIFRA007 = 12)", "apostrof"},
        {"Backslash", "(CLASS007 like \\'x\\')", "apostrof"},
        {"Nul", QString("(CLASS007 like 'x')") + QChar(0), "and"},
    };
    for (const TCase& c : cases) {
        try {
            TFilterExpression::Parse(c.filter, Resolve);
            // Adds a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EFilterError& e) {
            EXPECT_TRUE(e.Message().contains(U(c.mentions))) << c.name << ": " << e.Message().toStdString();
        }
    }
}

TEST(FilterText, HostileLiteralsAreReadExactly)
{
    const QString lone(QChar(0xDC00));
    QString nul = "a";
    nul += QChar(0);
    const std::vector<QString> texts = {"a'b", "\\", "\\'", nul, lone, QString(1 << 20, '%'), U("Čšž'ČŠŽ")};
    for (const QString& t : texts) {
        QString literal = t;
        // Doubling is the one escape a literal has: a'b is written as 'a''b' and has to come back
        // as a'b.
        literal.replace('\'', "''");
        const TFilterExpression e = TFilterExpression::Parse("(CLASS007 = '" + literal + "')", Resolve);
        // Has to stop the test on failure, because the next line indexes into the terms.
        ASSERT_EQ(e.Terms().size(), 1u);
        EXPECT_TRUE(e.Terms()[0][0].Literal == t);
        TRow row = {"1", t, "", "", "", ""};
        EXPECT_TRUE(Evaluate(e, row));
        // One character more and the row must no longer fit. For the text of a million percent
        // signs this also shows that = does not treat them as wildcards.
        row[1] = t + "x";
        EXPECT_FALSE(Evaluate(e, row));
    }
}

// ---- dependency model -------------------------------------------------------

TEST(DependencyMask, OrdinalComparisonAndAccordance)
{
    // The value's mask may not be greater than the definition's when both are compared as text. It
    // is not a test of shared positions: 0111 is in accordance with 1000, though they have no "1"
    // in common, while 0110 is not in accordance with 0100.
    struct TCase {
        const char* value;
        const char* definition;
        bool inAccordance;
    } cases[] = {
        {"0010", "0100", true},  {"1000", "0100", false}, {"0110", "0100", false}, {"0100", "0100", true},
        {"0000", "0000", true},  {"0001", "0000", false}, {"1111", "1111", true},  {"0111", "1000", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDependencyMask::InAccordance(c.value, c.definition), c.inAccordance)
            << c.value << " / " << c.definition;
}

TEST(DependencyMask, ValidityPositionsAndColumns)
{
    for (const char* ok : {"0000", "1111", "0101"})
        EXPECT_TRUE(TDependencyMask::IsValid(ok)) << ok;
    for (const char* bad : {"", "000", "00000", "0120", "abcd", " 000"})
        EXPECT_FALSE(TDependencyMask::IsValid(bad)) << bad;
    // Positions count from the left: user, organisation, workstation, application. So 1010 depends
    // on user and workstation.
    const TDependencyMask m("1010");
    EXPECT_TRUE(m.Has(TDependencyMask::User));
    EXPECT_FALSE(m.Has(TDependencyMask::Organisation));
    EXPECT_TRUE(m.Has(TDependencyMask::Workstation));
    EXPECT_FALSE(m.Has(TDependencyMask::Application));
    EXPECT_EQ(TDependencyMask::GovernedColumns(TDependencyMask::User), QStringList{"USERDEF1"});
    EXPECT_EQ(TDependencyMask::GovernedColumns(TDependencyMask::Organisation), (QStringList{"TIP__X31", "SIFRAX31"}));
    EXPECT_EQ(TDependencyMask::GovernedColumns(TDependencyMask::Workstation), QStringList{"WKSID107"});
    EXPECT_EQ(TDependencyMask::GovernedColumns(TDependencyMask::Application), QStringList{"APP__007"});
    EXPECT_EQ(TDependencyMask::Caption(TDependencyMask::Organisation), "Organizacija");
    // The user position is the highest bit: 10 is 8 + 2 and gives 1010. Small numbers are filled
    // with zeros on the left to keep four characters.
    const std::pair<int, const char*> bits[] = {{0, "0000"}, {1, "0001"}, {8, "1000"}, {10, "1010"}, {15, "1111"}};
    for (const auto& [number, mask] : bits)
        EXPECT_EQ(TDependencyMask::FromBits(number), mask) << number;
}

} // namespace
