// The list page's lists: the definition query, the class and attribute
// pickers, the filters of the two panes, and the value list that follows the
// definition cursor.
#include "ListPage.h"

#include "Brokers.h"
#include "DatabaseProvider.h"
#include "BusyCursor.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "ErrorDisplay.h"
#include "FilterConditions.h"
#include "ListActions.h"
#include "ListQueries.h"
#include "ParamService.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace {
// Suspends a grid's updating from its dataset for a scope.
struct TControlsDisabled {
    explicit TControlsDisabled(TPlBoList* list) : FDataSet(list ? list->GetDataSet() : nullptr)
    {
        if (FDataSet)
            FDataSet->DisableControls();
    }
    ~TControlsDisabled()
    {
        if (FDataSet)
            FDataSet->EnableControls();
    }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;
    TplDataSet* FDataSet;
};

QString PickedText(const QComboBox* picker)
{
    return picker->currentIndex() < 0 ? QString() : picker->currentText();
}

QString PickedText(const QListWidget* picker)
{
    const QListWidgetItem* item = picker->currentItem();
    return item ? item->text() : QString();
}

// The texts of one column over the shown rows of a list (with `all`, over
// the filtered-out rows as well: the pickers offer what the list holds, not
// what it shows), without creating the rows' objects.
QStringList ColumnTexts(const TPlBoList* list, const QString& field, bool all = false)
{
    QStringList texts;
    if (!list)
        return texts;
    const int column = list->FieldIndex(field);
    const int count = all ? list->UnfilteredCount() : list->Count();
    texts.reserve(count);
    for (int row = 0; row < count; ++row)
        texts.append(all ? list->UnfilteredCellText(row, column) : list->CellText(row, column));
    return texts;
}

// The environment the applying value was found for: another one marks
// another value.
QString ContextKey(const TIContext* context)
{
    if (!context)
        return QStringLiteral("-");
    return QStringList{context->UserCode(), context->WorkingUnitCode(), context->Workstation(), context->Application()}
        .join(QChar(0x1e));
}

template <size_t N> std::array<QString, N> BoxTexts(const TListPane& pane)
{
    std::array<QString, N> texts;
    const QStringList boxes = pane.BoxTexts();
    for (size_t i = 0; i < N && i < size_t(boxes.size()); ++i)
        texts[i] = boxes[qsizetype(i)];
    return texts;
}

// Stops a list's hold on a list the page let go.
void Release(TPlBoList*& list, TListPage* owner)
{
    if (list)
        list->ReleaseBy(owner);
    list = nullptr;
}
} // namespace

// ---- Definition list ----

void TListPage::RefreshDefinitionList()
{
    const TDbActionScope action(QString::fromUtf8("Branje seznama definicij ni uspelo."));
    TBusyCursor busy;
    // Deleted rows are selected by the condition, not by the broker.
    TListRequest request;
    const TCriticalFilterChoice critical = FHost.CriticalFilterChoice();
    request.Where = BuildDefinitionWhere(FOptions.ShowDeletedValues, critical.PodvojeneDefinicije,
                                         critical.PodvojeneVrednosti, critical.BrisaneDefinicije,
                                         critical.NekonsistentneVrednosti);
    request.Order = cDefinitionListOrder;
    request.ShowDeleted = true;
    // The new list is read before the old one goes: a failed read leaves the
    // lists, the grids and the actions as they were.
    TPlBoList* list = bpParamDefinition().SelectList(this, request);
    QObject::disconnect(FDefinitionListDataChange);
    FboCurrParamDefinition = nullptr;
    TPlBoList* previous = FboParamDefinitionList;
    FboParamDefinitionList = list;
    FDefinitions->SetList(list);
    dsParamDefinitionList->SetDataSet(list->GetDataSet());
    if (previous)
        previous->ReleaseBy(this);
    FillClassFilter(cPickAll);
    FDefinitionListDataChange = connect(dsParamDefinitionList, &TDataSource::DataChange, this, [this] {
        if (!FHoldDefinitionDataChange)
            RunGuarded([this] { dsParamDefinitionListDataChange(dsParamDefinitionList); });
    });
    // As the data source would: the values of the first definition were just read by the filter.
    dsParamDefinitionListDataChange(dsParamDefinitionList);
}

void TListPage::FillClassFilter(const QString& classText)
{
    // The classes each once as the list first shows them: the picker keeps the first spelling.
    const QStringList items = ClassPickerItems(
        FboParamDefinitionList ? FboParamDefinitionList->DistinctTexts(FboParamDefinitionList->FieldIndex("CLASS007"))
                               : QStringList());
    {
        const QSignalBlocker blocker(cbClass007);
        cbClass007->clear();
        cbClass007->addItems(items);
        cbClass007->setCurrentIndex(ClassPickerIndex(items, classText));
    }
    cbClass007Change();
}

void TListPage::cbClass007Change()
{
    const QString picked = PickedText(cbClass007);
    QStringList items{cPickAll};
    // With "vsi" no definition matches: the walk is not needed.
    if (picked != cPickAll)
        items = AttributePickerItems(picked, ColumnTexts(FboParamDefinitionList, "CLASS007", true),
                                     ColumnTexts(FboParamDefinitionList, "ATTR_007", true));
    {
        const QSignalBlocker blocker(lbFilterAttribute);
        lbFilterAttribute->clear();
        lbFilterAttribute->addItems(items);
        lbFilterAttribute->setCurrentRow(0);
    }
    lbFilterAttributeClick();
}

void TListPage::lbFilterAttributeClick()
{
    ApplyDefinitionFilter();
}

void TListPage::ApplyPaneFilter(TListPane& pane)
{
    if (&pane == FDefinitions)
        ApplyDefinitionFilter();
    else
        ApplyValueFilter();
}

void TListPage::ApplyDefinitionFilter()
{
    FbookmarkEditValue_SIFRA107 = -1;
    FDefinitions->CleanAllBoxes();
    if (!FboParamDefinitionList)
        return;
    const QString text =
        DefinitionFilterText(PickedText(cbClass007), PickedText(lbFilterAttribute),
                             BoxTexts<cDefinitionFilterCount>(*FDefinitions), FDefinitions->AndChecked());
    {
        TBusyCursor busy;
        // The values are read once, for the definition the cursor ends on.
        const QScopedValueRollback hold(FHoldDefinitionDataChange, true);
        {
            TControlsDisabled suspended(FboParamDefinitionList);
            FboParamDefinitionList->SetFilterText(text);
        }
        // The cursor goes to the first definition of the typed attribute, or to the first one.
        const QString attribute = FDefinitions->BoxTexts().value(DefCol::ATTR_007);
        if (attribute.isEmpty())
            FboParamDefinitionList->First();
        else
            FboParamDefinitionList->SetCurrentIndex(
                DefinitionCursorRow(ColumnTexts(FboParamDefinitionList, "ATTR_007"), attribute));
    }
    dsParamDefinitionListDataChange(nullptr);
}

// ---- Data changes ----

// What the value list was read for: a re-read for the same would read the
// same rows.
QString TListPage::ValueListKey()
{
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    if (!definition)
        return QStringLiteral("-");
    return QStringList{definition->GetFieldText("SIFRA007"), definition->GetFieldText("CLASS007"),
                       definition->GetFieldText("ATTR_007"),
                       QString::number(int(FHost.CriticalFilterChoice().ShowNonconsistentValues)),
                       QString::number(int(FOptions.ShowDeletedValues)), ContextKey(FHost.ListContext())}
        .join(QChar(0x1f));
}

// Called directly (no sender) it always re-reads the values; from the data
// source only when the current definition is another one: a cursor move and
// its data notification, or a re-sort, then read the values once.
void TListPage::dsParamDefinitionListDataChange(QObject* Sender)
{
    if (!Sender || !FboParamValueList || ValueListKey() != FValueListKey)
        RefreshValueList();
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    const TDefinitionActions actions =
        DefinitionActions(definition != nullptr, definition ? definition->GetFieldText("STAT_007") : QString());
    FActions.acEditDefinition->setEnabled(actions.acEditDefinition);
    FActions.acDeleteDefinition->setEnabled(actions.acDeleteDefinition);
    FActions.acEditDefinition->setText(actions.bbEditDefinitionCaption);
}

void TListPage::RefreshValueList()
{
    const TDbActionScope action(QString::fromUtf8("Branje seznama vrednosti ni uspelo."));
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    TPlBoList* previous = FboParamValueList;
    const QString order = previous ? previous->OrderText() : QString();
    const QString filter = previous ? previous->FilterText() : QString();
    const QString key = ValueListKey();

    // The new list is read before the old one goes: the grid is rebound once,
    // and a failed read leaves the old values shown (and due for a re-read).
    TPlBoList* list = nullptr;
    if (!definition) {
        // The empty list carries the order and the filter on to the next list,
        // as the value boxes still show them.
        list = bpParamValue().EmptyList(this);
        try {
            if (!order.isEmpty())
                list->OrderBy(order);
            if (!filter.isEmpty())
                list->SetFilterText(filter);
        } catch (...) {
            list->ReleaseBy(this);
            throw;
        }
    } else {
        TListRequest request;
        request.Where = BuildValueListCondition(definition->GetFieldText("SIFRA007"),
                                                definition->GetFieldText("CLASS007"),
                                                definition->GetFieldText("ATTR_007"),
                                                FHost.CriticalFilterChoice().ShowNonconsistentValues);
        request.Order = ValueListOrder(order);
        request.ShowDeleted = FOptions.ShowDeletedValues;
        list = bpParamValue().SelectList(this, request);
        try {
            if (!filter.isEmpty())
                list->SetFilterText(filter);
            FSIFRA107ForContext.clear();
            if (const TIContext* context = FHost.ListContext()) {
                // From the stored values as they are now, not from the
                // process-wide service, which another administrator's save
                // does not reach.
                TIVardenParameters stored(definition->Provider());
                TboParamValue* applying = stored.GetBoParamValue(
                    definition->GetFieldText("CLASS007"), definition->GetFieldText("ATTR_007"), *context);
                FSIFRA107ForContext = applying ? applying->GetFieldText("SIFRA107") : QString();
            }
        } catch (...) {
            list->ReleaseBy(this);
            throw;
        }
        // The cursor is placed before the grid sees the list, so the preview is filled once.
        const int sifraColumn = list->FieldIndex("SIFRA107");
        const int stationColumn = list->FieldIndex("WKSID107");
        std::vector<TValueRowKey> rows;
        rows.reserve(size_t(list->Count()));
        for (int row = 0; row < list->Count(); ++row)
            rows.push_back({list->CellText(row, sifraColumn).toLongLong(), list->CellText(row, stationColumn)});
        const std::optional<int> target = ValueCursorRow(rows, FbookmarkEditValue_SIFRA107,
                                                         FOptions.AutoLocateValueForComputer, FOptions.ComputerName);
        FbookmarkEditValue_SIFRA107 = -1;
        if (target)
            list->SetCurrentIndex(*target);
    }
    FboParamValueList = list;
    FValues->SetList(list);
    FValueListKey = key;
    BindValueList();
    if (previous)
        previous->ReleaseBy(this);
}

// Binds the value grid to the current value list with the data-change
// handler, and runs the handler once.
void TListPage::BindValueList()
{
    QObject::disconnect(FValueListDataChange);
    dsParamValueList->SetDataSet(FboParamValueList->GetDataSet());
    FValueListDataChange = connect(dsParamValueList, &TDataSource::DataChange, this,
                                   [this] { RunGuarded([this] { dsParamValueListDataChange(); }); });
    dsParamValueListDataChange();
}

void TListPage::dsParamValueListDataChange()
{
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    TplPerObject* value = FboParamValueList ? FboParamValueList->CurrObject() : nullptr;
    const TValueActions actions =
        ValueActions(definition != nullptr, definition ? definition->GetFieldText("STAT_007") : QString(),
                     value != nullptr, value ? value->GetFieldText("STAT_107") : QString());
    FActions.acEditValue->setEnabled(actions.acEditValue);
    FActions.acDeleteValue->setEnabled(actions.acDeleteValue);
    FActions.acDeleteAllValues->setEnabled(actions.acDeleteAllValues);
    FActions.acNewValue->setEnabled(actions.acNewValue);
    FActions.acEditValue->setText(actions.bbEditValueCaption);
    UpdateValuePreview();
}

void TListPage::ApplyValueFilter()
{
    FValues->CleanAllBoxes();
    if (!FboParamValueList)
        return;
    const QString text = ValueFilterText(BoxTexts<cValueFilterCount>(*FValues), FValues->AndChecked());
    QObject::disconnect(FValueListDataChange);
    {
        TBusyCursor busy;
        FboParamValueList->SetFilterText(text);
    }
    BindValueList();
}

void TListPage::ReleaseLists()
{
    QObject::disconnect(FDefinitionListDataChange);
    QObject::disconnect(FValueListDataChange);
    dsParamDefinitionList->SetDataSet(static_cast<IDataSetView*>(nullptr));
    dsParamValueList->SetDataSet(static_cast<IDataSetView*>(nullptr));
    FboCurrParamDefinition = nullptr;
    FDefinitions->SetList(nullptr);
    FValues->SetList(nullptr);
    Release(FboParamDefinitionList, this);
    Release(FboParamValueList, this);
}

// ---- The value filter row ----

void TListPage::sbExpandValuesFilterClick()
{
    paValuesFilter->setVisible(paValuesFilter->isHidden());
    // Image 0 of the up/down pair while the row shows, image 1 while hidden.
    const int image = ExpandValuesFilterImageIndex(!paValuesFilter->isHidden());
    sbExpandValuesFilter->setIcon(
        sbExpandValuesFilter->style()->standardIcon(image == 0 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    if (!paValuesFilter->isHidden())
        FValues->ArrangeFilterEdits();
}

void TListPage::ShowNonconsistentValueColumns(bool show)
{
    for (int column = ValCol::SIFRA007; column <= ValCol::ATTR_007; ++column)
        dbgParamValueList->SetColumnVisible(column, show);
    FValues->ArrangeFilterEdits();
    RefreshValueList();
}
