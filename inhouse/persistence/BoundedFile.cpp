/*
 * Opens the path once and does everything else on the resulting descriptor: fstat supplies type,
 * size, owner and mode, then a loop reads the content in chunks. Each refusal goes through
 * Failed(), so the caller gets a status and a message, with Bytes left empty. Only the successful
 * path returns the filled result, whose status is set to Ok last.
 */
#include "BoundedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("BoundedFile", text); }

TBoundedFile Failed(TBoundedFile::TStatus status, const QString& error)
{
    TBoundedFile result;
    result.Status = status;
    result.Error = error;
    return result;
}

// Closes the descriptor when the read ends, however it ends.
struct TFd {
    // A copy would close the same descriptor a second time, so the one instance is built in place
    // from open().
    int Fd;
    ~TFd() { if (Fd >= 0) ::close(Fd); }
};
} // namespace

TBoundedFile ReadBoundedFile(const QString& path, qint64 maxBytes)
{
    using S = TBoundedFile::TStatus;
    const QString shown = QDir::toNativeSeparators(path);
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    const TFd fd{::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (fd.Fd < 0) {
        // Kept at once, because the calls that build the message may change errno.
        const int error = errno;
        if (error == ENOENT)
            return Failed(S::Missing, Tr("Datoteke \"%1\" ni.").arg(shown));
        return Failed(S::Unreadable, Tr("Datoteke \"%1\" ni mogoče brati: %2")
                                         .arg(shown, QString::fromLocal8Bit(std::strerror(error))));
    }
    struct stat info {};
    if (::fstat(fd.Fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Failed(S::NotRegular, Tr("\"%1\" ni navadna datoteka (je mapa, naprava ali cev); program je ne bere.").arg(shown));
    const auto tooLarge = [&] {
        return Failed(S::TooLarge, Tr("Datoteka \"%1\" je prevelika (več kot %2 KB); program je ne bere.")
                                       .arg(shown).arg(maxBytes / 1024));
    };
    // A file of exactly maxBytes still passes; this spares reading one that is already too big.
    if (info.st_size > maxBytes)
        return tooLarge();
    TBoundedFile result;
    result.Owner = info.st_uid;
    result.Permissions = info.st_mode & 0777;
    // Read to EOF but never past the limit: a file may grow after the fstat.
    constexpr qsizetype cChunk = 64 * 1024;
    qsizetype got = 0;
    for (;;) {
        // Each read needs a full free chunk behind got. After a first read of 100 bytes the buffer
        // has 65436 bytes free, so it grows to 65636.
        if (result.Bytes.size() - got < cChunk)
            result.Bytes.resize(got + cChunk);
        const ssize_t n = ::read(fd.Fd, result.Bytes.data() + got, size_t(cChunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failed(S::Unreadable, Tr("Datoteke \"%1\" ni mogoče brati: %2")
                                             .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
        if (n == 0)
            break;
        got += n;
        // At most one chunk is ever read beyond maxBytes.
        if (got > maxBytes)
            break;
    }
    if (got > maxBytes)
        return tooLarge();
    // Cuts off the unread tail that resize() added for the last read.
    result.Bytes.truncate(got);
    result.Status = S::Ok;
    return result;
}
