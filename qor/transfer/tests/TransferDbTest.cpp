// The import on a database (both engines): it writes through the business
// objects in one transaction, records every change with the import's note,
// refuses a target written since the plan, and writes nothing when any row
// fails.
#include "ChangeHistory.h"
#include "TransferFixture.h"
#include "TransferApply.h"
#include "TransferPlan.h"
#include "TransferStore.h"

#include <QSqlQuery>
#include <functional>

namespace {

using namespace Qor::Transfer;

class TransferDb : public TTransferDbTest {
protected:
    void SetUp() override
    {
        TTransferDbTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* code : {"ABC", "DEF"})
            P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2) values (:N, :C, :C)",
                        {{":N", QString("U") + code}, {":C", code}});
        P().Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131) values ('U1', 'Enota 1')");
        // A/X (1100): default and user ABC; A/Y (0000): default.
        FX = Definition("X", "1100");
        FY = Definition("Y", "0000");
        FXDefault = Value(FX, "X", "0000", "", "privzeta");
        FXAbc = Value(FX, "X", "1000", "ABC", "abc");
        FYDefault = Value(FY, "Y", "0000", "", "y");
    }

public:
    // The target's parameters as a file would hold them, with a fixed header.
    QByteArray Export(TplDatabaseProvider& p)
    {
        // Source, time and version are constants, so two exports are equal byte for byte when
        // their definitions are, and a case can compare whole files.
        return WriteFile(ExportContent(ReadTarget(p), THeader{"x", "t", "v", "", "", false}));
    }
    // The stored file with one change made to it.
    TContent Edited(const std::function<void(std::vector<TDefinitionRecord>&)>& edit)
    {
        // The definitions come in the file's order, on which the edits rely: d[0] is A/X, with its
        // 0000 default at Values[0] and ABC's 1000 value at Values[1].
        TContent c = ReadFile(Export(P())).Content;
        edit(c.Definitions);
        return c;
    }
    TReadResult AsRead(const TContent& content) { return ReadFile(WriteFile(content)); }

    qint64 Count(const QString& sql)
    {
        qint64 n = -1;
        P().Execute(sql, {}, [&](const QSqlQuery& q) { n = q.value(0).toLongLong(); });
        return n;
    }

    qint64 FX = 0, FY = 0, FXDefault = 0, FXAbc = 0, FYDefault = 0;
};

TEST_P(TransferDb, ApplyWritesEveryKindThroughTheWritePathAndRecordsTheImport)
{
    const qint64 historyBefore = Count("select count(*) from osys.QOR_HISTORY");
    const TContent file = Edited([](std::vector<TDefinitionRecord>& d) {
        d[0].Description = "nov opis";                       // A/X changed
        d[0].Values[1].Text = QString(3000, QChar(0x0161));  // ABC's text, longer than the first part
        // Has to follow the change of Values[1], because erasing the first value moves ABC's to
        // index 0.
        d[0].Values.erase(d[0].Values.begin());              // the default goes (mirror)
        d[0].Values.push_back({"1000", "DEF", "", "", "", "", "def"});
        d.push_back({"B", "Z", "0100", "", "z", "", {{"0100", "", "U", "U1", "", "", "enota"}}});
    });
    const TTarget target = ReadTarget(P());
    const TPlan plan = BuildPlan(AsRead(file), target, TPlanOptions{true});
    ASSERT_EQ(plan.Errors, 0) << PlanSummary(plan).toStdString();
    const TApplyResult result = ApplyPlan(P(), file, target, plan, ImportNote("/tmp/test.txt"));
    // Inserted are DEF's value, the definition B/Z and its value; updated are the definition A/X
    // and ABC's value; deleted is A/X's default. Together they make the six history rows expected
    // below.
    EXPECT_EQ(std::make_tuple(result.Inserted, result.Updated, result.Deleted), std::make_tuple(3, 2, 1));

    // What the file holds is what the database holds now: a new plan has nothing to write.
    const TPlan again = BuildPlan(AsRead(file), ReadTarget(P()), TPlanOptions{true});
    EXPECT_EQ(again.Writes, 0) << PlanSummary(again).toStdString();
    // Equal bytes need equal order too: DEF was appended after ABC and B/Z after A/Y, which is
    // where the file's order puts them.
    EXPECT_EQ(Export(P()), WriteFile(TContent{THeader{"x", "t", "v", "", "", false}, file.Definitions}));

    // Row versions moved on the written rows; every write left one history row with the note.
    EXPECT_EQ(Count(QString("select VER__107 from osys.PR107PAR where SIFRA107 = %1").arg(FXAbc)), 1);
    EXPECT_EQ(Count(QString("select VER__007 from osys.KA007PAR where SIFRA007 = %1").arg(FX)), 1);
    // A deleted value keeps its row, with STAT_107 at 0, so the query still finds it.
    EXPECT_EQ(Count(QString("select STAT_107 from osys.PR107PAR where SIFRA107 = %1").arg(FXDefault)), 0);
    EXPECT_EQ(Count("select count(*) from osys.QOR_HISTORY") - historyBefore, 6);
    EXPECT_EQ(Count("select count(*) from osys.QOR_HISTORY where NOTE_HIS = 'uvoz iz test.txt' and USER_IPL = 'ADMIN'"), 6);
    const std::vector<ChangeHistory::TEntry> abc =
        ChangeHistory::Read(P(), "osys.PR107PAR", QString::number(FXAbc));
    ASSERT_FALSE(abc.empty());
    EXPECT_EQ(abc.front().Note, "uvoz iz test.txt");
    ASSERT_EQ(abc.front().Changes.size(), 1u);
    EXPECT_EQ(abc.front().Changes[0].Old, "abc");
    EXPECT_EQ(abc.front().Changes[0].New, QString(3000, QChar(0x0161)));
}

// Someone saves between the plan and its apply: the import is refused with
// the concurrent-change message, whichever row they wrote, and nothing of it is written.
TEST_P(TransferDb, AWriteBetweenPlanAndApplyRefusesTheImport)
{
    // The database is not reset between the cases, so their writes pile up: the last one runs with
    // the default already at "drugi" and a value of DEF present.
    const struct {
        const char* name;
        std::function<void(TransferDb&, TplDatabaseProvider&)> meanwhile;
    } cases[] = {
        {"TheRowThePlanChanges", [](TransferDb& t, TplDatabaseProvider& other) {
             TbpParamValue values(other);
             TplPerObject* v = values.GetByCode(&t, QString::number(t.FXDefault));
             static_cast<TboParamValue*>(v)->SetParamValue("drugi");
             v->SaveData();
             v->ReleaseBy(&t);
         }},
        {"ARowThePlanLeavesAlone", [](TransferDb& t, TplDatabaseProvider& other) {
             TbpParamDefinition definitions(other);
             TplPerObject* d = definitions.GetByCode(&t, QString::number(t.FY));
             d->SetFieldText("DESCL007", "dolgi opis");
             d->SaveData();
             d->ReleaseBy(&t);
         }},
        {"ANewValueOfTheSameEnvironment",
         [](TransferDb& t, TplDatabaseProvider& other) { t.Value(t.FX, "X", "1000", "DEF", "prej", &other); }},
        {"ADelete", [](TransferDb& t, TplDatabaseProvider& other) {
             TbpParamValue values(other);
             TplPerObject* v = values.GetByCode(&t, QString::number(t.FYDefault));
             v->DeleteObject();
             v->ReleaseBy(&t);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TContent file = Edited([](std::vector<TDefinitionRecord>& d) {
            d.push_back({"B", "Z", "0000", "", "z", "", {{"0000", "", "", "", "", "", "b"}}});
            d[0].Values[0].Text = "nova privzeta";
        });
        const TTarget target = ReadTarget(P());
        const TPlan plan = BuildPlan(AsRead(file), target, {});
        ASSERT_EQ(plan.Errors, 0);
        // The order matters: the target and the plan are older than this connection's write, while
        // both snapshots are taken after it, so they hold the other session's change and nothing
        // of the import.
        std::unique_ptr<TplDatabaseProvider> other = Db().Connect();
        c.meanwhile(*this, *other);
        const TFingerprint afterOther = ReadFingerprint(P());
        const QByteArray stored = Export(P());
        try {
            ApplyPlan(P(), file, target, plan, ImportNote("a.txt"));
            ADD_FAILURE() << "applied";
        } catch (const EConcurrentChange& e) {
            // The other connection writes under the same login as the fixture, hence ADMIN in the
            // message.
            EXPECT_TRUE(e.Message().startsWith("Parametre v ciljni bazi je medtem spremenil uporabnik ADMIN"))
                << e.Message().toStdString();
        }
        EXPECT_EQ(ReadFingerprint(P()), afterOther);
        EXPECT_EQ(Export(P()), stored);
        EXPECT_EQ(Count("select count(*) from osys.QOR_HISTORY where NOTE_HIS is not null"), 0);
    }
}

// A row that cannot be written late in the import (its version no longer the
// planned one) rolls back the rows written before it.
TEST_P(TransferDb, ARowRefusedLateWritesNothingAtAll)
{
    const TContent file = Edited([](std::vector<TDefinitionRecord>& d) {
        d.push_back({"B", "Z", "0000", "", "z", "", {{"0000", "", "", "", "", "", "b"}}});
        d[0].Values[1].Text = "abc2";
    });
    TTarget target = ReadTarget(P());
    const TPlan plan = BuildPlan(AsRead(file), target, {});
    ASSERT_EQ(plan.Writes, 3);
    // Only the version expected of ABC's row is falsified, after the plan is made. The database
    // itself has not moved since it was read, so the refusal has to come from writing this one row
    // and not from a change found beforehand.
    for (TStoredValue& v : target.Values)
        if (v.Key == FXAbc)
            v.Version = 7;
    const QByteArray stored = Export(P());
    const TFingerprint before = ReadFingerprint(P());
    EXPECT_THROW(ApplyPlan(P(), file, target, plan, ImportNote("a.txt")), EConcurrentChange);
    EXPECT_EQ(Export(P()), stored);
    EXPECT_EQ(ReadFingerprint(P()), before);
    EXPECT_EQ(Count("select count(*) from osys.PR107TXT"), 0);
}

TEST_P(TransferDb, APlanWithErrorsIsNeverApplied)
{
    const TContent file = Edited([](std::vector<TDefinitionRecord>& d) { d[0].Values[1].User = "ZZZ"; });
    const TTarget target = ReadTarget(P());
    const TPlan plan = BuildPlan(AsRead(file), target, {});
    ASSERT_EQ(plan.Errors, 1);
    const QByteArray stored = Export(P());
    // Errors in the plan give another exception than a changed target does, so a caller can tell
    // the two apart.
    EXPECT_THROW(ApplyPlan(P(), file, target, plan, ImportNote("a.txt")), EValidationError);
    EXPECT_EQ(Export(P()), stored);
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferDb, AllEngines(), EngineTestName);

} // namespace
