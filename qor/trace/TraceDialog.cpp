/*
 * A modeless dialog that shows why a parameter has the value it has in a given environment. Both
 * buttons end in bbTraceShowClick, which asks the host for the current definition, builds a
 * context from the fields and fills the model and the status line. Selecting a row goes the other
 * way: the host is asked to move its cursor to that value, and the status line says when it could
 * not. The host is held by reference and must outlive the dialog.
 */
#include "TraceDialog.h"

#include "ContextFields.h"
#include "ErrorDisplay.h"
#include "IErrors.h"
#include "RowGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TdlgPrecedenceTrace::TdlgPrecedenceTrace(TTraceHost& host, QWidget* parent) : QDialog(parent), FHost(host)
{
    setObjectName("dlgPrecedenceTrace");
    setWindowTitle(Caption());
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblTraceParameter = new QLabel(this);
    // Class and attribute names come from data; plain text keeps a "<" in them from being read as
    // markup.
    lblTraceParameter->setTextFormat(Qt::PlainText);
    lblTraceParameter->setObjectName("lblTraceParameter");
    layout->addWidget(lblTraceParameter);

    auto* top = new QHBoxLayout;
    gbTraceContext = new TContextFields("Okolje", "edTrace", this);
    gbTraceContext->setObjectName("gbTraceContext");
    top->addWidget(gbTraceContext, 1);
    auto* buttons = new QVBoxLayout;
    bbTraceWindowContext = new QPushButton("&Okolje okna", this);
    bbTraceWindowContext->setObjectName("bbTraceWindowContext");
    bbTraceShow = new QPushButton("&Prikaži", this);
    bbTraceShow->setObjectName("bbTraceShow");
    // Enter in one of the edits then starts the trace.
    bbTraceShow->setDefault(true);
    buttons->addWidget(bbTraceWindowContext);
    buttons->addWidget(bbTraceShow);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top);

    FModel = new TTraceModel(this);
    dbgTrace = new QTableView(this);
    dbgTrace->setObjectName("dbgTrace");
    dbgTrace->setModel(FModel);
    SetUpRowGrid(dbgTrace, QAbstractItemView::SingleSelection);
    layout->addWidget(dbgTrace, 1);
    lblTraceStatus = new QLabel(this);
    lblTraceStatus->setTextFormat(Qt::PlainText);
    lblTraceStatus->setObjectName("lblTraceStatus");
    layout->addWidget(lblTraceStatus);

    // The handlers let errors through to a direct caller. The slots wrap them in RunGuarded,
    // because an exception must not escape into Qt's event loop.
    connect(bbTraceWindowContext, &QPushButton::clicked, this, [this] { RunGuarded([this] { TakeWindowContext(); }); });
    connect(bbTraceShow, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbTraceShowClick(); }); });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay with the old one.
    connect(dbgTrace->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { dbgTraceCurrentChanged(current.row()); });
    resize(1100, 520);
    // The environment is typed first.
    gbTraceContext->edUser->setFocus();
}

QString TdlgPrecedenceTrace::Caption()
{
    return "Sled prednosti vrednosti";
}

void TdlgPrecedenceTrace::TakeWindowContext()
{
    gbTraceContext->Fill(FHost.TraceWindowContext());
    bbTraceShowClick();
}

void TdlgPrecedenceTrace::bbTraceShowClick()
{
    // Asked again on each trace, since the window behind can move to another definition while this
    // dialog is open.
    const QString cls = FHost.TraceClass();
    const QString attribute = FHost.TraceAttribute();
    lblTraceParameter->setText(cls.isEmpty() ? QString("Ni izbrane definicije.")
                                             : QString("Parameter: %1 / %2").arg(cls, attribute));
    TplDatabaseProvider* provider = FHost.TraceProvider();
    // The label above is already set, so without a connection it still names the parameter over an
    // empty list.
    if (cls.isEmpty() || !provider) {
        FModel->SetRows({});
        lblTraceStatus->clear();
        return;
    }
    // Declared outside the try block because the trace below still needs it.
    std::unique_ptr<TIContext> context;
    try {
        context = gbTraceContext->MakeContext(*provider);
    } catch (...) {
        // A refused environment leaves no rows of the one traced before.
        FModel->SetRows({});
        lblTraceStatus->clear();
        // Passes the original error on, so the button's guard or a direct caller gets it.
        throw;
    }
    // A service of its own: the trace always reads the stored values afresh.
    TIVardenParameters service(*provider);
    FModel->SetRows(TraceParamValues(service, cls, attribute, *context));
    // Built from the model's rows, so it has to come after SetRows.
    lblTraceStatus->setText(TraceStatusText(FModel->Rows()));
    dbgTrace->resizeColumnsToContents();
}

void TdlgPrecedenceTrace::dbgTraceCurrentChanged(int row)
{
    // The row is -1 when no row is current.
    if (row < 0 || row >= int(FModel->Rows().size()))
        return;
    const qint64 key = FModel->Rows()[size_t(row)].Sifra107;
    // The message about a value the list lacks goes when another row is chosen.
    lblTraceStatus->setText(TraceStatusText(FModel->Rows(), FHost.TraceLocateValue(key) ? -1 : key));
}
