// nuvini-alias FILE NAME HOST PORT DATABASE USER
// Writes a connection file with one PostgreSQL alias, the default, so that
// scripts point the programs at a server through the one writer of these
// files. There is no password argument: the password never goes into the file.
#include "IErrors.h"
#include "NuvIni.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 6) {
        std::fputs("usage: nuvini-alias FILE NAME HOST PORT DATABASE USER\n", stderr);
        return 2;
    }
    TConnectionAlias alias;
    alias.Name = args[1];
    alias.Engine = TDbEngine::PostgreSQL;
    alias.Host = args[2];
    bool ok = false;
    alias.Port = args[3].toInt(&ok);
    alias.Database = args[4];
    alias.User = args[5];
    if (!ok || alias.Port <= 0 || alias.Port > 65535 || alias.Name.isEmpty() || alias.Database.isEmpty()) {
        std::fputs("nuvini-alias: invalid port, name or database\n", stderr);
        return 2;
    }
    try {
        TNuvIni::WriteAlias(args[0], alias);
    } catch (const EIError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
