// The writes of a parameter across its rows, on both engines: a definition
// save checked against the values it saw, values written only where a column
// changes, and the duplicate check that two connections cannot race past.
#include "Brokers.h"
#include "DatabaseProvider.h"
#include "Login.h"
#include "ParameterWrites.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <atomic>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

namespace {

class ParameterWritesTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        // The login is shared beyond this object, so it is set anew for each test and TearDown
        // takes it back, or it would carry over into the next one.
        TLoginRecord login;
        login.UserName = "ADMIN";
        login.LoggedIn = true;
        Login::SetCurrent(login);
    }
    void TearDown() override
    {
        Login::Logout();
        TEngineTest::TearDown();
    }
    // The test object serves as owner: what NewObject(this) hands out must be given back by
    // ReleaseBy(this), and the key is read before that.
    qint64 Definition(const QString& attribute, const QString& mask = "1111")
    {
        TbpParamDefinition broker(P());
        TplPerObject* d = broker.NewObject(this);
        d->SetFieldText("CLASS007", "TEST.PISANJE");
        d->SetFieldText("ATTR_007", attribute);
        d->SetFieldText("DEPEN007", mask);
        d->SaveData();
        const qint64 key = d->Key();
        d->ReleaseBy(this);
        return key;
    }
    // The new value is built on its loaded definition, so the definition is held until the value
    // is saved and released. Callers pair mask 0000 with an empty station and 0010 with a named
    // one.
    qint64 Value(qint64 definition, const QString& mask, const QString& station)
    {
        TbpParamDefinition definitions(P());
        TplPerObject* d = definitions.GetByCode(this, QString::number(definition));
        TboParamValue* v = TbpParamValue(P()).NewObject(this, *d);
        v->SetFieldText("DEPEN107", mask);
        v->SetFieldText("WKSID107", station);
        v->SetParamValue("v");
        v->SaveData();
        const qint64 key = v->Key();
        v->ReleaseBy(this);
        d->ReleaseBy(this);
        return key;
    }
    // Names of tables and columns cannot be bound as parameters, so they are put into the text and
    // only the key is bound. A null column and a missing row both give an empty text.
    QString Stored(const char* table, const char* keyField, qint64 key, const char* field)
    {
        QString text;
        P().Execute(QString("select %1 from osys.%2 where %3 = :K").arg(field, table, keyField), {{":K", key}},
                    [&](const QSqlQuery& q) { text = q.value(0).toString(); });
        return text;
    }
    QString Value107(qint64 key, const char* field) { return Stored("PR107PAR", "SIFRA107", key, field); }
};

TEST_P(ParameterWritesTest, ADefinitionSaveIsCheckedAgainstTheValuesItSaw)
{
    struct TCase {
        const char* name;
        const char* sql;  // what another workstation did after the values were seen; :K its subject
        // Tells which key :K takes: the definition's for the insert, which copies its columns from
        // there, or that of the value named other.
        bool onDefinition;
        bool refused;
    } cases[] = {
        {"NothingChanged", "update osys.PR107PAR set VAL1_107 = VAL1_107 where SIFRA107 = :K", false, false},
        {"ValueAdded",
         "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, VAL1_107, STAT_107)\n"
         "select SIFRA007, CLASS007, ATTR_007, '0000', 'x', '1' from osys.KA007PAR where SIFRA007 = :K",
         true, true},
        {"ValueChanged", "update osys.PR107PAR set VER__107 = VER__107 + 1 where SIFRA107 = :K", false, true},
        {"ValueDeleted", "update osys.PR107PAR set STAT_107 = '0', VER__107 = VER__107 + 1 where SIFRA107 = :K",
         false, true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString attribute = QString("VIDENO_%1").arg(++n);
        const qint64 d = Definition(attribute);
        const qint64 kept = Value(d, "0000", ""), other = Value(d, "0010", "P1");
        // The snapshot must be taken before the foreign statement runs. An added row or a raised
        // VER__107 then refuses the save, while writing VAL1_107 back onto itself leaves the
        // version alone and passes.
        const ParameterWrites::TStoredValues seen = ParameterWrites::StoredValuesOf(P(), d);
        ASSERT_EQ(seen.size(), 2u);
        P().Execute(c.sql, {{":K", c.onDefinition ? d : other}});

        TbpParamDefinition broker(P());
        // Loaded after the foreign statement, so the definition itself is current and a refusal
        // can only come from the values.
        auto* definition = static_cast<TboParamDefinition*>(broker.GetByCode(this, QString::number(d)));
        definition->SetFieldText("ATTR_007", attribute + "_NOVO");
        bool refused = false;
        try {
            ParameterWrites::SaveDefinitionWithValues(*definition, seen);
        } catch (const EConcurrentChange&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);
        // A refusal writes nothing and leaves the edit in the object.
        EXPECT_EQ(Stored("KA007PAR", "SIFRA007", d, "ATTR_007"), c.refused ? attribute : attribute + "_NOVO");
        // The other workstation did not touch this value, so it shows whether the new name reached
        // the values together with the definition or not at all.
        EXPECT_EQ(Value107(kept, "ATTR_007"), c.refused ? attribute : attribute + "_NOVO");
        EXPECT_EQ(definition->GetFieldText("ATTR_007"), attribute + "_NOVO");
        EXPECT_EQ(definition->IsModified(), c.refused);
        definition->ReleaseBy(this);
    }
}

TEST_P(ParameterWritesTest, OnlyValuesWhoseColumnsChangeAreWritten)
{
    const qint64 d = Definition("NESPREMENJENE", "0010");
    const qint64 a = Value(d, "0000", ""), b = Value(d, "0010", "P1"), c = Value(d, "0010", "P2");
    TbpParamDefinition broker(P());
    auto* definition = static_cast<TboParamDefinition*>(broker.GetByCode(this, QString::number(d)));
    definition->SetFieldText("DESC_007", "nov opis");
    definition->SetFieldText("DEPEN007", "0000");
    // The braces name the values to delete along with the save; both end with STAT_107 at 0. Value
    // a keeps version 0 although the definition's description and mask change, since neither
    // alters a column of that value.
    ParameterWrites::SaveDefinitionWithValues(*definition, ParameterWrites::StoredValuesOf(P(), d), {b, c});
    definition->ReleaseBy(this);
    EXPECT_EQ(Value107(a, "VER__107"), "0");
    EXPECT_EQ(Value107(b, "STAT_107"), "0");
    EXPECT_EQ(Value107(c, "STAT_107"), "0");
    EXPECT_EQ(Stored("KA007PAR", "SIFRA007", d, "VER__007"), "1");
}

// Two connections give two new values the same environment at the same moment:
// at most one lands, the other meets it in its check.
TEST_P(ParameterWritesTest, TheDuplicateCheckCannotBeRaced)
{
    const qint64 d = Definition("TEKMA", "0010");
    const int rounds = 15;
    std::barrier start(2);
    std::atomic<int> saved{0};
    const auto writer = [&] {
        // Each thread opens its own connection, because a Qt database connection is to be used
        // only from the thread that created it.
        std::unique_ptr<TplDatabaseProvider> p = Db().Connect();
        TbpParamDefinition definitions(*p);
        const int owner = 0;
        TplPerObject* definition = definitions.GetByCode(&owner, QString::number(d));
        for (int round = 0; round < rounds; ++round) {
            TboParamValue* v = TbpParamValue(*p).NewObject(&owner, *definition);
            v->SetFieldText("DEPEN107", "0010");
            v->SetFieldText("WKSID107", QString("P%1").arg(round));
            v->SetParamValue("x");
            // Both threads prepare their value first and meet here, so that the two SaveValue
            // calls of a round overlap as closely as possible.
            start.arrive_and_wait();
            // An exception leaving a thread function would end the program, so a database error is
            // caught and the loop goes on; leaving the loop early would also strand the other
            // thread at the barrier.
            try {
                if (ParameterWrites::SaveValue(*v).Passed())
                    ++saved;
            } catch (const EDatabaseError&) {
                // A lock the engine gave up on is a refusal too.
            }
            v->ReleaseBy(&owner);
        }
        definition->ReleaseBy(&owner);
    };
    std::thread first(writer), second(writer);
    first.join();
    second.join();
    int duplicates = 0;
    P().Execute("select WKSID107 from osys.PR107PAR where SIFRA007 = :K and STAT_107 = '1'\n"
                "group by WKSID107 having count(*) > 1",
                {{":K", d}}, [&](const QSqlQuery&) { ++duplicates; });
    EXPECT_EQ(duplicates, 0);
    // There are 30 attempts on 15 stations. Without duplicates at most 15 can stand, so at least
    // 15 saved means exactly one success per round.
    EXPECT_GE(saved.load(), rounds);
}

INSTANTIATE_TEST_SUITE_P(Engines, ParameterWritesTest, AllEngines(), EngineTestName);

} // namespace
