/*
 * Prepares the environment in which the client runs under test: users in the database, an ini
 * path, folders for runtime and crash data, and a log file. SetUp builds on the database fixture
 * and saves the environment variables it replaces, and TearDown puts them back before the base
 * class cleans up.
 */
#include "NuvFixture.h"

#include "ClientGlobals.h"
#include "CommandLine.h"
#include "Login.h"
#include "Passwords.h"
#include "Q77.h"
#include "UiGlobals.h"

#include <QFile>

void TNuvTest::SetUp()
{
    TUiDatabaseTest::SetUp();
    // A skip in the base class only returns from its own SetUp, so it has to be checked here
    // before the database is used.
    if (IsSkipped())
        return;
    const QString hash = Passwords::Hash(cPassword);
    P().Execute("insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID) values (:U, 'CanChangeDate')", {{":U", FAdmin}});
    P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF2, USERPSWD, USERENAB) values ('SESTRA', 'Medicinska sestra', :H, '1')",
                {{":H", hash}});
    FOldNuvIni = qgetenv("NUV_INI");
    qputenv("NUV_INI", IniPath().toUtf8());
    // The single-instance guard of these runs lives in a folder of the test.
    FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", FDir.path().toUtf8());
    // Crash reports of the windows made here go to the test's folder.
    FOldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", FDir.path().toUtf8());
    TQ77::Context().Log().SetFile(LogFile());
    TQ77::Context().Log().SetLevel(TLogLevel::Info);
    CDefTableOwner.clear();
    aiMainFormOnTaskBar = true;
    aiDlgReportClass = nullptr;
    TICommandLineUtils::SetArguments({});
}

void TNuvTest::TearDown()
{
    qputenv("NUV_INI", FOldNuvIni);
    qputenv("XDG_RUNTIME_DIR", FOldRuntime);
    qputenv("XDG_DATA_HOME", FOldDataHome);
    TQ77::Context().Log().SetFile(QString());
    TUiDatabaseTest::TearDown();
}

void TNuvTest::SetParam446(const char* value)
{
    // Deleting first keeps a repeated call from adding a second row; with null the parameter stays
    // missing.
    P().Execute("delete from osys.KA009SYS where SIFRA009 = 446");
    if (value)
        P().Execute("insert into osys.KA009SYS (SIFRA009, KEY__009, VALUE009) values (446, '', :V)",
                    {{":V", QString::fromLatin1(value)}});
}

QStringList TNuvTest::LogLines() const
{
    QFile f(LogFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // Fields 0 and 1 are date and time, so "date time INFO text" becomes "INFO text".
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        lines << line.section(' ', 2);  // date and time go
    return lines;
}
