#pragma once
// The definition editor: the page that shows one parameter definition (code,
// application, class, attribute, short description, highest dependency, long
// description) with OK and Cancel. For now it lays out the page; editing,
// checks and saving come with the editor's own work.
#include <QObject>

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

// What the editor needs from the window.
struct TDefinitionEditorActions {
    QAction* acOKDefinition = nullptr;
    QAction* acCancelDefinition = nullptr;
};

class TDefinitionEditor : public QObject {
    Q_OBJECT
public:
    // The controls go on `page`, bound to the edited definition's data source.
    TDefinitionEditor(QWidget* page, TDataSource* dsParamDefinition, const TDefinitionEditorActions& actions);

    // The control that takes the focus when the page shows.
    QWidget* FirstControl() const;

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

private:
    void Build(QWidget* tsDefinition, TDataSource* dsParamDefinition, const TDefinitionEditorActions& actions);
};
