#pragma once
// Rules of the client's report frames without widgets: the interval memo of
// the visits report and the report class of a variant.
#include "ReportSystem.h"

#include <QStringList>

namespace RepFrames {

// The memo lines of the age intervals from the catalogue's "INTER008" texts
// in order: "  0 - 6 ", "6 - 15", "15 - 65". Each text is read as an integer
// and written back in decimal ("015" gives "15"); a text that is not an
// integer raises EIError. Without values the single line "  0 - 999\t (0)"
// is given and "999" is appended to bounds.
QStringList IntervalMemoLines(const QStringList& inter008, QStringList& bounds);

// The lines of a memo's text; an empty text has none and a final line break
// starts no further line.
QStringList MemoLines(const QString& text);
// The text without characters up to the blank at both ends (tabs, line breaks).
QString TrimControls(const QString& text);
// Per memo line the part after its first "-" (a line without one whole), trimmed.
QStringList BoundsFromMemoLines(const QStringList& lines);

// Report classes by variant; none for a variant without one.
TReportClass ReportClass007i(int variant);
TReportClass ReportClass092i(int variant, bool shortPrint);

} // namespace RepFrames
