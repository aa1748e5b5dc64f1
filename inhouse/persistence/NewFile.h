#pragma once
// A new, empty file made by us: never one that exists, never through a
// symbolic link (a dangling one would make its target). Raises EIError naming
// the file. Remove() takes it away again with the database engine's side
// files, when what was to fill it failed.
#include <QString>

class TNewFile {
public:
    explicit TNewFile(const QString& path);
    void Remove() const;

private:
    QString FPath;
};
