// Reports rendered from the demo data compared with stored texts, on every
// engine. QOR_UPDATE_GOLDEN=1 writes the texts anew.
#include "DemoReports.h"
#include "DlgFixture.h"
#include "ReportClasses.h"
#include "ReportDocument.h"
#include "ReportsDbFixture.h"
#include "StoredProcs.h"
#include "Q77.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The folder comes from a macro set by the build and is joined to the slash at compile time, so
// the macro has to be a string literal.
QString GoldenPath(const QString& name)
{
    return QStringLiteral(NUV_REPORTS_GOLDEN_DIR "/") + name + QStringLiteral(".txt");
}

// Compares a text with its stored file, or with the environment variable set writes the file and
// compares nothing. The ASSERT macros need a void function and leave only this one, so the calling
// test carries on after a file that cannot be opened.
void ExpectGolden(const QString& name, const QString& text)
{
    QFile file(GoldenPath(name));
    if (qEnvironmentVariableIsSet("QOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(file.readAll())) << name.toStdString();
}

// Fills the fresh database with the same demo data before each test, so that a rendered report can
// be compared letter by letter. A test sets up a report object with Common, overrides what
// differs, and passes the text from Render to ExpectGolden.
class ReportsGoldenTest : public TReportsDbTest {
protected:
    void SetUp() override
    {
        TReportsDbTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the database is used.
        if (IsSkipped())
            return;
        // Fixed arguments: the stored texts hold only for this data, and changing either number
        // means writing them anew.
        Summary = DemoData::FillReports(P(), 4711, 300);
    }
    QString Render(TICommonReportSystem& report)
    {
        return ReportRender::PlainText(report, report.SelectRows(P(), {}));
    }
    // A template, because it needs only that the report type has these fields. It sets March 2025
    // as the period, so a test that wants other dates must assign them after this call.
    template <class T> void Common(T& r, const QString& title, int key, int variant)
    {
        r.ReportTitle = title;
        r.ReportKey = key;
        r.ReportVariant = variant;
        r.DateFrom = "01.03.2025";
        r.DateTo = "31.03.2025";
    }
    DemoData::TReportSummary Summary;
};

} // namespace

TEST_P(ReportsGoldenTest, DemoDataHasTheExpectedSizes)
{
    // Checked apart from the reports: when the demo data changes, this fails too and shows that
    // the cause is not in the rendering.
    EXPECT_EQ(Summary.Patients, 300);
    EXPECT_EQ(Summary.Examinations, 900);
    EXPECT_EQ(Summary.SickLeaves, 100);
    EXPECT_EQ(Summary.Questionnaires, 225);
    EXPECT_EQ(Summary.Schools, 8);
    EXPECT_EQ(Summary.DentalExaminations, 100);
}

TEST_P(ReportsGoldenTest, ExaminationsDone)
{
    TIOpravljeniPregledi r;
    Common(r, "Opravljeni pregledi", 64, 0);
    ExpectGolden("OpravljeniPregledi", Render(r));
}

TEST_P(ReportsGoldenTest, SickLeavesOnADayAndUnfinished)
{
    TISeznamStalez day;
    Common(day, "Na določen dan", 11, 0);
    // With no end date the list is for the single day 01.03.2025.
    day.DateTo.clear();
    day.bGroupByEmployment = true;
    ExpectGolden("SeznamStalez", Render(day));
    TISeznamStalezNedokoncan open;
    Common(open, "Nedokončani staleži", 11, 2);
    open.DateTo = "15.12.2026";
    ExpectGolden("SeznamStalezNedokoncan", Render(open));
}

TEST_P(ReportsGoldenTest, WomenWithoutTreatmentByCode)
{
    TIGinekPacientkeBrezObravnave r;
    Common(r, "Pacientke brez obravnave v obdobju", 52, 0);
    r.sBirthYearFrom = "1960";
    r.sBirthYearTo = "1970";
    r.iOrder = 1;
    r.sOrderCaption = "Po matičnem indeksu";
    r.iSex = 2;
    ExpectGolden("GinekBrezObravnave", Render(r));
}

TEST_P(ReportsGoldenTest, RiskFactorsAndQuestionnaires)
{
    TIDejavnikiTveganjaInObravnave factors;
    Common(factors, "Dejavniki tveganja in obravnave", 49, 1);
    factors.DateFrom = "01.01.2025";
    factors.DateTo = "31.12.2025";
    // Fill first, then switch one off: the other order would turn index 7 on again.
    factors.bFactors.fill(true);
    factors.bFactors[7] = false;
    factors.bSplitByAgeIntervals = true;
    ExpectGolden("DejavnikiTveganjaInObravnave", Render(factors));

    TIPacientiKiNisoVrniliAnkete notReturned;
    Common(notReturned, "Seznam pacientov, ki niso vrnili ankete", 54, 2);
    notReturned.sPeriodStart = "01.01.2025";
    notReturned.sPeriodEnd = "31.12.2025";
    // The first doctor of the demo; the order names a column the report knows.
    notReturned.sPerformer = "ADM";
    notReturned.sOrderText = "pac.SIFRA101";
    ExpectGolden("PacientiKiNisoVrniliAnkete", Render(notReturned));
}

TEST_P(ReportsGoldenTest, KepAfterThePreparation)
{
    // The statistics are prepared before rendering, for September 2025 to June 2026, the school
    // year given below as "2025".
    TQ77::Context().Service<TStoredProcs>().KEP(QDate(2025, 9, 1), QDate(2026, 6, 30));
    TIKEP r;
    Common(r, "Obolevnost zob - KEP", 62, 0);
    r.sSchoolYear = "2025";
    r.iContent = 1;
    r.sExaminationTypes = "SIS,KON";
    ExpectGolden("KEP", Render(r));
}

TEST_P(ReportsGoldenTest, DialogSavesAPdfOfTheReport)
{
    TDlgReportFixture f;
    f.Select({"Pregledi", "Seznami", "Pacienti v staležu", "Po registrskih številkah"});
    f.Dlg->DatumOd->setText("01.03.2025");
    f.Dlg->DatumDo->setText("31.03.2025");
    // Deleted with its contents at the end of the test; the file object declared later is closed
    // before that.
    QTemporaryDir dir;
    const QString path = dir.filePath("staleži.pdf");
    QString text;
    // Receives the finished document in place of the normal output. If the click never got here,
    // text would stay empty and differ from the stored report.
    TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument& d, TReportOutput o) {
        EXPECT_EQ(o, TReportOutput::Pdf);
        text = d.PlainText();
        EXPECT_TRUE(ReportRender::SavePdf(d, path));
    });
    f.Dlg->btPdf->click();
    ExpectGolden("SeznamStalezPoRegistrskih", text);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Only the signature of the PDF is checked; its content is compared through the document's
    // plain text above.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportsGoldenTest, AllEngines(), EngineTestName);
