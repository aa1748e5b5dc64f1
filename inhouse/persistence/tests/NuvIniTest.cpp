/*
 * Checks reading and writing of the connection file NUV.INI. Each test that needs a file works in
 * its own temporary folder, loads it with TNuvIni::Load and asks for aliases by name. Broken files
 * have to end in an EConfigError whose message names the problem, and aliases written by the
 * program have to load back with the same values. The last test covers the name under which a
 * connection is shown.
 */
#include "IErrors.h"
#include "NuvIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Returns the path of the written file. The QFile is closed when the function returns, which
// flushes the text, so the caller can load it at once; the folder disappears with the caller's
// QTemporaryDir.
QString Write(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath("NUV.INI");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// When alias is nullptr, loading itself has to fail; otherwise loading has to succeed and the
// error comes from asking for the alias.
struct TBadIniCase {
    const char* name;
    const char* text;      // nullptr: no file at all
    const char* alias;     // alias to ask for after loading, or nullptr
    const char* fragment;  // part of the message the user sees
};

class NuvIniErrors : public ::testing::TestWithParam<TBadIniCase> {};

TEST_P(NuvIniErrors, ClearMessage)
{
    const TBadIniCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = c.text ? Write(dir, c.text) : dir.filePath("NUV.INI");
    try {
        const TNuvIni ini = TNuvIni::Load(path);
        // Reached only when Load raised nothing. For a case without an alias that is already the
        // failure, and the assertion leaves the test before a null name is passed on.
        ASSERT_NE(c.alias, nullptr) << "loading should have failed";
        ini.Alias(c.alias);
        FAIL() << "no error raised";
    } catch (const EConfigError& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.fragment))) << e.Message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NuvIniErrors,
    ::testing::Values(
        TBadIniCase{"MissingFile", nullptr, nullptr, "ni."},
        TBadIniCase{"NoAlias", "[Database]\nDefaultAlias=X\n", nullptr, "nobene povezave"},
        TBadIniCase{"UnknownAlias", "[Alias:DEMO]\nDriver=SQLite\nFile=a.db\n", "PROD", "Povezave \"PROD\""},
        TBadIniCase{"BadDriver", "[Alias:X]\nDriver=Oracle\nFile=a.db\n", nullptr, "neznan gonilnik \"Oracle\""},
        TBadIniCase{"SqliteWithoutFile", "[Alias:X]\nDriver=SQLite\n", nullptr, "File="},
        TBadIniCase{"PostgresWithoutDatabase", "[Alias:X]\nDriver=PostgreSQL\nHost=h\n", nullptr, "Database="},
        TBadIniCase{"BadPort", "[Alias:X]\nDriver=PostgreSQL\nDatabase=d\nPort=abc\n", nullptr, "vrata"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NuvIni, ReadsAliasesAndResolvesRelativeFiles)
{
    // The alias is asked for as "demo" though the file says DEMO, so names ignore case. A relative
    // File is taken from the folder of the ini file and not from the working directory. The
    // Password entry does not keep the alias from loading.
    QTemporaryDir dir;
    const QString path = Write(dir,
                               "[Database]\nDefaultAlias=PROD\n\n"
                               "[Alias:DEMO]\nDriver=SQLite\nFile=data/demo.db\n\n"
                               "[Alias:PROD]\nDriver=PostgreSQL\nHost=db.local\nPort=6543\nDatabase=nuv\nUser=qor\nPassword=ignored\n");
    const TNuvIni ini = TNuvIni::Load(path);
    EXPECT_EQ(ini.AliasNames(), QStringList({"DEMO", "PROD"}));
    EXPECT_EQ(ini.DefaultAlias(), "PROD");
    const TConnectionAlias& demo = ini.Alias("demo");
    EXPECT_EQ(demo.Engine, TDbEngine::SQLite);
    EXPECT_EQ(demo.File, dir.filePath("data/demo.db"));
    const TConnectionAlias& prod = ini.Alias("PROD");
    EXPECT_EQ(prod.Engine, TDbEngine::PostgreSQL);
    EXPECT_EQ(prod.Host, "db.local");
    EXPECT_EQ(prod.Port, 6543);
    EXPECT_EQ(prod.Database, "nuv");
    EXPECT_EQ(prod.User, "qor");
}

TEST(NuvIni, EnvironmentNamesAnotherFile)
{
    qputenv("NUV_INI", "/somewhere/else.ini");
    EXPECT_EQ(TNuvIni::DefaultPath(), "/somewhere/else.ini");
    // The variable belongs to the whole process. Removing it brings the built-in path back for the
    // check below and for later tests.
    qunsetenv("NUV_INI");
    EXPECT_TRUE(TNuvIni::DefaultPath().endsWith("/NUV.INI"));
}

TEST(NuvIni, WrittenDemoAliasLoadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("NUV.INI");
    // No file exists yet. Writing the first alias creates it and also makes that alias the
    // default.
    TNuvIni::WriteSqliteAlias(path, "DEMO", "demo.db");
    const TNuvIni ini = TNuvIni::Load(path);
    EXPECT_EQ(ini.DefaultAlias(), "DEMO");
    EXPECT_EQ(ini.Alias("DEMO").File, dir.filePath("demo.db"));
}

TEST(NuvIni, WrittenPostgresAliasLoadsBackWithoutPassword)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("NUV.INI");
    // Host, port, database and user have to survive writing and loading; the port differs from
    // 5432 so that a value filled in by default would be noticed.
    TConnectionAlias alias;
    alias.Name = "PROD";
    alias.Engine = TDbEngine::PostgreSQL;
    alias.Host = "db.example.org";
    alias.Port = 6543;
    alias.Database = "nuv";
    alias.User = "qor";
    TNuvIni::WriteAlias(path, alias);
    const TNuvIni ini = TNuvIni::Load(path);
    EXPECT_EQ(ini.DefaultAlias(), "PROD");
    const TConnectionAlias& loaded = ini.Alias("PROD");
    EXPECT_EQ(loaded.Engine, TDbEngine::PostgreSQL);
    EXPECT_EQ(loaded.Host, "db.example.org");
    EXPECT_EQ(loaded.Port, 6543);
    EXPECT_EQ(loaded.Database, "nuv");
    EXPECT_EQ(loaded.User, "qor");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looks through the raw text, in any case of letters, so not even an empty Password entry may
    // be written.
    EXPECT_FALSE(QString::fromUtf8(file.readAll()).contains("Password", Qt::CaseInsensitive));
}
} // namespace

namespace {
TEST(NuvIni, DisplayNameIsTheAliasOrTheServerAndDatabase)
{
    struct TCase {
        const char* name;
        TDbEngine engine;
        const char* host;
        int port;
        const char* database;
        const char* shown;
    } cases[] = {
        {"SqliteShowsTheAlias", TDbEngine::SQLite, "", 5432, "", "DEMO"},
        {"ServerShowsHostPortAndDatabase", TDbEngine::PostgreSQL, "db.example.org", 6543, "nuv", "db.example.org:6543/nuv"},
        {"LoopbackServer", TDbEngine::PostgreSQL, "127.0.0.1", 5432, "qor_demo", "127.0.0.1:5432/qor_demo"},
    };
    for (const TCase& c : cases) {
        TConnectionAlias a;
        // Name and File are set for the server cases too, so these also show that host, port and
        // database take the place of the alias. For SQLite the port is set and has to stay out of
        // the name.
        a.Name = "DEMO";
        a.Engine = c.engine;
        a.File = "/tmp/demo.db";
        a.Host = c.host;
        a.Port = c.port;
        a.Database = c.database;
        EXPECT_EQ(a.DisplayName(), c.shown) << c.name;
    }
}
} // namespace
