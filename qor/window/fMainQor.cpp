// The main window's life: creation, login and logout, the actions, the
// status panels, destruction, and the handlers forwarded to the parts.
#include "fMainQor.h"

#include "ContextDialog.h"
#include "DBControls.h"
#include "DBGrid.h"
#include "DelimitedTextViewer.h"
#include "DataModule.h"
#include "DataSource.h"
#include "DefinitionEditor.h"
#include "ErrorDisplay.h"
#include "FocusColours.h"
#include "Localization.h"
#include "Login.h"
#include "MessageDlg.h"
#include "ParamService.h"
#include "ProgramStart.h"
#include "Q77.h"
#include "SqlMonitor.h"
#include "UiGlobals.h"
#include "ValueEditor.h"
#include "dQorAboutDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace {
constexpr int cRightUpdateParameters = 101;
// Panel numbers count from 1, while the status bar's own calls count from 0. SetStatusPanelText,
// StatusPanelWidth and StatusPanelText subtract one, so 5 here addresses index 4. Pass these
// constants to those methods, not to StatusBar directly.
constexpr int cDatabasePanel = 5;
constexpr int cContextPanel = 6;
} // namespace

TfmMainQOR::TfmMainQOR(QWidget* parent) : TIMainForm(parent), FSettingsStore(SettingsFilePath())
{
    // The order matters. ConnectHandlers dereferences the list page, both editors and the actions,
    // all of which are null until the build steps have made them.
    BuildWindow();
    BuildFilterPopups();
    ConnectHandlers();
    resize(1200, 780);
}

TfmMainQOR::~TfmMainQOR()
{
    // Done in this destructor rather than left to the base's: once this body has ended, virtual
    // calls no longer reach this class's overrides such as FormDestroy, and the members they use
    // are gone.
    DestroyForm();
}

QString TfmMainQOR::RightsText()
{
    return "Pravica za ažuriranje parametrov vam ni bila dodeljena. Posvetujte se s sistemskim administratorjem.";
}

QString TfmMainQOR::NoContextText()
{
    return "Okolje ni definirano.";
}

// Every signal of the window meets its handler here; the parts connect their own.
void TfmMainQOR::ConnectHandlers()
{
    // Turns a form-style handler into a slot. The outer lambda is what connect() stores. When the
    // action fires, it runs the handler inside RunGuarded and passes sender(), the action that
    // fired. sender() is only meaningful while the signal is being delivered, so it is read in the
    // inner lambda and not captured here.
    auto guarded = [this](void (TfmMainQOR::*handler)(QObject*)) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(sender()); }); };
    };
    connect(acContext, &QAction::triggered, this, guarded(&TfmMainQOR::acContextExecute));
    connect(acSQLMonitor, &QAction::triggered, this, guarded(&TfmMainQOR::acSQLMonitorExecute));
    connect(acExit, &QAction::triggered, this, guarded(&TfmMainQOR::acExitExecute));
    connect(acPrecedenceTrace, &QAction::triggered, this, guarded(&TfmMainQOR::acPrecedenceTraceExecute));
    connect(acCompareContexts, &QAction::triggered, this, guarded(&TfmMainQOR::acCompareContextsExecute));
    connect(acDefinitionHistory, &QAction::triggered, this, guarded(&TfmMainQOR::acDefinitionHistoryExecute));
    connect(acValueHistory, &QAction::triggered, this, guarded(&TfmMainQOR::acValueHistoryExecute));
    connect(acExportParameters, &QAction::triggered, this, guarded(&TfmMainQOR::acExportParametersExecute));
    connect(acImportParameters, &QAction::triggered, this, guarded(&TfmMainQOR::acImportParametersExecute));
    connect(miNastavitveQOR, &QAction::triggered, this, guarded(&TfmMainQOR::miNastavitveQORClick));
    // The table copies the action pointers as they are now, so an action must exist before this
    // point. A new editor action needs a row here, or triggering it does nothing.
    const std::pair<QAction*, void (TfmMainQOR::*)(QObject*)> editorActions[] = {
        {acEditDefinition, &TfmMainQOR::acEditDefinitionExecute},
        {acNewDefinition, &TfmMainQOR::acNewDefinitionExecute},
        {acDeleteDefinition, &TfmMainQOR::acDeleteDefinitionExecute},
        {acOKDefinition, &TfmMainQOR::acOKDefinitionExecute},
        {acCancelDefinition, &TfmMainQOR::acCancelDefinitionExecute},
        {acEditValue, &TfmMainQOR::acEditValueExecute},
        {acNewValue, &TfmMainQOR::acNewValueExecute},
        {acDeleteValue, &TfmMainQOR::acDeleteValueExecute},
        {acDeleteAllValues, &TfmMainQOR::acDeleteAllValuesExecute},
        {acOKValue, &TfmMainQOR::acOKValueExecute},
        {acCancelValue, &TfmMainQOR::acCancelValueExecute},
        {acSaveValueAsDefault, &TfmMainQOR::acSaveValueAsDefaultExecute}};
    for (const auto& [action, handler] : editorActions)
        connect(action, &QAction::triggered, this, guarded(handler));

    // The grids' delete request (Ctrl+Delete) runs the delete actions, as
    // far as they are enabled: a deleted row is not deleted again.
    for (const auto& [grid, action] : {std::pair{FListPage->dbgParamDefinitionList, acDeleteDefinition},
                                       std::pair{FListPage->dbgParamValueList, acDeleteValue}})
        connect(grid, &TIVardenDBGrid::aiOnDeleteRequest, action, [action = action] {
            // The enabled state is read when the request arrives, not when the connection is made,
            // so it follows the current row.
            if (action->isEnabled())
                action->trigger();
        });
    // The window's own handling of the memos: Ctrl+A, and Shift+wheel over them.
    // The frame's editor handles its own Ctrl+A.
    FListPage->memoValuePreview->installEventFilter(this);
    // Wheel events over a scroll area go to its viewport, while key events go to the widget
    // itself. That is why the preview memo is filtered twice, once for keys above and once for the
    // wheel here.
    for (QPlainTextEdit* memo : std::initializer_list<QPlainTextEdit*>{
             FListPage->memoValuePreview, FDefinitionEditor->dbmDefinitionDescription,
             FValueEditor->dbmParamDescription_tsValues, FValueEditor->frDelimitedTextViewer->Editor()})
        memo->viewport()->installEventFilter(this);
    // A finished filter box goes into its history.
    for (TListPane* pane : {&FListPage->Definitions(), &FListPage->Values()})
        connect(pane, &TListPane::FilterBoxDone, this, [this](QLineEdit* box) { FFilterPopups->RememberFilterText(box); });

    // Qt reports several states besides active, and only the change between active and not active
    // matters here. Going from active to inactive calls RememberFocusOnDeactivate(false). A
    // further step from inactive to hidden compares false with false and returns, so the
    // remembered focus is not overwritten by a second deactivation.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this, last = Qt::ApplicationActive](Qt::ApplicationState state) mutable {
        const bool active = state == Qt::ApplicationActive;
        if (active == (last == Qt::ApplicationActive))
            return;
        last = state;
        RememberFocusOnDeactivate(active);
    });
}

void TfmMainQOR::CreateWnd()
{
    TIMainForm::CreateWnd();
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    SetQorFocusColours(BitsPerPixel(shown));
    // Centred on the screen.
    if (shown) {
        // The frame rectangle includes the title bar and borders, and move() places that same
        // outer corner. Ignoring the borders, a 1200 by 780 window on a 1920 by 1040 available
        // area lands at 360, 130.
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The base's FormCreate logs in, and AfterLogin may fill the lists during that call. So the
// formats, the list page, the settings, the main database and both callbacks have to be in place
// before it.
void TfmMainQOR::FormCreate(QObject* Sender)
{
    // Dates, times and numbers in this tool's formats whatever the machine's locale.
    SetLocalFormats();
    FListPage->FormCreate();
    // Pages change only under program control.
    pcParameters->tabBar()->hide();
    // Loading fills the settings record and applying hands it to the parts. Both come before the
    // login, so that the first filling of the lists already finds the settings in force.
    Settings_Load();
    Settings_Apply();
    // Nothing edited yet.
    FPrevActiveControl = nullptr;
    bAppIsXEQorQor = true;
    // GetSecurityDatabase answers through MainDatabase(), so the login has a database to ask only
    // once this is set.
    SetMainDatabase(dmDatabase);
    // Installed before the base's creation step, which logs in.
    OnAfterLogin = [this] { AfterLogin(); };
    OnAfterLogout = [this](QObject* sender) { AfterLogout(sender); };
    ::InitLocalizationLibraries();
    TIMainForm::FormCreate(Sender);
    // The database logged in to.
    SetStatusPanelText(cDatabasePanel, MainDatabase() ? MainDatabase()->DatabaseName() : QString());
    SetAboutDialogClass();
    // Both filter rows start on AND.
    FListPage->Definitions().Reset();
    FListPage->Values().Reset();
    FValueEditor->lblZaUporabnika->clear();
    FPressed_Ctrl_A = false;
}

// The leading :: calls the global function of the same name. Without it the method would call
// itself without end.
void TfmMainQOR::SetLocalFormats()
{
    ::SetLocalFormats();
}

// Returns null while there is no main data module.
TplDatabaseProvider* TfmMainQOR::GetSecurityDatabase()
{
    TdmDatabase* dataModule = MainDatabase();
    return dataModule ? dataModule->GetSecureDatabase() : nullptr;
}

void TfmMainQOR::AfterLogin()
{
    // The base's own SQL monitor command: the Tools menu has this tool's.
    TIMainForm::miSQLMonitor->setEnabled(false);
    // This class has its own miSQLMonitor that hides the base's member, so the qualified name is
    // needed to reach the base's command.
    TIMainForm::miSQLMonitor->setVisible(false);
    pcParameters->setEnabled(true);
    pcParameters->show();
    // Without the right to update parameters only the rights page shows.
    if (!ILoginInfo().Rights.Has(cRightUpdateParameters)) {
        // Leaving here skips the parameter service, the diagnostics and the list queries. The
        // Tools menu and the transfer actions are not touched either, so after a logout they stay
        // disabled as AfterLogout left them.
        ShowActivePage(tsRights);
        return;
    }
    // AfterLogout switches these three off again. Anything enabled here needs its counterpart
    // there.
    Orodja1->setEnabled(true);
    acExportParameters->setEnabled(true);
    acImportParameters->setEnabled(true);
    ShowActivePage(tsList);
    InitParameterService();
    RunConsistencyDiagnostics();
    RefreshDefinitionList();
}

void TfmMainQOR::AfterLogout(QObject* Sender)
{
    pcParameters->setEnabled(false);
    pcParameters->hide();
    Orodja1->setEnabled(false);
    acExportParameters->setEnabled(false);
    acImportParameters->setEnabled(false);
    // The next user may lack the right to see them, or log in to another database.
    FDiagnosticsBanner->Clear();
    CloseTraceWindows();
    CloseHistoryWindows();
    // The trace windows can read the environment through TraceWindowContext, so they are closed
    // before it is deleted.
    FreeContext();
    // The text is set directly instead of calling SetContext(nullptr), which would also make the
    // list page read values again after the user has logged out.
    SetStatusPanelText(cContextPanel, NoContextText());
    StatusBarResize(Sender);
}

void TfmMainQOR::ShowActivePage(QWidget* page)
{
    pcParameters->setCurrentWidget(page);
}

QWidget* TfmMainQOR::ActivePage() const
{
    return pcParameters->currentWidget();
}

// The panel is fitted to its new text first, and then the bar is laid out again with the changed
// width.
void TfmMainQOR::SetStatusPanelText(int panel, const QString& text)
{
    StatusBar->SetPanelText(panel - 1, text);
    StatusBar->FitPanel(panel - 1);
    StatusBarResize(StatusBar);
}

int TfmMainQOR::StatusPanelWidth(int panel) const
{
    return StatusBar->PanelWidth(panel - 1);
}

QString TfmMainQOR::StatusPanelText(int panel) const
{
    return StatusBar->PanelText(panel - 1);
}

void TfmMainQOR::FormDestroy(QObject* Sender)
{
    // Set before anything is taken apart, so that code reached during the teardown can tell that
    // the window is going.
    FDestroying = true;
    FListPage->Shutdown();
    UnregisterActiveControlHandler();
    ReleaseLists();
    FreeContext();
    // The cast gives the null pointer a type, so that the call resolves to the overload taking an
    // IDataSetView.
    for (TDataSource* source : {dsParamDefinition, dsParamValue})
        source->SetDataSet(static_cast<IDataSetView*>(nullptr));
    Settings_Save();
    TIMainForm::FormDestroy(Sender);
}

// ---- Filter boxes: the histories reach the panes through these ----

void TfmMainQOR::EditEnter(QLineEdit* box)
{
    // PaneOf finds which of the two panes owns the box. A box belonging to neither is ignored.
    if (TListPane* pane = FListPage->PaneOf(box))
        pane->EditEnter(box);
}

void TfmMainQOR::EditExit(QLineEdit* box)
{
    FilterEditDone(box);
}

void TfmMainQOR::FilterEditDone(QLineEdit* box)
{
    if (TListPane* pane = FListPage->PaneOf(box))
        pane->FilterEditDone(box);
}

QLineEdit* TfmMainQOR::FocusedFilterBox()
{
    // This is the window's own focus widget, which is kept even while the window is inactive, for
    // example with a menu open. The cast below relies on PaneOf giving a pane for filter boxes
    // only; if it accepted other widgets, the cast would be wrong.
    QWidget* focused = focusWidget();
    return FListPage->PaneOf(focused) ? static_cast<QLineEdit*>(focused) : nullptr;
}

void TfmMainQOR::IFormResize(QObject*)
{
    FListPage->IFormResize();
}

void TfmMainQOR::ReleaseLists()
{
    FListPage->ReleaseLists();
}

// ---- Diagnostics ----

void TfmMainQOR::RunConsistencyDiagnostics()
{
    // The counts are a notice: without them the lists are still worth showing.
    RunGuarded([this] { FDiagnosticsBanner->RunConsistencyDiagnostics(); });
}

// The trace, the history and the transfer get their provider through this method too, so a change
// here reaches all of them. It is null while there is no main data module.
TplDatabaseProvider* TfmMainQOR::DiagnosticsProvider()
{
    TdmDatabase* dataModule = MainDatabase();
    return dataModule ? dataModule->Provider() : nullptr;
}

QString TfmMainQOR::DiagnosticsDatabaseName()
{
    TdmDatabase* dataModule = MainDatabase();
    return dataModule ? dataModule->DatabaseName() : QString();
}

TCriticalFilterChoice TfmMainQOR::CriticalFilterChoice() const
{
    const TDiagnosticsBanner& banner = *FDiagnosticsBanner;
    // A copy of the check boxes as they stand now. Later clicks do not alter a choice already
    // returned, so ask again for each refresh.
    TCriticalFilterChoice choice;
    choice.PodvojeneDefinicije = banner.cbPodvojeneDefinicije->isChecked();
    choice.PodvojeneVrednosti = banner.cbPodvojeneVrednosti->isChecked();
    choice.BrisaneDefinicije = banner.cbBrisaneDefinicije->isChecked();
    choice.NekonsistentneVrednosti = banner.cbNekonsistentneVrednosti->isChecked();
    choice.ShowNonconsistentValues = banner.cbShowNonconsistentValues->isChecked();
    return choice;
}

// ---- Editors ----

void TfmMainQOR::acEditDefinitionExecute(QObject*) { FDefinitionEditor->acEditDefinitionExecute(); }
// These forwarders ignore Sender, so they can also be called directly, as closeEvent does with the
// window itself.
void TfmMainQOR::acNewDefinitionExecute(QObject*) { FDefinitionEditor->acNewDefinitionExecute(); }
void TfmMainQOR::acDeleteDefinitionExecute(QObject*) { FDefinitionEditor->acDeleteDefinitionExecute(); }
void TfmMainQOR::acOKDefinitionExecute(QObject*) { FDefinitionEditor->acOKDefinitionExecute(); }
void TfmMainQOR::acCancelDefinitionExecute(QObject*) { FDefinitionEditor->acCancelDefinitionExecute(); }
void TfmMainQOR::acEditValueExecute(QObject*) { FValueEditor->acEditValueExecute(); }
void TfmMainQOR::acNewValueExecute(QObject*) { FValueEditor->acNewValueExecute(); }
void TfmMainQOR::acDeleteValueExecute(QObject*) { FValueEditor->acDeleteValueExecute(); }
void TfmMainQOR::acDeleteAllValuesExecute(QObject*) { FValueEditor->acDeleteAllValuesExecute(); }
void TfmMainQOR::acOKValueExecute(QObject*) { FValueEditor->acOKValueExecute(); }
void TfmMainQOR::acCancelValueExecute(QObject*) { FValueEditor->acCancelValueExecute(); }
void TfmMainQOR::acSaveValueAsDefaultExecute(QObject*) { FValueEditor->acSaveValueAsDefaultExecute(); }
void TfmMainQOR::btnLookupUserClick(QObject*) { FValueEditor->btnLookupUserClick(); }

TboParamValue* TfmMainQOR::CurrParamValue() const
{
    return FValueEditor->CurrParamValue();
}

void TfmMainQOR::SetCurrParamValue(TboParamValue* value)
{
    FValueEditor->SetCurrParamValue(value);
}

void TfmMainQOR::ReloadParameterService()
{
    // Without a chosen environment the parameter service is left as it is.
    if (FContext)
        IVardenParameters().Reload();
}

QWidget* TfmMainQOR::DefinitionGrid() const
{
    return FListPage->dbgParamDefinitionList;
}

QWidget* TfmMainQOR::ValueGrid() const
{
    return FListPage->dbgParamValueList;
}

void TfmMainQOR::FocusGridAndRemember(QWidget* grid)
{
    grid->setFocus(Qt::OtherFocusReason);
    // The focus may end up on another widget than the grid, so the one that really has it is
    // remembered. If no widget of the program has the focus, the grid itself is taken. The
    // QPointer becomes null when its widget is destroyed.
    FPrevActiveControl = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
}

void TfmMainQOR::ShowListPage()
{
    ShowActivePage(tsList);
    // The list page's description shows the current definition again.
    FListPage->dbgParamDefinitionListCellClick();
}

QStringList TfmMainQOR::ClassFilterItems() const
{
    QStringList items;
    for (int i = 0; i < FListPage->cbClass007->count(); ++i)
        items << FListPage->cbClass007->itemText(i);
    return items;
}

// ---- Environment context ----

void TfmMainQOR::acContextExecute(QObject* Sender)
{
    // If the pointer differs, the old environment is already deleted. FContext is then cleared
    // without a delete, because SetContext would otherwise free the same object a second time.
    TIContext* chosen = ShowContextDialog(this, FContext);
    // A new environment replaced the old one, which the dialog freed.
    if (chosen != FContext)
        FContext = nullptr;
    SetContext(chosen, Sender);
}

void TfmMainQOR::SetContext(TIContext* chosen, QObject* Sender)
{
    // Read before FreeContext clears the pointer. Going from an environment to none gives had =
    // true, so the panel and the values are still updated. Going from none to none returns early
    // and spares the values a needless reading.
    const bool had = FContext != nullptr;
    // Passing the environment already held keeps it alive. It is not deleted, but the panel and
    // the values are still refreshed.
    if (chosen != FContext)
        FreeContext();
    FContext = chosen;
    // An environment taken away goes from the status bar and from the red row too.
    if (!FContext && !had)
        return;
    SetStatusPanelText(cContextPanel, ContextDisplayText());
    dsParamDefinitionListDataChange(Sender);
}

void TfmMainQOR::FreeContext()
{
    delete FContext;
    // Cleared at once, because the list page and the trace windows read this pointer and test it
    // for null. Calling the method twice is harmless.
    FContext = nullptr;
}

QString TfmMainQOR::ContextDisplayText() const
{
    if (!FContext)
        return NoContextText();
    // A missing unit leaves an empty place, not a shorter list: user ANA on PC1 in application X
    // without a unit reads "ANA, , PC1, X".
    const QString unitName = FContext->WorkingUnit() ? FContext->WorkingUnit()->GetFieldText("NAME_131") : QString();
    return QStringList{FContext->UserCode(), unitName, FContext->Workstation(), FContext->Application()}.join(", ");
}

// ---- Tools ----

// The statements of the connection the whole program works on.
void TfmMainQOR::acSQLMonitorExecute(QObject* Sender)
{
    TplDatabaseProvider* provider = TQ77::Context().DatabaseProvider();
    if (!provider) {
        IMessageDlg("Baza ni povezana.", mtWarning, mbOK, 0);
        return;
    }
    ShowSQLMonitor(provider, true);
}

void TfmMainQOR::acExitExecute(QObject* Sender)
{
    // close() goes through closeEvent, so leaving by this command also lets an open editor ask its
    // question.
    close();
}

void TfmMainQOR::closeEvent(QCloseEvent* event)
{
    // An open editor asks its own save question first, as its Cancel does;
    // a save that fails (or is refused) keeps the window and the edits.
    QWidget* page = ActivePage();
    if (page == tsDefinition)
        RunGuarded([this] { acCancelDefinitionExecute(this); });
    else if (page == tsValue)
        RunGuarded([this] { acCancelValueExecute(this); });
    // The page is read again because a cancel that succeeds leaves the editor page. If an editor
    // is still showing, the user or an error stopped it, and the close is refused. From the list
    // or the rights page neither branch above runs and the window closes directly.
    if (ActivePage() == tsDefinition || ActivePage() == tsValue) {
        event->ignore();
        return;
    }
    TIMainForm::closeEvent(event);
}

// ---- Services of the login ----

void TfmMainQOR::InitParameterService()
{
    // The parameter service is set up for the user who has just logged in, so this has to run at
    // each login and not once at creation.
    if (TdmDatabase* dataModule = MainDatabase())
        dataModule->InitParam(ILoginInfo().UserString(), true);
    CatalogueProperties();
}

void TfmMainQOR::CatalogueProperties()
{
}

void TfmMainQOR::SetAboutDialogClass()
{
    // Hands over the creating function itself, not a finished dialog.
    IAboutDialog1->SetDialogClass(CreateQorAboutDialog);
}
