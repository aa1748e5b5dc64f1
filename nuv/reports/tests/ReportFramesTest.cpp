// The client's report frames on their own: the interval memo of the visits
// frame with its exclusions and fill, the intervals of the chart frame, and
// what every frame writes into its report.
#include "FramesFixture.h"
#include "IErrors.h"
#include "RepFrameRules.h"
#include "ReportFrameClasses.h"
#include "Sifranti.h"
#include "frRe007i.h"
#include "frRe092i.h"
#include "frRep081.h"
#include "frRep082.h"
#include "frRep212.h"
#include "frRep227.h"
#include "frRep235.h"
#include "frRep241.h"
#include "frRep248.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Turns a null class into the text "none", so that a variant without a report can be expected like
// any other name and a failure prints readable text.
QString Name(TReportClass c)
{
    return c ? QString(c->Name) : QString("none");
}

// Fills a new report of the frame's class for the variant.
std::unique_ptr<TICommonReportSystem> Filled(TfrBaseReportFrame& frame, int variant)
{
    // Comes before the fill because the fill depends on it: the visits frame passes its bounds
    // only while the variant shows the option.
    frame.SetVisibleComponents("x", "x", variant, -1);
    const TReportClass cls = frame.GetReportClass(variant);
    if (!cls) {
        // Records a failure without ending the test, since a function that returns a value cannot
        // use ASSERT. Callers check the returned pointer themselves.
        ADD_FAILURE() << "no class for variant " << variant;
        return nullptr;
    }
    auto report = cls->Create();
    frame.DoFillReportData(*report);
    return report;
}

} // namespace

TEST(Frame092i, CreationLoadsTheMemoFromTheCatalogueAndReleasesTheList)
{
    // An empty list and nullopt are different inputs: the first is a catalogue without rows, the
    // second no list at all. Both must lead to the same fallback line.
    struct Case {
        const char* name;
        std::optional<QStringList> values;
        QString memo;
    };
    // Each bound closes one interval and opens the next, so 6, 15, 65 give 0 - 6, 6 - 15 and 15 -
    // 65. Bounds are read as numbers, which turns 015 into 15. The blanks around the first line
    // are part of the expected text.
    const std::vector<Case> cases = {
        {"ThreeBounds", QStringList{"6", "15", "65"}, "  0 - 6 \n6 - 15\n15 - 65"},
        {"LeadingZero", QStringList{"015"}, "  0 - 15 "},
        {"EmptyCatalogue", QStringList{}, "  0 - 999\t (0)"},
        {"NoList", std::nullopt, "  0 - 999\t (0)"},
    };
    for (const Case& c : cases) {
        // Created before the frame and therefore destroyed after it, and new for each case so that
        // the request count starts at zero.
        TCatalogueFixture catalogue;
        catalogue.Values = c.values;
        TfrReportWithImageIndex092i frame;
        EXPECT_EQ(frame.meStIntervali->toPlainText(), c.memo) << c.name;
        // One request is enough, even when it brings nothing: the visits frame has no second query
        // to fall back on, unlike frame 081 with a unit.
        ASSERT_EQ(catalogue.Requests.size(), 1u) << c.name;
        EXPECT_EQ(catalogue.Requests[0].Where, "OPOM_008='P'");
        EXPECT_EQ(catalogue.Requests[0].Order, "INTER008");
        EXPECT_FALSE(catalogue.Requests[0].ShowDeleted);
        for (TPlBoList* list : catalogue.Lists)
            EXPECT_TRUE(catalogue.OnlyFixtureHolds(list)) << c.name;
        // Only the fallback puts a bound into the list at creation.
        EXPECT_EQ(frame.slInterval->Bounds, c.values && !c.values->isEmpty() ? QStringList{} : QStringList{"999"})
            << c.name;
    }
}

// The bad value stands second, so the failure comes after a list was obtained and one bound was
// read. When a constructor throws, the destructor of that object does not run, so the list has to
// be released on the way out.
TEST(Frame092i, ANonIntegerBoundLeavesTheConstructorWithTheListReleased)
{
    TCatalogueFixture catalogue;
    catalogue.Values = QStringList{"6", "abc", "65"};
    EXPECT_THROW(TfrReportWithImageIndex092i frame, EIError);
    ASSERT_EQ(catalogue.Lists.size(), 1u);
    EXPECT_TRUE(catalogue.OnlyFixtureHolds(catalogue.Lists[0]));
}

TEST(Frame092i, TheIntervalOptionIsOfferedForVariantZeroOnly)
{
    TCatalogueFixture catalogue;
    TfrReportWithImageIndex092i frame;
    // Goes back to 0 at the end to show that the option returns after having been hidden by
    // variant 1.
    for (int variant : {0, 1, 0}) {
        frame.SetVisibleComponents("t", "t", variant, -1);
        EXPECT_EQ(frame.cbStIntervali->isHidden(), variant != 0) << variant;
        EXPECT_FALSE(frame.cbDejavnosti->isEnabled());
        EXPECT_TRUE(frame.meStIntervali->isHidden()) << "unchecked: no memo";
    }
    frame.cbStIntervali->click();
    EXPECT_FALSE(frame.meStIntervali->isHidden());
    EXPECT_FALSE(frame.lblStIntervali->isHidden());
    // Hiding the option does not uncheck it, so the memo has to depend on both the variant and the
    // check mark.
    frame.SetVisibleComponents("t", "t", 1, -1);
    EXPECT_TRUE(frame.meStIntervali->isHidden()) << "hidden option: no memo, even checked";
    // click() also works on a hidden button as long as it is enabled. This unchecks the option,
    // and going back to variant 0 must then show it without the memo.
    frame.cbStIntervali->click();
    frame.SetVisibleComponents("t", "t", 0, -1);
    EXPECT_TRUE(frame.meStIntervali->isHidden());
}

TEST(Frame092i, IntervalsAndTheOtherOptionsExcludeEachOther)
{
    TCatalogueFixture catalogue;
    TfrReportWithImageIndex092i frame;
    frame.SetVisibleComponents("t", "t", 0, -1);
    // cbDiagnoze is missing from this table on purpose of the loop below: checking the intervals
    // clears it, but only these three are tested for clearing the intervals in return.
    const std::vector<std::pair<const char*, QCheckBox*>> options = {
        {"cbUnit", frame.cbUnit}, {"cbActor", frame.cbActor}, {"cbShortPrint", frame.cbShortPrint}};
    // Checking the intervals clears all four conflicting options.
    for (QCheckBox* c : {frame.cbUnit, frame.cbActor, frame.cbDiagnoze, frame.cbShortPrint})
        c->setChecked(true);
    frame.cbStIntervali->click();
    for (QCheckBox* c : {frame.cbUnit, frame.cbActor, frame.cbDiagnoze, frame.cbShortPrint})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // Checking any of the three clears the intervals and hides the memo.
    for (const auto& [name, option] : options) {
        // In the first round the intervals are still checked from above, and a click would switch
        // them off. Later rounds find them cleared by the option before.
        if (!frame.cbStIntervali->isChecked())
            frame.cbStIntervali->click();
        ASSERT_TRUE(frame.cbStIntervali->isChecked());
        option->click();
        EXPECT_TRUE(option->isChecked()) << name;
        EXPECT_FALSE(frame.cbStIntervali->isChecked()) << name;
        EXPECT_TRUE(frame.meStIntervali->isHidden()) << name;
        // Unchecks the option again so that the next round starts with only the intervals to be
        // cleared.
        option->click();
    }
    // Unchecking an option leaves the intervals alone.
    frame.cbStIntervali->click();
    // Sets up a state that clicking could not reach, with both boxes checked. It works because the
    // exclusion follows the click and not the change of state; the click below then unchecks
    // cbUnit, and the intervals must stay.
    frame.cbUnit->setChecked(true);
    frame.cbUnit->click();
    EXPECT_TRUE(frame.cbStIntervali->isChecked());
}

TEST(Frame092i, FillPassesTheBoundsOnlyWhenTheOptionIsShownCheckedAndNotEmpty)
{
    struct Case {
        const char* name;
        int variant;
        bool checked;
        std::optional<QString> memo;  // the user's edit; nullopt keeps the loaded lines
        QStringList bounds;           // empty: no bounds passed
    };
    // The loaded 065 is passed on as 65. From the edited text the upper ends 10 and 20 are taken,
    // with or without blanks around the dash, and the empty last line adds nothing. Unchecked,
    // empty or hidden, the option passes no list at all rather than an empty one.
    const std::vector<Case> cases = {
        {"Loaded", 0, true, std::nullopt, {"6", "15", "65"}},
        {"EditedByTheUser", 0, true, QString("0 - 10\n10-20\n"), {"10", "20"}},
        {"Unchecked", 0, false, std::nullopt, {}},
        {"MemoEmpty", 0, true, QString(""), {}},
        {"OtherVariant", 1, true, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        TCatalogueFixture catalogue;
        catalogue.Values = QStringList{"6", "15", "065"};
        TfrReportWithImageIndex092i frame;
        // Starts in variant 0 so that the option is checked while it is visible. Filled then
        // switches to the variant of the case, which for OtherVariant leaves it checked but
        // hidden.
        frame.SetVisibleComponents("t", "t", 0, -1);
        if (c.checked)
            frame.cbStIntervali->click();
        // Replaces the loaded lines after the option was checked, so the fill has to read the memo
        // as it stands and not the catalogue values.
        if (c.memo)
            frame.meStIntervali->setPlainText(*c.memo);
        auto report = Filled(frame, c.variant);
        ASSERT_TRUE(report) << c.name;
        auto* visits = dynamic_cast<TIObiskiInPacienti*>(report.get());
        ASSERT_NE(visits, nullptr) << c.name;
        // The report keeps only a weak reference. Locking it gives null when no bounds were
        // passed, and otherwise keeps the list alive during the checks.
        const auto bounds = visits->AgeIntervalBounds.lock();
        if (c.bounds.isEmpty()) {
            EXPECT_EQ(bounds, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(bounds, nullptr) << c.name;
        EXPECT_EQ(bounds.get(), frame.slInterval.get()) << "the frame's own list: " << c.name;
        EXPECT_EQ(bounds->Bounds, c.bounds) << c.name;
        EXPECT_EQ(bounds->MemoLines, RepFrames::MemoLines(frame.meStIntervali->toPlainText())) << c.name;
    }
}

// The fallback line is "  0 - 999\t (0)". At creation the list holds plain 999, but the fill takes
// what follows the dash in the memo, tab and (0) included.
TEST(Frame092i, TheFallbackBoundKeepsTabAndZeroAndAReportOutlivingTheFrameSeesNone)
{
    TCatalogueFixture catalogue;
    auto frame = std::make_unique<TfrReportWithImageIndex092i>();
    frame->SetVisibleComponents("t", "t", 0, -1);
    frame->cbStIntervali->click();
    auto report = Filled(*frame, 0);
    auto* visits = dynamic_cast<TIObiskiInPacienti*>(report.get());
    ASSERT_NE(visits, nullptr);
    ASSERT_NE(visits->AgeIntervalBounds.lock(), nullptr);
    EXPECT_EQ(visits->AgeIntervalBounds.lock()->Bounds, QStringList{"999\t (0)"});
    // The report now outlives the frame that owned the list. Its reference expires, and the
    // parameter lines must leave the intervals out instead of reading a destroyed list.
    frame.reset();
    EXPECT_EQ(visits->AgeIntervalBounds.lock(), nullptr);
    for (const auto& [caption, value] : report->ParameterLines())
        EXPECT_NE(caption, "Starostni intervali");
}

TEST(Frame092i, ReportClassFollowsVariantAndShortPrint)
{
    TCatalogueFixture catalogue;
    TfrReportWithImageIndex092i frame;
    EXPECT_EQ(frame.GetCode(), 92);
    EXPECT_EQ(Name(frame.GetReportClass(0)), "TIPoimenskoObiskiInPacientiWELM");
    // Short print changes the class for variant 0 only. With the box still checked, variant 1
    // keeps its own class, and variant 2 has none.
    frame.cbShortPrint->click();
    EXPECT_EQ(Name(frame.GetReportClass(0)), "TIPoimenskoObiskiInPacientiShortPrintWELM");
    EXPECT_EQ(Name(frame.GetReportClass(1)), "TIPoimenskoObiskiInPacientiPoObcinahWELM");
    EXPECT_EQ(Name(frame.GetReportClass(2)), "none");
}

TEST(Frame081, IntervalsFollowTheUnitAndTheListIsReleasedOnce)
{
    TCatalogueFixture catalogue;
    catalogue.Values = QStringList{"20", "40"};
    auto frame = std::make_unique<TfrReportWithImageIndex081>();
    // Lists record who holds them, so the frame's address is kept as the owner to ask about.
    const TOwner owner = frame.get();
    // No unit: the common intervals.
    ASSERT_EQ(catalogue.Requests.size(), 1u);
    // A request without binds is the query for the common intervals; with a unit its code is the
    // single bound value.
    EXPECT_TRUE(catalogue.Requests[0].Binds.empty());
    // Bounds 20 and 40 make the intervals 0-20 and 20-40, each 20 wide. The memo and the three
    // string lists are built from the same load and have one entry for each bound.
    EXPECT_EQ(frame->meIntervali->toPlainText(), "  0 - 20\n 20 - 40");
    EXPECT_EQ(frame->slInterval, (QStringList{"20", "40"}));
    EXPECT_EQ(frame->slKolicnik, (QStringList{"20", "20"}));
    EXPECT_EQ(frame->slSelInterval, (QStringList{"0-20", "20-40"}));
    TPlBoList* first = frame->FboAgeInterval.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsHeldBy(owner));

    // Leaving the unit field unchanged keeps the intervals.
    frame->spEnotaExit(frame->spEnota);
    EXPECT_EQ(catalogue.Requests.size(), 1u);
    EXPECT_EQ(frame->FboAgeInterval.get(), first);

    // A new unit loads its own intervals and releases the old ones.
    catalogue.Values = QStringList{"10"};
    frame->spEnota->CodeEdit()->setText("E1");
    frame->spEnotaExit(frame->spEnota);
    ASSERT_EQ(catalogue.Requests.size(), 2u);
    ASSERT_EQ(catalogue.Requests[1].Binds.size(), 1u);
    EXPECT_EQ(catalogue.Requests[1].Binds[0].second.toString(), "E1");
    EXPECT_EQ(frame->spEnotaOld, "E1");
    // The old pointer may still be used here because the catalogue fixture keeps its own hold on
    // the lists it gave out.
    EXPECT_TRUE(catalogue.OnlyFixtureHolds(first));
    EXPECT_NE(frame->FboAgeInterval.get(), first);
    EXPECT_EQ(frame->meIntervali->toPlainText(), "  0 - 10");

    auto report = Filled(*frame, 0);
    auto* charts = dynamic_cast<TIPoKartonih*>(report.get());
    ASSERT_NE(charts, nullptr);
    EXPECT_EQ(charts->sChartStatus, "Vsi");
    // The report refers to the very list the frame holds, not to a copy, which is why it expires
    // together with the frame below.
    EXPECT_EQ(charts->AgeIntervals.lock().get(), frame->FboAgeInterval.get());
    EXPECT_EQ(charts->UnitCode, "E1");
    // Remembered before the frame goes, since afterwards there is no frame to ask for it.
    TPlBoList* second = frame->FboAgeInterval.get();
    frame.reset();
    EXPECT_TRUE(catalogue.OnlyFixtureHolds(second));
    EXPECT_TRUE(charts->AgeIntervals.expired());
}

TEST(Frame081, AUnitWithoutOwnIntervalsTakesTheCommonOnes)
{
    TCatalogueFixture catalogue;
    catalogue.Values = QStringList{};
    TfrReportWithImageIndex081 frame;
    catalogue.Values = QStringList{};
    frame.spEnota->CodeEdit()->setText("E2");
    // Drops the request made by the constructor, so that only those of the exit handler are
    // counted.
    catalogue.Requests.clear();
    frame.spEnotaExit(frame.spEnota);
    ASSERT_EQ(catalogue.Requests.size(), 2u) << "own intervals, then the common ones";
    EXPECT_FALSE(catalogue.Requests[0].Binds.empty());
    EXPECT_TRUE(catalogue.Requests[1].Binds.empty());
    // The frame must end up with the list of the second request. The empty one of the unit comes
    // earlier in Lists and is not the one kept.
    EXPECT_EQ(frame.FboAgeInterval.get(), catalogue.Lists.back());
}

// Counterpart of the database test that sets the parameter to G1: with no value the group stays
// empty, and both the type and the group field are locked.
TEST(Frame082, WithoutParameter358TheGroupIsDisabled)
{
    TfrReportWithImageIndex082 frame;
    EXPECT_FALSE(frame.cbTip82->isEnabled());
    EXPECT_FALSE(frame.siSkupinaPacientov82->isEnabled());
    EXPECT_EQ(frame.siSkupinaPacientov82->Code(), "");
}

TEST(Frame235, TheTwoGroupingsAreNeverBothChecked)
{
    TfrReportWithImageIndex235 frame;
    struct Step {
        QCheckBox* box;
        bool check;
        bool poStarInt;
        bool grupCodeStat;
    };
    // The steps run on one frame, each from the state the last one left. Checking one box clears
    // the other, as in step 1, while unchecking, as in step 3, leaves both clear and does not
    // switch to the other.
    const std::vector<Step> steps = {
        {frame.cbPoStarInt, true, true, false},     {frame.cbGrupCodeStat, true, false, true},
        {frame.cbPoStarInt, true, true, false},     {frame.cbPoStarInt, false, false, false},
        {frame.cbGrupCodeStat, true, false, true},  {frame.cbGrupCodeStat, false, false, false},
    };
    int i = 0;
    for (const Step& s : steps) {
        // Plain setChecked() is enough here: this exclusion follows the change of state, unlike
        // the one of the visits frame, which needs a click.
        s.box->setChecked(s.check);
        EXPECT_EQ(frame.cbPoStarInt->isChecked(), s.poStarInt) << "step " << i;
        EXPECT_EQ(frame.cbGrupCodeStat->isChecked(), s.grupCodeStat) << "step " << i;
        ++i;
    }
}

TEST(ReportFrames, ControlsCaptionsItemsAndDefaults)
{
    TCatalogueFixture catalogue;
    TfrReportWithImageIndex081 f081;
    EXPECT_EQ(f081.cbStatus81->count(), 3);
    EXPECT_EQ(f081.cbStatus81->currentText(), "Vsi");
    EXPECT_EQ(f081.cbStatus81->itemText(2), "Odprti");
    EXPECT_TRUE(f081.meIntervali->isReadOnly());
    EXPECT_FALSE(f081.meIntervali->tabChangesFocus());
    TfrReportWithImageIndex082 f082;
    EXPECT_EQ(f082.cbOrder82->itemText(1), "Po matičnem indeksu");
    EXPECT_EQ(f082.cbTip82->count(), 1);
    EXPECT_EQ(f082.siSkupinaPacientov82->Sifrant(), "Z1A");
    TfrReportWithImageIndex212 f212;
    EXPECT_EQ(f212.ssKeptReason->Sifrant(), "GB1");
    EXPECT_EQ(f212.ssPayerType->Sifrant(), "P20");
    // Sends single key strokes as a user would, so the text passes through the field's own input
    // handling before it is compared.
    QTest::keyClicks(f212.ssPayerType->CodeEdit(), "ab");
    EXPECT_EQ(f212.ssPayerType->Code(), "AB") << "upper case";
    EXPECT_EQ(f212.cbWorkingTimeType->itemText(2), "Samo skrajšani delovni čas");
    TfrReportWithImageIndex241 f241;
    // Checked by default, which is why the fill test further down unchecks it: only the changed
    // value proves that the box is read.
    EXPECT_TRUE(f241.cbGroupByUnitActor->isChecked());
    for (TICustomSifra* s : {f241.ssSSIF_ZDT, f241.ssSSIF_ZVA, f241.ssSTFLG500})
        EXPECT_EQ(s->CodeEdit()->maxLength(), 2);
    EXPECT_EQ(f241.ssSSIF_ZDT->parentWidget(), static_cast<QWidget*>(f241.paDiagnozeFilter));
    TfrReportWithImageIndex248 f248;
    EXPECT_EQ(f248.cbOrder->currentIndex(), 0);
    EXPECT_EQ(f248.cbOrder->itemText(2), "Po realizaciji");
    TfrReportWithImageIndex092i f092i;
    EXPECT_EQ(f092i.cbStIntervali->text(), "Po starostnih intervalih");
    EXPECT_EQ(f092i.lblStIntervali->text(), "Starostni intervali za tabelo");
}

TEST(ReportFrames, EachFrameWritesTheCommonEntriesThenItsOwn)
{
    TCatalogueFixture catalogue;
    // An empty enter or check is skipped by the loop. For 007i both are empty, so only the common
    // entries and the report class are tested.
    struct Case {
        const char* name;
        // A factory, so that each frame is created in its own round of the loop; the raw pointer
        // is taken over there by a unique_ptr.
        std::function<TfrBaseReportServicePointActor*()> make;
        int code;
        const char* cls;
        std::function<void(TfrBaseReportFrame&)> enter;
        std::function<void(TICommonReportSystem&)> check;
    };
    // Finds the field by object name, because the cases see the frame only through its base class.
    // A wrong name gives a null pointer that is used at once, so the names must match the frames
    // exactly.
    auto code = [](TfrBaseReportFrame& f, const char* name, const QString& value) {
        QTest::keyClicks(f.findChild<TICustomSifra*>(name)->CodeEdit(), value);
    };
    const std::vector<Case> cases = {
        {"007i", [] { return new TfrReportWithImageIndex007i; }, 7, "TIStoritveOsnovniSQLReport", {}, {}},
        {"081", [] { return new TfrReportWithImageIndex081; }, 81, "TIPoKartonih",
         [](TfrBaseReportFrame& f) { f.findChild<QComboBox*>("cbStatus81")->setCurrentIndex(1); },
         [](TICommonReportSystem& r) { EXPECT_EQ(dynamic_cast<TIPoKartonih&>(r).sChartStatus, "Zaprti"); }},
        {"082", [] { return new TfrReportWithImageIndex082; }, 82, "TIPoGrupahPacientov",
         [&](TfrBaseReportFrame& f) {
             // Without parameter 358 the field is disabled; here the user may type.
             f.findChild<TICustomSifra*>("siSkupinaPacientov82")->setEnabled(true);
             code(f, "siSkupinaPacientov82", "G7");
             f.findChild<QComboBox*>("cbOrder82")->setCurrentIndex(1);
         },
         [](TICommonReportSystem& r) {
             // The order reaches this report as the index of the chosen item, whereas 081 above
             // passes the item's text, Zaprti.
             auto& g = dynamic_cast<TIPoGrupahPacientov&>(r);
             EXPECT_EQ(g.sPatientGroup, "G7");
             EXPECT_EQ(g.iOrder, 1);
         }},
        {"212", [] { return new TfrReportWithImageIndex212; }, 212, "TISeznamStalezStDniVObdobju",
         [&](TfrBaseReportFrame& f) {
             // Typed in lower case and expected in upper case in the report, so the conversion is
             // checked right through to the filled value.
             code(f, "ssKeptReason", "b1");
             code(f, "ssPayerType", "z");
             f.findChild<QComboBox*>("cbWorkingTimeType")->setCurrentIndex(2);
         },
         [](TICommonReportSystem& r) {
             auto& s = dynamic_cast<TISeznamStalezStDniVObdobju&>(r);
             EXPECT_EQ(s.sAbsenceReason, "B1");
             EXPECT_EQ(s.sPayerType, "Z");
             EXPECT_EQ(s.iWorkingTimeType, 2);
         }},
        {"227", [] { return new TfrReportWithImageIndex227; }, 227, "TIHomeCareForKindOfPatient",
         [&](TfrBaseReportFrame& f) { code(f, "siSSIF_Z31", "K"); },
         [](TICommonReportSystem& r) { EXPECT_EQ(dynamic_cast<TITreatmentContentReport&>(r).sTreatmentContent, "K"); }},
        {"235", [] { return new TfrReportWithImageIndex235; }, 235, "TIOpravljeniPregledi",
         [&](TfrBaseReportFrame& f) {
             code(f, "isZ31", "P");
             // Only the second grouping is checked, so the report must show one flag set and the
             // other clear; two swapped flags would be noticed.
             f.findChild<QCheckBox*>("cbGrupCodeStat")->setChecked(true);
         },
         [](TICommonReportSystem& r) {
             auto& o = dynamic_cast<TIOpravljeniPregledi&>(r);
             EXPECT_EQ(o.sTreatmentContent, "P");
             EXPECT_FALSE(o.bByAgeIntervals);
             EXPECT_TRUE(o.bGroupByStatCode);
         }},
        {"241", [] { return new TfrReportWithImageIndex241; }, 241, "TIDiagnoseByGender",
         [&](TfrBaseReportFrame& f) {
             code(f, "ssSSIF_ZDT", "T1");
             code(f, "ssSSIF_ZVA", "V1");
             code(f, "ssSTFLG500", "P1");
             f.findChild<QCheckBox*>("cbGroupByUnitActor")->setChecked(false);
         },
         [](TICommonReportSystem& r) {
             auto& d = dynamic_cast<TIDiagnoseByGender&>(r);
             EXPECT_FALSE(d.bGroupByUnitActor);
             EXPECT_EQ(d.sDiagnosisType, "T1");
             EXPECT_EQ(d.sDiagnosisValidity, "V1");
             EXPECT_EQ(d.sDiagnosisMeaning, "P1");
         }},
        {"248", [] { return new TfrReportWithImageIndex248; }, 248, "TIPacientiPoVrstahUkrepov",
         [](TfrBaseReportFrame& f) { f.findChild<QComboBox*>("cbOrder")->setCurrentIndex(1); },
         [](TICommonReportSystem& r) {
             // This frame passes both the index and the caption of the chosen order, and the two
             // have to agree.
             auto& p = dynamic_cast<TIPacientiPoVrstahUkrepov&>(r);
             EXPECT_EQ(p.iOrder, 1);
             EXPECT_EQ(p.sOrderCaption, "Po pacientu");
         }},
        {"443", [] { return new TfrReportWithImageIndex443; }, 443, "TIPorabaZdravilInMaterialaPoSkladiscih",
         [&](TfrBaseReportFrame& f) { code(f, "siSkladisce", "S1"); },
         [](TICommonReportSystem& r) {
             EXPECT_EQ(dynamic_cast<TIPorabaZdravilInMaterialaPoSkladiscih&>(r).sWarehouse, "S1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TfrBaseReportServicePointActor> frame(c.make());
        EXPECT_EQ(frame->GetCode(), c.code);
        // Entered alike for every case, before the frame's own fields, to show that a frame with
        // its own fill still writes the common period, unit and performer.
        frame->deDatumOd->setText("01.02.2025");
        frame->deDatumDo->setText("28.02.2025");
        frame->spEnota->CodeEdit()->setText("U1");
        frame->spIzvajalec->CodeEdit()->setText("D1");
        if (c.enter)
            c.enter(*frame);
        // Variant 0 exists for each frame in the table, so a null report here means that the frame
        // gave no class.
        auto report = Filled(*frame, 0);
        ASSERT_TRUE(report);
        // Compares the characters of the two names; a plain comparison of const char pointers
        // would compare addresses.
        EXPECT_STREQ(report->ClassName(), c.cls);
        EXPECT_EQ(report->DateFrom, "01.02.2025");
        EXPECT_EQ(report->DateTo, "28.02.2025");
        EXPECT_EQ(report->UnitCode, "U1");
        EXPECT_EQ(report->PerformerCode, "D1");
        if (c.check)
            c.check(*report);
    }
}
