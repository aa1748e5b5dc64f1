#pragma once
// Texts the report dialogs hand to report objects.
#include <QList>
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

namespace ReportTexts {
// Why a period of two date texts (dd.MM.yyyy) cannot run; "" when it can. An
// empty field (blank or only the mask's dots) is no error here: the reports
// that need a date say so themselves.
QString PeriodError(const QString& from, const QString& to);
// The period as the heading shows it: "from - to", one date when both are
// the same day, "od from" or "do to" when the other end is empty.
QString PeriodText(const QString& from, const QString& to);
// One date as the heading shows it; "" for an empty field.
QString DateText(const QString& date);
} // namespace ReportTexts

class QDate;

namespace ReportTexts {
// Full years of a person born on birth, on day.
int AgeInYears(const QDate& birth, const QDate& day);
// The band of an age among ascending lower bounds (each above 0): its index,
// 0 for the band below the first bound.
int AgeBandIndex(int age, const QList<int>& bounds);
// "do 34 let", "35 do 49 let", "65 let in več" for the bounds 35, 50, 65.
QString AgeBandText(int index, const QList<int>& bounds);
// The sex choice of the patient lists (0 both, 1 male, 2 female) in words.
QString SexText(int index);
// A treatment content code (P, K) in words; another code as it is.
QString TreatmentContentText(const QString& code);
// A code of a catalogue as a heading shows it: "name (code)", the code alone
// when its name is not known, "" for no code.
QString CodeWithName(const QString& code, const QString& name);
} // namespace ReportTexts
