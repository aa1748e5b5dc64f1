#pragma once
// Texts the report dialogs hand to report objects.
#include <QString>
#include <QStringList>
#include <vector>

namespace ReportTexts {
// The codes joined by the delimiter; a code that holds a blank, the delimiter
// or a double quote is enclosed in double quotes, its own quotes doubled.
QString DelimitedCodes(const QStringList& codes, QChar delimiter = QLatin1Char(','));
// The order text of up to three order lists: for each list in turn, each
// selected item contributes the part after its first comma; the pieces of
// the second and later lists are joined with a comma.
QString OrderText(const std::vector<QStringList>& selectedItemsPerList);
// The part of an order item after its first comma ("" without a comma).
QString OrderColumn(const QString& item);
} // namespace ReportTexts

namespace ReportTexts {
// The codes of a delimited text (the inverse of DelimitedCodes).
QStringList SplitDelimited(const QString& text, QChar delimiter = QLatin1Char(','));
} // namespace ReportTexts
