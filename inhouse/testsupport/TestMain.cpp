// Test main: widgets run on the offscreen platform, so no test needs a display.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A settings file of this run only, never the one beside the test program.
    QTemporaryDir settingsDir;
    if (qEnvironmentVariableIsEmpty("QOR_SETTINGS_FILE"))
        qputenv("QOR_SETTINGS_FILE", settingsDir.filePath("QOR.ini").toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
