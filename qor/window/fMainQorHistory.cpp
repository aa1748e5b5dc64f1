// The change histories of the current definition and value: the window opens
// their windows, names the rows under its lists' cursors, and reads the lists
// again after a change was taken back.
#include "fMainQor.h"

#include "BoList.h"
#include "BusinessObjects.h"
#include "DataSets.h"
#include "HistoryDialog.h"

using Qor::History::TdlgChangeHistory;
using Qor::History::TSubject;
using Qor::History::TTarget;

// The window parameter refers to the caller's member pointer, so the window made on first use is
// kept there and reused. ShowCurrent runs on each call, for a window that was already open as well
// as for a new one.
void TfmMainQOR::ShowHistory(TdlgChangeHistory*& window, TSubject subject)
{
    if (!window)
        window = new TdlgChangeHistory(*this, subject, this);
    window->show();
    window->raise();
    window->ShowCurrent();
}

void TfmMainQOR::acDefinitionHistoryExecute(QObject*)
{
    ShowHistory(FDefinitionHistory, TSubject::Definition);
}

void TfmMainQOR::acValueHistoryExecute(QObject*)
{
    ShowHistory(FValueHistory, TSubject::Value);
}

TTarget TfmMainQOR::HistoryCurrent(TSubject subject) const
{
    TPlBoList* list = subject == TSubject::Definition ? ParamDefinitionList() : ParamValueList();
    const TplPerObject* row = list ? list->CurrObject() : nullptr;
    // An empty target stands for both cases: no list, or a list without a current row.
    if (!row)
        return {};
    const QString parameter = row->GetFieldText("CLASS007") + " / " + row->GetFieldText("ATTR_007");
    if (subject == TSubject::Definition)
        return {row->Key(), QString("Definicija %1: %2").arg(row->KeyText(), parameter)};
    // The arg() call with several arguments fills its markers in one pass, so a "%1" inside a
    // class or attribute name is not replaced.
    return {row->Key(), QString("Vrednost %1 parametra %2, odvisnost %3")
                            .arg(row->KeyText(), parameter, row->GetFieldText("DEPEN107"))};
}

void TfmMainQOR::HistoryTakenBack(TSubject subject, qint64 key)
{
    ReloadParameterService();
    if (subject == TSubject::Value) {
        SetValueBookmark(qint32(key));
        DefinitionListDataChange();
        return;
    }
    RefreshDefinitionList();
    if (TPlBoList* definitions = ParamDefinitionList()) {
        // If the key is no longer in the list, the cursor goes to the first row.
        if (!definitions->GetDataSet()->Locate("SIFRA007", QString::number(key)))
            definitions->First();
        dsParamDefinitionListDataChange(nullptr);
    }
}

// Clearing the pointers makes ShowHistory create new windows next time. Deleting null does
// nothing, so this may be called with neither window open.
void TfmMainQOR::CloseHistoryWindows()
{
    delete FDefinitionHistory;
    FDefinitionHistory = nullptr;
    delete FValueHistory;
    FValueHistory = nullptr;
}
