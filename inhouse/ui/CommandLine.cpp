/*
 * Handles the command line before the program opens a window, and answers later questions about
 * its parameters. ParseCommandLineParameters stores the argument list, then walks it from left to
 * right; the first option it recognises, or an unknown long one, ends the walk with true and sets
 * the exit code. Otherwise it returns false and the program carries on, reading NAME=VALUE pairs
 * and switches from the same stored list through ParamValue and IsParam. The list and the exit
 * code are shared by the whole process.
 */
#include "CommandLine.h"

#include "DemoData.h"
#include "IErrors.h"
#include "Passwords.h"

#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
QStringList gArguments;
// Tells a list that was set but is empty from one that has not been read yet.
bool gArgumentsSet = false;
int gExitCode = 0;

// The double dash must be tested first, or "--NAME" would come out as "-NAME".
QString StripPrefix(const QString& arg)
{
    if (arg.startsWith("--"))
        return arg.mid(2);
    if (arg.startsWith('-') || arg.startsWith('/'))
        return arg.mid(1);
    return arg;
}

QString Tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

void PrintHelp(QTextStream& out, const TProgramInfo& program)
{
    out << program.Title << ' ' << program.Version << "\n\n"
        << Tr("Uporaba: %1 [možnosti] [IME=VREDNOST ...]").arg(program.Name) << "\n\n"
        << Tr("Možnosti:") << "\n"
        << "  --help                  " << Tr("izpiše to pomoč") << "\n"
        << "  --version               " << Tr("izpiše različico programa") << "\n"
        << "  --create-demo-db FILE   " << Tr("ustvari demo bazo SQLite v datoteki FILE in konča") << "\n"
        << "  --create-demo-db ALIAS  " << Tr("vpiše demo podatke v prazno shemo osys povezave ALIAS iz NUV.INI in konča") << "\n"
        << "  LANGUAGE=XXX            " << Tr("jezik uporabniškega vmesnika (datoteka languages/*.XXX)") << "\n"
        << "  --autologin-password-file=FILE\n"
        << "                          " << Tr("geslo za samodejno prijavo iz datoteke, ki jo sme brati le lastnik (0600)") << "\n";
    // Padding to 23 characters puts the help text in the same column as the built-in options; a
    // longer option is not cut and just pushes its text to the right.
    for (const TProgramCommand& command : program.Commands)
        out << "  " << (command.Option + ' ' + command.Argument).leftJustified(23) << ' ' << command.Help << "\n";
    for (const QString& line : program.ExtraHelp)
        out << "  " << line << "\n";
    out << "\n" << Tr("Okolje:") << "\n"
        << "  NUV_INI                 " << Tr("pot do datoteke s povezavami (privzeto NUV.INI ob programu; "
                                                      "nameščen program brez nje bere /etc/qorvant/NUV.INI)") << "\n"
        << "  QOR_DEMO_PASSWORD       " << Tr("geslo demo uporabnikov pri --create-demo-db") << "\n"
        << "  PGPASSWORD, ~/.pgpass   " << Tr("geslo za strežnik PostgreSQL") << "\n"
        << "  QOR_AUTOLOGIN_USER      " << Tr("samodejna prijava ob zagonu s tem uporabnikom (predstavitve)") << "\n"
        << "  QOR_AUTOLOGIN_ALIAS     " << Tr("povezava za samodejno prijavo (privzeto DefaultAlias iz NUV.INI)") << "\n";
}

// The SQL drivers are plugins and need an application object to be found.
std::unique_ptr<QCoreApplication> EnsureCoreApplication()
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these must
    // outlive this function.
    static int argc = 1;
    static char name[] = "qor";
    static char* argv[] = {name, nullptr};
    // Null means an application already exists and the caller owns nothing. A non-null result must
    // be held until the database work is done.
    if (QCoreApplication::instance())
        return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

int RunCommand(const TProgramCommand& command, const QString& argument)
{
    // A command with its own application must not find one here, since Qt allows a single
    // application object at a time. Otherwise the object lives until Run has returned.
    const std::unique_ptr<QCoreApplication> app = command.OwnApplication ? nullptr : EnsureCoreApplication();
    return command.Run(argument);
}

int CreateDemo(const QString& target)
{
    const std::unique_ptr<QCoreApplication> app = EnsureCoreApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        QString password = qEnvironmentVariable("QOR_DEMO_PASSWORD");
        // A variable that is set but empty counts as unset and leads to a generated password.
        const bool generated = password.isEmpty();
        if (generated)
            password = Passwords::Generate();
        const TConnectionAlias alias = DemoData::Target(target, TNuvIni::DefaultPath());
        const DemoData::TSummary s = DemoData::CreateOn(alias, password);
        out << Tr("Demo baza je ustvarjena: %1").arg(DemoData::PlaceOf(alias)) << "\n"
            << Tr("  %1 definicij v %2 razredih, %3 vrednosti, %4 uporabnikov, %5 delovnih enot, %6 organizacijskih enot")
                   .arg(s.Definitions).arg(s.Classes).arg(s.Values).arg(s.Users).arg(s.WorkingUnits).arg(s.OrganisationNodes)
            << "\n"
            << Tr("  Prijava: %1 (pravica 101) ali %2 (brez pravice 101)").arg(DemoData::cAdminUser, DemoData::cPlainUser) << "\n";
        // A generated password is shown after CreateOn has succeeded; when that throws, the
        // password is not printed.
        if (generated)
            out << Tr("  Geslo (izpisano samo tokrat): %1").arg(password) << "\n";
        else
            out << Tr("  Geslo: iz spremenljivke QOR_DEMO_PASSWORD") << "\n";
        return 0;
    } catch (const EIError& e) {
        err << e.Message() << "\n";
        return 1;
    }
}
} // namespace

void TICommandLineUtils::SetArguments(const QStringList& arguments)
{
    gArguments = arguments;
    gArgumentsSet = true;
}

const QStringList& TICommandLineUtils::Arguments()
{
    // Before an application exists the empty list is returned without setting the flag, so a later
    // call can still pick up the real arguments. Once read, the list is kept.
    if (!gArgumentsSet && QCoreApplication::instance()) {
        gArguments = QCoreApplication::arguments().mid(1);
        gArgumentsSet = true;
    }
    return gArguments;
}

int TICommandLineUtils::ExitCode()
{
    return gExitCode;
}

bool TICommandLineUtils::ParseCommandLineParameters(const TProgramInfo& program)
{
    return ParseCommandLineParameters(program, Arguments());
}

bool TICommandLineUtils::ParseCommandLineParameters(const TProgramInfo& program, const QStringList& arguments)
{
    // Stored before the walk, so that a command run from it can already use ParamValue and
    // IsParam. When the other overload passes the stored list itself, this is a harmless
    // self-assignment.
    SetArguments(arguments);
    gExitCode = 0;
    QTextStream out(stdout);
    QTextStream err(stderr);
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        if (a == "--version" || a == "-v") {
            out << program.Version << "\n";
            return true;
        }
        if (a == "--help" || a == "-h" || a == "/?") {
            PrintHelp(out, program);
            return true;
        }
        if (a == "--create-demo-db") {
            if (i + 1 >= arguments.size()) {
                err << Tr("Pri --create-demo-db manjka ime datoteke ali povezave.") << "\n";
                gExitCode = 2;
                return true;
            }
            // CreateDemo writes through its own stream on the same stdout, so text pending in this
            // one has to go out first to keep the order.
            out.flush();
            gExitCode = CreateDemo(arguments[i + 1]);
            return true;
        }
        // Options must match exactly, including case. The built-in ones are tested earlier, so a
        // program command with the same name as one of them is not reached.
        const auto command = std::find_if(program.Commands.begin(), program.Commands.end(),
                                          [&](const TProgramCommand& c) { return c.Option == a; });
        if (command != program.Commands.end()) {
            QString argument;
            // "--check MAIN" passes "MAIN", while "--check LANGUAGE=XXX" passes "". A word
            // beginning with "/" is accepted, so an absolute path can be an argument.
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith('-') && !arguments[i + 1].contains('='))
                argument = arguments[i + 1];
            out.flush();
            gExitCode = RunCommand(*command, argument);
            return true;
        }
        // Words with a single dash, a slash or no prefix are let through for IsParam, as is
        // anything containing "=". A program switch therefore has to be written "-NAME", because
        // "--NAME" ends here with exit code 2.
        if (a.startsWith("--") && !a.contains('=')) {
            err << Tr("Neznana možnost \"%1\". Seznam možnosti izpiše --help.").arg(a) << "\n";
            gExitCode = 2;
            return true;
        }
    }
    return false;
}

QString ParamValue(const QString& name)
{
    for (const QString& arg : TICommandLineUtils::Arguments()) {
        const QString a = StripPrefix(arg);
        // The split is at the first "=", so "--X=a=b" gives "a=b" for X, and a word that starts
        // with "=" is skipped. The first match wins. "X=" gives an empty value, which callers
        // cannot tell from a missing parameter.
        const int eq = a.indexOf('=');
        if (eq > 0 && a.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return a.mid(eq + 1);
    }
    return {};
}

bool IsParam(const QString& name)
{
    for (const QString& arg : TICommandLineUtils::Arguments()) {
        const QString a = StripPrefix(arg);
        // The whole word is compared, so "-NAME=1" does not count as the switch NAME.
        if (a.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TISystemParameters& ISystemParameters()
{
    // Built on the first call and shared from then on, which avoids depending on the
    // initialisation order of globals.
    static TISystemParameters parameters;
    return parameters;
}
