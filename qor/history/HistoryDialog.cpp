/*
 * Builds the history window and keeps its grid, text panes and buttons in step with one target
 * row. ShowCurrent takes the target from the host and ReadHistory loads its entries, which
 * GridRows spreads over the grid; selecting a grid row fills the text panes. A take-back goes from
 * the selected row to its entry, then through a plan, a question and the write, after which the
 * host is told and the history is read again. FEntries and the model's rows come from the same
 * read and are linked by entry id.
 */
#include "HistoryDialog.h"

#include "ErrorDisplay.h"
#include "MessageDlg.h"
#include "RowGrid.h"
#include "TakeBack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace Qor::History {

namespace {
QPlainTextEdit* TextPane(QWidget* parent, const char* name)
{
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return pane;
}

// Moves inner under the new box, so the parent it was created with no longer owns it.
QWidget* Captioned(QWidget* parent, const QString& caption, QWidget* inner)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, box));
    inner->setParent(box);
    layout->addWidget(inner, 1);
    return box;
}
} // namespace

// Only builds the widgets; the window stays empty until ShowCurrent is called. The host is kept by
// reference and must outlive the window, which is not modal, so the lists can move on while it is
// open.
TdlgChangeHistory::TdlgChangeHistory(THistoryHost& host, TSubject subject, QWidget* parent)
    : QDialog(parent), FHost(host), FSubject(subject)
{
    setObjectName(subject == TSubject::Definition ? "dlgDefinitionHistory" : "dlgValueHistory");
    setWindowTitle(Caption());
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblHistorySubject = new QLabel(this);
    // Plain text keeps a caption that contains markup characters from being rendered as rich text.
    lblHistorySubject->setTextFormat(Qt::PlainText);
    lblHistorySubject->setObjectName("lblHistorySubject");
    top->addWidget(lblHistorySubject, 1);
    bbHistoryRefresh = new QPushButton("&Osveži", this);
    bbHistoryRefresh->setObjectName("bbHistoryRefresh");
    bbHistoryTakeBack = new QPushButton("&Razveljavi spremembo", this);
    bbHistoryTakeBack->setObjectName("bbHistoryTakeBack");
    top->addWidget(bbHistoryRefresh);
    top->addWidget(bbHistoryTakeBack);
    layout->addLayout(top);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("splHistory");
    FModel = new THistoryModel(this);
    dbgHistory = new QTableView(split);
    dbgHistory->setObjectName("dbgHistory");
    // Has to come before the connection to selectionModel() below, because setModel gives the view
    // a new selection model.
    dbgHistory->setModel(FModel);
    SetUpRowGrid(dbgHistory, QAbstractItemView::SingleSelection);
    auto* texts = new QSplitter(Qt::Horizontal, split);
    memoHistoryOld = TextPane(texts, "memoHistoryOld");
    memoHistoryNew = TextPane(texts, "memoHistoryNew");
    texts->addWidget(Captioned(texts, "Staro besedilo:", memoHistoryOld));
    texts->addWidget(Captioned(texts, "Novo besedilo:", memoHistoryNew));
    // A QSplitter already takes in widgets created as its children; adding them again moves them
    // to the end, which fixes the order as grid above, texts below. The stretch factors rely on
    // these indexes.
    split->addWidget(dbgHistory);
    split->addWidget(texts);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    lblHistoryStatus = new QLabel(this);
    lblHistoryStatus->setTextFormat(Qt::PlainText);
    lblHistoryStatus->setObjectName("lblHistoryStatus");
    layout->addWidget(lblHistoryStatus);

    // Exceptions must not escape into Qt's event loop, so both buttons work inside RunGuarded; the
    // rethrow of a failed take-back ends up there too.
    connect(bbHistoryRefresh, &QPushButton::clicked, this, [this] { RunGuarded([this] { ShowCurrent(); }); });
    connect(bbHistoryTakeBack, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbHistoryTakeBackClick(); }); });
    connect(dbgHistory->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { dbgHistoryCurrentChanged(current.row()); });
    resize(1000, 560);
}

QString TdlgChangeHistory::Caption()
{
    return "Zgodovina sprememb";
}

// Decides which table is read and which class a take-back writes through, so both follow the
// subject given at construction.
const TBoClassInfo& TdlgChangeHistory::ClassInfo() const
{
    return FSubject == TSubject::Definition ? TboParamDefinition::Info() : TboParamValue::Info();
}

// Moves the window to the row now under the cursor, whereas ReadHistory alone stays on the row
// already shown, even if the cursor has moved since.
void TdlgChangeHistory::ShowCurrent()
{
    FTarget = FHost.HistoryCurrent(FSubject);
    ReadHistory();
}

void TdlgChangeHistory::ReadHistory()
{
    TplDatabaseProvider* provider = FHost.HistoryProvider();
    // Emptied before the read: should Read throw, EntryOfRow finds no entry and a click on
    // take-back does nothing.
    FEntries.clear();
    // Without a target or a connection the window is cleared completely, so no rows or texts of an
    // earlier target stay on screen.
    if (FTarget.Key < 0 || !provider) {
        lblHistorySubject->setText(FSubject == TSubject::Definition ? QString("Ni izbrane definicije.")
                                                                    : QString("Ni izbrane vrednosti."));
        FModel->SetRows({});
        lblHistoryStatus->clear();
        dbgHistoryCurrentChanged(-1);
        bbHistoryTakeBack->setEnabled(false);
        return;
    }
    lblHistorySubject->setText(FTarget.Caption);
    FEntries = ChangeHistory::Read(*provider, ClassInfo().Table, QString::number(FTarget.Key));
    FModel->SetRows(GridRows(FEntries));
    // Counts entries, not grid rows: one update of three columns shows as three rows but counts as
    // 1.
    lblHistoryStatus->setText(QString("Sprememb: %1.").arg(FEntries.size()));
    bbHistoryTakeBack->setEnabled(!FEntries.empty());
    dbgHistory->resizeColumnsToContents();
    // The newest change is selected first.
    if (FModel->rowCount() > 0)
        dbgHistory->selectionModel()->setCurrentIndex(FModel->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                               QItemSelectionModel::Rows);
    else
        dbgHistoryCurrentChanged(-1);
}

// Goes by entry id because row and entry numbers differ: if the newest entry changed two columns,
// rows 0 and 1 both lead to it and row 2 to the next entry. The pointer is valid only until
// FEntries is filled again.
const ChangeHistory::TEntry* TdlgChangeHistory::EntryOfRow(int row) const
{
    if (row < 0 || row >= int(FModel->Rows().size()))
        return nullptr;
    const qint64 id = FModel->Rows()[size_t(row)].EntryId;
    for (const ChangeHistory::TEntry& entry : FEntries)
        if (entry.Id == id)
            return &entry;
    return nullptr;
}

void TdlgChangeHistory::dbgHistoryCurrentChanged(int row)
{
    // Row -1, sent when no row is current, empties both panes.
    const bool any = row >= 0 && row < int(FModel->Rows().size());
    memoHistoryOld->setPlainText(any ? FModel->Rows()[size_t(row)].Old : QString());
    memoHistoryNew->setPlainText(any ? FModel->Rows()[size_t(row)].New : QString());
}

// Works on the whole entry behind the selected row, so the other columns changed with it are taken
// back as well.
void TdlgChangeHistory::bbHistoryTakeBackClick()
{
    const ChangeHistory::TEntry* selected = EntryOfRow(dbgHistory->currentIndex().row());
    TplDatabaseProvider* provider = FHost.HistoryProvider();
    if (!selected || !provider)
        return;
    // Copied because selected points into FEntries, which ReadHistory clears.
    const ChangeHistory::TEntry entry = *selected;
    {
        // On success the block ends before the host is told, so the object held by takeBack is
        // released before the lists are read again.
        TTakeBack takeBack(*provider, ClassInfo(), entry);
        const TTakeBackPlan& plan = takeBack.Plan();
        if (plan.Action == TTakeBackAction::None) {
            IMessageDlg(plan.Refusal, mtInformation, mbOK, 0);
            return;
        }
        // No is the default button, and any answer but Yes leaves the row untouched.
        if (IMessageDlgDefault(TakeBackQuestion(entry, plan), mtConfirmation, mbYes | mbNo, 0, mbNo) != mrYes)
            return;
        try {
            takeBack.Carry();
        } catch (...) {
            // Refused (changed meanwhile, gone): the lists show what the database
            // holds now, so the same take-back is not offered again unchanged.
            FHost.HistoryTakenBack(FSubject, FTarget.Key);
            ReadHistory();
            throw;
        }
    }
    FHost.HistoryTakenBack(FSubject, FTarget.Key);
    ReadHistory();
}

} // namespace Qor::History
