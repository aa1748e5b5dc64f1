#pragma once
// Reads a small file that a person names or edits (connections, settings, a
// password): a regular file only, never more than a limit, and never blocking
// on a FIFO or a device, so a wrong name cannot hang or exhaust the program.
#include <QByteArray>
#include <QString>

struct TBoundedFile {
    enum class TStatus { Ok, Missing, Unreadable, NotRegular, TooLarge };
    TStatus Status = TStatus::Missing;
    QByteArray Bytes;   // the whole file when Ok
    QString Error;      // one Slovenian sentence naming the file; empty when Ok
    unsigned Owner = 0;        // of the opened file (user id)
    unsigned Permissions = 0;  // of the opened file (mode bits 0777)
    bool Ok() const { return Status == TStatus::Ok; }
};

// Connection and settings files stay far below this.
inline constexpr qint64 cMaxIniFileBytes = 4 * 1024 * 1024;

// The checks are made on the opened file, so a rename in between cannot slip
// another one in.
TBoundedFile ReadBoundedFile(const QString& path, qint64 maxBytes);
