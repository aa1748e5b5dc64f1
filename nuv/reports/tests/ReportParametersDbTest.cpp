// Every parameter a report prints is applied to its rows: each report class
// that reads rows runs over a small fixture once per parameter, and its rows
// are compared with an independent query or a count by hand; the heading
// shows the parameter in words. On every engine.
#include "IErrors.h"
#include "ReportClasses.h"
#include "ReportFrameClasses.h"
#include "ReportsDbFixture.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The values of one column, in row order.
QStringList Column(const TReportRows& rows, const QString& caption)
{
    // indexOf gives -1 for a caption the report lacks, and value() then returns its default for
    // each row, so a misspelt caption shows up as "<no column ...>" in the failed comparison. With
    // no rows the list is empty whatever the caption.
    const int c = rows.Columns.indexOf(caption);
    QStringList values;
    for (const QStringList& row : rows.Rows)
        values << row.value(c, QStringLiteral("<no column %1>").arg(caption));
    return values;
}

// The heading's value of a caption.
QString Line(const TICommonReportSystem& r, const QString& caption)
{
    for (const auto& [c, v] : r.ParameterLines())
        if (c == caption)
            return v;
    // A marker rather than an empty string keeps a missing line apart from a line printed with an
    // empty value. Check and the KEP test compare with it to prove that a caption is absent.
    return QStringLiteral("<no line>");
}

// Inserts the same rows before each test. The lists counted by hand in the tests rest on these
// rows, so adding or changing one means recounting them, while the cases with their own SQL follow
// the data.
class ReportParametersDbTest : public TReportsDbTest {
protected:
    void SetUp() override
    {
        TReportsDbTest::SetUp();
        // A skip in the base SetUp ends only that function, so without this check the inserts
        // would still run in a skipped test, where the schema has not been ensured.
        if (IsSkipped())
            return;
        // Four patients: two in unit U1, two in U2; two women.
        for (const char* row : {"('P1', 'Novak Ana', 'P')", "('P2', 'Kranjc Bor', 'P')", "('P3', 'Zupan Cvetka', 'P')",
                                "('P4', 'Horvat Dan', 'P')"})
            P().Execute(QString("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ") + row);
        // The expected age bands rest on these birth dates: in January 2026 P4 is 15, P1 is 35, P3
        // is 50, and P2 is 65 until the 20th.
        for (const char* row : {"('P1', '1990-05-10', 'Z', '1000', 'D1', 'U1', 'E1')",
                                "('P2', '1960-01-20', 'M', '2000', 'D2', 'U1', 'E2')",
                                "('P3', '1975-07-01', 'Z', '1000', 'D1', 'U2', 'E1')",
                                "('P4', '2010-03-03', 'M', '2000', 'D2', 'U2', null)"})
            P().Execute(QString("insert into osys.PA101PAC (SIFRA101, ROJD_101, SPOL_101, SIFRA029, ZDRAV101, SIFRA131, "
                                "SIFRA020) values ") + row);
        // Examinations of January 2026 and one of February.
        for (const char* row : {"('P1', '2026-01-05', 'U1', 'D1', 'P', 'S1')", "('P1', '2026-01-20', 'U1', 'D1', 'K', 'S2')",
                                "('P2', '2026-01-10', 'U1', 'D2', 'K', 'S1')", "('P3', '2026-01-15', 'U2', 'D1', 'P', 'S3')",
                                "('P4', '2026-01-25', 'U2', 'D2', 'P', 'S1')", "('P2', '2026-02-03', 'U1', 'D2', 'P', 'S1')"})
            P().Execute(QString("insert into osys.PR231PRE (SIFRA101, DATUM231, SIFRA131, IZVAJ231, PREV_231, STOR_231) "
                                "values ") + row);
        // The leaves test the edges of January: P1's begins before it and ends inside, P2's has no
        // end, P3's lies wholly within, and P4's begins the day after it closes.
        for (const char* row : {"('P1', '2025-12-20', '2026-01-10', 'E1', 'J06')", "('P2', '2026-01-15', null, 'E2', 'M54')",
                                "('P3', '2026-01-05', '2026-01-07', 'E1', 'A09')", "('P4', '2026-02-01', '2026-02-05', null, 'X')"})
            P().Execute(QString("insert into osys.PR120STA (SIFRA101, ODDNE120, DODNE120, SIFRA020, DIAG_120) values ") + row);
        // Questionnaires of doctor D1 (P1, P3 in January, P2 in March) and one of D2.
        for (const char* row : {"('P1', '2026-01-03', '2026-01-20', 2, 'D', 'N', 'D', 'D1', 'U1', 1, 0)",
                                "('P3', '2026-01-04', null, 1, 'N', 'N', 'N', 'D1', 'U2', 0, 1)",
                                "('P2', '2026-03-01', null, 3, 'N', 'N', 'D', 'D1', 'U1', 1, 1)",
                                "('P4', '2026-01-05', null, 1, 'N', 'N', 'N', 'D2', 'U2', 1, 1)"})
            P().Execute(QString("insert into osys.PR537VPR (SIFRA101, DATP1537, DATPR537, OCOGR537, VRNJE537, PRENA537, "
                                "SEKUN537, IZVAJ537, SIFRA131, INDEX537, KAJEN537) values ") + row);
    }
};

// A report, how to set it up, and what its rows must be.
struct TCase {
    const char* name;
    std::shared_ptr<TICommonReportSystem> report;
    QString column;        // the rows' column compared
    // A query takes precedence over byHand; with both empty the case expects no rows at all.
    // Values are compared position by position, so a query that can return several rows must sort
    // them as the report does.
    QString sql;           // independent query of that column (or:)
    QStringList byHand;    // the column counted by hand
    QString lineCaption;   // the heading line of the parameter
    QString lineValue;
};

// Sets January 2026 first and calls set afterwards, so that a case can replace or clear the dates
// and a helper can copy them. T must be named in the call, since it cannot be deduced from a
// lambda.
template <class T> std::shared_ptr<TICommonReportSystem> Make(const std::function<void(T&)>& set)
{
    auto r = std::make_shared<T>();
    r->DateFrom = "01.01.2026";
    r->DateTo = "31.01.2026";
    set(*r);
    return r;
}

// Runs each case's report and compares its rows and heading; the captions in
// absent must not be in the heading.
void Check(TplDatabaseProvider& provider, const std::vector<TCase>& cases, const QStringList& absent)
{
    for (const TCase& c : cases) {
        // Rows and heading come from the same report object, so both checks see one set of
        // parameters. The EXPECT macros let the remaining cases run after a failure, and the case
        // name in the message tells which one failed.
        const TReportRows rows = c.report->SelectRows(provider, {});
        QStringList expected = c.byHand;
        if (!c.sql.isEmpty()) {
            expected.clear();
            // Runs on the same provider as the report, so both read the same rows. toString turns
            // a count into text, as the report's cells are strings.
            provider.Execute(c.sql, {}, [&](const QSqlQuery& q) { expected << q.value(0).toString(); });
        }
        EXPECT_EQ(Column(rows, c.column), expected) << c.name;
        EXPECT_EQ(Line(*c.report, c.lineCaption), c.lineValue) << c.name;
        for (const QString& caption : absent)
            EXPECT_EQ(Line(*c.report, caption), "<no line>") << c.name << ": " << caption.toStdString();
    }
}

// A bare condition with a leading space, to be put after "where" or "and"; both end days are
// included. It must be added to a QString, because two char pointers cannot be joined with +. The
// column has no alias, so queries that use one spell the condition out.
const char* const cJanuary = " DATUM231 between '2026-01-01' and '2026-01-31'";

// Five examinations fall in January; P2's of 3 February must stay out, or code S1 would count four
// instead of three. By age, P1's two land in the band 35 to 49, and P4, P3 and P2 add one each to
// the others. By statistics code, S1 covers the patients P1, P2 and P4, while S2 and S3 have one
// each.
TEST_P(ReportParametersDbTest, ExaminationsDoneApplyEachParameter)
{
    using R = TIOpravljeniPregledi;
    // The date comes first, so the whole period gives P1, P2, P3, P1, P4, with P1 twice because
    // each examination is a row of its own.
    const QString order = " order by DATUM231, SIFRA101";
    const std::vector<TCase> cases = {
        {"Period", Make<R>([](R&) {}), "Mat. indeks", QString("select SIFRA101 from osys.PR231PRE where") + cJanuary + order,
         {}, "Obdobje", "01.01.2026 - 31.01.2026"},
        {"Unit", Make<R>([](R& r) { r.UnitCode = "U2"; }), "Mat. indeks",
         QString("select SIFRA101 from osys.PR231PRE where SIFRA131 = 'U2' and") + cJanuary + order, {}, "Enota", "U2"},
        {"Performer", Make<R>([](R& r) { r.PerformerCode = "D1"; }), "Mat. indeks",
         QString("select SIFRA101 from osys.PR231PRE where IZVAJ231 = 'D1' and") + cJanuary + order, {}, "Izvajalec", "D1"},
        {"Prevention", Make<R>([](R& r) { r.sTreatmentContent = "P"; }), "Mat. indeks",
         QString("select SIFRA101 from osys.PR231PRE where PREV_231 = 'P' and") + cJanuary + order, {},
         "Vsebina obravnave", "preventiva"},
        {"Cure", Make<R>([](R& r) { r.sTreatmentContent = "K"; }), "Vrsta", {}, {"kurativa", "kurativa"},
         "Vsebina obravnave", "kurativa"},
        {"AgeIntervals", Make<R>([](R& r) { r.bByAgeIntervals = true; }), "Pregledov", {}, {"1", "2", "1", "1"},
         "Po starostnih intervalih", "da"},
        {"AgeIntervalsBands", Make<R>([](R& r) { r.bByAgeIntervals = true; }), "Starostni interval", {},
         {"do 34 let", "35 do 49 let", "50 do 64 let", "65 let in več"}, "Po starostnih intervalih", "da"},
        {"StatCode", Make<R>([](R& r) { r.bGroupByStatCode = true; }), "Pregledov",
         QString("select count(*) from osys.PR231PRE where") + cJanuary + " group by STOR_231 order by STOR_231", {},
         "Grupiranje po kodi za statistiko", "da"},
        {"StatCodePatients", Make<R>([](R& r) { r.bGroupByStatCode = true; }), "Pacientov", {}, {"3", "1", "1"},
         "Grupiranje po kodi za statistiko", "da"},
    };
    Check(P(), cases, {});
}

// A leave belongs to a period when it starts no later than the last day and ends no earlier than
// the first; for a single day both limits are that day. So 6 January gives P1 and P3, and the
// whole month adds P2, whose leave is still open.
TEST_P(ReportParametersDbTest, SickLeavesApplyEachParameter)
{
    // Ends in "where " so that each case can append its own conditions. The unit is taken from the
    // patient through the join. In those conditions an open leave gets the end '9999', which as
    // text sorts after the dates used here and so counts as still running.
    const QString covering = "select s.SIFRA101 from osys.PR120STA s join osys.PA101PAC p on p.SIFRA101 = s.SIFRA101 where ";
    // Days are cut to the period and both end days count: P1 has 1 to 10 January, 10 days; P2 has
    // 15 to 31 January, 17 days; P3 has 5 to 7 January, 3 days. No leave on 6 January is over a
    // year old, as P1's began on 20 December 2025. The only open leave is P2's in U1, so the
    // unfinished list for U2 is empty.
    const std::vector<TCase> cases = {
        {"OnADay", Make<TISeznamStalez>([](auto& r) { r.DateFrom = "06.01.2026"; r.DateTo.clear(); }), "Mat. indeks",
         covering + "ODDNE120 <= '2026-01-06' and coalesce(DODNE120, '9999') >= '2026-01-06' order by s.SIFRA101", {},
         "Na dan", "06.01.2026"},
        {"OnADayUnit", Make<TISeznamStalez>([](auto& r) { r.DateFrom = "06.01.2026"; r.UnitCode = "U2"; }), "Mat. indeks",
         covering + "p.SIFRA131 = 'U2' and ODDNE120 <= '2026-01-06' and coalesce(DODNE120, '9999') >= '2026-01-06'", {},
         "Enota", "U2"},
        {"OnADayEmployer", Make<TISeznamStalez>([](auto& r) { r.DateFrom = "16.01.2026"; r.sEmployer = "E2"; }),
         "Mat. indeks", {}, {"P2"}, "Zaposleni v", "E2"},
        {"OnADayOlderThanAYear", Make<TISeznamStalez>([](auto& r) { r.DateFrom = "06.01.2026"; r.bOlderThanOneYear = true; }),
         "Mat. indeks", {}, {}, "Dlje od enega leta", "da"},
        {"Period", Make<TISeznamStalezPoRegistrskih>([](auto&) {}), "Mat. indeks",
         covering + "ODDNE120 <= '2026-01-31' and coalesce(DODNE120, '9999') >= '2026-01-01' order by s.SIFRA101", {},
         "Obdobje", "01.01.2026 - 31.01.2026"},
        {"PeriodUnit", Make<TISeznamStalezPoRegistrskih>([](auto& r) { r.UnitCode = "U1"; }), "Mat. indeks",
         covering + "p.SIFRA131 = 'U1' and ODDNE120 <= '2026-01-31' and coalesce(DODNE120, '9999') >= '2026-01-01'"
                    " order by s.SIFRA101",
         {}, "Enota", "U1"},
        {"Unfinished", Make<TISeznamStalezNedokoncan>([](auto&) {}), "Mat. indeks",
         covering + "DODNE120 is null and ODDNE120 <= '2026-01-31'", {}, "Do dne", "31.01.2026"},
        {"UnfinishedUnit", Make<TISeznamStalezNedokoncan>([](auto& r) { r.UnitCode = "U2"; }), "Mat. indeks", {}, {},
         "Enota", "U2"},
        {"DaysInPeriod", Make<TISeznamStalezStDniVObdobju>([](auto&) {}), "Dni v obdobju", {}, {"10", "17", "3"},
         "Obdobje", "01.01.2026 - 31.01.2026"},
        {"DaysInPeriodUnit", Make<TISeznamStalezStDniVObdobju>([](auto& r) { r.UnitCode = "U1"; }), "Mat. indeks", {},
         {"P1", "P2"}, "Enota", "U1"},
    };
    Check(P(), cases, {"Izvajalec"});  // sick leaves have no performer
}

// A choice that cannot be applied has to stop the report with EIError; rows selected without it
// would look filtered when they are not.
TEST_P(ReportParametersDbTest, SickLeaveChoicesTheDataLacksAreRefused)
{
    struct TRefusal {
        const char* name;
        std::function<void(TISeznamStalezStDniVObdobju&)> set;
    } cases[] = {
        {"payer", [](auto& r) { r.sPayerType = "ZZZS"; }},
        {"reason", [](auto& r) { r.sAbsenceReason = "01"; }},
        {"working time", [](auto& r) { r.iWorkingTimeType = 1; }},
    };
    // Each case gets a fresh report with a single refused choice, so the exception can only be put
    // down to that choice.
    for (const TRefusal& c : cases) {
        TISeznamStalezStDniVObdobju r;
        r.DateFrom = "01.01.2026";
        r.DateTo = "31.01.2026";
        // Set on purpose: the heading must leave out the performer even when a code is given.
        r.PerformerCode = "D1";
        c.set(r);
        EXPECT_THROW(r.SelectRows(P(), {}), EIError) << c.name;
        // The heading can still be read after the exception, and it must not name the refused
        // choice as if it had been applied.
        for (const auto& [caption, value] : r.ParameterLines())
            EXPECT_TRUE(caption != "Tip plačnika" && caption != "Razlog zadržanosti" && caption != "Izvajalec")
                << c.name << ": " << caption.toStdString();
    }
}

// The two reports look from opposite sides: W lists patients with no examination that fits the
// parameters, S by default those who had the service and, with bWithService off, those who did
// not.
TEST_P(ReportParametersDbTest, PatientListsApplyEachParameter)
{
    using W = TIGinekPacientkeBrezObravnave;
    using S = TIGinekPacientkeBrezStoritev;
    // The range takes in all four birth years, 1960 to 2010, so the other parameters of a case
    // alone decide its rows.
    auto years = [](auto& r) {
        r.sBirthYearFrom = "1900";
        r.sBirthYearTo = "2020";
    };
    // Left open after "e.": each case appends the rest of the condition and the closing
    // parenthesis, and may then add conditions on p. For U1 in January the subquery finds P1 and
    // P2, which leaves P3 and P4, and of these only P3 is a woman.
    const QString without = "select p.SIFRA101 from osys.PA101PAC p where not exists (select 1 from osys.PR231PRE e"
                            " where e.SIFRA101 = p.SIFRA101 and e.";
    // Service S1 was given in January to P1, P2 and P4. The men among them are P2 and P4, the only
    // one with post code 1000 is P1, and those registered with D2 are P2 and P4; by birth date the
    // order is P2 (1960), P1 (1990), P4 (2010). Between 1970 and 1980 only P3 was born, who was
    // examined on 15 January, so that list is empty.
    const std::vector<TCase> cases = {
        {"WithoutTreatmentUnit", Make<W>([&](W& r) { years(r); r.UnitCode = "U1"; r.iOrder = 1; }), "Mat. indeks",
         without + "SIFRA131 = 'U1' and e.DATUM231 between '2026-01-01' and '2026-01-31') order by p.SIFRA101", {}, "Enota", "U1"},
        {"WithoutTreatmentWomen", Make<W>([&](W& r) { years(r); r.UnitCode = "U1"; r.iSex = 2; }), "Mat. indeks",
         without + "SIFRA131 = 'U1' and e.DATUM231 between '2026-01-01' and '2026-01-31') and p.SPOL_101 = 'Z'", {}, "Spol", "ženski"},
        {"WithoutTreatmentBirthYears", Make<W>([](W& r) { r.sBirthYearFrom = "1970"; r.sBirthYearTo = "1980"; }),
         "Mat. indeks", {}, {}, "Letnica rojstva", "1970 - 1980"},
        {"WithService", Make<S>([&](S& r) { years(r); r.sServices = "S1"; r.iOrder = 1; }), "Mat. indeks",
         QString("select distinct SIFRA101 from osys.PR231PRE where STOR_231 = 'S1' and") + cJanuary + " order by 1", {},
         "Storitve", "S1"},
        {"WithoutService", Make<S>([&](S& r) { years(r); r.sServices = "S1"; r.bWithService = false; r.iOrder = 1; }),
         "Mat. indeks", {}, {"P3"}, "Izpis", "brez storitve"},
        {"WithServiceMen", Make<S>([&](S& r) { years(r); r.sServices = "S1"; r.iSex = 1; r.iOrder = 1; }), "Mat. indeks",
         {}, {"P2", "P4"}, "Spol", "moški"},
        {"WithServicePost", Make<S>([&](S& r) { years(r); r.sServices = "S1"; r.sPostalCode = "1000"; }), "Mat. indeks",
         {}, {"P1"}, "Poštna številka", "1000"},
        {"WithServiceRegistered",
         Make<S>([&](S& r) { years(r); r.sServices = "S1"; r.bRegisteredOnly = true; r.PerformerCode = "D2"; r.iOrder = 1; }),
         "Mat. indeks", {}, {"P2", "P4"}, "Samo opredeljeni pri zdravniku", "D2"},
        {"WithServiceOrder",
         Make<S>([&](S& r) { years(r); r.sServices = "S1"; r.iOrder = 2; r.sOrderCaption = "Po rojstnem datumu"; }),
         "Mat. indeks", {}, {"P2", "P1", "P4"}, "Urejenost", "Po rojstnem datumu"},
    };
    Check(P(), cases, {});
}

TEST_P(ReportParametersDbTest, PreventionListsApplyEachParameter)
{
    // Copies the dates that Make has already set, so a case that wants another end date must
    // change both DateTo and sPeriodEnd after this call. The doctor goes into both performer
    // fields, which lets the test check that the heading prints only one of them.
    auto list = [](auto& r) {
        r.sPeriodStart = r.DateFrom;
        r.sPeriodEnd = r.DateTo;
        r.sPerformer = "D1";
        r.PerformerCode = "D1";
    };
    using L = TIPoimenskiSeznamiDEjavnikovTveganja;
    // In January D1 has the questionnaires of P1 and P3, and only P1's has DATPR537 filled, which
    // is what counts as examined. List variant 1 overrides bWithExamination: it returns P3 and the
    // heading says so. By score P3 with 1 precedes P1 with 2. With the end moved to 31 March P2's
    // questionnaire joins in, so the secondary list gives P1 and P2, and the doctor's analysis
    // adds up to three.
    const std::vector<TCase> cases = {
        {"Doctor", Make<L>([&](L& r) { list(r); r.bBoth = true; }), "Mat. indeks",
         "select SIFRA101 from osys.PR537VPR where IZVAJ537 = 'D1' and DATP1537 between '2026-01-01' and '2026-01-31'"
         " order by SIFRA101",
         {}, "Zdravnik", "D1"},
        {"DoctorsUnit", Make<L>([&](L& r) { list(r); r.bBoth = true; r.UnitCode = "U2"; }), "Mat. indeks", {}, {"P3"},
         "Enota", "U2"},
        {"WithExamination", Make<L>([&](L& r) { list(r); r.bWithExamination = true; }), "Mat. indeks", {}, {"P1"},
         "Pregled", "s pregledom"},
        {"WithoutExamination", Make<L>([&](L& r) { list(r); r.bWithoutExamination = true; }), "Mat. indeks", {}, {"P3"},
         "Pregled", "brez pregleda"},
        {"InvitedList", Make<L>([&](L& r) { list(r); r.iListVariant = 1; r.bWithExamination = true; }), "Mat. indeks", {},
         {"P3"}, "Pregled", "brez pregleda"},
        {"OrderByScore", Make<L>([&](L& r) { list(r); r.sOrderText = "OCOGR537,NAME_101"; }), "Mat. indeks", {},
         {"P3", "P1"}, "Urejeno po", "Ocena ogroženosti, Priimek in ime"},
        {"NotReturned", Make<TIPacientiKiNisoVrniliAnkete>([&](auto& r) { list(r); }), "Mat. indeks", {}, {"P3"}, "Zdravnik",
         "D1"},
        {"Secondary", Make<TISeznamPacZaSekundarnoPreventivo>([&](auto& r) { list(r); r.DateTo = r.sPeriodEnd = "31.03.2026"; }),
         "Mat. indeks", {}, {"P1", "P2"}, "Obdobje", "01.01.2026 - 31.03.2026"},
        {"Additional", Make<TIStatistikaDodatniIzpisiDejTveg>([&](auto& r) { list(r); }), "Vprašalnikov", {}, {"1", "1"},
         "Zdravnik", "D1"},
        {"ForTheDoctor", Make<TIAnalizeZaZdravnika>([&](auto& r) { list(r); r.DateTo = r.sPeriodEnd = "31.03.2026"; }),
         "Vprašalnikov", {}, {"2", "1"}, "Zdravnik", "D1"},
    };
    Check(P(), cases, {"Izvajalec", "Seznam"});  // the doctor is printed once, as "Zdravnik"
}

// No doctor is set, so P4's questionnaire from D2 counts too. Of the three in January, body-mass
// index is present for P1 and P4 and smoking for P3 and P4, two each. Unit U2 has two
// questionnaires, P3's and P4's, and both factor rows show that total whether or not the factor is
// present.
TEST_P(ReportParametersDbTest, RiskFactorsCountTheUnitsQuestionnaires)
{
    using A = TIStatistikaPreventivaDejavniki;
    auto factors = [](auto& r) {
        r.bFactors[0] = true;  // body-mass index
        r.bFactors[7] = true;  // smoking
    };
    // The age split gives a row per band and factor, so three bands with two factors make six
    // rows. Bands come in text order, where digits precede letters, which puts "do 34 let" last.
    const std::vector<TCase> cases = {
        {"AllUnits", Make<A>([&](A& r) { factors(r); }), "Prisoten", {}, {"2", "2"}, "Obdobje", "01.01.2026 - 31.01.2026"},
        {"Unit", Make<A>([&](A& r) { factors(r); r.UnitCode = "U2"; }), "Vprašalnikov", {}, {"2", "2"}, "Enota", "U2"},
        {"Factors", Make<A>([&](A& r) { r.bFactors[7] = true; }), "Dejavnik tveganja", {}, {"Kajenje"}, "Dejavniki tveganja",
         "Kajenje"},
        {"AgeSplit", Make<TIDejavnikiTveganjaInObravnave>([&](auto& r) { factors(r); r.bSplitByAgeIntervals = true; }),
         "Starostni interval", {}, {"35 do 49 let", "35 do 49 let", "50 do 64 let", "50 do 64 let", "do 34 let", "do 34 let"},
         "Razbito po starostnih intervalih", "da"},
    };
    Check(P(), cases, {});
}

// Visits count examinations, patients count persons: D1 has three visits in January but only two
// patients, P1 and P3. By unit the five visits split into three for U1 and two for U2.
TEST_P(ReportParametersDbTest, VisitsAndServicesApplyEachParameter)
{
    using V = TIObiskiInPacienti;
    auto bounds = std::make_shared<TAgeIntervalBounds>();
    // Two bounds make three bands, and a bound opens the band above it: P4 at 15 is in the first,
    // P1's two visits and P3's one are in the second, and P2 at 65 is already in the third.
    bounds->Bounds = {"18", "65"};
    const std::vector<TCase> cases = {
        {"Performer", Make<V>([](V& r) { r.PerformerCode = "D2"; }), "Mat. indeks", {}, {"P2", "P4"}, "Izvajalec", "D2"},
        {"ShortPrint", Make<V>([](V& r) { r.bShortPrint = true; }), "Obiski",
         QString("select count(*) from osys.PR231PRE where") + cJanuary, {}, "Kratek izpis", "da"},
        {"ByUnit", Make<V>([](V& r) { r.bByUnit = true; r.bShortPrint = true; }), "Obiski",
         QString("select count(*) from osys.PR231PRE where") + cJanuary + " group by SIFRA131 order by SIFRA131", {},
         "Po enotah", "da"},
        {"ByActor", Make<V>([](V& r) { r.bByActor = true; r.bShortPrint = true; }), "Pacienti", {}, {"2", "2"},
         "Po izvajalcih", "da"},
        {"AgeIntervals", Make<V>([&](V& r) { r.AgeIntervalBounds = bounds; }), "Obiski", {}, {"1", "3", "1"},
         "Starostni intervali", "18, 65"},
        {"ServicesPerformer", Make<TIStoritveOsnovniSQLReport>([](auto& r) { r.PerformerCode = "D1"; }), "Število",
         QString("select count(*) from osys.PR231PRE where IZVAJ231 = 'D1' and") + cJanuary + " group by STOR_231 order by STOR_231",
         {}, "Izvajalec", "D1"},
    };
    Check(P(), cases, {});
    // Built without Make, so it has no dates; the refusal is expected all the same.
    V diagnoses;
    diagnoses.bByDiagnosis = true;
    EXPECT_THROW(diagnoses.SelectRows(P(), {}), EIError) << "visits carry no diagnosis";
}

// KEP is the sum of KARIE150, EKSTR150 and PLOMB150 over the chosen kinds of examination. The
// systematic ones give 1+0+2 for P4 and 0+0+1 for P1, together 4; the control one gives 3+1+0,
// also 4; both kinds give 8.
TEST_P(ReportParametersDbTest, KepCountsTheChosenKindsOfExamination)
{
    P().Execute("insert into osys.KR140SOL (SIFRA140, NAME_140, VRSTA140) values ('S1', 'OŠ Center', 'OS')");
    P().Execute("insert into osys.KR141RAZ (SIFRA141, SIFRA140, NAME_141) values ('R1', 'S1', '1.a')");
    for (const char* row : {"('P4', 'R1', '2025-10-01', 'SIS', 'S', 1, 0, 2)", "('P4', 'R1', '2025-11-01', 'KON', 'S', 3, 1, 0)",
                            "('P1', 'R1', '2025-10-02', 'SIS', 'S', 0, 0, 1)"})
        P().Execute(QString("insert into osys.PR150ZOB (SIFRA101, SIFRA141, DATUM150, VRSTA150, ZOBJE150, KARIE150, "
                            "EKSTR150, PLOMB150) values ") + row);
    // The examined column counts examinations, not pupils: with both kinds chosen it is 3,
    // although only P4 and P1 were seen.
    struct TKep { const char* name; QString types; QStringList examined, kep; } cases[] = {
        {"Systematic", "SIS", {"2"}, {"4"}},
        {"Control", "KON", {"1"}, {"4"}},
        {"Both", "SIS,KON", {"3"}, {"8"}},
    };
    for (const TKep& c : cases) {
        TIKEP r;
        // The year in which the school year starts; the heading adds the next one. All three
        // examinations, from October and November 2025, fall within it.
        r.sSchoolYear = "2025";
        r.sExaminationTypes = c.types;
        // This date and the unit below must have no effect. The date is later than all three
        // examinations, and P4 belongs to U2, so applying either one would lower the counts.
        r.DateFrom = "01.01.2026";
        r.UnitCode = "U1";
        const TReportRows rows = r.SelectRows(P(), {});
        EXPECT_EQ(Column(rows, "Pregledanih"), c.examined) << c.name;
        EXPECT_EQ(Column(rows, "KEP"), c.kep) << c.name;
        EXPECT_EQ(Line(r, "Vrsta pregleda"), c.types) << c.name;
        EXPECT_EQ(Line(r, "Šolsko leto"), "2025/2026") << c.name;
        EXPECT_EQ(Line(r, "Obdobje"), "<no line>") << c.name << ": the school year is the period";
        EXPECT_EQ(Line(r, "Enota"), "<no line>") << c.name;
    }
}

// The TEST_P bodies run only through this line, once for each engine that AllEngines() yields.
INSTANTIATE_TEST_SUITE_P(Engines, ReportParametersDbTest, AllEngines(), EngineTestName);

} // namespace
