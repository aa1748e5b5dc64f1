// A child process for the client platform's tests:
//   crash FOLDER LOGFILE   writes 60 log lines, starts crash reporting (report
//                          folder FOLDER, last 20 log lines) and crashes
//   hold FOLDER            takes the single-instance lock of "klient" in FOLDER,
//                          says "held" and waits to be killed
#include "CrashReport.h"
#include "Q77.h"
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {
__attribute__((noinline)) void CrashOnPurposeInner(int* target)
{
    *static_cast<volatile int*>(target) = 77;
}

__attribute__((noinline)) void CrashOnPurposeOuter()
{
    int* volatile nowhere = nullptr;
    CrashOnPurposeInner(nowhere);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "crash") {
        const QString ini = QDir(args[1]).filePath("crash.ini");
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            return 3;
        f.write("[CrashReport]\nFolder=reports\nLogLines=20\n");
        f.close();
        TLogHelper& log = TQ77::Context().Log();
        log.SetFile(args[2]);
        for (int i = 1; i <= 60; ++i)
            log.Info(QString("vrstica dnevnika %1").arg(i));
        if (!TIEurekaLog::Initialize(ini))
            return 4;
        CrashOnPurposeOuter();
        return 5;
    }
    if (args.size() == 2 && args[0] == "hold") {
        TISingleInstance guard("klient", args[1]);
        if (!guard.Acquire())
            return 6;
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
    return 2;
}
