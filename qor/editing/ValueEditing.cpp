// What the value editor does: opening, the checklist and the fields it
// governs, the organisation combo, the user code and its look-up, saving with
// the duplicate search, cancel, save as default and the deletes.
#include "ReadOnlyLook.h"
#include "ValueEditor.h"

#include "BoList.h"
#include "Brokers.h"
#include "ConcurrentChange.h"
#include "DBControls.h"
#include "DataSets.h"
#include "DataSource.h"
#include "DatabaseProvider.h"
#include "DelimitedTextViewer.h"
#include "EditorControls.h"
#include "EditorHost.h"
#include "ErrorDisplay.h"
#include "IErrors.h"
#include "Login.h"
#include "LookupUsersDialog.h"
#include "MessageDlg.h"
#include "Sifranti.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace EditorControls;

namespace {
// The code is bound as a parameter, so what the user types never becomes part of the statement.
const char* const cSqlUserName = "select USERDEF2 from osys.ISEC_USERS where USERDEF1 = :USERDEF1";

// The fields the mask governs, in the order they are checked, with the
// position of the mask that governs them and their caption.
struct TGoverned {
    int Position;
    const char* Field;
    const char* Caption;
};
// Position 1 governs two fields, so a value that depends on the organisation needs both its type
// and its code. With the mask "0100" a save requires TIP__X31 and SIFRAX31 and empties the other
// three.
const TGoverned cGoverned[] = {{0, "USERDEF1", "Uporabnik"},
                               {1, "TIP__X31", "Tip organizacije"},
                               {1, "SIFRAX31", "Šifra organizacije"},
                               {2, "WKSID107", "Postaja"},
                               {3, "APP__007", "Aplikacija"}};
} // namespace

// The value and the definition are held in this editor's name, so the holds are given back before
// it is gone.
TValueEditor::~TValueEditor()
{
    LetGo();
}

// Handlers can throw, as clbDEPEN107ClickCheck does on a refused mask, so each slot calls its
// handler through RunGuarded.
void TValueEditor::Connect()
{
    FollowFocusColour(clbDEPEN107);
    connect(clbDEPEN107, &QListWidget::itemChanged, this, [this] { RunGuarded([this] { clbDEPEN107ClickCheck(); }); });
    // The activated signal is sent for the user's choice only. Code that sets the combo's index
    // has to call cbOrganizationChange itself, as ShowValueEditor and clbDEPEN107ClickCheck do.
    connect(cbOrganization, &QComboBox::activated, this, [this] { RunGuarded([this] { cbOrganizationChange(); }); });
    // The textChanged signal also fires for text set by code, so the name beside the edit follows
    // every change of the code and not just typing.
    connect(dbeUSERDEF1, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { dbeUSERDEF1Change(); }); });
    connect(btnLookupUser, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnLookupUserClick(); }); });
    dbeUSERDEF1->installEventFilter(this);
}

bool TValueEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only a move to another control of the window leaves the code; a popup,
    // another application or a closing window does not.
    if (watched == dbeUSERDEF1 && event->type() == QEvent::FocusOut && FboCurrParamValue && FPage->isVisible()) {
        // A FocusOut event is always a QFocusEvent, so the cast holds. Qt has already moved the
        // focus when it sends this event, so focusWidget is the control being entered.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* next = QApplication::focusWidget();
        if (next && next->window() == FPage->window() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason)
            RunGuarded([this, next] { dbeUSERDEF1Exit(next); });
    }
    // The event is passed on in every case, so the edit still handles its own loss of focus.
    return QObject::eventFilter(watched, event);
}

EditorRules::TChecklist TValueEditor::Checklist() const
{
    return ReadChecklist(clbDEPEN107);
}

// Moves the editor's hold from the old definition to the new one. Taking the same definition again
// returns early, so its hold is neither doubled nor dropped.
void TValueEditor::TakeDefinition(TboParamDefinition* definition)
{
    if (definition == FboCurrParamDefinition)
        return;
    if (FboCurrParamDefinition)
        FboCurrParamDefinition->ReleaseBy(this);
    FboCurrParamDefinition = definition;
    if (definition)
        definition->AddHolder(this);
}

// The new value is held before the previous one is released. A value that already counts this
// editor as a holder, like one from NewObject, gets no second hold, so the single ReleaseBy
// balances it.
void TValueEditor::SetCurrParamValue(TboParamValue* value)
{
    if (value == FboCurrParamValue)
        return;
    TboParamValue* previous = FboCurrParamValue;
    FboCurrParamValue = value;
    if (value && !value->IsHeldBy(this))
        value->AddHolder(this);
    if (previous)
        previous->ReleaseBy(this);
}

// May be called repeatedly: with nothing held both setters see nullptr against nullptr and return,
// so the destructor can run it after ReturnToList already has.
void TValueEditor::LetGo()
{
    SetCurrParamValue(nullptr);
    TakeDefinition(nullptr);
}

// A STAT_107 of "0" marks a deleted value. With no value open the answer is false, so callers have
// to test for a value separately.
bool TValueEditor::ViewOnly() const
{
    return FboCurrParamValue && FboCurrParamValue->GetFieldText("STAT_107") == "0";
}

// ---- Opening ----

void TValueEditor::acEditValueExecute()
{
    // The cast gives nullptr for a missing object as well as for one of another type, so the test
    // below covers both.
    auto* definition = dynamic_cast<TboParamDefinition*>(CurrentObject(FHost.EditorDefinitionList()));
    auto* value = dynamic_cast<TboParamValue*>(CurrentObject(FHost.EditorValueList()));
    // A list that failed to read has no row to edit.
    if (!definition || !value)
        return;
    FHost.FocusGridAndRemember(FHost.ValueGrid());
    FHost.SetValueBookmark(value->GetFieldText("SIFRA107").toInt());
    FCurrValueParameters = {};
    TakeDefinition(definition);
    SetCurrParamValue(value);
    frDelimitedTextViewer->SetEditableText(value->GetParamValue());
    // The snapshot ValueWasChanged compares with. It is taken before ShowValueEditor, whose
    // controls can write into the value's fields.
    FCurrValueParameters = TCurrValueParameters::FromValue(*value);
    ShowValueEditor();
}

void TValueEditor::acNewValueExecute()
{
    auto* definition = dynamic_cast<TboParamDefinition*>(CurrentObject(FHost.EditorDefinitionList()));
    // Unlike editing, a new value needs only a current definition; the value list may be empty.
    if (!definition)
        return;
    FHost.FocusGridAndRemember(FHost.ValueGrid());
    TakeDefinition(definition);
    TboParamValue* value = bpParamValue().NewObject(this, *definition);
    // The broker's hold is the editor's own.
    SetCurrParamValue(value);
    // A new value is measured against an empty snapshot, so a default application filled in below
    // already counts as a change. The empty curr_DEPEN107 also takes the mask out of that
    // comparison.
    FCurrValueParameters = {};
    const TEditorOptions& options = FHost.EditorOptions();
    const QString mask = value->GetFieldText("DEPEN107");
    if (options.ParamValue_FillApplicationWithDefault && EditorRules::MaskHas(mask, 3))
        value->SetFieldText("APP__007", options.DefaultApplicationForNewValue);
    // The type is set whatever the mask says; if position 1 is not "1" at saving, SaveValue
    // empties the field again.
    if (options.ParamValue_SelectOrgNodeForOrgType)
        value->SetFieldText("TIP__X31", "N");
    frDelimitedTextViewer->SetEditableText(value->GetParamValue());
    ShowValueEditor();
}

// Fills the page from the current value and definition, which must both be set. The data sources
// come first because later steps read the controls: LookupUserName takes the code from the edit's
// text. It also runs again on an open page, after a resolved conflict or when a save as default is
// taken back.
void TValueEditor::ShowValueEditor()
{
    TboParamValue* value = FboCurrParamValue;
    FDefinitionSource->SetDataSet(FboCurrParamDefinition->GetDataSet());
    FValueSource->SetDataSet(value->GetDataSet());
    dbeUSERDEF1->SetCharCase(FHost.EditorOptions().ParamValue_USERDEF2_UppercaseOnly ? TEditCharCase::UpperCase
                                                                                    : TEditCharCase::Normal);
    // The present state goes in as the starting point, since items beyond a short mask keep
    // theirs. With the mask "0100" and a definition allowing "0110", item 1 is checked while items
    // 1 and 2 are enabled.
    WriteChecklist(clbDEPEN107, EditorRules::FillDependencyChecklist(Checklist(), value->GetFieldText("DEPEN107"),
                                                                     FboCurrParamDefinition->GetFieldText("DEPEN007")));
    UpdateValueFieldsByMask();
    SetOrganizationComboFromType();
    cbOrganizationChange();
    LookupUserName();
    FHost.ShowEditorPage(FPage);
    // Each opening starts uncancelled: a flag left from an earlier cancel would stop
    // dbeUSERDEF1Exit from opening the look-up.
    FCancelingValueEditing = false;
    TplPerObject* listed = CurrentObject(FHost.EditorValueList());
    const QString definitionCode = FboCurrParamDefinition->GetFieldText("SIFRA007");
    // Compares the definition code of the list's current row with that of the definition being
    // edited. A new value is exempt because the list's current row is not the value being edited.
    const bool inconsistent = !value->IsNewObject() && listed && listed->GetFieldText("SIFRA007") != definitionCode;
    if (inconsistent)
        laNekonsistentnaDefinicija->setText(EditorTexts::cInconsistentDefinition + value->GetFieldText("SIFRA007"));
    paNekonsistentnaDefinicija->setVisible(inconsistent);
}

// Shows and enables each control by its position in the value's mask: "1001" leaves the user code
// with its name and the application, and hides the organisation combo and the workstation. The two
// organisation code fields are not handled here, so callers run cbOrganizationChange afterwards.
void TValueEditor::UpdateValueFieldsByMask()
{
    TboParamValue* value = FboCurrParamValue;
    const QString mask = value->GetFieldText("DEPEN107");
    const TEditorOptions& options = FHost.EditorOptions();
    const std::pair<QWidget*, int> controls[] = {{dbeUSERDEF1, 0},  {lblZaUporabnika, 0}, {lOrgType, 1},
                                                 {cbOrganization, 1}, {dbeWKSID107, 2},   {dbeValueAPP__007, 3}};
    for (const auto& [control, position] : controls) {
        control->setEnabled(EditorRules::MaskHas(mask, position));
        ShowWithCaption(control, EditorRules::MaskHas(mask, position));
    }
    btnLookupUser->setVisible(EditorRules::MaskHas(mask, 0) && options.ParamValue_USERDEF2_FromCatalog);
    // A position can be checked long after the value was opened, so a new value's defaults are
    // filled here as well as in acNewValueExecute.
    if (value->IsNewObject()) {
        if (options.ParamValue_SelectOrgNodeForOrgType && EditorRules::MaskHas(mask, 1))
            value->SetFieldText("TIP__X31", "N");
        if (options.ParamValue_FillApplicationWithDefault && EditorRules::MaskHas(mask, 3))
            value->SetFieldText("APP__007", options.DefaultApplicationForNewValue);
    }
    // The actions are disabled as well as the fields; acOKValueExecute and
    // acSaveValueAsDefaultExecute test ViewOnly once more themselves.
    const bool deleted = ViewOnly();
    FActions.acOKValue->setEnabled(!deleted);
    FActions.acSaveValueAsDefault->setEnabled(!deleted);
    lblParameterValueIsDeleted->setVisible(deleted);
    // A deleted value is only looked at, and looks it.
    for (QWidget* field : {static_cast<QWidget*>(dbeUSERDEF1), static_cast<QWidget*>(dbeWKSID107),
                           static_cast<QWidget*>(dbeValueAPP__007), static_cast<QWidget*>(frDelimitedTextViewer->Editor())})
        ShowReadOnly(field, deleted);
}

// Goes from the field to the combo, while cbOrganizationChange goes from the combo to the field.
// When a value is shown this has to run first, or the combo's old item would overwrite the value's
// type.
void TValueEditor::SetOrganizationComboFromType()
{
    cbOrganization->setCurrentIndex(EditorRules::OrganisationItemOfType(FboCurrParamValue->GetFieldText("TIP__X31")));
}

// ---- Controls ----

void TValueEditor::clbDEPEN107ClickCheck()
{
    if (!FboCurrParamValue || !FboCurrParamDefinition)
        return;
    const QString mask = EditorRules::MaskOfChecks(Checklist().Checked);
    if (!TDependencyMask::InAccordance(mask, FboCurrParamDefinition->GetFieldText("DEPEN007"))) {
        // A refused choice is undone before the throw: the checks go back to the mask still stored
        // in the value, while the enabled states stay as they are. The value itself has not been
        // touched yet.
        EditorRules::TChecklist checklist = Checklist();
        const QString current = FboCurrParamValue->GetFieldText("DEPEN107");
        for (int i = 0; i < 4; ++i)
            checklist.Checked[size_t(i)] = EditorRules::MaskHas(current, i);
        WriteChecklist(clbDEPEN107, checklist);
        throw EValidationError(EditorTexts::cInvalidChoice);
    }
    // The mask is stored first because UpdateValueFieldsByMask reads it from the value, not from
    // the checklist.
    FboCurrParamValue->SetFieldText("DEPEN107", mask);
    UpdateValueFieldsByMask();
    if (!EditorRules::MaskHas(mask, 1) && cbOrganization->currentIndex() < 0)
        cbOrganization->setCurrentIndex(0);
    // The combo may just have been shown or hidden, so the code fields that hang on it are brought
    // in line after it.
    cbOrganizationChange();
}

// Both code fields edit the same SIFRAX31, so both are switched off first and at most one comes
// back: item 1 brings the working unit, item 2 the organization node, item 0 or no item neither.
void TValueEditor::cbOrganizationChange()
{
    for (TICustomSifra* code : {siWorkingUnit, siOrganizationNode}) {
        code->setEnabled(false);
        code->hide();
    }
    lWorkingUnit->hide();
    lOrganizationNode->hide();
    // The test is isHidden and not isVisible because ShowValueEditor calls this before the page is
    // shown, when a combo that is meant to be seen is not yet visible. With a hidden combo the
    // type stays in the field; SaveValue empties it.
    if (cbOrganization->isHidden() || !FboCurrParamValue)
        return;
    const int item = cbOrganization->currentIndex();
    FboCurrParamValue->SetFieldText("TIP__X31", EditorRules::OrganisationTypeOfItem(item));
    TICustomSifra* shown = item == 1 ? siWorkingUnit : item == 2 ? siOrganizationNode : nullptr;
    if (shown) {
        shown->setEnabled(true);
        shown->show();
        shown->NameLabel()->show();
        if (Sifranti())
            shown->RefreshResponse();
    }
}

// Sets the label beside the user code in every case: cleared for an empty code, RS_UnknownUser
// when no row matches, otherwise the name found. The result is true only for a known user, so an
// empty code counts as not found too.
bool TValueEditor::LookupUserName()
{
    const QString code = dbeUSERDEF1->text();
    if (code.isEmpty() || !FboCurrParamValue) {
        lblZaUporabnika->clear();
        return false;
    }
    std::unique_ptr<TplQuery> query = FboCurrParamValue->Provider().CreateQuery();
    query->SetSQL(QString::fromLatin1(cSqlUserName));
    query->BindValue(":USERDEF1", code);
    query->Open();
    if (query->RecordCount() == 0) {
        lblZaUporabnika->setText(RS_UnknownUser);
        return false;
    }
    lblZaUporabnika->setText(query->FieldAsString("USERDEF2"));
    return true;
}

void TValueEditor::dbeUSERDEF1Change()
{
    LookupUserName();
}

void TValueEditor::dbeUSERDEF1Exit(QWidget* next)
{
    // The focus reaches the Cancel button before its click is handled. Without the flag an unknown
    // code would open the look-up in the way of the cancel.
    if (next == bbValueCancel)
        FCancelingValueEditing = true;
    if (FCancelingValueEditing)
        return;
    // Moving to the checklist is let through even with an empty or unknown code, since position 0
    // can be unchecked there and the code is then not needed.
    if (!LookupUserName() && next != clbDEPEN107 && FHost.EditorOptions().ParamValue_USERDEF2_FromCatalog)
        btnLookupUserClick();
}

void TValueEditor::btnLookupUserClick()
{
    if (!FboCurrParamValue)
        return;
    // The list is held in this editor's name and has to be released on every way out, the
    // exception included. The chosen user belongs to it, so the code is copied into the value
    // before the release.
    TPlBoList* users = bpCUser().SelectList(this, "1=1", "USERNAME");
    try {
        TplPerObject* user = ShowLookupUsersDialog(FPage->window(), users);
        if (user) {
            FboCurrParamValue->SetFieldText("USERDEF1", user->GetFieldText("USERDEF1"));
            // Walks on from the button to the next visible, enabled control that accepts Tab. The
            // focus chain is a ring, so coming back to the button means there is none, and the
            // focus stays where it is.
            QWidget* next = btnLookupUser->nextInFocusChain();
            while (next && next != btnLookupUser &&
                   !((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()))
                next = next->nextInFocusChain();
            if (next && next != btnLookupUser)
                next->setFocus(Qt::TabFocusReason);
        } else {
            // Nothing was chosen, so the user goes back to the code to correct it.
            dbeUSERDEF1->setFocus(Qt::OtherFocusReason);
        }
    } catch (...) {
        users->ReleaseBy(this);
        throw;
    }
    users->ReleaseBy(this);
}

// ---- Saving ----

void TValueEditor::acOKValueExecute()
{
    const TDbActionScope action(QString::fromUtf8("Shranjevanje vrednosti ni uspelo."));
    if (!FboCurrParamValue || ViewOnly())
        return;
    // The data-aware controls write every keystroke into the field at once:
    // no control holds an edit that would need its exit to be stored.
    SaveValue(true);
}

// A governed field must be filled where its position is "1" and is emptied elsewhere, so text left
// in a hidden control is not stored. The exception names the field by its caption and ends the
// save; fields handled before it stay emptied.
void TValueEditor::CheckOrClearDependencyField(QChar maskCharacter, const QString& field, const QString& caption)
{
    if (maskCharacter == u'1') {
        if (FboCurrParamValue->GetFieldText(field).isEmpty())
            throw EValidationError(EditorTexts::cFieldEmpty.arg(caption));
    } else {
        FboCurrParamValue->SetFieldText(field, QString());
    }
}

// Gives true once the user has been warned. The key is taken from the value as it stands, so
// SaveValue calls this only after the fields outside the mask have been emptied.
bool TValueEditor::FindDuplicateValue()
{
    TboParamValue* value = FboCurrParamValue;
    const std::optional<ParameterWrites::TDuplicate> duplicate =
        ParameterWrites::FindDuplicate(value->Provider(), ParameterWrites::TValueKey::Of(*value));
    if (!duplicate)
        return false;
    WarnAboutDuplicate(*duplicate);
    return true;
}

void TValueEditor::WarnAboutDuplicate(const ParameterWrites::TDuplicate& duplicate)
{
    // QPointer turns null if the control is destroyed while the message is open, so the focus
    // returns only to one that still exists.
    QPointer<QWidget> active = QApplication::focusWidget();
    IMessageDlg(EditorRules::DuplicateWarningText(duplicate.SIFRA107, duplicate.VAL1_107, duplicate.CONT_107,
                                                  duplicate.SIFRA007, FboCurrParamValue->GetFieldText("SIFRA007")),
                mtWarning, mbOK, 0);
    if (active)
        active->setFocus(Qt::OtherFocusReason);
}

// The text is compared with the value's own, because it stays in the frame until WriteValue. The
// other fields are compared with the snapshot: their controls write into the value at once, so the
// value no longer knows what they held.
bool TValueEditor::ValueWasChanged()
{
    TboParamValue* value = FboCurrParamValue;
    if (frDelimitedTextViewer->GetProperEnteredText() != value->GetParamValue())
        return true;
    const TCurrValueParameters& curr = FCurrValueParameters;
    // An empty snapshot mask belongs to a new value, whose mask alone is not counted as a change.
    if (!curr.curr_DEPEN107.isEmpty() && curr.curr_DEPEN107 != value->GetFieldText("DEPEN107"))
        return true;
    const std::pair<const QString*, const char*> fields[] = {{&curr.curr_USERDEF1, "USERDEF1"},
                                                             {&curr.curr_TIP__X31, "TIP__X31"},
                                                             {&curr.curr_SIFRAX31, "SIFRAX31"},
                                                             {&curr.curr_WKSID107, "WKSID107"},
                                                             {&curr.curr_APP__007, "APP__007"}};
    for (const auto& [snapshot, field] : fields)
        if (*snapshot != value->GetFieldText(QString::fromLatin1(field)))
            return true;
    return false;
}

bool TValueEditor::AskSaveChangedValue()
{
    return AskYes(EditorTexts::cValueChanged, true);
}

// Checks and empties the governed fields, looks for a duplicate, asks if need be, writes and
// returns to the list. Every early return leaves the editor open with the value, which
// acSaveValueAsDefaultExecute relies on to see that nothing was stored. An unchanged value goes
// back to the list without a write.
void TValueEditor::SaveValue(bool allowConfirmation)
{
    TboParamValue* value = FboCurrParamValue;
    QPointer<QWidget> active = QApplication::focusWidget();
    const QString mask = value->GetFieldText("DEPEN107");
    for (const TGoverned& governed : cGoverned)
        CheckOrClearDependencyField(EditorRules::MaskHas(mask, governed.Position) ? u'1' : u'0',
                                    QString::fromLatin1(governed.Field), QString::fromUtf8(governed.Caption));
    if (FindDuplicateValue()) {
        if (active)
            active->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ValueWasChanged()) {
        // The question comes only when the caller allows it and the option is on; in the other
        // cases the left side is already true and the value is saved unasked.
        const bool save = !(allowConfirmation && FHost.EditorOptions().ParamValue_ConfirmationDialog) ||
                          AskSaveChangedValue();
        if (save && !WriteValue()) {
            if (active)
                active->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    ReturnToList();
}

// Gives true once the value is stored. False means that nothing was stored and the user has been
// dealt with, by a warning or by the choice about a concurrent change; other failures are thrown
// on.
bool TValueEditor::WriteValue()
{
    TboParamValue* value = FboCurrParamValue;
    // The text goes into the value only for the write: a refused or failed
    // write leaves the value as before and the edited text in the frame, so
    // the next OK writes it.
    const QString baseText = value->GetParamValue();
    // The state is kept before the text is set, so every path that fails can put the value back.
    TplObjectStates states;
    states.Keep(value);
    ParameterWrites::TValueCheck check;
    try {
        value->SetParamValue(frDelimitedTextViewer->GetProperEnteredText());
        // The duplicate search runs again inside the write's transaction: a
        // value stored meanwhile by anyone is found there.
        check = ParameterWrites::SaveValue(*value, FboCurrParamDefinition);
    } catch (const EConcurrentChange& change) {
        // Restoring comes first, because ResolveConcurrentChange starts from the value as it was
        // before the attempt.
        states.Restore();
        ResolveConcurrentChange(change, baseText);
        return false;
    } catch (...) {
        states.Restore();
        throw;
    }
    if (!check.Passed()) {
        states.Restore();
        if (check.Duplicate)
            WarnAboutDuplicate(*check.Duplicate);
        else
            IMessageDlg(check.Refusal, mtWarning, mbOK, 0);
        return false;
    }
    // An inserted value is not in the list yet, so it is added, and the bookmark moves to its
    // SIFRA107. An updated one is already there.
    if (value->GetUsedToBeNewObject()) {
        if (TPlBoList* values = FHost.EditorValueList())
            values->Add(value);
        FHost.SetValueBookmark(value->GetFieldText("SIFRA107").toInt());
    }
    value->RefreshAfterSave();
    FHost.ReloadParameterService();
    return true;
}

// Lets the user choose between the own edits and the newer row. No branch writes anything: the
// editor stays open, and only the next OK tries the save again.
void TValueEditor::ResolveConcurrentChange(const EConcurrentChange& change, const QString& baseText)
{
    TboParamValue* value = FboCurrParamValue;
    if (!value->IsRowOf(change)) {
        // The definition changed under the value: nothing was written; the
        // value is saved again only after the editor is opened anew.
        IMessageDlg(change.Message(), mtWarning, mbOK, 0);
        return;
    }
    const QString ownText = frDelimitedTextViewer->GetProperEnteredText();
    // The value has its old text back by now, so the user's text is taken from the frame; the
    // other fields hold the user's edits themselves.
    const auto own = [&](const QString& field) {
        return field == QLatin1String(TboParamValue::cWholeTextField) ? ownText : value->GetFieldText(field);
    };
    switch (AskAboutConcurrentChange(change, own)) {
    case TConflictChoice::KeepEditing:
        return;
    case TConflictChoice::ReapplyOwnEdits:
        value->TakeNewerBase(change);
        // An edited text stays in the frame; an untouched one follows the newer row.
        ShowNewerBase(change, ownText != baseText ? ownText : value->GetParamValue());
        return;
    case TConflictChoice::DropOwnEdits:
        // The value takes the newer row before its text is read for the frame; in the other order
        // the old text would be shown.
        value->TakeNewerRow(change);
        ShowNewerBase(change, value->GetParamValue());
        return;
    }
}

void TValueEditor::ShowNewerBase(const EConcurrentChange& change, const QString& text)
{
    frDelimitedTextViewer->SetEditableText(text);
    // What changed is measured from the newer row from now on.
    const QStringList& fields = TCurrValueParameters::FieldNames();
    // The texts are picked by index, so FieldNames has to list the six fields in the order the
    // snapshot takes them.
    FCurrValueParameters = {change.Text(fields[0]), change.Text(fields[1]), change.Text(fields[2]),
                            change.Text(fields[3]), change.Text(fields[4]), change.Text(fields[5])};
    ShowValueEditor();
}

// After LetGo the current value is nullptr, which is how acSaveValueAsDefaultExecute recognises a
// save that went through.
void TValueEditor::ReturnToList()
{
    LetGo();
    FHost.ShowListPage();
    FHost.DefinitionListDataChange();
}

// ---- Cancel and save as default ----

void TValueEditor::acCancelValueExecute()
{
    // Set before a question can take the focus from the user code, so that leaving the edit does
    // not open the look-up.
    FCancelingValueEditing = true;
    if (!FboCurrParamValue) {
        FHost.ShowListPage();
        return;
    }
    // A deleted value is only looked at: it is never offered for saving.
    if (!ViewOnly() && ValueWasChanged() && AskSaveChangedValue()) {
        // The user has just agreed to save, so SaveValue is told not to ask again. If it refuses,
        // the editor stays open.
        SaveValue(false);
        return;
    }
    // The edits are dropped while the value is still held; LetGo gives that hold up.
    FboCurrParamValue->CancelData();
    LetGo();
    FHost.ShowListPage();
}

// Gives the value the default's mask and then takes the ordinary way of acOKValueExecute, so the
// required fields, the duplicate search and the confirmation work as for any save.
void TValueEditor::acSaveValueAsDefaultExecute()
{
    TboParamValue* value = FboCurrParamValue;
    if (!value || ViewOnly())
        return;
    // Only an active default stored for the parameter stands in the way.
    if (ParameterWrites::ActiveDefaultExists(value->Provider(), value->GetFieldText("CLASS007"),
                                             value->GetFieldText("ATTR_007"),
                                             value->IsNewObject() ? QString() : value->KeyText()))
        throw EValidationError(EditorTexts::cDefaultExists);
    // The default's mask (and the fields it clears) is written only by a
    // save that lands: otherwise the value keeps its own edits.
    std::vector<std::pair<QString, QString>> kept{{"DEPEN107", value->GetFieldText("DEPEN107")}};
    // SaveValue empties the fields the new mask does not cover, so they are kept along with the
    // mask.
    for (const TGoverned& governed : cGoverned)
        kept.emplace_back(QString::fromLatin1(governed.Field), value->GetFieldText(QString::fromLatin1(governed.Field)));
    const auto putBack = [&] {
        for (const auto& [field, text] : kept)
            value->SetFieldText(field, text);
        // The controls are set up anew, so the checklist and the visible fields match the mask put
        // back.
        ShowValueEditor();
    };
    value->SetFieldText("DEPEN107", TDependencyMask::cDefault);
    try {
        // A save can fail by throwing or by leaving the editor open, and both end in putBack.
        // After a success the value may have been released, so the pointer is compared below and
        // not followed.
        acOKValueExecute();
    } catch (...) {
        putBack();
        throw;
    }
    // Still open: nothing was written.
    if (FboCurrParamValue == value)
        putBack();
}

// ---- Deleting ----

void TValueEditor::acDeleteValueExecute()
{
    TPlBoList* values = FHost.EditorValueList();
    TplPerObject* value = CurrentObject(values);
    if (value && AskYes(EditorTexts::cDeleteValue, false)) {
        // Worked out before the delete, while the rows still stand. At row 2 of 5 it is row 3, at
        // row 4 of 5, the last, it is row 3 again, and a list of one gives none. The row's
        // SIFRA107 is kept rather than its number, since numbers shift when the list is read
        // again.
        const std::optional<int> neighbour = EditorRules::NeighbourAfterDelete(values->CurrentIndex(), values->Count());
        const QString neighbourCode =
            neighbour ? values->CellText(*neighbour, values->FieldIndex("SIFRA107")) : QString();
        const QString order = values->OrderText();
        try {
            value->DeleteObject();
        } catch (const EConcurrentChange& change) {
            // On a refused delete the user is told and the lists are read again, but the parameter
            // service is not reloaded.
            TellDeleteRefused(change, {value});
            FHost.DefinitionListDataChange();
            FHost.ValueGrid()->setFocus();
            return;
        }
        FHost.ReloadParameterService();
        FHost.DefinitionListDataChange();
        // The list is asked for anew, because the reread may have replaced it. The order is
        // applied before the cursor is placed, and if the neighbour is no longer there the cursor
        // goes to the first row.
        if (TPlBoList* reread = FHost.EditorValueList()) {
            if (!order.isEmpty())
                reread->OrderBy(order);
            if (!neighbourCode.isEmpty() && !reread->GetDataSet()->Locate("SIFRA107", neighbourCode))
                reread->First();
        }
    }
    FHost.ValueGrid()->setFocus();
}

void TValueEditor::acDeleteAllValuesExecute()
{
    TPlBoList* values = FHost.EditorValueList();
    if (values && values->Count() > 0 && AskYes(EditorTexts::cDeleteAllValues, false)) {
        // The definition's values as stored go, whatever the list shows.
        TplPerObject* definition = CurrentObject(FHost.EditorDefinitionList());
        try {
            // Without a current definition nothing is deleted, yet the lists are still read again
            // below.
            if (definition) {
                ParameterWrites::DeleteValuesButDefault(*definition,
                                                        ParameterWrites::ListedValuesOf(*values, definition->Key()));
                FHost.ReloadParameterService();
            }
        } catch (const EConcurrentChange& change) {
            // A refusal is reported and the code carries on to the reread, so the grid shows what
            // is stored now.
            TellDeleteRefused(change, {definition});
        }
        FHost.DefinitionListDataChange();
    }
    FHost.ValueGrid()->setFocus();
}
