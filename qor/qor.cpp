// qor: the parameter administration tool.
#include "CommandLine.h"
#include "DataModule.h"
#include "iQorInit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QorUnitInitialization();

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const TProgramInfo program{"qor", "Qorvant", QOR_VERSION_TEXT, {}};
    if (TICommandLineUtils::ParseCommandLineParameters(program, args))
        return TICommandLineUtils::ExitCode();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Qorvant");
    QApplication::setApplicationVersion(QOR_VERSION_TEXT);

    TdmDatabase database;
    QMainWindow window;
    window.setObjectName("fmMainQOR");
    window.setWindowTitle("QOR - Qorvant");
    window.setCentralWidget(new QLabel(QObject::tr("Povezave: %1").arg(database.IniPath())));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
