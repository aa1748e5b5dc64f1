/*
 * Opens the database read-only, counts, builds the whole report and only then prints it, so an
 * error while reading leaves the output stream untouched. The exit code comes from the sum of the
 * counters, not from the report text.
 */
#include "HeadlessCheck.h"

#include "ConsistencyDiagnostics.h"
#include "CriticalReport.h"
#include "DataModule.h"
#include "IErrors.h"

#include <QTextStream>

void ConnectHeadless(TdmDatabase& database, const QString& alias, TOpenMode mode)
{
    const QString name = alias.isEmpty() ? database.Ini().DefaultAlias() : alias;
    // Connect refuses a missing or empty data file, which would otherwise check clean.
    database.Connect(name, mode);
}

int RunHeadlessCheck(const QString& alias, QTextStream& out, QTextStream& err)
{
    try {
        TdmDatabase database;
        // Read-only: a check never writes.
        ConnectHeadless(database, alias, TOpenMode::ReadOnly);
        TConsistencyCounters counters;
        CountConsistencyProblems(*database.Provider(), counters);
        const QString report = BuildCriticalParametersReport(*database.Provider(), database.DatabaseName(), counters);
        out << report;
        out.flush();
        return counters.Sum() > 0 ? ceInconsistent : ceClean;
    } catch (const EIError& e) {
        // EIError and its descendants end as ceFailed; an exception of another type passes on to
        // the caller.
        err << e.Message() << "\n";
        err.flush();
        return ceFailed;
    }
}
