#pragma once
// How a value text of any length is stored: the first part in VAL1_107, the
// rest in osys.PR107TXT, and CONT_107 = 'D' when a rest exists.
#include "Schema.h"

#include <QString>
#include <utility>

class TplDatabaseProvider;

namespace ValueText {
inline const char* const cContinues = "D";
// Splits at no more than cVal1Width characters, never inside a surrogate pair.
std::pair<QString, QString> Split(const QString& text, int firstWidth = Schema::cVal1Width);
// Stores the whole text of value `key` (its PR107PAR row must exist).
void Write(TplDatabaseProvider& provider, qint64 key, const QString& text);
// The whole text of value `key`; first and cont are the row's VAL1_107 and CONT_107.
QString Read(TplDatabaseProvider& provider, qint64 key, const QString& first, const QString& cont);
} // namespace ValueText
