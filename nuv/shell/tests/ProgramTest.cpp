// The nuv program in child processes.
#include "SingleInstance.h"

#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(NuvProgram, VersionOnTheCommandLine)
{
    QProcess nuv;
    nuv.start(NUV_EXECUTABLE, {"--version"});
    ASSERT_TRUE(nuv.waitForFinished(30000));
    EXPECT_EQ(nuv.exitCode(), 0);
    EXPECT_EQ(nuv.readAllStandardOutput().trimmed(), "17.22.128.0702");
}

// Every option's explanation starts in one column, the client's own option too.
TEST(NuvProgram, HelpLinesUpTheExplanations)
{
    QProcess nuv;
    nuv.start(NUV_EXECUTABLE, {"--help"});
    ASSERT_TRUE(nuv.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(nuv.readAllStandardOutput()).split('\n');
    QSet<qsizetype> columns;
    QStringList options;
    for (const QString& line : lines) {
        // "  OPTION   explanation": the explanation follows the first run of two or more spaces.
        static const QRegularExpression option(QStringLiteral("^  (\\S(?:\\S| (?! ))*)( {2,})\\S"));
        const QRegularExpressionMatch m = option.match(line);
        if (!m.hasMatch())
            continue;
        options << m.captured(1);
        columns.insert(m.capturedEnd(2));
    }
    EXPECT_TRUE(options.contains("-MAINFORMONTASKBAROFF")) << options.join(", ").toStdString();
    EXPECT_EQ(columns.size(), 1) << options.join(", ").toStdString();
}

TEST(NuvProgram, SecondStartAsksTheFirstAndEnds)
{
    QTemporaryDir runtime;
    // This test is the first instance of nuv for the user whose runtime folder this is.
    TISingleInstance first("nuv", runtime.path());
    ASSERT_TRUE(first.Acquire());
    QSignalSpy asked(&first, &TISingleInstance::ActivationRequested);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("NUV_INI", runtime.filePath("NUV.INI"));
    second.setProcessEnvironment(env);
    second.start(NUV_EXECUTABLE, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The event loop of this instance must run for the question to arrive.
    EXPECT_TRUE(asked.wait(20000)) << "the first instance is asked to come to the front";
    ASSERT_TRUE(second.waitForFinished(20000)) << "the second start ends by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

} // namespace
