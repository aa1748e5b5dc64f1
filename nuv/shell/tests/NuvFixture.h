#pragma once
// The client on a test database: NUV.INI names it (NUV_INI), a user with the
// date right (ADMIN) and one without (SESTRA), the log in a file of the test.
#include "BaseForms.h"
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

    // Answers the login dialog: logs in as the user, or cancels for "".
    // Records the classes of the dialogs shown.
    TModalDialogRunner LoginAs(const QString& user);
    std::vector<QString> FDialogs;

private:
    QTemporaryDir FDir;
    QByteArray FOldNuvIni;
    QByteArray FOldRuntime;
    QByteArray FOldDataHome;
};
