#include "CommandLine.h"
#include "NuvIni.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const TProgramInfo cProgram{"qor", "Qorvant", "17.22.128.0702", {}, {}};

TEST(CommandLine, HandledOptionsEndTheProgram)
{
    struct TCase {
        const char* name;
        QStringList args;
        bool handled;
        int exitCode;
    } cases[] = {
        {"NoArguments", {}, false, 0},
        {"ProgramParameterOnly", {"LANGUAGE=eng"}, false, 0},
        {"Version", {"--version"}, true, 0},
        {"Help", {"--help"}, true, 0},
        {"DemoWithoutFile", {"--create-demo-db"}, true, 2},
        {"UnknownOption", {"--frobnicate"}, true, 2},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TICommandLineUtils::ParseCommandLineParameters(cProgram, c.args), c.handled) << c.name;
        if (c.handled) {
            EXPECT_EQ(TICommandLineUtils::ExitCode(), c.exitCode) << c.name;
        }
    }
}

// A program's own command gets the next word as its argument unless that is
// an option or a parameter, and its result becomes the exit code.
TEST(CommandLine, ProgramCommandRunsWithItsOptionalArgument)
{
    QStringList seen;
    TProgramInfo program = cProgram;
    program.Commands.push_back({"--check", "[ALIAS]", "preveri", [&](const QString& argument) {
                                    seen << argument;
                                    return argument == "BAD" ? 2 : 1;
                                }});
    struct TCase {
        const char* name;
        QStringList args;
        bool handled;
        int exitCode;
        QString argument;  // what the command saw; null when it did not run
    } cases[] = {
        {"WithAlias", {"--check", "PROD"}, true, 1, "PROD"},
        {"WithoutAlias", {"--check"}, true, 1, ""},
        {"ParameterIsNoAlias", {"--check", "LANGUAGE=eng"}, true, 1, ""},
        {"OptionIsNoAlias", {"--check", "--version"}, true, 1, ""},
        {"ExitCodeFromCommand", {"--check", "BAD"}, true, 2, "BAD"},
        {"NotNamed", {"LANGUAGE=eng"}, false, 0, QString()},
    };
    for (const TCase& c : cases) {
        seen.clear();
        EXPECT_EQ(TICommandLineUtils::ParseCommandLineParameters(program, c.args), c.handled) << c.name;
        if (c.handled) {
            EXPECT_EQ(TICommandLineUtils::ExitCode(), c.exitCode) << c.name;
        }
        if (c.argument.isNull()) {
            EXPECT_TRUE(seen.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(seen, QStringList{c.argument}) << c.name;
        }
    }
    TICommandLineUtils::SetArguments({});
}

TEST(CommandLine, ParamValueAndIsParamIgnoreCaseAndPrefixes)
{
    TICommandLineUtils::SetArguments({"/language=eng", "-MAINFORMONTASKBAROFF", "--X=a=b"});
    EXPECT_EQ(ParamValue("LANGUAGE"), "eng");
    EXPECT_EQ(ParamValue("x"), "a=b");
    EXPECT_EQ(ParamValue("MISSING"), "");
    EXPECT_TRUE(IsParam("mainformontaskbaroff"));
    EXPECT_FALSE(IsParam("LANGUAGE"));
    TICommandLineUtils::SetArguments({});
}

// --create-demo-db with an alias of NUV.INI seeds that database once; a second
// run finds data there and ends with exit code 1.
class CommandLineDemo : public TEngineTest {};

TEST_P(CommandLineDemo, SeedsAnAliasOnceThenRefuses)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("NUV.INI");
    TConnectionAlias alias = Db().Alias();
    alias.Name = "DEMO_X";
    TNuvIni::WriteAlias(ini, alias);
    qputenv("NUV_INI", ini.toLocal8Bit());
    qputenv("QOR_DEMO_PASSWORD", "demo-geslo");
    const struct {
        const char* name;
        int exitCode;
    } runs[] = {{"FirstSeeds", 0}, {"SecondIsRefused", 1}};
    for (const auto& run : runs) {
        EXPECT_TRUE(TICommandLineUtils::ParseCommandLineParameters(cProgram, {"--create-demo-db", "demo_x"})) << run.name;
        EXPECT_EQ(TICommandLineUtils::ExitCode(), run.exitCode) << run.name;
    }
    qunsetenv("NUV_INI");
    qunsetenv("QOR_DEMO_PASSWORD");
    int definitions = 0;
    P().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { definitions = q.value(0).toInt(); });
    EXPECT_GE(definitions, 2000);
    TICommandLineUtils::SetArguments({});
}

INSTANTIATE_TEST_SUITE_P(Engines, CommandLineDemo, AllEngines(), EngineTestName);
} // namespace
