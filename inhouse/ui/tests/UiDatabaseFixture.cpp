/*
 * Gives each test a database with one enabled and one disabled user, a data module configured from
 * an INI file that names this database, and a callback that answers modal dialogs. SetUp stores
 * the hash of the same password that LoginAs later types, so the scripted login matches the stored
 * users. TearDown logs out before it drops the data module and the database.
 */
#include "UiDatabaseFixture.h"

#include "FormLogon.h"
#include "Login.h"
#include "Passwords.h"
#include "Schema.h"

#include <QFile>
#include <QLineEdit>
#include <QTextStream>

void TUiDatabaseTest::SetUp()
{
    TEngineTest::SetUp();
    // A skip raised in the base SetUp does not leave this function by itself; without the return
    // the inserts would run all the same.
    if (IsSkipped())
        return;
    Schema::Ensure(P());
    const QString hash = Passwords::Hash(cPassword);
    FAdmin = P().InsertReturningKey("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD, USERENAB)\n"
                                    "values ('ADMIN', 'ADM', 'Administrator', :H, '1') returning USER__ID",
                                    {{":H", hash}});
    P().Execute("insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID) values (:U, '101')", {{":U", FAdmin}});
    P().Execute("insert into osys.ISEC_USERS (USERNAME, USERPSWD, USERENAB) values ('ZAKLENJEN', :H, '0')",
                {{":H", hash}});
    FDm = std::make_unique<TdmDatabase>();
    FDm->SetIniPath(WriteIni());
    Login::Logout();
}

void TUiDatabaseTest::TearDown()
{
    Login::Logout();
    FDm.reset();
    TEngineTest::TearDown();
}

QString TUiDatabaseTest::WriteIni(const QString& defaultAlias)
{
    const TConnectionAlias& a = Db().Alias();
    QFile file(IniPath());
    // An unopenable file gives an empty path, which SetUp hands on to SetIniPath.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QTextStream out(&file);
    out << "[Database]\nDefaultAlias=" << defaultAlias << "\n\n";
    out << "[Alias:OTHER]\nDriver=SQLite\nFile=other.db\n\n";
    out << "[Alias:TEST]\n";
    if (a.Engine == TDbEngine::SQLite) {
        out << "Driver=SQLite\nFile=" << a.File << "\n";
    } else {
        out << "Driver=PostgreSQL\nHost=" << a.Host << "\nPort=" << a.Port << "\nDatabase=" << a.Database
            << "\nUser=" << a.User << "\n";
    }
    return IniPath();
}

TModalDialogRunner TUiDatabaseTest::LoginAs(const QString& user)
{
    return [this, user](TIDialogForm& d) {
        // Recorded before the type test, so rejected dialogs are listed too.
        FDialogs.push_back(QString::fromLatin1(d.metaObject()->className()));
        auto* logon = dynamic_cast<TFormLogon*>(&d);
        if (!logon || user.isEmpty()) {
            d.reject();
            return;
        }
        logon->edUserName->setText(user);
        logon->edPassword->setText(cPassword);
        logon->TryLogin();
    };
}
