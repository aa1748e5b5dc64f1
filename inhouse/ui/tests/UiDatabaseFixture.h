#pragma once
// A test database with users and a NUV.INI that names it, for the login
// dialog and the main window. Runs on every engine.
#include "BaseForms.h"
#include "DataModule.h"
#include "TestDatabases.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

class TUiDatabaseTest : public TEngineTest {
protected:
    static constexpr const char* cPassword = "Pravo.Geslo-7";
    void SetUp() override;
    void TearDown() override;
    // Writes NUV.INI with the alias TEST for the database and the alias OTHER.
    QString WriteIni(const QString& defaultAlias = "TEST");
    TdmDatabase& Dm() { return *FDm; }
    QString IniPath() const { return FIniDir.filePath("NUV.INI"); }
    // Answers a modal dialog: a login dialog logs the user in (with cPassword),
    // any other dialog, or every one for an empty user, is cancelled. The
    // class names of the dialogs shown are kept in FDialogs.
    TModalDialogRunner LoginAs(const QString& user);
    std::vector<QString> FDialogs;
    qint64 FAdmin = 0;

private:
    QTemporaryDir FIniDir;
    std::unique_ptr<TdmDatabase> FDm;
};
