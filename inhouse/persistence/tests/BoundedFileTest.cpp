// Reading the small files a person names: regular files only, bounded, never blocking.
#include "BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {
using S = TBoundedFile::TStatus;

// The path is built by a function because each case gets its own directory, which exists only once
// the loop below has made it.
struct TCase {
    const char* name;
    std::function<QString(const QTemporaryDir&)> make;  // gives the path to read
    S status;
    const char* fragment;  // part of the error; "" when Ok
};

// The QFile closes when it goes out of scope on return, so the bytes are on disk before the reader
// opens the path. Zero bytes still creates the file, which is what the Empty case needs.
QString Regular(const QTemporaryDir& dir, qint64 bytes)
{
    const QString path = dir.filePath("file.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(bytes, 'x'));
    return path;
}

// The limit is inclusive: 102400 bytes are read as Ok, 102401 are TooLarge.
constexpr qint64 cLimit = 100 * 1024;

TEST(BoundedFile, RegularFilesOnlyAndNeverMoreThanTheLimit)
{
    const TCase cases[] = {
        {"Regular", [](const QTemporaryDir& d) { return Regular(d, 10); }, S::Ok, ""},
        {"Empty", [](const QTemporaryDir& d) { return Regular(d, 0); }, S::Ok, ""},
        {"ExactlyTheLimit", [](const QTemporaryDir& d) { return Regular(d, cLimit); }, S::Ok, ""},
        {"OneByteOver", [](const QTemporaryDir& d) { return Regular(d, cLimit + 1); }, S::TooLarge, "prevelika"},
        {"Missing", [](const QTemporaryDir& d) { return d.filePath("none.ini"); }, S::Missing, "ni."},
        {"Folder", [](const QTemporaryDir& d) { QDir(d.path()).mkdir("sub"); return d.filePath("sub"); },
         S::NotRegular, "ni navadna datoteka"},
        {"Fifo", [](const QTemporaryDir& d) { const QString p = d.filePath("fifo"); ::mkfifo(QFile::encodeName(p), 0600); return p; },
         S::NotRegular, "ni navadna datoteka"},
        {"EndlessDevice", [](const QTemporaryDir&) { return QString("/dev/zero"); }, S::NotRegular, "ni navadna datoteka"},
        {"SymlinkToRegular", [](const QTemporaryDir& d) {
             // The link is followed: the read gives the 3 bytes of the target, and
             // QFileInfo::size() below also reports the target's size.
             const QString target = Regular(d, 3);
             QFile::link(target, d.filePath("link.ini"));
             return d.filePath("link.ini"); }, S::Ok, ""},
    };
    for (const TCase& c : cases) {
        // A new directory for each case keeps a file left by one case from being found by the
        // next.
        QTemporaryDir dir;
        const QString path = c.make(dir);
        const TBoundedFile r = ReadBoundedFile(path, cLimit);
        // Compared as int so that a failure prints readable numbers.
        EXPECT_EQ(int(r.Status), int(c.status)) << c.name;
        if (c.status == S::Ok) {
            EXPECT_TRUE(r.Error.isEmpty()) << c.name;
            EXPECT_EQ(r.Bytes.size(), QFileInfo(path).size()) << c.name;
        } else {
            // A refused file gives no bytes at all, so a file one byte over is not handed back cut
            // to the limit.
            EXPECT_TRUE(r.Bytes.isEmpty()) << c.name;
            EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.fragment))) << c.name << ": " << r.Error.toStdString();
            EXPECT_TRUE(r.Error.contains(QDir::toNativeSeparators(path))) << c.name << ": the message names the file";
        }
    }
}
} // namespace
