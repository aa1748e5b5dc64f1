#include "ReportProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

TReportProgressWindow::TReportProgressWindow(QWidget* parent)
    : FDialog(new QProgressDialog(QStringLiteral("Priprava poročila ..."), QStringLiteral("Prekliči"), 0, 0, parent))
{
    FDialog->setWindowModality(Qt::WindowModal);
    // Shown by Step, not by the dialog's own estimate of the remaining time.
    FDialog->setMinimumDuration(INT_MAX);
    FDialog->setAutoReset(false);
    FDialog->setAutoClose(false);
    FDialog->reset();
    FSinceStart.start();
    FSinceServed.start();
}

TReportProgressWindow::~TReportProgressWindow()
{
    delete FDialog;
}

TReportProgress TReportProgressWindow::Phase(const QString& label)
{
    return [this, label](int done, int total) { return Step(label, done, total); };
}

bool TReportProgressWindow::Step(const QString& label, int done, int total)
{
    if (FCancelled || !FDialog)
        return false;
    if (FSinceServed.elapsed() < cStepMs)
        return true;
    FSinceServed.restart();
    if (FDialog->labelText() != label)
        FDialog->setLabelText(label);
    // An unknown total (rows still being read) shows a busy bar.
    FDialog->setMaximum(std::max(total, 0));
    FDialog->setValue(total > 0 ? std::min(done, total) : 0);
    if (!FDialog->isVisible() && FSinceStart.elapsed() >= cShowAfterMs)
        FDialog->show();
    // Until the window is up, input waits: the dialog under it must not start
    // another report meanwhile.
    QCoreApplication::processEvents(FDialog->isVisible() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
    FCancelled = !FDialog || FDialog->wasCanceled();
    return !FCancelled;
}

bool TReportProgressWindow::Cancelled() const
{
    return FCancelled;
}

void TReportProgressWindow::Close()
{
    if (FDialog)
        FDialog->hide();
    // The place of the closed window is painted again before the next one opens.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
