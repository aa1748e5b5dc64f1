#pragma once
// Runs the layout check over a program's windows as the program opens them:
// every modal dialog (through the modal runner) and every message (the real
// message dialog is built and shown, then answered with its Escape button)
// is checked when it comes up; menu commands are triggered one by one and the
// top-level windows they open are checked and closed. Each window is checked
// at its own size and again at the smallest size it allows.
#include "LayoutCheck.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenuBar;
class QWidget;
class TIDialogForm;
class TModalRunnerGuard;
class TMessageResponderGuard;

class TWindowSweep {
public:
    // What a modal dialog does after its check: by default it is cancelled.
    using TDialogHandler = std::function<void(TIDialogForm&)>;
    TWindowSweep();
    ~TWindowSweep();

    // Called for every modal dialog after its check (a login dialog logs in).
    void SetDialogHandler(TDialogHandler handler) { FHandler = std::move(handler); }
    // Called with every window after its first check, before it closes:
    // shows the window's further states (pages, selections), each checked
    // with Check.
    void SetWindowVisitor(std::function<void(QWidget&)> visitor) { FVisitor = std::move(visitor); }

    // Checks the shown window under the name at its size and at its smallest;
    // every page of its tab widgets is visited.
    void Check(QWidget& window, const QString& name);
    // Checks the window as it stands now (a visitor's further state).
    void CheckState(QWidget& window, const QString& name);
    // Triggers the enabled commands of the bar's menus (not those `skip` names),
    // checking what each opens.
    void SweepMenus(QMenuBar& bar, const std::function<bool(const QAction&)>& skip);
    // Checks and closes the shown top-level windows that are not in `before`.
    void CheckNewWindows(const QSet<QWidget*>& before, const QString& opener);
    static QSet<QWidget*> ShownWindows();

    const std::vector<LayoutCheck::TFinding>& Findings() const { return FFindings; }
    // One line per distinct finding.
    QStringList Lines() const;
    const QStringList& Windows() const { return FWindows; }

private:
    void CheckTabs(QWidget& window, const QString& name);
    std::vector<LayoutCheck::TFinding> FFindings;
    QStringList FWindows;
    TDialogHandler FHandler;
    std::function<void(QWidget&)> FVisitor;
    std::unique_ptr<TModalRunnerGuard> FRunner;
    std::unique_ptr<TMessageResponderGuard> FResponder;
};
