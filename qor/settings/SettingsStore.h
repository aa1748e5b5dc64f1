// The settings file "QOR.ini": loads and saves this computer's section.
//
// Saving is safe against crashes and against other workstations saving at the same time:
// - under an exclusive lock on "QOR.ini.lock" (flock; released by the system when a process
//   dies), the file is read again, only this computer's keys are replaced (TIniDocument keeps
//   every other section and line byte for byte), and the result goes to a temporary file in the
//   same folder that is flushed to disk and renamed over "QOR.ini" (QSaveFile), so the file is
//   always either the old or the new version;
// - reading needs no lock: a reader sees the file before or after a rename, never half of it.
// In a folder where neither the lock file nor the temporary file can be made, a writable file is
// rewritten in place (locked where a lock file already exists; a crash in the middle of that
// write can leave it half written, which beats losing the settings).
// A save that cannot be done (full disk, an unreadable or unwritable file, a lock held too
// long) leaves the file as it was and reports one clear Slovenian warning through the warning
// sink; further failures stay silent until a save succeeds again. The caller keeps its settings
// in memory and goes on.
#pragma once

#include "IniDocument.h"
#include "SettingsQor.h"

#include <QString>

#include <functional>

class TSettingsStore
{
public:
    using TWarningSink = std::function<void(const QString& message)>;

    // How long a save waits for another process's save to finish.
    static constexpr int kLockTimeoutMs = 10000;

    explicit TSettingsStore(QString filePath = DefaultSettingsFilePath(),
                            QString section = GetLocalComputerName());

    const QString& FilePath() const { return FFilePath; }
    const QString& Section() const { return FSection; }
    QString LockFilePath() const { return FFilePath + QStringLiteral(".lock"); }

    // How long a save waits for the lock (kLockTimeoutMs unless set).
    void SetLockTimeout(int milliseconds) { FLockTimeoutMs = milliseconds; }

    // Where the warning about a failed save goes (the message-dialog service in the program).
    void SetWarningSink(TWarningSink sink) { FWarningSink = std::move(sink); }

    // Settings_Load steps 1-3: the 28 fields and the 5 MRU strings of this computer's section. A
    // missing or unreadable file, section or key gives the defaults, without a message.
    // The loaded values are this store's base: a later save writes only what differs from it.
    TSettingsData Load();

    // Settings_Save steps 1, 2 and 4: writes the 28 fields in the record's order, then the five
    // MRU strings, into this computer's section. After a Load or a save, while the section is on
    // the disk, only the keys changed since then are written, into the section as it is on the
    // disk now, so another instance's save in between is kept; a changed MRU string is merged with
    // the one on the disk (MergeMRUStrings). Returns false when the file could not be written (the
    // file then is as it was); LastError() tells why.
    bool Save(const TSettingsData& data);

    // The reason of the last failed save, in Slovenian; empty after a successful one.
    const QString& LastError() const { return FLastError; }

    // The warning text for a failed save.
    static QString SaveFailedMessage(const QString& filePath, const QString& reason);

    // Merges an MRU string changed since base with the one on the disk now: the entries this
    // instance added, then those another added, then the older ones neither side removed.
    static QString MergeMRUStrings(const QString& ours, const QString& base, const QString& onDisk);

private:
    bool Fail(const QString& reason, const QString& detail);
    // The keys of values that differ from the base (all of them with no base), MRU strings merged.
    TIniDocument::TKeyValues ChangedValues(const TIniDocument::TKeyValues& values, const TIniDocument& onDisk) const;

    QString FFilePath;
    QString FSection;
    TWarningSink FWarningSink;
    QString FLastError;
    bool FWarned = false;
    int FLockTimeoutMs = kLockTimeoutMs;
    std::optional<TIniDocument::TKeyValues> FBase;
};
