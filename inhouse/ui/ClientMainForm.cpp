/*
 * Builds the client's main window and ties its child windows to the user's login. FormCreate wraps
 * the login and logout callbacks, so a login opens the first child window and a logout closes all
 * of them. Menu commands pass through RunGuarded, and those for patient data first through
 * RequireLogin, before their handlers run. ShowChildWindow puts a form into the MDI area and adds
 * an item to the tree of open windows; the two are kept in step by signals until the window is
 * destroyed.
 */
#include "ClientMainForm.h"

#include "ErrorDisplay.h"
#include "FirstChildForm.h"
#include "FormLogon.h"
#include "MessageDlg.h"
#include "Q77.h"

#include <QApplication>
#include <QDate>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSet>
#include <QPointer>
#include <QStyle>
#include <QTextStream>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>

TfmMainNUV* fmMainNUV = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfmMainNUV", text); }

const char* const cGroupIndex = "GroupIndex";

QAction* NewItem(QObject* owner, const char* name, const QString& text, int groupIndex)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    // The group index travels with the action as a dynamic property, where MenuGroupIndex reads it
    // and InsertMenuItem compares it.
    action->setProperty(cGroupIndex, groupIndex);
    return action;
}

// Runs the form's destruction handler when its child window closes.
class TChildCloseFilter : public QObject {
public:
    TChildCloseFilter(TIForm* child, QObject* parent) : QObject(parent), FChild(child) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the Close before the window does, so the handler runs while the child
        // still exists. Returning false lets the closing go on.
        if (event->type() == QEvent::Close && FChild)
            FChild->DestroyForm();
        return false;
    }

private:
    QPointer<TIForm> FChild;
};
} // namespace

// --- TISecureObject ----------------------------------------------------------

TISecureObject::TISecureObject(QObject* parent) : QObject(parent)
{
    setObjectName("SecureObject");
}

// A dialog class installed in LoginDialogClass wins over the standard login form. The caller gets
// a new dialog each time.
TFormLogon* TISecureObject::CreateLoginDialog(QWidget* parent) const
{
    return LoginDialogClass ? LoginDialogClass(parent) : new TFormLogon(parent);
}

// --- menus -------------------------------------------------------------------

int MenuGroupIndex(const QAction* item)
{
    // An action that never got the property, such as a separator, counts as group 0.
    return item->property(cGroupIndex).toInt();
}

// Expects the menu in ascending group order and places the item before the first one with a higher
// index. In a menu with groups 1, 2, 4 and 5, an item of group 3 lands before 4, a second item of
// group 2 after the existing one, and an item of group 9 at the end, because a null "before"
// appends.
void InsertMenuItem(QMenu* menu, QAction* item, int groupIndex)
{
    item->setProperty(cGroupIndex, groupIndex);
    QAction* before = nullptr;
    for (QAction* existing : menu->actions()) {
        if (MenuGroupIndex(existing) > groupIndex) {
            before = existing;
            break;
        }
    }
    menu->insertAction(before, item);
}

// --- TfmMainNUV --------------------------------------------------------------

TfmMainNUV::TfmMainNUV(QWidget* parent) : TIMainForm(parent)
{
    setObjectName("fmMainNUV");
    if (!fmMainNUV)
        fmMainNUV = this;
    // Without its own task-bar button the main window is a tool window.
    if (!aiMainFormOnTaskBar)
        setWindowFlag(Qt::Tool, true);

    miWorkDoneMain = new QMenu(Tr("Opravljeno d&elo"), this);
    miWorkDoneMain->setObjectName("miWorkDoneMain");
    miWorkDoneByDay = NewItem(this, "miWorkDoneByDay", Tr("Opravljeno delo po dnevih"), 1);
    miWorkDoneSummaryEdit = NewItem(this, "miWorkDoneSummaryEdit", Tr("Zbirni podatki"), 2);
    // This action is in no menu; the menu item miWorkDoneSummaryCalc triggers it, so both ways in
    // share one login check and one handler.
    acWorkDoneSummaryCalc = NewItem(this, "acWorkDoneSummaryCalc", Tr("Izračun zbirnih podatkov"), 0);
    miWorkDoneSummaryCalc = NewItem(this, "miWorkDoneSummaryCalc", acWorkDoneSummaryCalc->text(), 4);
    miWorkDoneReport = NewItem(this, "miWorkDoneReport", Tr("Poročilo o opravljenem delu"), 5);
    miWorkDoneMain->addActions({miWorkDoneByDay, miWorkDoneSummaryEdit, miWorkDoneSummaryCalc, miWorkDoneReport});

    miReports = new QMenu(Tr("&Poročila"), this);
    miReports->setObjectName("miReports");
    miStatistics = NewItem(this, "miStatistics", Tr("&Statistika ..."), 1);
    miReports->addAction(miStatistics);

    miTools = new QMenu(Tr("O&rodja"), this);
    miTools->setObjectName("miTools");
    miPrinterSetup = NewItem(this, "miPrinterSetup", Tr("Nastavitev &tiskalnika ..."), 1);
    miNewJUXAWindow = NewItem(this, "miNewJUXAWindow", Tr("Novo okno JUXA"), 2);
    miTools->addActions({miPrinterSetup, miNewJUXAWindow});

    // Each menu is inserted directly before Window1, so the three keep the order of this list and
    // stand to its left.
    for (QMenu* menu : {miWorkDoneMain, miReports, miTools})
        menuBar()->insertMenu(Window1->menuAction(), menu);

    mdiClient = new QMdiArea(this);
    mdiClient->setObjectName("mdiClient");
    mdiClient->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(mdiClient);
    dkOpenWindows = new QDockWidget(Tr("Odprta okna"), this);
    dkOpenWindows->setObjectName("dkOpenWindows");
    dkOpenWindows->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    tvOpenWindows = new QTreeWidget(dkOpenWindows);
    tvOpenWindows->setObjectName("tvOpenWindows");
    tvOpenWindows->setHeaderHidden(true);
    dkOpenWindows->setWidget(tvOpenWindows);
    addDockWidget(Qt::LeftDockWidgetArea, dkOpenWindows);
    resize(1200, 800);

    // Turns a member function into a slot that runs inside RunGuarded. The handler pointer is
    // captured by value because the slot outlives this constructor.
    auto guarded = [this](void (TfmMainNUV::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    // Commands that show patient data run only for a logged-in user.
    auto withLogin = [this](void (TfmMainNUV::*handler)()) {
        return [this, handler] {
            RunGuarded([this, handler] {
                if (RequireLogin())
                    (this->*handler)();
            });
        };
    };
    connect(acWorkDoneSummaryCalc, &QAction::triggered, this, withLogin(&TfmMainNUV::acWorkDoneSummaryCalcExecute));
    connect(miWorkDoneSummaryCalc, &QAction::triggered, acWorkDoneSummaryCalc, &QAction::trigger);
    connect(miWorkDoneByDay, &QAction::triggered, this, withLogin(&TfmMainNUV::miWorkDoneByDayClick));
    connect(miWorkDoneSummaryEdit, &QAction::triggered, this, withLogin(&TfmMainNUV::miWorkDoneSummaryEditClick));
    connect(miWorkDoneReport, &QAction::triggered, this, withLogin(&TfmMainNUV::miWorkDoneReportClick));
    connect(miStatistics, &QAction::triggered, this, withLogin(&TfmMainNUV::miStatisticsClick));
    // The client never stays open without a user: after a logout the login
    // comes back, and a cancelled login ends the program. Connected after the
    // base's handlers of the same commands, so these run once they are done.
    connect(Odjavauporabnika1, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            if (!LoggedIn() && !ExecuteLogin())
                close();
        });
    });
    // Being here without a user means that the login was cancelled or failed.
    connect(Prijavauporabnika1, &QAction::triggered, this, [this] {
        if (!LoggedIn())
            close();
    });
    connect(miPrinterSetup, &QAction::triggered, this, guarded(&TfmMainNUV::miPrinterSetupClick));
    connect(miNewJUXAWindow, &QAction::triggered, this, guarded(&TfmMainNUV::miNewJUXAWindowClick));
    connect(mdiClient, &QMdiArea::subWindowActivated, this, &TfmMainNUV::ChildActivated);
    // The reverse of ChildActivated: activating a tree item brings its window to the front. The
    // window pointer stored in the item is usable because the item is deleted when its window is
    // destroyed.
    connect(tvOpenWindows, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        auto* window = item ? item->data(0, Qt::UserRole).value<QMdiSubWindow*>() : nullptr;
        if (window)
            mdiClient->setActiveSubWindow(window);
    });
    ShowWorkingDate(QDate::currentDate());
}

TfmMainNUV::~TfmMainNUV()
{
    // Only the window that took the global pointer clears it; a second main window leaves it
    // alone.
    if (fmMainNUV == this)
        fmMainNUV = nullptr;
}

namespace {
// The platform ends a window's title with the program's name unless it ends
// with it already. A maximised child makes the title "program - [child]":
// with the program last the name stands once.
class TMdiTitleTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator without a loaded file reports itself empty. This one takes its texts from
    // code, so it has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // For program "P" and child "C", Qt's "P - [C]" becomes "[C] - P". The title then ends
        // with the program's name, and the platform adds no second one.
        if (qstrcmp(context, "QMdiSubWindow") == 0) {
            if (qstrcmp(source, "%1 - [%2]") == 0)
                return QStringLiteral("[%2] - %1");
            if (qstrcmp(source, "- [%1]") == 0)
                return QStringLiteral("[%1] -");
        }
        // A null string means "no translation here", and Qt goes on to ask the next translator.
        return {};
    }
};

// The translator installed last is asked first: installed again after the
// hooks (which load the Qt language files), the title rule wins over them.
void InstallMdiTitleTranslator()
{
    // The application owns the translator, and the QPointer turns null when the application is
    // destroyed, so a later application gets a new one. Removing and installing the same object
    // moves it to the front of the search order.
    static QPointer<TMdiTitleTranslator> installed;
    if (!QCoreApplication::instance())
        return;
    if (installed)
        QCoreApplication::removeTranslator(installed);
    else
        installed = new TMdiTitleTranslator(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}
} // namespace

// The order matters. The secure object must exist before a login dialog is asked of it, and the
// callbacks are wrapped after AfterNuvInit, so that one set there is kept. The base's handler
// comes last and finds everything in place.
void TfmMainNUV::FormCreate(QObject* Sender)
{
    InstallMdiTitleTranslator();
    if (Caption().isEmpty())
        SetCaption(QApplication::applicationDisplayName());
    SetApplicationIdentity();
    CheckForSecureObject();
    LoginDialogClass = [this](QWidget* parent) { return FSecureObject->CreateLoginDialog(parent); };
    AfterNuvInit();
    InstallMdiTitleTranslator();
    // The earlier callback is copied into the wrapper and runs after the client's own step.
    // Assigning OnAfterLogin anew after this point would drop AfterLoginNuv as well.
    std::function<void()> programAfterLogin = OnAfterLogin;
    OnAfterLogin = [this, programAfterLogin] {
        AfterLoginNuv();
        if (programAfterLogin)
            programAfterLogin();
    };
    std::function<void(QObject*)> programAfterLogout = OnAfterLogout;
    OnAfterLogout = [this, programAfterLogout](QObject* form) {
        AfterLogoutNuv();
        if (programAfterLogout)
            programAfterLogout(form);
    };
    TIMainForm::FormCreate(Sender);
}

void TfmMainNUV::FormDestroy(QObject* Sender)
{
    // Children are closed first, so their destruction handlers run before the main form's own.
    mdiClient->closeAllSubWindows();
    TIMainForm::FormDestroy(Sender);
}

void TfmMainNUV::CheckForSecureObject()
{
    // Keeps an object that is already there, so repeated calls are harmless and an earlier one is
    // not replaced.
    if (!FSecureObject)
        FSecureObject = new TISecureObject(this);
}

TChildWindowClass TfmMainNUV::GetFirstChildClass()
{
    return [](QWidget* parent) -> TIForm* { return new TfmFirstChild(parent); };
}

void TfmMainNUV::SetAboutDialogClass(TIAboutDialog::TDialogClass dialogClass)
{
    IAboutDialog1->SetDialogClass(std::move(dialogClass));
}

bool TfmMainNUV::RequireLogin()
{
    // The login dialog comes up only when nobody is logged in; the result tells the menu command
    // whether to go on.
    if (LoggedIn())
        return true;
    return ExecuteLogin();
}

void TfmMainNUV::AfterLoginNuv()
{
    // A login while the first child is still open must not open a second one. A null class from
    // GetFirstChildClass means that the program wants no first window.
    if (FirstChild())
        return;
    const TChildWindowClass firstChildClass = GetFirstChildClass();
    if (firstChildClass)
        ShowChildWindow(firstChildClass(nullptr));
}

void TfmMainNUV::AfterLogoutNuv()
{
    // Whatever was open belonged to the user who left.
    mdiClient->closeAllSubWindows();
}

// Takes over the child: the subwindow owns it and is itself deleted on close, so callers must not
// delete it. A null child is ignored. The opener decides only where the item stands in the tree;
// when it is null or has no item, the new item goes to the top level.
void TfmMainNUV::ShowChildWindow(TIForm* child, TIForm* opener)
{
    if (!child)
        return;
    // Runs before the tree item is made, so a caption set in FormCreate is already in the title
    // read below.
    child->DoFormCreate();
    QMdiSubWindow* window = mdiClient->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // A child without an icon would show Qt's logo in the title and, maximised, in the menu bar.
    if (window->windowIcon().isNull())
        window->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // The filter is a child of the subwindow and is deleted with it.
    window->installEventFilter(new TChildCloseFilter(child, window));
    auto* item = new QTreeWidgetItem(QStringList{child->windowTitle()});
    item->setData(0, Qt::UserRole, QVariant::fromValue(window));
    if (QTreeWidgetItem* parentItem = ItemOf(opener))
        parentItem->addChild(item);
    else
        tvOpenWindows->addTopLevelItem(item);
    tvOpenWindows->expandAll();
    connect(child, &QWidget::windowTitleChanged, tvOpenWindows, [this, window](const QString& title) {
        if (QTreeWidgetItem* i = ItemOf(window->widget()))
            i->setText(0, title);
    });
    // The signal comes from the QObject destructor, when the window is no longer a QMdiSubWindow
    // and cannot be looked up. The item itself is therefore captured. With the tree as context,
    // the connection ends when the tree goes.
    connect(window, &QObject::destroyed, tvOpenWindows, [this, item] {
        // Windows opened from this one move up to its place.
        QTreeWidgetItem* parent = item->parent();
        // Deleting a tree item deletes its children too, so they are taken out first. If B was
        // opened from A, closing A leaves B under A's former parent, or at the top level.
        const QList<QTreeWidgetItem*> children = item->takeChildren();
        if (parent)
            parent->addChildren(children);
        else
            tvOpenWindows->addTopLevelItems(children);
        delete item;
    });
    // Before the main window is visible only the state is set, without an explicit show of the
    // child.
    if (isVisible())
        window->showMaximized();
    else
        window->setWindowState(Qt::WindowMaximized);
    mdiClient->setActiveSubWindow(window);
}

QList<TIForm*> TfmMainNUV::ChildWindows() const
{
    QList<TIForm*> children;
    // Subwindows whose content is not a TIForm are left out.
    for (QMdiSubWindow* window : mdiClient->subWindowList())
        if (auto* form = qobject_cast<TIForm*>(window->widget()))
            children << form;
    return children;
}

TfmFirstChild* TfmMainNUV::FirstChild() const
{
    // The list comes in order of creation, so the oldest first-child window is returned.
    for (TIForm* form : ChildWindows())
        if (auto* first = qobject_cast<TfmFirstChild*>(form))
            return first;
    return nullptr;
}

QTreeWidgetItem* TfmMainNUV::ItemOf(const QWidget* child) const
{
    if (!child)
        return nullptr;
    // The iterator also visits nested items, so a window opened from another one is found as well.
    // Null means that the widget has no item.
    for (QTreeWidgetItemIterator it(tvOpenWindows); *it; ++it) {
        auto* window = (*it)->data(0, Qt::UserRole).value<QMdiSubWindow*>();
        if (window && window->widget() == child)
            return *it;
    }
    return nullptr;
}

void TfmMainNUV::ChildActivated(QMdiSubWindow* window)
{
    // Qt sends a null window when none is active; the tree selection then stays as it was. Setting
    // the current item does not emit itemActivated, so the two handlers do not call each other in
    // a loop.
    if (QTreeWidgetItem* item = window ? ItemOf(window->widget()) : nullptr)
        tvOpenWindows->setCurrentItem(item);
}

void TfmMainNUV::ShowWorkingDate(const QDate& date)
{
    StatusBar->SetPanelText(spProgramText, Tr("Delovni datum: %1").arg(date.toString("dd.MM.yyyy")));
}

// Logs each library mapped into the process, and the program file, once. It reads Linux's /proc,
// and where that file cannot be opened it logs nothing.
void TfmMainNUV::LogLoadedModules()
{
    TLogHelper& log = TQ77::Context().Log();
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QSet<QString> seen;
    QStringList modules;
    QTextStream in(&maps);
    // The loop ends on a null line, the mark for the end of the input; an empty line would not end
    // it.
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        // The path starts at the first slash. Mappings without a file, such as [heap], have none
        // and are skipped.
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = line.mid(slash);
        // One library has several mappings, hence the set; the list keeps the order of first
        // appearance. Searching for ".so" anywhere also finds versioned names such as libm.so.6.
        if ((path.contains(".so") || path == QCoreApplication::applicationFilePath()) && !seen.contains(path)) {
            seen.insert(path);
            modules << path;
        }
    }
    for (const QString& module : modules)
        log.Debug(Tr("Naložen modul: %1").arg(module));
}

// Opens a window with one text, listed in the tree under the first child when there is one. The
// form has no parent here because ShowChildWindow passes it to the subwindow.
void TfmMainNUV::OpenPlainChild(const QString& caption, const QString& text)
{
    auto* child = new TIForm(nullptr);
    child->SetCaption(caption);
    auto* label = new QLabel(text, child);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(child);
    layout->addWidget(label);
    layout->addStretch();
    ShowChildWindow(child, FirstChild());
}

void TfmMainNUV::miNewJUXAWindowClick()
{
    OpenPlainChild(Tr("JUXA"), Tr("Novo okno JUXA."));
}

void TfmMainNUV::miStatisticsClick()
{
    if (!aiDlgReportClass) {
        IMessageDlg(Tr("Statistična poročila v tem programu niso na voljo."), mtInformation, mbOK, 0);
        return;
    }
    // TFormPtr runs the form's destruction handler and deletes it on every way out, an exception
    // from ShowModal included. The installed class may also return null.
    TFormPtr<TIDialogForm> dialog(aiDlgReportClass(this));
    if (!dialog)
        return;
    dialog->DoFormCreate();
    dialog->ShowModal();
}

void TfmMainNUV::acWorkDoneSummaryCalcExecute()
{
    // The caption is the action's own text, so the menu and the window show the same wording.
    OpenPlainChild(acWorkDoneSummaryCalc->text(), Tr("Izračun zbirnih podatkov za izbrano obdobje."));
}

void TfmMainNUV::miWorkDoneByDayClick()
{
    OpenPlainChild(miWorkDoneByDay->text(), Tr("Opravljeno delo po dnevih."));
}

void TfmMainNUV::miWorkDoneSummaryEditClick()
{
    OpenPlainChild(miWorkDoneSummaryEdit->text(), Tr("Zbirni podatki za obdobje."));
}

void TfmMainNUV::miWorkDoneReportClick()
{
    OpenPlainChild(miWorkDoneReport->text(), Tr("Poročilo o opravljenem delu."));
}

// Connected through guarded and not withLogin, so it works without a user.
void TfmMainNUV::miPrinterSetupClick()
{
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}
