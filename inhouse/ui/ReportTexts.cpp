#include "ReportTexts.h"

namespace ReportTexts {

QString DelimitedCodes(const QStringList& codes, QChar delimiter)
{
    const QChar quote = QLatin1Char('"');
    QStringList parts;
    parts.reserve(codes.size());
    for (const QString& code : codes) {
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
    codes << current;
    return codes;
}

} // namespace ReportTexts
