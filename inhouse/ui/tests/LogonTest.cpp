/*
 * Drives the logon dialog through its own widgets, against the engines AllEngines() supplies and
 * then against configurations that cannot connect. The login tests hand the dialog a data module
 * first, let DoFormCreate or ShowModal prepare it, then fill the boxes and press OK, Return or
 * Cancel. TMessages answers message boxes and TModalRunnerGuard acts inside ShowModal, so nothing
 * waits for a person. The login state reached through ILoginInfo() outlives a dialog, which is why
 * the tests that try several logins from a table log out before each case.
 */
#include "FormLogon.h"
#include "Login.h"
#include "MessageDlg.h"
#include "UiDatabaseFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Collects the message requests and answers each with OK. The responder captures this, so an
// object must stay where it was made, and Shown stands before Guard so that it is built first and
// destroyed last.
struct TMessages {
    std::vector<TMessageRequest> Shown;
    TMessageResponderGuard Guard{[this](const TMessageRequest& r) {
        Shown.push_back(r);
        return mrOk;
    }};
};

class LogonTest : public TUiDatabaseTest {};

TEST_P(LogonTest, AliasesComeFromNuvIniWithTheDefaultChosen)
{
    // Two different defaults, so a dialog that simply chose the first alias would fail one round.
    for (const char* def : {"TEST", "OTHER"}) {
        WriteIni(def);
        Dm().SetIniPath(IniPath());
        TFormLogon dlg;
        dlg.SetDataModule(&Dm());
        dlg.DoFormCreate();
        EXPECT_EQ(dlg.cbDOAAliases->count(), 2);
        EXPECT_EQ(dlg.cbDOAAliases->currentText(), def);
        EXPECT_EQ(dlg.edPassword->echoMode(), QLineEdit::Password);
        // The test does not show the dialog, so isVisible() would be false anyway; isHidden()
        // reads the label's own flag.
        EXPECT_TRUE(dlg.lblStatus->isHidden());
    }
}

TEST_P(LogonTest, LoginOutcomes)
{
    // One text serves a wrong password, an empty one and an unknown user, so the message does not
    // tell which of the two entries was wrong.
    const QString failure = Login::FailureText(TLoginResult::WrongPassword);
    struct TCase {
        const char* name;
        const char* user;
        QString password;
        bool ok;
        QString message;  // the message shown when it fails
    } cases[] = {
        {"RightPassword", "ADMIN", cPassword, true, {}},
        {"UserNameIgnoresCase", "admin", cPassword, true, {}},
        {"WrongPassword", "ADMIN", "napacno", false, failure},
        {"EmptyPassword", "ADMIN", "", false, failure},
        {"UnknownUser", "NIHCE", cPassword, false, failure},
        {"DisabledUser", "ZAKLENJEN", cPassword, false, Login::FailureText(TLoginResult::Disabled)},
        {"NoUserName", "  ", cPassword, false, QString::fromUtf8("Vnesite uporabniško ime.")},
    };
    for (const TCase& c : cases) {
        Login::Logout();
        TMessages messages;
        TFormLogon dlg;
        dlg.SetDataModule(&Dm());
        dlg.DoFormCreate();
        dlg.show();
        dlg.edUserName->setText(c.user);
        dlg.edPassword->setText(c.password);
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_EQ(ILoginInfo().LoggedIn, c.ok) << c.name;
        EXPECT_EQ(dlg.aiClosed, c.ok) << c.name;
        EXPECT_EQ(dlg.isVisible(), !c.ok) << c.name;
        EXPECT_TRUE(dlg.edPassword->text().isEmpty()) << c.name;
        if (c.ok) {
            EXPECT_EQ(dlg.ModalResult(), mrOk) << c.name;
            EXPECT_EQ(ILoginInfo().UserName, "ADMIN") << c.name;
            EXPECT_TRUE(ILoginInfo().Rights.Has(101)) << c.name;
            EXPECT_TRUE(messages.Shown.empty()) << c.name;
        } else {
            ASSERT_EQ(messages.Shown.size(), 1u) << c.name;
            EXPECT_EQ(messages.Shown[0].Message, c.message) << c.name;
            EXPECT_EQ(messages.Shown[0].Type, mtWarning) << c.name;
            EXPECT_EQ(dlg.ModalResult(), mrNone) << c.name;
        }
        // Every string contains the empty string, so the case with no password has to be left out.
        for (const TMessageRequest& m : messages.Shown)
            EXPECT_FALSE(!c.password.isEmpty() && m.Message.contains(c.password)) << c.name;
    }
    // Neither the statements nor anything else the monitor keeps holds a password.
    ASSERT_TRUE(Dm().Connected());
    for (const TStatementRecord& r : Dm().Provider()->Monitor().Records()) {
        EXPECT_FALSE(r.Sql.contains(cPassword));
        EXPECT_FALSE(r.Sql.contains("napacno"));
    }
}

// A wrong password and then the right one in one showing of the dialog.
TEST_P(LogonTest, TheDialogStaysUntilTheRightPassword)
{
    TMessages messages;
    TFormLogon dlg;
    dlg.SetDataModule(&Dm());
    int attempts = 0;
    // Takes the place of the modal loop: ShowModal hands the dialog to this function and returns
    // the result reached in it.
    TModalRunnerGuard runner([&](TIDialogForm& shown) {
        // The cast is not checked at run time and relies on the logon form being the only dialog
        // this test opens.
        auto& d = static_cast<TFormLogon&>(shown);
        d.show();
        d.edUserName->setText("ADMIN");
        d.edPassword->setText("napacno");
        QTest::keyClick(d.edPassword, Qt::Key_Return);
        ++attempts;
        EXPECT_FALSE(d.aiClosed);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.edPassword->text().isEmpty());
        // focusWidget() names the child that would have the focus, so the check does not need an
        // active window.
        EXPECT_EQ(d.focusWidget(), d.edPassword);
        EXPECT_EQ(d.edUserName->text(), "ADMIN");
        d.edPassword->setText(cPassword);
        QTest::keyClick(d.edPassword, Qt::Key_Return);
        ++attempts;
    });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    // Shows that the runner got through both tries; the single message belongs to the wrong
    // password.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(messages.Shown.size(), 1u);
    EXPECT_TRUE(ILoginInfo().LoggedIn);
}

TEST_P(LogonTest, CancelLeavesNobodyLoggedIn)
{
    TFormLogon dlg;
    dlg.SetDataModule(&Dm());
    TModalRunnerGuard runner([](TIDialogForm& shown) {
        auto& d = static_cast<TFormLogon&>(shown);
        d.edUserName->setText("ADMIN");
        // The right password is typed on purpose, so only Cancel can account for nobody being
        // logged in.
        d.edPassword->setText(cPassword);
        d.btnCancel->click();
    });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
    EXPECT_FALSE(ILoginInfo().LoggedIn);
}

TEST_P(LogonTest, TheSecurityDatabaseGetterIsAsked)
{
    TMessages messages;
    TFormLogon dlg;
    dlg.SetDataModule(&Dm());
    int asked = 0;
    dlg.SetSecurityDatabaseGetter([&] {
        ++asked;
        return &P();  // a second connection of the same database
    });
    dlg.DoFormCreate();
    // Taken after DoFormCreate, so the later rise comes from the login and not from preparing the
    // form.
    const quint64 before = P().Monitor().TotalCount();
    dlg.edUserName->setText("ADMIN");
    dlg.edPassword->setText(cPassword);
    dlg.btnOK->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ILoginInfo().LoggedIn);
    EXPECT_GT(P().Monitor().TotalCount(), before);  // the users were read there
}

// Each TEST_P above runs once per engine; the plain TEST below does not use the database fixture
// and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, LogonTest, AllEngines(), EngineTestName);

// Configuration that cannot be used: told clearly, and the dialog stays.
TEST(LogonConfiguration, ClearMessagesAndTheDialogStays)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("NUV.INI");
    const QString down = dir.filePath("DOWN.INI");
    {
        // The inner scope closes the file, which flushes it before the dialog reads it.
        QFile f(down);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Alias:DOWN]\nDriver=PostgreSQL\nHost=127.0.0.1\nPort=1\nDatabase=nuv\nUser=qor\n");
    }
    // A mistyped File= and an empty (0-byte) file: neither becomes a new database.
    const QString files = dir.filePath("FILES.INI");
    const QString typo = dir.filePath("tipkarska.db");
    const QString empty = dir.filePath("prazna.db");
    {
        // Opening for writing is enough to create the 0-byte file.
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        QFile f(files);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("[Alias:TIPKA]\nDriver=SQLite\nFile=%1\n\n[Alias:PRAZNA]\nDriver=SQLite\nFile=%2\n")
                    .arg(typo, empty).toUtf8());
    }
    struct TCase {
        const char* name;
        QString ini;
        QString alias;            // typed into the alias box; empty keeps the offered one
        bool statusShown;         // the dialog tells it before OK
        // Empty for ServerDown, where any text contains it; there the check for a non-empty
        // message does the work.
        QString messageContains;  // the message on OK
    } cases[] = {
        {"MissingIni", missing, {}, true, "NUV.INI"},
        {"UnknownAlias", down, "NEZNAN", false, "NEZNAN"},
        {"ServerDown", down, {}, false, {}},
        {"MissingDataFile", files, "TIPKA", false, "TIPKA"},
        {"MissingDataFileNamesThePath", files, "TIPKA", false, QDir::toNativeSeparators(typo)},
        {"EmptyDataFile", files, "PRAZNA", false, "PRAZNA"},
        {"EmptyDataFileNamesThePath", files, "PRAZNA", false, QDir::toNativeSeparators(empty)},
    };
    for (const TCase& c : cases) {
        Login::Logout();
        // A fresh data module per case, declared before the dialog that uses it so that it is
        // destroyed after it.
        TdmDatabase dm;
        dm.SetIniPath(c.ini);
        TMessages messages;
        TFormLogon dlg;
        dlg.SetDataModule(&dm);
        dlg.DoFormCreate();
        dlg.show();
        EXPECT_EQ(dlg.lblStatus->isVisible(), c.statusShown) << c.name;
        if (c.statusShown) {
            EXPECT_TRUE(dlg.lblStatus->text().contains(c.messageContains)) << c.name;
        }
        if (!c.alias.isEmpty())
            dlg.cbDOAAliases->setEditText(c.alias);
        dlg.edUserName->setText("ADMIN");
        dlg.edPassword->setText("geslo");
        dlg.btnOK->click();
        ASSERT_EQ(messages.Shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.Shown[0].Type, mtError) << c.name;
        EXPECT_FALSE(messages.Shown[0].Message.isEmpty()) << c.name;
        EXPECT_TRUE(messages.Shown[0].Message.contains(c.messageContains)) << c.name << ": " << messages.Shown[0].Message.toStdString();
        EXPECT_FALSE(messages.Shown[0].Message.contains("geslo")) << c.name;
        EXPECT_TRUE(dlg.isVisible()) << c.name;
        EXPECT_FALSE(dlg.aiClosed) << c.name;
        EXPECT_FALSE(ILoginInfo().LoggedIn) << c.name;
        EXPECT_FALSE(dm.Connected()) << c.name;
        // SQLite can create a missing file when it opens one and accepts a 0-byte file as an empty
        // database, so both files are examined after every case, not only their own.
        EXPECT_FALSE(QFileInfo::exists(typo)) << c.name;
        EXPECT_EQ(QFileInfo(empty).size(), 0) << c.name;
    }
}
} // namespace
