#include "SettingsStore.h"

#include "IniDocument.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace {

// Exclusive lock on "<file>.lock" around a read-modify-write of the settings file. On Unix an
// flock on a lock file that stays in place: the system releases it when the holder dies, so a
// crashed save never blocks the next one.
class TSettingsFileLock
{
public:
    explicit TSettingsFileLock(const QString& path) : FPath(path) {}
    ~TSettingsFileLock() { Unlock(); }
    TSettingsFileLock(const TSettingsFileLock&) = delete;
    TSettingsFileLock& operator=(const TSettingsFileLock&) = delete;

    enum class TResult { Locked, CannotOpen, TimedOut };

    TResult Lock(int timeoutMs)
    {
#ifdef Q_OS_UNIX
        const QByteArray native = QFile::encodeName(FPath);
        FFd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (FFd < 0)
            FFd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (FFd < 0) {
            FError = QString::fromLocal8Bit(std::strerror(errno));
            return TResult::CannotOpen;
        }
        QDeadlineTimer deadline(timeoutMs);
        int pauseMs = 1;
        for (;;) {
            if (::flock(FFd, LOCK_EX | LOCK_NB) == 0)
                return TResult::Locked;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                FError = QString::fromLocal8Bit(std::strerror(errno));
                return TResult::CannotOpen;
            }
            if (deadline.hasExpired())
                return TResult::TimedOut;
            QThread::msleep(pauseMs);
            pauseMs = qMin(pauseMs * 2, 10);
        }
#else
        FLock = std::make_unique<QLockFile>(FPath);
        FLock->setStaleLockTime(timeoutMs);
        if (FLock->tryLock(timeoutMs))
            return TResult::Locked;
        return FLock->error() == QLockFile::LockFailedError ? TResult::TimedOut : TResult::CannotOpen;
#endif
    }

    void Unlock()
    {
#ifdef Q_OS_UNIX
        if (FFd >= 0) {
            ::close(FFd); // releases the flock
            FFd = -1;
        }
#else
        FLock.reset();
#endif
    }

    const QString& Error() const { return FError; }

private:
    QString FPath;
    QString FError;
#ifdef Q_OS_UNIX
    int FFd = -1;
#else
    std::unique_ptr<QLockFile> FLock;
#endif
};

// Makes the rename durable: flushes the folder's entry of the new file.
void SyncFolder(const QString& filePath)
{
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(QFileInfo(filePath).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(filePath);
#endif
}

TIniDocument::TKeyValues SectionKeyValues(const TSettingsData& data)
{
    TIniDocument::TKeyValues values;
    for (const TSettingsField& field : SettingsFields())
        values.append({QString::fromLatin1(field.key), SettingsFieldToText(data.settings, field)});
    for (TMRUList list : kAllMRULists)
        values.append({QString::fromLatin1(MRUKey(list)), MRUString(data.mru, list)});
    return values;
}

} // namespace

TSettingsStore::TSettingsStore(QString filePath, QString section)
    : FFilePath(std::move(filePath)), FSection(std::move(section))
{
}

TSettingsData TSettingsStore::Load() const
{
    QByteArray content;
    QFile file(FFilePath);
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    const QHash<QString, QString> values = TIniDocument(content).SectionValues(FSection);
    auto lookup = [&](const char* key) -> std::optional<QString> {
        const auto it = values.constFind(QString::fromLatin1(key).toCaseFolded());
        return it == values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };

    TSettingsData data;
    for (const TSettingsField& field : SettingsFields())
        SettingsFieldFromText(data.settings, field, lookup(field.key));
    for (TMRUList list : kAllMRULists)
        MRUString(data.mru, list) = lookup(MRUKey(list)).value_or(QString());
    return data;
}

bool TSettingsStore::Save(const TSettingsData& data)
{
    TSettingsFileLock lock(LockFilePath());
    switch (lock.Lock(FLockTimeoutMs)) {
    case TSettingsFileLock::TResult::Locked:
        break;
    case TSettingsFileLock::TResult::CannotOpen:
        return Fail(QStringLiteral("v mapo ni mogoče pisati"), lock.Error());
    case TSettingsFileLock::TResult::TimedOut:
        return Fail(QStringLiteral("datoteko že predolgo shranjuje drug program"), QString());
    }

    // Read the file again now, under the lock: other workstations may have saved since the start.
    QByteArray content;
    QFile current(FFilePath);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("obstoječe datoteke ni mogoče prebrati"), current.errorString());
        content = current.readAll();
        if (current.error() != QFileDevice::NoError)
            return Fail(QStringLiteral("obstoječe datoteke ni mogoče prebrati"), current.errorString());
        current.close();
    }

    TIniDocument document(content);
    document.SetValues(FSection, SectionKeyValues(data));
    const QByteArray bytes = document.ToBytes();

    QSaveFile target(FFilePath);
    if (!target.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("v mapo ni mogoče pisati"), target.errorString());
    if (target.write(bytes) != bytes.size()) {
        const QString detail = target.errorString();
        target.cancelWriting();
        return Fail(QStringLiteral("zapis ni uspel (disk je morda poln)"), detail);
    }
    if (!target.commit())
        return Fail(QStringLiteral("zapis ni uspel (disk je morda poln)"), target.errorString());
    SyncFolder(FFilePath);

    FLastError.clear();
    FWarned = false;
    return true;
}

QString TSettingsStore::SaveFailedMessage(const QString& filePath, const QString& reason)
{
    return QStringLiteral("Nastavitev ni bilo mogoče shraniti v datoteko \"%1\": %2.\n"
                          "Program dela naprej z nastavitvami v pomnilniku; "
                          "spremembe nastavitev veljajo le do izhoda iz programa.")
        .arg(filePath, reason);
}

bool TSettingsStore::Fail(const QString& reason, const QString& detail)
{
    FLastError = detail.isEmpty() ? reason : QStringLiteral("%1 (%2)").arg(reason, detail);
    if (!FWarned && FWarningSink) {
        FWarned = true;
        FWarningSink(SaveFailedMessage(FFilePath, FLastError));
    }
    return false;
}
