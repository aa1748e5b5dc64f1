/*
 * Checks the settings side of the persistence layer: parameter texts read as booleans, parameters
 * read from the database, the rights of the logged-in user, and the log setup from an ini file.
 * The database tests run once per engine on rows inserted by the fixture, and read them through a
 * context that asks a getter for the provider. Several tests change process-wide state (current
 * login, database provider, validation getter), so they put it back or clear it before they end.
 */
#include "DatabaseProvider.h"
#include "Environment.h"
#include "Login.h"
#include "Q77.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SystemParamText, YesTexts)
{
    // Blanks around the text and its case are ignored, but the whole word has to fit: "untrue"
    // contains "true" and is still false, and so is "2", so a nonzero number is not enough.
    struct TCase {
        const char* name;
        const char* text;
        bool expected;
    } cases[] = {
        {"one", "1", true},         {"true lower", "true", true}, {"TRUE", "TRUE", true},
        {"T", "t", true},           {"DA", "Da", true},           {"D", "D", true},
        {"Y", "y", true},           {"YES", "Yes", true},         {"blanks", "  1 ", true},
        {"zero", "0", false},       {"false", "false", false},    {"empty", "", false},
        {"NE", "NE", false},        {"word containing true", "untrue", false},
        {"two", "2", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SystemParamTextIsTrue(QString::fromUtf8(c.text)), c.expected) << c.name;
}

class EnvironmentTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip raised in the base SetUp ends that function and not this one, so without the
        // return the inserts would still run for a skipped engine.
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        Add(446, "", "1");
        Add(447, "", "0");
        Add(710, "", "OpravljenoDelo=True;x='y'");
        // Two rows share the number 1695 and differ by their key; this is what makes it a
        // multiple-values parameter. The rows above have an empty key and are plain values.
        Add(1695, "Enabled", "true");
        Add(1695, "Mode", "2");
    }
    void Add(int number, const QString& key, const QString& value)
    {
        // The values are bound, so the apostrophes in the text of 710 reach the table unchanged.
        P().Execute("insert into osys.KA009SYS (SIFRA009, KEY__009, VALUE009) values (:N, :K, :V)",
                    {{":N", number}, {":K", key}, {":V", value}});
    }
    // The lambda captures the fixture, so a context must not be used after its test has ended.
    TIVardenEnvironmentContext Context() { return TIVardenEnvironmentContext([this] { return &P(); }); }
};

TEST_P(EnvironmentTest, BoolParams)
{
    const TIVardenEnvironmentContext context = Context();
    EXPECT_TRUE(context.GetBoolParam(446));
    EXPECT_FALSE(context.GetBoolParam(447));
    EXPECT_FALSE(context.GetBoolParam(448)) << "a missing parameter is false";
    // The "Enabled" row of 1695 holds "true", so a lookup by number that left out the key could
    // return true here.
    EXPECT_FALSE(context.GetBoolParam(1695)) << "entries of a multiple-values parameter are not its plain value";
}

TEST_P(EnvironmentTest, StringParamsKeepTheirText)
{
    const TIVardenEnvironmentContext context = Context();
    EXPECT_EQ(context.GetStringParam(710), "OpravljenoDelo=True;x='y'");
    EXPECT_EQ(context.GetStringParam(711), "");
}

TEST_P(EnvironmentTest, MultipleValuesByEntry)
{
    const TIVardenEnvironmentContext context = Context();
    EXPECT_EQ(context.GetMultipleValues("Enabled", 1695).GetAsString(), "true");
    EXPECT_EQ(context.GetMultipleValues("Mode", 1695).GetAsString(), "2");
    EXPECT_TRUE(context.GetMultipleValues("Enabled", 1725).IsEmpty());
    EXPECT_TRUE(context.GetMultipleValues("Nothing", 1695).IsEmpty());
}

TEST_P(EnvironmentTest, ChangedParameterHoldsAtOnce)
{
    const TIVardenEnvironmentContext context = Context();
    ASSERT_TRUE(context.GetBoolParam(446));
    // The update goes past the context, straight to the table. The read before it would have
    // filled a cache, so the false below shows that the second read goes to the database again.
    P().Execute("update osys.KA009SYS set VALUE009 = 'false' where SIFRA009 = 446");
    EXPECT_FALSE(context.GetBoolParam(446));
}

TEST_P(EnvironmentTest, GlobalContextReadsTheConnectedDatabase)
{
    // The provider is shared by the whole process. It is remembered here and set back in the last
    // line; the checks between are EXPECT, which go on after a failure, so that line is still
    // reached.
    TplDatabaseProvider* before = TQ77::Context().DatabaseProvider();
    TQ77::Context().SetDatabaseProvider(nullptr);
    EXPECT_FALSE(IGlobalEnvironment().GetContext().GetBoolParam(446)) << "no database: false, no failure";
    EXPECT_EQ(IGlobalEnvironment().GetContext().GetStringParam(710), "");
    TQ77::Context().SetDatabaseProvider(&P());
    EXPECT_TRUE(IGlobalEnvironment().GetContext().GetBoolParam(446));
    TQ77::Context().SetDatabaseProvider(before);
}

INSTANTIATE_TEST_SUITE_P(Engines, EnvironmentTest, AllEngines(), EngineTestName);

TEST(AuthManager, NamedRightsOfTheLoggedInUser)
{
    TLoginRecord record;
    record.UserName = "ZDRAVNIK";
    record.Rights = TIUserRights({"CanChangeDate", "101"});
    record.LoggedIn = true;
    Login::SetCurrent(record);
    EXPECT_TRUE(AuthManager().HasObjectActionRight(nullptr, "CanChangeDate"));
    EXPECT_FALSE(AuthManager().HasObjectActionRight(nullptr, "canchangedate")) << "rights are named exactly";
    EXPECT_FALSE(AuthManager().HasObjectActionRight(nullptr, "CanDelete"));
    // Logging out is part of the check and also keeps ZDRAVNIK from staying the current user for
    // later tests.
    Login::Logout();
    EXPECT_FALSE(AuthManager().HasObjectActionRight(nullptr, "CanChangeDate")) << "nobody logged in";
}

TEST(ValidationObjects, GetTheirContextThroughTheGetter)
{
    TQ77Context other;
    int calls = 0;
    // The getter captures two locals by reference. It has to be replaced before they go out of
    // scope, which the empty getter further down does.
    InitializeHCOthersValidationObjects([&]() -> TQ77Context& { ++calls; return other; });
    EXPECT_EQ(HCOthersValidationContext(), &other);
    EXPECT_EQ(HCOthersValidationContext(), &other);
    EXPECT_EQ(calls, 2) << "asked each time, not kept";
    InitializeHCOthersValidationObjects({});
    EXPECT_EQ(HCOthersValidationContext(), nullptr);
}

TEST(LogConfiguration, LevelAndFileFromTheIniFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("NUV.INI");
    struct TCase {
        const char* name;
        const char* section;
        TLogLevel level;
        const char* file;  // expected, relative to the folder
    } cases[] = {
        {"debug by name", "[Log]\nLevel=Debug\nFile=a.log\n", TLogLevel::Debug, "a.log"},
        {"error by number", "[Log]\nLevel=1\nFile=logs/b.log\n", TLogLevel::Error, "logs/b.log"},
        {"unknown level keeps the level", "[Log]\nLevel=glasno\nFile=c.log\n", TLogLevel::Info, "c.log"},
        {"off, any case", "[Log]\nlevel=OFF\nFile=d.log\n", TLogLevel::Off, "d.log"},
    };
    for (const TCase& c : cases) {
        QFile f(ini);
        // The same ini path is used for each case, so Truncate is needed to drop the text of the
        // previous one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.section);
        f.close();
        // A new context per case starts at the default level. That is why the unknown level
        // "glasno" ends as Info and not as the Error left by the case before it.
        TQ77Context context;
        context.AssignLogLevel(ini);
        EXPECT_EQ(context.Log().Level(), c.level) << c.name;
        EXPECT_EQ(TLogHelper::ConfiguredFile(ini), dir.filePath(c.file)) << c.name;
    }
    TQ77Context context;
    context.AssignLogLevel(dir.filePath("missing.ini"));
    EXPECT_EQ(context.Log().Level(), TLogLevel::Info);
    EXPECT_TRUE(TLogHelper::ConfiguredFile(dir.filePath("missing.ini")).endsWith(".log"))
        << "a default file in the user's data folder";
}

TEST(LogHelper, WritesAtOrBelowItsLevel)
{
    QTemporaryDir dir;
    TLogHelper log;
    log.SetFile(dir.filePath("x.log"));
    log.Info("ena");
    // Dropped, because a new log starts at Info. Of the four messages "ena" and "tri" remain,
    // which gives the two lines expected below.
    log.Debug("dva");
    log.SetLevel(TLogLevel::Debug);
    log.Debug("tri");
    log.SetLevel(TLogLevel::Off);
    log.Error("stiri");
    QFile f(log.File());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last line ends with a line break too; without SkipEmptyParts the empty piece after it
    // would count as a third line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(" INFO ena"));
    EXPECT_TRUE(lines[1].endsWith(" DEBUG tri"));
}

} // namespace
