// The precedence trace and the comparison of two environments: the window
// opens their windows and answers what they ask of it.
#include "fMainQor.h"

#include "BusinessObjects.h"
#include "CompareDialog.h"
#include "BoList.h"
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

namespace {
// The definition under the list's cursor: the one whose values the value grid lists.
QString CurrentDefinitionField(TPlBoList* definitions, const char* field)
{
    const TplPerObject* definition = definitions ? definitions->CurrObject() : nullptr;
    return definition ? definition->GetFieldText(field) : QString();
}
} // namespace

QString TfmMainQOR::TraceClass() const
{
    return CurrentDefinitionField(ParamDefinitionList(), "CLASS007");
}

QString TfmMainQOR::TraceAttribute() const
{
    return CurrentDefinitionField(ParamDefinitionList(), "ATTR_007");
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
