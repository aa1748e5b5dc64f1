#pragma once
// A test database with users and a NUV.INI that names it, for the login
// dialog and the main window. Runs on every engine.
#include "DataModule.h"
#include "TestDatabases.h"

#include <QTemporaryDir>
#include <memory>

class TUiDatabaseTest : public TEngineTest {
protected:
    static constexpr const char* cPassword = "Pravo.Geslo-7";
    void SetUp() override;
    void TearDown() override;
    // Writes NUV.INI with the alias TEST for the database and the alias OTHER.
    QString WriteIni(const QString& defaultAlias = "TEST");
    TdmDatabase& Dm() { return *FDm; }
    QString IniPath() const { return FIniDir.filePath("NUV.INI"); }
    qint64 FAdmin = 0;

private:
    QTemporaryDir FIniDir;
    std::unique_ptr<TdmDatabase> FDm;
};
