/*
 * Rebuilds the stored statistics of one period, either through one server function or, on an
 * engine without stored procedures, by a delete and a grouped insert in one transaction. Both ways
 * bind the same two dates and return a row count.
 */
#include "StoredProcs.h"

#include "DatabaseProvider.h"
#include "IErrors.h"
#include "Q77.h"

#include <QCoreApplication>
#include <QSqlQuery>

int TStoredProcs::KEP(const QDate& dateFrom, const QDate& dateTo)
{
    if (!dateFrom.isValid() || !dateTo.isValid())
        throw EIError(QCoreApplication::translate("StoredProcs", "Neveljavno obdobje."));
    TplDatabaseProvider* provider = FContext.DatabaseProvider();
    if (!provider)
        throw EIError(QCoreApplication::translate("StoredProcs", "Povezava z bazo ni vzpostavljena."));
    // ISO text does not depend on the locale, and compared as text it orders as the dates do.
    const QString from = dateFrom.toString(Qt::ISODate);
    const QString to = dateTo.toString(Qt::ISODate);
    int rows = 0;
    if (provider->Dialect().HasStoredProcedures()) {
        provider->Execute("select osys.KEP(:OD, :DO)", {{":OD", from}, {":DO", to}},
                          [&](const QSqlQuery& q) { rows = q.value(0).toInt(); });
        return rows;
    }
    // Keeps the delete and the insert together, so a failed insert does not leave the period
    // emptied.
    TplTransaction t(*provider);
    provider->Execute("delete from osys.ST150KEP where OD___150 = :OD and DO___150 = :DO", {{":OD", from}, {":DO", to}});
    // The inner join leaves out rows whose SIFRA141 is not in KR141RAZ. Both end days belong to
    // the period.
    rows = provider->Execute(
        "insert into osys.ST150KEP (OD___150, DO___150, SIFRA140, SIFRA141, ZOBJE150, PREGL150, KARIE150, EKSTR150, PLOMB150)\n"
        "select :OD, :DO, r.SIFRA140, z.SIFRA141, z.ZOBJE150, count(*), sum(z.KARIE150), sum(z.EKSTR150), sum(z.PLOMB150)\n"
        "from osys.PR150ZOB z join osys.KR141RAZ r on r.SIFRA141 = z.SIFRA141\n"
        "where z.DATUM150 between :OD and :DO\n"
        "group by r.SIFRA140, z.SIFRA141, z.ZOBJE150",
        {{":OD", from}, {":DO", to}});
    t.Commit();
    return rows;
}
