// What the definition editor does: opening, the checklist, the counters, the
// class combo, OK with the values' dependencies, cancel and delete.
#include "ReadOnlyLook.h"
#include "DefinitionEditor.h"

#include "BoList.h"
#include "Brokers.h"
#include "ConcurrentChange.h"
#include "DBControls.h"
#include "DataSets.h"
#include "DataSource.h"
#include "DatabaseProvider.h"
#include "DependencyMask.h"
#include "EditorControls.h"
#include "EditorHost.h"
#include "ErrorDisplay.h"
#include "IErrors.h"

#include <QAction>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace EditorControls;

TDefinitionEditor::~TDefinitionEditor()
{
    LetGo();
}

void TDefinitionEditor::Connect()
{
    FollowFocusColour(clbDEPEN007);
    connect(clbDEPEN007, &QListWidget::itemChanged, this, [this] { RunGuarded([this] { clbDEPEN007Click(); }); });
    connect(dbeATTR_007, &QLineEdit::textChanged, this, [this] { dbeATTR_007Change(); });
    connect(dbeDESC_007, &QLineEdit::textChanged, this, [this] { dbeDESC_007Change(); });
    dbcbCLASS007->installEventFilter(this);
}

bool TDefinitionEditor::eventFilter(QObject* watched, QEvent* event)
{
    // A popup of the combo's own takes the focus without leaving the control.
    if (watched == dbcbCLASS007 && event->type() == QEvent::FocusOut && FboCurrParamDefinition &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        RunGuarded([this] { dbcbCLASS007Exit(); });
    return QObject::eventFilter(watched, event);
}

EditorRules::TChecklist TDefinitionEditor::Checklist() const
{
    return ReadChecklist(clbDEPEN007);
}

void TDefinitionEditor::SetChecklist(const EditorRules::TChecklist& checklist)
{
    WriteChecklist(clbDEPEN007, checklist);
}

void TDefinitionEditor::Take(TboParamDefinition* definition)
{
    if (definition == FboCurrParamDefinition)
        return;
    LetGo();
    FboCurrParamDefinition = definition;
    if (definition && !definition->IsHeldBy(this))
        definition->AddHolder(this);
}

void TDefinitionEditor::LetGo()
{
    TboParamDefinition* definition = FboCurrParamDefinition;
    FboCurrParamDefinition = nullptr;
    if (definition)
        definition->ReleaseBy(this);
}

// ---- Opening ----

void TDefinitionEditor::acEditDefinitionExecute()
{
    // A list that failed to read has no row to edit.
    auto* definition = dynamic_cast<TboParamDefinition*>(CurrentObject(FHost.EditorDefinitionList()));
    if (!definition)
        return;
    FHost.FocusGridAndRemember(FHost.DefinitionGrid());
    FbookmarkEditDefinition_SIFRA007 = definition->GetFieldText("SIFRA007").toInt();
    TplPerObject* value = CurrentObject(FHost.EditorValueList());
    FHost.SetValueBookmark(value ? value->GetFieldText("SIFRA107").toInt() : 0);
    Take(definition);
    SeeStoredValues();
    ShowDefinitionEditor();
}

void TDefinitionEditor::SeeStoredValues()
{
    TboParamDefinition* definition = FboCurrParamDefinition;
    FSeenValues = definition && !definition->IsNewObject()
                      ? ParameterWrites::StoredValuesOf(definition->Provider(), definition->Key())
                      : ParameterWrites::TStoredValues{};
}

void TDefinitionEditor::acNewDefinitionExecute()
{
    FHost.FocusGridAndRemember(FHost.DefinitionGrid());
    TboParamDefinition* definition = bpParamDefinition().NewObject(this);
    // The broker's hold is the editor's own.
    Take(definition);
    FSeenValues.clear();
    // What the settings fill in is the new row's start, not an edit: an
    // untouched new definition is not "changed". The checklist shows the
    // mask that will be stored.
    definition->SetLoadedField(definition->FieldIndex("DEPEN007"), TDependencyMask::cDefault);
    const TEditorOptions& options = FHost.EditorOptions();
    if (options.ParamDefinition_FillApplicationWithDefault)
        definition->SetLoadedField(definition->FieldIndex("APP__007"), options.DefaultApplicationForNewDefinition);
    ShowDefinitionEditor();
}

void TDefinitionEditor::ShowDefinitionEditor()
{
    TboParamDefinition* definition = FboCurrParamDefinition;
    FSource->SetDataSet(definition->GetDataSet());
    SetChecklist(EditorRules::FillDependencyChecklist(Checklist(), definition->GetFieldText("DEPEN007"), "1111"));
    QStringList classes = FHost.ClassFilterItems();
    if (!classes.isEmpty())
        classes.removeFirst();
    {
        // The item list changes; the field keeps its class.
        const QString current = definition->GetFieldText("CLASS007");
        dbcbCLASS007->blockSignals(true);
        dbcbCLASS007->clear();
        dbcbCLASS007->addItems(classes);
        dbcbCLASS007->blockSignals(false);
        dbcbCLASS007->Refresh();
        if (dbcbCLASS007->currentText() != current)
            dbcbCLASS007->setEditText(current);
    }
    const bool deleted = definition->GetFieldText("STAT_007") == "0";
    FActions.acOKDefinition->setEnabled(!deleted);
    lblParameterDefinitionIsDeleted->setVisible(deleted);
    // A deleted definition is only looked at, and looks it.
    for (QWidget* field : {static_cast<QWidget*>(dbeDefAPP__007), static_cast<QWidget*>(dbeATTR_007),
                           static_cast<QWidget*>(dbeDESC_007), static_cast<QWidget*>(dbmDefinitionDescription)})
        ShowReadOnly(field, deleted);
    if (dbcbCLASS007->lineEdit())
        ShowReadOnly(dbcbCLASS007->lineEdit(), deleted);
    UpdateMaxCharsLabel(labelAtributMaxCharsLeft, dbeATTR_007);
    UpdateMaxCharsLabel(labelShortDescMaxCharsLeft, dbeDESC_007);
    FHost.ShowEditorPage(FPage);
}

// ---- Controls ----

void TDefinitionEditor::clbDEPEN007Click()
{
    if (!FboCurrParamDefinition)
        return;
    FboCurrParamDefinition->SetFieldText("DEPEN007", EditorRules::MaskOfChecks(Checklist().Checked));
}

void TDefinitionEditor::UpdateMaxCharsLabel(QLabel* label, const QWidget* edit)
{
    const auto* line = static_cast<const QLineEdit*>(edit);
    label->setText(EditorRules::MaxCharsLabelText(int(line->text().size()), line->maxLength()));
}

void TDefinitionEditor::dbeATTR_007Change()
{
    UpdateMaxCharsLabel(labelAtributMaxCharsLeft, dbeATTR_007);
}

void TDefinitionEditor::dbeDESC_007Change()
{
    UpdateMaxCharsLabel(labelShortDescMaxCharsLeft, dbeDESC_007);
}

void TDefinitionEditor::dbcbCLASS007Exit()
{
    QStringList items;
    for (int i = 0; i < dbcbCLASS007->count(); ++i)
        items << dbcbCLASS007->itemText(i);
    const QString typed = dbcbCLASS007->currentText();
    const int match = EditorRules::MatchingItemIgnoringCase(items, typed);
    if (match >= 0 && items[match] != typed && FboCurrParamDefinition) {
        FboCurrParamDefinition->SetFieldText("CLASS007", items[match]);
        dbcbCLASS007->setEditText(items[match]);
    }
}

// ---- OK ----

void TDefinitionEditor::acOKDefinitionExecute()
{
    const TDbActionScope action(QString::fromUtf8("Shranjevanje definicije ni uspelo."));
    if (!FboCurrParamDefinition || FboCurrParamDefinition->GetFieldText("STAT_007") == "0")
        return;
    // A parameter is named by its class and attribute.
    for (const auto& [field, caption] : {std::pair{"CLASS007", "Razred"}, std::pair{"ATTR_007", "Atribut"}})
        if (FboCurrParamDefinition->GetFieldText(field).trimmed().isEmpty())
            throw EValidationError(EditorTexts::cFieldEmpty.arg(caption));
    if (FboCurrParamDefinition->IsNewObject()) {
        SaveNewDefinition();
        return;
    }
    try {
        CheckValueDependencies();
    } catch (const EConcurrentChange& change) {
        // Nothing was written; the editor stays open.
        ResolveConcurrentChange(change);
        return;
    }
    LocateDefinitionBookmark();
}

void TDefinitionEditor::ResolveConcurrentChange(const EConcurrentChange& change)
{
    TboParamDefinition* definition = FboCurrParamDefinition;
    // The refused row is the definition or one of its values as stored: the
    // editor holds no text of a value, so every newer text is shown.
    const bool own = definition->IsRowOf(change);
    const auto ownText = [&](const QString& field) {
        return own ? ConflictRules::OwnTextOf(*definition, field) : QString();
    };
    switch (AskAboutConcurrentChange(change, ownText)) {
    case TConflictChoice::KeepEditing:
        return;
    case TConflictChoice::ReapplyOwnEdits:
        if (own)
            definition->TakeNewerBase(change);
        break;
    case TConflictChoice::DropOwnEdits:
        definition->CancelData();
        if (own)
            definition->TakeNewerRow(change);
        break;
    }
    // The values as they are now are the ones the next OK is checked against.
    SeeStoredValues();
    ShowDefinitionEditor();
}

void TDefinitionEditor::SaveNewDefinition()
{
    TboParamDefinition* definition = FboCurrParamDefinition;
    {
        TSuspendedGrid suspended(FHost.EditorDefinitionList());
        definition->SaveData();
    }
    const QString classText = definition->GetFieldText("CLASS007");
    FbookmarkEditDefinition_SIFRA007 = definition->GetFieldText("SIFRA007").toInt();
    LetGo();
    FHost.ReloadParameterService();
    ReturnToList(classText);
}

bool TDefinitionEditor::CheckValueDependencies()
{
    const QString highest = FboCurrParamDefinition->GetFieldText("DEPEN007");
    std::set<qint64> breaking;
    for (const ParameterWrites::TStoredValue& value : FSeenValues)
        if (!TDependencyMask::InAccordance(value.Mask, highest))
            breaking.insert(value.Key);
    if (!breaking.empty() && !AskYes(EditorTexts::cInconsistentValuesQuestion, true))
        return false;
    SaveDefinitionWithValues(breaking);
    return true;
}

void TDefinitionEditor::SaveDefinitionWithValues(const std::set<qint64>& remove)
{
    TboParamDefinition* definition = FboCurrParamDefinition;
    const QString classText = definition->GetFieldText("CLASS007");
    {
        TSuspendedGrid suspended(FHost.EditorDefinitionList());
        // All of it lands or none does: a failure rolls the database back and
        // puts the definition back as it was, edits included.
        ParameterWrites::SaveDefinitionWithValues(*definition, FSeenValues, remove);
    }
    // The lists are read again: the cursor stays on the saved definition.
    if (FbookmarkEditDefinition_SIFRA007 == -1)
        FbookmarkEditDefinition_SIFRA007 = definition->GetFieldText("SIFRA007").toInt();
    LetGo();
    FHost.ReloadParameterService();
    ReturnToList(classText);
}

// The lists are read again, so that duplicate colours and the class picker
// show the saved data; the cursor goes back to the edited definition.
void TDefinitionEditor::ReturnToList(const QString& classText)
{
    FHost.ShowListPage();
    FHost.RefreshDefinitionList();
    FHost.FillClassFilter(classText);
    LocateDefinitionBookmark();
}

void TDefinitionEditor::LocateDefinitionBookmark()
{
    if (FbookmarkEditDefinition_SIFRA007 == -1)
        return;
    TPlBoList* definitions = FHost.EditorDefinitionList();
    if (definitions && !definitions->GetDataSet()->Locate("SIFRA007", QString::number(FbookmarkEditDefinition_SIFRA007)))
        definitions->First();
    FbookmarkEditDefinition_SIFRA007 = -1;
}

// ---- Cancel ----

bool TDefinitionEditor::AskSaveChangedDefinition()
{
    // A deleted definition is only looked at: it is never offered for saving.
    if (!FboCurrParamDefinition || !FboCurrParamDefinition->IsModified() ||
        FboCurrParamDefinition->GetFieldText("STAT_007") == "0")
        return true;
    if (!AskYes(EditorTexts::cDefinitionChanged, true))
        return true;
    acOKDefinitionExecute();
    return false;
}

void TDefinitionEditor::acCancelDefinitionExecute()
{
    if (!AskSaveChangedDefinition())
        return;
    const qint32 valueBookmark = FHost.ValueBookmark();
    {
        TSuspendedGrid suspended(FHost.EditorDefinitionList());
        if (FboCurrParamDefinition)
            FboCurrParamDefinition->CancelData();
        // A new definition was never saved: letting go frees it.
        LetGo();
        FHost.ShowListPage();
    }
    FHost.SetValueBookmark(valueBookmark);
    FHost.DefinitionListDataChange();
}

// ---- Delete ----

void TDefinitionEditor::acDeleteDefinitionExecute()
{
    TplPerObject* definition = CurrentObject(FHost.EditorDefinitionList());
    if (!definition) {
        FHost.DefinitionGrid()->setFocus();
        return;
    }
    if (AskYes(EditorTexts::cDeleteDefinition, false)) {
        const QString classText = definition->GetFieldText("CLASS007");
        try {
            // Every value the definition has as stored goes with it, whatever the value list shows.
            TPlBoList* values = FHost.EditorValueList();
            ParameterWrites::DeleteDefinitionWithValues(
                *definition, values ? ParameterWrites::ListedValuesOf(*values, definition->Key())
                                    : ParameterWrites::TStoredValues{});
        } catch (const EConcurrentChange& change) {
            // Nothing was deleted; the lists show the newer rows.
            TellDeleteRefused(change, {definition});
            FHost.RefreshDefinitionList();
            FHost.DefinitionGrid()->setFocus();
            return;
        }
        FHost.ReloadParameterService();
        FHost.RefreshDefinitionList();
        FHost.FillClassFilter(classText);
    }
    FHost.DefinitionGrid()->setFocus();
}
