// The report class of the selected node and the transfer of the page entries
// into the report object, with their checks.
#include "dRepWELM.h"

#include "ChooseSifrant.h"
#include "IErrors.h"
#include "NuvStrings.h"
#include "RepWelmRules.h"
#include "ReportClasses.h"
#include "ReportTexts.h"
#include "Sifranti.h"
#include "StrUtils.h"

#include <QButtonGroup>
#include <array>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

// The rules are asked with the image index and the variant now selected in the dialog, so the same
// index can give another class after the selection changes. When the choice is marked Inherited,
// its Class is ignored and the base decides.
TReportClass TdlgReportWELM::GetReportClassFromTreeIndex(int imageIndex)
{
    const RepWelm::TClassChoice choice = RepWelm::ReportClassFor(imageIndex, SelectedVariant());
    return choice.Inherited ? TdlgReport::GetReportClassFromTreeIndex(imageIndex) : choice.Class;
}

// Gathers the selected texts list by list and leaves the composing to ReportTexts. A list without
// a selection still adds an empty entry, so positions stay aligned: with choices only in the first
// and third list, three entries are passed and the middle one is empty.
QString TdlgReportWELM::OrderTextOf(std::initializer_list<QListWidget*> lists)
{
    std::vector<QStringList> selected;
    for (QListWidget* list : lists) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                items << list->item(i)->text();
        selected.push_back(items);
    }
    return ReportTexts::OrderText(selected);
}

// The blocks are separate tests and not an else chain, because a report object may match several
// of the types through inheritance and then gets the entries of each match.
void TdlgReportWELM::FillReportData(TICommonReportSystem& report, int number)
{
    TdlgReport::FillReportData(report, number);

    // The exception leaves FillReportData at once, so nothing after a failed check is written.
    auto fail = [](int id) { throw EIError(LoadResString(id)); };
    auto checkUnit = [&] { if (Empty(siEnota->Code())) fail(sIzberiteEnoto); };
    auto checkPerformer = [&] { if (Empty(siIzvajalec->Code())) fail(sIzberiteZdravnika); };
    auto checkPeriod = [&] {
        if (DateEmpty(DatumOd->text()) || DateEmpty(DatumDo->text()))
            fail(sVnesiteObdobje);
    };
    // The position here is the index in bFactors: cbAnalizaIndex writes 0, cbHolesterol 4 and
    // cbObremenjenost 10. The size comes from the report class. More boxes than that do not
    // compile, while fewer would leave null pointers at the end that writeFactors would follow.
    const std::array<QCheckBox*, TIRiskFactorAnalysis::cFactorCount> factors = {
        cbAnalizaIndex, cbAnalizaSis, cbAnalizaDis, cbAnalizaTveg, cbHolesterol, cbSladkor,
        cbTelAktiv, cbKajenje, cbPitje, cbDiabetik, cbObremenjenost};
    auto writeFactors = [&](TIRiskFactorAnalysis& r) {
        for (size_t i = 0; i < factors.size(); ++i)
            r.bFactors[i] = factors[i]->isChecked();
    };
    // The checks run before the first assignment. The unit is only checked here and not copied.
    auto writeList = [&](TIPreventionList& r) {
        checkUnit();
        checkPerformer();
        checkPeriod();
        r.sPeriodStart = DatumOd->text();
        r.sPeriodEnd = DatumDo->text();
        r.sPerformer = siIzvajalec->Code();
    };

    if (auto* r = dynamic_cast<TIStatistikaPreventivaDejavniki*>(&report))
        writeFactors(*r);
    if (auto* r = dynamic_cast<TIDejavnikiTveganjaInObravnave*>(&report)) {
        writeFactors(*r);
        r->bSplitByAgeIntervals = cbRazbitoPoIntervalih->isChecked();
    }
    if (auto* r = dynamic_cast<TIGinekPacientkeBrezObravnave*>(&report)) {
        checkUnit();
        checkPeriod();
        r->sBirthYearFrom = QString::number(seLetnikOd->value());
        r->sBirthYearTo = QString::number(seLetnikDo->value());
        r->iOrder = cbGinekOrder->currentIndex();
        r->sOrderCaption = cbGinekOrder->itemText(r->iOrder);
        r->iSex = cbSex52->currentIndex();
    }
    if (auto* r = dynamic_cast<TIGinekPacientkeBrezStoritev*>(&report)) {
        checkUnit();
        checkPeriod();
        // isVisibleTo ignores whether the dialog itself is on screen and asks only whether the
        // control or a parent below the dialog is hidden. Services are thus demanded only where
        // the user can enter them.
        if (frCSStoritve->isVisibleTo(this) && frCSStoritve->ChosenCodes().isEmpty())
            fail(sVnesiteStoritev);
        // With index 0, "Vsi", an empty performer is accepted; with index 1, "Opredeljeni", it is
        // an error.
        if (cbAllPeformer->isVisibleTo(this) && Empty(siIzvajalec->Code()) && cbAllPeformer->currentIndex() == 1)
            fail(sIzberiteZdravnika);
        r->sBirthYearFrom = QString::number(seLetnikOd->value());
        r->sBirthYearTo = QString::number(seLetnikDo->value());
        r->sServices = frCSStoritve->DelimitedText();
        r->bWithService = cbGinekStoritev->currentIndex() == 0;
        r->iOrder = cbGinekOrder->currentIndex();
        r->sOrderCaption = cbGinekOrder->itemText(r->iOrder);
        r->iSex = cbSex52->currentIndex();
        r->sPostalCode = siSIFRA029->Code();
        // Read even while the box is hidden; its starting index 0 then gives false.
        r->bRegisteredOnly = cbAllPeformer->currentIndex() == 1;
    }
    if (auto* r = dynamic_cast<TIPoimenskiSeznamiDEjavnikovTveganja*>(&report)) {
        writeList(*r);
        r->sOrderText = OrderTextOf({clbTveganjeOrder1, clbTveganjeOrder2, clbTveganjeOrder3});
        // The id is -1 when no button is checked, which would leave all three flags false.
        // BuildPages checks button 0 to start with, so normally exactly one flag is true.
        const int pregled = rgPregledItems->checkedId();
        r->bWithExamination = pregled == 0;
        r->bWithoutExamination = pregled == 1;
        r->bBoth = pregled == 2;
        r->iListVariant = SelectedVariant();
    }
    if (auto* r = dynamic_cast<TIPacientiKiNisoVrniliAnkete*>(&report)) {
        writeList(*r);
        r->sOrderText = OrderTextOf({clbNisoVrniliOrder1, clbNisoVrniliOrder2, clbNisoVrniliOrder3});
    }
    if (auto* r = dynamic_cast<TIStatistikaDodatniIzpisiDejTveg*>(&report))
        writeList(*r);
    if (auto* r = dynamic_cast<TISeznamPacZaSekundarnoPreventivo*>(&report)) {
        writeList(*r);
        r->sOrderText = OrderTextOf({clbSekundarnoOrder1, clbSekundarnoOrder2, clbSekundarnoOrder3});
    }
    if (auto* r = dynamic_cast<TIAnalizeZaZdravnika*>(&report))
        writeList(*r);
    // No entry is required here; empty codes go into the report as they are.
    if (auto* r = dynamic_cast<TIKEP*>(&report)) {
        r->sSchoolYear = seSolskoLeto->text();
        r->sSchoolType = ssVrstaSole->Code();
        r->sSchool = siSola->Code();
        r->sBranchSchool = siPodruznica->Code();
        r->sClass = siRazred->Code();
        r->iContent = cbVsebina->currentIndex();
        r->sExaminationTypes = frCSQ21->DelimitedText();
    }
    if (auto* r = dynamic_cast<TISeznamStalez*>(&report)) {
        r->bOlderThanOneYear = cbOlderThanOneYear->isChecked();
        r->sEmployer = siZaposlitev->Code();
        r->bGroupByEmployment = cbGroupZaposlitev->isChecked();
        r->bOrderByPatientName = cbSortPacient->isChecked();
    }
}
