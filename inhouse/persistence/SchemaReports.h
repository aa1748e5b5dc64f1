#pragma once
// The schema step of the statistics reports: patients' details, examinations,
// sick leaves, schools and classes with the dental examinations, the
// risk-factor questionnaires, their catalogues, the KEP statistics table and,
// on PostgreSQL, the procedure that fills it.
class TplDatabaseProvider;

namespace Schema {
void CreateReportTables(TplDatabaseProvider& provider);
}
