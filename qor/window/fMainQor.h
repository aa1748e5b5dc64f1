#pragma once
// TfmMainQOR, the parameter tool's one window: the composition of its parts.
// The window makes the pages and their parts, owns the actions, and keeps the
// handlers by their form names as short forwarders to the part doing the work:
//   fMainQor.cpp          creation, login and logout, actions, forwarders
//   fMainQorFrame.cpp     menus, actions, the diagnostics banner, pages, status bar
//   fMainQorKeys.cpp      window-wide keys, deferred focus, memos, focus keeping
//   fMainQorSettings.cpp  the settings record applied to the parts, QOR.ini
// The list page is TListPage (qor/browser), the diagnostics banner above it
// TDiagnosticsBanner (qor/diagnostics), the editors and the environment dialog
// live in qor/editing, the settings in qor/settings.
#include "DiagnosticsBanner.h"
#include "EditorHost.h"
#include "FilterPopups.h"
#include "HistoryHost.h"
#include "ListPage.h"
#include "MainForm.h"
#include "SettingsQor.h"
#include "SettingsStore.h"
#include "TraceHost.h"
#include "TransferHost.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWheelEvent;
class TDataSource;
class TDefinitionEditor;
class TIContext;
class TValueEditor;
class TboParamValue;
class TdlgCompareContexts;
class TdlgPrecedenceTrace;
namespace Qor::History {
class TdlgChangeHistory;
}
namespace Qor::Transfer {
class TTransferCommands;
}

// The request to focus a control once the current event is done (a page's
// show event comes before the page can take the focus).
class TDeferredFocusEvent : public QEvent {
public:
    static constexpr QEvent::Type cType = QEvent::Type(QEvent::User + 1);
    explicit TDeferredFocusEvent(QWidget* control) : QEvent(cType), Control(control) {}
    QPointer<QWidget> Control;
};

class TfmMainQOR : public TIMainForm,
                   public TFilterPopupHost,
                   public TListPageHost,
                   public IDiagnosticsBannerHost,
                   public TTraceHost,
                   public Qor::History::THistoryHost,
                   public Qor::Transfer::TTransferHost,
                   public TEditorHost {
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
    // Takes `context` (owned from now on; nullptr keeps the current one), shows
    // it in the status bar and re-reads the values to mark the one that applies.
    void SetContext(TIContext* context, QObject* Sender = nullptr);
    void acSQLMonitorExecute(QObject* Sender);
    void acExitExecute(QObject* Sender);
    // Closing with an editor open asks the editor's save question first.
    void closeEvent(QCloseEvent* event) override;
    // The precedence trace and the comparison of two environments (fMainQorTrace.cpp).
    void acPrecedenceTraceExecute(QObject* Sender);
    void acCompareContextsExecute(QObject* Sender);
    TdlgPrecedenceTrace* PrecedenceTrace() const { return FPrecedenceTrace; }
    TdlgCompareContexts* CompareContexts() const { return FCompareContexts; }
    // The change histories of the current definition and value (fMainQorHistory.cpp).
    void acDefinitionHistoryExecute(QObject* Sender);
    void acValueHistoryExecute(QObject* Sender);
    Qor::History::TdlgChangeHistory* DefinitionHistory() const { return FDefinitionHistory; }
    Qor::History::TdlgChangeHistory* ValueHistory() const { return FValueHistory; }
    // Datoteka: export of the listed definitions, import with its plan (fMainQorTransfer.cpp).
    void acExportParametersExecute(QObject* Sender);
    void acImportParametersExecute(QObject* Sender);
    Qor::Transfer::TTransferCommands& TransferCommands();

    // Pages' show events.
    void tsListShow(QObject* Sender);
    void tsDefinitionShow(QObject* Sender);
    void tsValueShow(QObject* Sender);

    // Settings (record and file); the settings dialog replaces the record.
    const TSettingsQOR& SettingsQOR() const { return FSettingsQOR; }
    void SetSettingsQOR(const TSettingsQOR& settings);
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

    // The parts.
    TListPage& ListPage() const { return *FListPage; }
    TDefinitionEditor& DefinitionEditor() const { return *FDefinitionEditor; }
    TValueEditor& ValueEditor() const { return *FValueEditor; }
    TFilterPopups* FilterPopups() const { return FFilterPopups; }
    TDiagnosticsBanner& DiagnosticsBanner() const { return *FDiagnosticsBanner; }

    // ---- The list page's handlers, forwarded to it ----
    void RefreshDefinitionList() override { FListPage->RefreshDefinitionList(); }
    void FillClassFilter(const QString& classText) { FListPage->FillClassFilter(classText); }
    void cbClass007Change(QObject*) { FListPage->cbClass007Change(); }
    void lbFilterAttributeClick(QObject*) { FListPage->lbFilterAttributeClick(); }
    void ApplyDefinitionFilter() { FListPage->ApplyDefinitionFilter(); }
    void ApplyValueFilter() { FListPage->ApplyValueFilter(); }
    void EditEnter(QLineEdit* box);
    void EditExit(QLineEdit* box);
    void CleanFilterText(QLineEdit* box) override { TListPane::CleanFilterText(box); }
    void FilterEditDone(QLineEdit* box) override;
    void sbParamDefinitions_FilterAndOrClick(QObject*) { FListPage->Definitions().AndOrClick(); }
    void sbParamValues_FilterAndOrClick(QObject*) { FListPage->Values().AndOrClick(); }
    void miParamsDefinition_Filter_Click(QAction* item) { FListPage->Definitions().FilterAndOrItemClick(item); }
    void miParamsValues_Filter_Click(QAction* item) { FListPage->Values().FilterAndOrItemClick(item); }
    void dbgParamDefinitionListTitleClick(int column) { FListPage->Definitions().TitleClick(column); }
    void dbgParamValueListTitleClick(int column) { FListPage->Values().TitleClick(column); }
    void dsParamDefinitionListDataChange(QObject* Sender) { FListPage->dsParamDefinitionListDataChange(Sender); }
    void RefreshValueList() { FListPage->RefreshValueList(); }
    void dsParamValueListDataChange(QObject*) { FListPage->dsParamValueListDataChange(); }
    void sbExpandValuesFilterClick(QObject*) { FListPage->sbExpandValuesFilterClick(); }
    void ArrangeDefinitionFilterEdits() { FListPage->Definitions().ArrangeFilterEdits(); }
    void ArrangeValueFilterEdits() { FListPage->Values().ArrangeFilterEdits(); }
    void dbgParamDefinitionListCellClick(int) { FListPage->dbgParamDefinitionListCellClick(); }
    void UpdateValuePreview() { FListPage->UpdateValuePreview(); }
    void UpdatePreviewScrollBars() { FListPage->UpdatePreviewScrollBars(); }
    void cbValuePreviewWordWrapClick(QObject*) { FListPage->cbValuePreviewWordWrapClick(); }
    bool splParamValuePreviewCanResize(int height) const { return FListPage->splParamValuePreviewCanResize(height); }
    void splParamValuePreviewMoved(QObject*) { FListPage->splParamValuePreviewMoved(); }
    void splParamListMoved(QObject*) { FListPage->splParamListMoved(); }

    // Read access for tests and benchmarks.
    const TFilterArray& DefinitionFilterEdits() const { return FListPage->Definitions().Filters(); }
    const TFilterArray& ValueFilterEdits() const { return FListPage->Values().Filters(); }
    TPlBoList* ParamDefinitionList() const { return FListPage->ParamDefinitionList(); }
    TPlBoList* ParamValueList() const { return FListPage->ParamValueList(); }
    TboParamDefinition* CurrParamDefinition() const { return FListPage->CurrParamDefinition(); }
    const QString& SIFRA107ForContext() const { return FListPage->SIFRA107ForContext(); }
    qint32 bookmarkEditValue_SIFRA107() const { return FListPage->bookmarkEditValue_SIFRA107(); }
    void SetbookmarkEditValue_SIFRA107(qint32 value) { FListPage->SetbookmarkEditValue_SIFRA107(value); }
    const QString& ActiveEditTextOnLastRefresh() const { return FListPage->Definitions().ActiveEditTextOnLastRefresh(); }
    const QString& ActiveEditTextOnLastRefresh_Values() const { return FListPage->Values().ActiveEditTextOnLastRefresh(); }
    int gbParamDefinitionList_Height() const { return FListPage->gbParamDefinitionList_Height(); }
    int gbParamValueList_Height() const { return FListPage->gbParamValueList_Height(); }
    QWidget* PrevActiveControl() const { return FPrevActiveControl; }
    TboParamValue* CurrParamValue() const;
    // The value editor holds the value from now on (nullptr lets it go).
    void SetCurrParamValue(TboParamValue* value);

    // The filter histories' view of the window.
    QWidget* PopupHostWindow() override { return this; }
    QLineEdit* FocusedFilterBox() override;
    const TSettingsQOR& Settings() const override { return FSettingsQOR; }
    // The list page's view of the window.
    const TIContext* ListContext() const override { return FContext; }
    TCriticalFilterChoice CriticalFilterChoice() const override;
    // The diagnostics banner's view of the window.
    TplDatabaseProvider* DiagnosticsProvider() override;
    QString DiagnosticsDatabaseName() override;
    void ShowNonconsistentValueColumns(bool show) override { FListPage->ShowNonconsistentValueColumns(show); }
    // The trace's and the comparison's view of the window.
    TplDatabaseProvider* TraceProvider() override { return DiagnosticsProvider(); }
    const TIContext* TraceWindowContext() const override { return FContext; }
    QString TraceClass() const override;
    QString TraceAttribute() const override;
    bool TraceLocateValue(qint64 sifra107) override;
    // The change history's view of the window.
    TplDatabaseProvider* HistoryProvider() override { return DiagnosticsProvider(); }
    Qor::History::TTarget HistoryCurrent(Qor::History::TSubject subject) const override;
    void HistoryTakenBack(Qor::History::TSubject subject, qint64 key) override;
    // The transfer's view of the window.
    TplDatabaseProvider* TransferProvider() override { return DiagnosticsProvider(); }
    std::vector<std::pair<QString, QString>> TransferShownDefinitions() override;
    void TransferDone() override;
    QWidget* TransferParent() override { return this; }

    // ---- The editors' handlers, forwarded to them ----
    void acEditDefinitionExecute(QObject* Sender);
    void acNewDefinitionExecute(QObject* Sender);
    void acDeleteDefinitionExecute(QObject* Sender);
    void acOKDefinitionExecute(QObject* Sender);
    void acCancelDefinitionExecute(QObject* Sender);
    void acEditValueExecute(QObject* Sender);
    void acNewValueExecute(QObject* Sender);
    void acDeleteValueExecute(QObject* Sender);
    void acDeleteAllValuesExecute(QObject* Sender);
    void acOKValueExecute(QObject* Sender);
    void acCancelValueExecute(QObject* Sender);
    void acSaveValueAsDefaultExecute(QObject* Sender);
    void btnLookupUserClick(QObject* Sender);
    void ReloadParameterService() override;

    // The editors' view of the window.
    TPlBoList* EditorDefinitionList() const override { return ParamDefinitionList(); }
    TPlBoList* EditorValueList() const override { return ParamValueList(); }
    QWidget* DefinitionGrid() const override;
    QWidget* ValueGrid() const override;
    void FocusGridAndRemember(QWidget* grid) override;
    void ShowListPage() override;
    void ShowEditorPage(QWidget* page) override { ShowActivePage(page); }
    QStringList ClassFilterItems() const override;
    void DefinitionListDataChange() override { dsParamDefinitionListDataChange(nullptr); }
    qint32 ValueBookmark() const override { return bookmarkEditValue_SIFRA107(); }
    void SetValueBookmark(qint32 SIFRA107) override { SetbookmarkEditValue_SIFRA107(SIFRA107); }
    const TEditorOptions& EditorOptions() const override { return FEditorOptions; }

    static QString RightsText();
    static QString NoContextText();

    // ---- Controls of the window itself, named as the form names them ----
    // Window frame (File1 with the login, logout and exit commands is the base's).
    QAction* miNastavitveQOR = nullptr;
    QMenu* Orodja1 = nullptr;
    // The Tools menu's items are its actions (acContext, acSQLMonitor).
    QAction* miContext = nullptr;
    QAction* miSQLMonitor = nullptr;
    QObject* alQOR = nullptr;
    QAction* acContext = nullptr;
    QAction* acSQLMonitor = nullptr;
    QAction* acPrecedenceTrace = nullptr;
    QAction* acCompareContexts = nullptr;
    QAction* acDefinitionHistory = nullptr;
    QAction* acValueHistory = nullptr;
    QAction* acExportParameters = nullptr;
    QAction* acImportParameters = nullptr;
    QAction* acExit = nullptr;
    // Pages.
    QTabWidget* pcParameters = nullptr;
    QWidget* tsList = nullptr;
    QWidget* tsDefinition = nullptr;
    QWidget* tsValue = nullptr;
    QWidget* tsRights = nullptr;
    QLabel* lblRights = nullptr;
    // The editors' data sources.
    TDataSource* dsParamDefinition = nullptr;
    TDataSource* dsParamValue = nullptr;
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

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Frame (fMainQorFrame.cpp).
    void BuildWindow();
    void BuildActions();
    void BuildMenus();
    void BuildPages(QWidget* parent);
    void BuildRightsPage();
    void BuildFilterPopups();
    void BuildStatusBar();
    void ConnectHandlers();

    // Creation steps (fMainQor.cpp).
    void SetLocalFormats();
    void SetAboutDialogClass();
    void CatalogueProperties();
    void ShowActivePage(QWidget* page);

    // Keys (fMainQorKeys.cpp).
    void HandleEscape(QKeyEvent* Key);
    QWidget* ActivePage() const;
    bool MemoKeyEvent(QObject* watched, QEvent* event);
    bool WheelScrollsMemo(QWheelEvent* event);

    // Settings (fMainQorSettings.cpp).
    TListPageOptions ListPageOptions() const;

    // Counts the inconsistencies and shows the banner; a database error is
    // shown and the start-up goes on.
    void RunConsistencyDiagnostics();
    void UnregisterActiveControlHandler();
    void InitParameterService();
    void ReleaseLists();
    void FreeContext();
    QString ContextDisplayText() const;
    // The next user may lack the right to see the values: the trace windows go.
    void CloseTraceWindows();
    void CloseHistoryWindows();
    // Opens (once) and shows the history window of a subject.
    void ShowHistory(Qor::History::TdlgChangeHistory*& window, Qor::History::TSubject subject);

    // The parts.
    TListPage* FListPage = nullptr;
    TDefinitionEditor* FDefinitionEditor = nullptr;
    TValueEditor* FValueEditor = nullptr;
    TDiagnosticsBanner* FDiagnosticsBanner = nullptr;
    TdlgPrecedenceTrace* FPrecedenceTrace = nullptr;
    TdlgCompareContexts* FCompareContexts = nullptr;
    Qor::History::TdlgChangeHistory* FDefinitionHistory = nullptr;
    Qor::History::TdlgChangeHistory* FValueHistory = nullptr;
    // Made on first use; shared_ptr, so that this header need not know the class.
    std::shared_ptr<Qor::Transfer::TTransferCommands> FTransferCommands;
    // The five filter histories (the MRU strings of the settings file).
    TFilterPopups* FFilterPopups = nullptr;
    // The settings file, made once with the window.
    TSettingsStore FSettingsStore;

    // Fields, in the order of the form.
    QWidget* FFocusRectangle = nullptr;
    TIContext* FContext = nullptr;
    TSettingsQOR FSettingsQOR;
    bool FPressed_Ctrl_A = false;
    QPointer<QWidget> FPrevActiveControl;
    TEditorOptions FEditorOptions;

    // Window plumbing.
    bool FDestroying = false;
    // A settings file that cannot be written warns once, until a save succeeds again.
    bool FSaveWarned = false;
    QMetaObject::Connection FActiveControlChange;
};
