#pragma once
// The main-window base of the programs: the menu frame with the login,
// logout and exit commands, the six-panel status bar, the about command and
// the login against the main database.
//
// Order: the derived constructor builds its own parts (the menu frame exists
// already, so it can add items to File1); its FormCreate sets the main
// database and the after-login and after-logout handlers and then calls
// TIMainForm::FormCreate, which shows the login (the after-login handler runs
// inside it on success). FormDestroy runs when the window closes; the
// derived handler calls the base's last.
//
// Auto-login for demonstrations and screenshots: when the environment holds
// QOR_AUTOLOGIN_USER (and optionally QOR_AUTOLOGIN_ALIAS), the first login
// tries that user with the password of the file named by the program
// parameter --autologin-password-file=FILE, which only the user may read
// (AutoLoginPassword.h), without showing the dialog. A refused file is told
// in a message; on any failure the dialog is shown as usual.
//
// Theme change: the first main window registers itself as the application window; on the
// theme-change message it asks UseThemes again, switches the application between the
// platform's native style and the classic flat style and repaints every open window
// (HandleThemeChanged).
#include "BaseForms.h"

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class TdmDatabase;
class TplDatabaseProvider;
class TFormLogon;

// A status bar of panels with fixed widths; the last panel takes what is left.
class TIStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TIStatusBar(int panelCount, QWidget* parent = nullptr);
    int PanelCount() const { return int(FPanels.size()); }
    QLabel* Panel(int index) const;  // 0-based, as Panels[index]
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    int PanelWidth(int index) const;
    void SetPanelWidth(int index, int width);
    // The width that shows the panel's text: the text's width plus that of "Z".
    int TextWidth(const QString& text) const;
    // Sets the panel's width to TextWidth of its text.
    void FitPanel(int index);
    // Applies the panel widths to the panels.
    void Relayout();

private:
    struct TPanel {
        QLabel* Label;
        int Width;
    };
    std::vector<TPanel> FPanels;
};

// The about command's component: shows a dialog of the configured class.
class TIAboutDialog : public QObject {
    Q_OBJECT
public:
    using TDialogClass = std::function<TIDialogForm*(QWidget* parent)>;
    explicit TIAboutDialog(QObject* parent = nullptr);
    // The about dialog class (TdlgAboutCool unless set).
    void SetDialogClass(TDialogClass dialogClass) { FDialogClass = std::move(dialogClass); }
    const TDialogClass& DialogClass() const { return FDialogClass; }
    // Creates the dialog, runs its FormCreate, shows it modally and frees it.
    int Execute(QWidget* parent);

private:
    TDialogClass FDialogClass;
};

// What the support command shows about the installation.
struct TPodporaInfo {
    QString ApplicationType;
};

class TIMainForm : public QMainWindow, public TIFormBase {
    Q_OBJECT
public:
    static constexpr int cStatusPanelCount = 6;
    // Panels the base fills; panels 4 and 5 (0-based) are the program's.
    enum TStatusPanel { spUser = 0, spComputer = 1, spProgram = 2, spLoginTime = 3, spDatabase = 4, spProgramText = 5 };

    explicit TIMainForm(QWidget* parent = nullptr);
    ~TIMainForm() override;

    // The data module whose database the login connects to and checks.
    void SetMainDatabase(TdmDatabase* database) { FMainDatabase = database; }
    TdmDatabase* MainDatabase() const;
    // The database the users and rights are read from; the main database's
    // security database unless a program answers otherwise.
    virtual TplDatabaseProvider* GetSecurityDatabase();

    // Called after a successful login, and after a logout with the form.
    std::function<void()> OnAfterLogin;
    std::function<void(QObject*)> OnAfterLogout;
    // The login dialog class (TFormLogon unless set).
    std::function<TFormLogon*(QWidget*)> LoginDialogClass;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    // Re-lays the status-bar panels after a panel's text or width changed.
    void StatusBarResize(QObject* Sender);

    // Shows the login dialog (after logging out whoever is logged in); true
    // when somebody logged in. The after-login handler has run by then.
    bool ExecuteLogin();
    // Logs out and calls the after-logout handler; nothing when nobody is logged in.
    void ExecuteLogout();
    bool LoggedIn() const;

    // The menu frame.
    QMenu* File1;
    QAction* Prijavauporabnika1;
    QAction* Odjavauporabnika1;
    QAction* N1;
    QAction* FileExitItem;
    QMenu* Window1;
    QMenu* Help1;
    QMenu* Orodjarna1;
    QAction* miSQLMonitor;
    QAction* Podpora1;
    QAction* N2;
    QAction* HelpAboutItem;
    TIStatusBar* StatusBar;
    TIAboutDialog* IAboutDialog1;
    TPodporaInfo aiPodporaInfo;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    void Prijavauporabnika1Click();
    void Odjavauporabnika1Click();
    void FileExitItemClick();
    void HelpAboutItemClick();
    void Podpora1Click();
    void miSQLMonitorClick();
    void Window1Popup();

private:
    bool TryAutoLogin();
    void AfterLoginDone();
    void ShowLoginState();

    TdmDatabase* FMainDatabase = nullptr;
    bool FAutoLoginTried = false;
};
