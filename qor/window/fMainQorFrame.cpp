// The window frame: actions, menus, the diagnostics banner, the page
// control with its four pages and their parts, and the status bar.
#include "DataSource.h"
#include "DefinitionEditor.h"
#include "MainQorUi.h"
#include "ValueEditor.h"
#include "fMainQor.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using MainQorUi::Named;

namespace {
// Widths of the six status panels, left to right.
constexpr int cStatusPanelWidths[] = {200, 100, 70, 40, 20, 300};

// The owner is also the QObject parent, so the action lives as long as its owner. The name and
// category go through fromLatin1 and must stay plain ASCII, while captions such as "&Prekliči"
// become QString from UTF-8 literals and may hold other letters.
QAction* NewAction(QObject* owner, const char* name, const QString& caption, const char* category)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", QString::fromLatin1(category));
    return action;
}
} // namespace

// The order matters: data sources and actions come first because BuildPages hands them to the page
// parts, and BuildPages must run before the layout is filled because it creates pcParameters.
// BuildFilterPopups is not called here; it finds the filter boxes by name, so it has to run after
// this method.
void TfmMainQOR::BuildWindow()
{
    setObjectName("fmMainQOR");
    SetCaption("QOR - Qorvant");

    dsParamDefinition = new TDataSource(this);
    dsParamDefinition->setObjectName("dsParamDefinition");
    dsParamValue = new TDataSource(this);
    dsParamValue->setObjectName("dsParamValue");

    BuildActions();

    auto* central = new QWidget(this);
    central->setObjectName("paClient");
    setCentralWidget(central);
    auto* client = new QVBoxLayout(central);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    BuildMenus();
    FDiagnosticsBanner = new TDiagnosticsBanner(*this, central);
    BuildPages(central);
    client->addWidget(FDiagnosticsBanner->paCriticalMessage);
    client->addWidget(FDiagnosticsBanner->paCriticalFilters);
    // Stretch 1 gives the page control the height left over by the two banner panels above it,
    // which have stretch 0.
    client->addWidget(pcParameters, 1);
    BuildStatusBar();
}

void TfmMainQOR::BuildActions()
{
    // alQOR is a plain QObject that owns the actions. It is not a widget, so an action's shortcut
    // works only once the action is added to a menu or a window.
    alQOR = new QObject(this);
    alQOR->setObjectName("alQOR");

    acContext = NewAction(alQOR, "acContext", "&Vnos okolja", "Tools");
    acSQLMonitor = NewAction(alQOR, "acSQLMonitor", "S&QL Monitor", "Tools");
    acSQLMonitor->setShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Q));
    // The application context lets Shift+Alt+Q work while another window of the program, such as a
    // change history, is active.
    acSQLMonitor->setShortcutContext(Qt::ApplicationShortcut);
    acPrecedenceTrace = NewAction(alQOR, "acPrecedenceTrace", "Sled &prednosti vrednosti", "Tools");
    acCompareContexts = NewAction(alQOR, "acCompareContexts", "P&rimerjava dveh okolij", "Tools");
    // "&Vnos okolja" holds V: the value's history takes Z.
    acDefinitionHistory = NewAction(alQOR, "acDefinitionHistory", "Zgodovina sprememb &definicije", "Tools");
    acValueHistory = NewAction(alQOR, "acValueHistory", "&Zgodovina sprememb vrednosti", "Tools");
    acExit = NewAction(alQOR, "acExit", "&Izhod", "File");
    acExportParameters = NewAction(alQOR, "acExportParameters", "I&zvoz parametrov ...", "File");
    acImportParameters = NewAction(alQOR, "acImportParameters", "&Uvoz parametrov ...", "File");

    acEditDefinition = NewAction(alQOR, "acEditDefinition", "Popravi definicijo", "Definition");
    acNewDefinition = NewAction(alQOR, "acNewDefinition", "Nova definicija", "Definition");
    acDeleteDefinition = NewAction(alQOR, "acDeleteDefinition", "Briši definicijo", "Definition");
    acOKDefinition = NewAction(alQOR, "acOKDefinition", "&OK", "Definition");
    acCancelDefinition = NewAction(alQOR, "acCancelDefinition", "&Prekliči", "Definition");

    acEditValue = NewAction(alQOR, "acEditValue", "Popravi vrednost", "Value");
    acNewValue = NewAction(alQOR, "acNewValue", "Nova vrednost", "Value");
    acDeleteValue = NewAction(alQOR, "acDeleteValue", "Briši vrednost", "Value");
    acDeleteAllValues = NewAction(alQOR, "acDeleteAllValues", "Briši vse vrednosti razen privzete", "Value");
    acOKValue = NewAction(alQOR, "acOKValue", "&OK", "Value");
    acCancelValue = NewAction(alQOR, "acCancelValue", "&Prekliči", "Value");
    acSaveValueAsDefault = NewAction(alQOR, "acSaveValueAsDefault", "&Shrani kot privzeto vrednost", "Value");

    // The list actions need a current row; the list's data-change handling enables them.
    for (QAction* action : {acEditDefinition, acDeleteDefinition, acEditValue, acNewValue, acDeleteValue,
                            acDeleteAllValues})
        action->setEnabled(false);
    // The shortcut works anywhere in the window, menus included.
    addAction(acSQLMonitor);
}

void TfmMainQOR::BuildMenus()
{
    // File: the base's login, logout and exit, with the settings before exit.
    miNastavitveQOR = new QAction("Nastavitve QOR", this);
    miNastavitveQOR->setObjectName("miNastavitveQOR");
    // insertAction puts an entry before the one named first. Settings go before exit, export and
    // import each go before settings, and the separator goes before exit, so the menu ends with
    // export, import, settings, separator, exit.
    File1->insertAction(FileExitItem, miNastavitveQOR);
    // Carrying parameters to another database: only with the right to update them.
    File1->insertAction(miNastavitveQOR, acExportParameters);
    File1->insertAction(miNastavitveQOR, acImportParameters);
    acExportParameters->setEnabled(false);
    acImportParameters->setEnabled(false);
    auto* separator = new QAction(this);
    separator->setObjectName("N3");
    separator->setSeparator(true);
    File1->insertAction(FileExitItem, separator);

    Orodja1 = new QMenu("&Orodja", this);
    Orodja1->setObjectName("Orodja1");
    // Window1 is hidden further down but stays in the menu bar, so it still marks the place to
    // insert before.
    menuBar()->insertMenu(Window1->menuAction(), Orodja1);
    // miContext and miSQLMonitor are second names for the actions, not copies: enabling or hiding
    // one affects every place that shows the action.
    miContext = acContext;
    Orodja1->addAction(miContext);
    Orodja1->addAction(acPrecedenceTrace);
    Orodja1->addAction(acCompareContexts);
    Orodja1->addAction(acDefinitionHistory);
    Orodja1->addAction(acValueHistory);
    miSQLMonitor = acSQLMonitor;
    Orodja1->addAction(miSQLMonitor);
    // Only the menu is switched off; its actions keep their own state. BuildActions also added
    // acSQLMonitor to the window, so its shortcut does not depend on this menu being enabled.
    Orodja1->setEnabled(false);

    // The base's commands this tool does not offer. With all of its items
    // hidden the Help menu itself goes too, so the menu bar shows no empty menu.
    for (QAction* command : {Orodjarna1->menuAction(), Window1->menuAction(), Podpora1, HelpAboutItem, N2})
        command->setVisible(false);
    Help1->menuAction()->setVisible(false);
}

void TfmMainQOR::BuildPages(QWidget* parent)
{
    pcParameters = Named<QTabWidget>(parent, "pcParameters");
    pcParameters->setDocumentMode(true);

    tsList = Named<QWidget>(pcParameters, "tsList");
    tsDefinition = Named<QWidget>(pcParameters, "tsDefinition");
    tsValue = Named<QWidget>(pcParameters, "tsValue");
    tsRights = Named<QWidget>(pcParameters, "tsRights");
    pcParameters->addTab(tsList, "&Seznam");
    pcParameters->addTab(tsDefinition, "D&efinicija");
    pcParameters->addTab(tsValue, "&Vrednost");
    pcParameters->addTab(tsRights, "Pravice");
    // eventFilter turns a page's Show event into tsListShow, tsDefinitionShow or tsValueShow,
    // which choose the control to focus. The rights page has no such handler.
    for (QWidget* page : {tsList, tsDefinition, tsValue, tsRights})
        page->installEventFilter(this);

    // The braced actions carry no names, so their order alone tells the part which is which. Keep
    // it in step with the receiving type; the same holds for the two editors below.
    FListPage = new TListPage(*this, tsList,
                              {acEditDefinition, acNewDefinition, acDeleteDefinition, acEditValue, acNewValue,
                               acDeleteValue, acDeleteAllValues, acExit},
                              dsParamDefinition);
    FDefinitionEditor =
        new TDefinitionEditor(*this, tsDefinition, dsParamDefinition, {acOKDefinition, acCancelDefinition});
    FValueEditor = new TValueEditor(*this, tsValue, dsParamDefinition, dsParamValue,
                                    {acOKValue, acSaveValueAsDefault, acCancelValue});
    BuildRightsPage();

    // Until a user with the right logs in there is nothing to show.
    pcParameters->setEnabled(false);
    pcParameters->hide();
}

void TfmMainQOR::BuildRightsPage()
{
    auto* layout = new QVBoxLayout(tsRights);
    layout->setContentsMargins(24, 24, 24, 24);
    lblRights = Named<QLabel>(tsRights, "lblRights");
    // Plain text keeps QLabel from reading markup characters in the message as formatting.
    lblRights->setTextFormat(Qt::PlainText);
    lblRights->setText(RightsText());
    lblRights->setWordWrap(true);
    QFont font = lblRights->font();
    font.setBold(true);
    // A quarter larger, with the fraction kept: 9 points become 11.25.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    lblRights->setFont(font);
    QPalette palette = lblRights->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    lblRights->setPalette(palette);
    layout->addWidget(lblRights);
    layout->addStretch(1);
}

void TfmMainQOR::BuildStatusBar()
{
    // The loop runs to the bar's panel count, not to the table's length, so cStatusPanelWidths
    // needs an entry for each panel; a seventh panel needs a seventh width.
    for (int panel = 0; panel < StatusBar->PanelCount(); ++panel)
        StatusBar->SetPanelWidth(panel, cStatusPanelWidths[panel]);
    StatusBar->SetPanelText(spProgramText, NoContextText());
    StatusBar->Relayout();
}

// The five filter histories, each with its box; settings are read and written through them.
void TfmMainQOR::BuildFilterPopups()
{
    // Popup is a reference to the member pointer, so the assignment in the loop fills pmRazred and
    // the others through this table.
    const struct {
        TMRUList List;
        QMenu*& Popup;
        const char* PopupName;
        const char* BoxName;
    } histories[] = {{TMRUList::Razred, pmRazred, "pmRazred", "Edit2"},
                     {TMRUList::Atribut, pmAtribut, "pmAtribut", "Edit3"},
                     {TMRUList::KratekOpis, pmKratekOpis, "pmKratekOpis", "Edit5"},
                     {TMRUList::Enota, pmEnota, "pmEnota", "Edit13"},
                     {TMRUList::Postaja, pmPostaja, "pmPostaja", "Edit14"}};
    // Settings_Load and Settings_Save both go through FFilterPopups, so this method must have run
    // before either is called.
    FFilterPopups = new TFilterPopups(*this, this);
    for (const auto& history : histories) {
        history.Popup = Named<QMenu>(this, history.PopupName);
        // findChild searches the whole window by object name and gives null when nothing matches,
        // so the box must already exist and carry exactly the name in the table.
        FFilterPopups->RegisterPopup(history.List, history.Popup,
                                     findChild<QLineEdit*>(QString::fromLatin1(history.BoxName)));
    }
}
