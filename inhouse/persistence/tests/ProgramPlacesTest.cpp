// Where the programs look for NUV.INI, QOR.ini and the language folder, from a
// build tree and when installed.
#include "ProgramPlaces.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
// Built by hand, with the program folder, the installed flag and the data folder in that order, so
// the rules are tried without touching the disk. The data folder stays empty here: a build tree's
// paths come from the program folder alone.
const TProgramPlace cBuildTree{"/src/build/bin", false, {}};
const TProgramPlace cInstalled{"/usr/bin", true, "/usr/share/qorvant"};

struct TNuvIniCase {
    const char* name;
    // Stands in for the value of NUV_INI. An empty text means that the variable is not set, and
    // the choice then falls to the place.
    const char* env;
    TProgramPlace place;
    // Decides only for an installed program: true gives /usr/bin/NUV.INI, false gives
    // /etc/qorvant/NUV.INI.
    bool besideExists;
    const char* expected;
};

class NuvIniPlace : public ::testing::TestWithParam<TNuvIniCase> {};

TEST_P(NuvIniPlace, Rule)
{
    const TNuvIniCase& c = GetParam();
    EXPECT_EQ(ChooseNuvIniPath(c.env, c.place, c.besideExists).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ProgramPlaces, NuvIniPlace, ::testing::Values(
    TNuvIniCase{"EnvironmentWinsInBuildTree", "/tmp/x.ini", cBuildTree, true, "/tmp/x.ini"},
    TNuvIniCase{"EnvironmentWinsInstalled", "/tmp/x.ini", cInstalled, true, "/tmp/x.ini"},
    TNuvIniCase{"BuildTreeBeside", "", cBuildTree, true, "/src/build/bin/NUV.INI"},
    // A build tree without the file still names the file beside the program.
    TNuvIniCase{"BuildTreeMissingStaysBeside", "", cBuildTree, false, "/src/build/bin/NUV.INI"},
    TNuvIniCase{"InstalledBesideWins", "", cInstalled, true, "/usr/bin/NUV.INI"},
    TNuvIniCase{"InstalledFallsBackToEtc", "", cInstalled, false, "/etc/qorvant/NUV.INI"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TSettingsCase {
    const char* name;
    TProgramPlace place;
    // Asked only when installed. A build tree names the file beside the program even with false
    // here and "/cfg" as the configuration folder.
    bool besideWritable;
    // Must be an absolute path to count: "/cfg" gives /cfg/qorvant/QOR.ini, while "cfg" and the
    // empty text both lead to .config under the home folder.
    const char* xdg;
    const char* expected;
};

class SettingsPlace : public ::testing::TestWithParam<TSettingsCase> {};

TEST_P(SettingsPlace, Rule)
{
    const TSettingsCase& c = GetParam();
    // The home folder is a fixed argument, so the expected paths do not depend on the account that
    // runs the tests.
    EXPECT_EQ(ChooseUserSettingsPath("QOR.ini", c.place, c.besideWritable, c.xdg, "/home/ana").toStdString(),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(ProgramPlaces, SettingsPlace, ::testing::Values(
    TSettingsCase{"BuildTreeBeside", cBuildTree, true, "", "/src/build/bin/QOR.ini"},
    // A fresh build tree creates the file beside the program, as before.
    TSettingsCase{"BuildTreeNotYetWritten", cBuildTree, false, "/cfg", "/src/build/bin/QOR.ini"},
    TSettingsCase{"InstalledBesideWritable", cInstalled, true, "/cfg", "/usr/bin/QOR.ini"},
    TSettingsCase{"InstalledXdgConfigHome", cInstalled, false, "/cfg", "/cfg/qorvant/QOR.ini"},
    TSettingsCase{"InstalledDefaultConfig", cInstalled, false, "", "/home/ana/.config/qorvant/QOR.ini"},
    TSettingsCase{"InstalledRelativeXdgIgnored", cInstalled, false, "cfg", "/home/ana/.config/qorvant/QOR.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TFolderCase {
    const char* name;
    // A relative name is joined to the program folder or, when installed, to the data folder. An
    // absolute or empty name comes back unchanged.
    const char* folder;
    TProgramPlace place;
    const char* expected;
};

class DataFolderPlace : public ::testing::TestWithParam<TFolderCase> {};

TEST_P(DataFolderPlace, Rule)
{
    const TFolderCase& c = GetParam();
    EXPECT_EQ(ChooseDataFolder(c.folder, c.place).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ProgramPlaces, DataFolderPlace, ::testing::Values(
    TFolderCase{"BuildTreeBesideProgram", "languages", cBuildTree, "/src/build/bin/languages"},
    TFolderCase{"InstalledUnderShare", "languages", cInstalled, "/usr/share/qorvant/languages"},
    TFolderCase{"AbsoluteKept", "/opt/lang", cInstalled, "/opt/lang"},
    TFolderCase{"EmptyKept", "", cInstalled, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Installed means a folder "bin" with share/qorvant beside it; anything else is a build tree.
struct TPlaceCase {
    const char* name;
    const char* dir;
    // Passed in rather than looked up, so /usr/bin can be tried both with and without its data
    // folder on one machine. True is not enough by itself: /src/build/tests is still a build tree,
    // because its last part is not "bin".
    bool dataDirExists;
    bool installed;
    const char* dataDir;
};

class ProgramPlace : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(ProgramPlace, Detection)
{
    const TPlaceCase& c = GetParam();
    const TProgramPlace place = ProgramPlaceOf(c.dir, c.dataDirExists);
    EXPECT_EQ(place.Installed, c.installed);
    EXPECT_EQ(place.DataDir.toStdString(), c.dataDir);
    EXPECT_EQ(place.ProgramDir.toStdString(), c.dir);
}

INSTANTIATE_TEST_SUITE_P(ProgramPlaces, ProgramPlace, ::testing::Values(
    TPlaceCase{"UsrBin", "/usr/bin", true, true, "/usr/share/qorvant"},
    TPlaceCase{"UnpackedRoot", "/tmp/root/usr/bin", true, true, "/tmp/root/usr/share/qorvant"},
    TPlaceCase{"BinWithoutData", "/usr/bin", false, false, ""},
    TPlaceCase{"BuildTreeWithStrayShare", "/src/build/tests", true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The running test program lives in build/tests: a build tree, whose NUV.INI
// follows NUV_INI and otherwise stays beside the program.
TEST(ProgramPlaces, RunningTestIsABuildTree)
{
    EXPECT_FALSE(ThisProgramPlace().Installed);
    // qgetenv gives an empty array both for an unset and for an empty variable, so either one ends
    // up unset after the test.
    const QByteArray saved = qgetenv("NUV_INI");
    qunsetenv("NUV_INI");
    EXPECT_EQ(NuvIniPath(), QDir(ThisProgramPlace().ProgramDir).filePath("NUV.INI"));
    qputenv("NUV_INI", "/elsewhere/NUV.INI");
    // The same call must give a new answer after the variable changes, so NuvIniPath may not keep
    // its first result for the life of the process.
    EXPECT_EQ(NuvIniPath(), QStringLiteral("/elsewhere/NUV.INI"));
    // The environment belongs to the whole process, so a value left behind would redirect NUV.INI
    // for tests that run later.
    if (saved.isEmpty())
        qunsetenv("NUV_INI");
    else
        qputenv("NUV_INI", saved);
}
} // namespace
