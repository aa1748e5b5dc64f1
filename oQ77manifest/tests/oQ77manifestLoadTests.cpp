// Tests that load and unload liboQ77manifest.so in a child process (oQ77manifestHost) and
// check what the child saw: the code bytes of UseThemes and its answer before, while and
// after the library is loaded, the notification of the application window, the theme
// property flags and the exports.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <map>
#include <string>

namespace {

using TReport = std::map<std::string, std::string>;

TReport RunHost(const char* scenario)
{
    QProcess host;
    host.setProgram(QStringLiteral(OQ77_HOST_PATH));
    host.setArguments({ QString::fromLatin1(scenario) });
    host.start();
    TReport report;
    if (!host.waitForStarted(30000)) {
        ADD_FAILURE() << "host did not start: " << host.errorString().toStdString();
        return report;
    }
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished();
        ADD_FAILURE() << "host did not finish";
    }
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << "host crashed\n" << out.toStdString() << err.toStdString();
    EXPECT_EQ(host.exitCode(), 0) << out.toStdString() << err.toStdString();
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            report[line.left(eq).toStdString()] = line.mid(eq + 1).toStdString();
    }
    EXPECT_EQ(report["done"], "1") << out.toStdString() << err.toStdString();
    return report;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string FileName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TEST(oQ77manifestLoad, UseThemesAnswersThePatchedTestWhileLoadedAndTheOriginalOneAfter)
{
    TReport r = RunHost("patch");
    const std::string library = FileName(OQ77_LIBRARY_PATH);

    // Before: the run-time library's own code and test (properties 0 do not matter to it).
    EXPECT_NE(r["before.bytes"].substr(0, 2), "e9");
    EXPECT_EQ(r["before.usethemes"], "1");
    EXPECT_EQ(r["before.jump"], "");

    // Loaded: a 5-byte relative jump into the library; the call through the PLT now runs
    // ThemedUseThemes, which also asks for themed controls in the properties.
    EXPECT_EQ(r["loaded.bytes"].substr(0, 2), "e9") << r["loaded.bytes"];
    EXPECT_NE(r["loaded.bytes"], r["before.bytes"]);
    EXPECT_TRUE(EndsWith(r["loaded.jump"], library)) << r["loaded.jump"];
    EXPECT_EQ(r["loaded.usethemes"], "0");
    EXPECT_EQ(r["loaded.controls.usethemes"], "1");
    EXPECT_EQ(r["loaded.reads"], "1");
    EXPECT_EQ(r["loaded.writes"], "1");

    // Unloaded: the library is gone, the saved bytes are back, the original test answers.
    EXPECT_EQ(r["unloaded.mapped"], "0");
    EXPECT_EQ(r["unloaded.bytes"], r["before.bytes"]);
    EXPECT_EQ(r["unloaded.usethemes"], "1");
    EXPECT_EQ(r["unloaded.jump"], "");
    EXPECT_EQ(r["unloaded.writes"], "2");
}

TEST(oQ77manifestLoad, AFailedReadPatchesNothingAndUnloadingWritesNothing)
{
    TReport r = RunHost("readfails");
    EXPECT_EQ(r["loaded.reads"], "1");
    EXPECT_EQ(r["loaded.writes"], "0");
    EXPECT_EQ(r["loaded.bytes"], r["before.bytes"]);
    EXPECT_EQ(r["loaded.usethemes"], "1");   // the original test: properties 0 do not count

    // The switch still works without the patch.
    EXPECT_EQ(r["disabled.notifications"], "1");
    EXPECT_EQ(r["disabled.flags"], "0");
    EXPECT_EQ(r["disabled.usethemes"], "1");

    EXPECT_EQ(r["unloaded.mapped"], "0");
    EXPECT_EQ(r["unloaded.writes"], "0");
    EXPECT_EQ(r["unloaded.bytes"], r["before.bytes"]);
}

TEST(oQ77manifestLoad, StartStepsRunOnceAndEndStepsOnTheLastReleaseOnly)
{
    TReport r = RunHost("counters");
    const std::string before = r["before.bytes"];
    const std::string patched = r["loaded.bytes"];
    EXPECT_EQ(patched.substr(0, 2), "e9");
    EXPECT_EQ(r["loaded.reads"], "1");
    EXPECT_EQ(r["loaded.writes"], "1");

    // A second load and its release, and an extra Initialize: nothing is read or written.
    EXPECT_EQ(r["loaded2.bytes"], patched);
    EXPECT_EQ(r["released2.bytes"], patched);
    EXPECT_EQ(r["initialize.bytes"], patched);
    EXPECT_EQ(r["initialize.reads"], "1");
    EXPECT_EQ(r["initialize.writes"], "1");

    // The Finalize that balances the extra Initialize keeps the patch ...
    EXPECT_EQ(r["finalize1.bytes"], patched);
    EXPECT_EQ(r["finalize1.writes"], "1");
    // ... the last one restores it ...
    EXPECT_EQ(r["finalize2.bytes"], before);
    EXPECT_EQ(r["finalize2.writes"], "2");
    EXPECT_EQ(r["finalize2.usethemes"], "1");
    // ... and further releases, the unload among them, restore nothing more.
    EXPECT_EQ(r["finalize3.writes"], "2");
    EXPECT_EQ(r["unloaded.writes"], "2");
    EXPECT_EQ(r["unloaded.bytes"], before);
    EXPECT_EQ(r["unloaded.mapped"], "0");
}

TEST(oQ77manifestLoad, EnableXPManifestSwitchesPropertiesAndNotifiesOncePerChange)
{
    TReport r = RunHost("manifest");
    EXPECT_EQ(r["loaded.bytes"].substr(0, 2), "e9");

    // The state found at load is "themed": true does nothing, though other code changed
    // the properties.
    EXPECT_EQ(r["same.notifications"], "0");
    EXPECT_EQ(r["same.flags"], "1");

    // Off: properties 0, one notification (0x031A, 0, 0) handled before the call returned,
    // UseThemes answers false from then on, and the window switched to the classic style.
    EXPECT_EQ(r["off.notifications"], "1");
    EXPECT_EQ(r["off.handled"], "1");
    EXPECT_EQ(r["off.message"], std::to_string(0x031A));
    EXPECT_EQ(r["off.wparam"], "0");
    EXPECT_EQ(r["off.lparam"], "0");
    EXPECT_EQ(r["off.flags"], "0");
    EXPECT_EQ(r["off.flags.delivery"], "0");
    EXPECT_EQ(r["off.usethemes"], "0");
    EXPECT_EQ(r["off.usethemes.delivery"], "0");
    EXPECT_EQ(r["off.style"], "windows");
    EXPECT_EQ(r["off2.notifications"], "1");

    // On, twice: one notification, properties 7, themed style.
    EXPECT_EQ(r["on.notifications"], "2");
    EXPECT_EQ(r["on.flags"], "7");
    EXPECT_EQ(r["on.flags.delivery"], "7");
    EXPECT_EQ(r["on.usethemes"], "1");
    EXPECT_EQ(r["on.usethemes.delivery"], "1");
    EXPECT_EQ(r["on.style"], "fusion");
    EXPECT_EQ(r["on2.notifications"], "2");
    EXPECT_EQ(r["on2.handled"], "2");

    // The exported switches act every time.
    EXPECT_EQ(r["disable.notifications"], "3");
    EXPECT_EQ(r["disable.flags"], "0");
    EXPECT_EQ(r["disable.style"], "windows");
    EXPECT_EQ(r["enable.notifications"], "4");
    EXPECT_EQ(r["enable.flags"], "7");
    EXPECT_EQ(r["enable.style"], "fusion");
    EXPECT_EQ(r["disable2.notifications"], "5");

    // Unloading restores UseThemes but leaves the properties as last set.
    EXPECT_EQ(r["unloaded.mapped"], "0");
    EXPECT_NE(r["unloaded.bytes"].substr(0, 2), "e9");
    EXPECT_EQ(r["unloaded.flags"], "0");
    EXPECT_EQ(r["unloaded.usethemes"], "1");
}

TEST(oQ77manifestLoad, AnUnthemedApplicationStartsSwitchedOff)
{
    TReport r = RunHost("unthemed");
    EXPECT_EQ(r["on.notifications"], "1");
    EXPECT_EQ(r["on.flags"], "7");
    EXPECT_EQ(r["on.usethemes"], "0");   // the application itself is not themed
    EXPECT_EQ(r["on2.notifications"], "1");
}

TEST(oQ77manifestLoad, UseThemesAnswersFalseWhenAThemeCellIsEmpty)
{
    TReport r = RunHost("nolibrary");
    EXPECT_EQ(r["loaded.bytes"].substr(0, 2), "e9");
    EXPECT_EQ(r["loaded.usethemes"], "0");
    // ThemesEnabled started false; the properties cannot be set, the message is still sent.
    EXPECT_EQ(r["on.notifications"], "1");
    EXPECT_EQ(r["on.flags"], "-1");

    EXPECT_EQ(r["library.usethemes"], "1");
    EXPECT_EQ(r["noapp.usethemes"], "0");
    EXPECT_EQ(r["noactive.usethemes"], "0");
    EXPECT_EQ(r["noproperties.usethemes"], "0");
    EXPECT_EQ(r["unloaded.noproperties.usethemes"], "1");
}

TEST(oQ77manifestLoad, ExportsTheSwitchesAndTheEntryPointsOnly)
{
    TReport r = RunHost("exports");
    EXPECT_EQ(r["export.EnableXPManifest"], "1");
    EXPECT_EQ(r["export.EnableThemesApp"], "1");
    EXPECT_EQ(r["export.DisableThemesApp"], "1");
    EXPECT_EQ(r["export.Initialize"], "1");
    EXPECT_EQ(r["export.Finalize"], "1");
    EXPECT_EQ(r["export.ThemedUseThemes"], "0");
    EXPECT_EQ(r["export._ZN12PatchUxTheme15ThemedUseThemesEv"], "0");
    EXPECT_EQ(r["export._ZN12PatchUxTheme19SavedUseThemesBytesE"], "0");
    EXPECT_EQ(r["export._ZN16oQ77manifestInit13ThemesEnabledE"], "0");
    EXPECT_EQ(r["export._ZN12PatchUxTheme21InstallUseThemesPatchEv"], "0");
}

} // namespace
