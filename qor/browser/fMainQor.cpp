// The main window's life: creation, login and logout, the Tools and exit
// actions, the status panels and destruction.
#include "fMainQor.h"

#include "Colors.h"
#include "DBGrid.h"
#include "DataModule.h"
#include "DataSource.h"
#include "ErrorDisplay.h"
#include "FocusColours.h"
#include "ListColumns.h"
#include "Localization.h"
#include "Login.h"
#include "MainQorUi.h"
#include "ProgramStart.h"
#include "UiGlobals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
constexpr int cRightUpdateParameters = 101;
constexpr int cDatabasePanel = 5;
constexpr int cContextPanel = 6;
constexpr int cInitialPreviewHeight = 28;
} // namespace

TfmMainQOR::TfmMainQOR(QWidget* parent) : TIMainForm(parent)
{
    BuildWindow();
    // The histories exist with their boxes: settings are read and written through them.
    FFilterPopups = new TFilterPopups(*this, this);
    FFilterPopups->RegisterPopup(TMRUList::Razred, pmRazred, Edit2);
    FFilterPopups->RegisterPopup(TMRUList::Atribut, pmAtribut, Edit3);
    FFilterPopups->RegisterPopup(TMRUList::KratekOpis, pmKratekOpis, Edit5);
    FFilterPopups->RegisterPopup(TMRUList::Enota, pmEnota, Edit13);
    FFilterPopups->RegisterPopup(TMRUList::Postaja, pmPostaja, Edit14);
    ConnectHandlers();
    resize(1200, 780);
}

TfmMainQOR::~TfmMainQOR()
{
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

// Every signal of the window meets its handler here.
void TfmMainQOR::ConnectHandlers()
{
    auto guarded = [this](void (TfmMainQOR::*handler)(QObject*)) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(sender()); }); };
    };
    connect(acContext, &QAction::triggered, this, guarded(&TfmMainQOR::acContextExecute));
    connect(acSQLMonitor, &QAction::triggered, this, guarded(&TfmMainQOR::acSQLMonitorExecute));
    connect(acExit, &QAction::triggered, this, guarded(&TfmMainQOR::acExitExecute));
    connect(miNastavitveQOR, &QAction::triggered, this, guarded(&TfmMainQOR::miNastavitveQORClick));

    // The grids' delete request (Ctrl+Delete) runs the delete actions.
    connect(dbgParamDefinitionList, &TIVardenDBGrid::aiOnDeleteRequest, this,
            guarded(&TfmMainQOR::acDeleteDefinitionExecute));
    connect(dbgParamValueList, &TIVardenDBGrid::aiOnDeleteRequest, this,
            guarded(&TfmMainQOR::acDeleteValueExecute));

    connect(splParamList, &QSplitter::splitterMoved, this, [this] { splParamListMoved(splParamList); });
    connect(sbExpandValuesFilter, &QToolButton::clicked, this, guarded(&TfmMainQOR::sbExpandValuesFilterClick));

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
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfmMainQOR::FormCreate(QObject* Sender)
{
    // Dates, times and numbers in this tool's formats whatever the machine's locale.
    SetLocalFormats();
    // The design-time heights give the lists' first ratio.
    FgbParamDefinitionList_Height = gbParamDefinitionList->height();
    FgbParamValueList_Height = gbParamValueList->height();
    // Columns stay where they are: the filter boxes know them by position.
    dbgParamDefinitionList->SetOption(TGridOption::ColumnMove, false);
    dbgParamValueList->SetOption(TGridOption::ColumnMove, false);
    FillFilterArrays();
    ConnectListPage();
    // The value list's definition columns show only for non-consistent values.
    for (int column = 1; column <= 3; ++column)
        dbgParamValueList->SetColumnVisible(column, false);
    // The preview starts low and without scroll bars.
    SetValuePreviewHeight(cInitialPreviewHeight);
    memoValuePreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoValuePreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pages change only under program control.
    pcParameters->tabBar()->hide();
    Settings_Load();
    Settings_Apply();
    // Nothing edited yet.
    FPrevActiveControl = nullptr;
    FbookmarkEditDefinition_SIFRA007 = -1;
    FbookmarkEditValue_SIFRA107 = -1;
    bAppIsXEQorQor = true;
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
    miParamDefinitions_FilterAnd->setChecked(true);
    miParamDefinitions_FilterOr->setChecked(false);
    miParamValues_FilterAnd->setChecked(true);
    miParamValues_FilterOr->setChecked(false);
    sbParamDefinitions_FilterAndOr->setText("A");
    sbParamValues_FilterAndOr->setText("A");
    ArrangeDefinitionFilterEdits();
    ArrangeValueFilterEdits();
    // The value grid's cells are drawn by the list page.
    dbgParamValueList->SetDefaultDrawing(false);
    lblZaUporabnika->clear();
    FPressed_Ctrl_A = false;
}

void TfmMainQOR::SetLocalFormats()
{
    ::SetLocalFormats();
}

void TfmMainQOR::AddFilter(TFilterArray& filters, QLineEdit* edit, int columnIndex)
{
    filters.push_back(TFilter{edit, columnIndex});
}

void TfmMainQOR::FillFilterArrays()
{
    FDefinitionFilterEdits.clear();
    for (const TFilterColumn& filter : DefinitionFilterColumns())
        AddFilter(FDefinitionFilterEdits, findChild<QLineEdit*>(filter.EditName), filter.ColumnIndex);
    FValueFilterEdits.clear();
    for (const TFilterColumn& filter : ValueFilterColumns())
        AddFilter(FValueFilterEdits, findChild<QLineEdit*>(filter.EditName), filter.ColumnIndex);
    // The design-time places of the boxes, before the list page arranges them.
    MainQorUi::PlaceFilterRow(FDefinitionFilterEdits, dbgParamDefinitionList);
    MainQorUi::PlaceFilterRow(FValueFilterEdits, dbgParamValueList);
}

TplDatabaseProvider* TfmMainQOR::GetSecurityDatabase()
{
    TdmDatabase* dataModule = MainDatabase();
    return dataModule ? dataModule->GetSecureDatabase() : nullptr;
}

void TfmMainQOR::AfterLogin()
{
    // The base's own SQL monitor command: the Tools menu has this tool's.
    TIMainForm::miSQLMonitor->setEnabled(false);
    TIMainForm::miSQLMonitor->setVisible(false);
    pcParameters->setEnabled(true);
    pcParameters->show();
    // Without the right to update parameters only the rights page shows.
    if (!ILoginInfo().Rights.Has(cRightUpdateParameters)) {
        ShowActivePage(tsRights);
        return;
    }
    Orodja1->setEnabled(true);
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
    FreeContext();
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

void TfmMainQOR::acContextExecute(QObject* Sender)
{
    FContext = ShowContextDialog(FContext);
    if (!FContext)
        return;
    SetStatusPanelText(cContextPanel, ContextDisplayText());
    dsParamDefinitionListDataChange(Sender);
}

void TfmMainQOR::acExitExecute(QObject* Sender)
{
    close();
}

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
    FDestroying = true;
    UnregisterActiveControlHandler();
    QObject::disconnect(FDefinitionListDataChange);
    ReleaseLists();
    FreeContext();
    for (TDataSource* source : {dsParamDefinitionList, dsParamValueList, dsParamDefinition, dsParamValue})
        source->SetDataSet(static_cast<IDataSetView*>(nullptr));
    Settings_Save();
    TIMainForm::FormDestroy(Sender);
}
