// A connection lost to a server restart is opened again by the next action:
// a read runs again, a transaction begins on the new connection; while the
// server stays down the user gets one sentence, and a later try succeeds.
#include "IErrors.h"
#include "Schema.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class Reconnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestServer::CanControlServer())
            GTEST_SKIP() << "the run did not say where the test server's data folder and pg_ctl are";
        // Created after the skip check, so FDb stays null in a skipped test and TearDown can tell.
        FDb = std::make_unique<TTestDatabase>(TDbEngine::PostgreSQL);
        Schema::Ensure(P());
        P().Execute("insert into osys.KA009SYS (SIFRA009, KEY__009, VALUE009) values (1, '', 'prej')");
    }
    void TearDown() override
    {
        if (FDb) {
            try {
                // A test that fails while the server is stopped would otherwise leave it down for
                // the tests after it. This comes before FDb is released, so its cleanup meets a
                // running server.
                TestServer::ControlServer("start");
            } catch (...) {  // it runs already
            }
        }
        FDb.reset();
    }
    TplDatabaseProvider& P() { return FDb->Provider(); }
    // A single read outside a transaction, which can be repeated on a new connection without
    // changing data. Gives an empty text if the row is missing.
    QString Value()
    {
        QString value;
        P().Execute("select VALUE009 from osys.KA009SYS where SIFRA009 = :N", {{":N", 1}},
                    [&](const QSqlQuery& q) { value = q.value(0).toString(); });
        return value;
    }
    void Write(const QString& value)
    {
        TplTransaction t(P());
        P().Execute("update osys.KA009SYS set VALUE009 = :V where SIFRA009 = :N", {{":V", value}, {":N", 1}});
        t.Commit();
    }
    std::unique_ptr<TTestDatabase> FDb;
};

TEST_F(Reconnect, AReadAfterARestartRunsOnANewConnection)
{
    // Proves that the connection was in use before the restart, so the next read really meets a
    // lost one.
    EXPECT_EQ(Value(), "prej");
    TestServer::ControlServer("restart");
    EXPECT_EQ(Value(), "prej") << "the first read after the restart";
}

TEST_F(Reconnect, AWriteAfterARestartIsCommittedOnTheFirstTry)
{
    EXPECT_EQ(Value(), "prej");
    TestServer::ControlServer("restart");
    // No read comes in between, so the beginning of the transaction is the first to meet the lost
    // connection.
    Write("potem");
    EXPECT_EQ(Value(), "potem");
}

TEST_F(Reconnect, WhileTheServerIsDownOneSentenceThenALaterTrySucceeds)
{
    EXPECT_EQ(Value(), "prej");
    TestServer::ControlServer("stop");
    // The second round starts with a connection already known to be lost and must end in the same
    // message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Write("potem");
            // Unlike FAIL this does not leave the test, so the server is still started again
            // below.
            ADD_FAILURE() << "wrote with the server down";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains("ni dosegljiv")) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains("poskusite znova")) << e.Message().toStdString();
        }
        // A failed beginning must not count as open, or the later write would join a transaction
        // that does not exist.
        EXPECT_FALSE(P().InTransaction());
    }
    TestServer::ControlServer("start");
    Write("potem");
    EXPECT_EQ(Value(), "potem");
}

} // namespace
