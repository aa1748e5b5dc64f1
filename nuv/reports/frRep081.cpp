/*
 * Feeds the patients-by-chart report with the chosen chart status and the age intervals of the
 * chosen unit. Leaving the unit field reloads the intervals when the code has changed, and filling
 * the report hands over the list the frame holds at that moment.
 */
#include "frRep081.h"

#include "BoList.h"
#include "ReportFrameClasses.h"
#include "Sifranti.h"

#include <QComboBox>
#include <QPlainTextEdit>

TfrReportWithImageIndex081::TfrReportWithImageIndex081(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex081");
    cbStatus81 = AddCombo("cbStatus81", QStringLiteral("Status:"),
                          {QStringLiteral("Vsi"), QStringLiteral("Zaprti"), QStringLiteral("Odprti")}, 0);
    meIntervali = new QPlainTextEdit(this);
    meIntervali->setObjectName("meIntervali");
    meIntervali->setReadOnly(true);
    meIntervali->setTabChangesFocus(false);
    AddRow(QStringLiteral("Starostni intervali za tabelo:"), meIntervali);
    connect(spEnota, &TICustomSifra::Exit, this, [this] { spEnotaExit(spEnota); });
    LoadAgeIntervals();
    // Kept as the code the intervals were loaded for, so leaving the field unchanged loads nothing
    // again.
    spEnotaOld = spEnota->Code();
}

// Ends the hold while the frame is still whole, because the deleter passes the frame as owner.
TfrReportWithImageIndex081::~TfrReportWithImageIndex081()
{
    FboAgeInterval.reset();
}

void TfrReportWithImageIndex081::LoadAgeIntervals()
{
    TPlBoList* list = CheckForAdditionalElements(slInterval, slKolicnik, slSelInterval, meIntervali, spEnota, this);
    if (list)
        FboAgeInterval.reset(list, [owner = static_cast<TOwner>(this)](TPlBoList* l) { l->ReleaseBy(owner); });
}

void TfrReportWithImageIndex081::spEnotaExit(QObject* Sender)
{
    (void)Sender;
    if (spEnota->Code() == spEnotaOld)
        return;
    spEnotaOld = spEnota->Code();
    // Dropped before loading: a load that returns no list then leaves the pointer empty, not at
    // the former unit's intervals.
    FboAgeInterval.reset();
    LoadAgeIntervals();
}

TReportClass TfrReportWithImageIndex081::GetReportClass(int variant) const
{
    (void)variant;
    return ReportClassOf<TIPoKartonih>();
}

void TfrReportWithImageIndex081::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    if (auto* charts = dynamic_cast<TIPoKartonih*>(&report)) {
        charts->sChartStatus = cbStatus81->currentText();
        charts->AgeIntervals = FboAgeInterval;
    }
}
