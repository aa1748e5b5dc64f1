#pragma once
// Slovenian alphabetical order and case-insensitive matching, done here rather
// than by the engine or by ICU: SQLite folds only ASCII, PostgreSQL's like
// folds nothing, and sl_SI collation data is not on every machine.
#include <QString>
#include <string>

namespace Slovenian {
// A key whose plain comparison gives the Slovenian order: letters ignore case
// first, č follows c, š follows s, ž follows z, other accented letters sort
// with their base letter; accents, then case, then the raw text break ties.
// Compared as bytes (std::string::compare, memcmp).
std::string SortKey(const QString& text);
// <0, 0, >0 as a sorts before, equal to, after b.
int Compare(const QString& a, const QString& b);
// Case folding for matching (Č matches č, but č does not match c).
inline QString Fold(const QString& text) { return text.toCaseFolded(); }
} // namespace Slovenian
