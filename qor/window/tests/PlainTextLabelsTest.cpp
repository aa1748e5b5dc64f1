// Labels that show stored or typed data show it as text: markup in a user's
// name, a definition's class and attribute or a value's text is printed as
// typed, never rendered (no bold, no hidden tags, no links).
#include "EditorFixture.h"

#include "HistoryDialog.h"
#include "TraceDialog.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <functional>

namespace {

const QString cMarkup = QStringLiteral("<b>Ana</b> & <i>B</i>");

class PlainTextLabelsTest : public EditorWindowTest {
protected:
    TTestDatabase& Database() const override { return *FOwn; }
    void SetUp() override
    {
        if (GetParam() == TDbEngine::PostgreSQL && !PostgresConfigured())
            GTEST_SKIP() << "no PostgreSQL server configured";
        // A copy of its own: the user's name is changed for this test only.
        FOwn = std::make_unique<TTestDatabase>(GetParam());
        FOwn->FillDemo(cDemoPassword);
        FOwn->Provider().Execute("update osys.ISEC_USERS set USERDEF2 = :F where USERNAME = :U",
                                 {{":F", cMarkup}, {":U", cAdmin}});
        FOwn->CloseProvider();
        EditorWindowTest::SetUp();
    }
    void TearDown() override
    {
        EditorWindowTest::TearDown();
        FOwn.reset();
    }

    // Every label of every window whose text holds the markup.
    static std::vector<QLabel*> LabelsShowingMarkup()
    {
        std::vector<QLabel*> labels;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->text().contains("<b>Ana</b>"))
                labels.push_back(label);
        return labels;
    }

    std::unique_ptr<TTestDatabase> FOwn;
};

TEST_P(PlainTextLabelsTest, MarkupInDataIsShownAsTyped)
{
    std::vector<qint64> keys;
    AddDefinition("ATR_" + cMarkup, "1000", {{"0000", "", "", "", "", "", cMarkup}}, &keys, "TEST." + cMarkup);
    Values().SetCurrentIndex(0);
    W().acPrecedenceTrace->trigger();
    W().acDefinitionHistory->trigger();
    QApplication::processEvents();

    // Each place that shows the data, found by what it shows.
    const struct {
        const char* name;
        std::function<QLabel*()> label;
    } places[] = {
        {"status bar: the logged-in user",
         [&] { return W().StatusBar->findChild<QLabel*>(QString("StatusPanel%1").arg(TIMainForm::spUser)); }},
        {"trace: the parameter", [&] { return W().PrecedenceTrace()->findChild<QLabel*>("lblTraceParameter"); }},
        {"history: the definition", [&] { return W().DefinitionHistory()->findChild<QLabel*>("lblHistorySubject"); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        QLabel* label = place.label();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().contains(cMarkup)) << label->text().toStdString();
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // And no other label anywhere renders it.
    const std::vector<QLabel*> shown = LabelsShowingMarkup();
    EXPECT_GE(shown.size(), std::size(places));
    for (QLabel* label : shown)
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString() << ": "
                                                      << label->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Window, PlainTextLabelsTest, AllEngines(), EngineTestName);

} // namespace
