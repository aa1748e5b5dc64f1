// The server restarted under a running window (as servers are, at night or on
// failover): the next action of the window runs on a new connection, a save
// on its first try; while the server stays down the edit stays in the editor
// and a later OK saves it. Restarts the shared test server, so the test runs
// alone.
#include "EditorFixture.h"

#include "DBControls.h"
#include "DelimitedTextViewer.h"
#include "TestServer.h"

#include <QAction>
#include <QPlainTextEdit>

namespace {

// Each test opens something in the window, takes the server away through TestServer, then triggers
// the next action and checks the messages, the page and the stored rows. FStopped ties Stop, Start
// and TearDown together, so a test that stops the server cannot leave it down.
class ServerRestartTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        // The check comes before the base SetUp, so a skipped run opens no window.
        if (!TestServer::CanControlServer())
            GTEST_SKIP() << "the run did not say where the test server's data folder and pg_ctl are";
        EditorWindowTest::SetUp();
    }
    void TearDown() override
    {
        // A failed ASSERT between Stop and Start leaves the test at once with the server down. It
        // has to be up again before the base TearDown and before other tests use it.
        if (FStopped)
            TestServer::ControlServer("start");
        EditorWindowTest::TearDown();
    }

    void EditValue(int row, const QString& text)
    {
        Values().SetCurrentIndex(row);
        W().acEditValue->trigger();
        ASSERT_EQ(ActivePage(), W().tsValue);
        ValEditor().frDelimitedTextViewer->Editor()->setPlainText(text);
    }
    QString EditorText() { return ValEditor().frDelimitedTextViewer->Editor()->toPlainText(); }
    void Stop()
    {
        TestServer::ControlServer("stop");
        FStopped = true;
    }
    void Start()
    {
        TestServer::ControlServer("start");
        FStopped = false;
    }

private:
    bool FStopped = false;
};

TEST_P(ServerRestartTest, TheOpenValueIsSavedAtTheNextOkOnTheFirstTry)
{
    std::vector<qint64> keys;
    AddDefinition("PONOVNI_ZAGON", "1000", {{"0000"}}, &keys);
    EditValue(0, "po ponovnem zagonu");
    // A restart goes straight to TestServer, not through Stop, so FStopped stays false and
    // TearDown has nothing to start.
    TestServer::ControlServer("restart");
    // No answers are prepared because no dialog is expected. AskedTexts below must stay empty, so
    // a lost connection may not show even as a message.
    Answer({});
    W().acOKValue->trigger();
    EXPECT_EQ(AskedTexts(), QStringList{});
    EXPECT_EQ(ActivePage(), W().tsList);
    EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "po ponovnem zagonu");
}

TEST_P(ServerRestartTest, TheOpenDefinitionIsSavedWithItsValues)
{
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("PONOVNI_ZAGON_DEF", "1000", {{"0000"}, {"1000", "ADM"}}, &keys);
    W().acEditDefinition->trigger();
    ASSERT_EQ(ActivePage(), W().tsDefinition);
    TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), "PONOVNO_ZAGNAN");
    TestServer::ControlServer("restart");
    Answer({});
    W().acOKDefinition->trigger();
    EXPECT_EQ(AskedTexts(), QStringList{});
    EXPECT_EQ(StoredDefinition(definition, "ATTR_007"), "PONOVNO_ZAGNAN");
    // The values carry the attribute name themselves, so the rename has to reach both rows along
    // with the definition.
    for (qint64 key : keys)
        EXPECT_EQ(StoredValue(key, "ATTR_007"), "PONOVNO_ZAGNAN") << key;
}

TEST_P(ServerRestartTest, ListsAndTheLoginWorkAfterARestart)
{
    const int definitions = Definitions().Count();
    // With an empty list the count comparisons below would hold without proving anything.
    ASSERT_GT(definitions, 0);
    TestServer::ControlServer("restart");
    Answer({});
    W().RefreshDefinitionList();
    EXPECT_EQ(Definitions().Count(), definitions);
    // The second restart makes the login, too, start from a broken connection; the refresh above
    // has already recovered from the first one.
    TestServer::ControlServer("restart");
    EXPECT_TRUE(LoginAgain(cAdmin, {cDemoPassword}));
    EXPECT_EQ(Definitions().Count(), definitions);
    EXPECT_EQ(Errors(), QStringList{});
}

TEST_P(ServerRestartTest, WhileTheServerIsDownTheEditIsKeptAndALaterOkSavesIt)
{
    std::vector<qint64> keys;
    AddDefinition("STREZNIK_USTAVLJEN", "1000", {{"0000"}}, &keys);
    EditValue(0, "shrani pozneje");
    Stop();
    Answer({});
    W().acOKValue->trigger();
    // An ASSERT, because front() on the next line needs an element.
    ASSERT_EQ(Errors().size(), 1) << AskedTexts().join("\n").toStdString();
    EXPECT_TRUE(Errors().front().contains("ni dosegljiv")) << Errors().front().toStdString();
    EXPECT_EQ(ActivePage(), W().tsValue);
    EXPECT_EQ(EditorText(), "shrani pozneje");
    Start();
    // This also starts a new record of messages: the error of the failed save must be gone for
    // AskedTexts to be empty below.
    Answer({});
    W().acOKValue->trigger();
    EXPECT_EQ(AskedTexts(), QStringList{});
    EXPECT_EQ(ActivePage(), W().tsList);
    EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "shrani pozneje");
}

INSTANTIATE_TEST_SUITE_P(Window, ServerRestartTest, ::testing::Values(TDbEngine::PostgreSQL), EngineTestName);

} // namespace
