/*
 * Runs the demo data seeding against real databases and judges the result by plain SQL counts.
 * DemoDatabase fills a fresh schema before each of its tests, which then look at sizes, mask
 * rules, planted irregularities, logins and client parameters. The later tests cover the ways in:
 * creating a file, resolving a name to a target, seeding a server, and being refused on a second
 * attempt. Figures turns a whole database into comparable text lines, so two databases, or one
 * before and after a call, can be compared as string lists.
 */
#include "DatabaseProvider.h"
#include "DemoData.h"
#include "Environment.h"
#include "IErrors.h"
#include "Login.h"
#include "NuvIni.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Starts at -1 so that a query returning no row cannot pass for a count of 0. The callback keeps
// the first column of the last row, which suits count queries because an aggregate without group
// by yields exactly one row.
int Count(TplDatabaseProvider& p, const QString& sql)
{
    int n = -1;
    p.Execute(sql, {}, [&](const QSqlQuery& q) { n = q.value(0).toInt(); });
    return n;
}

class DemoDatabase : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be checked
        // here before the database is used.
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        // The summary is kept so that tests can compare what Fill reports with what the tables
        // hold. The login tests below must use this same password.
        FSummary = DemoData::Fill(P(), "demo-geslo");
    }
    DemoData::TSummary FSummary;
};

TEST_P(DemoDatabase, HasRealisticSizes)
{
    // Definitions, classes and values have lower bounds, so the generator may grow; users, working
    // units and organisation nodes are fixed counts, and changing them means changing this test.
    EXPECT_GE(Count(P(), "select count(*) from osys.KA007PAR"), 2000);
    EXPECT_GE(Count(P(), "select count(distinct CLASS007) from osys.KA007PAR"), 40);
    EXPECT_GE(Count(P(), "select count(*) from osys.PR107PAR"), 20000);
    EXPECT_EQ(Count(P(), "select count(*) from osys.ISEC_USERS"), 200);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR131SP0"), 50);
    EXPECT_EQ(Count(P(), "select count(*) from osys.KR031ORG"), 20);
    // Ties the reported totals to the stored rows, so a row that is counted but not inserted, or
    // the reverse, shows up here.
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR"), FSummary.Values);
    EXPECT_EQ(Count(P(), "select count(*) from osys.KA007PAR"), FSummary.Definitions);
    // Every value has its audit row.
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107AUD"), FSummary.Values);
}

TEST_P(DemoDatabase, ValuesUseAllSixteenMasksAndKeepTheRules)
{
    // The mask has four positions of 0 or 1, which gives 2 x 2 x 2 x 2 = 16 combinations.
    EXPECT_EQ(Count(P(), "select count(distinct DEPEN107) from osys.PR107PAR"), 16);
    // Columns that a mask position does not govern are null; governed ones are filled.
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 1, 1) = '0' and USERDEF1 is not null"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 1, 1) = '1' and USERDEF1 is null"), 0);
    // Position 2 governs a pair of columns, so with a mask such as 1011 a value in either of them
    // already breaks the rule.
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 2, 1) = '0' and (TIP__X31 is not null or SIFRAX31 is not null)"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 3, 1) = '0' and WKSID107 is not null"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 4, 1) = '0' and APP__007 is not null"), 0);
    // Both organisation types occur, and some texts continue beyond the first column.
    EXPECT_GT(Count(P(), "select count(*) from osys.PR107PAR where TIP__X31 = 'U'"), 0);
    EXPECT_GT(Count(P(), "select count(*) from osys.PR107PAR where TIP__X31 = 'N'"), 0);
    EXPECT_GT(Count(P(), "select count(*) from osys.PR107PAR where CONT_107 = 'D'"), 0);
    // Ties the flag to the table of continued texts: the number of flagged values must equal the
    // number of rows there, so one continued value with two rest rows would upset the balance.
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where CONT_107 = 'D'"),
              Count(P(), "select count(*) from osys.PR107TXT"));
}

TEST_P(DemoDatabase, HasDeliberateInconsistencies)
{
    // Only active definitions count here, so a deleted one sharing class and attribute with an
    // active one is no duplicate. The subquery has the name x because PostgreSQL has traditionally
    // demanded one.
    EXPECT_GT(Count(P(), "select count(*) from (select CLASS007, ATTR_007 from osys.KA007PAR where STAT_007 = '1' "
                         "group by CLASS007, ATTR_007 having count(*) > 1) x"), 0);
    EXPECT_GT(Count(P(), "select count(*) from osys.ISEC_USERS where USERDEF1 is null"), 1);
    // Null codes are left out because group by puts all nulls into one group. With at least two
    // users lacking a code, that group alone would make this check pass without a real clash.
    EXPECT_GT(Count(P(), "select count(*) from (select USERDEF1 from osys.ISEC_USERS where USERDEF1 is not null "
                         "group by USERDEF1 having count(*) > 1) x"), 0);
}

TEST_P(DemoDatabase, AdministratorHasRight101AndThePlainUserHasNot)
{
    TLoginRecord admin, plain;
    // Both logins are asserted, since the rights compared below mean nothing in a record that no
    // successful login has filled.
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cAdminUser, "demo-geslo", &admin), TLoginResult::Ok);
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cPlainUser, "demo-geslo", &plain), TLoginResult::Ok);
    EXPECT_TRUE(admin.Rights.Has(DemoData::cRightUpdateParameters));
    EXPECT_FALSE(plain.Rights.Has(DemoData::cRightUpdateParameters));
    // Nobody else can log in: the other demo users have no password.
    EXPECT_EQ(Count(P(), "select count(*) from osys.ISEC_USERS where USERPSWD is not null"), 2);
}

TEST_P(DemoDatabase, ClientParametersAndTheDateRight)
{
    // The context receives a function that hands out the provider, not the provider itself. The
    // lambda captures the fixture, so the context must not outlive the test.
    const TIVardenEnvironmentContext context([this] { return &P(); });
    EXPECT_TRUE(context.GetBoolParam(446)) << "the date right matters in the demo";
    for (int number : {358, 683, 710})
        EXPECT_FALSE(context.GetStringParam(number).isEmpty()) << number;
    for (int number : {1695, 1725})
        EXPECT_FALSE(context.GetMultipleValues("Enabled", number).IsEmpty()) << number;
    TLoginRecord admin, plain;
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cAdminUser, "demo-geslo", &admin), TLoginResult::Ok);
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cPlainUser, "demo-geslo", &plain), TLoginResult::Ok);
    EXPECT_TRUE(admin.Rights.Has(QString(DemoData::cRightChangeDate)));
    EXPECT_FALSE(plain.Rights.Has(QString(DemoData::cRightChangeDate)));
    // Besides being granted to the administrator, the right must be defined exactly once; a
    // repeated definition row would fail here.
    EXPECT_EQ(Count(P(), "select count(*) from osys.ISEC_RIGHTDEF where RIGHT_ID = 'CanChangeDate'"), 1);
}

TEST_P(DemoDatabase, RefusesToFillTwice)
{
    // SetUp has already filled this database, so a single call is the second filling.
    EXPECT_THROW(DemoData::Fill(P(), "x"), EIError);
}

// Without this instantiation the parameterised tests above would have no engine to run on; each of
// them runs once per value from AllEngines.
INSTANTIATE_TEST_SUITE_P(Engines, DemoDatabase, AllEngines(), EngineTestName);

TEST(DemoFile, CreatesAFileAndRefusesAnExistingOne)
{
    // The directory and what was created in it are removed when this object goes out of scope, so
    // the test leaves no database behind.
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.db");
    const DemoData::TSummary s = DemoData::CreateFile(path, "geslo");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_GE(s.Definitions, 2000);
    EXPECT_THROW(DemoData::CreateFile(path, "geslo"), EIError);
    // The path is a new one, so an existing file cannot be the reason for the refusal; the empty
    // password is.
    EXPECT_THROW(DemoData::CreateFile(dir.filePath("other.db"), ""), EIError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other.db")));  // refused before the file is made
}

// --create-demo-db NAME: an alias of the connection file, or a file.
TEST(DemoTarget, AnAliasOfTheConnectionFileOrANewFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("NUV.INI");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Alias:DEMO_PG]\nDriver=PostgreSQL\nHost=db.example.org\nDatabase=nuv\nUser=qor\n\n"
            "[Alias:LOCAL]\nDriver=SQLite\nFile=local.db\n");
    // QFile buffers its writes, so the file is closed before Target reads it.
    f.close();
    const QString example = dir.filePath("example.ini");
    QFile e(example);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    // The alias section is commented out with semicolons, so this file can be read but defines no
    // alias, and DEMO must fall through to being a file name.
    e.write("[Database]\n;DefaultAlias=DEMO\n\n;[Alias:DEMO]\n;Driver=SQLite\n;File=/var/tmp/demo.db\n");
    e.close();
    // Each case gives the argument, the connection file and the expected engine and place.
    // Relative names have two bases: local.db comes from the connection file and resolves against
    // that file's directory, while demo.db from the argument resolves against the current
    // directory. The server alias sets no port, so its place shows PostgreSQL's default, 5432.
    struct TCase {
        const char* name;
        QString argument;
        QString iniPath;
        TDbEngine engine;
        QString place;
    } cases[] = {
        {"ServerAliasIgnoringCase", "demo_pg", ini, TDbEngine::PostgreSQL, "db.example.org:5432/nuv"},
        {"SqliteAlias", "LOCAL", ini, TDbEngine::SQLite, dir.filePath("local.db")},
        {"OtherNameIsAFile", "demo.db", ini, TDbEngine::SQLite, QDir::current().absoluteFilePath("demo.db")},
        {"PathIsAFile", dir.filePath("x.db"), ini, TDbEngine::SQLite, dir.filePath("x.db")},
        {"WithoutConnectionFileAnAliasNameIsAFile", "DEMO_PG", dir.filePath("missing.ini"), TDbEngine::SQLite,
         QDir::current().absoluteFilePath("DEMO_PG")},
        {"ExampleWithoutAliasesNamesAFile", "DEMO", example, TDbEngine::SQLite, QDir::current().absoluteFilePath("DEMO")},
    };
    for (const TCase& c : cases) {
        const TConnectionAlias target = DemoData::Target(c.argument, c.iniPath);
        EXPECT_EQ(target.Engine, c.engine) << c.name;
        EXPECT_EQ(DemoData::PlaceOf(target), c.place) << c.name;
    }
    // A connection file that cannot be read is reported, not taken for a file name.
    QFile broken(dir.filePath("broken.ini"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("[Alias:X]\nDriver=Oracle\n");
    broken.close();
    EXPECT_THROW(DemoData::Target("X", broken.fileName()), EConfigError);
}

// The figures a demo database is judged by: sizes, values per mask, users and
// rights, units, and the deliberate inconsistencies. None is zero in a demo.
struct TFigure {
    const char* name;
    const char* sql;
};
// Some figures are one count, others list rows. The lists carry an order by because their rows are
// joined into one text, and a different row order would read as a difference. In DuplicateValues,
// group by treats nulls as equal, so two active values with mask 0000 under one definition count
// as duplicates although their key columns are null.
const TFigure cFigures[] = {
    {"Definitions", "select count(*) from osys.KA007PAR"},
    {"Classes", "select count(distinct CLASS007) from osys.KA007PAR"},
    {"ValuesPerMask", "select DEPEN107, STAT_107, count(*) from osys.PR107PAR group by DEPEN107, STAT_107 order by DEPEN107, STAT_107"},
    {"TextRests", "select count(*) from osys.PR107TXT"},
    {"AuditRows", "select count(*) from osys.PR107AUD"},
    {"Users", "select count(*) from osys.ISEC_USERS"},
    {"UsersWithPassword", "select USERNAME from osys.ISEC_USERS where USERPSWD is not null order by USERNAME"},
    {"Rights", "select u.USERNAME, r.RIGHT_ID from osys.ISEC_RIGHTS r join osys.ISEC_USERS u on u.USER__ID = r.USER__ID "
               "order by u.USERNAME, r.RIGHT_ID"},
    {"WorkingUnits", "select count(*) from osys.PR131SP0"},
    {"OrganisationNodes", "select count(*) from osys.KR031ORG"},
    {"DuplicateDefinitions", "select count(*) from (select CLASS007, ATTR_007 from osys.KA007PAR where STAT_007 = '1' "
                             "group by CLASS007, ATTR_007 having count(*) > 1) x"},
    {"DuplicateValues", "select count(*) from (select SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007 "
                        "from osys.PR107PAR where STAT_107 = '1' group by SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, "
                        "WKSID107, APP__007 having count(*) > 1) x"},
    {"DeletedDefinitionsWithActiveValues", "select count(*) from osys.KA007PAR d where d.STAT_007 = '0' and exists "
                                           "(select 1 from osys.PR107PAR v where v.SIFRA007 = d.SIFRA007 and v.STAT_107 = '1')"},
    {"ValuesUnderAnotherDefinition", "select count(*) from osys.PR107PAR v join osys.KA007PAR d on d.SIFRA007 = v.SIFRA007 "
                                     "where d.CLASS007 <> v.CLASS007 or d.ATTR_007 <> v.ATTR_007"},
    {"UsersWithoutCode", "select count(*) from osys.ISEC_USERS where USERDEF1 is null"},
    {"ClashingUserCodes", "select count(*) from (select USERDEF1 from osys.ISEC_USERS where USERDEF1 is not null "
                          "group by USERDEF1 having count(*) > 1) x"},
};

// One line per figure, "name: row; row", each row its columns joined by ",".
QStringList Figures(TplDatabaseProvider& p)
{
    QStringList lines;
    for (const TFigure& f : cFigures) {
        QStringList rows;
        p.Execute(f.sql, {}, [&](const QSqlQuery& q) {
            QStringList cells;
            // The column count comes from the result itself, so one reader serves single counts
            // and multi-column lists alike. A null column becomes an empty cell.
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(',');
        });
        // A row 1000, 1, 37 becomes "ValuesPerMask: 1000,1,37". Passing both texts in one arg call
        // keeps a percent sign in the data from being taken as a placeholder.
        lines << QString("%1: %2").arg(f.name, rows.join("; "));
    }
    return lines;
}

TEST(DemoServer, SeedingAnEmptyServerDatabaseGivesWhatTheSqliteDemoHolds)
{
    if (!PostgresConfigured())
        GTEST_SKIP() << "no PostgreSQL server was started for this run";
    TTestDatabase server(TDbEngine::PostgreSQL);
    QTemporaryDir dir;
    const QString ini = dir.filePath("NUV.INI");
    // This is a copy, so renaming it leaves the alias held by the test database as it was.
    TConnectionAlias alias = server.Alias();
    alias.Name = "DEMO_PG";
    // The alias is written out so that Target finds the server by name in a connection file, as it
    // would for a typed argument.
    TNuvIni::WriteAlias(ini, alias);

    const TConnectionAlias onServer = DemoData::Target("DEMO_PG", ini);
    ASSERT_EQ(onServer.Engine, TDbEngine::PostgreSQL);
    const DemoData::TSummary s = DemoData::CreateOn(onServer, "geslo");
    // This path matches no alias in the same connection file, so it resolves to a SQLite file.
    const TConnectionAlias inFile = DemoData::Target(dir.filePath("demo.db"), ini);
    const DemoData::TSummary f = DemoData::CreateOn(inFile, "geslo");

    const int summary[][2] = {{s.Definitions, f.Definitions}, {s.Classes, f.Classes}, {s.Values, f.Values},
                              {s.Users, f.Users}, {s.WorkingUnits, f.WorkingUnits},
                              {s.OrganisationNodes, f.OrganisationNodes}};
    for (const auto& pair : summary)
        EXPECT_EQ(pair[0], pair[1]);

    TplDatabaseProvider sqlite(inFile);
    const QStringList expected = Figures(sqlite);
    const QStringList actual = Figures(server.Provider());
    // Sizes are asserted first because the loop indexes both lists.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i], expected[i]);
        // The ending ": 0" means a count of zero and ": " a list without rows. "Users: 200"
        // passes, since its last zero does not follow the colon and space directly.
        EXPECT_FALSE(expected[i].endsWith(": 0") || expected[i].endsWith(": ")) << expected[i].toStdString();
    }
    // The figures name the users with a password but do not test it, so a real login shows that
    // the one given to CreateOn works on the server.
    TLoginRecord admin;
    EXPECT_EQ(Login::Authenticate(server.Provider(), DemoData::cAdminUser, "geslo", &admin), TLoginResult::Ok);
}

// Uses the engine fixture without a filled database, because the test does the first seeding
// itself through CreateOn.
class DemoSeedingAgain : public TEngineTest {};

TEST_P(DemoSeedingAgain, IsRefusedAndChangesNothing)
{
    DemoData::CreateOn(Db().Alias(), "geslo");
    // Equal counts could hide rows that were deleted and inserted again, so the highest keys are
    // recorded too. The administrator's stored password is added because the figures would not
    // show it being overwritten.
    auto snapshot = [this] {
        QStringList lines = Figures(P());
        P().Execute("select (select max(SIFRA007) from osys.KA007PAR), (select max(SIFRA107) from osys.PR107PAR), "
                    "(select max(USER__ID) from osys.ISEC_USERS)", {},
                    [&](const QSqlQuery& q) { lines << q.value(0).toString() + "," + q.value(1).toString() + "," + q.value(2).toString(); });
        P().Execute("select USERPSWD from osys.ISEC_USERS where USERNAME = :N", {{":N", DemoData::cAdminUser}},
                    [&](const QSqlQuery& q) { lines << q.value(0).toString(); });
        return lines;
    };
    const QStringList before = snapshot();
    // A different password is used so that a partial second seeding which replaced it would change
    // the snapshot.
    EXPECT_THROW(DemoData::CreateOn(Db().Alias(), "drugo-geslo"), EIError);
    EXPECT_EQ(snapshot(), before);

    // Refused before the schema is touched: a database of an older build is
    // not upgraded on the way.
    P().Execute("delete from osys.QOR_SCHEMA where VERSION = :V", {{":V", Schema::LatestVersion()}});
    EXPECT_THROW(DemoData::CreateOn(Db().Alias(), "geslo"), EIError);
    EXPECT_EQ(Schema::CurrentVersion(P()), Schema::LatestVersion() - 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoSeedingAgain, AllEngines(), EngineTestName);
} // namespace
