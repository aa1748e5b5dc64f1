// Saving from several processes: a save killed at any moment leaves the old or the new file, and
// four processes saving their own sections at once lose nothing.
#include "SettingsKeys.h"
#include "SettingsTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

using namespace SettingsTestUtil;

namespace {

// The path comes from a macro that the build must define as a plain string literal, since
// QStringLiteral works on nothing else.
const QString kHelper = QStringLiteral(QOR_SETTINGS_SAVER);

// Tally of what one helper process printed. Versions rise from save to save, so -1 for "no such
// line" lets lastBegun > lastEnded mean that a save was begun and not reported as ended, even when
// it was the first one.
struct TSaverOutput {
    int begun = 0;      // "B" lines
    int lastBegun = -1; // version of the last "B" line
    int lastEnded = -1; // version of the last "E" line
    int ended = 0;
    int mismatches = 0;
};

TSaverOutput ParseOutput(const QByteArray& output)
{
    TSaverOutput parsed;
    // A line with fewer than two words is skipped, which covers the empty piece after the last
    // line break. A "MISMATCH" line therefore counts only if something follows the word.
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() < 2)
            continue;
        if (words[0] == "B") {
            ++parsed.begun;
            parsed.lastBegun = words[1].toInt();
        } else if (words[0] == "E") {
            ++parsed.ended;
            parsed.lastEnded = words[1].toInt();
        } else if (words[0] == "MISMATCH") {
            ++parsed.mismatches;
        }
    }
    return parsed;
}

// Copies this process's environment and overrides just the computer name, so that several helpers
// on one machine save as different computers.
QProcessEnvironment EnvironmentFor(const QString& computer)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kComputerNameEnvVar), computer);
    return environment;
}

unsigned Seed()
{
    const QByteArray fixed = qgetenv("QOR_TEST_SEED");
    // An unset or empty variable gives a random seed; text that is not a number gives seed 0,
    // because toUInt returns 0 on failure.
    return fixed.isEmpty() ? std::random_device()() : fixed.toUInt();
}

TEST(SettingsProcesses, KilledAtRandomMomentsTheFileIsAlwaysOldOrNew)
{
    constexpr int kSaves = 1000;
    constexpr int kItems = 2000; // a class history of about 30 KB makes each write take a while
    const unsigned seed = Seed();
    std::cout << "seed " << seed << " (set QOR_TEST_SEED to repeat)" << std::endl;
    std::mt19937 random(seed);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("QOR.ini"));
    // Other computers' sections stand on both sides of the one being saved, one with CR LF and one
    // with LF line ends, so a save that touched or normalised them would fail the byte comparison.
    const QByteArray head = "; shared by the workstations\r\n[POSTAJA-1]\r\nFontSize=10\r\n\r\n";
    const QByteArray tail = "[POSTAJA-2]\nFocusRect=1\n";
    // The whole file can be rebuilt from a version number alone, so the check below compares every
    // byte and needs no parsing.
    auto fileOfVersion = [&](int version) { return head + VersionSectionText("CRASHPC", version, kItems) + tail; };
    ASSERT_TRUE(WriteBytes(ini, fileOfVersion(0)));

    int fileVersion = 0;
    int begun = 0;
    int runs = 0;
    int killsDuringSave = 0;
    int newVersionAfterKillDuringSave = 0;
    QStringList strayFiles;
    QElapsedTimer timer;
    timer.start();
    // Counts begun saves, not runs: a helper killed before its first "B" line adds nothing, and
    // the loop goes on until 1000 saves have begun in total.
    while (begun < kSaves) {
        ++runs;
        QProcess saver;
        saver.setProcessEnvironment(EnvironmentFor(QStringLiteral("CRASHPC")));
        // The helper continues one version above what the file holds. It is asked for 1000 saves
        // while at most 8 are awaited, so the kill normally finds it still working.
        saver.start(kHelper, {ini, QString::number(fileVersion + 1), QString::number(kSaves), QString::number(kItems)});
        ASSERT_TRUE(saver.waitForStarted(10000));
        // Let it finish a few saves, then kill it at a random moment.
        const int savesBeforeKill = std::uniform_int_distribution<int>(0, 8)(random);
        QByteArray output;
        // All the output so far is parsed again each time, because one read may stop in the middle
        // of a line. The state check ends the loop if the helper exits early.
        while (ParseOutput(output).ended < savesBeforeKill && saver.state() == QProcess::Running) {
            saver.waitForReadyRead(1000);
            output += saver.readAllStandardOutput();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 6000)(random)));
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished(10000));
        // Lines written just before the kill may still be unread; without this second read the
        // last "B" or "E" would be missed and the allowed versions would be wrong.
        output += saver.readAllStandardOutput();
        const QByteArray errors = saver.readAllStandardError();
        ASSERT_TRUE(errors.isEmpty()) << errors.toStdString();

        const TSaverOutput parsed = ParseOutput(output);
        begun += parsed.begun;
        // Versions the file may hold now. With version 40 on disk, "B 41, E 41, B 42" allows 41
        // and 42, "B 41" alone allows 40 and 41, and "B 41, E 41" allows only 41, since an ended
        // save must be in the file.
        QList<int> allowed;
        if (parsed.begun == 0) {
            allowed = {fileVersion};
        } else {
            allowed = {parsed.lastEnded >= 0 ? parsed.lastEnded : fileVersion};
            if (parsed.lastBegun != allowed[0])
                allowed.append(parsed.lastBegun);
        }
        const QByteArray bytes = ReadBytes(ini);
        int matched = -1;
        for (int version : allowed) {
            if (bytes == fileOfVersion(version))
                matched = version;
        }
        ASSERT_GE(matched, 0) << "run " << runs << ": the file is neither version " << allowed[0]
                              << " nor " << allowed.value(1, allowed[0]) << " (" << bytes.size() << " bytes)";
        if (parsed.lastBegun > parsed.lastEnded) {
            ++killsDuringSave;
            if (matched == parsed.lastBegun)
                ++newVersionAfterKillDuringSave;
        }
        // The next run starts from the version really found on disk, which after a kill can be
        // either of the two allowed.
        fileVersion = matched;
        for (const QString& entry : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            // A leftover name is recorded once over all runs. Leftovers are reported as a test
            // property and do not fail the test.
            if (entry != u"QOR.ini" && entry != u"QOR.ini.lock" && !strayFiles.contains(entry))
                strayFiles.append(entry);
        }
    }
    std::cout << begun << " saves in " << runs << " runs (" << timer.elapsed() << " ms); "
              << killsDuringSave << " kills during a save, " << newVersionAfterKillDuringSave
              << " of them after the rename; stray temporary files: " << strayFiles.size() << std::endl;
    RecordProperty("KillsDuringSave", killsDuringSave);
    RecordProperty("StrayTemporaryFiles", int(strayFiles.size()));
    // Without a single kill inside a save, the run would have shown nothing about interrupted
    // writes.
    EXPECT_GT(killsDuringSave, 0);
}

TEST(SettingsProcesses, FourProcessesSavingTheirOwnSectionsLoseNothing)
{
    constexpr int kProcesses = 4;
    constexpr int kSaves = 500;
    constexpr int kItems = 20;
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("QOR.ini"));
    // None of the four stations has a section yet, so each helper's first save has to add one
    // while the others are doing the same.
    const QByteArray others = "[POSTAJA-1]\r\nFontSize=10\r\n; comment\r\n\r\n[POSTAJA-2]\nFocusRect=1\n";
    ASSERT_TRUE(WriteBytes(ini, others));

    QElapsedTimer timer;
    timer.start();
    std::array<QProcess, kProcesses> savers;
    // All four are started before any is waited for; waiting inside this loop would run them one
    // after another and remove the competition for the file.
    for (int i = 0; i < kProcesses; ++i) {
        savers[i].setProcessEnvironment(EnvironmentFor(QStringLiteral("STATION-%1").arg(i + 1)));
        savers[i].start(kHelper, {ini, "1", QString::number(kSaves), QString::number(kItems), "verify"});
    }
    for (int i = 0; i < kProcesses; ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(savers[i].waitForFinished(120000));
        const TSaverOutput parsed = ParseOutput(savers[i].readAllStandardOutput());
        EXPECT_EQ(savers[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(savers[i].exitCode(), 0) << savers[i].readAllStandardError().toStdString();
        EXPECT_EQ(parsed.mismatches, 0);
        EXPECT_EQ(parsed.ended, kSaves);
    }
    std::cout << kProcesses * kSaves << " saves in " << timer.elapsed() << " ms" << std::endl;

    // The other sections as they were, then the four sections (in the order of their first save),
    // each holding its last version; new lines end like the file's first line (CR LF).
    const QByteArray bytes = ReadBytes(ini);
    EXPECT_TRUE(bytes.startsWith(others));
    qsizetype expectedSize = others.size();
    for (int i = 0; i < kProcesses; ++i) {
        const QByteArray section =
            VersionSectionText(QByteArray("STATION-") + QByteArray::number(i + 1), kSaves, kItems, "\r\n");
        // The "\n" ends whatever precedes the section and "\r\n" is the blank line between them.
        // The search ignores position because the order of the first saves differs from run to
        // run.
        EXPECT_TRUE(bytes.contains("\n\r\n" + section)) << "STATION-" << i + 1;
        expectedSize += 2 + section.size();
    }
    // Each section was found and the size is exact, counting 2 bytes for each blank line, so there
    // is no room for a duplicate section or leftover text.
    EXPECT_EQ(bytes.size(), expectedSize);
}

} // namespace
