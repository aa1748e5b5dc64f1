#pragma once
// Text helpers of the in-house platform.
#include <QString>
#include <QStringList>
#include <QVariant>

// The parts that are not empty (blank counts as empty), joined by the
// separator; "" when every part is empty.
QString ConcatWithSep(const QStringList& parts, const QString& separator);
// The text without any of the given characters.
QString RemoveSpecialChars(const QString& text, const QString& characters);
// Splits the text at the separator into the list (which is emptied first).
// Empty fields are kept ("a;;b" gives three items); an empty text gives an
// empty list; an empty separator gives the whole text as one item.
void String2StringListSep(const QString& text, const QString& separator, QStringList& list);
// The reverse: the items joined by the separator.
QString StringList2StringSep(const QStringList& list, const QString& separator);
// True for a null or invalid value and for a blank text. Numbers, dates and
// Booleans are never empty when they are set (0 and false are values).
bool Empty(const QVariant& value);
// True when a date text holds no date: blank, a bare mask ("  .  .    ") or
// only zeros ("00.00.0000").
bool DateEmpty(const QString& text);
// Characters From to To, counted from 1, both included; positions outside
// the text are cut off, so From > To gives "".
QString Substr(const QString& text, int from, int to);
