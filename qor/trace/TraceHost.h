#pragma once
// What the trace and the comparison need of the window they serve.
#include <QString>

class TIContext;
class TplDatabaseProvider;

class TTraceHost {
public:
    virtual ~TTraceHost() = default;
    // The connection the window works on; nullptr when there is none.
    virtual TplDatabaseProvider* TraceProvider() = 0;
    // The window's environment context, or nullptr when none is set.
    virtual const TIContext* TraceWindowContext() const = 0;
    // Class and attribute of the window's current definition ("" when none).
    virtual QString TraceClass() const = 0;
    virtual QString TraceAttribute() const = 0;
    // Puts the value grid's cursor on the value; false when it is not listed.
    virtual bool TraceLocateValue(qint64 sifra107) = 0;
};
