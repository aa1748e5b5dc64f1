#pragma once
// A main window on a demo database of its own engine, logged in through the
// real login dialog (answered by a modal runner), with every message
// answered and recorded.
#include "DataModule.h"
#include "MessageDlg.h"
#include "TestDatabases.h"
#include "fMainQor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline const QString cDemoPassword = QStringLiteral("Preizkus.Geslo-42");

// The demo database of an engine, filled once per test run.
TTestDatabase& DemoDatabase(TDbEngine engine);

class TMainWindowTest : public ::testing::TestWithParam<TDbEngine> {
protected:
    // The database the window logs in to: the demo database of the engine.
    virtual TTestDatabase& Database() const { return DemoDatabase(GetParam()); }
    void SetUp() override;
    void TearDown() override;

    // Creates the window; its creation shows the login dialog, which is
    // answered with the user and the passwords in turn (cancelled when none
    // fits). The window is shown and active afterwards.
    void CreateWindow(const QString& user, const QStringList& passwords);
    // A later login through the File menu's command.
    bool LoginAgain(const QString& user, const QStringList& passwords);
    TfmMainQOR& W() { return *FWindow; }
    TplDatabaseProvider& Provider() { return *FDataModule->Provider(); }
    QString AliasName() const { return "TEST"; }
    // What the status bar shows for the test database: the alias of a file,
    // "host:port/database" of a server.
    QString ShownDatabaseName() const;
    // Texts of the messages shown so far.
    const std::vector<TMessageRequest>& Messages() const { return FMessages; }
    // Statements run on the window's connection whose text contains the fragment.
    int StatementsWith(const QString& fragment);

    template <class T = QWidget> T* Child(const char* name)
    {
        T* child = FWindow->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    std::unique_ptr<TdmDatabase> FDataModule;
    TFormPtr<TfmMainQOR> FWindow;
    QByteArray FPreviousSettingsFile;

private:
    // Every model the two list grids show from now on is checked (fatally) as it changes.
    void WatchGridModels();
    void InstallLoginRunner(const QString& user, const QStringList& passwords);
    QTemporaryDir FDir;
    std::vector<TMessageRequest> FMessages;
    std::unique_ptr<TMessageResponderGuard> FResponder;
};

// The window logged in as the demo's administrator, its lists read.
class TAdminWindowTest : public TMainWindowTest {
protected:
    void SetUp() override;
};
