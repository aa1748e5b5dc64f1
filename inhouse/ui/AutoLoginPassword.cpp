#include "AutoLoginPassword.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("AutoLoginPassword", text); }

// Longer than any password; a larger file is not a password file.
constexpr qint64 cMaxBytes = 4096;

TAutoLoginPassword Refused(const QString& why)
{
    return {QString(), why};
}
} // namespace

TAutoLoginPassword ReadAutoLoginPassword(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Refused(Tr("Datoteke z geslom \"%1\" ni mogoče odpreti: %2")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The checks are made on the opened file, so a rename in between cannot slip another one in.
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(Tr("Datoteke z geslom \"%1\" ni mogoče odpreti: %2").arg(path, file.errorString()));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Refused(Tr("\"%1\" ni navadna datoteka z geslom.").arg(path));
    if (info.st_uid != ::geteuid())
        return Refused(Tr("Datoteka z geslom \"%1\" ni last uporabnika, ki je zagnal program.").arg(path));
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return Refused(Tr("Datoteko z geslom \"%1\" lahko berejo ali spreminjajo tudi drugi; "
                          "dovoljenja morajo biti 0600 ali 0400.")
                           .arg(path));
    if (info.st_size > cMaxBytes)
        return Refused(Tr("Datoteka z geslom \"%1\" je predolga.").arg(path));
    QByteArray bytes = file.read(cMaxBytes);
    const qsizetype eol = bytes.indexOf('\n');
    QByteArray line = eol >= 0 ? bytes.left(eol) : bytes;
    if (line.endsWith('\r'))
        line.chop(1);
    TAutoLoginPassword result;
    result.Password = QString::fromUtf8(line);
    bytes.fill('\0');
    line.fill('\0');
    if (result.Password.isEmpty())
        return Refused(Tr("Datoteka z geslom \"%1\" je prazna.").arg(path));
    return result;
}
