/*
 * Creates an empty file in the constructor and closes it at once, leaving only the path for
 * whoever fills it. Remove is never called from here: the destructor leaves the file in place, so
 * the caller must call it after a failure.
 */
#include "NewFile.h"

#include "IErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("NewFile", text); }
} // namespace

TNewFile::TNewFile(const QString& path) : FPath(path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (path.trimmed().isEmpty())
        throw EIError(Tr("Ime nove datoteke je prazno."));
    if (QFileInfo(path).isSymLink())
        throw EIError(Tr("\"%1\" je simbolna povezava; nova baza nastane le v novi datoteki.").arg(shown));
    // O_EXCL and O_NOFOLLOW decide on the spot what the checks above only saw.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Saved at once, since the calls that build the message may change errno.
        const int error = errno;
        if (error == EEXIST)
            throw EIError(Tr("Datoteka \"%1\" že obstaja; program je ne prepiše.").arg(shown));
        throw EIError(Tr("Datoteke \"%1\" ni mogoče ustvariti: %2").arg(shown, QString::fromLocal8Bit(std::strerror(error))));
    }
    ::close(fd);
}

void TNewFile::Remove() const
{
    // The empty suffix stands for the file itself and comes last; a side file that does not exist
    // is simply passed over.
    for (const char* suffix : {"-wal", "-shm", "-journal", ""})
        QFile::remove(FPath + QString::fromLatin1(suffix));
}
