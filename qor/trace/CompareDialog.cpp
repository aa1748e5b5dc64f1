/*
 * Compares the parameters of two environments and lists those that differ. A comparison turns both
 * groups of fields into contexts, hands them to CompareContexts and puts the resulting rows in the
 * model, which the table shows. The filter boxes and the and/or button only change the model's
 * filter text, so they work on the rows already there. The copy takes the model's rows together
 * with the environment texts kept from the last comparison, which is why rows and texts have to
 * change together.
 */
#include "CompareDialog.h"

#include "ContextFields.h"
#include "ErrorDisplay.h"
#include "FilterBox.h"
#include "IErrors.h"
#include "RowGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Box names and the column each stands over.
constexpr const char* cFilterNames[cComparisonFilterCount] = {"edCompareClass", "edCompareAttribute",
                                                              "edCompareValueA", "edCompareValueB"};
} // namespace

// Widgets are children of the dialog, which deletes them. TTraceHost is kept by reference and must
// outlive the dialog.
TdlgCompareContexts::TdlgCompareContexts(TTraceHost& host, QWidget* parent) : QDialog(parent), FHost(host)
{
    setObjectName("dlgCompareContexts");
    setWindowTitle(Caption());
    // The other windows stay usable while this one is open.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* contexts = new QHBoxLayout;
    gbCompareA = new TContextFields("Okolje A", "edCompareA", this, 1);
    gbCompareA->setObjectName("gbCompareA");
    gbCompareB = new TContextFields("Okolje B", "edCompareB", this, 1);
    gbCompareB->setObjectName("gbCompareB");
    contexts->addWidget(gbCompareA, 1);
    contexts->addWidget(gbCompareB, 1);
    auto* buttons = new QVBoxLayout;
    bbCompare = new QPushButton("&Primerjaj", this);
    bbCompare->setObjectName("bbCompare");
    bbCompare->setDefault(true);
    bbCompareCopy = new QPushButton("&Kopiraj", this);
    bbCompareCopy->setObjectName("bbCompareCopy");
    buttons->addWidget(bbCompare);
    buttons->addWidget(bbCompareCopy);
    buttons->addStretch(1);
    contexts->addLayout(buttons);
    layout->addLayout(contexts);

    auto* filters = new QHBoxLayout;
    sbCompareAndOr = new QToolButton(this);
    sbCompareAndOr->setObjectName("sbCompareAndOr");
    sbCompareAndOr->setText(FilterAndOrCaption(FAnd));
    filters->addWidget(sbCompareAndOr);
    for (int i = 0; i < cComparisonFilterCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(cFilterNames[i]));
        box->setPlaceholderText(TComparisonModel::Caption(cComparisonFilterColumns[size_t(i)]));
        // Sends the box's events through eventFilter, which recognises the box by its place in
        // edCompareFilters.
        box->installEventFilter(this);
        // The index links a box's name, its column in cComparisonFilterColumns and its text in
        // ApplyFilter, so all of them must keep the same order.
        edCompareFilters[size_t(i)] = box;
        filters->addWidget(box, 1);
    }
    layout->addLayout(filters);

    FModel = new TComparisonModel(this);
    dbgCompare = new QTableView(this);
    dbgCompare->setObjectName("dbgCompare");
    dbgCompare->setModel(FModel);
    SetUpRowGrid(dbgCompare);
    for (auto [column, width] : {std::pair{0, cClassWidth}, {1, cAttributeWidth}, {2, 220}, {3, 60}, {4, 220}})
        dbgCompare->setColumnWidth(column, width);
    layout->addWidget(dbgCompare, 1);
    lblCompareStatus = new QLabel(this);
    // Keeps the label from reading its text as markup.
    lblCompareStatus->setTextFormat(Qt::PlainText);
    lblCompareStatus->setObjectName("lblCompareStatus");
    layout->addWidget(lblCompareStatus);

    // The handlers may throw, as bbCompareClick does without a connection, and Qt does not support
    // exceptions leaving a slot, so each runs inside RunGuarded.
    connect(bbCompare, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbCompareClick(); }); });
    connect(bbCompareCopy, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbCompareCopyClick(); }); });
    connect(sbCompareAndOr, &QToolButton::clicked, this, [this] { RunGuarded([this] { sbCompareAndOrClick(); }); });
    resize(1100, 520);
    gbCompareA->edUser->setFocus();
}

QString TdlgCompareContexts::Caption()
{
    return "Primerjava dveh okolij";
}

// Without a context in the host, environment A keeps what it holds. Environment B is not touched
// either way.
void TdlgCompareContexts::TakeWindowContext()
{
    if (const TIContext* context = FHost.TraceWindowContext())
        gbCompareA->Fill(context);
}

void TdlgCompareContexts::bbCompareClick()
{
    TplDatabaseProvider* provider = FHost.TraceProvider();
    // Thrown before anything is cleared, so an earlier comparison stays on view.
    if (!provider)
        throw EIError("Baza ni povezana.");
    std::unique_ptr<TIContext> a, b;
    try {
        a = gbCompareA->MakeContext(*provider);
        b = gbCompareB->MakeContext(*provider);
    } catch (...) {
        // A refused environment leaves no rows of the one compared before.
        FModel->SetRows({});
        // Emptied along with the rows, so a copy made now does not name environments that are no
        // longer shown.
        FContextA.clear();
        FContextB.clear();
        lblCompareStatus->clear();
        throw;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each one set must be taken off once. The destructor does so
    // even when the comparison throws.
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    TIVardenParameters service(*provider);
    // If CompareContexts throws, neither the rows nor the texts below have been replaced, and the
    // earlier result stays whole.
    FModel->SetRows(CompareContexts(service, *provider, *a, *b));
    // Kept from the moment of comparing, so later typing in the fields does not change what the
    // copied text says was compared.
    FContextA = gbCompareA->DisplayText();
    FContextB = gbCompareB->DisplayText();
    FitKeyColumns();
    // With 12 differing parameters of which the filter lets 3 through, this reads "Različnih
    // parametrov: 12 (prikazanih 3)."
    lblCompareStatus->setText(QString("Različnih parametrov: %1 (prikazanih %2).")
                                  .arg(FModel->Rows().size())
                                  .arg(FModel->Shown().size()));
}

void TdlgCompareContexts::FitKeyColumns()
{
    WidenToContents(dbgCompare, {{0, cClassWidth}, {1, cAttributeWidth}});
}

void TdlgCompareContexts::bbCompareCopyClick()
{
    QGuiApplication::clipboard()->setText(ComparisonText(FModel->Rows(), FModel->Shown(), FContextA, FContextB));
}

void TdlgCompareContexts::ApplyFilter()
{
    std::array<QString, cComparisonFilterCount> texts;
    for (int i = 0; i < cComparisonFilterCount; ++i)
        texts[size_t(i)] = edCompareFilters[size_t(i)]->text();
    // Empty boxes are passed on too, since the position in the array tells which column a text
    // belongs to.
    FModel->SetFilterText(ComparisonFilterText(texts, FAnd));
    FitKeyColumns();
    lblCompareStatus->setText(QString("Različnih parametrov: %1 (prikazanih %2).")
                                  .arg(FModel->Rows().size())
                                  .arg(FModel->Shown().size()));
}

void TdlgCompareContexts::FilterEditDone(QLineEdit* box)
{
    FilterBoxDone(FRow, *box, [this] { ApplyFilter(); });
}

void TdlgCompareContexts::sbCompareAndOrClick()
{
    // Flipped first, because both the caption and the filter text are made from the new value.
    // ApplyFilter reads the boxes as they stand, so text still being typed counts as well.
    FAnd = !FAnd;
    sbCompareAndOr->setText(FilterAndOrCaption(FAnd));
    ApplyFilter();
}

bool TdlgCompareContexts::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The search comes before FilterBoxEvent, so other line edits are left to the dialog.
    // Returning true for a handled event stops it from reaching the box.
    if (box && std::find(edCompareFilters.begin(), edCompareFilters.end(), box) != edCompareFilters.end() &&
        FilterBoxEvent(FRow, *box, *event, [this] { ApplyFilter(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
