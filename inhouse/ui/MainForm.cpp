/*
 * Builds the main window's menus and status bar and runs the login cycle behind them. FormCreate
 * fills the fixed panels and calls ExecuteLogin, which first tries the automatic login and then
 * the dialog; both end in AfterLoginDone. The login itself lives in the process-wide record of
 * ILoginInfo, and ShowLoginState copies it to the menu and panels after each change. Status bar
 * widths are stored first and take effect in Relayout. Closing the window leads through
 * DestroyForm, which ends the login.
 */
#include "MainForm.h"

#include "AboutDialog.h"
#include "AutoLoginPassword.h"
#include "CommandLine.h"
#include "DataModule.h"
#include "ErrorDisplay.h"
#include "FormLogon.h"
#include "Login.h"
#include "MessageDlg.h"
#include "SqlMonitor.h"
#include "StrUtils.h"
#include "ThemeChange.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSysInfo>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TIMainForm", text); }

QAction* NewAction(QObject* owner, const char* name, const QString& text)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
} // namespace

// --- TIStatusBar -------------------------------------------------------------

TIStatusBar::TIStatusBar(int panelCount, QWidget* parent) : QStatusBar(parent)
{
    setObjectName("StatusBar");
    setSizeGripEnabled(true);
    for (int i = 0; i < panelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setTextFormat(Qt::PlainText);  // panels show data: never as markup
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        FPanels.push_back({label, 80});
        // Only the last panel gets a stretch factor: with three panels, index 2 takes the free
        // space.
        addWidget(label, i + 1 == panelCount ? 1 : 0);
    }
    Relayout();
}

// Gives null outside the range, which lets the text methods ignore a wrong index.
QLabel* TIStatusBar::Panel(int index) const
{
    return index >= 0 && index < PanelCount() ? FPanels[size_t(index)].Label : nullptr;
}

QString TIStatusBar::PanelText(int index) const
{
    const QLabel* panel = Panel(index);
    return panel ? panel->text() : QString();
}

// Changes the text but not the stored width. Panels before the last keep their size until FitPanel
// and Relayout are called.
void TIStatusBar::SetPanelText(int index, const QString& text)
{
    if (QLabel* panel = Panel(index)) {
        panel->setText(text);
        // The last panel takes the rest of the bar, and never less than its text.
        if (index + 1 == PanelCount())
            panel->setMinimumWidth(qMax(FPanels[size_t(index)].Width,
                                        panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth() + 8));
    }
}

int TIStatusBar::PanelWidth(int index) const
{
    return index >= 0 && index < PanelCount() ? FPanels[size_t(index)].Width : 0;
}

// Only stores the width, with negative values taken as 0; Relayout applies it to the label.
void TIStatusBar::SetPanelWidth(int index, int width)
{
    if (index >= 0 && index < PanelCount())
        FPanels[size_t(index)].Width = std::max(0, width);
}

// Adds the width of a "Z" as breathing space and the frame on both sides: a text of 60 pixels, a Z
// of 8 and a frame of 1 give 60 + 8 + 2 = 70. The first panel stands for the font and frame of all
// of them.
int TIStatusBar::TextWidth(const QString& text) const
{
    const QLabel* sample = FPanels.empty() ? nullptr : FPanels.front().Label;
    const QFontMetrics metrics(sample ? sample->font() : font());
    const int frame = sample ? 2 * sample->frameWidth() : 0;
    return metrics.horizontalAdvance(text) + metrics.horizontalAdvance(QChar('Z')) + frame;
}

void TIStatusBar::FitPanel(int index)
{
    SetPanelWidth(index, TextWidth(PanelText(index)));
}

void TIStatusBar::Relayout()
{
    // Panels before the last get exactly their stored width, so a long text is cut off unless
    // FitPanel ran first.
    for (size_t i = 0; i < FPanels.size(); ++i) {
        QLabel* label = FPanels[i].Label;
        if (i + 1 == FPanels.size()) {
            // The last panel takes the rest of the bar, at least its own width and its text.
            label->setMinimumWidth(
                qMax(FPanels[i].Width, label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->frameWidth() + 8));
            label->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            label->setFixedWidth(FPanels[i].Width);
        }
    }
}

// --- TIAboutDialog -----------------------------------------------------------

TIAboutDialog::TIAboutDialog(QObject* parent) : QObject(parent)
{
    setObjectName("IAboutDialog1");
    // The default dialog. Execute creates whatever this function returns, so another About dialog
    // needs only another function here.
    FDialogClass = [](QWidget* parent) -> TIDialogForm* { return new TdlgAboutCool(parent); };
}

int TIAboutDialog::Execute(QWidget* parent)
{
    TFormPtr<TIDialogForm> dialog(FDialogClass(parent));
    // A function that returns null shows nothing and gives mrNone.
    if (!dialog)
        return mrNone;
    dialog->DoFormCreate();
    return dialog->ShowModal();
}

// --- TIMainForm --------------------------------------------------------------

TIMainForm::TIMainForm(QWidget* parent) : QMainWindow(parent), TIFormBase(this)
{
    menuBar()->setObjectName("MainMenu1");

    File1 = menuBar()->addMenu(Tr("&Datoteka"));
    File1->setObjectName("File1");
    Prijavauporabnika1 = NewAction(this, "Prijavauporabnika1", Tr("&Prijava uporabnika"));
    Odjavauporabnika1 = NewAction(this, "Odjavauporabnika1", Tr("&Odjava uporabnika"));
    N1 = NewAction(this, "N1", QString());
    N1->setSeparator(true);
    FileExitItem = NewAction(this, "FileExitItem", Tr("&Izhod"));
    File1->addActions({Prijavauporabnika1, Odjavauporabnika1, N1, FileExitItem});

    Window1 = menuBar()->addMenu(Tr("&Okna"));
    Window1->setObjectName("Window1");

    Help1 = menuBar()->addMenu(Tr("&Pomoč"));
    Help1->setObjectName("Help1");
    Orodjarna1 = Help1->addMenu(Tr("O&rodjarna"));
    Orodjarna1->setObjectName("Orodjarna1");
    miSQLMonitor = NewAction(this, "miSQLMonitor", Tr("S&QL monitor"));
    Orodjarna1->addAction(miSQLMonitor);
    Podpora1 = NewAction(this, "Podpora1", Tr("Po&dpora ..."));
    N2 = NewAction(this, "N2", QString());
    N2->setSeparator(true);
    HelpAboutItem = NewAction(this, "HelpAboutItem", Tr("&O programu ..."));
    Help1->addActions({Podpora1, N2, HelpAboutItem});

    StatusBar = new TIStatusBar(cStatusPanelCount, this);
    setStatusBar(StatusBar);
    IAboutDialog1 = new TIAboutDialog(this);

    // Wraps a handler so that it runs inside RunGuarded, since an exception must not leave a slot
    // into Qt's event loop. The inner lambda copies the handler pointer, so it stays valid after
    // the constructor has returned.
    auto guarded = [this](void (TIMainForm::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(Prijavauporabnika1, &QAction::triggered, this, guarded(&TIMainForm::Prijavauporabnika1Click));
    connect(Odjavauporabnika1, &QAction::triggered, this, guarded(&TIMainForm::Odjavauporabnika1Click));
    connect(FileExitItem, &QAction::triggered, this, guarded(&TIMainForm::FileExitItemClick));
    connect(HelpAboutItem, &QAction::triggered, this, guarded(&TIMainForm::HelpAboutItemClick));
    connect(Podpora1, &QAction::triggered, this, guarded(&TIMainForm::Podpora1Click));
    connect(miSQLMonitor, &QAction::triggered, this, guarded(&TIMainForm::miSQLMonitorClick));
    connect(Window1, &QMenu::aboutToShow, this, guarded(&TIMainForm::Window1Popup));
    ShowLoginState();

    // The first main window is the application window that the theme-change message goes
    // to; the native style is remembered before anything can switch it.
    ThemedStyleName();
    if (ApplicationWindow() == nullptr)
        SetApplicationWindow(this);
}

TIMainForm::~TIMainForm()
{
    // The derived part is gone: only the base's own destruction can run here.
    DestroyForm();
}

// May be null before a data module exists, so callers test the result.
TdmDatabase* TIMainForm::MainDatabase() const
{
    return FMainDatabase ? FMainDatabase : dmDatabase;
}

TplDatabaseProvider* TIMainForm::GetSecurityDatabase()
{
    TdmDatabase* dm = MainDatabase();
    return dm ? dm->GetSecureDatabase() : nullptr;
}

bool TIMainForm::LoggedIn() const
{
    return ILoginInfo().LoggedIn;
}

void TIMainForm::FormCreate(QObject* Sender)
{
    TIFormBase::FormCreate(Sender);
    StatusBar->SetPanelText(spComputer, QSysInfo::machineHostName());
    StatusBar->SetPanelText(spProgram,
                            ConcatWithSep({QApplication::applicationName(), QApplication::applicationVersion()}, " "));
    // Fits the panels to the texts just set, so the bar is right while the login dialog is open.
    ShowLoginState();
    // The result is not used: after a cancelled login the window stays open without a user, and
    // the menu offers the login again.
    ExecuteLogin();
}

// The order matters: the SQL monitors close first, then the handlers are dropped, then the login
// ends. Login::Logout is called directly rather than ExecuteLogout, so no panel is refreshed and
// no OnAfterLogout runs in a window that is going away.
void TIMainForm::FormDestroy(QObject* Sender)
{
    CloseSQLMonitors();
    OnAfterLogin = nullptr;
    OnAfterLogout = nullptr;
    Login::Logout();
    TIFormBase::FormDestroy(Sender);
}

void TIMainForm::StatusBarResize(QObject* Sender)
{
    StatusBar->Relayout();
}

bool TIMainForm::ExecuteLogin()
{
    // The current user is logged out before the new attempt, so cancelling the dialog leaves
    // nobody logged in.
    if (LoggedIn())
        ExecuteLogout();
    // The flag is set before the attempt, so a failed automatic login is not repeated. After a
    // later logout the dialog appears instead of logging the same user in again.
    if (!FAutoLoginTried) {
        FAutoLoginTried = true;
        if (TryAutoLogin()) {
            AfterLoginDone();
            return true;
        }
    }
    TFormPtr<TFormLogon> dialog(LoginDialogClass ? LoginDialogClass(this) : new TFormLogon(this));
    dialog->SetDataModule(MainDatabase());
    // A function is passed instead of a provider because the dialog calls it only after
    // connecting; at this point there may be no connection.
    dialog->SetSecurityDatabaseGetter([this] { return GetSecurityDatabase(); });
    const int result = dialog->ShowModal();
    // The dialog is destroyed before AfterLoginDone, so the OnAfterLogin handler does not run
    // while it still exists.
    dialog.reset();
    // Both conditions are needed, since a dialog made by LoginDialogClass could close with OK
    // without having set a login.
    if (result != mrOk || !LoggedIn()) {
        ShowLoginState();
        return false;
    }
    AfterLoginDone();
    return true;
}

// Fills a login dialog that is never shown and runs its TryLogin, so the automatic login passes
// the same checks as a manual one. Without a user name it returns false silently; after that a
// failure is told in a message, and ExecuteLogin goes on to the visible dialog.
bool TIMainForm::TryAutoLogin()
{
    const QString user = qEnvironmentVariable("QOR_AUTOLOGIN_USER");
    if (user.isEmpty())
        return false;
    // The password never comes from the environment: /proc/PID/environ would show it all run long.
    const QString file = ParamValue(cAutoLoginPasswordFileParam);
    // A missing parameter is turned into the same result type as a failed read, so the check below
    // covers both.
    TAutoLoginPassword read = file.isEmpty()
                                  ? TAutoLoginPassword{{}, Tr("Za samodejno prijavo manjka parameter --%1=DATOTEKA.")
                                                               .arg(cAutoLoginPasswordFileParam)}
                                  : ReadAutoLoginPassword(file);
    if (!read.Error.isEmpty()) {
        IMessageDlg(read.Error, mtError, mbOK, 0);
        return false;
    }
    QString password = read.Password;
    read.Password.fill(QChar(' '));
    TFormPtr<TFormLogon> dialog(LoginDialogClass ? LoginDialogClass(this) : new TFormLogon(this));
    dialog->SetDataModule(MainDatabase());
    dialog->SetSecurityDatabaseGetter([this] { return GetSecurityDatabase(); });
    // Loads the alias list and picks an alias before the fields are filled. That alias is the one
    // used when QOR_AUTOLOGIN_ALIAS is empty.
    dialog->DoFormCreate();
    dialog->edUserName->setText(user);
    dialog->edPassword->setText(password);
    password.fill(QChar(' '));
    const QString alias = qEnvironmentVariable("QOR_AUTOLOGIN_ALIAS");
    if (!alias.isEmpty())
        dialog->cbDOAAliases->setEditText(alias);
    return dialog->TryLogin();
}

void TIMainForm::ExecuteLogout()
{
    if (!LoggedIn())
        return;
    // The login ends and the window shows it before the handler runs, so OnAfterLogout already
    // finds LoggedIn() false.
    Login::Logout();
    ShowLoginState();
    if (OnAfterLogout)
        RunGuarded([this] { OnAfterLogout(this); });
}

void TIMainForm::AfterLoginDone()
{
    // Set before ShowLoginState, which fits the panel to this text.
    StatusBar->SetPanelText(spLoginTime, QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm"));
    ShowLoginState();
    if (OnAfterLogin)
        RunGuarded([this] { OnAfterLogin(); });
}

// Can be called at any time, as it reads everything anew from the login record and the data
// module.
void TIMainForm::ShowLoginState()
{
    const TLoginRecord& login = ILoginInfo();
    Odjavauporabnika1->setEnabled(login.LoggedIn);
    if (login.LoggedIn) {
        // User name op1 with full name Operater 1 shows as "op1 - Operater 1"; without a full name
        // only "op1" is shown.
        StatusBar->SetPanelText(spUser, login.FullName.isEmpty() ? login.UserName
                                                                 : login.UserName + " - " + login.FullName);
    } else {
        StatusBar->SetPanelText(spUser, Tr("Ni prijavljenega uporabnika"));
        StatusBar->SetPanelText(spLoginTime, QString());
    }
    TdmDatabase* dm = MainDatabase();
    StatusBar->SetPanelText(spDatabase, dm ? dm->DatabaseName() : QString());
    // FitPanel only stores widths, so the StatusBarResize call after the loop is needed to apply
    // them.
    for (int i = 0; i < spProgramText; ++i)
        StatusBar->FitPanel(i);
    StatusBarResize(StatusBar);
}

// The theme message is handled in addition to the normal path: every event still reaches
// QMainWindow::event afterwards.
bool TIMainForm::event(QEvent* event)
{
    HandleFormEvent(event);
    if (event->type() == ThemeChangedEventType)
        RunGuarded([] { HandleThemeChanged(); });
    return QMainWindow::event(event);
}

void TIMainForm::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // Checked after the base class has handled the event, so a refused close leaves the form
    // intact. Running DestroyForm here, while the object is whole, still reaches overrides of
    // derived classes, which the destructor cannot.
    if (event->isAccepted())
        DestroyForm();
}

void TIMainForm::Prijavauporabnika1Click()
{
    ExecuteLogin();
}

void TIMainForm::Odjavauporabnika1Click()
{
    ExecuteLogout();
}

void TIMainForm::FileExitItemClick()
{
    // Goes through closeEvent like the window's own close button, so the same clean-up runs.
    close();
}

void TIMainForm::HelpAboutItemClick()
{
    IAboutDialog1->Execute(this);
}

// Works without a login or a database too: the user and database lines are then left empty.
void TIMainForm::Podpora1Click()
{
    const TLoginRecord& login = ILoginInfo();
    TdmDatabase* dm = MainDatabase();
    const QStringList lines{
        Tr("Program: %1 %2").arg(QApplication::applicationName(), QApplication::applicationVersion()),
        Tr("Tip aplikacije: %1").arg(aiPodporaInfo.ApplicationType),
        Tr("Računalnik: %1").arg(QSysInfo::machineHostName()),
        Tr("Baza: %1").arg(dm ? dm->DatabaseName() : QString()),
        Tr("Uporabnik: %1").arg(login.LoggedIn ? login.UserName : QString()),
        Tr("Qt: %1, %2").arg(QString::fromLatin1(qVersion()), QSysInfo::prettyProductName()),
    };
    IMessageDlg(lines.join('\n'), mtInformation, mbOK, 0);
}

void TIMainForm::miSQLMonitorClick()
{
    // Null when there is no data module or it gives no secure database; the user is then told
    // instead of getting a monitor with nothing to watch.
    TplDatabaseProvider* provider = GetSecurityDatabase();
    if (!provider) {
        IMessageDlg(Tr("Baza ni povezana."), mtWarning, mbOK, 0);
        return;
    }
    ShowSQLMonitor(provider, true);
}

// Rebuilds the menu each time it opens, so it needs no notice of windows being opened, closed or
// renamed in between.
void TIMainForm::Window1Popup()
{
    Window1->clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Open menus are top-level widgets as well, the one being filled included, and must not be
        // listed as windows.
        if (!window->isVisible() || window->windowTitle().isEmpty() || qobject_cast<QMenu*>(window))
            continue;
        QAction* item = Window1->addAction(window->windowTitle());
        // The window may be deleted between opening the menu and choosing the item; the pointer is
        // then null and the click does nothing.
        QPointer<QWidget> target(window);
        connect(item, &QAction::triggered, this, [target] {
            if (target) {
                target->raise();
                target->activateWindow();
            }
        });
    }
}
