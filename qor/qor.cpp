// qor: the parameter administration tool.
#include "CommandLine.h"
#include "DataModule.h"
#include "ErrorDisplay.h"
#include "HeadlessCheck.h"
#include "Localization.h"
#include "ProgramStart.h"
#include "WindowDriver.h"
#include "fMainQor.h"
#include "iQorInit.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QorUnitInitialization();

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    TProgramInfo program{"qor", "Qorvant", QOR_VERSION_TEXT, {}, {}};
    program.Commands.push_back({"--check", "[ALIAS]",
                                "preveri skladnost parametrov, izpiše seznam in konča (0 brez napak, 1 napake, 2 ni povezave)",
                                [](const QString& alias) {
                                    QTextStream out(stdout);
                                    QTextStream err(stderr);
                                    return RunHeadlessCheck(alias, out, err);
                                }});
    TProgramCommand drive{"--drive", "",
                          "poganja okno brez zaslona po ukazih s standardnega vhoda (skripte; prijava z "
                          "QOR_AUTOLOGIN_USER in --autologin-password-file)",
                          [&argc, argv](const QString&) { return RunWindowDriver(argc, argv); },
                          /*OwnApplication*/ true};
    program.Commands.push_back(drive);
    if (TICommandLineUtils::ParseCommandLineParameters(program, args))
        return TICommandLineUtils::ExitCode();

    TIApplication app(argc, argv);
    // A missing language file keeps the built-in texts.
    SetUpLanguage(Localizer(), cLanguagesFolder, LanguageParameter());
    QApplication::setApplicationName("Qorvant");
    QApplication::setApplicationDisplayName("Qorvant");
    QApplication::setApplicationVersion(QOR_VERSION_TEXT);

    TdmDatabase database;  // dmDatabase
    TFormPtr<TfmMainQOR> window = ICreateForm<TfmMainQOR>();
    window->show();
    return app.exec();
}
