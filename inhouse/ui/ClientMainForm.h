#pragma once
// The main-window base of the healthcare client: the menu frame of the client
// (work done, reports with the statistics, tools), the child windows inside
// the main window with a tree of the open ones, the working date in the
// status bar, and the login through the security object.
//
// The hooks a program overrides are called by FormCreate in this order:
//   1. SetApplicationIdentity  program code, application type, support text, log
//   2. CheckForSecureObject    makes sure the security object exists; a program
//                              sets its login dialog class on it afterwards
//   3. AfterNuvInit            once, after the base's own set-up and before the
//                              login; programs register their classes here
//   4. the login (TIMainForm::FormCreate)
//   5. after every login the first child window, of the class GetFirstChildClass
//      returns, is opened (unless it is open)
// A C++ base cannot call a derived override from its constructor, hence FormCreate.
#include "ClientGlobals.h"
#include "MainForm.h"

#include <QList>

class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QTreeWidget;
class QTreeWidgetItem;
class TIForm;
class TfmFirstChild;

// The security object: who logs in and with which dialog.
class TISecureObject : public QObject {
    Q_OBJECT
public:
    explicit TISecureObject(QObject* parent = nullptr);
    // The login dialog class; TFormLogon unless set.
    std::function<TFormLogon*(QWidget*)> LoginDialogClass;
    TFormLogon* CreateLoginDialog(QWidget* parent) const;
};

using TChildWindowClass = std::function<TIForm*(QWidget* parent)>;

// Menu items carry a group index: a program's item goes after the items of
// the same or a lower group.
void InsertMenuItem(QMenu* menu, QAction* item, int groupIndex);
int MenuGroupIndex(const QAction* item);

class TfmMainNUV : public TIMainForm {
    Q_OBJECT
public:
    explicit TfmMainNUV(QWidget* parent = nullptr);
    ~TfmMainNUV() override;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;

    TISecureObject* SecureObject() const { return FSecureObject; }
    void SetAboutDialogClass(TIAboutDialog::TDialogClass dialogClass);

    // Opens the form as a child window of the main window, under the opener
    // in the tree of open windows (at the top without one).
    void ShowChildWindow(TIForm* child, TIForm* opener = nullptr);
    QList<TIForm*> ChildWindows() const;
    TfmFirstChild* FirstChild() const;
    // Writes the loaded libraries of the process to the log (debug level).
    void LogLoadedModules();
    // True when a user is logged in; otherwise shows the login first and is
    // true only when somebody logged in there.
    bool RequireLogin();
    // The working date shown in the status bar.
    void ShowWorkingDate(const QDate& date);

    QMenu* miWorkDoneMain;
    QAction* miWorkDoneByDay;
    QAction* miWorkDoneSummaryEdit;
    QAction* miWorkDoneSummaryCalc;
    QAction* miWorkDoneReport;
    QAction* acWorkDoneSummaryCalc;
    QMenu* miReports;
    QAction* miStatistics;
    QMenu* miTools;
    QAction* miPrinterSetup;
    QAction* miNewJUXAWindow;
    QMdiArea* mdiClient;
    QDockWidget* dkOpenWindows;
    QTreeWidget* tvOpenWindows;

protected:
    virtual void SetApplicationIdentity() {}
    virtual void CheckForSecureObject();
    virtual TChildWindowClass GetFirstChildClass();
    virtual void AfterNuvInit() {}

    // Menu handlers; a program replaces one by overriding it.
    virtual void miNewJUXAWindowClick();
    virtual void miStatisticsClick();
    virtual void acWorkDoneSummaryCalcExecute();
    virtual void miWorkDoneByDayClick();
    virtual void miWorkDoneSummaryEditClick();
    virtual void miWorkDoneReportClick();
    virtual void miPrinterSetupClick();

private:
    void AfterLoginNuv();
    void AfterLogoutNuv();
    void OpenPlainChild(const QString& caption, const QString& text);
    QTreeWidgetItem* ItemOf(const QWidget* child) const;
    void ChildActivated(QMdiSubWindow* window);

    TISecureObject* FSecureObject = nullptr;
};

// The client's main window (none before it is created).
extern TfmMainNUV* fmMainNUV;
