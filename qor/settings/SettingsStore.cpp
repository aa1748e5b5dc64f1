#include "SettingsStore.h"

#include "BoundedFile.h"
#include "FilterPopups.h"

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

    // NotPermitted: the folder does not let us create the lock file.
    enum class TResult { Locked, CannotOpen, NotPermitted, TimedOut };

    TResult Lock(int timeoutMs)
    {
#ifdef Q_OS_UNIX
        const QByteArray native = QFile::encodeName(FPath);
        FFd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (FFd < 0) {
            // The first error is the cause; a lock file that exists may still be locked read-only.
            const int cause = errno;
            FFd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
            if (FFd < 0) {
                FError = QString::fromLocal8Bit(std::strerror(cause));
                return cause == EACCES || cause == EPERM || cause == EROFS ? TResult::NotPermitted
                                                                            : TResult::CannotOpen;
            }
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
        switch (FLock->error()) {
        case QLockFile::LockFailedError:
            return TResult::TimedOut;
        case QLockFile::PermissionError:
            return TResult::NotPermitted;
        default:
            return TResult::CannotOpen;
        }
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

// Why the file cannot be written in place, in the system's words (QSaveFile only says that it is
// not writable); the fallback when the file itself opens for writing.
QString WriteErrorCause(const QString& filePath, const QString& fallback)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    else if (errno != ENOENT)
        return QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(filePath);
#endif
    return fallback;
}

bool IsMRUKey(const QString& key)
{
    for (TMRUList list : kAllMRULists)
        if (key == QLatin1String(MRUKey(list)))
            return true;
    return false;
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

QString TSettingsStore::MergeMRUStrings(const QString& ours, const QString& base, const QString& onDisk)
{
    const QStringList mine = TFilterPopups::SplitMRUString(ours);
    const QStringList before = TFilterPopups::SplitMRUString(base);
    const QStringList disk = TFilterPopups::SplitMRUString(onDisk);
    QStringList merged;
    auto add = [&](const QString& piece) {
        if (!merged.contains(piece))
            merged.append(piece);
    };
    // Newest first: what this instance added, then what others added since the base, then the
    // older entries that neither side removed.
    for (const QString& piece : mine)
        if (!before.contains(piece))
            add(piece);
    for (const QString& piece : disk)
        if (!before.contains(piece))
            add(piece);
    for (const QString& piece : mine)
        if (disk.contains(piece))
            add(piece);
    return merged.join(u';');
}

TSettingsData TSettingsStore::Load()
{
    // Bounded, regular files only: a wrong name must not hang or exhaust the program.
    const TBoundedFile file = ReadBoundedFile(FFilePath, cMaxIniFileBytes);
    const QByteArray content = file.Ok() ? file.Bytes : QByteArray();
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
    FBase = SectionKeyValues(data);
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
    case TSettingsFileLock::TResult::NotPermitted:
        // A read-only folder with a writable file: the save goes on without a lock.
        break;
    case TSettingsFileLock::TResult::TimedOut:
        return Fail(QStringLiteral("datoteko že predolgo shranjuje drug program"), QString());
    }

    // Read the file again now, under the lock: other workstations may have saved since the start.
    const TBoundedFile current = ReadBoundedFile(FFilePath, cMaxIniFileBytes);
    if (!current.Ok() && current.Status != TBoundedFile::TStatus::Missing)
        return Fail(QStringLiteral("obstoječe datoteke ni mogoče prebrati"), current.Error);
    const QByteArray content = current.Bytes;

    TIniDocument document(content);
    const TIniDocument::TKeyValues values = SectionKeyValues(data);
    document.SetValues(FSection, ChangedValues(values, document));
    const QByteArray bytes = document.ToBytes();

    QSaveFile target(FFilePath);
    // A folder we may not write in: the file itself is rewritten in place.
    target.setDirectWriteFallback(true);
    if (!target.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("v mapo ni mogoče pisati"), WriteErrorCause(FFilePath, target.errorString()));
    if (target.write(bytes) != bytes.size()) {
        const QString detail = target.errorString();
        target.cancelWriting();
        return Fail(QStringLiteral("zapis ni uspel (disk je morda poln)"), detail);
    }
    if (!target.commit())
        return Fail(QStringLiteral("zapis ni uspel (disk je morda poln)"), target.errorString());
    SyncFolder(FFilePath);

    FBase = values;
    FLastError.clear();
    FWarned = false;
    return true;
}

TIniDocument::TKeyValues TSettingsStore::ChangedValues(const TIniDocument::TKeyValues& values,
                                                       const TIniDocument& onDisk) const
{
    // Never loaded, or no section on the disk (first run, or removed): every key is ours to write.
    if (!FBase || !onDisk.HasSection(FSection))
        return values;
    const QHash<QString, QString> disk = onDisk.SectionValues(FSection);
    TIniDocument::TKeyValues changed;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto& [key, value] = values[i];
        const QString& base = (*FBase)[i].second;
        if (value == base)
            continue;
        if (IsMRUKey(key))
            changed.append({key, MergeMRUStrings(value, base, disk.value(key.toCaseFolded()))});
        else
            changed.append({key, value});
    }
    return changed;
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
