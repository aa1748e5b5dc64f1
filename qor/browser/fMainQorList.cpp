// The list page's lists: the definition query, the class and attribute
// pickers, the filter boxes and their AND/OR switches, sorting by a column
// title, and the value list that follows the definition cursor.
#include "fMainQor.h"

#include "Brokers.h"
#include "BusyCursor.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "ErrorDisplay.h"
#include "FilterConditions.h"
#include "FilterPopups.h"
#include "ListActions.h"
#include "ListColumns.h"
#include "ListQueries.h"
#include "ParamService.h"
#include "SortOrder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

namespace {
// Suspends a grid's updating from its dataset for a scope.
struct TControlsDisabled {
    // A null list is allowed: the guard then does nothing at either end. The dataset is not owned,
    // so the list must outlive the guard.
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
    // A copy would enable the controls twice for a single disable, so copying is ruled out.
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;
    TplDataSet* FDataSet;
};

// With nothing picked the result is an empty text, which is not the same as the "vsi" entry.
QString PickedText(const QComboBox* picker)
{
    return picker->currentIndex() < 0 ? QString() : picker->currentText();
}

QString PickedText(const QListWidget* picker)
{
    const QListWidgetItem* item = picker->currentItem();
    return item ? item->text() : QString();
}

// The texts of one column over the shown rows of a list, without creating
// the rows' objects.
QStringList ColumnTexts(const TPlBoList* list, const QString& field)
{
    QStringList texts;
    if (!list)
        return texts;
    // The column is looked up once, before the loop, as it is the same for each row.
    const int column = list->FieldIndex(field);
    texts.reserve(list->Count());
    for (int row = 0; row < list->Count(); ++row)
        texts.append(list->CellText(row, column));
    return texts;
}

// The texts come in the order of the boxes in the array, and the filter builders tell them apart
// by position. Places without a box stay empty, and boxes beyond N are left out.
template <size_t N> std::array<QString, N> BoxTexts(const TFilterArray& filters)
{
    std::array<QString, N> texts;
    for (size_t i = 0; i < N && i < filters.size(); ++i)
        texts[i] = filters[i].EditComponent->text();
    return texts;
}

bool Contains(const TFilterArray& filters, const QLineEdit* box)
{
    // Compares pointers, not texts: the question is which row the box itself belongs to.
    return std::any_of(filters.begin(), filters.end(), [box](const TFilter& f) { return f.EditComponent == box; });
}
} // namespace

// ---- Definition list ----

void TfmMainQOR::RefreshDefinitionList()
{
    TBusyCursor busy;
    if (FboParamDefinitionList) {
        // Disconnect first, so that unbinding does not run the handler on a list that is about to
        // go; then unbind, so the grid holds no released data; only then release.
        QObject::disconnect(FDefinitionListDataChange);
        // The cast gives the null pointer a type, which tells SetDataSet which kind of dataset is
        // meant.
        dsParamDefinitionList->SetDataSet(static_cast<IDataSetView*>(nullptr));
        FboCurrParamDefinition = nullptr;
        FboParamDefinitionList->ReleaseBy(this);
        FboParamDefinitionList = nullptr;
    }
    // Deleted rows are selected by the condition, not by the broker.
    bpParamDefinition().SetShowDeleted(true);
    const QString where =
        BuildDefinitionWhere(FSettingsQOR.bShowDeletedValues, cbPodvojeneDefinicije->isChecked(),
                             cbPodvojeneVrednosti->isChecked(), cbBrisaneDefinicije->isChecked(),
                             cbNekonsistentneVrednosti->isChecked());
    FboParamDefinitionList = bpParamDefinition().SelectList(this, where, cDefinitionListOrder, true, false);
    // Runs before the list is bound, so the grid first sees it already filtered. The call goes on
    // through both pickers to ApplyDefinitionFilter, which also reads the values. A refresh
    // therefore puts the class picker back to "vsi" and the attribute picker to its first row.
    FillClassFilter(cPickAll);
    // Leaves one connection at most, whatever happened during the filter pass; disconnecting an
    // empty connection does no harm.
    QObject::disconnect(FDefinitionListDataChange);
    dsParamDefinitionList->SetDataSet(FboParamDefinitionList->GetDataSet());
    FDefinitionListDataChange =
        connect(dsParamDefinitionList, &TDataSource::DataChange, this,
                [this] {
                    // Notifications that arrive while the flag is set are dropped, not kept for
                    // later. Whoever sets it has to call the handler afterwards, as
                    // ApplyDefinitionFilter does.
                    if (!FHoldDefinitionDataChange)
                        RunGuarded([this] { dsParamDefinitionListDataChange(dsParamDefinitionList); });
                });
    // As the data source would: the values of the first definition were just read by the filter.
    dsParamDefinitionListDataChange(dsParamDefinitionList);
}

void TfmMainQOR::FillClassFilter(const QString& classText)
{
    const QStringList items = ClassPickerItems(ColumnTexts(FboParamDefinitionList, "CLASS007"));
    {
        // Clearing, filling and selecting would each send a change signal and filter the list
        // again. They are blocked, and the handler is called once below.
        const QSignalBlocker blocker(cbClass007);
        cbClass007->clear();
        cbClass007->addItems(items);
        cbClass007->setCurrentIndex(ClassPickerIndex(items, classText));
    }
    cbClass007Change(cbClass007);
}

// Second step of the chain from class to attribute to filter. A change of class always puts the
// attribute back to the first row, since the old attribute may not exist in the new class.
void TfmMainQOR::cbClass007Change(QObject*)
{
    const QString picked = PickedText(cbClass007);
    QStringList items{cPickAll};
    // With "vsi" no definition matches: the walk is not needed.
    if (picked != cPickAll)
        items = AttributePickerItems(picked, ColumnTexts(FboParamDefinitionList, "CLASS007"),
                                     ColumnTexts(FboParamDefinitionList, "ATTR_007"));
    {
        // Blocked for the same reason as the class picker: the refill should end in one filter
        // pass, started by the call below.
        const QSignalBlocker blocker(lbFilterAttribute);
        lbFilterAttribute->clear();
        lbFilterAttribute->addItems(items);
        lbFilterAttribute->setCurrentRow(0);
    }
    lbFilterAttributeClick(lbFilterAttribute);
}

void TfmMainQOR::lbFilterAttributeClick(QObject*)
{
    ApplyDefinitionFilter();
}

void TfmMainQOR::ApplyDefinitionFilter()
{
    // -1 stands for no bookmark. The values read after a new filter should not look for a value
    // bookmarked earlier.
    FbookmarkEditValue_SIFRA107 = -1;
    // Done before the check for a list, so the boxes show cleaned texts even when there is nothing
    // to filter.
    for (const TFilter& filter : FDefinitionFilterEdits)
        CleanFilterText(filter.EditComponent);
    if (!FboParamDefinitionList)
        return;
    const QString text =
        DefinitionFilterText(PickedText(cbClass007), PickedText(lbFilterAttribute),
                             BoxTexts<cDefinitionFilterCount>(FDefinitionFilterEdits),
                             miParamDefinitions_FilterAnd->isChecked());
    {
        TBusyCursor busy;
        // The values are read once, for the definition the cursor ends on.
        const QScopedValueRollback hold(FHoldDefinitionDataChange, true);
        {
            // The inner scope ends before the cursor moves, so the grid is updating again by then,
            // while the hold flag still keeps the values from being read.
            TControlsDisabled suspended(FboParamDefinitionList);
            FboParamDefinitionList->SetFilterText(text);
        }
        // The cursor goes to the first definition of the typed attribute, or to the first one.
        if (Edit3->text().isEmpty())
            FboParamDefinitionList->First();
        else
            FboParamDefinitionList->SetCurrentIndex(
                DefinitionCursorRow(ColumnTexts(FboParamDefinitionList, "ATTR_007"), Edit3->text()));
    }
    // Outside the hold, and with a null sender, so the values are read again even if the cursor
    // ended on the same definition.
    dsParamDefinitionListDataChange(nullptr);
}

// ---- Filter boxes ----

void TfmMainQOR::CleanFilterText(QLineEdit* box)
{
    // The leading colons pick the free function that works on text; without them the name would
    // find this member, which takes a box.
    const TCleanedFilterText cleaned = ::CleanFilterText(box->text());
    if (!cleaned.Changed)
        return;
    // Reached only when the text differs, as setText would otherwise throw away the cursor
    // position and undo history for nothing.
    box->setText(cleaned.Text);
    box->setCursorPosition(int(cleaned.Text.size()));
}

// The row object gets the text as it was on entry; FilterEditDone later asks the same object
// whether the list has to be filtered.
void TfmMainQOR::EditEnter(QLineEdit* box)
{
    if (Contains(FDefinitionFilterEdits, box))
        FDefinitionFilterRow.EditEnter(box->text());
    else if (Contains(FValueFilterEdits, box))
        FValueFilterRow.EditEnter(box->text());
}

void TfmMainQOR::EditExit(QLineEdit* box)
{
    FilterEditDone(box);
}

// The text is cleaned first, so the remembered text and the one given to the row object are both
// the cleaned one. A box that is in neither row is cleaned and remembered but filters nothing.
void TfmMainQOR::FilterEditDone(QLineEdit* box)
{
    CleanFilterText(box);
    FFilterPopups->RememberFilterText(box);
    if (Contains(FDefinitionFilterEdits, box)) {
        if (FDefinitionFilterRow.FilterEditDone(box->text()).Filter)
            ApplyDefinitionFilter();
    } else if (Contains(FValueFilterEdits, box)) {
        if (FValueFilterRow.FilterEditDone(box->text()).Filter)
            ApplyValueFilter();
    }
}

// ---- AND/OR ----

void TfmMainQOR::sbParamDefinitions_FilterAndOrClick(QObject*)
{
    // Opens just under the button. popup returns at once; the choice is dealt with in
    // miParamsDefinition_Filter_Click.
    pmParamDefinitions_FilterAndOr->popup(
        sbParamDefinitions_FilterAndOr->mapToGlobal(sbParamDefinitions_FilterAndOr->rect().bottomLeft()));
}

void TfmMainQOR::sbParamValues_FilterAndOrClick(QObject*)
{
    pmParamValues_FilterAndOr->popup(
        sbParamValues_FilterAndOr->mapToGlobal(sbParamValues_FilterAndOr->rect().bottomLeft()));
}

void TfmMainQOR::miParamsDefinition_Filter_Click(QAction* item)
{
    const bool andChecked = item == miParamDefinitions_FilterAnd;
    // Both marks are set outright because a click toggles a checkable action: choosing AND when it
    // is already checked would clear it and leave neither checked. They must be right before the
    // filter call, which reads the AND mark.
    miParamDefinitions_FilterAnd->setChecked(andChecked);
    miParamDefinitions_FilterOr->setChecked(!andChecked);
    sbParamDefinitions_FilterAndOr->setText(FilterAndOrCaption(andChecked));
    ApplyDefinitionFilter();
}

void TfmMainQOR::miParamsValues_Filter_Click(QAction* item)
{
    const bool andChecked = item == miParamValues_FilterAnd;
    miParamValues_FilterAnd->setChecked(andChecked);
    miParamValues_FilterOr->setChecked(!andChecked);
    sbParamValues_FilterAndOr->setText(FilterAndOrCaption(andChecked));
    ApplyValueFilter();
}

// ---- Sorting ----

void TfmMainQOR::dbgParamDefinitionListTitleClick(int column)
{
    // The title index is checked against the current columns before it is used, so a click outside
    // them sorts nothing.
    if (!FboParamDefinitionList || column < 0 || column >= dbgParamDefinitionList->ColumnCount())
        return;
    TBusyCursor busy;
    const QString field = SortFieldOfTitle(TListGrid::Definitions, dbgParamDefinitionList->Column(column).FieldName);
    // The new order is worked out from the present one as well as from the field, so a second
    // click on a title need not give the same order as the first.
    FboParamDefinitionList->OrderBy(NextSortOrder(FboParamDefinitionList->OrderText(), field));
    dbgParamDefinitionList->TitleHeader()->viewport()->update();
}

void TfmMainQOR::dbgParamValueListTitleClick(int column)
{
    dbgParamValueList->viewport()->update();
    if (!FboParamValueList || column < 0 || column >= dbgParamValueList->ColumnCount())
        return;
    TBusyCursor busy;
    const QString field = SortFieldOfTitle(TListGrid::Values, dbgParamValueList->Column(column).FieldName);
    FboParamValueList->OrderBy(NextSortOrder(FboParamValueList->OrderText(), field));
    dbgParamValueList->TitleHeader()->viewport()->update();
}

// ---- Data changes ----

// What the value list was read for: a re-read for the same would read the
// same rows.
QString TfmMainQOR::ValueListKey()
{
    // Everything the value query depends on has to be in the key: the three definition fields, the
    // inconsistent-values box and the deleted-values setting. A new input to the query that is
    // missing here would leave old rows on screen. Sort order and filter text are left out,
    // because RefreshValueList carries them over. The separator keeps "A" and "BC" apart from "AB"
    // and "C".
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    if (!definition)
        return QStringLiteral("-");
    return QStringList{definition->GetFieldText("SIFRA007"), definition->GetFieldText("CLASS007"),
                       definition->GetFieldText("ATTR_007"),
                       QString::number(int(cbShowNonconsistentValues->isChecked())),
                       QString::number(int(FSettingsQOR.bShowDeletedValues))}
        .join(QChar(0x1f));
}

// Called directly (no sender) it always re-reads the values; from the data
// source only when the current definition is another one: a cursor move and
// its data notification, or a re-sort, then read the values once.
void TfmMainQOR::dsParamDefinitionListDataChange(QObject* Sender)
{
    if (!Sender || !FboParamValueList || ValueListKey() != FValueListKey)
        RefreshValueList();
    // The actions are updated even when the values were not read again, because the status of the
    // same definition may have changed.
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    const TDefinitionActions actions =
        DefinitionActions(definition != nullptr, definition ? definition->GetFieldText("STAT_007") : QString());
    acEditDefinition->setEnabled(actions.acEditDefinition);
    acDeleteDefinition->setEnabled(actions.acDeleteDefinition);
    acEditDefinition->setText(actions.bbEditDefinitionCaption);
}

void TfmMainQOR::RefreshValueList()
{
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    TPlBoList* previous = FboParamValueList;
    // Taken from the old list before it goes, so the user's sorting and filter survive a move to
    // another definition. The first time both are empty.
    const QString order = previous ? previous->OrderText() : QString();
    const QString filter = previous ? previous->FilterText() : QString();
    // Stored in FValueListKey only after the read has succeeded. If it fails the old key stays,
    // differs from the new definition's, and the next notification tries again.
    const QString key = ValueListKey();
    bpParamValue().SetShowDeleted(FSettingsQOR.bShowDeletedValues);

    // The new list is read before the old one goes: the grid is rebound once,
    // and a failed read leaves the old values shown (and due for a re-read).
    TPlBoList* list = nullptr;
    if (!definition) {
        // An empty list rather than a null pointer, so BindValueList can bind it like any other.
        list = bpParamValue().EmptyList(this);
    } else {
        const QString condition =
            BuildValueListCondition(definition->GetFieldText("SIFRA007"), definition->GetFieldText("CLASS007"),
                                    definition->GetFieldText("ATTR_007"), cbShowNonconsistentValues->isChecked());
        list = bpParamValue().SelectList(this, condition, ValueListOrder(order), true, false);
        // The new list is not yet in a member, so a failure here has to release it before the
        // exception goes on.
        try {
            if (!filter.isEmpty())
                list->SetFilterText(filter);
            if (FContext) {
                TboParamValue* applying = IVardenParameters().GetBoParamValue(
                    definition->GetFieldText("CLASS007"), definition->GetFieldText("ATTR_007"), *FContext);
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
        // A number column that does not hold a number gives 0 as its key.
        for (int row = 0; row < list->Count(); ++row)
            rows.push_back({list->CellText(row, sifraColumn).toLongLong(), list->CellText(row, stationColumn)});
        // Uses the bookmarked value, the auto-locate setting and the name of this computer.
        // Without a target the cursor stays where the new list has it.
        const std::optional<int> target =
            ValueCursorRow(rows, FbookmarkEditValue_SIFRA107,
                           FSettingsQOR.bParamList_AutoLocate_Value_For_Computer, GetLocalComputerName());
        // The bookmark serves one read only; the next definition starts without it.
        FbookmarkEditValue_SIFRA107 = -1;
        if (target)
            list->SetCurrentIndex(*target);
    }
    FboParamValueList = list;
    FValueListKey = key;
    // Has to come before the release below: until it runs, the data source still points to the
    // previous list's dataset.
    BindValueList();
    if (previous)
        previous->ReleaseBy(this);
}

// Binds the value grid to the current value list with the data-change
// handler, and runs the handler once.
void TfmMainQOR::BindValueList()
{
    // Disconnected before the dataset is set, so binding does not run the handler as well as the
    // call at the end, and repeated binding does not pile up connections.
    QObject::disconnect(FValueListDataChange);
    dsParamValueList->SetDataSet(FboParamValueList->GetDataSet());
    FValueListDataChange =
        connect(dsParamValueList, &TDataSource::DataChange, this,
                [this] { RunGuarded([this] { dsParamValueListDataChange(dsParamValueList); }); });
    dsParamValueListDataChange(nullptr);
}

// Both cursors count: the actions depend on the status of the definition and of the value. A
// missing record is passed as false with an empty status. The sender is not used.
void TfmMainQOR::dsParamValueListDataChange(QObject*)
{
    TplPerObject* definition = FboParamDefinitionList ? FboParamDefinitionList->CurrObject() : nullptr;
    TplPerObject* value = FboParamValueList ? FboParamValueList->CurrObject() : nullptr;
    const TValueActions actions =
        ValueActions(definition != nullptr, definition ? definition->GetFieldText("STAT_007") : QString(),
                     value != nullptr, value ? value->GetFieldText("STAT_107") : QString());
    acEditValue->setEnabled(actions.acEditValue);
    acDeleteValue->setEnabled(actions.acDeleteValue);
    acDeleteAllValues->setEnabled(actions.acDeleteAllValues);
    acNewValue->setEnabled(actions.acNewValue);
    acEditValue->setText(actions.bbEditValueCaption);
    UpdateValuePreview();
}

void TfmMainQOR::ApplyValueFilter()
{
    for (const TFilter& filter : FValueFilterEdits)
        CleanFilterText(filter.EditComponent);
    if (!FboParamValueList)
        return;
    const QString text =
        ValueFilterText(BoxTexts<cValueFilterCount>(FValueFilterEdits), miParamValues_FilterAnd->isChecked());
    // Filtering would set off the handler along the way. BindValueList connects it again and runs
    // it once, so the preview is filled a single time.
    QObject::disconnect(FValueListDataChange);
    {
        TBusyCursor busy;
        FboParamValueList->SetFilterText(text);
    }
    BindValueList();
}

// ---- The value filter row ----

void TfmMainQOR::sbExpandValuesFilterClick(QObject*)
{
    // isHidden tells only whether the row itself was hidden, while isVisible is also false when a
    // parent is not shown. The toggle and the arrow therefore work from the row's own state.
    paValuesFilter->setVisible(paValuesFilter->isHidden());
    // Image 0 of the up/down pair while the row shows, image 1 while hidden.
    const int image = ExpandValuesFilterImageIndex(!paValuesFilter->isHidden());
    sbExpandValuesFilter->setIcon(style()->standardIcon(image == 0 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    // Boxes are placed when the row opens, since the grid's columns may have changed while it was
    // hidden.
    if (!paValuesFilter->isHidden())
        ArrangeValueFilterEdits();
}
