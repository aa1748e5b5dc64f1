#pragma once
// A report's work on screen: the busy cursor while it runs, and a progress
// window (window-modal, with "Prekliči") that appears when the work takes more
// than a moment. Between steps of the work the event loop is served at most
// cStepMs apart, so the screen stays painted and a cancel is seen at once.
#include "BusyCursor.h"
#include "ReportSystem.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

class QWidget;

class TReportProgressWindow {
public:
    static constexpr int cStepMs = 50;
    static constexpr int cShowAfterMs = 400;

    explicit TReportProgressWindow(QWidget* parent);
    ~TReportProgressWindow();
    TReportProgressWindow(const TReportProgressWindow&) = delete;
    TReportProgressWindow& operator=(const TReportProgressWindow&) = delete;

    // The progress callback of a phase of the work, shown with its label.
    TReportProgress Phase(const QString& label);
    bool Cancelled() const;
    // Hides the window (before another window opens in its place).
    void Close();
    QProgressDialog* Dialog() const { return FDialog; }

private:
    bool Step(const QString& label, int done, int total);

    TBusyCursor FBusy;
    QPointer<QProgressDialog> FDialog;
    QElapsedTimer FSinceStart;
    QElapsedTimer FSinceServed;
    bool FCancelled = false;
};
