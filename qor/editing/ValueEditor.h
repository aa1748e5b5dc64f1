#pragma once
// The value editor: the page that shows one parameter value with its
// definition (read only), its dependency fields (user, organisation,
// workstation, application), the value text, and OK, "save as default" and
// Cancel. For now it lays out the page; editing, checks and saving come with
// the editor's own work.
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
    TValueEditor(QWidget* page, TDataSource* dsParamDefinition, TDataSource* dsParamValue,
                 const TValueEditorActions& actions);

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

private:
    void Build(QWidget* tsValue, TDataSource* dsParamDefinition, TDataSource* dsParamValue,
               const TValueEditorActions& actions);
};
