#include "HeadlessCheck.h"

#include "ConsistencyDiagnostics.h"
#include "CriticalReport.h"
#include "DataModule.h"
#include "IErrors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("HeadlessCheck", text); }
} // namespace

int RunHeadlessCheck(const QString& alias, QTextStream& out, QTextStream& err)
{
    try {
        TdmDatabase database;
        const QString name = alias.isEmpty() ? database.Ini().DefaultAlias() : alias;
        const TConnectionAlias& a = database.Ini().Alias(name);
        // Opening a missing SQLite file would create an empty database that checks clean.
        if (a.Engine == TDbEngine::SQLite && !QFileInfo::exists(a.File))
            throw EConfigError(Tr("Baze \"%1\" ni: %2").arg(a.Name, a.File));
        database.Connect(name);
        TConsistencyCounters counters;
        CountConsistencyProblems(*database.Provider(), counters);
        const QString report = BuildCriticalParametersReport(*database.Provider(), database.DatabaseName(), counters);
        out << report;
        out.flush();
        return counters.Sum() > 0 ? ceInconsistent : ceClean;
    } catch (const EIError& e) {
        err << e.Message() << "\n";
        err.flush();
        return ceFailed;
    }
}
