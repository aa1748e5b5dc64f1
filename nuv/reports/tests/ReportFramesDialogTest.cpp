// The client's frames in the report dialog: the registration order, a
// registered frame replacing the in-house one of its key, every frame shown
// and previewed, and the dialog closed while a preview is open.
#include "DlgFixture.h"
#include "FramesFixture.h"
#include "MessageDlg.h"
#include "ReportDocument.h"
#include "ReportFrameClasses.h"
#include "ReportFramesInhouse.h"
#include "ReportFramesWELM.h"
#include "ReportTree.h"
#include "Sifranti.h"
#include "frRe092i.h"
#include "frRep081.h"
#include "iWlzInit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Walks the whole tree and returns the first node with both key and variant, or null. The key
// alone is not enough, since 7 and 92 have several nodes, one for each variant.
QTreeWidgetItem* NodeOf(TdlgReport& dlg, int key, int variant)
{
    for (QTreeWidgetItemIterator it(dlg.tvPrintReport); *it; ++it)
        if (ReportTree::Key(*it) == key && ReportTree::Variant(*it) == variant)
            return *it;
    return nullptr;
}

// Supplies the catalogue values and collects the messages that the dialog raises. As fixture
// members these outlive the locals of a test body, so a dialog created there is destroyed while
// the catalogue still exists. A test can therefore check for messages at its end.
class ReportFramesDialogTest : public TRegisteredFramesTest {
protected:
    TCatalogueFixture Catalogue;
    std::vector<QString> Messages;
    // Declared after Messages because its callback appends to that vector; members are destroyed
    // in reverse order, so the responder goes first.
    TMessageResponderGuard Responder{[this](const TMessageRequest& r) {
        Messages.push_back(r.Message);
        return mrOk;
    }};
};

} // namespace

// Uses no fixture, since it fills the registry itself step by step and has to see the state
// between the in-house and the client's registration.
TEST(ReportFrameRegistration, TenFramesInOrderReplacingTheInhouseOnes)
{
    const QStringList order = {"TfrReportWithImageIndex007i", "TfrReportWithImageIndex081", "TfrReportWithImageIndex082",
                               "TfrReportWithImageIndex092i", "TfrReportWithImageIndex212", "TfrReportWithImageIndex227",
                               "TfrReportWithImageIndex235", "TfrReportWithImageIndex241", "TfrReportWithImageIndex248",
                               "TfrReportWithImageIndex443"};
    QStringList given;
    for (const TReportFrameClass& c : ReportFrameClassesWELM())
        given << c.ClassName;
    EXPECT_EQ(given, order);

    TIReportRegistration::Clear();
    RegisterInhouseReportFrames();
    EXPECT_EQ(QString(TIReportRegistration::Find(7)->ClassName), "TfrReportWithImageIndex007");
    EXPECT_EQ(QString(TIReportRegistration::Find(92)->ClassName), "TfrReportWithImageIndex092");
    // Shows that key 443 is unknown to the in-house set, so finding it later proves that it came
    // from the client's list.
    EXPECT_EQ(TIReportRegistration::Find(443), nullptr);
    RegisterReportFrames(ReportFrameClassesWELM());
    QStringList registered;
    for (const TReportFrameClass& c : TIReportRegistration::Registered())
        registered << c.ClassName;
    // The comparison covers position as well as content: the client's 92 must stand after 82,
    // although an in-house 92 was registered before 81 and 82 were.
    EXPECT_EQ(registered, order) << "the in-house 7 and 92 are replaced, not kept";
    const std::vector<std::pair<int, QString>> keys = {{7, "TfrReportWithImageIndex007i"},
                                                       {92, "TfrReportWithImageIndex092i"},
                                                       {81, "TfrReportWithImageIndex081"},
                                                       {443, "TfrReportWithImageIndex443"}};
    for (const auto& [key, name] : keys)
        EXPECT_EQ(TIReportRegistration::Find(key)->ClassName, name) << key;
    // The registry outlives the test, so it is emptied for whichever test runs next.
    TIReportRegistration::Clear();
}

TEST_F(ReportFramesDialogTest, EveryFrameIsShownForItsNodesAndPreviewsItsReport)
{
    struct Case {
        int key;
        int variant;
        const char* frame;
        const char* cls;
    };
    // One frame may serve several nodes: 007i is expected for variants 0 and 5 and 092i for 0 and
    // 1, with the variant deciding which report class is created.
    const std::vector<Case> cases = {
        {7, 0, "frReportWithImageIndex007i", "TIStoritveOsnovniSQLReport"},
        {7, 5, "frReportWithImageIndex007i", "TIPrintMamographie"},
        {81, 0, "frReportWithImageIndex081", "TIPoKartonih"},
        {82, 0, "frReportWithImageIndex082", "TIPoGrupahPacientov"},
        {92, 0, "frReportWithImageIndex092i", "TIPoimenskoObiskiInPacientiWELM"},
        {92, 1, "frReportWithImageIndex092i", "TIPoimenskoObiskiInPacientiPoObcinahWELM"},
        {212, 0, "frReportWithImageIndex212", "TISeznamStalezStDniVObdobju"},
        {227, 0, "frReportWithImageIndex227", "TIHomeCareForKindOfPatient"},
        {235, 0, "frReportWithImageIndex235", "TIOpravljeniPregledi"},
        {241, 0, "frReportWithImageIndex241", "TIDiagnoseByGender"},
        {248, 0, "frReportWithImageIndex248", "TIPacientiPoVrstahUkrepov"},
        {443, 0, "frReportWithImageIndex443", "TIPorabaZdravilInMaterialaPoSkladiscih"},
    };
    TDlgReportFixture f;
    auto* common = f.Dlg->findChild<QGroupBox*>("gbParametri");
    ASSERT_NE(common, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + "/" + std::to_string(c.variant));
        QTreeWidgetItem* node = NodeOf(*f.Dlg, c.key, c.variant);
        ASSERT_NE(node, nullptr);
        f.Dlg->SelectNode(node);
        auto* frame = qobject_cast<TfrBaseReportFrame*>(f.Dlg->CurrentPage());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->objectName(), c.frame);
        EXPECT_TRUE(common->isHidden()) << "the frame brings its own period, unit and performer";
        auto* own = qobject_cast<TfrBaseReportDateFromToServicePoint*>(frame);
        ASSERT_NE(own, nullptr);
        // The unit is typed into the frame's own field, not into the dialog's common group, so
        // finding U9 in the document shows which of the two the report was filled from.
        own->spEnota->CodeEdit()->setText("U9");
        QString cls, text;
        // Receives the finished report instead of a preview window. The class name and text are
        // copied out here, because the report is only passed by reference for the length of the
        // call.
        TReportOutputGuard output([&](const TICommonReportSystem& r, const TReportDocument& d, TReportOutput) {
            cls = r.ClassName();
            text = d.PlainText();
        });
        EXPECT_TRUE(f.Dlg->RunReport(TReportOutput::Preview));
        EXPECT_EQ(cls, c.cls);
        // The caption of the tree node has to turn up in the document, which ties the report to
        // the node that was selected.
        EXPECT_TRUE(text.contains(node->text(0))) << text.toStdString();
        EXPECT_TRUE(text.contains("U9")) << "the frame's unit reaches the report";
    }
    EXPECT_TRUE(Messages.empty());
    // A node with a page of the dialog shows the common fields again.
    f.Dlg->SelectNode(NodeOf(*f.Dlg, 11, 0));
    EXPECT_FALSE(common->isHidden());
    EXPECT_EQ(f.Dlg->CurrentPage(), f.Dlg->tsSezStalez);
}

TEST_F(ReportFramesDialogTest, AVariantWithoutClassProducesNoReport)
{
    TDlgReportFixture f;
    // The node only brings up the frame of key 7. The variants are then passed to GetReportClass
    // directly, so no report is run here.
    QTreeWidgetItem* node = NodeOf(*f.Dlg, 7, 3);
    ASSERT_NE(node, nullptr);
    f.Dlg->SelectNode(node);
    // Variant 4 of key 7 has no class; the frame says so for the node's variant.
    auto* frame = qobject_cast<TfrBaseReportFrame*>(f.Dlg->CurrentPage());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetReportClass(4), nullptr);
    EXPECT_NE(frame->GetReportClass(3), nullptr);
}

TEST_F(ReportFramesDialogTest, TheVisitsFramePassesItsBoundsThroughTheDialog)
{
    // Has to be set before the node is selected, because the frame reads the catalogue while it is
    // being created.
    Catalogue.Values = QStringList{"6", "15", "65"};
    TDlgReportFixture f;
    f.Dlg->SelectNode(NodeOf(*f.Dlg, 92, 0));
    auto* frame = qobject_cast<TfrReportWithImageIndex092i*>(f.Dlg->CurrentPage());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->cbStIntervali->isHidden());
    // click() emits clicked as a user's action would, whereas setChecked() emits only toggled.
    frame->cbStIntervali->click();
    QString text;
    TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument& d, TReportOutput) { text = d.PlainText(); });
    ASSERT_TRUE(f.Dlg->RunReport(TReportOutput::Preview));
    EXPECT_TRUE(text.contains("6, 15, 65")) << text.toStdString();
    // Variant 1 is served by the same frame object, so the box is still checked but now hidden.
    // The second run overwrites text, and the caption must be gone from it: a hidden option passes
    // no bounds.
    f.Dlg->SelectNode(NodeOf(*f.Dlg, 92, 1));
    EXPECT_TRUE(frame->cbStIntervali->isHidden());
    ASSERT_TRUE(f.Dlg->RunReport(TReportOutput::Preview));
    EXPECT_FALSE(text.contains("Starostni intervali")) << text.toStdString();
}

TEST_F(ReportFramesDialogTest, ClosingTheDialogWhileAPreviewIsOpenLeavesNoDanglingList)
{
    Catalogue.Values = QStringList{"30"};
    // Held by pointer so that the test can destroy the dialog at a chosen moment and look at the
    // catalogue list afterwards.
    auto f = std::make_unique<TDlgReportFixture>();
    f->Dlg->show();
    f->Dlg->SelectNode(NodeOf(*f->Dlg, 81, 0));
    ASSERT_NE(qobject_cast<TfrReportWithImageIndex081*>(f->Dlg->CurrentPage()), nullptr);
    std::vector<std::pair<QString, QString>> before, after;
    // Closes the dialog from inside the preview and reads the parameters on both sides of that.
    // The report refers to the interval list only weakly, so if closing destroyed the frame, the
    // intervals would drop out of the second reading.
    TReportOutputGuard output([&](const TICommonReportSystem& r, const TReportDocument&, TReportOutput) {
        before = r.ParameterLines();
        f->Dlg->close();
        after = r.ParameterLines();
    });
    EXPECT_TRUE(f->Dlg->RunReport(TReportOutput::Preview));
    EXPECT_FALSE(f->Dlg->isVisible());
    EXPECT_EQ(before, after) << "the frame and its list live as long as the dialog";
    // Equal lists alone would also pass if the intervals were missing from both, so the entry with
    // bound 30 is looked for as well.
    EXPECT_NE(std::find(before.begin(), before.end(), std::make_pair(QString("Starostni intervali"), QString("30"))),
              before.end());
    f.reset();
    ASSERT_EQ(Catalogue.Lists.size(), 1u);
    EXPECT_TRUE(Catalogue.OnlyFixtureHolds(Catalogue.Lists[0])) << "the dialog's frame released its list";
}

TEST_F(ReportFramesDialogTest, DeletingTheDialogWhileAPreviewIsOpenEndsTheReportQuietly)
{
    Catalogue.Values = QStringList{"30"};
    auto f = std::make_unique<TDlgReportFixture>();
    f->Dlg->show();
    f->Dlg->SelectNode(NodeOf(*f->Dlg, 81, 0));
    ASSERT_NE(qobject_cast<TfrReportWithImageIndex081*>(f->Dlg->CurrentPage()), nullptr);
    // The callback resets the owning pointer, so the call is started through a plain one. It
    // dangles once the callback has run and must not be used after RunReport.
    TdlgReportWELM* dlg = f->Dlg.get();
    int documents = 0;
    TReportOutputGuard output([&](const TICommonReportSystem&, const TReportDocument&, TReportOutput) {
        ++documents;
        f->Dlg.reset();  // as when the main window goes away under the preview
    });
    EXPECT_TRUE(dlg->RunReport(TReportOutput::Preview));
    // The document was handed over exactly once, and RunReport still returned true although its
    // dialog was deleted before the callback came back.
    EXPECT_EQ(documents, 1);
    EXPECT_EQ(f->Dlg, nullptr);
    ASSERT_EQ(Catalogue.Lists.size(), 1u);
    EXPECT_TRUE(Catalogue.OnlyFixtureHolds(Catalogue.Lists[0])) << "the deleted frame released its list";
}
