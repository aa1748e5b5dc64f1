/*
 * Exercises the client's program-wide services: package start-up, report registration, menu
 * insertion by group, names and picture, crash report settings and the single-instance guard. Some
 * of them keep their state outside the objects of a test, in registries and a global flag. The
 * tests that use those clear the registry or put the flag back, so that later tests do not see the
 * leftovers. Ini files and locks live in temporary directories that go away with the test.
 */
#include "ClientGlobals.h"
#include "ClientMainForm.h"
#include "CrashReport.h"
#include "ReportRegistration.h"
#include "SingleInstance.h"
#include "UISettings.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(PackageInit, RunsInOrderAndAFailureReachesTheCaller)
{
    // The registrations outlive a test, so this one begins with an empty list.
    ClearPackageInits();
    std::vector<QString> ran;
    // The callbacks refer to the local vector, so they must be unregistered before the test
    // returns.
    RegisterPackageInit("perpkg", [&] { ran.push_back("perpkg"); });
    RegisterPackageInit("dompkg", [&] { ran.push_back("dompkg"); });
    InitBPLs();
    EXPECT_EQ(ran, (std::vector<QString>{"perpkg", "dompkg"}));
    EXPECT_EQ(RegisteredPackages(), (std::vector<QString>{"perpkg", "dompkg"}));

    // InitBPLs runs the whole list again, including packages it has already run. The two names
    // therefore come back before the third package throws, and the fourth is not reached.
    ran.clear();
    RegisterPackageInit("uireppkg", [] { throw std::runtime_error("paket manjka"); });
    RegisterPackageInit("catuipkg", [&] { ran.push_back("catuipkg"); });
    EXPECT_THROW(InitBPLs(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<QString>{"perpkg", "dompkg"})) << "a failing package stops the rest";
    ClearPackageInits();
    // An empty list is valid and does nothing.
    EXPECT_NO_THROW(InitBPLs());
}

TEST(ReportRegistration, KeepsOrderAndTheLastRegistrationOfAKeyWins)
{
    TIReportRegistration::Clear();
    TIReportRegistration::Register({{"TfrA", 81, {}}, {"TfrB", 82, {}}});
    // Key 82 is taken again, so TfrB is dropped and TfrB2 stands at the end, not in the old place.
    // The order becomes 81, 92, 82.
    TIReportRegistration::Register({{"TfrC", 92, {}}, {"TfrB2", 82, {}}});
    std::vector<QString> names;
    for (const TReportFrameClass& c : TIReportRegistration::Registered())
        names.push_back(c.ClassName);
    EXPECT_EQ(names, (std::vector<QString>{"TfrA", "TfrC", "TfrB2"}));
    // An unknown key gives a null pointer, so this is asserted before the result is dereferenced.
    ASSERT_NE(TIReportRegistration::Find(82), nullptr);
    EXPECT_EQ(TIReportRegistration::Find(82)->ClassName, "TfrB2");
    EXPECT_EQ(TIReportRegistration::Find(7), nullptr);
    TIReportRegistration::Clear();
    EXPECT_TRUE(TIReportRegistration::Registered().empty());
}

TEST(MenuGroups, ItemGoesAfterItsGroup)
{
    struct TCase {
        const char* name;
        int group;
        // The menu holds groups 1, 1, 2, 4, 5. An item goes behind the last action whose group is
        // not higher: group 1 lands at index 2, group 3 behind the 2 at index 3, and group 9 at
        // the end.
        int expectedPosition;
    } cases[] = {
        {"lowest group first", 0, 0},
        {"after the same group", 1, 2},
        {"between groups", 3, 3},
        {"after everything", 9, 5},
    };
    for (const TCase& c : cases) {
        QMenu menu;
        // The actions are declared after the menu and so are destroyed first; a QAction takes
        // itself out of its widgets when it goes.
        QAction a1("a1"), a2("a2"), c2("c2"), b4("b4"), b5("b5");
        for (auto [action, group] : {std::pair{&a1, 1}, {&a2, 1}, {&c2, 2}, {&b4, 4}, {&b5, 5}}) {
            action->setProperty("GroupIndex", group);
            menu.addAction(action);
        }
        QAction item("new");
        InsertMenuItem(&menu, &item, c.group);
        EXPECT_EQ(menu.actions().indexOf(&item), c.expectedPosition) << c.name;
        // Insertion also records the group on the new item, so later insertions can be placed
        // relative to it.
        EXPECT_EQ(MenuGroupIndex(&item), c.group) << c.name;
    }
}

TEST(UISettings, NamesAndPicture)
{
    TIUISettings::SetAppName("Ime");
    TIUISettings::SetAppDesc("Opis programa");
    EXPECT_EQ(TIUISettings::GetAppName(), "Ime");
    EXPECT_EQ(TIUISettings::GetAppDesc(), "Opis programa");
    // A picture is available even when the program has set none.
    const QPixmap drawn = TIUISettings::Get1stChildImage();
    EXPECT_FALSE(drawn.isNull());
    QPixmap own(10, 20);
    own.fill(Qt::red);
    TIUISettings::Set1stChildImage(own);
    EXPECT_EQ(TIUISettings::Get1stChildImage().size(), QSize(10, 20));
    // A null pixmap takes the program's own picture away, and the first one is returned again.
    TIUISettings::Set1stChildImage(QPixmap());
    EXPECT_EQ(TIUISettings::Get1stChildImage().size(), drawn.size());
    EXPECT_TRUE(TIUISettingsDF::GetNormalFontColor().isValid());
}

TEST(CrashReportSettings, FromTheIniFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("nuv.crash.ini");
    struct TCase {
        const char* name;
        const char* text;  // null: no file
        bool enabled;
        // An empty folder here stands for the default one, of which only the ending "crash" is
        // checked.
        QString folder;
        int logLines;
    } cases[] = {
        {"no file: defaults", nullptr, true, QString(), 40},
        {"relative folder", "[CrashReport]\nFolder=porocila\nLogLines=10\n", true, dir.filePath("porocila"), 10},
        {"absolute folder", "[CrashReport]\nFolder=/tmp/x\n", true, "/tmp/x", 40},
        {"switched off", "[CrashReport]\nEnabled=0\n", false, QString(), 40},
        {"bad count keeps the default", "[CrashReport]\nLogLines=veliko\n", true, QString(), 40},
        {"count capped", "[CrashReport]\nLogLines=5000\n", true, QString(), 200},
    };
    // A relative folder is resolved against the directory of the ini file. A count that is not a
    // number falls back to 40, and 5000 is cut to 200.
    for (const TCase& c : cases) {
        // Each case starts without the previous file; the first one relies on there being none.
        QFile::remove(ini);
        if (c.text) {
            // The file object closes at the end of this block, so the text is on disk before it is
            // read.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.text);
        }
        const TCrashReportSettings s = TIEurekaLog::ReadSettings(ini);
        EXPECT_EQ(s.Enabled, c.enabled) << c.name;
        if (c.folder.isEmpty()) {
            EXPECT_TRUE(s.Folder.endsWith("crash")) << c.name << ": " << s.Folder.toStdString();
        } else {
            EXPECT_EQ(s.Folder, c.folder) << c.name;
        }
        EXPECT_EQ(s.LogLines, c.logLines) << c.name;
    }
    EXPECT_TRUE(TIEurekaLog::GetDefaultIniFilename().endsWith(".crash.ini"));
}

TEST(SingleInstance, SecondGuardAsksTheFirstAndIsRefused)
{
    QTemporaryDir dir;
    TISingleInstance first("klient", dir.path());
    ASSERT_TRUE(first.Acquire());
    EXPECT_TRUE(first.Holds());
    EXPECT_TRUE(first.Acquire()) << "acquiring again keeps the lock";
    // The spy must be in place before the second guard tries, since the request can arrive during
    // that attempt.
    QSignalSpy asked(&first, &TISingleInstance::ActivationRequested);
    TISingleInstance second("klient", dir.path());
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.Holds());
    // The count is looked at first because wait() reports only signals that come after it is
    // called.
    EXPECT_TRUE(asked.count() > 0 || asked.wait(3000)) << "the first instance is asked to come to the front";

    TISingleInstance otherProgram("drugi", dir.path());
    EXPECT_TRUE(otherProgram.Acquire()) << "the lock is per program";
}

TEST(SingleInstance, AllowedMultipleInstancesNeedNoGuard)
{
    // The flag is global, so its value is kept and put back.
    const bool before = aiDefaultParamMultipleInstance;
    aiDefaultParamMultipleInstance = true;
    // False means that nothing was prevented, and no guard object is created either.
    EXPECT_FALSE(PreventMultipleInstances("klient-vec"));
    EXPECT_EQ(ISingleInstance(), nullptr);
    aiDefaultParamMultipleInstance = before;
}

} // namespace
