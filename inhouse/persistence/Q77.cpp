/*
 * Provides the process-wide context and statistics objects, and appends log lines to a file.
 */
#include "Q77.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

void TLogHelper::Write(TLogLevel level, const char* tag, const QString& text)
{
    // A higher number means more detail: at Info (3), Error (1) is written and Debug (4) is
    // dropped.
    if (FLevel == TLogLevel::Off || int(level) > int(FLevel))
        return;
    QFile f(File());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;  // a log that cannot be written must not stop the program
    QTextStream out(&f);
    out << QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz") << ' ' << tag << ' ' << text << '\n';
}

TQ77Context& TQ77::Context()
{
    // Built on the first call, so use during static initialisation elsewhere still finds it ready.
    static TQ77Context context;
    return context;
}

TQ77Context& TQ77::PerLayerContext()
{
    return Context();
}

TPerLayerStatistics& PerLayerStatistics()
{
    static TPerLayerStatistics statistics;
    return statistics;
}
