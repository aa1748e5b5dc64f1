#pragma once
// Server-side preparations, taken from the global context's service cache.
// Where the engine has no stored procedures, the same work runs here,
// statement by statement, in one transaction.
#include <QDate>

class TQ77Context;

class TStoredProcs {
public:
    explicit TStoredProcs(TQ77Context& context) : FContext(context) {}
    // Fills the KEP statistics table for the period (replacing what an earlier
    // run stored for the same period); returns the rows written. Raises
    // EDatabaseError, and EIError for an invalid period.
    int KEP(const QDate& dateFrom, const QDate& dateTo);

private:
    TQ77Context& FContext;
};
