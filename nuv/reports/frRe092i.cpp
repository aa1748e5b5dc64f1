/*
 * Adds a breakdown by age intervals to the base frame, with a check box and a memo of interval
 * bounds. The constructor fills the memo from the catalogue, the user may edit it, and
 * DoFillReportData parses it again for the report. The click handlers keep the breakdown and the
 * other print options from being active together. Each of them also calls ShowIntervalMemo,
 * because setChecked does not emit clicked and the memo would otherwise stay out of step.
 */
#include "frRe092i.h"

#include "BoList.h"
#include "RepFrameRules.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// The catalogue's bounds; the list is released by the frame also when reading fails.
QStringList CatalogueBounds(TOwner owner)
{
    // The list is held in the name of the owner, so each path that got a list must release it with
    // that same owner. Without a list the result is simply empty.
    TPlBoList* list = SelectAdditionalElements(owner, {QStringLiteral("OPOM_008='P'"), {}, QStringLiteral("INTER008")});
    QStringList values;
    if (!list)
        return values;
    try {
        for (int i = 0; i < list->Count(); ++i)
            values << list->Get(i)->GetFieldText(QStringLiteral("INTER008"));
    } catch (...) {
        list->ReleaseBy(owner);
        throw;
    }
    list->ReleaseBy(owner);
    return values;
}

} // namespace

TfrReportWithImageIndex092i::TfrReportWithImageIndex092i(QWidget* parent)
    : TfrReportWithImageIndex092(parent), slInterval(std::make_shared<TAgeIntervalBounds>())
{
    setObjectName("frReportWithImageIndex092i");
    cbStIntervali = AddCheck("cbStIntervali", QStringLiteral("Po starostnih intervalih"));
    lblStIntervali = new QLabel(QStringLiteral("Starostni intervali za tabelo"), this);
    lblStIntervali->setObjectName("lblStIntervali");
    AddRow({}, lblStIntervali);
    meStIntervali = new QPlainTextEdit(this);
    meStIntervali->setObjectName("meStIntervali");
    meStIntervali->setTabChangesFocus(false);
    AddRow({}, meStIntervali);
    // Connected to clicked and not to toggled, so a change made by code in another handler does
    // not come back here.
    connect(cbStIntervali, &QCheckBox::clicked, this, [this] { cbStIntervaliClick(cbStIntervali); });

    meStIntervali->clear();
    const QStringList lines = RepFrames::IntervalMemoLines(CatalogueBounds(this), slInterval->Bounds);
    for (const QString& line : lines)
        meStIntervali->appendPlainText(line);
    ShowIntervalMemo();
}

void TfrReportWithImageIndex092i::ShowIntervalMemo()
{
    // isHidden reports only the box's own setting. isVisible would also be false while the frame
    // is not yet on screen, as in the constructor.
    const bool shown = !cbStIntervali->isHidden() && cbStIntervali->isChecked();
    meStIntervali->setVisible(shown);
    lblStIntervali->setVisible(shown);
}

void TfrReportWithImageIndex092i::SetVisibleComponents(const QString& text, const QString& title, int selectedIndex,
                                                       int stateIndex)
{
    TfrReportWithImageIndex092::SetVisibleComponents(text, title, selectedIndex, stateIndex);
    cbDejavnosti->setEnabled(false);
    // Hiding the box does not uncheck it, which is why its state counts elsewhere only while it is
    // not hidden.
    cbStIntervali->setVisible(selectedIndex == 0);
    ShowIntervalMemo();
}

void TfrReportWithImageIndex092i::cbStIntervaliClick(QObject* Sender)
{
    (void)Sender;
    ShowIntervalMemo();
    if (cbStIntervali->isChecked())
        for (QCheckBox* option : {cbUnit, cbActor, cbDiagnoze, cbShortPrint})
            option->setChecked(false);
}

void TfrReportWithImageIndex092i::cbUnitClick(QObject* Sender)
{
    TfrReportWithImageIndex092::cbUnitClick(Sender);
    if (cbUnit->isChecked())
        cbStIntervali->setChecked(false);
    ShowIntervalMemo();
}

void TfrReportWithImageIndex092i::cbActorClick(QObject* Sender)
{
    (void)Sender;
    if (cbActor->isChecked())
        cbStIntervali->setChecked(false);
    ShowIntervalMemo();
}

void TfrReportWithImageIndex092i::cbShortPrintClick(QObject* Sender)
{
    (void)Sender;
    if (cbShortPrint->isChecked())
        cbStIntervali->setChecked(false);
    ShowIntervalMemo();
}

TReportClass TfrReportWithImageIndex092i::GetReportClass(int variant) const
{
    return RepFrames::ReportClass092i(variant, cbShortPrint->isChecked());
}

void TfrReportWithImageIndex092i::DoFillReportData(TICommonReportSystem& report)
{
    TfrReportWithImageIndex092::DoFillReportData(report);
    const QStringList lines = RepFrames::MemoLines(meStIntervali->toPlainText());
    // Parsed again at each fill, so edits in the memo take effect.
    slInterval->Bounds = RepFrames::BoundsFromMemoLines(lines);
    slInterval->MemoLines = lines;
    // The bounds are passed on only to this report type, with the box shown and checked and at
    // least one bound parsed. The report gets the frame's own slInterval pointer, not a fresh set
    // of bounds.
    auto* visits = dynamic_cast<TIObiskiInPacienti*>(&report);
    if (visits && !cbStIntervali->isHidden() && cbStIntervali->isChecked() && !slInterval->Bounds.isEmpty())
        visits->AgeIntervalBounds = slInterval;
}
