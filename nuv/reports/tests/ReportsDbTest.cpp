// The dialog on a database: pruning by the system parameters, the group
// field's check, the finders and the KEP preparation, on every engine.
#include "DlgFixture.h"
#include "Finders.h"
#include "MessageDlg.h"
#include "ReportTree.h"
#include "ReportsDbFixture.h"
#include "Sifranti.h"
#include "SqlDialect.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ReportsDbTest : public TReportsDbTest {
protected:
    std::vector<QString> Messages;
    // Declared after Messages, so the vector exists before the callback can run and outlives the
    // guard that holds it.
    TMessageResponderGuard Responder{[this](const TMessageRequest& r) {
        Messages.push_back(r.Message);
        return mrOk;
    }};
    int Count(const QString& sql)
    {
        // Keeps the first column of the last row delivered; a query without rows gives 0.
        int n = 0;
        P().Execute(sql, {}, [&](const QSqlQuery& q) { n = q.value(0).toInt(); });
        return n;
    }
};

} // namespace

TEST_P(ReportsDbTest, PruningReadsTheSystemParameters)
{
    struct Case { const char* name; std::vector<std::tuple<int, QString, QString>> params; int nodes; };
    // 344 nodes is the tree without any parameter. Parameter 1695 alone brings one more (345), and
    // all four together bring four (348). The entry is found after another one in the same text
    // ("x;..."), but parameter 683 in lower case adds nothing, nor does 1725 under the key "Mode".
    const std::vector<Case> cases = {
        {"Nothing", {}, 344},
        {"All", {{710, "", "x;opravljenodelopostrokovnomesto=TRUE"}, {683, "", "CashRegisterEnabled=TRUE;Port=COM3"},
                 {1695, "Enabled", "true"}, {1725, "Enabled", "TRUE"}}, 348},
        {"CashRegisterOtherCase", {{683, "", "cashregisterenabled=true"}}, 344},
        {"AdditionalPerformersOnly", {{1695, "Enabled", "True"}, {1695, "Mode", "1"}}, 345},
        {"WrongEntryName", {{1725, "Mode", "TRUE"}}, 344},
    };
    for (const Case& c : cases) {
        // The cases share one database, so rows left by the case before would add to the node
        // count of this one.
        P().Execute("delete from osys.KA009SYS");
        for (const auto& [n, k, v] : c.params)
            SetSystemParam(n, k, v);
        // Built only after the parameters are written, because the tree is counted right after
        // construction.
        TDlgReportFixture f;
        EXPECT_EQ(ReportTree::CountNodes(*f.Dlg->tvPrintReport), c.nodes) << c.name;
    }
}

TEST_P(ReportsDbTest, PruningKeepsOpravljenoDeloAndRemovesOnlyItsVariant)
{
    // An explicit "false" instead of a missing row, the form the pruning test above does not
    // cover.
    SetSystemParam(1695, "Enabled", "false");
    TDlgReportFixture f;
    const QStringList done = {"Pregledi", "Opravljene aktivnosti", "Opravljeno delo"};
    // ASSERT rather than EXPECT: if the path is missing, the test stops here instead of
    // dereferencing a null node below.
    ASSERT_NE(f.Node(done), nullptr);
    EXPECT_EQ(f.Node({"Pregledi", "Opravljene aktivnosti"})->childCount(), 7);
}

TEST_P(ReportsDbTest, GroupFieldWarnsForAnythingButAGroup)
{
    // TIP__101 tells the kinds apart: one group (G) and two patients (P) whose codes share the
    // prefix 01000, which the ambiguous case below relies on.
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('G000001', 'Diabetiki', 'G')");
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('0100013', 'Novak Ana', 'P')");
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('0100026', 'Kos Marko', 'P')");
    TDlgReportFixture f;
    struct Case { const char* name; QString typed; QString code; std::vector<QString> messages; };
    // The warning depends on the code resolving to a patient. "G" fits one row and is completed to
    // G000001; "01000" fits two patients, so it stays as typed, and like the unknown "X99" it
    // brings no message.
    const std::vector<Case> cases = {
        {"Group", "G000001", "G000001", {}},
        {"GroupCompleted", "G", "G000001", {}},
        {"Patient", "0100013", "0100013", {"Niste izbrali grupe!"}},
        {"AmbiguousKeptAndUnknown", "01000", "01000", {}},
        {"Nothing", "X99", "X99", {}},
    };
    for (const Case& c : cases) {
        Messages.clear();
        f.Dlg->siGrupa101->SetCode(c.typed);
        // Called directly with the field as sender, because setting the code in a test moves no
        // focus and so would not run the exit check.
        f.Dlg->siGrupa101Exit(f.Dlg->siGrupa101);
        EXPECT_EQ(f.Dlg->siGrupa101->Code(), c.code) << c.name;
        EXPECT_EQ(Messages, c.messages) << c.name;
    }
}

TEST_P(ReportsDbTest, FindersCompleteAUniqueMatchOnly)
{
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('0100013', 'Novak Ana', 'P')");
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('0100026', 'Novak Marko', 'P')");
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('0100039', 'Kos Janez', 'P')");
    // MATIC140 names the main school: null for S001 itself, S001 for its branch P001. Both names
    // begin with "OŠ Ledina", so that text is unique only while branches are left out.
    P().Execute("insert into osys.KR140SOL (SIFRA140, NAME_140, VRSTA140, MATIC140) values ('S001', 'OŠ Ledina', 'OS', null)");
    P().Execute("insert into osys.KR140SOL (SIFRA140, NAME_140, VRSTA140, MATIC140) values ('P001', 'OŠ Ledina, podružnica', 'OS', 'S001')");
    P().Execute("insert into osys.KR141RAZ (SIFRA141, SIFRA140, NAME_141) values ('R0001', 'S001', '1.a')");
    struct Case { const char* name; QString result; QString expected; };
    // The finders run while this table is being built, so all results are there before the first
    // check. One match gives its code, as "kos" gives 0100039 regardless of case; no match or
    // several give back the typed text, as "Novak" does with two patients.
    const std::vector<Case> cases = {
        {"PatientExact", FindPatientCode("0100026"), "0100026"},
        {"PatientByName", FindPatientCode("kos"), "0100039"},
        {"PatientAmbiguous", FindPatientCode("Novak"), "Novak"},
        {"PatientNone", FindPatientCode("Zzz"), "Zzz"},
        {"PatientEmpty", FindPatientCode(""), ""},
        {"PatientQuoteIsData", FindPatientCode("x' or '1'='1"), "x' or '1'='1"},
        {"SchoolMainOnly", FindSchoolCode("OŠ Ledina", false), "S001"},
        {"SchoolWithBranches", FindSchoolCode("OŠ Ledina", true), "OŠ Ledina"},
        {"Branch", FindBranchSchoolCode("oš"), "P001"},
        {"Room", FindSchoolRoomCode("1.a"), "R0001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST_P(ReportsDbTest, LookUpEventsWriteTheFindersResult)
{
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('0100039', 'Kos Janez', 'P')");
    P().Execute("insert into osys.KR140SOL (SIFRA140, NAME_140, VRSTA140, MATIC140) values ('S001', 'OŠ Ledina', 'OS', null)");
    TDlgReportFixture f;
    // Part of a name in lower case, with one patient to match it; EditSifrant has to replace the
    // typed text in the field with the code found.
    f.Dlg->siPacient->SetCode("kos j");
    f.Dlg->siPacient->EditSifrant();
    EXPECT_EQ(f.Dlg->siPacient->Code(), "0100039");
    f.Dlg->siSola->SetCode("oš led");
    f.Dlg->siSola->EditSifrant();
    EXPECT_EQ(f.Dlg->siSola->Code(), "S001");
}

namespace {
// Dental examinations shared by the KEP tests: one school, two classes and five rows. The expected
// statistics in those tests are worked out from these numbers, so a change here changes them too.
void InsertDentalFixture(TplDatabaseProvider& p)
{
    p.Execute("insert into osys.KR140SOL (SIFRA140, NAME_140, VRSTA140, MATIC140) values ('S001', 'OŠ Ledina', 'OS', null)");
    p.Execute("insert into osys.KR141RAZ (SIFRA141, SIFRA140, NAME_141) values ('R0001', 'S001', '1.a')");
    p.Execute("insert into osys.KR141RAZ (SIFRA141, SIFRA140, NAME_141) values ('R0002', 'S001', '2.a')");
    struct Row { const char* pupil; const char* cls; const char* date; const char* teeth; int k, e, f; };
    const Row rows[] = {
        {"1", "R0001", "2025-10-01", "S", 2, 0, 1}, {"2", "R0001", "2025-10-02", "S", 1, 1, 0},
        {"3", "R0001", "2025-10-03", "M", 3, 0, 2}, {"4", "R0002", "2025-11-05", "S", 0, 0, 4},
        {"5", "R0002", "2026-01-10", "S", 5, 1, 1},  // outside the period
    };
    for (const Row& r : rows)
        p.Execute("insert into osys.PR150ZOB (SIFRA101, SIFRA141, DATUM150, VRSTA150, ZOBJE150, KARIE150, EKSTR150, PLOMB150)"
                  " values (:P, :R, :D, 'SIS', :Z, :K, :E, :F)",
                  {{":P", r.pupil}, {":R", r.cls}, {":D", r.date}, {":Z", r.teeth}, {":K", r.k}, {":E", r.e}, {":F", r.f}});
}
} // namespace

TEST_P(ReportsDbTest, KepFillsItsStatisticsForThePeriod)
{
    InsertDentalFixture(P());
    TDlgReportFixture f;
    // Dates are typed as day.month.year, while the statistics rows checked below carry them as
    // 2025-09-01 and 2025-12-31.
    f.Dlg->DatumOd->setText("01.09.2025");
    f.Dlg->DatumDo->setText("31.12.2025");
    // Twice: the second run replaces the first one's rows.
    for (int run = 0; run < 2; ++run)
        f.Dlg->acIzracunajKEP->trigger();
    // One message for each run; an error in either run would put a different text in the list.
    EXPECT_EQ(Messages, (std::vector<QString>{"KEP statistika je pripravljena!", "KEP statistika je pripravljena!"}));
    std::vector<QString> rows;
    // The order by makes the row order, and so the comparison, independent of the engine.
    P().Execute("select SIFRA141, ZOBJE150, PREGL150, KARIE150, EKSTR150, PLOMB150, OD___150, DO___150"
                " from osys.ST150KEP order by SIFRA141, ZOBJE150", {},
                [&](const QSqlQuery& q) {
                    QStringList cols;
                    // The bound is the number of columns in the select above; both must change
                    // together.
                    for (int i = 0; i < 8; ++i)
                        cols << q.value(i).toString();
                    rows.push_back(cols.join(' '));
                });
    // One row for each class and kind of teeth, with the count of examinations and the three sums.
    // Pupils 1 and 2 give "R0001 S 2 3 1 1": two examinations, 2+1, 0+1 and 1+0. Pupil 5 of
    // January 2026 is left out; otherwise R0002 would show 2 5 1 5 instead of 1 0 0 4.
    EXPECT_EQ(rows, (std::vector<QString>{"R0001 M 1 3 0 2 2025-09-01 2025-12-31", "R0001 S 2 3 1 1 2025-09-01 2025-12-31",
                                          "R0002 S 1 0 0 4 2025-09-01 2025-12-31"}));
}

TEST_P(ReportsDbTest, KepWithAMalformedDateRunsNothing)
{
    InsertDentalFixture(P());
    TDlgReportFixture f;
    struct Case { const char* name; const char* from; const char* to; };
    // An impossible date, a blank date that still has its separators, and two empty texts: each
    // must stop the run before anything is written.
    const std::vector<Case> cases = {
        {"FromMalformed", "32.13.2025", "31.12.2025"}, {"ToEmpty", "01.09.2025", "  .  .    "}, {"BothEmpty", "", ""}};
    for (const Case& c : cases) {
        Messages.clear();
        f.Dlg->DatumOd->setText(c.from);
        f.Dlg->DatumDo->setText(c.to);
        f.Dlg->acIzracunajKEP->trigger();  // the general error display shows the failure
        // Must be an ASSERT, since Messages[0] is read next and would be out of range if no
        // message came.
        ASSERT_EQ(Messages.size(), 1u) << c.name;
        // The wording of the error is left open; it only must not be the success message.
        EXPECT_NE(Messages[0], "KEP statistika je pripravljena!") << c.name;
        EXPECT_EQ(Count("select count(*) from osys.ST150KEP"), 0) << c.name;
    }
}

TEST_P(ReportsDbTest, KepRunsOnTheServerWhereTheEngineHasProcedures)
{
    // Engines without stored procedures leave here before any row is inserted; the dialog test
    // above covers the preparation for them.
    if (!P().Dialect().HasStoredProcedures())
        GTEST_SKIP() << "this engine does the work in the provider";
    InsertDentalFixture(P());
    // The procedure itself, without the client.
    int written = 0;
    // The period spans 2025 and 2026, so pupil 5, outside the dialog test's period, is counted
    // here.
    P().Execute("select osys.KEP(:OD, :DO)", {{":OD", QString("2025-01-01")}, {":DO", QString("2026-12-31")}},
                [&](const QSqlQuery& q) { written = q.value(0).toInt(); });
    // The procedure returns the number of rows written: R0001 M, R0001 S and R0002 S. The fifth
    // examination joins an existing row, so there are still three, while the examinations counted
    // in them are 1+2+2 = 5.
    EXPECT_EQ(written, 3);
    EXPECT_EQ(Count("select sum(PREGL150) from osys.ST150KEP"), 5);
}

// Runs each test above once for every engine that AllEngines lists, with the engine in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, ReportsDbTest, AllEngines(), EngineTestName);
