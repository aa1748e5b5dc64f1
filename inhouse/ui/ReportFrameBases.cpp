/*
 * Builds the shared controls of report frames, copies their entries into a report and loads the
 * age intervals that some reports need. The base constructors lay out the title, period, unit and
 * performer, and derived frames append rows through the same Add helpers. Filling runs from the
 * base class outwards, so a derived frame writes after the common entries. Interval lists come
 * from a replaceable source or the broker, and belong to the owner passed in.
 */
#include "ReportFrameBases.h"

#include "BoList.h"
#include "IErrors.h"
#include "Sifranti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <utility>

namespace {

TAdditionalElementsSource& Source()
{
    // Created on first use and returned by reference, so the guard can replace it in place. An
    // empty function means that the broker is asked.
    static TAdditionalElementsSource source;
    return source;
}

// Releases a list by its owner when the scope ends, unless it was handed on.
struct TListHold {
    TPlBoList* List;
    TOwner Owner;
    ~TListHold()
    {
        if (List)
            List->ReleaseBy(Owner);
    }
    // Clears the pointer while handing it on, so the destructor finds null and does not release a
    // list the caller now holds.
    TPlBoList* Release() { return std::exchange(List, nullptr); }
};

} // namespace

TPlBoList* SelectAdditionalElements(TOwner owner, const TListRequest& request)
{
    if (Source())
        return Source()(owner, request);
    return bpCAdditionalElements().SelectList(owner, request);
}

// The previous source is saved by the initialiser, before the body overwrites it. Nested guards
// therefore restore correctly as long as they end in reverse order of creation.
TAdditionalElementsSourceGuard::TAdditionalElementsSourceGuard(TAdditionalElementsSource source) : FPrevious(Source())
{
    Source() = std::move(source);
}

TAdditionalElementsSourceGuard::~TAdditionalElementsSourceGuard()
{
    Source() = std::move(FPrevious);
}

TPlBoList* TfrBaseReportFrame::CheckForAdditionalElements(QStringList& intervals, QStringList& quotients,
                                                          QStringList& chosenIntervals, QPlainTextEdit* memo,
                                                          const TICustomSifra* unitField, TOwner owner)
{
    intervals.clear();
    quotients.clear();
    chosenIntervals.clear();
    if (memo)
        memo->clear();
    // A unit's own intervals (NAME_008 is its code), else the common ones.
    const QString unit = unitField ? unitField->Code().trimmed() : QString();
    // From here on, an early return or an exception releases the list held at that moment.
    TListHold hold{nullptr, owner};
    if (!unit.isEmpty()) {
        hold.List = SelectAdditionalElements(
            owner, {QStringLiteral("OPOM_008 = 'K' and NAME_008 = :UNIT"), {{":UNIT", unit}}, QStringLiteral("INTER008")});
        // An empty result counts as no intervals of the unit's own: it is released here and the
        // null pointer leads to the common query below.
        if (hold.List && hold.List->Count() == 0) {
            hold.List->ReleaseBy(owner);
            hold.List = nullptr;
        }
    }
    if (!hold.List)
        hold.List = SelectAdditionalElements(
            owner, {QStringLiteral("OPOM_008 = 'K' and (NAME_008 is null or NAME_008 = '')"), {}, QStringLiteral("INTER008")});
    if (!hold.List)
        return nullptr;
    // Each interval starts at the upper bound of the one before, so the rows must come in
    // ascending order of INTER008. Uppers 1, 7 and 19 give the intervals 0-1, 1-7 and 7-19 with
    // quotients 1, 6 and 12. A repeated bound would give a difference of 0, which is raised to 1
    // so that the quotient can be divided by.
    int lower = 0;
    for (int i = 0; i < hold.List->Count(); ++i) {
        bool ok = false;
        const int upper = hold.List->Get(i)->GetFieldText(QStringLiteral("INTER008")).trimmed().toInt(&ok);
        // Empty text fails the conversion too. The exception leaves through the hold, which
        // releases the list.
        if (!ok)
            throw EIError(QStringLiteral("Starostni interval ni celo število."));
        intervals << QString::number(upper);
        // The quotient turns a count into a count per year of the interval.
        quotients << QString::number(std::max(upper - lower, 1));
        chosenIntervals << QStringLiteral("%1-%2").arg(lower).arg(upper);
        if (memo)
            memo->appendPlainText(QStringLiteral("%1 - %2").arg(lower, 3).arg(upper));
        lower = upper;
    }
    // The list may be empty here if there are no common intervals either; null is returned only
    // when the selection itself gave none.
    return hold.Release();
}

TfrBaseReportDateFromToServicePoint::TfrBaseReportDateFromToServicePoint(QWidget* parent) : TfrBaseReportFrame(parent)
{
    FForm = new QFormLayout(this);
    FForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblTitle = new QLabel(this);
    lblTitle->setTextFormat(Qt::PlainText);
    lblTitle->setObjectName("lblTitle");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    FForm->addRow(lblTitle);
    // The period defaults to the current month so far: opened on 17 May, it runs from 1 May to 17
    // May.
    const QDate today = QDate::currentDate();
    deDatumOd = NewReportDateEdit(this, "deDatumOd", QDate(today.year(), today.month(), 1));
    deDatumDo = NewReportDateEdit(this, "deDatumDo", today);
    auto* period = new QHBoxLayout;
    period->addWidget(deDatumOd);
    period->addWidget(new QLabel(QStringLiteral("do"), this));
    period->addWidget(deDatumDo);
    period->addStretch();
    FForm->addRow(QStringLiteral("Obdobje od"), period);
    // The form must exist before this call, because AddCodeField adds its row to it.
    spEnota = AddCodeField("spEnota", QStringLiteral("Enota"), QStringLiteral("PR131SP0"));
}

void TfrBaseReportDateFromToServicePoint::AddRow(const QString& label, QWidget* control)
{
    if (label.isEmpty())
        FForm->addRow(control);
    else
        FForm->addRow(label, control);
}

QCheckBox* TfrBaseReportDateFromToServicePoint::AddCheck(const QString& name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(name);
    c->setChecked(checked);
    AddRow({}, c);
    return c;
}

QComboBox* TfrBaseReportDateFromToServicePoint::AddCombo(const QString& name, const QString& label,
                                                         const QStringList& items, int itemIndex)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(itemIndex);
    AddRow(label, c);
    return c;
}

TICustomSifra* TfrBaseReportDateFromToServicePoint::AddCodeField(const QString& name, const QString& label,
                                                                 const QString& catalogue)
{
    auto* s = new TICustomSifra(this);
    s->setObjectName(name);
    s->SetSifrant(catalogue);
    AddRow(label, s);
    return s;
}

void TfrBaseReportDateFromToServicePoint::DoFillReportData(TICommonReportSystem& report)
{
    // The dates go into the report as the text shown in the fields, not as date values.
    report.DateFrom = deDatumOd->text();
    report.DateTo = deDatumDo->text();
    report.UnitCode = spEnota->Code();
    report.UnitName = spEnota->Name();
}

void TfrBaseReportDateFromToServicePoint::SetVisibleComponents(const QString& text, const QString& title,
                                                               int selectedIndex, int stateIndex)
{
    (void)text;
    // The title goes to the label, while the two indexes are only kept for derived frames to read
    // when they choose or fill a report.
    lblTitle->setText(title);
    FSelectedIndex = selectedIndex;
    FStateIndex = stateIndex;
}

TfrBaseReportServicePointActor::TfrBaseReportServicePointActor(QWidget* parent)
    : TfrBaseReportDateFromToServicePoint(parent)
{
    // The base constructor has already run, so this row lands below the unit.
    spIzvajalec = AddCodeField("spIzvajalec", QStringLiteral("Zdravnik"), QStringLiteral("ISEC_USERS"));
}

void TfrBaseReportServicePointActor::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportDateFromToServicePoint::DoFillReportData(report);
    report.PerformerCode = spIzvajalec->Code();
    report.PerformerName = spIzvajalec->Name();
}
