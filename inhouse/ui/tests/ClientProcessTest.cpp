// Child processes: a crash that leaves a report, and a lock left by a killed instance.
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The crash happens in a helper process, and the test checks what is left behind once that process
// has ended: the exit status, the report and the error output.
TEST(CrashReport, ChildThatCrashesLeavesAReadableReport)
{
    QTemporaryDir dir;
    QProcess child;
    child.start(CLIENT_HELPER_CHILD, {"crash", dir.path(), dir.filePath("program.log")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "the process still dies of its signal";

    const QFileInfoList reports = QDir(dir.filePath("reports")).entryInfoList({"*-crash-*.txt"}, QDir::Files);
    // This stops the test before front() is called on an empty list. The streamed message is
    // evaluated only on failure, so the error output is still unread for the last check.
    ASSERT_EQ(reports.size(), 1) << child.readAllStandardError().toStdString();
    QFile f(reports.front().absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(report.contains("SIGSEGV")) << report.toStdString();
    // Symbolised: the crashing function is frame 0, its caller frame 1, with their source file.
    EXPECT_TRUE(report.contains(QRegularExpression(R"(#0 [^\n]*CrashOnPurposeInner)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression(R"(#1 [^\n]*CrashOnPurposeOuter)"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression(R"(Source "[^"]*ClientHelperChild\.cpp", line \d+, in CrashOnPurposeInner)")))
        << "source file and line of the frame";
    // The log's last 20 lines, and not the earlier ones.
    EXPECT_TRUE(report.contains("vrstica dnevnika 60"));
    EXPECT_TRUE(report.contains("vrstica dnevnika 41"));
    EXPECT_FALSE(report.contains("vrstica dnevnika 40\n"));
    EXPECT_TRUE(QString::fromUtf8(child.readAllStandardError()).contains(reports.front().fileName()))
        << "the report's path is told on the error output";
}

TEST(SingleInstance, LockOfAKilledInstanceDoesNotBlock)
{
    QTemporaryDir dir;
    QProcess child;
    child.start(CLIENT_HELPER_CHILD, {"hold", dir.path()});
    // The child prints "held" once it has reported its lock, so no attempt is made before that.
    ASSERT_TRUE(child.waitForReadyRead(30000));
    ASSERT_EQ(child.readAllStandardOutput().trimmed(), "held");
    {
        // The inner block destroys the refused guard before the child is killed.
        TISingleInstance whileRunning("klient", dir.path());
        EXPECT_FALSE(whileRunning.Acquire()) << "the running instance holds the lock";
    }
    child.kill();  // SIGKILL: no clean-up, the lock file stays
    // The lock counts as stale only after its owner has ended, so the test waits for that.
    ASSERT_TRUE(child.waitForFinished(10000));
    TISingleInstance afterCrash("klient", dir.path());
    // The file must still be there, otherwise the next check would pass by creating a fresh lock.
    EXPECT_TRUE(QFile::exists(afterCrash.LockFileName()));
    EXPECT_TRUE(afterCrash.Acquire()) << "a stale lock is taken over";
}

} // namespace
