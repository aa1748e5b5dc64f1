/*
 * Converts codes, dates, ages and order choices to the strings that headings and parameters use,
 * and splits delimited codes back into a list. The functions keep no state of their own.
 * DelimitedCodes and SplitDelimited have to agree on quoting, and AgeBandIndex and AgeBandText on
 * what a bound means, so a change to one side needs the other. The period functions pass their
 * texts through Blank first, so an unfilled date counts as an open end and not as an invalid date.
 */
#include "ReportTexts.h"

#include "StrUtils.h"

#include <QDate>

namespace ReportTexts {

QString DelimitedCodes(const QStringList& codes, QChar delimiter)
{
    const QChar quote = QLatin1Char('"');
    QStringList parts;
    parts.reserve(codes.size());
    for (const QString& code : codes) {
        // With a comma as delimiter, A1 stays as it is, B 2 becomes "B 2" and C"3 becomes "C""3".
        const bool needsQuotes = code.contains(QLatin1Char(' ')) || code.contains(delimiter) || code.contains(quote);
        if (needsQuotes) {
            QString doubled = code;
            doubled.replace(quote, QStringLiteral("\"\""));
            parts << quote + doubled + quote;
        } else {
            parts << code;
        }
    }
    return parts.join(delimiter);
}

QString OrderColumn(const QString& item)
{
    const int comma = item.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : item.mid(comma + 1);
}

QString OrderText(const std::vector<QStringList>& selectedItemsPerList)
{
    QString text;
    // An item of the first list sets the text and items of later lists are appended: {"Name,N1"}
    // and {"Unit,U1"} give "N1,U1".
    for (size_t list = 0; list < selectedItemsPerList.size(); ++list)
        for (const QString& item : selectedItemsPerList[list])
            text = list == 0 ? OrderColumn(item) : text + QLatin1Char(',') + OrderColumn(item);
    return text;
}

} // namespace ReportTexts

namespace ReportTexts {

QStringList SplitDelimited(const QString& text, QChar delimiter)
{
    QStringList codes;
    if (text.isEmpty())
        return codes;
    QString current;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or the first of the pair
            // would end the quoted part. "a""b" is read as the one code a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == delimiter) {
            codes << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last code has no delimiter after it, so it is added here; "A," therefore gives A and an
    // empty code.
    codes << current;
    return codes;
}

} // namespace ReportTexts

namespace ReportTexts {

namespace {
// A field with no date in it (blank, the mask's dots, zeros) counts as empty.
QString Blank(const QString& text)
{
    return DateEmpty(text) ? QString() : text.trimmed();
}
} // namespace

QString PeriodError(const QString& from, const QString& to)
{
    const QString f = Blank(from);
    const QString t = Blank(to);
    const QDate start = QDate::fromString(f, QStringLiteral("dd.MM.yyyy"));
    const QDate end = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!f.isEmpty() && !start.isValid())
        return QStringLiteral("Začetek obdobja '%1' ni veljaven datum!").arg(f);
    if (!t.isEmpty() && !end.isValid())
        return QStringLiteral("Konec obdobja '%1' ni veljaven datum!").arg(t);
    if (start.isValid() && end.isValid() && end < start)
        return QStringLiteral("Konec obdobja (%1) je pred začetkom (%2)!").arg(t, f);
    return {};
}

QString PeriodText(const QString& from, const QString& to)
{
    const QString f = Blank(from);
    const QString t = Blank(to);
    // An open end says so: one date alone would read as a one-day report.
    if (f.isEmpty())
        return t.isEmpty() ? t : QStringLiteral("do ") + t;
    if (t.isEmpty())
        return QStringLiteral("od ") + f;
    if (f == t)
        return f;
    return f + QStringLiteral(" - ") + t;
}

QString DateText(const QString& date)
{
    return Blank(date);
}

} // namespace ReportTexts

namespace ReportTexts {

int AgeInYears(const QDate& birth, const QDate& day)
{
    int age = day.year() - birth.year();
    // The difference of the years is one too high until the birthday is reached: born 15.06.1980,
    // a person is 40 - 1 = 39 on 14.06.2020 and 40 a day later.
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --age;
    return age;
}

int AgeBandIndex(int age, const QList<int>& bounds)
{
    int index = 0;
    // A bound belongs to the band it opens: with 35, 50, 65 the age 49 stops at index 1 and 50 at
    // index 2. Index 3, the number of bounds, is the open band at the top.
    while (index < bounds.size() && age >= bounds[index])
        ++index;
    return index;
}

QString AgeBandText(int index, const QList<int>& bounds)
{
    if (bounds.isEmpty())
        return QStringLiteral("vse starosti");
    // Indexes past either end fall into the outer bands, which keeps both reads of bounds in the
    // last line within the list.
    if (index <= 0)
        return QStringLiteral("do %1 let").arg(bounds.front() - 1);
    if (index >= bounds.size())
        return QStringLiteral("%1 let in več").arg(bounds.back());
    return QStringLiteral("%1 do %2 let").arg(bounds[index - 1]).arg(bounds[index] - 1);
}

QString SexText(int index)
{
    return index == 1 ? QStringLiteral("moški") : index == 2 ? QStringLiteral("ženski") : QStringLiteral("oba");
}

QString TreatmentContentText(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    // The comparison ignores case and surrounding blanks, but another code is returned as it came,
    // untrimmed.
    return c == QLatin1String("P") ? QStringLiteral("preventiva") : c == QLatin1String("K") ? QStringLiteral("kurativa") : code;
}

QString CodeWithName(const QString& code, const QString& name)
{
    const QString c = code.trimmed();
    const QString n = name.trimmed();
    if (c.isEmpty() || n.isEmpty())
        return c;
    return n + QStringLiteral(" (") + c + QLatin1Char(')');
}

} // namespace ReportTexts
