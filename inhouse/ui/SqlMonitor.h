#pragma once
// The SQL monitor: the statements a provider has run, oldest first and the
// newest last, growing while the window is open. Bound values are not
// recorded by the provider, so they never show here.
#include "BaseForms.h"
#include "DatabaseProvider.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <deque>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class TStatementLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colSerial, colTime, colDuration, colRows, colSql, colError, colCount };
    explicit TStatementLogModel(QObject* parent = nullptr);
    // Follows the provider's statement log; nullptr detaches.
    void SetProvider(TplDatabaseProvider* provider);
    TplDatabaseProvider* Provider() const { return FProvider; }
    const TStatementRecord& Record(int row) const { return FRows.at(size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void Added(const TStatementRecord& record);
    void Cleared();

    QPointer<TplDatabaseProvider> FProvider;
    std::deque<TStatementRecord> FRows;
    QMetaObject::Connection FAdded, FCleared, FDestroyed;
};

class TfmSQLMonitor : public TIForm {
    Q_OBJECT
public:
    explicit TfmSQLMonitor(TplDatabaseProvider* provider, QWidget* parent = nullptr);
    TplDatabaseProvider* Provider() const { return FModel->Provider(); }
    TStatementLogModel* Model() const { return FModel; }

    QTableView* dbgStatements;
    QPlainTextEdit* meSQL;
    QCheckBox* cbFollowNewest;
    QLabel* lblCount;
    QPushButton* btnClear;
    QPushButton* btnClose;

protected:
    void btnClearClick();
    void dbgStatementsRowChanged();
    void RowsAdded();

private:
    TStatementLogModel* FModel;
};

// Shows the monitor of the provider (one window per provider, reused). With
// Activate the window is also raised and given the focus.
TfmSQLMonitor* ShowSQLMonitor(TplDatabaseProvider* provider, bool Activate);
// Closes every monitor window (the main window does it when it is destroyed).
void CloseSQLMonitors();
