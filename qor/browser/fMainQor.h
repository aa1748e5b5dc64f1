#pragma once
// TfmMainQOR, the parameter tool's one window. The class is large by design:
// every list, editor and diagnostic of the tool is an operation of it. Each
// subsystem keeps its operations in its own source file:
//   fMainQor.cpp              creation, destruction, login and logout, actions
//   fMainQorLayout.cpp        window frame: menus, actions, page control, bars
//   fMainQorLayoutList.cpp    the list page's controls
//   fMainQorLayoutEditors.cpp the definition and value pages' controls
//   fMainQorKeys.cpp          window-wide keys, deferred focus, focus keeping
//   fMainQorResize.cpp        proportional resizing of the two lists
//   fMainQorHooks.cpp         operations that later work fills in
#include "BoList.h"
#include "BusinessObjects.h"
#include "DependencyMask.h"
#include "FilterConditions.h"
#include "FilterPopups.h"
#include "MainForm.h"
#include "SettingsQor.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWheelEvent;
class TDataSource;
class TIDBComboBox;
class TIDBEdit;
class TIDBMemo;
class TIDBText;
class TIDBGrid;
class TIVardenDBGrid;
struct TColumn;
struct TGridDrawState;
class QRect;
class TIContext;
class TICustomSifra;
class TfrDelimitedTextViewer;

// A filter box and the index of the grid column it filters.
struct TFilter {
    QLineEdit* EditComponent = nullptr;
    int ColumnIndex = -1;
};
using TFilterArray = std::vector<TFilter>;

// The request to focus a control once the current event is done (a page's
// show event comes before the page can take the focus).
class TDeferredFocusEvent : public QEvent {
public:
    static constexpr QEvent::Type cType = QEvent::Type(QEvent::User + 1);
    explicit TDeferredFocusEvent(QWidget* control) : QEvent(cType), Control(control) {}
    QPointer<QWidget> Control;
};

class TfmMainQOR : public TIMainForm, public TFilterPopupHost {
    Q_OBJECT
public:
    explicit TfmMainQOR(QWidget* parent = nullptr);
    ~TfmMainQOR() override;

    // Form handlers.
    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void FormKeyDown(QObject* Sender, QKeyEvent* Key) override;
    void CreateWnd() override;

    // The security database: the data module's.
    TplDatabaseProvider* GetSecurityDatabase() override;

    // Called by the base after a login and after a logout.
    void AfterLogin();
    void AfterLogout(QObject* Sender);

    // Posts a request to focus the control after the current event.
    void RequestDeferredFocus(QWidget* control);
    void HandleDeferredFocus(QWidget* control);
    // Application deactivated (false) or activated (true).
    void RememberFocusOnDeactivate(bool active);
    void IFormResize(QObject* Sender);

    // Tools and exit actions.
    void acContextExecute(QObject* Sender);
    void acSQLMonitorExecute(QObject* Sender);
    void acExitExecute(QObject* Sender);

    // Pages' show events.
    void tsListShow(QObject* Sender);
    void tsDefinitionShow(QObject* Sender);
    void tsValueShow(QObject* Sender);

    // Settings (record and file); the settings dialog replaces the record.
    const TSettingsQOR& SettingsQOR() const { return FSettingsQOR; }
    void SetSettingsQOR(const TSettingsQOR& settings) { FSettingsQOR = settings; }
    void Settings_Load();
    void Settings_Apply();
    void Settings_Save() override;
    void Settings_Set_ShowFocusRect(bool AShow);
    void UpdateFocusRect();
    void ArrangeValuePreview();
    // "QOR.ini" beside the program; QOR_SETTINGS_FILE names another file (tests).
    static QString SettingsFilePath();
    void miNastavitveQORClick(QObject* Sender);

    // Status panels 5 (database) and 6 (context): sets the text and fits the width.
    void SetStatusPanelText(int panel, const QString& text);
    // Width and text of a status panel (panels counted from 1).
    int StatusPanelWidth(int panel) const;
    QString StatusPanelText(int panel) const;

    // Read access for the other operations' files and for tests.
    const TFilterArray& DefinitionFilterEdits() const { return FDefinitionFilterEdits; }
    const TFilterArray& ValueFilterEdits() const { return FValueFilterEdits; }
    QWidget* PrevActiveControl() const { return FPrevActiveControl; }
    TPlBoList* ParamDefinitionList() const { return FboParamDefinitionList; }
    int gbParamDefinitionList_Height() const { return FgbParamDefinitionList_Height; }
    int gbParamValueList_Height() const { return FgbParamValueList_Height; }
    TboParamValue* CurrParamValue() const { return FboCurrParamValue; }
    void SetCurrParamValue(TboParamValue* value) { FboCurrParamValue = value; }

    // ---- List page: lists, filters, sorting ----
    void RefreshDefinitionList();
    void FillClassFilter(const QString& classText);
    void cbClass007Change(QObject* Sender);
    void lbFilterAttributeClick(QObject* Sender);
    void ApplyDefinitionFilter();
    void ApplyValueFilter();
    void CleanFilterText(QLineEdit* box) override;
    void EditEnter(QLineEdit* box);
    void EditExit(QLineEdit* box);
    void FilterEditDone(QLineEdit* box) override;
    void sbParamDefinitions_FilterAndOrClick(QObject* Sender);
    void sbParamValues_FilterAndOrClick(QObject* Sender);
    void miParamsDefinition_Filter_Click(QAction* item);
    void miParamsValues_Filter_Click(QAction* item);
    void dbgParamDefinitionListTitleClick(int column);
    void dbgParamValueListTitleClick(int column);
    void dsParamDefinitionListDataChange(QObject* Sender);
    void RefreshValueList();
    void dsParamValueListDataChange(QObject* Sender);
    void sbExpandValuesFilterClick(QObject* Sender);

    // ---- List page: grids and preview ----
    void ArrangeDefinitionFilterEdits();
    void ArrangeValueFilterEdits();
    void dbgParamDefinitionListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol, const TColumn& Column,
                                              TGridDrawState State);
    void dbgParamValueListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol, const TColumn& Column,
                                         TGridDrawState State);
    void dbgParamListaiOnDrawColumnTitle(TIVardenDBGrid* Sender, const QRect& Rect, int DataCol,
                                         const TColumn& Column, TGridDrawState State);
    void dbg_ColumnMoved(TIDBGrid* grid, int from, int to);
    void dbgParamDefinitionListCellClick(int column);
    void UpdateValuePreview();
    void UpdatePreviewScrollBars();
    void cbValuePreviewWordWrapClick(QObject* Sender);
    bool splParamValuePreviewCanResize(int newPreviewHeight) const;
    void splParamValuePreviewMoved(QObject* Sender);

    TPlBoList* ParamValueList() const { return FboParamValueList; }
    TboParamDefinition* CurrParamDefinition() const { return FboCurrParamDefinition; }
    const QString& SIFRA107ForContext() const { return FSIFRA107ForContext; }
    qint32 bookmarkEditValue_SIFRA107() const { return FbookmarkEditValue_SIFRA107; }
    void SetbookmarkEditValue_SIFRA107(qint32 value) { FbookmarkEditValue_SIFRA107 = value; }
    const QString& ActiveEditTextOnLastRefresh() const { return FDefinitionFilterRow.ActiveEditTextOnLastRefresh(); }
    const QString& ActiveEditTextOnLastRefresh_Values() const { return FValueFilterRow.ActiveEditTextOnLastRefresh(); }
    TFilterPopups* FilterPopups() const { return FFilterPopups; }

    // The filter histories' view of the window.
    QWidget* PopupHostWindow() override { return this; }
    QLineEdit* FocusedFilterBox() override;
    const TSettingsQOR& Settings() const override { return FSettingsQOR; }

    static QString RightsText();
    static QString NoContextText();

    // ---- Controls, named as the forms name them ----
    // Window frame (File1 with the login, logout and exit commands is the base's).
    QAction* miNastavitveQOR = nullptr;
    QMenu* Orodja1 = nullptr;
    // The Tools menu's items are its actions (acContext, acSQLMonitor).
    QAction* miContext = nullptr;
    QAction* miSQLMonitor = nullptr;
    QObject* alQOR = nullptr;
    QAction* acContext = nullptr;
    QAction* acSQLMonitor = nullptr;
    QAction* acExit = nullptr;

    // Diagnostic bars.
    QFrame* paCriticalMessage = nullptr;
    QLabel* laCriticalMessage = nullptr;
    QPushButton* btnCopyCriticalParametersToClipboard = nullptr;
    QToolButton* sbCriticalFilters = nullptr;
    QFrame* paCriticalFilters = nullptr;
    QLabel* laCriticalMessage1 = nullptr;
    QFrame* paPodvojeneDefinicije = nullptr;
    QCheckBox* cbPodvojeneDefinicije = nullptr;
    QFrame* paPodvojeneVrednosti = nullptr;
    QCheckBox* cbPodvojeneVrednosti = nullptr;
    QFrame* paBrisaneDefinicije = nullptr;
    QCheckBox* cbBrisaneDefinicije = nullptr;
    QFrame* paNekonsistentneVrednosti = nullptr;
    QCheckBox* cbNekonsistentneVrednosti = nullptr;
    QCheckBox* cbShowNonconsistentValues = nullptr;

    // Pages.
    QTabWidget* pcParameters = nullptr;
    QWidget* tsList = nullptr;
    QWidget* tsDefinition = nullptr;
    QWidget* tsValue = nullptr;
    QWidget* tsRights = nullptr;
    QLabel* lblRights = nullptr;

    // Data sources.
    TDataSource* dsParamDefinitionList = nullptr;
    TDataSource* dsParamValueList = nullptr;
    TDataSource* dsParamDefinition = nullptr;
    TDataSource* dsParamValue = nullptr;

    // List page: pickers.
    QFrame* paFilter = nullptr;
    QGroupBox* gbFilter = nullptr;
    QLabel* lblRazred = nullptr;
    QComboBox* cbClass007 = nullptr;
    QLabel* lblAtribut = nullptr;
    QListWidget* lbFilterAttribute = nullptr;
    // List page: the two lists.
    QSplitter* splParamList = nullptr;
    QGroupBox* gbParamDefinitionList = nullptr;
    QFrame* paDefinitionsFilter = nullptr;
    QToolButton* sbParamDefinitions_FilterAndOr = nullptr;
    QMenu* pmParamDefinitions_FilterAndOr = nullptr;
    QAction* miParamDefinitions_FilterAnd = nullptr;
    QAction* miParamDefinitions_FilterOr = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12 = nullptr;
    TIVardenDBGrid* dbgParamDefinitionList = nullptr;
    QGroupBox* gbParamDescription_tsList = nullptr;
    TIDBMemo* dbmParamDescription_tsList = nullptr;
    QFrame* apDefinitionListControlButtons = nullptr;
    QPushButton* bbEditDefinition = nullptr;
    QPushButton* bbNewDefinition = nullptr;
    QPushButton* bbDeleteDefinition = nullptr;

    QGroupBox* gbParamValueList = nullptr;
    QToolButton* sbExpandValuesFilter = nullptr;
    QFrame* paValuesFilter = nullptr;
    QToolButton* sbParamValues_FilterAndOr = nullptr;
    QMenu* pmParamValues_FilterAndOr = nullptr;
    QAction* miParamValues_FilterAnd = nullptr;
    QAction* miParamValues_FilterOr = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QLineEdit* Edit14 = nullptr;
    QLineEdit* Edit15 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QLineEdit* Edit17 = nullptr;
    QSplitter* splParamValuePreview = nullptr;
    TIVardenDBGrid* dbgParamValueList = nullptr;
    QFrame* paParamValuePreview = nullptr;
    QLabel* lblVrednost = nullptr;
    QLabel* lblValueLength = nullptr;
    QPlainTextEdit* memoValuePreview = nullptr;
    QCheckBox* cbValuePreviewWordWrap = nullptr;
    QFrame* apValueListControlButtons = nullptr;
    QPushButton* bbEditValue = nullptr;
    QPushButton* bbNewValue = nullptr;
    QPushButton* bbDeleteValue = nullptr;
    QPushButton* bbDeleteAllValues = nullptr;
    QPushButton* bbExit = nullptr;
    // Filter histories.
    QMenu* pmRazred = nullptr;
    QMenu* pmAtribut = nullptr;
    QMenu* pmKratekOpis = nullptr;
    QMenu* pmEnota = nullptr;
    QMenu* pmPostaja = nullptr;

    // List and editor actions.
    QAction* acEditDefinition = nullptr;
    QAction* acNewDefinition = nullptr;
    QAction* acDeleteDefinition = nullptr;
    QAction* acOKDefinition = nullptr;
    QAction* acCancelDefinition = nullptr;
    QAction* acEditValue = nullptr;
    QAction* acNewValue = nullptr;
    QAction* acDeleteValue = nullptr;
    QAction* acDeleteAllValues = nullptr;
    QAction* acOKValue = nullptr;
    QAction* acCancelValue = nullptr;
    QAction* acSaveValueAsDefault = nullptr;

    // Definition page.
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

    // Value page.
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
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (fMainQorLayout*.cpp).
    void BuildWindow();
    void BuildActions();
    void BuildMenus();
    void BuildCriticalBars(QVBoxLayout* client);
    void BuildPages(QVBoxLayout* client);
    void BuildRightsPage();
    void BuildListPage();
    void BuildFilterPickers(QWidget* page);
    void BuildDefinitionListBox();
    void BuildValueListBox();
    void BuildDefinitionPage();
    void BuildValuePage();
    void BuildStatusBar();
    void SetValuePreviewHeight(int height);
    void ApplyValuePreviewHeight();
    void ConnectHandlers();

    // Creation steps (fMainQor.cpp).
    void SetLocalFormats();
    void AddFilter(TFilterArray& filters, QLineEdit* edit, int columnIndex);
    void FillFilterArrays();
    void SetAboutDialogClass();
    void CatalogueProperties();
    void ShowActivePage(QWidget* page);

    // Keys (fMainQorKeys.cpp).
    bool HandleListShortcut(QKeyEvent* Key);
    void FocusFilterBox(const TFilterArray& filters, int position);
    void FocusClassPicker();
    void FocusAttributePicker();
    void HandleEscape(QKeyEvent* Key);
    QWidget* ActivePage() const;

    // Operations of later work (fMainQorHooks.cpp).
    void RunConsistencyDiagnostics();
    void BindValueList();
    QString ValueListKey();
    void ConnectListPage();
    bool ListPageEvent(QObject* watched, QEvent* event);
    bool IsFilterBox(const QObject* control) const;
    bool MemoKeyEvent(QObject* watched, QEvent* event);
    bool WheelScrollsMemo(QWheelEvent* event);
    void acDeleteDefinitionExecute(QObject* Sender);
    void acDeleteValueExecute(QObject* Sender);
    void acCancelDefinitionExecute(QObject* Sender);
    void acCancelValueExecute(QObject* Sender);
    TIContext* ShowContextDialog(TIContext* context);
    void splParamListMoved(QObject* Sender);
    void UnregisterActiveControlHandler();
    void InitParameterService();
    void ReleaseLists();
    void FreeContext();
    QString ContextDisplayText() const;

    // Fields, in the order of the form.
    QWidget* FFocusRectangle = nullptr;
    TPlBoList* FboParamDefinitionList = nullptr;
    TPlBoList* FboParamValueList = nullptr;
    TboParamDefinition* FboCurrParamDefinition = nullptr;
    TboParamValue* FboCurrParamValue = nullptr;
    TCurrValueParameters FCurrValueParameters;
    TIContext* FContext = nullptr;
    QString FSIFRA107ForContext;
    // The texts the boxes had when entered (FActiveEditTextOnLastRefresh).
    TFilterEditRow FDefinitionFilterRow;
    TFilterEditRow FValueFilterRow;
    TSettingsQOR FSettingsQOR;
    qint32 FgbParamDefinitionList_Height = 0;
    qint32 FgbParamValueList_Height = 0;
    TFilterArray FDefinitionFilterEdits;
    TFilterArray FValueFilterEdits;
    qint32 FMultipleDefinitions = 0;
    qint32 FMultipleValues = 0;
    qint32 FDependlessValues = 0;
    qint32 FMultipleUsers = 0;
    qint32 FDeletedDefinitions = 0;
    qint32 FNonconsistentValues = 0;
    bool FPressed_Ctrl_A = false;
    bool FCancelingValueEditing = false;
    QPointer<QWidget> FPrevActiveControl;
    qint32 FbookmarkEditDefinition_SIFRA007 = -1;
    qint32 FbookmarkEditValue_SIFRA107 = -1;

    // Window plumbing.
    bool FDestroying = false;
    bool FResizing = false;
    int FPendingPreviewHeight = -1;
    QMetaObject::Connection FDefinitionListDataChange;
    QMetaObject::Connection FActiveControlChange;
    QMetaObject::Connection FValueListDataChange;
    bool FHoldDefinitionDataChange = false;
    QString FValueListKey;  // what the value list was read for
    // The five filter histories (the MRU strings of the settings file).
    TFilterPopups* FFilterPopups = nullptr;
};
