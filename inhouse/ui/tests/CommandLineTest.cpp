/*
 * Checks which command-line options end the program and with what exit code, and how parameters
 * and their values are looked up.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {
const TProgramInfo cProgram{"qor", "Qorvant", "17.22.128.0702", {}};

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
        // The exit code matters only when the program is to end, so it is not compared for the
        // other cases.
        if (c.handled) {
            EXPECT_EQ(TICommandLineUtils::ExitCode(), c.exitCode) << c.name;
        }
    }
}

TEST(CommandLine, ParamValueAndIsParamIgnoreCaseAndPrefixes)
{
    // The value begins after the first equals sign, so "--X=a=b" gives "a=b".
    TICommandLineUtils::SetArguments({"/language=eng", "-MAINFORMONTASKBAROFF", "--X=a=b"});
    EXPECT_EQ(ParamValue("LANGUAGE"), "eng");
    EXPECT_EQ(ParamValue("x"), "a=b");
    EXPECT_EQ(ParamValue("MISSING"), "");
    EXPECT_TRUE(IsParam("mainformontaskbaroff"));
    // A parameter that carries a value is not a plain switch.
    EXPECT_FALSE(IsParam("LANGUAGE"));
    // The arguments are shared by the whole program, so they are emptied for the tests that
    // follow.
    TICommandLineUtils::SetArguments({});
}
} // namespace
