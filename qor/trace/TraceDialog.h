#pragma once
// The precedence trace window: the window's current definition in an
// environment (the window's, or one typed in place), every candidate value in
// the parameter service's order; selecting a row moves the value grid's cursor.
#include "PrecedenceTrace.h"
#include "TraceHost.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TContextFields;

class TdlgPrecedenceTrace : public QDialog {
    Q_OBJECT
public:
    TdlgPrecedenceTrace(TTraceHost& host, QWidget* parent);
    static QString Caption();

    // Takes the window's context into the fields and traces the current definition.
    void TakeWindowContext();
    // Traces the current definition in the typed environment (bbTraceShow).
    void bbTraceShowClick();
    // A selected row moves the value grid's cursor to its value.
    void dbgTraceCurrentChanged(int row);
    const TTraceModel& Model() const { return *FModel; }

    QLabel* lblTraceParameter = nullptr;
    TContextFields* gbTraceContext = nullptr;
    QPushButton* bbTraceWindowContext = nullptr;
    QPushButton* bbTraceShow = nullptr;
    QTableView* dbgTrace = nullptr;
    QLabel* lblTraceStatus = nullptr;

private:
    TTraceHost& FHost;
    TTraceModel* FModel = nullptr;
};
