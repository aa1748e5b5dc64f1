/*
 * Checks that the schema is created, upgraded and guarded correctly on each engine that AllEngines
 * gives. Upgrades are tried by working backwards: a test creates the newest schema, removes what a
 * later step added together with the version rows from that step on, and calls Schema::Ensure
 * again. Schema::CurrentVersion then has to show the older number before the upgrade and the
 * latest one after it. A last test, for PostgreSQL alone, lets a role without the right to create
 * work in a schema that was made for it.
 */
#include "DatabaseProvider.h"
#include "IErrors.h"
#include "Passwords.h"
#include "Schema.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Gives a table's column names in their order, without reading a row: the condition is never true,
// but the result still describes its fields. The table name is joined into the text because an
// identifier cannot be bound. Upper case evens out PostgreSQL, which reports unquoted names in
// lower case.
QStringList Columns(TplDatabaseProvider& p, const QString& table)
{
    auto q = p.CreateQuery();
    q->SetSQL("select * from osys." + table + " where 1 = 0");
    q->Open();
    QStringList names;
    for (const QString& n : q->FieldNames())
        names << n.toUpper();
    return names;
}

struct TTableCase {
    const char* table;
    QStringList columns;
};

class SchemaTables : public TEngineTest {};

TEST_P(SchemaTables, HaveExactlyTheirColumns)
{
    Schema::Ensure(P());
    // The lists are compared with their order and length, so an added, missing or moved column
    // fails the test. A new column must be entered here at its real position.
    const TTableCase cases[] = {
        {"KA007PAR", {"SIFRA007", "CLASS007", "ATTR_007", "DEPEN007", "DESC_007", "DESCL007", "STAT_007", "APP__007",
                      "USER_IPL", "DATUMIPL", "VER__007"}},
        {"PR107PAR", {"SIFRA107", "SIFRA007", "CLASS007", "ATTR_007", "DEPEN107", "USERDEF1", "TIP__X31", "SIFRAX31",
                      "WKSID107", "APP__007", "VAL1_107", "CONT_107", "STAT_107", "VER__107"}},
        {"ISEC_USERS", {"USER__ID", "USERNAME", "USERDEF1", "USERDEF2", "USERPSWD", "USERACCC", "USERENAB", "USERADMI",
                        "USERLACC"}},
        {"PR131SP0", {"SIFRA131", "NAME_131", "SIFRA031", "STAT_131"}},
        {"KR031ORG", {"SIFRA031", "NAME_031", "PARENT31", "STAT_031"}},
        {"ISEC_RIGHTS", {"USER__ID", "RIGHT_ID"}},
        {"QOR_HISTORY", {"SIFRAHIS", "TABLEHIS", "KEY__HIS", "KIND_HIS", "USER_IPL", "DATUMIPL", "CHNG_HIS",
                         "NOTE_HIS"}},
    };
    for (const TTableCase& c : cases)
        EXPECT_EQ(Columns(P(), c.table), c.columns) << c.table;
}

TEST_P(SchemaTables, CreationIsIdempotentAndVersioned)
{
    // A database without the version table answers 0 instead of throwing.
    EXPECT_EQ(Schema::CurrentVersion(P()), 0);
    Schema::Ensure(P());
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion());
    P().Execute("insert into osys.KA007PAR (CLASS007, ATTR_007, STAT_007) values ('C', 'A', '1')");
    Schema::Ensure(P());  // again, on a database with data
    int versions = 0, rows = 0;
    P().Execute("select count(*) from osys.QOR_SCHEMA", {}, [&](const QSqlQuery& q) { versions = q.value(0).toInt(); });
    P().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { rows = q.value(0).toInt(); });
    // Each version leaves one row, so the row count equals the latest version. A second run that
    // recorded its steps again would give more.
    EXPECT_EQ(versions, Schema::LatestVersion());
    EXPECT_EQ(rows, 1);
}

TEST_P(SchemaTables, NewerSchemaIsRefused)
{
    Schema::Ensure(P());
    // Pretends that a newer program has upgraded this database. Ensure must then throw and not go
    // on with a schema it does not know.
    P().Execute("insert into osys.QOR_SCHEMA (VERSION) values (:V)", {{":V", Schema::LatestVersion() + 1}});
    EXPECT_THROW(Schema::Ensure(P()), EDatabaseError);
}

TEST_P(SchemaTables, StatusDefaultsToActive)
{
    Schema::Ensure(P());
    // The status is left out on purpose, so the value read below can come only from the column's
    // default.
    P().Execute("insert into osys.KA007PAR (CLASS007, ATTR_007) values ('C', 'A')");
    QString stat;
    P().Execute("select STAT_007 from osys.KA007PAR", {}, [&](const QSqlQuery& q) { stat = q.value(0).toString(); });
    EXPECT_EQ(stat, "1");
}

TEST_P(SchemaTables, HoldsDataWhenAnyTableHasARow)
{
    struct TCase {
        const char* name;
        // False leaves the database without a schema, and the question must still be answered with
        // false rather than an error.
        bool ensure;
        const char* insert;  // nullptr: nothing
        bool holds;
    } cases[] = {
        {"NoSchema", false, nullptr, false},
        {"EmptySchema", true, nullptr, false},
        {"OneDefinition", true, "insert into osys.KA007PAR (CLASS007, ATTR_007) values ('C', 'A')", true},
        {"OneUser", true, "insert into osys.ISEC_USERS (USERNAME) values ('X')", true},
        {"OneWorkingUnit", true, "insert into osys.PR131SP0 (SIFRA131, NAME_131) values ('1', 'Enota')", true},
        {"OneOrganisationNode", true, "insert into osys.KR031ORG (SIFRA031, NAME_031) values ('ZD', 'Dom')", true},
        {"OneSocialRegisterEntry", true, "insert into osys.KR101SOC (SIFRA101, NAME_101) values ('1', 'Oseba')", true},
    };
    for (const TCase& c : cases) {
        // A new database for each case, so a row from an earlier case cannot make a later one
        // true.
        TTestDatabase db(GetParam());
        if (c.ensure)
            Schema::Ensure(db.Provider());
        if (c.insert)
            db.Provider().Execute(c.insert);
        EXPECT_EQ(Schema::HoldsData(db.Provider()), c.holds) << c.name;
        // Asking creates nothing.
        if (!c.ensure) {
            EXPECT_EQ(Schema::CurrentVersion(db.Provider()), 0) << c.name;
        }
    }
}

// Lists the indexes of the osys schema from the engine's own catalogue. SQLite keeps one
// sqlite_master for each attached database, hence the prefix, while PostgreSQL has one view that
// is filtered by schema. Names are put in upper case so that one spelling fits both.
QStringList IndexNames(TplDatabaseProvider& p)
{
    const QString sql = p.Engine() == TDbEngine::SQLite
                            ? "select name from osys.sqlite_master where type = 'index'"
                            : "select indexname from pg_indexes where schemaname = 'osys'";
    QStringList names;
    p.Execute(sql, {}, [&](const QSqlQuery& q) { names << q.value(0).toString().toUpper(); });
    return names;
}

// A database made by an older build gets the indexes of the consistency
// counts on its next connection; a new one has them from the start.
TEST_P(SchemaTables, CheckIndexesComeWithVersionFour)
{
    Schema::Ensure(P());
    for (const char* index : {"IX_PR107PAR_CHECK", "IX_KA007PAR_CHECK"})
        EXPECT_TRUE(IndexNames(P()).contains(index)) << index;

    P().Execute("drop index osys.IX_PR107PAR_CHECK");
    P().Execute("drop index osys.IX_KA007PAR_CHECK");
    // Removing the rows from 4 upwards leaves 3 as the highest version. Ensure then runs step 4
    // and also the later steps, whose tables and columns are still there, so those steps have to
    // accept what already exists.
    P().Execute("delete from osys.QOR_SCHEMA where VERSION >= 4");
    // Without this premise the upgrade below could do nothing and the test would prove nothing.
    ASSERT_EQ(Schema::CurrentVersion(P()), 3);
    Schema::Ensure(P());
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion());
    for (const char* index : {"IX_PR107PAR_CHECK", "IX_KA007PAR_CHECK"})
        EXPECT_TRUE(IndexNames(P()).contains(index)) << index;
    // Extended statistics exist only in PostgreSQL. The name is in lower case here because the
    // catalogue stores unquoted names that way.
    if (P().Engine() == TDbEngine::PostgreSQL) {
        int statistics = 0;
        P().Execute("select count(*) from pg_statistic_ext where stxname = 'st_pr107par_check'", {},
                    [&](const QSqlQuery& q) { statistics = q.value(0).toInt(); });
        EXPECT_EQ(statistics, 1);
    }
}

// The history table and its index come with version six, also to a database
// of an older build; its key is generated and its texts have no length limit.
TEST_P(SchemaTables, HistoryTableComesWithVersionSix)
{
    Schema::Ensure(P());
    // Both engines drop a table's indexes with it, so the index found below was made again by the
    // upgrade.
    P().Execute("drop table osys.QOR_HISTORY");
    P().Execute("delete from osys.QOR_SCHEMA where VERSION >= 6");
    ASSERT_EQ(Schema::CurrentVersion(P()), 5);
    Schema::Ensure(P());
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion());
    EXPECT_TRUE(IndexNames(P()).contains("IX_QOR_HISTORY_ROW"));
    // A letter outside ASCII that takes two bytes in UTF-8, so 100000 characters become 200000
    // bytes. This shows a length limit as well as a wrong encoding.
    const QString text(100000, QChar(0x017E));
    qint64 first = 0, second = 0;
    // Runs the same insert twice and stores the keys through the pointers, so that the two
    // generated keys can be compared.
    for (qint64* key : {&first, &second})
        *key = P().InsertReturningKey("insert into osys.QOR_HISTORY (TABLEHIS, KEY__HIS, KIND_HIS, USER_IPL, DATUMIPL, CHNG_HIS)\n"
                                      "values ('osys.KA007PAR', '1', 'U', 'ADMIN', :W, :H) returning SIFRAHIS",
                                      {{":W", P().Dialect().DateTimeToDb(QDateTime::fromString("2026-01-02 03:04:05", Qt::ISODate))},
                                       {":H", text}});
    EXPECT_GT(second, first);
    QString stored;
    QDateTime when;
    P().Execute("select CHNG_HIS, DATUMIPL from osys.QOR_HISTORY where SIFRAHIS = :K", {{":K", second}},
                [&](const QSqlQuery& q) {
                    stored = q.value(0).toString();
                    // The time passes through the dialect both when written and when read, because
                    // the engines do not share one form for it. The comparison below shows that
                    // nothing is lost down to the second.
                    when = P().Dialect().DateTimeFromDb(q.value(1));
                });
    // Compared inside EXPECT_TRUE so that a failure prints the length and not two texts of 100000
    // characters.
    EXPECT_TRUE(stored == text) << stored.size();
    EXPECT_EQ(when.toString("yyyy-MM-dd HH:mm:ss"), "2026-01-02 03:04:05");
    // The history rows are the only data in this database, so they alone are enough for it to
    // count as holding data.
    EXPECT_TRUE(Schema::HoldsData(P()));
}

// A database of an older build gets the row versions on its next connection:
// its rows start at 0 and new rows get 0 as well.
TEST_P(SchemaTables, RowVersionsComeWithVersionSeven)
{
    Schema::Ensure(P());
    // These rows are written before the columns are dropped, so they play the part of data from
    // the older build.
    P().Execute("insert into osys.KA007PAR (CLASS007, ATTR_007) values ('C', 'A')");
    P().Execute("insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107) values (1, 'C', 'A', '0000')");
    P().Execute("alter table osys.KA007PAR drop column VER__007");
    P().Execute("alter table osys.PR107PAR drop column VER__107");
    P().Execute("delete from osys.QOR_SCHEMA where VERSION >= 7");
    ASSERT_EQ(Schema::CurrentVersion(P()), 6);
    // Confirms that the column is really gone. Otherwise the zeros below could come from the first
    // creation.
    ASSERT_FALSE(Columns(P(), "KA007PAR").contains("VER__007"));
    Schema::Ensure(P());
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion());
    P().Execute("insert into osys.KA007PAR (CLASS007, ATTR_007) values ('C', 'B')");
    P().Execute("insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107) values (1, 'C', 'B', '0000')");
    for (const char* sql : {"select VER__007 from osys.KA007PAR", "select VER__107 from osys.PR107PAR"}) {
        QStringList versions;
        P().Execute(sql, {}, [&](const QSqlQuery& q) { versions << q.value(0).toString(); });
        // One row from before the upgrade and one from after it. A null would read as an empty
        // text, so this also shows that the old rows were filled in.
        EXPECT_EQ(versions, QStringList({"0", "0"})) << sql;
    }
    // The step runs again over columns that are there (an older step re-run).
    P().Execute("delete from osys.QOR_SCHEMA where VERSION >= 7");
    // Only the version rows were removed this time, so the step finds its columns in place and
    // must not try to add them a second time.
    EXPECT_NO_THROW(Schema::Ensure(P()));
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion());
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaTables, AllEngines(), EngineTestName);

// A login role of the test server for one test, dropped again afterwards.
class TServerRole {
public:
    // Roles belong to the whole server and not to one database, so the process number keeps test
    // programs running at the same time apart. The drop comes first because an earlier run with
    // the same number may have left its role behind.
    TServerRole()
        : FName(QString("qor_plain_%1").arg(QCoreApplication::applicationPid())), FPassword(Passwords::Generate(20))
    {
        TestServer::ExecuteOnMaintenanceDatabase("drop role if exists " + FName);
        // A role's password cannot be a bound value; it is generated letters and digits.
        TestServer::ExecuteOnMaintenanceDatabase(QString("create role %1 login password '%2'").arg(FName, FPassword));
    }
    // An exception must not leave a destructor, so a failed drop is ignored. The constructor
    // removes such a leftover if the name comes up again.
    ~TServerRole()
    {
        try {
            TestServer::ExecuteOnMaintenanceDatabase("drop role if exists " + FName);
        } catch (...) {
        }
    }
    const QString& Name() const { return FName; }
    // Connects as this role; the password goes to the driver through the
    // environment, as PGPASSWORD does for the programs.
    std::unique_ptr<TplDatabaseProvider> Connect(TConnectionAlias alias) const
    {
        // The alias is a copy, so the caller's own keeps its user.
        alias.User = FName;
        // The variable holds for the whole process, so the administrator's password is put back
        // whether the connection succeeds or throws. Later connections would otherwise use this
        // role's password.
        const QByteArray admin = qgetenv("PGPASSWORD");
        qputenv("PGPASSWORD", FPassword.toUtf8());
        std::unique_ptr<TplDatabaseProvider> provider;
        try {
            provider = std::make_unique<TplDatabaseProvider>(alias);
        } catch (...) {
            qputenv("PGPASSWORD", admin);
            throw;
        }
        qputenv("PGPASSWORD", admin);
        return provider;
    }

private:
    QString FName;
    QString FPassword;
};

// An administrator creates the schema once; a user who may only read and
// write its tables then connects and works without any right to create.
TEST(SchemaOnPostgreSQL, APlainUserWorksInASchemaThatAnAdministratorCreated)
{
    if (!PostgresConfigured())
        GTEST_SKIP() << "no PostgreSQL server was started for this run";
    // Locals are destroyed in reverse order, so the database and the rights granted in it go
    // first. PostgreSQL refuses to drop a role that still holds rights.
    TServerRole role;  // outlives the database, so it can be dropped
    TTestDatabase db(TDbEngine::PostgreSQL);
    Schema::Ensure(db.Provider());
    // Rights on "all tables" and "all sequences" cover just those that exist at that moment, so
    // the grants have to follow Schema::Ensure. Usage of the schema is needed as well, since table
    // rights alone do not open it.
    const char* const grants[] = {
        "grant usage on schema osys to %1",
        "grant select, insert, update, delete on all tables in schema osys to %1",
        "grant usage on all sequences in schema osys to %1",
    };
    for (const char* grant : grants)
        db.Provider().Execute(QString(grant).arg(role.Name()));

    std::unique_ptr<TplDatabaseProvider> plain = role.Connect(db.Alias());
    // The schema is already at the latest version, so Ensure has to find this out by reading and
    // must not send a statement that needs the right to create.
    EXPECT_NO_THROW(Schema::Ensure(*plain));
    const qint64 key = plain->InsertReturningKey(
        "insert into osys.KA007PAR (CLASS007, ATTR_007) values (:C, :A) returning SIFRA007", {{":C", "C"}, {":A", "A"}});
    EXPECT_GT(key, 0);
    // Execute returns the number of rows changed, so 1 shows that the update found the row just
    // inserted.
    EXPECT_EQ(plain->Execute("update osys.KA007PAR set STAT_007 = '0' where SIFRA007 = :K", {{":K", key}}), 1);
    EXPECT_TRUE(Schema::HoldsData(*plain));
    // The premise: this user may not create anything.
    EXPECT_THROW(plain->Execute("create table osys.NOT_ALLOWED (X integer)"), EDatabaseError);
    // Closes this connection before the database goes, since PostgreSQL does not normally drop a
    // database that still has sessions.
    plain.reset();
}
} // namespace
