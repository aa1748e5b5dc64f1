/*
 * Checks that a database copied from a demo template is as good as one filled directly, and that
 * broken or outdated templates are replaced. The first tests cover the key, the summary text and
 * the cache folder without a test database. The DemoTemplateTest cases run once per engine,
 * comparing copies with fresh fills or with each other through Count and Checksum. Templates
 * outlive a single test, so a test that damages or remakes one uses a password no other test here
 * has.
 */
#include "DatabaseProvider.h"
#include "DemoData.h"
#include "DemoTemplate.h"
#include "IErrors.h"
#include "Login.h"
#include "Schema.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// The tests that only read a template share this password, and with it one template per engine.
const QString cPassword = QStringLiteral("Predloga.Geslo-7");

// Every table of the schema.
const char* const cTables[] = {"QOR_SCHEMA", "KA007PAR", "PR107PAR", "PR107TXT", "PR107AUD", "ISEC_USERS",
                               "ISEC_RIGHTS", "KR031ORG", "PR131SP0", "KR101SOC", "KA008DOD", "KA009SYS",
                               "ISEC_RIGHTDEF", "PA101PAC", "KR029PO0", "PR121RE0", "KA011NHC", "KA021Q21",
                               "PR231PRE", "PR120STA", "PR537VPR", "KR140SOL", "KR141RAZ", "PR150ZOB", "ST150KEP"};

// Tables compared row by row, in key order. Two fills differ only in the
// time stamps (taken from the clock) and the password hashes (salted).
struct TChecked {
    const char* Table;
    // Must put the rows in one definite order, since the checksum depends on the sequence in which
    // they arrive.
    const char* Order;
};
const TChecked cChecked[] = {{"KA007PAR", "SIFRA007"}, {"PR107PAR", "SIFRA107"}, {"PR107TXT", "SIFRA107"},
                             {"ISEC_USERS", "USER__ID"}, {"ISEC_RIGHTS", "USER__ID, RIGHT_ID"},
                             {"KR031ORG", "SIFRA031"},   {"PA101PAC", "SIFRA101"}};

int Count(TplDatabaseProvider& p, const QString& table, const QString& where = {})
{
    // Stays -1 if no row comes back, so that is not mistaken for an empty table.
    int n = -1;
    p.Execute(QString("select count(*) from osys.%1%2").arg(table, where.isEmpty() ? QString() : " where " + where), {},
              [&](const QSqlQuery& q) { n = q.value(0).toInt(); });
    return n;
}

QByteArray Checksum(TplDatabaseProvider& p, const TChecked& t)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    p.Execute(QString("select * from osys.%1 order by %2").arg(t.Table, t.Order), {}, [&](const QSqlQuery& q) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            // PostgreSQL reports unquoted column names in lower case, so names are brought to one
            // case before the comparison and the hash.
            const QString name = r.fieldName(i).toUpper();
            if (name == "DATUMIPL" || name == "USERPSWD")
                continue;
            // The name and the 0x1f separator keep neighbouring fields apart: without them "ab"
            // then "c" would hash like "a" then "bc". A null and an empty text do hash alike.
            hash.addData((name + '=' + q.value(i).toString() + QChar(0x1f)).toUtf8());
        }
        hash.addData("\n");
    });
    return hash.result().toHex();
}

// Compares all six counters at once and shows them readably when a test fails.
QString Text(const DemoData::TSummary& s)
{
    return DemoTemplate::SummaryText(s);
}

TEST(DemoTemplateKey, EveryPartThatDecidesTheDataChangesTheKey)
{
    // Each case below differs from this base in one part only, so an equal key points at the part
    // that was left out of the digest.
    const DemoTemplate::TKeyParts base{7, "geslo", 1, "lib.a|100|5"};
    const struct {
        const char* name;
        DemoTemplate::TKeyParts parts;
    } cases[] = {
        {"schema version", {8, "geslo", 1, "lib.a|100|5"}},
        {"password", {7, "Geslo", 1, "lib.a|100|5"}},
        {"seed", {7, "geslo", 2, "lib.a|100|5"}},
        {"build", {7, "geslo", 1, "lib.a|100|6"}},
    };
    for (const auto& c : cases)
        EXPECT_NE(DemoTemplate::Key(c.parts), DemoTemplate::Key(base)) << c.name;
    // The key must depend on the values alone, or a second test program would not find the first
    // one's template.
    EXPECT_EQ(DemoTemplate::Key(base), DemoTemplate::Key(DemoTemplate::TKeyParts(base)));
    EXPECT_FALSE(DemoTemplate::Key(base).contains("geslo")) << "the key names files and databases";

    const DemoTemplate::TKeyParts current = DemoTemplate::CurrentParts("x", 3);
    EXPECT_EQ(current.SchemaVersion, Schema::LatestVersion());
    // BuildStamp falls back to the test program's own path when the library file is not there.
    // Expecting the library's name here shows that the key follows the library.
    EXPECT_TRUE(current.Build.contains("InhousePersistence")) << current.Build.toStdString();
}

// The damaged texts cover the ways ParseSummary says no: five or seven parts fail the count, "x"
// is not a number, and -3 is a number but below zero.
TEST(DemoTemplateSummary, ReadsBackWhatItWroteAndNothingElse)
{
    const DemoData::TSummary s{2300, 46, 20411, 200, 50, 20};
    const auto back = DemoTemplate::ParseSummary(DemoTemplate::SummaryText(s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Text(*back), Text(s));
    for (const char* damaged : {"", "1,2,3,4,5", "1,2,3,4,5,6,7", "1,2,x,4,5,6", "1,2,-3,4,5,6"})
        EXPECT_FALSE(DemoTemplate::ParseSummary(damaged).has_value()) << damaged;
}

TEST(DemoTemplateFiles, MakingATemplateClearsThoseOfOtherBuilds)
{
    const QDir folder(DemoTemplate::CacheFolder());
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    // Build tags are hex digits, so no build of ours has this one.
    const QString old = folder.filePath("demo-oldbuild-0123456789abcdef.db");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("template of an old build");
    }
    // The rebuild flag is needed: with a template already in the cache, Ensure would return it
    // before it came to clearing the folder.
    const DemoTemplate::TTemplate t = DemoTemplate::Ensure(TDbEngine::SQLite, "nova-gradnja", DemoData::cDefaultSeed, true);
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_TRUE(QFileInfo(t.Place).size() > 0);
    EXPECT_TRUE(t.Place.startsWith(folder.path()));
}

class DemoTemplateTest : public TEngineTest {};

TEST_P(DemoTemplateTest, ACopyHoldsWhatAFreshFillHolds)
{
    const DemoData::TSummary copied = Db().FillDemo(cPassword);
    TTestDatabase fresh(GetParam());
    // The same two steps that make a template, schema first and then the fill, but run directly in
    // this database.
    Schema::Ensure(fresh.Provider());
    const DemoData::TSummary filled = DemoData::Fill(fresh.Provider(), cPassword);
    EXPECT_EQ(Text(copied), Text(filled));
    for (const char* table : cTables)
        EXPECT_EQ(Count(P(), table), Count(fresh.Provider(), table)) << table;
    for (const TChecked& t : cChecked)
        EXPECT_EQ(Checksum(P(), t), Checksum(fresh.Provider(), t)) << t.Table;
    // The password of the template, and the keys go on from where the fill left them.
    TLoginRecord admin;
    // The checksum leaves the password hashes out, so a login has to show that the copied hash
    // belongs to this password.
    EXPECT_EQ(Login::Authenticate(P(), DemoData::cAdminUser, cPassword, &admin), TLoginResult::Ok);
    EXPECT_EQ(Login::Authenticate(P(), DemoData::cAdminUser, "napačno", &admin), TLoginResult::WrongPassword);
    // Equal new keys show that the key counter was copied along with the rows. This adds a row to
    // both databases, so it comes after the counts and checksums.
    const QString insert = "insert into osys.KA007PAR (CLASS007, ATTR_007, DEPEN007) values (:C, 'A', '0000') returning SIFRA007";
    EXPECT_EQ(P().InsertReturningKey(insert, {{":C", "NOV.RAZRED"}}),
              fresh.Provider().InsertReturningKey(insert, {{":C", "NOV.RAZRED"}}));
}

// One copy is taken before the changes and one after. The first would show a database shared
// between tests, the second a change that reached the template.
TEST_P(DemoTemplateTest, CopiesAreIndependentOfEachOtherAndOfTheTemplate)
{
    const DemoData::TSummary s = Db().FillDemo(cPassword);
    TTestDatabase other(GetParam());
    other.FillDemo(cPassword);
    P().Execute("update osys.KA007PAR set DESC_007 = 'spremenjeno'");
    P().Execute("delete from osys.PR107AUD");
    // Without this, a delete that did nothing would let the checks below pass for no reason.
    ASSERT_EQ(Count(P(), "PR107AUD"), 0);
    TTestDatabase later(GetParam());
    later.FillDemo(cPassword);
    for (TTestDatabase* db : {&other, &later}) {
        EXPECT_EQ(Count(db->Provider(), "KA007PAR", "DESC_007 = 'spremenjeno'"), 0);
        // The fill leaves one PR107AUD row per value, so the full number must still be there.
        EXPECT_EQ(Count(db->Provider(), "PR107AUD"), s.Values);
    }
}

TEST_P(DemoTemplateTest, RefusesADatabaseThatHoldsData)
{
    // An ensured, empty schema is no obstacle, as for the fill itself.
    Schema::Ensure(P());
    // The schema call has opened the provider, so FillDemo really asks whether the database holds
    // data instead of taking it for new.
    const DemoData::TSummary s = Db().FillDemo(cPassword);
    EXPECT_EQ(Count(P(), "PR107PAR"), s.Values);
    // Takes away the one audit row of the lowest key as a mark: a new copy would bring it back,
    // and the count below would be s.Values instead of one less.
    P().Execute("delete from osys.PR107AUD where SIFRA107 in (select min(SIFRA107) from osys.PR107PAR)");
    EXPECT_THROW(Db().FillDemo(cPassword), EIError);
    EXPECT_EQ(Count(P(), "PR107AUD"), s.Values - 1) << "the refused call changed the database";
}

TEST_P(DemoTemplateTest, ABrokenTemplateIsMadeAgain)
{
    // A password of its own: no other test copies this template meanwhile.
    const QString password = "pokvarjena-predloga";
    const DemoData::TSummary first = Db().FillDemo(password);
    // Without the rebuild flag this returns the template that the fill above used, and so the
    // place to damage.
    const DemoTemplate::TTemplate t = DemoTemplate::Ensure(GetParam(), password, DemoData::cDefaultSeed);
    EXPECT_EQ(Text(t.Summary), Text(first));
    if (GetParam() == TDbEngine::SQLite) {
        QFile f(t.Place);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is not empty and its summary file is intact, so Ensure still hands it out. Only
        // reading the copy shows that it is no database.
        f.write("to ni baza");
    } else {
        // This template still opens but has fewer users than its summary says, so the count gives
        // it away. The provider must close at the end of the block, because PostgreSQL does not
        // copy a database that others are connected to.
        TplDatabaseProvider broken(TestServer::PostgresAlias("BROKEN", t.Place));
        broken.Execute("delete from osys.ISEC_USERS where USERPSWD is null");
    }
    TTestDatabase repaired(GetParam());
    EXPECT_EQ(Text(repaired.FillDemo(password)), Text(first));
    // Shows that the repair replaced the template itself and not just the copy in the repaired
    // database.
    TTestDatabase later(GetParam());
    later.FillDemo(password);
    for (TTestDatabase* db : {&repaired, &later}) {
        EXPECT_EQ(Count(db->Provider(), "ISEC_USERS"), first.Users);
        EXPECT_EQ(Count(db->Provider(), "PR107PAR"), first.Values);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoTemplateTest, AllEngines(), EngineTestName);

} // namespace
