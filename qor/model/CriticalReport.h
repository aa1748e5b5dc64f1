#pragma once
// The plain-text report of the inconsistencies that the clipboard button
// copies: the database, then one section per check whose count is above 0,
// rows re-read now, columns separated by TAB, lines by CR LF.
#include "ConsistencyDiagnostics.h"

#include <QString>

class TplDatabaseProvider;
class TplQuery;

// The section headings, before the count and its ")".
inline constexpr const char* cReportMultipleDefinitions = "Podvojene definicije parametrov (";
inline constexpr const char* cReportMultipleValues = "Podvojene vrednosti parametrov (";
inline constexpr const char* cReportMultipleUsers = "Podvojene kratke (3-črkovne) oznake uporabnikov (";
inline constexpr const char* cReportDeletedDefinitions = "Brisane definicije parametrov (";
inline constexpr const char* cReportNonconsistentValues = "Neskladne vrednosti parametrov (";

// Appends the query of the users who hold a duplicated short code (never
// their passwords) to a query object.
void AddDuplicatedUserCodesSql(TplQuery& query);

// Builds the whole report. The counts in the headings are the given ones (the
// last diagnostics run). Raises EDatabaseError; then no text is produced.
QString BuildCriticalParametersReport(TplDatabaseProvider& provider, const QString& databaseName,
                                      const TConsistencyCounters& counters);
