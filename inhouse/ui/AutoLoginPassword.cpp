/*
 * Reads the password for an automatic login from a file. Size, readability, owner and permissions
 * are checked in that order before the content is used, and each refusal returns an empty password
 * with a message for the user.
 */
#include "AutoLoginPassword.h"

#include "BoundedFile.h"

#include <QCoreApplication>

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
    TBoundedFile file = ReadBoundedFile(path, cMaxBytes);
    if (file.Status == TBoundedFile::TStatus::TooLarge)
        return Refused(Tr("Datoteka z geslom \"%1\" je predolga.").arg(path));
    if (!file.Ok())
        return Refused(Tr("Datoteke z geslom ni mogoče uporabiti. %1").arg(file.Error));
    // Compared with the effective user, not the one who started the process.
    if (file.Owner != ::geteuid())
        return Refused(Tr("Datoteka z geslom \"%1\" ni last uporabnika, ki je zagnal program.").arg(path));
    // Any group or other bit refuses the file: 0640 leaves 040, while 0600 leaves 0.
    if ((file.Permissions & (S_IRWXG | S_IRWXO)) != 0)
        return Refused(Tr("Datoteko z geslom \"%1\" lahko berejo ali spreminjajo tudi drugi; "
                          "dovoljenja morajo biti 0600 ali 0400.")
                           .arg(path));
    QByteArray& bytes = file.Bytes;
    // Only the first line counts, without its LF or CR LF; spaces are kept.
    const qsizetype eol = bytes.indexOf('\n');
    QByteArray line = eol >= 0 ? bytes.left(eol) : bytes;
    if (line.endsWith('\r'))
        line.chop(1);
    TAutoLoginPassword result;
    result.Password = QString::fromUtf8(line);
    // Both arrays are overwritten only after decoding, which still reads line.
    bytes.fill('\0');
    line.fill('\0');
    if (result.Password.isEmpty())
        return Refused(Tr("Datoteka z geslom \"%1\" je prazna.").arg(path));
    return result;
}
