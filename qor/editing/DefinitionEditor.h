#pragma once
// The definition editor: the page that shows one parameter definition (code,
// application, class, attribute, short description, highest dependency, long
// description) with OK and Cancel. It opens a definition for editing or a new
// one, keeps the values' dependencies within the definition's, saves the
// definition with its values in one transaction, and deletes definitions.
#include "EditorRules.h"
#include "ParameterWrites.h"

#include <QObject>
#include <set>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TDataSource;
class TIDBComboBox;
class TIDBEdit;
class TIDBMemo;
class TIDBText;
class EConcurrentChange;
class TEditorHost;
class TboParamDefinition;

// What the editor needs from the window.
struct TDefinitionEditorActions {
    QAction* acOKDefinition = nullptr;
    QAction* acCancelDefinition = nullptr;
};

class TDefinitionEditor : public QObject {
    Q_OBJECT
public:
    // The controls go on `page`, bound to the edited definition's data source.
    TDefinitionEditor(TEditorHost& host, QWidget* page, TDataSource* dsParamDefinition,
                      const TDefinitionEditorActions& actions);
    ~TDefinitionEditor() override;

    // The control that takes the focus when the page shows.
    QWidget* FirstControl() const;

    // ---- Actions ----
    void acEditDefinitionExecute();
    void acNewDefinitionExecute();
    void acDeleteDefinitionExecute();
    void acOKDefinitionExecute();
    void acCancelDefinitionExecute();

    // ---- Operations ----
    void ShowDefinitionEditor();
    // Checks the definition's values as the editor saw them when it opened
    // against the (possibly lowered) mask; asks to delete those above it.
    // False when the user refused (nothing saved).
    bool CheckValueDependencies();
    // Saves the definition with its values as stored (class and attribute
    // written into each that needs them), refused when they are no longer
    // the ones the editor saw; the values with keys in `remove` are deleted
    // in the same transaction. All of it lands or none does.
    void SaveDefinitionWithValues(const std::set<qint64>& remove = {});
    // Whether the cancel may go on (false: the changes were saved instead).
    bool AskSaveChangedDefinition();
    void UpdateMaxCharsLabel(QLabel* label, const QWidget* edit);

    // ---- Control events ----
    void clbDEPEN007Click();
    void dbeATTR_007Change();
    void dbeDESC_007Change();
    void dbcbCLASS007Exit();

    TboParamDefinition* CurrParamDefinition() const { return FboCurrParamDefinition; }
    qint32 bookmarkEditDefinition_SIFRA007() const { return FbookmarkEditDefinition_SIFRA007; }
    // The checklist's items as they are checked and enabled now.
    EditorRules::TChecklist Checklist() const;

    // ---- Controls, named as the form names them ----
    QLabel* lblParameterDefinitionIsDeleted = nullptr;
    TIDBText* dbtDefSIFRA007 = nullptr;
    TIDBEdit* dbeDefAPP__007 = nullptr;
    TIDBComboBox* dbcbCLASS007 = nullptr;
    TIDBEdit* dbeATTR_007 = nullptr;
    QLabel* labelAtributMaxCharsLeft = nullptr;
    TIDBEdit* dbeDESC_007 = nullptr;
    QLabel* labelShortDescMaxCharsLeft = nullptr;
    QGroupBox* gbDEPEN007 = nullptr;
    QListWidget* clbDEPEN007 = nullptr;
    QGroupBox* gbDefinitionDescription = nullptr;
    TIDBMemo* dbmDefinitionDescription = nullptr;
    QPushButton* bbDefinitionOK = nullptr;
    QPushButton* bbDefinitionCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QWidget* tsDefinition, TDataSource* dsParamDefinition, const TDefinitionEditorActions& actions);
    void Connect();
    void SetChecklist(const EditorRules::TChecklist& checklist);
    // Takes the definition to edit (the editor holds it until it lets go).
    void Take(TboParamDefinition* definition);
    // Reads the definition's values as stored: what a save will be checked against.
    void SeeStoredValues();
    void LetGo();
    void SaveNewDefinition();
    // Back on the list page with the lists read again, the cursor on the bookmark.
    void ReturnToList(const QString& classText);
    void LocateDefinitionBookmark();
    // A save refused for a row changed meanwhile (the definition or a value
    // written with it): asks and re-applies, drops or keeps the edits.
    void ResolveConcurrentChange(const EConcurrentChange& change);

    TEditorHost& FHost;
    TDefinitionEditorActions FActions;
    QWidget* FPage = nullptr;
    TDataSource* FSource = nullptr;
    TboParamDefinition* FboCurrParamDefinition = nullptr;
    qint32 FbookmarkEditDefinition_SIFRA007 = -1;
    // The definition's active values as stored when the editor opened it.
    ParameterWrites::TStoredValues FSeenValues;
};
