#pragma once
// The value editor: the page that shows one parameter value with its
// definition (read only), its dependency fields (user, organisation,
// workstation, application), the value text, and OK, "save as default" and
// Cancel. It keeps the value's mask within the definition's, fills or clears
// the fields the mask governs, refuses a duplicate of an active value, and
// deletes values.
#include "DependencyMask.h"
#include "EditorRules.h"
#include "ParameterWrites.h"

#include <QObject>
#include <QString>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;
class TDataSource;
class TICustomSifra;
class TIDBEdit;
class TIDBMemo;
class TIDBText;
class TfrDelimitedTextViewer;
class TEditorHost;
class EConcurrentChange;
class TboParamDefinition;
class TboParamValue;
class TplPerObject;

// What the editor needs from the window.
struct TValueEditorActions {
    QAction* acOKValue = nullptr;
    QAction* acSaveValueAsDefault = nullptr;
    QAction* acCancelValue = nullptr;
};

class TValueEditor : public QObject {
    Q_OBJECT
public:
    // The controls go on `page`; the definition's fields are bound to
    // `dsParamDefinition`, the value's to `dsParamValue`.
    TValueEditor(TEditorHost& host, QWidget* page, TDataSource* dsParamDefinition, TDataSource* dsParamValue,
                 const TValueEditorActions& actions);
    ~TValueEditor() override;

    // ---- Actions ----
    void acEditValueExecute();
    void acNewValueExecute();
    void acDeleteValueExecute();
    void acDeleteAllValuesExecute();
    void acOKValueExecute();
    void acCancelValueExecute();
    void acSaveValueAsDefaultExecute();

    // ---- Operations ----
    void ShowValueEditor();
    void UpdateValueFieldsByMask();
    void SetOrganizationComboFromType();
    // Shows the name of the typed user code; false when no user has it (or it is empty).
    bool LookupUserName();
    // Checks, searches a duplicate, and saves when something changed; with
    // `allowConfirmation` the save may be confirmed first (the setting).
    void SaveValue(bool allowConfirmation);
    // Position "1": the field must not be empty; "0": the field becomes null.
    void CheckOrClearDependencyField(QChar maskCharacter, const QString& field, const QString& caption);
    // Warns about an active value with the same dependencies; true when one exists.
    bool FindDuplicateValue();
    void WarnAboutDuplicate(const ParameterWrites::TDuplicate& duplicate);
    bool ValueWasChanged();
    bool AskSaveChangedValue();

    // ---- Control events ----
    void clbDEPEN107ClickCheck();
    void cbOrganizationChange();
    void dbeUSERDEF1Change();
    // The focus left the user code for `next`.
    void dbeUSERDEF1Exit(QWidget* next);
    void btnLookupUserClick();

    TboParamDefinition* CurrParamDefinition() const { return FboCurrParamDefinition; }
    TboParamValue* CurrParamValue() const { return FboCurrParamValue; }
    // Makes `value` the edited one; the editor holds it until it lets go.
    void SetCurrParamValue(TboParamValue* value);
    const TCurrValueParameters& CurrValueParameters() const { return FCurrValueParameters; }
    bool CancelingValueEditing() const { return FCancelingValueEditing; }
    EditorRules::TChecklist Checklist() const;

    // The control that takes the focus when the page shows for the value:
    // for a new one the first field its dependency mask ("DEPEN107") allows
    // (nullptr when none does), otherwise the value text.
    QWidget* FirstControl(bool newValue, const QString& dependencyMask) const;

    // ---- Controls, named as the form names them ----
    QFrame* paNekonsistentnaDefinicija = nullptr;
    QLabel* laNekonsistentnaDefinicija = nullptr;
    QLabel* lblParameterValueIsDeleted = nullptr;
    TIDBText* dbtValSIFRA007 = nullptr;
    TIDBText* dbtCLASS007 = nullptr;
    TIDBText* dbtATTR_007 = nullptr;
    TIDBText* dbtDEPEN007 = nullptr;
    QGroupBox* gbParamDescription_tsValues = nullptr;
    TIDBMemo* dbmParamDescription_tsValues = nullptr;
    TIDBText* dbtSIFRA107 = nullptr;
    QGroupBox* gbDEPEN107 = nullptr;
    QListWidget* clbDEPEN107 = nullptr;
    TIDBEdit* dbeUSERDEF1 = nullptr;
    QToolButton* btnLookupUser = nullptr;
    QLabel* lblZaUporabnika = nullptr;
    QLabel* lOrgType = nullptr;
    QComboBox* cbOrganization = nullptr;
    TICustomSifra* siWorkingUnit = nullptr;
    QLabel* lWorkingUnit = nullptr;
    TICustomSifra* siOrganizationNode = nullptr;
    QLabel* lOrganizationNode = nullptr;
    TIDBEdit* dbeWKSID107 = nullptr;
    TIDBEdit* dbeValueAPP__007 = nullptr;
    QGroupBox* gbParamValueText = nullptr;
    TfrDelimitedTextViewer* frDelimitedTextViewer = nullptr;
    QPushButton* bbValueOK = nullptr;
    QPushButton* bbValueSaveAsDefault = nullptr;
    QPushButton* bbValueCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QWidget* tsValue, TDataSource* dsParamDefinition, TDataSource* dsParamValue,
               const TValueEditorActions& actions);
    void Connect();
    void TakeDefinition(TboParamDefinition* definition);
    void LetGo();
    bool ViewOnly() const;
    // Back on the list page; the values are read again.
    void ReturnToList();
    // Writes the value with the frame's text after the checks inside the
    // transaction; false when nothing was written (the editor stays open).
    bool WriteValue();
    // A save refused for a row changed meanwhile: asks and re-applies, drops
    // or keeps the edits; `baseText` is the value's text as it was opened.
    void ResolveConcurrentChange(const EConcurrentChange& change, const QString& baseText);
    // The page again, on the newer row as its base, with `text` in the frame.
    void ShowNewerBase(const EConcurrentChange& change, const QString& text);

    TEditorHost& FHost;
    TValueEditorActions FActions;
    QWidget* FPage = nullptr;
    TDataSource* FDefinitionSource = nullptr;
    TDataSource* FValueSource = nullptr;
    TboParamDefinition* FboCurrParamDefinition = nullptr;
    TboParamValue* FboCurrParamValue = nullptr;
    TCurrValueParameters FCurrValueParameters;
    bool FCancelingValueEditing = false;
};
