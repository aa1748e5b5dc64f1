/*
 * Copies a provider's statement records into a table model and shows them in a window, with the
 * selected statement in full below the table. New records arrive through signals of the provider's
 * log; the model turns them into row changes, and the window reacts to those rather than to the
 * log. Clearing takes the same path, from the button to the log and back through the model. Open
 * windows are kept in one list, so a provider's window can be found again.
 */
#include "SqlMonitor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("SQLMonitor", text); }

// The entries are QPointers because a closed window deletes itself: its entry turns null instead
// of dangling, and no window has to sign off.
QList<QPointer<TfmSQLMonitor>>& Monitors()
{
    static QList<QPointer<TfmSQLMonitor>> monitors;
    return monitors;
}
} // namespace

TStatementLogModel::TStatementLogModel(QObject* parent) : QAbstractTableModel(parent) {}

// Drops the old connections before taking new ones, so a second call never delivers a record
// twice; disconnecting an empty connection does nothing. Filling FRows between begin and end of
// the reset makes the views read everything anew.
void TStatementLogModel::SetProvider(TplDatabaseProvider* provider)
{
    disconnect(FAdded);
    disconnect(FCleared);
    disconnect(FDestroyed);
    beginResetModel();
    FProvider = provider;
    FRows.clear();
    if (provider) {
        const auto& records = provider->Monitor().Records();
        FRows.assign(records.begin(), records.end());
        FAdded = connect(&provider->Monitor(), &TStatementLog::StatementAdded, this, &TStatementLogModel::Added);
        FCleared = connect(&provider->Monitor(), &TStatementLog::Cleared, this, &TStatementLogModel::Cleared);
        // The model outlives its provider: the rows are emptied and the window stays open,
        // detached.
        FDestroyed = connect(provider, &QObject::destroyed, this, [this] { SetProvider(nullptr); });
    }
    endResetModel();
}

// At capacity one old row goes for each new one, so the row count stays level. The removal comes
// first, so whoever handles rowsInserted already sees the final count.
void TStatementLogModel::Added(const TStatementRecord& record)
{
    if (FRows.size() >= size_t(TStatementLog::cCapacity)) {
        // Must come before pop_front: the selection may move off row 0 during this call, and
        // dbgStatementsRowChanged then reads Record with the old row numbers.
        beginRemoveRows({}, 0, 0);
        FRows.pop_front();
        endRemoveRows();
    }
    const int row = int(FRows.size());
    beginInsertRows({}, row, row);
    FRows.push_back(record);
    endInsertRows();
}

void TStatementLogModel::Cleared()
{
    beginResetModel();
    FRows.clear();
    endResetModel();
}

int TStatementLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int TStatementLogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}

QVariant TStatementLogModel::data(const QModelIndex& index, int role) const
{
    // Record uses at(), which throws for a row outside FRows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TStatementRecord& r = Record(index.row());
    if (role == Qt::TextAlignmentRole && (index.column() == colSerial || index.column() == colDuration || index.column() == colRows))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The cell squeezes the statement onto one line; the tooltip keeps its line breaks.
    if (role == Qt::ToolTipRole && index.column() == colSql)
        return r.Sql;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case colSerial: return QString::number(r.Serial);
    case colTime: return r.When.toString("HH:mm:ss.zzz");
    // Microseconds to milliseconds with three decimals: 1500 gives "1.500".
    case colDuration: return QString::number(double(r.ElapsedMicroseconds) / 1000.0, 'f', 3);
    // A negative count stays blank, which keeps it apart from a real 0.
    case colRows: return r.Rows < 0 ? QString() : QString::number(r.Rows);
    case colSql: return r.Sql.simplified();
    case colError: return r.Error.simplified();
    default: return {};
    }
}

QVariant TStatementLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colSerial: return Tr("#");
    case colTime: return Tr("Čas");
    case colDuration: return Tr("Trajanje [ms]");
    case colRows: return Tr("Vrstic");
    case colSql: return Tr("Stavek");
    case colError: return Tr("Napaka");
    default: return {};
    }
}

// The order matters: the signals are connected before SetProvider, whose closing reset then runs
// RowsAdded, and that fills the count and selects the newest statement already logged.
TfmSQLMonitor::TfmSQLMonitor(TplDatabaseProvider* provider, QWidget* parent) : TIForm(parent)
{
    setObjectName("fmSQLMonitor");
    setAttribute(Qt::WA_DeleteOnClose);
    FModel = new TStatementLogModel(this);

    dbgStatements = new QTableView(this);
    dbgStatements->setObjectName("dbgStatements");
    dbgStatements->setModel(FModel);
    dbgStatements->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgStatements->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgStatements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgStatements->verticalHeader()->hide();
    dbgStatements->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dbgStatements->horizontalHeader()->setStretchLastSection(false);
    dbgStatements->horizontalHeader()->setSectionResizeMode(TStatementLogModel::colSql, QHeaderView::Stretch);
    dbgStatements->setWordWrap(false);

    meSQL = new QPlainTextEdit(this);
    meSQL->setObjectName("meSQL");
    meSQL->setReadOnly(true);
    meSQL->setFont(QFont("Monospace"));

    cbFollowNewest = new QCheckBox(Tr("&Sledi zadnjemu stavku"), this);
    cbFollowNewest->setObjectName("cbFollowNewest");
    cbFollowNewest->setChecked(true);
    lblCount = new QLabel(this);
    lblCount->setObjectName("lblCount");
    btnClear = new QPushButton(Tr("&Počisti"), this);
    btnClear->setObjectName("btnClear");
    btnClose = new QPushButton(Tr("&Zapri"), this);
    btnClose->setObjectName("btnClose");

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName("spSQL");
    splitter->addWidget(dbgStatements);
    splitter->addWidget(meSQL);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbFollowNewest);
    buttons->addWidget(lblCount, 1);
    buttons->addWidget(btnClear);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(900, 560);

    connect(btnClear, &QPushButton::clicked, this, &TfmSQLMonitor::btnClearClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(FModel, &QAbstractItemModel::rowsInserted, this, &TfmSQLMonitor::RowsAdded);
    connect(FModel, &QAbstractItemModel::modelReset, this, &TfmSQLMonitor::RowsAdded);
    // The selection model is the one setModel created; a later setModel would bring another one,
    // without this connection.
    connect(dbgStatements->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfmSQLMonitor::dbgStatementsRowChanged);

    FModel->SetProvider(provider);
    SetCaption(Tr("SQL monitor - %1").arg(provider ? provider->DatabaseName() : QString()));
}

void TfmSQLMonitor::btnClearClick()
{
    if (TplDatabaseProvider* provider = Provider())
        provider->Monitor().Clear();
}

// Runs after an insert and after a reset, so the table may be empty here. With 3 rows, following
// selects row 2, and that change of row fills meSQL through dbgStatementsRowChanged.
void TfmSQLMonitor::RowsAdded()
{
    lblCount->setText(Tr("Stavkov: %1").arg(FModel->rowCount()));
    if (cbFollowNewest->isChecked() && FModel->rowCount() > 0) {
        dbgStatements->setCurrentIndex(FModel->index(FModel->rowCount() - 1, TStatementLogModel::colSql));
        dbgStatements->scrollToBottom();
    }
    // A reset drops the current row without emitting currentRowChanged, so the old text has to be
    // cleared here.
    if (FModel->rowCount() == 0)
        meSQL->clear();
}

// Shows the statement with its own line breaks, then the number of bound values and the error,
// each after a blank line and "-- ".
void TfmSQLMonitor::dbgStatementsRowChanged()
{
    const QModelIndex current = dbgStatements->currentIndex();
    if (!current.isValid()) {
        meSQL->clear();
        return;
    }
    const TStatementRecord& r = FModel->Record(current.row());
    QString text = r.Sql;
    if (r.BoundCount > 0)
        text += "\n\n-- " + Tr("vezanih vrednosti: %1 (vrednosti se ne beležijo)").arg(r.BoundCount);
    if (!r.Error.isEmpty())
        text += "\n\n-- " + Tr("napaka: %1").arg(r.Error);
    meSQL->setPlainText(text);
}

// Windows are matched by the provider they still follow. One whose provider is gone holds null, so
// it is not mistaken for the window of a new provider at the same address. The window has no
// parent and deletes itself when closed, so callers must not keep the plain pointer beyond that.
TfmSQLMonitor* ShowSQLMonitor(TplDatabaseProvider* provider, bool Activate)
{
    TfmSQLMonitor* monitor = nullptr;
    auto& monitors = Monitors();
    monitors.removeAll(nullptr);
    for (const QPointer<TfmSQLMonitor>& m : monitors)
        if (m && m->Provider() == provider)
            monitor = m;
    if (!monitor) {
        monitor = new TfmSQLMonitor(provider);
        monitors.append(monitor);
    }
    monitor->show();
    if (Activate) {
        monitor->raise();
        monitor->activateWindow();
    }
    return monitor;
}

// Works on a copy, so closing a window cannot disturb the loop. The shared list is emptied first
// because closed windows are deleted only later, by the event loop, and ShowSQLMonitor could
// otherwise still find one.
void CloseSQLMonitors()
{
    const auto monitors = Monitors();
    Monitors().clear();
    for (const QPointer<TfmSQLMonitor>& m : monitors)
        if (m)
            m->close();
}
