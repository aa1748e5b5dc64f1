// The client's frames on a database, on every engine: the catalogue of
// additional elements through the broker, parameter 358 and a frame report
// with rows of its tables.
#include "DlgFixture.h"
#include "MessageDlg.h"
#include "ReportDocument.h"
#include "ReportFramesInhouse.h"
#include "ReportFramesWELM.h"
#include "ReportTree.h"
#include "ReportsDbFixture.h"
#include "Sifranti.h"
#include "frRe092i.h"
#include "frRep081.h"
#include "frRep082.h"

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// Holds the registry in the state the tests need: the in-house frames are registered first and the
// client's after them, so that the client's frames for keys 7 and 92 take the place of the
// in-house ones. The registry is static, so it is emptied both before filling and after the test.
class ReportFramesDbTest : public TReportsDbTest {
protected:
    void SetUp() override
    {
        TReportsDbTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to test for it
        // before it goes on.
        if (IsSkipped())
            return;
        TIReportRegistration::Clear();
        RegisterInhouseReportFrames();
        TIReportRegistration::Register(ReportFrameClassesWELM());
    }
    void TearDown() override
    {
        TIReportRegistration::Clear();
        TReportsDbTest::TearDown();
    }
    // Adds one catalogue row of the given kind. Without a name the column gets NULL, bound as a
    // null of type QString so that the parameter still has a type; the chart test uses such rows
    // as the common intervals.
    void Element(const char* kind, int bound, const QVariant& name = QVariant())
    {
        P().Execute("insert into osys.KA008DOD (OPOM_008, INTER008, NAME_008) values (:O, :I, :N)",
                    {{":O", QString(kind)}, {":I", bound}, {":N", name.isNull() ? QVariant(QMetaType::fromType<QString>()) : name}});
    }
};

} // namespace

TEST_P(ReportFramesDbTest, VisitsFrameReadsItsIntervalsInOrder)
{
    // The bounds go in unsorted and with a row of kind K between them. Only the P rows may appear,
    // in numeric order: as text, 15 would come before 6.
    Element("P", 65);
    Element("P", 6);
    Element("K", 30);
    Element("P", 15);
    TfrReportWithImageIndex092i frame;
    EXPECT_EQ(frame.meStIntervali->toPlainText(), "  0 - 6 \n6 - 15\n15 - 65");
}

TEST_P(ReportFramesDbTest, VisitsFrameWithoutCatalogueRowsHasTheFallbackLine)
{
    // The table is not empty, but its only row is of kind K, so the visits frame finds nothing for
    // itself.
    Element("K", 30);
    TfrReportWithImageIndex092i frame;
    EXPECT_EQ(frame.meStIntervali->toPlainText(), "  0 - 999\t (0)");
}

TEST_P(ReportFramesDbTest, ChartFrameLoadsTheIntervalsOfTheUnit)
{
    Element("K", 20, "E1");
    Element("K", 10, "E1");
    Element("K", 40);
    Element("P", 5, "E1");
    TfrReportWithImageIndex081 frame;
    // With no unit entered only the nameless K row counts. E1's rows 10 and 20 and the P row 5
    // stay out.
    EXPECT_EQ(frame.slInterval, QStringList{"40"});
    frame.spEnota->CodeEdit()->setText("E1");
    frame.spEnotaExit(frame.spEnota);
    EXPECT_EQ(frame.slInterval, (QStringList{"10", "20"}));
    EXPECT_EQ(frame.FboAgeInterval->Count(), 2);
    // No row has this whole text as its name, so the frame falls back to the common 40. Read as
    // part of the statement, the condition would match other rows too.
    frame.spEnota->CodeEdit()->setText("E2' or '1'='1");
    frame.spEnotaExit(frame.spEnota);
    EXPECT_EQ(frame.slInterval, QStringList{"40"}) << "the unit is a bound value, never SQL";
}

TEST_P(ReportFramesDbTest, GroupFrameTakesParameter358)
{
    // Must come before the frame is built, because nothing after the constructor makes it read the
    // parameter again.
    SetSystemParam(358, "", "G1");
    TfrReportWithImageIndex082 frame;
    EXPECT_EQ(frame.siSkupinaPacientov82->Code(), "G1");
    EXPECT_TRUE(frame.siSkupinaPacientov82->isEnabled());
}

TEST_P(ReportFramesDbTest, VisitsReportRendersTheRowsOfThePeriod)
{
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('P1', 'Novak Ana', 'P')");
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('P2', 'Kranjc Bor', 'P')");
    // Three visits fall in March and one on 1 April, which the period entered below leaves out.
    for (const char* row : {"('P1', '2025-03-03', 'U1', 'D1', 'P', 'S1')", "('P1', '2025-03-10', 'U1', 'D1', 'K', 'S2')",
                            "('P2', '2025-03-11', 'U1', 'D2', 'K', 'S1')", "('P2', '2025-04-01', 'U1', 'D2', 'K', 'S1')"})
        P().Execute(QString("insert into osys.PR231PRE (SIFRA101, DATUM231, SIFRA131, IZVAJ231, PREV_231, STOR_231) values ") +
                    row);
    std::vector<QString> messages;
    TMessageResponderGuard responder([&](const TMessageRequest& r) {
        messages.push_back(r.Message);
        return mrOk;
    });
    TDlgReportFixture f;
    struct Case {
        int key;
        QString performer;
        QStringList expected;  // the document has one line per cell
    };
    // Key 92 counts by patient: P1 has 3 and 10 March, P2 has 11 March, and performer D2 leaves
    // only P2. Key 7 counts by service: S1 on 3 and 11 March, S2 on 10 March. The line break after
    // a 2 keeps a longer number such as 20 from matching.
    const std::vector<Case> cases = {
        {92, "", {"Število vrstic: 2", "P1\nNovak Ana\n2\n", "P2\nKranjc Bor\n1"}},
        {92, "D2", {"Število vrstic: 1", "P2\nKranjc Bor\n1"}},
        {7, "", {"Število vrstic: 2", "S1\n2\n", "S2\n1"}},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(f.Dlg->tvPrintReport); *it && !node; ++it)
            if (ReportTree::Key(*it) == c.key && ReportTree::Variant(*it) == 0)
                node = *it;
        ASSERT_NE(node, nullptr);
        f.Dlg->SelectNode(node);
        auto* frame = qobject_cast<TfrBaseReportServicePointActor*>(f.Dlg->CurrentPage());
        ASSERT_NE(frame, nullptr);
        frame->deDatumOd->setText("01.03.2025");
        frame->deDatumDo->setText("31.03.2025");
        frame->spEnota->CodeEdit()->setText("U1");
        frame->spIzvajalec->CodeEdit()->setText(c.performer);
        // Declared anew for each case, so text from an earlier report cannot satisfy a later one,
        // and before the guard, whose callback writes to it.
        QString text;
        TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument& d, TReportOutput) {
            text = d.PlainText();
        });
        ASSERT_TRUE(f.Dlg->RunReport(TReportOutput::Preview));
        for (const QString& line : c.expected)
            EXPECT_TRUE(text.contains(line)) << c.key << " " << line.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("2025-04-01"));
    }
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportFramesDbTest, AllEngines(), EngineTestName);
