/*
 * Joins, splits, filters and cuts text and tests values for emptiness, in independent functions
 * that share no state.
 */
#include "StrUtils.h"

#include <QDate>
#include <QDateTime>

// Trimming only decides what is kept; the parts are joined untrimmed.
QString ConcatWithSep(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part;
    return kept.join(separator);
}

QString RemoveSpecialChars(const QString& text, const QString& characters)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!characters.contains(c))
            result += c;
    return result;
}

// The text must not be an item of the list, which is emptied before the text is read.
void String2StringListSep(const QString& text, const QString& separator, QStringList& list)
{
    list.clear();
    // Splitting an empty text would give one empty item.
    if (text.isEmpty())
        return;
    if (separator.isEmpty()) {
        list << text;
        return;
    }
    list = text.split(separator, Qt::KeepEmptyParts);
}

QString StringList2StringSep(const QStringList& list, const QString& separator)
{
    return list.join(separator);
}

bool Empty(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().trimmed().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().trimmed().isEmpty();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    // Other types count as filled once set, even an empty list.
    default:
        return false;
    }
}

// One digit from 1 to 9 or a foreign character settles it: "00.10.0000" is not empty.
bool DateEmpty(const QString& text)
{
    for (const QChar c : text) {
        if (c.isDigit() && c != QChar('0'))
            return false;
        if (!c.isDigit() && !c.isSpace() && c != '.' && c != '/' && c != '-' && c != ':')
            return false;
    }
    return true;
}

// Substr("abcdef", 2, 4) takes mid(1, 3), "bcd"; for "abc", 0 to 9 is cut to 1 to 3.
QString Substr(const QString& text, int from, int to)
{
    from = std::max(from, 1);
    to = std::min(to, int(text.size()));
    if (from > to)
        return {};
    return text.mid(from - 1, to - from + 1);
}
