// The nuv program in child processes.
#include "SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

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

QProcessEnvironment NuvEnvironment(const QTemporaryDir& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("NUV_INI", runtime.filePath("NUV.INI"));
    return env;
}

// A first instance that holds the lock but does not answer (stopped, hung):
// the second start says so and asks, it does not end silently.
TEST(NuvProgram, SecondStartTellsOfAFirstThatDoesNotAnswer)
{
    QTemporaryDir runtime;
    TISingleInstance first("nuv", runtime.path());
    ASSERT_TRUE(first.Acquire());
    // No event loop runs here from now on: the first instance never answers.
    QProcess second;
    second.setProcessEnvironment(NuvEnvironment(runtime));
    second.start(NUV_EXECUTABLE, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    QByteArray err;
    QElapsedTimer time;
    time.start();
    while (!err.contains("ne odziva") && time.elapsed() < 40000 && second.state() == QProcess::Running) {
        second.waitForReadyRead(1000);
        err += second.readAllStandardError();
    }
    EXPECT_TRUE(QString::fromLocal8Bit(err).contains("že teče, vendar se ne odziva")) << err.toStdString();
    EXPECT_EQ(second.state(), QProcess::Running) << "it waits for the answer to its question";
    second.kill();
    second.waitForFinished(10000);
}

// A lock that is not one of ours is stale: nuv takes it over and starts.
TEST(NuvProgram, ALockThatIsNotOursIsTakenOver)
{
    struct TCase {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"Empty", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); }},
        {"Zeros", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(QByteArray(64, '\0')); }},
        {"Garbage", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write("#!?\nnič\n\x01\x02"); }},
        {"Folder", [](const QString& p) { QDir().mkdir(p); }},
    };
    for (const TCase& c : cases) {
        QTemporaryDir runtime;
        const QString lock = TISingleInstance("nuv", runtime.path()).LockFileName();
        c.make(lock);
        QProcess nuv;
        nuv.setProcessEnvironment(NuvEnvironment(runtime));
        nuv.start(NUV_EXECUTABLE, {});
        ASSERT_TRUE(nuv.waitForStarted(10000)) << c.name;
        qint64 holder = 0;
        QElapsedTimer time;
        time.start();
        while (holder != nuv.processId() && time.elapsed() < 40000 && nuv.state() == QProcess::Running) {
            QString host, application;
            if (!QLockFile(lock).getLockInfo(&holder, &host, &application))
                holder = 0;
            nuv.waitForFinished(200);
        }
        EXPECT_EQ(holder, nuv.processId()) << c.name << ": nuv holds the lock; state " << int(nuv.state())
                                           << ", error output " << nuv.readAllStandardError().toStdString();
        nuv.kill();
        nuv.waitForFinished(10000);
    }
}

} // namespace
