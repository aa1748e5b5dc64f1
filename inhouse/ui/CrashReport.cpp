/*
 * Writes a text report when the process dies of a fatal signal or an uncaught exception.
 * Initialize reads the settings, copies what a report needs into fixed buffers, and installs the
 * signal handlers and the terminate handler. An uncaught exception goes through OnTerminate, which
 * keeps its message and aborts, so it arrives at OnFatalSignal like the other crashes. WriteReport
 * then writes the cause, the stack and the end of the log to a new file, after which the process
 * dies of the original signal.
 */
#include "CrashReport.h"

#include "BoundedFile.h"
#include "Q77.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <SimpleIni.h>

// Must stand before the include: it makes backward read symbols through libdw.
#define BACKWARD_HAS_DW 1
#include <backward.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <unistd.h>

namespace {
// Prepared when reporting starts: a crashing process should not have to
// build paths or read configuration.
struct TCrashState {
    bool Installed = false;
    char Folder[1024] = {};
    char LogFile[1024] = {};
    char Program[128] = {};
    char Version[64] = {};
    int LogLines = 40;
    // Filled by OnTerminate and read by WriteReport; it stays empty when the crash did not come
    // from an exception.
    char Exception[512] = {};
};
TCrashState gState;
QString gFolder;
// Reading symbols (libdw) needs a deep stack, also after a stack overflow.
constexpr size_t cAltStackSize = 8 * 1024 * 1024;
// Allocated once and never freed, because a handler may run on it until the process ends.
char* gAltStack = nullptr;
const int cSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void Copy(char* target, size_t size, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Text that is too long is cut to fit, and the result is still terminated by a zero.
    std::snprintf(target, size, "%s", bytes.constData());
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (neveljaven dostop do pomnilnika)";
    case SIGABRT: return "SIGABRT (prekinitev)";
    case SIGFPE: return "SIGFPE (računska napaka)";
    case SIGILL: return "SIGILL (neveljaven ukaz)";
    case SIGBUS: return "SIGBUS (napaka vodila)";
    default: return "signal";
    }
}

// The last lines of the log, read into a fixed ring of lines.
void WriteLogTail(FILE* out)
{
    std::fprintf(out, "\n--- Zadnje vrstice dnevnika (%s) ---\n", gState.LogFile[0] ? gState.LogFile : "-");
    if (!gState.LogFile[0])
        return;
    FILE* log = std::fopen(gState.LogFile, "r");
    if (!log)
        return;
    // Static, because some 100 KB of lines would weigh heavily on the stack of a crashing process.
    static char lines[200][512];
    // At least 1, since the ring index is taken modulo keep, and at most the 200 rows of the
    // array.
    const int keep = gState.LogLines < 1 ? 1 : gState.LogLines > 200 ? 200 : gState.LogLines;
    int count = 0;
    char line[512];
    // A log line longer than 511 bytes arrives in pieces, and each piece takes a row of its own.
    while (std::fgets(line, sizeof line, log)) {
        std::snprintf(lines[count % keep], sizeof lines[0], "%s", line);
        ++count;
    }
    std::fclose(log);
    for (int i = count > keep ? count - keep : 0; i < count; ++i)
        std::fputs(lines[i % keep], out);
}

void WriteReport(int sig, siginfo_t* info, void* context)
{
    char path[1400];
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The time and process number keep reports of separate crashes apart. The 1400 bytes of path
    // have room for a full folder and program name plus these parts.
    std::snprintf(path, sizeof path, "%s/%s-crash-%s-%ld.txt", gState.Folder, gState.Program, stamp, long(getpid()));
    FILE* out = std::fopen(path, "w");
    if (!out)
        return;
    char when[32];
    std::strftime(when, sizeof when, "%d.%m.%Y %H:%M:%S", &local);
    std::fprintf(out, "Poročilo o sesutju programa %s %s\nČas: %s\nProces: %ld\nVzrok: %s\n", gState.Program,
                 gState.Version, when, long(getpid()), SignalName(sig));
    if (gState.Exception[0])
        std::fprintf(out, "Neujeta izjema: %s\n", gState.Exception);
    if (info && (sig == SIGSEGV || sig == SIGBUS))
        std::fprintf(out, "Naslov: %p\n", info->si_addr);
    std::fprintf(out, "\n--- Sklad ---\n");
    // Puts the heading in the file now, so it survives if collecting the trace fails.
    std::fflush(out);

    backward::StackTrace trace;
    auto* uctx = static_cast<ucontext_t*>(context);
    void* errorAddress = nullptr;
#if defined(__x86_64__)
    // The trace should begin at the interrupted instruction, not in the handler's own frames. On
    // other processors the address stays null and the trace is taken from here.
    if (uctx)
        errorAddress = reinterpret_cast<void*>(uctx->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    if (uctx)
        errorAddress = reinterpret_cast<void*>(uctx->uc_mcontext.pc);
#endif
    if (errorAddress)
        trace.load_from(errorAddress, 48, context, info ? info->si_addr : nullptr);
    else
        trace.load_here(48, context, info ? info->si_addr : nullptr);
    backward::Printer printer;
    printer.address = true;
    printer.object = true;
    printer.snippet = false;
    // The report is a plain text file, so colour escape codes would only clutter it.
    printer.color_mode = backward::ColorMode::never;
    printer.print(trace, out);

    WriteLogTail(out);
    std::fclose(out);
    std::fprintf(stderr, "Program se je sesul; poročilo: %s\n", path);
}

void OnFatalSignal(int sig, siginfo_t* info, void* context)
{
    // The handler blocks just its own signal while it runs, so a different fatal signal raised
    // during the report enters here again. It then skips the report and goes straight to the
    // default action.
    static volatile std::sig_atomic_t busy = 0;
    if (!busy) {
        busy = 1;
        WriteReport(sig, info, context);
    }
    // Die of the same signal, as without a reporter.
    std::signal(sig, SIG_DFL);
    // The signal is still blocked inside its own handler, so it stays pending and ends the process
    // when the handler returns.
    std::raise(sig);
}

void OnTerminate()
{
    // There is no current exception when std::terminate was called directly; the report then has
    // no exception line.
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            std::snprintf(gState.Exception, sizeof gState.Exception, "%s", ex.what());
        } catch (...) {
            std::snprintf(gState.Exception, sizeof gState.Exception, "%s", "(neznana izjema)");
        }
    }
    std::abort();
}

QString DefaultFolder()
{
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        data = QDir::tempPath();
    return QDir(data).filePath("crash");
}
} // namespace

QString TIEurekaLog::GetDefaultIniFilename()
{
    // For a program file "qor" this gives "qor.crash.ini" in the same folder.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absoluteDir().filePath(exe.completeBaseName() + ".crash.ini");
}

TCrashReportSettings TIEurekaLog::ReadSettings(const QString& iniFile)
{
    TCrashReportSettings settings;
    // Set before the file is read, so that the early returns for a missing or unreadable file also
    // carry a usable folder.
    settings.Folder = DefaultFolder();
    const TBoundedFile file = ReadBoundedFile(iniFile, cMaxIniFileBytes);
    if (!file.Ok())
        return settings;
    const QByteArray& data = file.Bytes;
    CSimpleIniA ini(true, false, false);
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        return settings;
    // Just "0" switches reporting off; a missing key or a word such as "false" leaves it on.
    settings.Enabled = QString::fromUtf8(ini.GetValue("CrashReport", "Enabled", "1")).trimmed() != "0";
    const QString folder = QString::fromUtf8(ini.GetValue("CrashReport", "Folder", "")).trimmed();
    // A relative folder is taken from the place of the settings file, not from the current
    // directory.
    if (!folder.isEmpty())
        settings.Folder = QFileInfo(folder).isRelative() ? QFileInfo(iniFile).absoluteDir().filePath(folder) : folder;
    bool ok = false;
    const int lines = QString::fromUtf8(ini.GetValue("CrashReport", "LogLines", "")).toInt(&ok);
    // An empty, non-numeric or negative value keeps the default, and 500 becomes 200.
    if (ok && lines >= 0)
        settings.LogLines = std::min(lines, 200);
    return settings;
}

bool TIEurekaLog::Initialize(const QString& iniFile)
{
    const TCrashReportSettings settings = ReadSettings(iniFile);
    // On false nothing has been installed or changed by this call.
    if (!settings.Enabled || !QDir().mkpath(settings.Folder))
        return false;
    gFolder = settings.Folder;
    Copy(gState.Folder, sizeof gState.Folder, settings.Folder);
    // The log file name and the version are copied as they are now, so both should be set before
    // this call; later changes do not reach the report.
    Copy(gState.LogFile, sizeof gState.LogFile, TQ77::Context().Log().File());
    QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    Copy(gState.Program, sizeof gState.Program, program.isEmpty() ? QStringLiteral("program") : program);
    Copy(gState.Version, sizeof gState.Version, QCoreApplication::applicationVersion());
    gState.LogLines = settings.LogLines;

    // Its own stack, so that a stack overflow can still be reported.
    if (!gAltStack)
        gAltStack = static_cast<char*>(std::malloc(cAltStackSize));
    // The alternate stack counts for the calling thread. If the allocation failed, the size of 0
    // makes sigaltstack refuse it and the handlers run on the ordinary stack.
    stack_t alt {};
    alt.ss_sp = gAltStack;
    alt.ss_size = gAltStack ? cAltStackSize : 0;
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : cSignals)
        sigaction(sig, &action, nullptr);
    std::set_terminate(OnTerminate);
    gState.Installed = true;
    return true;
}

bool TIEurekaLog::Initialized()
{
    return gState.Installed;
}

QString TIEurekaLog::ReportFolder()
{
    return gFolder;
}
