#pragma once
// The in-house command-line utility and program parameters.
//
// Program parameters are written NAME=VALUE (optionally after "-", "--" or
// "/"), switches as -NAME; names ignore case. The utility itself handles
// --version, --help and --create-demo-db FILE|ALIAS and then tells the program to end.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// A command of the program's own, "--NAME [ARGUMENT]": it runs without a
// window and its result is the process's exit code. The argument is the next
// word when that is neither an option nor a NAME=VALUE parameter, else "".
struct TProgramCommand {
    QString Option;    // "--check"
    QString Argument;  // "[ALIAS]" in --help
    QString Help;      // its line in --help
    std::function<int(const QString& argument)> Run;
    // The command makes its own application object (one that shows windows);
    // otherwise the utility gives it a core application for the SQL drivers.
    bool OwnApplication = false;
};

struct TProgramInfo {
    QString Name;         // "qor"
    QString Title;        // "Qorvant"
    QString Version;      // "17.22.128.0702"
    QStringList ExtraHelp;  // program-specific lines for --help
    std::vector<TProgramCommand> Commands;
};

class TICommandLineUtils {
public:
    // Reads the process's arguments (QCoreApplication or the given list).
    // True when the command line has been fully handled and the program must
    // end at once without a window; ExitCode() then tells how.
    static bool ParseCommandLineParameters(const TProgramInfo& program);
    static bool ParseCommandLineParameters(const TProgramInfo& program, const QStringList& arguments);
    static int ExitCode();
    // The arguments the program was started with (without the program name).
    static void SetArguments(const QStringList& arguments);
    static const QStringList& Arguments();
};

// The value of a program parameter, "" when absent.
QString ParamValue(const QString& name);
// True when the switch is on the command line.
bool IsParam(const QString& name);

// The program code of the process.
class TISystemParameters {
public:
    void SetProgram(const QString& code) { FProgram = code; }
    const QString& GetProgram() const { return FProgram; }

private:
    QString FProgram;
};
TISystemParameters& ISystemParameters();
