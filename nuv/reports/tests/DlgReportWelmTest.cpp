// The client's report dialog without a database: creation, the list
// handlers, the selection rules on the real controls, the checks and the
// transfer of the entries into the report objects.
#include "ChooseSifrant.h"
#include "DlgFixture.h"
#include "IErrors.h"
#include "Login.h"
#include "MessageDlg.h"
#include "NuvStrings.h"
#include "PacObrPrint.h"
#include "ReportClasses.h"
#include "ReportDocument.h"
#include "ReportFrame.h"
#include "ReportRegistration.h"
#include "ReportTree.h"
#include "Sifranti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// One flag for each row, in row order; a partially checked item would count as unmarked.
std::vector<bool> Marks(const QListWidget* list)
{
    std::vector<bool> marks;
    for (int i = 0; i < list->count(); ++i)
        marks.push_back(list->item(i)->checkState() == Qt::Checked);
    return marks;
}

// Keeps the row order, so comparing the result also checks where each item stands after a move.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// The message of the exception FillReportData raises; "" when it passes.
template <class T> QString FillMessage(TdlgReportWELM& dlg, T& report)
{
    // Just EIError is turned into text. An exception of another type leaves the function and fails
    // the test, so it cannot pass for an empty message.
    try {
        dlg.FillReportData(report, 0);
    } catch (const EIError& e) {
        return e.Message();
    }
    return QString();
}

// The test framework makes a new object for each test, so every test starts with its own dialog
// and a fresh login from the fixture's constructor.
class DlgReportWelmTest : public ::testing::Test, public TDlgReportFixture {};

} // namespace

// Checks the state right after creation, before a node is selected. Later tests build on some of
// these values, such as the birth years 1960 and 1980.
TEST_F(DlgReportWelmTest, CreationSetsMarksCaptionsListsAndLimits)
{
    // The first eight results start marked and the last two do not, while the statistics list of
    // the same length starts fully marked.
    EXPECT_EQ(Marks(Dlg->cbPapStat), (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
    EXPECT_EQ(Marks(Dlg->cbPapStatSTATISTIC), std::vector<bool>(10, true));
    EXPECT_EQ(Marks(Dlg->cbStrStat), std::vector<bool>(6, true));
    EXPECT_EQ(Marks(Dlg->cbStrStatSTATISTIC), std::vector<bool>(6, true));
    EXPECT_EQ(Dlg->cbPapStat->item(8)->text(), "X - NI ODVZEMA");
    EXPECT_EQ(Items(Dlg->lbOrderJuxa), (QStringList{"Ime pac.", "Mat.ind", "Datum brisa", "Predv.vablj."}));
    // The upper limit follows the clock, so it is worked out here: in 2025 it would be 2035. The
    // lower limit and the starting value are fixed.
    EXPECT_EQ(Dlg->seSolskoLeto->maximum(), QDate::currentDate().year() + 10);
    EXPECT_EQ(Dlg->seSolskoLeto->minimum(), 1900);
    EXPECT_EQ(Dlg->seSolskoLeto->value(), 2012);
    EXPECT_EQ(Dlg->cbVrsta44->count(), 18);
    // Looking at the first and the last of the 18 entries shows that the list is complete and in
    // its expected order at both ends.
    EXPECT_EQ(Dlg->cbVrsta44->itemText(0), "QTVIS - Višina");
    EXPECT_EQ(Dlg->cbVrsta44->itemText(17), "QTBOL - Prebolel bolezni srca");
    EXPECT_EQ(Dlg->frCSQ21->Sifrant(), "Q21");
    EXPECT_TRUE(Dlg->frCSQ21->aiShowNames);
    EXPECT_EQ(Dlg->frCSStoritve->Sifrant(), "KA011NHC");
    EXPECT_TRUE(Dlg->frCSStoritve->aiSorted);
    // The outpatient record frame is not there yet; it is made when its page is first shown.
    EXPECT_EQ(Dlg->PrintFrame(), nullptr);
    EXPECT_EQ(Dlg->seLetnikOd->value(), 1960);
    EXPECT_EQ(Dlg->seLetnikDo->value(), 1980);
    EXPECT_EQ(Dlg->seLetnikDo->maximum(), 2010);
    EXPECT_TRUE(Dlg->cbRazbitoPoIntervalih->isChecked());
    EXPECT_EQ(Dlg->acIzracunajKEP->text(), "&Izračunaj");
}

// The exact number covers the whole tree, so adding or removing a node on purpose means changing
// it here as well.
TEST_F(DlgReportWelmTest, WithoutConfigurationTheFourNodesArePruned)
{
    EXPECT_EQ(ReportTree::CountNodes(*Dlg->tvPrintReport), 344);
}

// Calls each handler directly on a mixed list and expects every single mark to turn, which a
// handler that sets all marks alike would not achieve.
TEST_F(DlgReportWelmTest, DoubleClickInvertsEveryMarkOfItsList)
{
    // The handler is kept as a pointer to a member function, so one loop can serve the four lists.
    struct Case { const char* name; QListWidget* list; void (TdlgReportWELM::*handler)(QObject*); };
    const std::vector<Case> cases = {
        {"PapStat", Dlg->cbPapStat, &TdlgReportWELM::cbPapStatDblClick},
        {"StrStat", Dlg->cbStrStat, &TdlgReportWELM::cbStrStatDblClick},
        {"PapStatSTATISTIC", Dlg->cbPapStatSTATISTIC, &TdlgReportWELM::cbPapStatSTATISTICDblClick},
        {"StrStatSTATISTIC", Dlg->cbStrStatSTATISTIC, &TdlgReportWELM::cbStrStatSTATISTICDblClick},
    };
    for (const Case& c : cases) {
        // A mixed state: every third item unchecked.
        for (int i = 0; i < c.list->count(); ++i)
            c.list->item(i)->setCheckState(i % 3 == 0 ? Qt::Unchecked : Qt::Checked);
        const std::vector<bool> before = Marks(c.list);
        (Dlg.get()->*c.handler)(c.list);
        const std::vector<bool> after = Marks(c.list);
        ASSERT_EQ(after.size(), before.size()) << c.name;
        // With the pattern above, item 0 goes from unchecked to checked, items 1 and 2 the other
        // way, and item 3 like item 0.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NE(after[i], before[i]) << c.name << " item " << i;
    }
    // The real double click reaches the handler.
    const std::vector<bool> before = Marks(Dlg->cbStrStat);
    // Emitting the list's signal tests the connection, which the direct calls above bypass. A
    // difference in the marks is enough here, since the loop has already checked the inversion
    // item by item.
    Q_EMIT Dlg->cbStrStat->itemDoubleClicked(Dlg->cbStrStat->item(0));
    EXPECT_NE(Marks(Dlg->cbStrStat), before);
}

// Moves one item by the buttons and checks both the new order and that the selection travels with
// the item. At either edge, and with nothing selected, the list must stay as it was.
TEST_F(DlgReportWelmTest, OrderButtonsMoveTheSelectedItemWithinTheEdges)
{
    const QStringList start = {"Ime pac.", "Mat.ind", "Datum brisa", "Predv.vablj."};
    struct Case { const char* name; int row; bool up; QStringList expected; int selected; };
    // In UpInMiddle, row 2 holds "Datum brisa"; one step up swaps it with "Mat.ind" and the
    // selection ends on row 1.
    const std::vector<Case> cases = {
        {"UpOnFirst", 0, true, start, 0},
        {"DownOnLast", 3, false, start, 3},
        {"UpInMiddle", 2, true, {"Ime pac.", "Datum brisa", "Mat.ind", "Predv.vablj."}, 1},
        {"DownOnFirst", 0, false, {"Mat.ind", "Ime pac.", "Datum brisa", "Predv.vablj."}, 1},
        {"NothingSelected", -1, true, start, -1},
    };
    for (const Case& c : cases) {
        // Filled anew for each case, as the case before may have changed the order.
        Dlg->lbOrderJuxa->clear();
        Dlg->lbOrderJuxa->addItems(start);
        // Row -1 leaves the list without a current item, which is the NothingSelected case.
        Dlg->lbOrderJuxa->setCurrentRow(c.row);
        if (c.up)
            Dlg->bbUp->click();
        else
            Dlg->bbDown->click();
        EXPECT_EQ(Items(Dlg->lbOrderJuxa), c.expected) << c.name;
        EXPECT_EQ(Dlg->lbOrderJuxa->currentRow(), c.selected) << c.name;
        // Row -1 has no item to ask. For the others the selected state is checked besides the
        // current row, because a list widget keeps the two apart.
        if (c.selected >= 0) {
            EXPECT_TRUE(Dlg->lbOrderJuxa->item(c.selected)->isSelected()) << c.name;
        }
    }
}

// On a given day there is just one date, so the end of the period and its label must vanish, while
// the controls special to that report appear. The two sibling reports must undo this.
TEST_F(DlgReportWelmTest, SickLeaveNodesHideAndShowThePeriodEnd)
{
    Select(Paths::NaDolocenDan);
    // isVisibleTo answers as if the dialog were shown, so the check works without a window on the
    // screen.
    EXPECT_FALSE(Dlg->DatumDo->isVisibleTo(Dlg.get()));
    auto* lbDatumDo = Dlg->findChild<QLabel*>("lbDatumDo");
    // Stops the test here when the label is missing, since the following lines dereference it.
    ASSERT_NE(lbDatumDo, nullptr);
    EXPECT_FALSE(lbDatumDo->isVisibleTo(Dlg.get()));  // its "do" goes with it
    EXPECT_TRUE(Dlg->cbOlderThanOneYear->isVisibleTo(Dlg.get()));
    EXPECT_TRUE(Dlg->siZaposlitev->isVisibleTo(Dlg.get()));
    EXPECT_EQ(Dlg->CurrentPage(), Dlg->tsSezStalez);
    for (const QStringList& path : {Paths::PoRegistrskih, Paths::Nedokoncani}) {
        // Goes back to the node that hides the period end before each path. Without this the
        // second path would find the controls already restored by the first and prove nothing.
        Select(Paths::NaDolocenDan);
        Select(path);
        EXPECT_TRUE(Dlg->DatumDo->isVisibleTo(Dlg.get())) << path.last().toStdString();
        EXPECT_TRUE(lbDatumDo->isVisibleTo(Dlg.get()));
        EXPECT_FALSE(Dlg->cbOlderThanOneYear->isVisibleTo(Dlg.get()));
        EXPECT_FALSE(Dlg->siZaposlitev->isVisibleTo(Dlg.get()));
        EXPECT_FALSE(Dlg->cbSortPacient->isVisibleTo(Dlg.get()));
    }
}

// Two nodes share one page and differ in the service controls. Selecting one, the other and the
// first again shows that the controls are hidden and brought back, not just set once.
TEST_F(DlgReportWelmTest, GynaecologyVariantsSwitchTheServiceControls)
{
    // These must appear and disappear together; the sex combo and its label are left out because
    // they stay visible for both nodes.
    const std::vector<QWidget*> serviceControls = {Dlg->frCSStoritve, Dlg->cbGinekStoritev, Dlg->siSIFRA029,
                                                   Dlg->cbAllPeformer, Dlg->lbForPacient};
    Select(Paths::SStoritvijo);
    EXPECT_EQ(Dlg->CurrentPage(), Dlg->tsGinekPacientiBrezObravnave);
    for (QWidget* w : serviceControls)
        EXPECT_TRUE(w->isVisibleTo(Dlg.get())) << w->objectName().toStdString();
    Select(Paths::BrezObravnave);
    for (QWidget* w : serviceControls)
        EXPECT_FALSE(w->isVisibleTo(Dlg.get())) << w->objectName().toStdString();
    EXPECT_TRUE(Dlg->cbSex52->isVisibleTo(Dlg.get()));
    EXPECT_TRUE(Dlg->lbSex52->isVisibleTo(Dlg.get()));
    // The caption of a hidden field in the page's form goes with it.
    QLabel* postCaption = nullptr;
    // The caption is looked up by its text within this page. Changing the text in the form makes
    // the assertion below fail.
    for (QLabel* l : Dlg->tsGinekPacientiBrezObravnave->findChildren<QLabel*>())
        if (l->text() == "Poštna številka")
            postCaption = l;
    ASSERT_NE(postCaption, nullptr);
    EXPECT_FALSE(postCaption->isVisibleTo(Dlg.get()));
    Select(Paths::SStoritvijo);
    EXPECT_TRUE(postCaption->isVisibleTo(Dlg.get()));
}

// Selects a plain group, a report and a group with a key, in that order, because each step is
// judged against the printing state the one before has left.
TEST_F(DlgReportWelmTest, GroupNodesDisablePrintingReportNodesLeaveItToTheBase)
{
    Select({"Pregledi", "Seznami", "Pacienti v staležu"});
    EXPECT_FALSE(Dlg->PrintEnabled());
    Select(Paths::NaDolocenDan);
    EXPECT_TRUE(Dlg->PrintEnabled());
    // A group that carries a key disables nothing here.
    Select({"Seznami in analize dokumentov"});
    // Printing was already enabled by the report selected before, so true means this group left
    // the state alone.
    EXPECT_TRUE(Dlg->PrintEnabled());
}

// Walks through nodes whose pages differ in a few controls. Where one control depends on the node,
// a node that hides it comes before one that shows it, so the change itself is seen.
TEST_F(DlgReportWelmTest, QuestionnaireAndAnalysisNodesShowTheirControls)
{
    Select(Paths::NisoVrnili);
    EXPECT_EQ(Dlg->CurrentPage(), Dlg->tsPacientiKiNisoVrniliAnkete);
    EXPECT_FALSE(Dlg->cbOnlyReordered->isVisibleTo(Dlg.get()));
    EXPECT_TRUE(Dlg->clbNisoVrniliOrder2->isVisibleTo(Dlg.get()));
    EXPECT_TRUE(Dlg->laUrejeno2->isVisibleTo(Dlg.get()));
    Select(Paths::Vabljeni);
    EXPECT_FALSE(Dlg->rgPregled->isVisibleTo(Dlg.get()));
    Select(Paths::OcenaOgrozenosti);
    // The node before this one hid the examination choice, so selecting this one has to show it
    // again.
    EXPECT_TRUE(Dlg->rgPregled->isVisibleTo(Dlg.get()));
    Select(Paths::AnalizaDejavnikov);
    EXPECT_EQ(Dlg->CurrentPage(), Dlg->tsAnalizaDejavnikov);
    EXPECT_FALSE(Dlg->cbRazbitoPoIntervalih->isVisibleTo(Dlg.get()));
    Select(Paths::DejavnikiObravnave);
    EXPECT_TRUE(Dlg->cbRazbitoPoIntervalih->isVisibleTo(Dlg.get()));
    Select(Paths::Analize);
    EXPECT_FALSE(Dlg->paIztrzkiBlagajn->isVisibleTo(Dlg.get()));
    EXPECT_TRUE(Dlg->pcPrint->isTabVisible(0));
}

// Calls the handler by hand after each change of index, so the result does not depend on whether
// the combo's signal is connected.
TEST_F(DlgReportWelmTest, OrderComboShowsTheNamedListForUnitOrderOnly)
{
    Dlg->cbOrder59->setCurrentIndex(1);
    Dlg->cbOrder59Click(Dlg->cbOrder59);
    // isHidden looks at the widget's own state, so the answer holds whichever page is in front.
    EXPECT_FALSE(Dlg->cbPoimenskiSeznam->isHidden());
    // The visits combo shares the handler, which looks at cbOrder59 only.
    Dlg->cbObiskiPac->setCurrentIndex(0);
    // The sender stands at index 0, yet the list stays shown because cbOrder59 is still at 1.
    Dlg->cbOrder59Click(Dlg->cbObiskiPac);
    EXPECT_FALSE(Dlg->cbPoimenskiSeznam->isHidden());
    Dlg->cbOrder59->setCurrentIndex(0);
    Dlg->cbOrder59Click(Dlg->cbOrder59);
    EXPECT_TRUE(Dlg->cbPoimenskiSeznam->isHidden());
}

// Gives hand-made key events straight to the handler and checks its answer: true for Return, false
// for a digit.
TEST_F(DlgReportWelmTest, EnterInTheBirthYearMovesOnOtherKeysPass)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_TRUE(Dlg->seYearBornFromKeyDown(Dlg->seYearBornFrom, &enter));
    EXPECT_FALSE(Dlg->seYearBornFromKeyDown(Dlg->seYearBornFrom, &digit));
}

// The frame is created when its page is first shown and kept from then on. The test leaves the
// page and returns to compare the pointers, then asks for a preview without a patient.
TEST_F(DlgReportWelmTest, OutpatientRecordFrameIsMadeOnceWhenItsPageShows)
{
    Select(Paths::Zapisnik);
    EXPECT_EQ(Dlg->CurrentPage(), Dlg->tsAmbZapisnikPac);
    TfrPacObrPrint* frame = Dlg->PrintFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), Dlg->tsAmbZapisnikPac);
    Select(Paths::NaDolocenDan);
    Select(Paths::Zapisnik);
    // The same pointer after leaving and returning shows that no second frame was made and entries
    // in the first are kept.
    EXPECT_EQ(Dlg->PrintFrame(), frame);
    // Preview without a patient asks for one instead of running a report.
    std::vector<QString> messages;
    // Notes each message and answers it with OK, so the test can go on and look at the texts
    // afterwards.
    TMessageResponderGuard responder([&](const TMessageRequest& r) { messages.push_back(r.Message); return mrOk; });
    int documents = 0;
    TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument&, TReportOutput) { ++documents; });
    Dlg->btOK->click();
    EXPECT_EQ(messages, std::vector<QString>{"Izberite pacienta!"});
    EXPECT_EQ(documents, 0);
}

// Fills the entries for each case and compares the first message raised. With several entries
// missing, the unit is asked for first, then the doctor, then the period; the service is asked for
// once unit and period are there.
TEST_F(DlgReportWelmTest, ChecksRaiseTheirMessagesInOrder)
{
    const QString unit = LoadResString(sIzberiteEnoto), doctor = LoadResString(sIzberiteZdravnika),
                  period = LoadResString(sVnesiteObdobje), service = LoadResString(sVnesiteStoritev);
    // The texts are pinned before use. If a resource came back empty, the expected value would be
    // "" and a refused case could not be told from a passing one.
    ASSERT_EQ(unit, "Izberite enoto!");
    ASSERT_EQ(doctor, "Izberite zdravnika!");
    ASSERT_EQ(period, "Vnesite obdobje!");
    ASSERT_EQ(service, "Vnesite storitev!");
    struct Case {
        const char* name;
        QStringList path;
        const char* unitCode;
        const char* doctorCode;
        const char* from;
        const char* to;
        bool withService;
        int allPerformer;
        QString expected;
    };
    // A date field with nothing typed still holds the dots of its mask, so this text has to count
    // as a missing date.
    const char* empty = "  .  .    ";
    const std::vector<Case> cases = {
        {"ListAllMissing", Paths::OcenaOgrozenosti, "", "", empty, empty, false, 0, unit},
        {"ListDoctorBeforePeriod", Paths::OcenaOgrozenosti, "1007", "", empty, empty, false, 0, doctor},
        {"ListPeriodFrom", Paths::NisoVrnili, "1007", "ADM", empty, "31.12.2025", false, 0, period},
        {"ListPeriodTo", Paths::Sekundarno, "1007", "ADM", "01.01.2025", empty, false, 0, period},
        {"ListBothEmpty", Paths::Analize, "1007", "ADM", empty, empty, false, 0, period},
        {"ListStatisticsUnit", Paths::Statistika, "", "ADM", "01.01.2025", "31.12.2025", false, 0, unit},
        {"ListPasses", Paths::Vabljeni, "1007", "ADM", "01.01.2025", "31.12.2025", false, 0, ""},
        {"WithoutTreatmentUnit", Paths::BrezObravnave, "", "", "01.01.2025", "31.12.2025", false, 0, unit},
        {"WithoutTreatmentPeriod", Paths::BrezObravnave, "1007", "", empty, "31.12.2025", false, 0, period},
        {"WithoutTreatmentNoDoctorNeeded", Paths::BrezObravnave, "1007", "", "01.01.2025", "31.12.2025", false, 0, ""},
        {"ServiceMissing", Paths::SStoritvijo, "1007", "", "01.01.2025", "31.12.2025", false, 0, service},
        {"ServiceUnitFirst", Paths::SStoritvijo, "", "", empty, empty, false, 0, unit},
        {"ServiceAllPatientsPass", Paths::SStoritvijo, "1007", "", "01.01.2025", "31.12.2025", true, 0, ""},
        {"ServiceRegisteredNeedDoctor", Paths::SStoritvijo, "1007", "", "01.01.2025", "31.12.2025", true, 1, doctor},
        {"ServiceRegisteredWithDoctor", Paths::SStoritvijo, "1007", "ADM", "01.01.2025", "31.12.2025", true, 1, ""},
        {"SickLeavesNoChecks", Paths::NaDolocenDan, "", "", empty, empty, false, 0, ""},
        {"RiskFactorsNoChecks", Paths::AnalizaDejavnikov, "", "", empty, empty, false, 0, ""},
    };
    // All cases share one dialog, so each sets every entry, also the empty ones; otherwise a
    // doctor or date from an earlier case would satisfy a later check.
    for (const Case& c : cases) {
        Select(c.path);
        Dlg->siEnota->SetCode(c.unitCode);
        Dlg->siIzvajalec->SetCode(c.doctorCode);
        Dlg->DatumOd->setText(c.from);
        Dlg->DatumDo->setText(c.to);
        // AddCode adds to what is already chosen, so the chooser is emptied first.
        Dlg->frCSStoritve->Clear();
        if (c.withService)
            Dlg->frCSStoritve->AddCode("G0003");
        // Index 1 limits the report to registered patients and then calls for a doctor; with index
        // 0 the same entries pass without one, as the ServiceAllPatientsPass and
        // ServiceRegisteredNeedDoctor cases show.
        Dlg->cbAllPeformer->setCurrentIndex(c.allPerformer);
        // The class comes from the dialog's own choice for the selected node, so the checks run on
        // the report type that node stands for.
        const TReportClass cls = Dlg->GetReportClassFromTreeIndex(Dlg->SelectedKey());
        ASSERT_NE(cls, nullptr) << c.name;
        auto report = cls->Create();
        EXPECT_EQ(FillMessage(*Dlg, *report), c.expected) << c.name;
    }
}

// The checks follow what the user can see: a control that is hidden must not ask for an entry
// nobody could make.
TEST_F(DlgReportWelmTest, HiddenServiceControlsAreNotChecked)
{
    // Variant 1 controls hidden by hand: no service and no doctor pass.
    Select(Paths::SStoritvijo);
    Dlg->siEnota->SetCode("1007");
    Dlg->DatumOd->setText("01.01.2025");
    Dlg->DatumDo->setText("31.12.2025");
    // Hidden after the node is selected, because selecting shows the control again. Visible and
    // empty, it would give the service message, as in the ServiceMissing case.
    Dlg->frCSStoritve->setVisible(false);
    // Index 1 would call for a doctor, and none is entered here, so an empty message shows that
    // the hidden combo was passed over.
    Dlg->cbAllPeformer->setCurrentIndex(1);
    Dlg->cbAllPeformer->setVisible(false);
    TIGinekPacientkeBrezStoritev report;
    EXPECT_EQ(FillMessage(*Dlg, report), "");
}

// Sets the controls and compares the fields of the report filled from them. The dialog is kept
// throughout, so entries made for one report are still there for the next; the unit, doctor and
// period at the top serve several blocks.
TEST_F(DlgReportWelmTest, EntriesReachTheirReportFields)
{
    Dlg->siEnota->SetCode("1007");
    Dlg->siIzvajalec->SetCode("ADM");
    Dlg->DatumOd->setText("01.02.2025");
    Dlg->DatumDo->setText("28.02.2025");

    Select(Paths::BrezObravnave);
    Dlg->cbGinekOrder->setCurrentIndex(2);
    Dlg->cbSex52->setCurrentIndex(2);
    TIGinekPacientkeBrezObravnave without;
    Dlg->FillReportData(without, 0);
    // The birth years were not entered here; they are the starting values of the two fields,
    // passed on as text.
    EXPECT_EQ(without.sBirthYearFrom, "1960");
    EXPECT_EQ(without.sBirthYearTo, "1980");
    EXPECT_EQ(without.iOrder, 2);
    EXPECT_EQ(without.sOrderCaption, "Po rojstnem datumu");
    EXPECT_EQ(without.iSex, 2);
    EXPECT_EQ(without.ReportTitle, "Pacientke brez obravnave v obdobju");
    EXPECT_EQ(without.ReportKey, 52);
    EXPECT_EQ(without.UnitCode, "1007");

    Select(Paths::SStoritvijo);
    // Added in the reverse of the expected order to show the sorting. The code with a blank comes
    // back in double quotes, so it still reads as one entry in the comma-separated text.
    Dlg->frCSStoritve->AddCode("K 1");
    Dlg->frCSStoritve->AddCode("G0003");
    // The second choice asks for patients without the service, so the flag below must be false.
    Dlg->cbGinekStoritev->setCurrentIndex(1);
    Dlg->siSIFRA029->SetCode("1000");
    Dlg->cbAllPeformer->setCurrentIndex(1);
    TIGinekPacientkeBrezStoritev with;
    Dlg->FillReportData(with, 0);
    EXPECT_EQ(with.sServices, "G0003,\"K 1\"");  // the chooser keeps its codes sorted
    EXPECT_FALSE(with.bWithService);
    EXPECT_EQ(with.sPostalCode, "1000");
    EXPECT_TRUE(with.bRegisteredOnly);
    // Still the choice made for the report before, as both nodes use the same combo.
    EXPECT_EQ(with.iSex, 2);

    Select(Paths::Vabljeni);
    // A different row is picked in each of the three lists, so the expected text also shows that
    // the columns are joined in the order of the lists: first, second, third.
    Dlg->clbTveganjeOrder1->item(0)->setSelected(true);
    Dlg->clbTveganjeOrder2->item(1)->setSelected(true);
    Dlg->clbTveganjeOrder3->item(2)->setSelected(true);
    // The third button stands for both kinds, which sets bBoth and leaves bWithExamination false.
    Dlg->rgPregledItems->button(2)->setChecked(true);
    TIPoimenskiSeznamiDEjavnikovTveganja list;
    Dlg->FillReportData(list, 0);
    EXPECT_EQ(list.sOrderText, "NAME_101,OCOGR537,DATPR537");
    EXPECT_EQ(list.iListVariant, 1);
    EXPECT_TRUE(list.bBoth);
    EXPECT_FALSE(list.bWithExamination);
    EXPECT_EQ(list.sPeriodStart, "01.02.2025");
    EXPECT_EQ(list.sPeriodEnd, "28.02.2025");
    EXPECT_EQ(list.sPerformer, "ADM");

    Select(Paths::NisoVrnili);
    TIPacientiKiNisoVrniliAnkete notReturned;
    Dlg->FillReportData(notReturned, 0);
    // With no row picked in the order lists, the order text stays empty instead of getting a
    // default.
    EXPECT_EQ(notReturned.sOrderText, "");

    Select(Paths::DejavnikiObravnave);
    // Two of the eleven factor boxes are cleared. The flags at index 1 and 7 must turn false and
    // the other nine stay true, which ties each box to its place.
    Dlg->cbKajenje->setChecked(false);
    Dlg->cbAnalizaSis->setChecked(false);
    Dlg->cbRazbitoPoIntervalih->setChecked(false);
    TIDejavnikiTveganjaInObravnave factors;
    Dlg->FillReportData(factors, 0);
    // Copied into a vector so that one comparison covers both the number of flags and their order.
    EXPECT_EQ(std::vector<bool>(factors.bFactors.begin(), factors.bFactors.end()),
              (std::vector<bool>{true, false, true, true, true, true, true, false, true, true, true}));
    EXPECT_FALSE(factors.bSplitByAgeIntervals);

    Select(Paths::NaDolocenDan);
    Dlg->cbOlderThanOneYear->setChecked(true);
    Dlg->cbSortPacient->setChecked(true);
    Dlg->siZaposlitev->SetCode("5001");
    TISeznamStalez leaves;
    Dlg->FillReportData(leaves, 0);
    EXPECT_TRUE(leaves.bOlderThanOneYear);
    EXPECT_TRUE(leaves.bOrderByPatientName);
    EXPECT_FALSE(leaves.bGroupByEmployment);
    EXPECT_EQ(leaves.sEmployer, "5001");
    // The date field still holds 28.02.2025 from the top of the test, so the empty value shows
    // that a hidden period end is left out.
    EXPECT_EQ(leaves.DateTo, "");  // the period end is hidden for this report

    // No node is selected for this report; the sick leave node is still current. What is copied
    // depends here on the type of report passed in.
    Dlg->seSolskoLeto->setValue(2025);
    Dlg->siSola->SetCode("S001");
    Dlg->siRazred->SetCode("R0003");
    Dlg->cbVsebina->setCurrentIndex(2);
    Dlg->frCSQ21->AddCode("SIS");
    Dlg->frCSQ21->AddCode("KON");
    TIKEP kep;
    Dlg->FillReportData(kep, 0);
    EXPECT_EQ(kep.sSchoolYear, "2025");
    EXPECT_EQ(kep.sSchool, "S001");
    EXPECT_EQ(kep.sBranchSchool, "");
    EXPECT_EQ(kep.sClass, "R0003");
    EXPECT_EQ(kep.iContent, 2);
    // These codes keep the order in which they were added; sorted, KON would come first.
    EXPECT_EQ(kep.sExaminationTypes, "SIS,KON");
}

// Runs a preview through the button and looks at the finished document: title, report name and
// period must be stated even where the general report class is used.
TEST_F(DlgReportWelmTest, PreviewOfAReportWithoutDataStatesItsParameters)
{
    Select(Paths::Zakljucek);
    Dlg->DatumOd->setText("01.03.2025");
    Dlg->DatumDo->setText("31.03.2025");
    QString text;
    // Starts with a value other than the expected one, so Preview can only come from the callback.
    TReportOutput seen = TReportOutput::Pdf;
    TReportOutputGuard output([&](const TICommonReportSystem& r, const TReportDocument& d, TReportOutput o) {
        text = d.PlainText();
        seen = o;
        EXPECT_STREQ(r.ClassName(), "TIGeneralReport");
    });
    Dlg->btOK->click();
    EXPECT_EQ(seen, TReportOutput::Preview);
    EXPECT_TRUE(text.startsWith("Zaključek\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Poročilo:\nZaključek\n")) << text.toStdString();
    // The heading must not show the tree key, which would read as the key followed by "/0" in
    // brackets.
    EXPECT_FALSE(text.contains(QString("(%1/0)").arg(Dlg->SelectedKey()))) << "no internal key in the heading";
    EXPECT_TRUE(text.contains("01.03.2025 - 31.03.2025")) << text.toStdString();
}

// An impossible period is told in a message; nothing is read or produced.
TEST_F(DlgReportWelmTest, ImpossiblePeriodsAreRefusedBeforeAnythingRuns)
{
    struct Case {
        const char* name;
        QStringList path;
        const char* from;
        const char* to;
        QString expected;  // "" runs
    };
    // 2026 is no leap year, so 29.02. and 30.02. do not exist in it. A period of a single day is
    // allowed, and an end before the start does no harm where the end field is hidden.
    const std::vector<Case> cases = {
        {"NoSuchDay", Paths::BrezObravnave, "31.02.2026", "31.03.2026", "Začetek obdobja '31.02.2026' ni veljaven datum!"},
        {"EndBeforeStart", Paths::BrezObravnave, "31.01.2026", "01.01.2026",
         "Konec obdobja (01.01.2026) je pred začetkom (31.01.2026)!"},
        {"EndNoSuchDay", Paths::Vabljeni, "01.02.2026", "30.02.2026", "Konec obdobja '30.02.2026' ni veljaven datum!"},
        {"ReportWithoutData", Paths::Zakljucek, "31.03.2026", "01.03.2026",
         "Konec obdobja (01.03.2026) je pred začetkom (31.03.2026)!"},
        {"OnADayNoSuchDay", Paths::NaDolocenDan, "29.02.2026", "  .  .    ", "Začetek obdobja '29.02.2026' ni veljaven datum!"},
        {"OnADayHiddenEndIgnored", Paths::NaDolocenDan, "28.02.2026", "01.01.2000", ""},
        {"OneDay", Paths::BrezObravnave, "15.01.2026", "15.01.2026", ""},
    };
    for (const Case& c : cases) {
        Select(c.path);
        // Unit and doctor are filled in for every case, so a refusal can only come from the
        // period.
        Dlg->siEnota->SetCode("1007");
        Dlg->siIzvajalec->SetCode("ADM");
        Dlg->DatumOd->setText(c.from);
        Dlg->DatumDo->setText(c.to);
        std::vector<QString> messages;
        // Both guards are set up before the click and last for one turn of the loop, so the
        // messages and the count belong to this case alone.
        TMessageResponderGuard responder([&](const TMessageRequest& r) { messages.push_back(r.Message); return mrOk; });
        int documents = 0;
        TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument&, TReportOutput) { ++documents; });
        Dlg->btOK->click();
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(messages.empty()) << c.name << ": " << (messages.empty() ? "" : messages.front().toStdString());
            // A case that runs must produce exactly one document, not merely stay silent.
            EXPECT_EQ(documents, 1) << c.name;
        } else {
            EXPECT_EQ(messages, std::vector<QString>{c.expected}) << c.name;
            EXPECT_EQ(documents, 0) << c.name;
        }
    }
}

// The dialog reads nothing once its user has logged out: every output and
// the outpatient record refuse.
TEST_F(DlgReportWelmTest, NothingRunsWithoutALoggedInUser)
{
    // The fixture logged a user in and created the dialog, so this stands for a user who logs out
    // while the dialog is open.
    Login::Logout();
    struct Case { const char* name; QStringList path; QPushButton* button; };
    const std::vector<Case> cases = {
        {"Preview", Paths::NaDolocenDan, Dlg->btOK},
        {"Print", Paths::Nedokoncani, Dlg->btPrint},
        {"Pdf", Paths::BrezObravnave, Dlg->btPdf},
        {"OutpatientRecord", Paths::Zapisnik, Dlg->btOK},
    };
    for (const Case& c : cases) {
        Select(c.path);
        Dlg->siEnota->SetCode("1007");
        // The frame exists once its page has been shown, so this applies to the last case. A
        // patient is set there so that a missing one cannot be the reason for the refusal.
        if (auto* frame = Dlg->findChild<TfrPacObrPrint*>())
            frame->siPacient->SetCode("P1");
        std::vector<QString> messages;
        TMessageResponderGuard responder([&](const TMessageRequest& r) { messages.push_back(r.Message); return mrOk; });
        int documents = 0;
        TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument&, TReportOutput) { ++documents; });
        // A click on a disabled button does nothing, so the message expected below also shows that
        // the button was enabled and the refusal came from the run itself.
        c.button->click();
        EXPECT_EQ(documents, 0) << c.name;
        // Ends the test when the number differs, because front() needs at least one message.
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_TRUE(messages.front().startsWith("Ni prijavljenega uporabnika")) << c.name;
    }
    // The KEP preparation as well.
    std::vector<QString> messages;
    TMessageResponderGuard responder([&](const TMessageRequest& r) { messages.push_back(r.Message); return mrOk; });
    // Triggers the action itself; it is a separate way to start work and needs its own check for a
    // user.
    Dlg->acIzracunajKEP->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages.front().startsWith("Ni prijavljenega uporabnika")) << messages.front().toStdString();
}

// The KEP preparation refuses an impossible period before it asks the server.
TEST_F(DlgReportWelmTest, KepPreparationRefusesAnImpossiblePeriod)
{
    // One pair has valid dates in the wrong order, the other a day that does not exist, so both
    // kinds of refusal are seen for this action.
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {{"31.01.2026", "01.01.2026", "Konec obdobja (01.01.2026) je pred začetkom (31.01.2026)!"},
                 {"31.02.2026", "31.03.2026", "Začetek obdobja '31.02.2026' ni veljaven datum!"}};
    for (const auto& c : cases) {
        Dlg->DatumOd->setText(c.from);
        Dlg->DatumDo->setText(c.to);
        std::vector<QString> messages;
        TMessageResponderGuard responder([&](const TMessageRequest& r) { messages.push_back(r.Message); return mrOk; });
        Dlg->acIzracunajKEP->trigger();
        // Comparing the whole vector demands exactly one message; a second one, for instance from
        // a later step, would fail the case.
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.expected)}) << c.from;
    }
}

TEST_F(DlgReportWelmTest, NodesWithoutClassProduceNothing)
{
    // Key 54 variant 2 has a class; a hand-made node of key 54 variant 0 has none.
    QTreeWidgetItem* node = Node(Paths::NisoVrnili);
    ASSERT_NE(node, nullptr);
    // Changes the variant stored in the node of this test's own tree. The key stays, so the lookup
    // of the class meets a known key with an unknown variant.
    node->setData(0, ReportTree::cSelectedIndexRole, 0);
    Dlg->SelectNode(node);
    std::vector<QString> messages;
    TMessageResponderGuard responder([&](const TMessageRequest& r) { messages.push_back(r.Message); return mrOk; });
    int documents = 0;
    TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument&, TReportOutput) { ++documents; });
    // Called directly to get the return value, which a click would not give. The user must still
    // be told, so one message is expected along with false.
    EXPECT_FALSE(Dlg->RunReport(TReportOutput::Preview));
    EXPECT_EQ(documents, 0);
    EXPECT_EQ(messages.size(), 1u);
}

// Setting the text is enough to search; no key or button follows. Small letters must find the
// capital in the node's text, and the page must change with the selection.
TEST_F(DlgReportWelmTest, SearchBoxSelectsTheFirstMatchingReport)
{
    Dlg->edSearch->setText("sekundarno");
    ASSERT_NE(Dlg->SelectedNode(), nullptr);
    EXPECT_EQ(Dlg->SelectedNode()->text(0), "Seznam pacientov za sekundarno preventivo");
    EXPECT_EQ(Dlg->CurrentPage(), Dlg->tsPacZaSekundarnoPreventivo);
}

// A node named by every word goes before nodes found through their groups;
// with nothing (or nothing shown) selected nothing can be printed.
TEST_F(DlgReportWelmTest, SearchPrefersTheNodesOwnTextAndPrintsNothingHidden)
{
    struct Case { const char* name; QString text; QString selected; QString group; };
    // In WithoutAccents, "stalez" has to match the group "Pacienti v staležu" and "dan" the node
    // itself, so the words of one search may be spread over a node and its groups.
    const std::vector<Case> cases = {
        {"OwnTextOverGroups", "opravljeni pregledi", "Opravljeni pregledi", "Opravljene aktivnosti"},
        {"WithoutAccents", "stalez dan", "Na določen dan", "Pacienti v staležu"},
        {"ThroughGroupsWhenNoOwn", "staleži na dan", "Na določen dan", "Pacienti v staležu"},
        {"Nothing", "xyz", "", ""},
    };
    for (const Case& c : cases) {
        // The search is emptied before the known node is picked, so each case starts from a
        // printable report. In the Nothing case a null node then means that the selection was
        // dropped.
        Dlg->edSearch->clear();
        Select(Paths::NaDolocenDan);
        Dlg->edSearch->setText(c.text);
        QTreeWidgetItem* node = Dlg->SelectedNode();
        if (c.selected.isEmpty()) {
            EXPECT_EQ(node, nullptr) << c.name;
            EXPECT_FALSE(Dlg->PrintEnabled()) << c.name;
            // Buttons and actions are checked one by one, since each is a way to print and must be
            // switched off.
            for (QPushButton* b : {Dlg->btOK, Dlg->btPrint, Dlg->btPdf})
                EXPECT_FALSE(b->isEnabled()) << c.name << " " << b->objectName().toStdString();
            EXPECT_FALSE(Dlg->acPrint->isEnabled()) << c.name;
            EXPECT_FALSE(Dlg->acPdf->isEnabled()) << c.name;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.name;
        // The parent is compared as well in the next line, because the text alone does not say
        // which branch the node was found in.
        EXPECT_EQ(node->text(0), c.selected) << c.name;
        EXPECT_EQ(node->parent()->text(0), c.group) << c.name;
        EXPECT_TRUE(Dlg->PrintEnabled()) << c.name;
    }
    // A selection the search hides is dropped too.
    Dlg->edSearch->clear();
    Select(Paths::Nedokoncani);
    Dlg->edSearch->setText("qqq");
    EXPECT_EQ(Dlg->SelectedNode(), nullptr);
    EXPECT_FALSE(Dlg->PrintEnabled());
    // Emptying the search and choosing the node again must bring printing back, so the
    // switched-off state does not stick.
    Dlg->edSearch->clear();
    Select(Paths::Nedokoncani);
    EXPECT_TRUE(Dlg->PrintEnabled()) << "a node chosen again prints";
}

namespace {
// A frame for the key of "Število dni v obdobju", as a report frame registers itself.
class TTestFrame212 : public TfrBaseReportFrame {
public:
    using TfrBaseReportFrame::TfrBaseReportFrame;
    int GetCode() const override { return 212; }
    // Offers a class for variant 0 alone; a null result means there is no report for the variant.
    TReportClass GetReportClass(int variant) const override
    {
        return variant == 0 ? ReportClassOf<TIGeneralReport>() : nullptr;
    }
    void DoFillReportData(TICommonReportSystem& report) override
    {
        ++Fills;
        // A text no user entry would give, so finding it in the output proves that the frame
        // filled the report.
        report.UnitCode = "IZ OKVIRJA";
    }
    void SetVisibleComponents(const QString& text, const QString&, int selectedIndex, int stateIndex) override
    {
        Shown = text;
        Variant = selectedIndex;
        State = stateIndex;
    }
    int Fills = 0;
    QString Shown;
    // The starting values differ from those the test expects, 0 for the variant and -1 for the
    // state, so both must have come through SetVisibleComponents.
    int Variant = -1;
    int State = 0;
};
} // namespace

// A plain test without the class fixture, because the frame has to be registered before the dialog
// is created. The registration is shared state, so it is cleared both before and after.
TEST(DlgReportFrameTest, RegisteredFrameServesTheNodesOfItsCode)
{
    TIReportRegistration::Clear();
    TIReportRegistration::Register({{"TTestFrame212", 212, [](QWidget* parent) { return new TTestFrame212(parent); }}});
    {
        // The inner block destroys the dialog before the registration is cleared below.
        TDlgReportFixture f;
        f.Select({"Pregledi", "Seznami", "Pacienti v staležu", "Število dni v obdobju"});
        // The frame itself must be the current page; another page in its place makes the cast null
        // and ends the test at the assertion.
        auto* frame = dynamic_cast<TTestFrame212*>(f.Dlg->CurrentPage());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Shown, "Število dni v obdobju");
        EXPECT_EQ(frame->Variant, 0);
        EXPECT_EQ(frame->State, -1);
        QString unit;
        TReportOutputGuard output([&](const TICommonReportSystem& r, const TReportDocument&, TReportOutput) { unit = r.UnitCode; });
        EXPECT_TRUE(f.Dlg->RunReport(TReportOutput::Preview));
        // One run must ask the frame for its entries exactly once.
        EXPECT_EQ(frame->Fills, 1);
        EXPECT_EQ(unit, "IZ OKVIRJA");
        // The frame is made once and kept.
        f.Select(Paths::NaDolocenDan);
        f.Select({"Pregledi", "Seznami", "Pacienti v staležu", "Število dni v obdobju"});
        EXPECT_EQ(f.Dlg->CurrentPage(), frame);
    }
    TIReportRegistration::Clear();
}

// Visits every node and runs all three outputs. Either all three give the same document or all
// three are refused with a message; a difference between what is previewed and what is printed
// fails the test.
TEST_F(DlgReportWelmTest, PreviewPrintAndPdfOfEveryNodeGiveTheSameDocument)
{
    std::vector<QString> messages;
    TMessageResponderGuard responder([&](const TMessageRequest& r) { messages.push_back(r.Message); return mrOk; });
    int nodes = 0, produced = 0;
    bool zapisnik = false;
    for (QTreeWidgetItemIterator it(Dlg->tvPrintReport); *it; ++it) {
        QTreeWidgetItem* node = *it;
        Dlg->SelectNode(node);
        // Nodes that cannot be printed, such as plain groups, are passed over and not counted.
        if (!Dlg->PrintEnabled())
            continue;
        ++nodes;
        const QString name = node->text(0);
        SCOPED_TRACE(name.toStdString());
        Dlg->DatumOd->setText("01.03.2025");
        Dlg->DatumDo->setText("31.03.2025");
        // The frame lives on after its page is left, so the current page is checked too before the
        // patient is entered.
        if (TfrPacObrPrint* frame = Dlg->PrintFrame(); frame && Dlg->CurrentPage() == Dlg->tsAmbZapisnikPac)
            frame->siPacient->CodeEdit()->setText("P1");
        std::vector<std::pair<TReportOutput, QString>> documents;
        TReportOutputGuard output([&](const TICommonReportSystem& r, const TReportDocument& d, TReportOutput o) {
            // The class name is put before the text, so two outputs made by different report
            // classes would not count as equal even with the same content.
            documents.emplace_back(o, QString(r.ClassName()) + "\n" + d.PlainText());
        });
        // The responder serves the whole test, so the messages of the node before are removed to
        // make the count below belong to this one.
        messages.clear();
        Dlg->btOK->click();
        Dlg->btPrint->click();
        Dlg->btPdf->click();
        if (documents.empty()) {
            // Three clicks without a document must have given three messages; fewer would mean an
            // output that failed silently.
            EXPECT_EQ(messages.size(), 3u) << "a refused report is refused on every output";
            continue;
        }
        ++produced;
        // Stops before the three entries are read by index.
        ASSERT_EQ(documents.size(), 3u);
        EXPECT_EQ(documents[0].first, TReportOutput::Preview);
        EXPECT_EQ(documents[1].first, TReportOutput::Print);
        EXPECT_EQ(documents[2].first, TReportOutput::Pdf);
        EXPECT_EQ(documents[1].second, documents[0].second);
        EXPECT_EQ(documents[2].second, documents[0].second);
        // The outpatient record has its own frame for entries, so its node is also checked for the
        // right class and for the patient entered above.
        if (Dlg->SelectedKey() == 58) {
            zapisnik = true;
            EXPECT_TRUE(documents[2].second.startsWith("TIAmbulantniZapisnik\n")) << documents[2].second.toStdString();
            EXPECT_TRUE(documents[2].second.contains("Pacient:\nP1\n")) << documents[2].second.toStdString();
        }
    }
    // The loop would pass without checking anything if no node could be printed. These lines
    // demand that the outpatient record was reached, that more than 20 nodes were tried and that
    // over half gave documents.
    EXPECT_TRUE(zapisnik);
    EXPECT_GT(nodes, 20);
    EXPECT_GT(produced, nodes / 2);
}
