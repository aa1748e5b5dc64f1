#pragma once
// The client on a test database: NUV.INI names it (NUV_INI), a user with the
// date right (ADMIN) and one without (SESTRA), the log in a file of the test.
#include "UiDatabaseFixture.h"

#include <QStringList>
#include <vector>

class TfmMainWELM;

class TNuvTest : public TUiDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets system parameter 446 ("1", "0"; null removes it).
    void SetParam446(const char* value);
    // The log's lines without time stamps ("INFO text").
    QStringList LogLines() const;
    QString LogFile() const { return FDir.filePath("nuv.log"); }

private:
    QTemporaryDir FDir;
    QByteArray FOldNuvIni;
    QByteArray FOldRuntime;
    QByteArray FOldDataHome;
};
