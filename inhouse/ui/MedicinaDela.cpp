/*
 * Builds and runs the modal dialog with a from-to period and a read-only table of patient, kind of
 * check and term. The constructor makes the whole form and leaves the widgets to Qt's parent
 * ownership. ShowDialog creates one instance, runs it and lets the holding pointer release it when
 * the call returns.
 */
#include "MedicinaDela.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TdMedicinaDelaLirovo", text); }
} // namespace

TdMedicinaDelaLirovo::TdMedicinaDelaLirovo(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName("dMedicinaDelaLirovo");
    SetCaption(Tr("Kontrole - medicina dela"));
    // Today is read once, so both ends of the period start from the same day even around midnight.
    // addMonths keeps to the calendar: 31 January gives the last day of February.
    const QDate today = QDate::currentDate();
    deFrom = new QDateEdit(today, this);
    deFrom->setObjectName("deFrom");
    deTo = new QDateEdit(today.addMonths(1), this);
    deTo->setObjectName("deTo");
    for (QDateEdit* e : {deFrom, deTo}) {
        e->setDisplayFormat("dd.MM.yyyy");
        e->setCalendarPopup(true);
    }
    sgChecks = new QTableWidget(0, 3, this);
    sgChecks->setObjectName("sgChecks");
    sgChecks->setHorizontalHeaderLabels({Tr("Pacient"), Tr("Vrsta kontrole"), Tr("Rok")});
    sgChecks->horizontalHeader()->setStretchLastSection(true);
    sgChecks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* period = new QFormLayout;
    period->addRow(Tr("Od:"), deFrom);
    period->addRow(Tr("Do:"), deTo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close counts as mrCancel; ShowDialog drops the result, so no caller of it learns how the
    // dialog ended.
    BindModalResult(buttons->button(QDialogButtonBox::Close), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(sgChecks, 1);
    layout->addWidget(buttons);
    resize(520, 360);
}

void TdMedicinaDelaLirovo::ShowDialog(QWidget* parent)
{
    TFormPtr<TdMedicinaDelaLirovo> dialog = ICreateForm<TdMedicinaDelaLirovo>(parent);
    dialog->ShowModal();
}
