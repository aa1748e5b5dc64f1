// Reading the target (both engines): in key ranges on connections of their
// own it reads what one connection reads, a range that its own connection
// cannot read is read on the first one, and a transaction under way is read
// with what it wrote.
#include "PlanIndex.h"
#include "TargetRead.h"
#include "TransferFixture.h"
#include "TransferStore.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

using namespace Qor::Transfer;

class TargetReadDb : public TTransferDbTest {
protected:
    void SetUp() override
    {
        TTransferDbTest::SetUp();
        if (IsSkipped())
            return;
        P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2) values ('UABC', 'ABC', 'ABC')");
        P().Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131) values ('U1', 'Enota 1')");
        // Values of several parameters one after another, a text continued
        // in the second table, and deleted rows among them.
        for (int d = 0; d < 5; ++d) {
            const QString attr = QString("P%1").arg(d);
            const qint64 definition = Definition(attr, "1000", "R");
            for (int v = 0; v < 9; ++v) {
                const QString text = v == 4 ? QString(6000, QChar(u'č')) + "'konec" : QString("t%1-%2").arg(d).arg(v);
                const qint64 key = Value(definition, attr, v == 0 ? "0000" : "1000", v == 0 ? "" : QString("U%1").arg(v),
                                         text, nullptr, "R");
                if (v == 7)
                    P().Execute("update osys.PR107PAR set STAT_107 = '0' where SIFRA107 = :K", {{":K", key}});
            }
        }
    }

    // Every field of every value, in key order (a server gives the rows of
    // one statement in no particular order).
    static QStringList Rows(std::vector<TStoredValue> values)
    {
        std::sort(values.begin(), values.end(), [](const TStoredValue& a, const TStoredValue& b) { return a.Key < b.Key; });
        QStringList rows;
        for (const TStoredValue& v : values) {
            const TValueRecord& r = v.Record;
            rows << QStringList{QString::number(v.Key), QString::number(v.Version), QString::number(v.DefinitionKey),
                                v.Class, v.Attribute, v.First, v.Continues, r.Mask, r.User, r.OrgType, r.OrgCode,
                                r.Workstation, r.Application, r.Text,
                                QString::number(v.KeyHash == ValueKeyHash(v.Class, v.Attribute, r))}
                        .join('|');
        }
        return rows;
    }
    static QStringList Definitions(const TTarget& t)
    {
        QStringList rows;
        for (const TStoredDefinition& d : t.Definitions)
            rows << QString("%1|%2|%3|%4|%5").arg(d.Key).arg(d.Version).arg(d.Record.Class, d.Record.Attribute,
                                                                             d.Record.Mask);
        return rows;
    }
};

TEST_P(TargetReadDb, RangesOnConnectionsOfTheirOwnReadWhatOneConnectionReads)
{
    const TTarget one = ReadTarget(P(), 1);
    const QStringList rows = Rows(one.Values);
    ASSERT_EQ(rows.size(), 5 * 8);
    EXPECT_TRUE(std::any_of(one.Values.begin(), one.Values.end(), [](const TStoredValue& v) {
        return v.Continues == "D" && v.Record.Text.size() == 6006 && v.Record.Text.endsWith("'konec");
    }));
    EXPECT_FALSE(rows.join('\n').contains("|0\n"));  // every hash worked out as the index would
    for (int parts : {2, 3, 8}) {
        SCOPED_TRACE(parts);
        const quint64 before = P().Monitor().TotalCount();
        const TTarget many = ReadTarget(P(), parts);
        EXPECT_EQ(Rows(many.Values), rows);
        EXPECT_EQ(Definitions(many), Definitions(one));
        EXPECT_EQ(many.Users, one.Users);
        EXPECT_EQ(many.Units, one.Units);
        EXPECT_EQ(many.Fingerprint, one.Fingerprint);
        // Each range's statement shows in the connection's monitor, whichever connection ran it.
        int ranges = 0;
        const auto& records = P().Monitor().Records();
        for (auto it = records.end() - qsizetype(P().Monitor().TotalCount() - before); it != records.end(); ++it)
            ranges += it->Sql.contains("from osys.PR107PAR v");
        EXPECT_EQ(ranges, parts);
    }
}

TEST_P(TargetReadDb, ARangeItsOwnConnectionCannotReadIsReadOnTheFirst)
{
    using namespace TargetRead;
    const QStringList rows = Rows(ReadTarget(P(), 1).Values);
    TConnectionAlias missing = P().Alias();
    if (missing.Engine == TDbEngine::SQLite)
        missing.File += ".missing";
    else
        missing.Database += "_missing";
    TFingerprint other = ReadFingerprint(P());
    other.Parts[1] += 1;  // the same highest key, so the same ranges, but another state
    const struct {
        const char* Name;
        TConnectionAlias Alias;
        TFingerprint Expected;
    } cases[] = {{"not opened", missing, ReadFingerprint(P())}, {"another state", P().Alias(), other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSnapshot snapshot(P());
        TValueParts parts(c.Alias, c.Expected, 3);
        std::vector<TStoredValue> values;
        TSharedTexts shared;
        ReadValues(P(), parts.First(), shared, values);
        parts.Join(P(), values);
        snapshot.Commit();
        EXPECT_EQ(parts.ReadOnFirst(), 2);
        EXPECT_EQ(Rows(values), rows);
    }
}

TEST_P(TargetReadDb, ATransactionUnderWayIsReadWithWhatItWrote)
{
    const qint64 definition = Definition("NOV", "0000", "R");
    P().StartTransaction();
    const qint64 key = Value(definition, "NOV", "0000", "", "še ne potrjena", nullptr, "R");
    const TTarget inside = ReadTarget(P(), 3);
    EXPECT_TRUE(P().InTransaction());
    P().Rollback();
    const auto holds = [&](const TTarget& t) {
        return std::any_of(t.Values.begin(), t.Values.end(), [&](const TStoredValue& v) { return v.Key == key; });
    };
    EXPECT_TRUE(holds(inside));
    EXPECT_FALSE(holds(ReadTarget(P(), 3)));
}

INSTANTIATE_TEST_SUITE_P(Engines, TargetReadDb, AllEngines(), EngineTestName);

} // namespace
