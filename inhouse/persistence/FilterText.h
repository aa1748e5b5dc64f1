#pragma once
// The filter text of a list: the conditions that the list page builds,
//   (COLUMN like '%text%')  and  (COLUMN = 'text')
// joined by "and" / "or" (and binds tighter, as in SQL), with SQL string
// literals (apostrophes doubled). The list evaluates them over the rows it
// holds; the text never reaches SQL. In a like test "%" stands for any run of
// characters and "_" for one; matching ignores case, Slovenian letters
// included. An equality test compares exactly. An empty cell is null, so no
// test holds for it, as in SQL.
#include "IErrors.h"

#include <QString>
#include <functional>
#include <vector>

class EFilterError : public EIError {
public:
    using EIError::EIError;
};

// A like pattern prepared once: case-folded, runs of "%" collapsed.
class TLikePattern {
public:
    TLikePattern() = default;
    explicit TLikePattern(const QString& pattern);
    // `folded` must already be case-folded (Slovenian::Fold).
    bool MatchesFolded(const QString& folded) const;
    bool Matches(const QString& text) const;
    const QString& Pattern() const { return FPattern; }

private:
    QString FPattern;
};

class TFilterExpression {
public:
    enum class TOp { Like, Equal };
    struct TTest {
        int Column = -1;
        TOp Op = TOp::Like;
        QString Literal;
        TLikePattern Like;
    };
    // Resolves a column name to its index; -1 for an unknown name.
    using TColumnResolver = std::function<int(const QString&)>;

    // Raises EFilterError for text it cannot read; "" (or blanks) is the empty filter.
    static TFilterExpression Parse(const QString& text, const TColumnResolver& resolve);

    bool IsEmpty() const { return FOr.empty(); }
    // Terms: an or of ands.
    const std::vector<std::vector<TTest>>& Terms() const { return FOr; }
    // The columns the expression reads.
    std::vector<int> Columns() const;
    // `text(column)` gives a cell's text; `folded(column)` the same case-folded.
    bool Matches(const std::function<QString(int)>& text, const std::function<QString(int)>& folded) const;

private:
    std::vector<std::vector<TTest>> FOr;
};
