/*
 * Turns a filter condition such as (A like 'x%') and (B = 'y') or (C = 'z') into groups of tests
 * and checks cells against them. The parser reads left to right and returns a list of
 * alternatives, each a list of tests that must all hold, so "and" binds tighter than "or".
 * Malformed text raises EFilterError. A "like" test keeps its pattern in folded form, prepared
 * once, and runs against folded cells, while "=" compares the cell exactly.
 */
#include "FilterText.h"

#include "SlovenianCollation.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("FilterText", text); }

bool IsNameChar(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The length of one character (a surrogate pair counts as one) at i.
int CharLength(const QString& s, qsizetype i)
{
    return (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

class TParser {
public:
    TParser(const QString& text, const TFilterExpression::TColumnResolver& resolve) : S(text), Resolve(resolve) {}

    // Blank text gives no groups, which Matches() takes as true. "(A = 'x') and (B = 'y') or (C =
    // 'z')" gives two groups, {A, B} and {C}. Brackets around several tests are not accepted, and
    // a trailing "and" or "or" fails in Test(), which then expects "(".
    std::vector<std::vector<TFilterExpression::TTest>> Run()
    {
        std::vector<std::vector<TFilterExpression::TTest>> result;
        SkipBlanks();
        if (I >= S.size())
            return result;
        result.emplace_back();
        for (;;) {
            result.back().push_back(Test());
            SkipBlanks();
            if (I >= S.size())
                break;
            const QString word = Word();
            if (word.compare("and", Qt::CaseInsensitive) == 0)
                continue;
            if (word.compare("or", Qt::CaseInsensitive) == 0) {
                result.emplace_back();
                continue;
            }
            Fail(Tr("pričakovan je \"and\" ali \"or\""));
        }
        return result;
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        throw EFilterError(Tr("Pogoja filtra ni mogoče prebrati (znak %1): %2.").arg(I + 1).arg(what));
    }
    void SkipBlanks()
    {
        while (I < S.size() && S.at(I).isSpace())
            ++I;
    }
    void Expect(QChar c, const QString& what)
    {
        SkipBlanks();
        if (I >= S.size() || S.at(I) != c)
            Fail(what);
        ++I;
    }
    // Returns an empty text when no name character follows; callers treat that as an error. A word
    // ends at a bracket or apostrophe, so "and(" needs no blank.
    QString Word()
    {
        SkipBlanks();
        const qsizetype start = I;
        while (I < S.size() && IsNameChar(S.at(I)))
            ++I;
        return S.mid(start, I - start);
    }
    QString Literal()
    {
        SkipBlanks();
        if (I >= S.size() || S.at(I) != '\'')
            Fail(Tr("pričakovan je niz v apostrofih"));
        ++I;
        QString value;
        for (;;) {
            const qsizetype q = S.indexOf('\'', I);
            if (q < 0)
                Fail(Tr("niz ni zaključen z apostrofom"));
            value += QStringView(S).mid(I, q - I);
            I = q + 1;
            // A doubled apostrophe stands for one: 'O''Neil' reads as O'Neil. A single one ends
            // the literal.
            if (I < S.size() && S.at(I) == '\'') {
                value += '\'';
                ++I;
                continue;
            }
            return value;
        }
    }
    TFilterExpression::TTest Test()
    {
        Expect('(', Tr("pričakovan je \"(\""));
        const QString column = Word();
        if (column.isEmpty())
            Fail(Tr("pričakovano je ime stolpca"));
        TFilterExpression::TTest t;
        // The resolver gets the name in upper case, so the case typed does not matter, and answers
        // an unknown column with a negative index.
        t.Column = Resolve(column.toUpper());
        if (t.Column < 0)
            throw EFilterError(Tr("Stolpca \"%1\" v seznamu ni.").arg(column));
        SkipBlanks();
        if (I < S.size() && S.at(I) == '=') {
            ++I;
            t.Op = TFilterExpression::TOp::Equal;
        } else {
            const QString op = Word();
            if (op.compare("like", Qt::CaseInsensitive) != 0)
                Fail(Tr("pričakovan je \"like\" ali \"=\""));
            t.Op = TFilterExpression::TOp::Like;
        }
        t.Literal = Literal();
        if (t.Op == TFilterExpression::TOp::Like)
            t.Like = TLikePattern(t.Literal);
        Expect(')', Tr("pričakovan je \")\""));
        return t;
    }

    const QString& S;
    const TFilterExpression::TColumnResolver& Resolve;
    qsizetype I = 0;
};

} // namespace

TLikePattern::TLikePattern(const QString& pattern)
{
    const QString folded = Slovenian::Fold(pattern);
    FPattern.reserve(folded.size());
    for (QChar c : folded) {
        // "a%%b" is stored as "a%b", which matches the same texts with fewer retries.
        if (c == '%' && !FPattern.isEmpty() && FPattern.back() == '%')
            continue;
        FPattern += c;
    }
}

bool TLikePattern::Matches(const QString& text) const
{
    return MatchesFolded(Slovenian::Fold(text));
}

// The text must be folded as the pattern was. With "a%c" and "abcac", "%" first takes "b" and "c"
// matches, but text is left over; the match goes back, "%" grows to "bca", and the last "c" ends
// both.
bool TLikePattern::MatchesFolded(const QString& t) const
{
    // Iterative wildcard match: on a mismatch, go back to the last "%" and let
    // it take one more character. Linear in practice, never recursive.
    const QString& p = FPattern;
    const qsizetype np = p.size(), nt = t.size();
    qsizetype ip = 0, it = 0, starP = -1, starT = 0;
    while (it < nt) {
        // This check has to come before the plain comparison: a "%" in the text would otherwise
        // use up the wildcard as an ordinary character.
        if (ip < np && p.at(ip) == '%') {
            starP = ++ip;
            starT = it;
            continue;
        }
        if (ip < np && p.at(ip) == '_') {
            ++ip;
            it += CharLength(t, it);
            continue;
        }
        if (ip < np && p.at(ip) == t.at(it)) {
            ++ip;
            ++it;
            continue;
        }
        if (starP < 0)
            return false;
        ip = starP;
        starT += CharLength(t, starT);
        it = starT;
    }
    // A "%" left at the end may match nothing, so "ab%" matches "ab".
    while (ip < np && p.at(ip) == '%')
        ++ip;
    return ip == np;
}

TFilterExpression TFilterExpression::Parse(const QString& text, const TColumnResolver& resolve)
{
    TFilterExpression e;
    e.FOr = TParser(text, resolve).Run();
    return e;
}

std::vector<int> TFilterExpression::Columns() const
{
    std::vector<int> cols;
    for (const auto& ands : FOr)
        for (const TTest& t : ands)
            if (std::find(cols.begin(), cols.end(), t.Column) == cols.end())
                cols.push_back(t.Column);
    return cols;
}

// Groups are tried in order and the first that holds decides; a group stops at its first failed
// test, so cells are fetched as needed. A test against '' cannot hold, because an empty cell fails
// before the comparison.
bool TFilterExpression::Matches(const std::function<QString(int)>& text,
                                const std::function<QString(int)>& folded) const
{
    if (FOr.empty())
        return true;
    for (const auto& ands : FOr) {
        bool all = true;
        for (const TTest& t : ands) {
            // An empty cell is null: as in SQL, no test holds for it.
            bool ok;
            if (t.Op == TOp::Equal) {
                const QString cell = text(t.Column);
                ok = !cell.isEmpty() && cell == t.Literal;
            } else {
                const QString cell = folded(t.Column);
                ok = !cell.isEmpty() && t.Like.MatchesFolded(cell);
            }
            if (!ok) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}
