// qor: the parameter administration tool.
#include "CommandLine.h"
#include "DataModule.h"
#include "ErrorDisplay.h"
#include "HeadlessCheck.h"
#include "Localization.h"
#include "ProgramStart.h"
#include "TransferCommands.h"
#include "WindowDriver.h"
#include "fMainQor.h"
#include "iQorInit.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    // Comes before the parsing, because a command may be carried out there and end the program
    // without reaching the code below.
    QorUnitInitialization();

    // Collected from argv by hand, without the program name, since no QApplication exists yet to
    // supply its arguments.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    TProgramInfo program{"qor", "Qorvant", QOR_VERSION_TEXT, {}, {}};
    program.Commands.push_back({"--check", "[ALIAS]",
                                "preveri skladnost parametrov, izpiše seznam in konča (0 brez napak, 1 napake, 2 ni povezave)",
                                [](const QString& alias) {
                                    // The streams belong to the call: their destructors flush the
                                    // buffered text once the exit code is worked out, before the
                                    // lambda hands it back.
                                    QTextStream out(stdout);
                                    QTextStream err(stderr);
                                    return RunHeadlessCheck(alias, out, err);
                                }});
    // The transfer commands take several words; they read them from the whole command line.
    program.Commands.push_back({"--export", "ALIAS [--class MASKA] [--attribute MASKA] DATOTEKA",
                                "izvozi definicije in vrednosti parametrov v besedilno datoteko (0 izvoženo, 2 ni mogoče)",
                                [](const QString&) {
                                    QTextStream out(stdout);
                                    QTextStream err(stderr);
                                    return Qor::Transfer::RunExportCommand(
                                        Qor::Transfer::WordsAfter(TICommandLineUtils::Arguments(), "--export"), out, err);
                                }});
    program.Commands.push_back({"--import", "DATOTEKA ALIAS [--dry-run] [--mirror] [--yes]",
                                "uvozi parametre iz izvoza: najprej načrt; 0 uvoženo ali nič za uvoz, 1 napake ali "
                                "nepotrjena opozorila, 2 ni mogoče (prijava z QOR_AUTOLOGIN_USER in "
                                "--autologin-password-file)",
                                [](const QString&) {
                                    QTextStream out(stdout);
                                    QTextStream err(stderr);
                                    return Qor::Transfer::RunImportCommand(
                                        Qor::Transfer::WordsAfter(TICommandLineUtils::Arguments(), "--import"), out, err);
                                }});
    // QApplication takes argc by reference and needs it to stay alive, so the lambda captures
    // main's own variable and not a copy.
    TProgramCommand drive{"--drive", "",
                          "poganja okno brez zaslona po ukazih s standardnega vhoda (skripte; prijava z "
                          "QOR_AUTOLOGIN_USER in --autologin-password-file)",
                          [&argc, argv](const QString&) { return RunWindowDriver(argc, argv); },
                          /*OwnApplication*/ true};
    program.Commands.push_back(drive);
    // True means that the command line has been dealt with; the program then ends with that exit
    // code and creates neither the database module nor the window.
    if (TICommandLineUtils::ParseCommandLineParameters(program, args))
        return TICommandLineUtils::ExitCode();

    // Must stand before the window, as Qt allows no widget without an application object.
    TIApplication app(argc, argv);
    // A missing language file keeps the built-in texts.
    SetUpLanguage(Localizer(), cLanguagesFolder, LanguageParameter());
    QApplication::setApplicationName("Qorvant");
    QApplication::setApplicationDisplayName("Qorvant");
    QApplication::setApplicationVersion(QOR_VERSION_TEXT);

    // Locals are destroyed in reverse order, so the database module, declared before the window,
    // outlives it, and the application object goes last.
    TdmDatabase database;  // dmDatabase
    TFormPtr<TfmMainQOR> window = ICreateForm<TfmMainQOR>();
    window->show();
    // Blocks in the event loop, by default until the last window closes, and passes the loop's
    // result on as the exit code.
    return app.exec();
}
