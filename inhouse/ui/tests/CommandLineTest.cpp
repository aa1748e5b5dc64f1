#include "CommandLine.h"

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
        if (c.handled)
            EXPECT_EQ(TICommandLineUtils::ExitCode(), c.exitCode) << c.name;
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
} // namespace
