/*
 * Shows an import's plan before the import goes ahead and lets the user confirm or cancel it. The
 * plan function passed in is called with the mirror choice, and its result goes into the model,
 * from which the grid, the summary, the copy text and the button states are all read. ShowPlan
 * makes a new plan and ends in ApplyFilter, while changes to the filter boxes or to the and/or
 * button need only ApplyFilter. Confirming writes nothing here: it closes the dialog as accepted,
 * with Plan() and Mirror() still readable.
 */
#include "ImportPlanDialog.h"

#include "ErrorDisplay.h"
#include "FilterBox.h"
#include "MessageDlg.h"
#include "RowGrid.h"

#include <QCheckBox>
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

namespace Qor::Transfer {
namespace {
// Index i ties together a name here, a column in cPlanFilterColumns and a box in edImportFilters,
// so the order must stay the same in all three.
constexpr const char* cFilterNames[cPlanFilterCount] = {"edImportKind", "edImportClass", "edImportAttribute",
                                                        "edImportEnvironment", "edImportMessage"};
// %1 takes the warnings and %2 the writes: with 3 and 12 it asks about 3 "opozoril" and 12
// "sprememb".
const QString cConfirmWarnings =
    QStringLiteral("Načrt ima %1 opozoril. Ali res želite uvoziti %2 sprememb?");
} // namespace

TdlgImportPlan::TdlgImportPlan(const QString& fileName, std::function<TPlan(bool)> plan, QWidget* parent)
    : QDialog(parent), FMakePlan(std::move(plan))
{
    setObjectName("dlgImportPlan");
    setWindowTitle(Caption() + " - " + fileName);
    auto* layout = new QVBoxLayout(this);
    cbImportMirror = new QCheckBox("Briši, česar v datoteki ni (zrcaljenje)", this);
    cbImportMirror->setObjectName("cbImportMirror");
    layout->addWidget(cbImportMirror);

    auto* filters = new QHBoxLayout;
    sbImportAndOr = new QToolButton(this);
    sbImportAndOr->setObjectName("sbImportAndOr");
    sbImportAndOr->setText(FilterAndOrCaption(FAnd));
    filters->addWidget(sbImportAndOr);
    for (int i = 0; i < cPlanFilterCount; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(cFilterNames[i]));
        box->setPlaceholderText(PlanColumnCaption(cPlanFilterColumns[size_t(i)]));
        box->installEventFilter(this);
        edImportFilters[size_t(i)] = box;
        filters->addWidget(box, 1);
    }
    layout->addLayout(filters);

    FModel = new TPlanModel(this);
    dbgImportPlan = new QTableView(this);
    dbgImportPlan->setObjectName("dbgImportPlan");
    dbgImportPlan->setModel(FModel);
    SetUpRowGrid(dbgImportPlan);
    // Widths are set after setModel, because the header has no sections to resize until the view
    // has a model with columns.
    for (auto [column, width] : {std::pair{pcSeverity, 80}, {pcKind, 90}, {pcRecord, 80}, {pcClass, cClassWidth},
                                 {pcAttribute, cAttributeWidth}, {pcEnvironment, 160}, {pcMask, 90}, {pcText, 200}})
        dbgImportPlan->setColumnWidth(column, width);
    layout->addWidget(dbgImportPlan, 1);
    lblImportSummary = new QLabel(this);
    lblImportSummary->setObjectName("lblImportSummary");
    layout->addWidget(lblImportSummary);

    auto* buttons = new QHBoxLayout;
    bbImportCopy = new QPushButton("&Kopiraj", this);
    bbImportCopy->setObjectName("bbImportCopy");
    bbImport = new QPushButton("&Uvozi", this);
    bbImport->setObjectName("bbImport");
    bbImportCancel = new QPushButton("&Prekliči", this);
    bbImportCancel->setObjectName("bbImportCancel");
    buttons->addWidget(bbImportCopy);
    buttons->addStretch(1);
    buttons->addWidget(bbImport);
    buttons->addWidget(bbImportCancel);
    layout->addLayout(buttons);

    connect(bbImport, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbImportClick(); }); });
    connect(bbImportCopy, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbImportCopyClick(); }); });
    connect(bbImportCancel, &QPushButton::clicked, this, &QDialog::reject);
    // clicked, unlike toggled, is not emitted by setChecked(), so code that sets the box that way
    // must call cbImportMirrorClick() itself to get a matching plan.
    connect(cbImportMirror, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cbImportMirrorClick(); }); });
    connect(sbImportAndOr, &QToolButton::clicked, this, [this] { RunGuarded([this] { sbImportAndOrClick(); }); });
    resize(1200, 560);
    // Must come after all widgets are made, since it reads the check box and filter boxes and
    // updates the grid, label and import button.
    ShowPlan();
}

QString TdlgImportPlan::Caption()
{
    return "Uvoz parametrov";
}

bool TdlgImportPlan::Mirror() const
{
    return cbImportMirror->isChecked();
}

void TdlgImportPlan::ShowPlan()
{
    // The model takes the new plan first, as Plan() below reads it back from there.
    FModel->SetPlan(FMakePlan(Mirror()));
    bbImport->setEnabled(!Plan().HasErrors() && Plan().Writes > 0);
    ApplyFilter();
}

void TdlgImportPlan::ApplyFilter()
{
    std::array<QString, cPlanFilterCount> texts;
    for (int i = 0; i < cPlanFilterCount; ++i)
        texts[size_t(i)] = edImportFilters[size_t(i)]->text();
    FModel->SetFilterText(PlanFilterText(texts, FAnd));
    WidenToContents(dbgImportPlan, {{pcClass, cClassWidth}, {pcAttribute, cAttributeWidth}});
    // Taken after the filter is set: the summary describes the whole plan, the added count only
    // the rows that passed.
    lblImportSummary->setText(PlanSummary(Plan()) + QStringLiteral(" Prikazanih: %1.").arg(FModel->Shown().size()));
}

// Repeats the button's condition because this method is public and can be called while the button
// is disabled.
void TdlgImportPlan::bbImportClick()
{
    const TPlan& plan = Plan();
    if (plan.HasErrors() || plan.Writes == 0)
        return;
    // Without warnings no question is asked; any answer but yes leaves the dialog open.
    if (plan.Warnings > 0 &&
        IMessageDlg(cConfirmWarnings.arg(plan.Warnings).arg(plan.Writes), mtConfirmation, mbYes | mbNo, 0) != mrYes)
        return;
    accept();
}

void TdlgImportPlan::bbImportCopyClick()
{
    // Copies just the rows the filter shows.
    QGuiApplication::clipboard()->setText(PlanText(FModel->Plan(), FModel->Shown()));
}

// The box has already switched when clicked arrives, so Mirror() gives the new choice. Filter
// texts are kept and applied to the new plan.
void TdlgImportPlan::cbImportMirrorClick()
{
    ShowPlan();
}

void TdlgImportPlan::sbImportAndOrClick()
{
    FAnd = !FAnd;
    sbImportAndOr->setText(FilterAndOrCaption(FAnd));
    ApplyFilter();
}

void TdlgImportPlan::FilterEditDone(QLineEdit* box)
{
    FilterBoxDone(FRow, *box, [this] { ApplyFilter(); });
}

bool TdlgImportPlan::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only this dialog's filter boxes, compared by pointer, are handled; a true result stops the
    // event from reaching the box.
    if (box && std::find(edImportFilters.begin(), edImportFilters.end(), box) != edImportFilters.end() &&
        FilterBoxEvent(FRow, *box, *event, [this] { ApplyFilter(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace Qor::Transfer
