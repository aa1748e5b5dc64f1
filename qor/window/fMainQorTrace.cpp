// The precedence trace and the comparison of two environments: the window
// opens their windows and answers what they ask of it.
#include "fMainQor.h"

#include "BusinessObjects.h"
#include "CompareDialog.h"
#include "DataSets.h"
#include "TraceDialog.h"

void TfmMainQOR::acPrecedenceTraceExecute(QObject*)
{
    if (!FPrecedenceTrace)
        FPrecedenceTrace = new TdlgPrecedenceTrace(*this, this);
    FPrecedenceTrace->show();
    FPrecedenceTrace->raise();
    FPrecedenceTrace->TakeWindowContext();
}

void TfmMainQOR::acCompareContextsExecute(QObject*)
{
    if (!FCompareContexts) {
        FCompareContexts = new TdlgCompareContexts(*this, this);
        FCompareContexts->TakeWindowContext();
    }
    FCompareContexts->show();
    FCompareContexts->raise();
}

QString TfmMainQOR::TraceClass() const
{
    const TboParamDefinition* definition = CurrParamDefinition();
    return definition ? definition->GetFieldText("CLASS007") : QString();
}

QString TfmMainQOR::TraceAttribute() const
{
    const TboParamDefinition* definition = CurrParamDefinition();
    return definition ? definition->GetFieldText("ATTR_007") : QString();
}

bool TfmMainQOR::TraceLocateValue(qint64 sifra107)
{
    TPlBoList* values = ParamValueList();
    return values && values->GetDataSet()->Locate("SIFRA107", QString::number(sifra107));
}

void TfmMainQOR::CloseTraceWindows()
{
    delete FPrecedenceTrace;
    FPrecedenceTrace = nullptr;
    delete FCompareContexts;
    FCompareContexts = nullptr;
}
