/*
 * Builds the option controls of three report frames and passes the user's choices on to the
 * report. A frame's constructor creates the controls, GetReportClass maps a variant number to a
 * report class, and DoFillReportData copies the options into a report object. The filling calls
 * the base frame first and then casts to the report type it knows, so a report of another type
 * gets only the base values. Two of the frames are also gathered into a list for registration.
 */
#include "ReportFramesInhouse.h"

#include "ReportFrameClasses.h"
#include "Sifranti.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The layout installs itself on the box it is given, and NewCheck depends on it being there. The
// parent owns the box.
QGroupBox* NewPanel(QWidget* parent, const QString& name, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    new QVBoxLayout(box);
    return box;
}

// Expects a panel from NewPanel: a group box without a layout would give a null pointer at
// layout().
QCheckBox* NewCheck(QGroupBox* panel, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, panel);
    c->setObjectName(name);
    panel->layout()->addWidget(c);
    return c;
}

} // namespace

TfrReportWithImageIndex007::TfrReportWithImageIndex007(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex007");
    paStoritve = NewPanel(this, "paStoritve", QStringLiteral("Storitve"));
    cbPoIzvajalcih = NewCheck(paStoritve, "cbPoIzvajalcih", QStringLiteral("Po izvajalcih"));
    paIzpis = NewPanel(this, "paIzpis", QStringLiteral("Izpis"));
    cbSamoSkupaj = NewCheck(paIzpis, "cbSamoSkupaj", QStringLiteral("Samo skupaj"));
    // Panels are created before their rows are added, and the order of the AddRow calls is
    // separate from the order of creation.
    AddRow({}, paStoritve);
    AddRow({}, paIzpis);
}

TReportClass TfrReportWithImageIndex007::GetReportClass(int variant) const
{
    // A variant without a report gives nullptr, so a caller has to test the result before using
    // it.
    return variant == 0 ? ReportClassOf<TIStoritveOsnovniSQLReport>() : nullptr;
}

TfrReportWithImageIndex092::TfrReportWithImageIndex092(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex092");
    cbUnit = AddCheck("cbUnit", QStringLiteral("Po enotah"));
    cbActor = AddCheck("cbActor", QStringLiteral("Po izvajalcih"));
    cbDiagnoze = AddCheck("cbDiagnoze", QStringLiteral("Po diagnozah"));
    cbDejavnosti = AddCheck("cbDejavnosti", QStringLiteral("Po dejavnostih"));
    cbShortPrint = AddCheck("cbShortPrint", QStringLiteral("Kratek izpis"));
    // Virtual handlers, so a client's frame replaces them by overriding.
    connect(cbUnit, &QCheckBox::clicked, this, [this] { cbUnitClick(cbUnit); });
    // The clicked signal comes from the user and not from setChecked, so a handler that changes
    // another box does not set off that box's handler. Having this as context ends the connection
    // together with the frame.
    connect(cbActor, &QCheckBox::clicked, this, [this] { cbActorClick(cbActor); });
    connect(cbShortPrint, &QCheckBox::clicked, this, [this] { cbShortPrintClick(cbShortPrint); });
}

void TfrReportWithImageIndex092::cbUnitClick(QObject* Sender)
{
    (void)Sender;
    // Grouping by unit needs the units of every performer.
    if (cbUnit->isChecked())
        cbDejavnosti->setChecked(false);
}

// Variant 0 is the visits report and 1 the one by municipality; any other number gives nullptr.
TReportClass TfrReportWithImageIndex092::GetReportClass(int variant) const
{
    if (variant == 0)
        return ReportClassOf<TIObiskiInPacienti>();
    if (variant == 1)
        return ReportClassOf<TIObiskiInPacientiPoObcinah>();
    return nullptr;
}

void TfrReportWithImageIndex092::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    // Only a visits report, or a class derived from it, has these fields. The cast yields null for
    // other types, and they are left as the base frame filled them.
    if (auto* visits = dynamic_cast<TIObiskiInPacienti*>(&report)) {
        visits->bByUnit = cbUnit->isChecked();
        visits->bByActor = cbActor->isChecked();
        visits->bShortPrint = cbShortPrint->isChecked();
        visits->bByDiagnosis = cbDiagnoze->isChecked();
    }
}

TfrReportWithImageIndex443::TfrReportWithImageIndex443(QWidget* parent) : TfrBaseReportServicePointActor(parent)
{
    setObjectName("frReportWithImageIndex443");
    siSkladisce = AddCodeField("siSkladisce", QStringLiteral("Skladišče"), QStringLiteral("SKLADISCE"));
}

TReportClass TfrReportWithImageIndex443::GetReportClass(int variant) const
{
    (void)variant;
    // The variant makes no difference here, so unlike in the other two frames the result is not
    // null for unknown numbers.
    return ReportClassOf<TIPorabaZdravilInMaterialaPoSkladiscih>();
}

void TfrReportWithImageIndex443::DoFillReportData(TICommonReportSystem& report)
{
    TfrBaseReportServicePointActor::DoFillReportData(report);
    if (auto* r = dynamic_cast<TIPorabaZdravilInMaterialaPoSkladiscih*>(&report))
        r->sWarehouse = siSkladisce->Code();
}

std::vector<TReportFrameClass> InhouseReportFrameClasses()
{
    return {ReportFrameClassOf<TfrReportWithImageIndex007>("TfrReportWithImageIndex007", TfrReportWithImageIndex007::cCode),
            ReportFrameClassOf<TfrReportWithImageIndex092>("TfrReportWithImageIndex092", TfrReportWithImageIndex092::cCode)};
}

void RegisterInhouseReportFrames()
{
    TIReportRegistration::Register(InhouseReportFrameClasses());
}
