/*
 * Drives a program's windows through the layout check and gathers the findings. While a sweep
 * object lives, its two guards catch modal dialogs and messages, while SweepMenus triggers
 * commands and picks up whatever top-level windows these open. Full checks go through Check, which
 * measures the window at its own size, walks its tabs, calls the visitor and repeats the measuring
 * at the smallest size. CheckState does the single measurement and appends to the shared findings
 * and window names.
 */
#include "WindowSweep.h"

#include "BaseForms.h"
#include "MessageDlg.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using LayoutCheck::TFinding;

namespace {
QString NameOf(const QWidget& window)
{
    if (!window.windowTitle().isEmpty())
        return window.windowTitle();
    if (!window.objectName().isEmpty())
        return window.objectName();
    return QString::fromLatin1(window.metaObject()->className());
}

void Settle(QWidget& window)
{
    // Showing, resizing or changing a tab posts further events, so several rounds run before and
    // after the layout is activated; geometry read earlier could be stale.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    if (QLayout* layout = window.layout())
        layout->activate();
    QApplication::processEvents();
}

// Collects the leaf commands depth first: a submenu is descended into and is not itself a command.
void Commands(QMenu& menu, std::vector<QAction*>& out)
{
    Q_EMIT menu.aboutToShow();  // menus that fill themselves when opened
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (action->menu())
            Commands(*action->menu(), out);
        else
            out.push_back(action);
    }
}
} // namespace

TWindowSweep::TWindowSweep()
{
    FRunner = std::make_unique<TModalRunnerGuard>([this](TIDialogForm& dialog) {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
        Check(dialog, NameOf(dialog));
        if (FHandler)
            FHandler(dialog);
        else
            dialog.reject();
        dialog.hide();
    });
    FResponder = std::make_unique<TMessageResponderGuard>([this](const TMessageRequest& request) {
        // The box is only shown and measured, never executed; the answer comes from the request,
        // so the caller goes on as if Escape had been pressed.
        std::unique_ptr<QMessageBox> box = CreateMessageDialog(request, QApplication::activeWindow());
        box->show();
        (void)QTest::qWaitForWindowExposed(box.get());
        CheckState(*box, NameOf(*box) + ": " + request.Message.left(40));
        box->hide();
        return ModalResultOf(request.EscapeButton());
    });
}

// Defined here because the header only forward-declares the guards, and unique_ptr needs their
// complete types to delete them.
TWindowSweep::~TWindowSweep() = default;

void TWindowSweep::CheckState(QWidget& window, const QString& name)
{
    Settle(window);
    FWindows << name;
    if (qEnvironmentVariableIsSet("QOR_LAYOUT_TRACE"))
        qInfo("checking %s", qPrintable(name));
    for (TFinding& finding : LayoutCheck::CheckWindow(&window, name))
        FFindings.push_back(std::move(finding));
}

// Visits the pages that CheckState has not yet seen: with three tabs and the second current, the
// first and third are checked. The current page is put back afterwards.
void TWindowSweep::CheckTabs(QWidget& window, const QString& name)
{
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            CheckState(window, name + " / " + tabs->tabText(i).remove('&'));
        }
        tabs->setCurrentIndex(current);
    }
}

void TWindowSweep::Check(QWidget& window, const QString& name)
{
    CheckState(window, name);
    CheckTabs(window, name);
    if (FVisitor)
        FVisitor(window);
    const QSize size = window.size();
    // The larger of hint and set minimum, never above the present size: hint 300 x 200, minimum
    // 400 x 150 and size 800 x 600 give 400 x 200. A window without a hint or minimum comes out
    // empty and is not shrunk.
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize()).boundedTo(size);
    if (smallest.isValid() && !smallest.isEmpty() && smallest != size) {
        window.resize(smallest);
        const QString small = QStringLiteral("%1 (%2 x %3)").arg(name).arg(smallest.width()).arg(smallest.height());
        CheckState(window, small);
        CheckTabs(window, small);
        window.resize(size);
        Settle(window);
    }
}

QSet<QWidget*> TWindowSweep::ShownWindows()
{
    QSet<QWidget*> shown;
    // An open menu is a top-level widget too, but not a window to check.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !qobject_cast<QMenu*>(widget))
            shown.insert(widget);
    return shown;
}

void TWindowSweep::CheckNewWindows(const QSet<QWidget*>& before, const QString& opener)
{
    for (QWidget* window : ShownWindows()) {
        if (before.contains(window))
            continue;
        (void)QTest::qWaitForWindowExposed(window);
        Check(*window, NameOf(*window) + " (" + opener + ")");
        window->close();
    }
    QApplication::processEvents();
}

void TWindowSweep::SweepMenus(QMenuBar& bar, const std::function<bool(const QAction&)>& skip)
{
    std::vector<QAction*> commands;
    for (QAction* action : bar.actions())
        if (action->isVisible() && action->menu())
            Commands(*action->menu(), commands);
    for (QAction* command : commands) {
        if (!command->isEnabled() || skip(*command))
            continue;
        // Taken anew for each command, so only windows this command opened are checked under its
        // name and closed.
        const QSet<QWidget*> before = ShownWindows();
        // A dialog of Qt's own runs its own loop: it is checked and closed from inside it.
        QTimer closer;
        closer.setInterval(100);
        QObject::connect(&closer, &QTimer::timeout, [this, &closer] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Dialogs of the program's own forms are left to the modal runner.
            if (!dialog || dynamic_cast<TIDialogForm*>(dialog))
                return;
            // Stopped before the check, because Check processes events and the timer would
            // otherwise fire again in the middle of it.
            closer.stop();
            // The file chooser is the desktop's (Qt's own widget dialog only where no
            // platform theme offers one): its columns and buttons are not ours to lay out.
            if (!qobject_cast<QFileDialog*>(dialog))
                Check(*dialog, NameOf(*dialog));
            dialog->reject();
        });
        closer.start();
        command->trigger();
        QApplication::processEvents();
        CheckNewWindows(before, command->text().remove('&'));
    }
}

QStringList TWindowSweep::Lines() const
{
    QStringList lines;
    for (const TFinding& finding : FFindings) {
        const QString line = LayoutCheck::Describe(finding);
        // The window name is part of the line, so the same defect at full and at smallest size
        // gives two lines.
        if (!lines.contains(line))
            lines << line;
    }
    return lines;
}
