#pragma once
// Login and rights: who is logged in and what they may do.
#include <QSet>
#include <QString>
#include <optional>

class TplDatabaseProvider;

class TIUserRights {
public:
    TIUserRights() = default;
    explicit TIUserRights(QSet<QString> rights) : FRights(std::move(rights)) {}
    bool Has(int right) const { return FRights.contains(QString::number(right)); }
    bool Has(const QString& right) const { return FRights.contains(right); }
    const QSet<QString>& All() const { return FRights; }

private:
    QSet<QString> FRights;
};

struct TLoginRecord {
    qint64 UserId = 0;
    QString UserName;   // the login name
    QString ShortCode;  // USERDEF1
    QString FullName;   // USERDEF2
    TIUserRights Rights;
    bool LoggedIn = false;
    // The user string that the parameter service takes.
    QString UserString() const { return UserName; }
};

// The process-wide login record (empty while nobody is logged in).
TLoginRecord& ILoginInfo();

enum class TLoginResult { Ok, UnknownUser, WrongPassword, Disabled };

namespace Login {
// Checks the password against the stored hash. The password is never logged;
// the statement that reads the hash records no values.
TLoginResult Authenticate(TplDatabaseProvider& provider, const QString& userName, const QString& password,
                          TLoginRecord* record);
// The Slovenian message a login dialog shows for a failed result.
QString FailureText(TLoginResult result);
// Makes the record the process-wide login; Logout empties it.
void SetCurrent(const TLoginRecord& record);
void Logout();
// AuthManager().HasObjectActionRight(none, name) of the platform.
bool HasObjectActionRight(const QString& rightName);
} // namespace Login

// The text shown for a user code that no user has.
inline const QString RS_UnknownUser = QStringLiteral("Neznan uporabnik");
