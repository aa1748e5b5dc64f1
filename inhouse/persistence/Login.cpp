/*
 * Checks a user name and password against osys.ISEC_USERS, loads the user's rights and keeps the
 * process-wide login record. Authenticate only fills the record it is given; the caller must pass
 * that to SetCurrent before HasObjectActionRight can grant anything. Logout puts an empty record
 * back.
 */
#include "Login.h"

#include "DatabaseProvider.h"
#include "Passwords.h"

#include <QCoreApplication>
#include <QSqlQuery>

TLoginRecord& ILoginInfo()
{
    static TLoginRecord record;
    return record;
}

namespace {
const char* const cSqlUserByName =
    "select USER__ID, USERNAME, USERDEF1, USERDEF2, USERPSWD, USERENAB\n"
    "from osys.ISEC_USERS\n"
    "where upper(USERNAME) = upper(:USERNAME)";
const char* const cSqlRightsOfUser =
    "select RIGHT_ID from osys.ISEC_RIGHTS where USER__ID = :USER__ID";
} // namespace

TLoginResult Login::Authenticate(TplDatabaseProvider& provider, const QString& userName, const QString& password,
                                 TLoginRecord* record)
{
    const TDbActionScope action(QCoreApplication::translate("Login", "Prijava ni uspela."));
    const QString name = userName.trimmed();
    TLoginRecord found;
    QString hash;
    QString enabled;
    int rows = provider.Execute(cSqlUserByName, {{":USERNAME", name}}, [&](const QSqlQuery& q) {
        found.UserId = q.value(0).toLongLong();
        found.UserName = q.value(1).toString();
        found.ShortCode = q.value(2).toString();
        found.FullName = q.value(3).toString();
        hash = q.value(4).toString();
        enabled = q.value(5).toString();
    });
    // Names are compared without case, so "Ana" and "ANA" could both match; the callback would
    // then hold the last row read, and any count but one is refused.
    if (rows != 1 || name.isEmpty())
        return TLoginResult::UnknownUser;
    // A user without a hash cannot log in at all.
    const bool ok = !hash.isEmpty() && Passwords::Verify(hash, password);
    // Overwrites the hash text as soon as the check is done, on success and failure alike.
    hash.fill(QChar(' '));
    if (!ok)
        return TLoginResult::WrongPassword;
    // Tested after the password, so only someone who knows it learns that the account is disabled.
    if (enabled == "0")
        return TLoginResult::Disabled;
    QSet<QString> rights;
    // Trimmed because Has compares whole strings: a padded "12 " would not equal the "12" that
    // Has(int) builds.
    provider.Execute(cSqlRightsOfUser, {{":USER__ID", found.UserId}},
                     [&](const QSqlQuery& q) { rights.insert(q.value(0).toString().trimmed()); });
    found.Rights = TIUserRights(std::move(rights));
    found.LoggedIn = true;
    // The caller's record changes only on Ok; null is allowed when just the result matters.
    if (record)
        *record = found;
    return TLoginResult::Ok;
}

QString Login::FailureText(TLoginResult result)
{
    switch (result) {
    case TLoginResult::Ok:
        return {};
    case TLoginResult::UnknownUser:
    case TLoginResult::WrongPassword:
        // One text for both, so the dialog does not tell which user names exist.
        return QCoreApplication::translate("Login", "Napačno uporabniško ime ali geslo.");
    case TLoginResult::Disabled:
        return QCoreApplication::translate("Login", "Uporabnik je onemogočen. Posvetujte se s sistemskim administratorjem.");
    }
    return {};
}

void Login::SetCurrent(const TLoginRecord& record)
{
    ILoginInfo() = record;
}

void Login::Logout()
{
    // Assigns into the same object, so references obtained from ILoginInfo stay valid and see the
    // empty record.
    ILoginInfo() = TLoginRecord{};
}

bool Login::HasObjectActionRight(const QString& rightName)
{
    return ILoginInfo().LoggedIn && ILoginInfo().Rights.Has(rightName);
}
