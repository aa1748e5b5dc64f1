/*
 * Checks passwords and login: hashing and verifying, the outcome of Login::Authenticate for
 * different accounts, and the record it fills in. The database tests run once per engine against
 * three accounts made by the fixture. Authenticate only fills the caller's record; the user
 * becomes current for the process through SetCurrent and stays so until Logout.
 */
#include "DatabaseProvider.h"
#include "Login.h"
#include "Passwords.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <gtest/gtest.h>

namespace {

TEST(Passwords, HashIsArgon2idAndVerifies)
{
    const QString hash = Passwords::Hash(QString::fromUtf8("Geslo-ščž'1"));
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains(QString::fromUtf8("Geslo")));
    EXPECT_TRUE(Passwords::Verify(hash, QString::fromUtf8("Geslo-ščž'1")));
    EXPECT_FALSE(Passwords::Verify(hash, QString::fromUtf8("geslo-ščž'1")));
    // A stored text that is not a hash never verifies, even when it equals the password typed in.
    EXPECT_FALSE(Passwords::Verify("plain-text", "plain-text"));
    EXPECT_FALSE(Passwords::Verify("", ""));
}

TEST(Passwords, GeneratedPasswordsDiffer)
{
    const QString a = Passwords::Generate(), b = Passwords::Generate();
    EXPECT_EQ(a.size(), 14);
    EXPECT_NE(a, b);
}

// Prepares one account for each way a login can end: ADMIN is enabled and has right 101, ZAKLENJEN
// has the same password but is disabled, and BREZGESLA is enabled with no password stored.
class LoginTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        const QString hash = Passwords::Hash("pravo");
        // The database assigns USER__ID; the returned key is needed for the rights row and is
        // compared with the record later.
        FAdmin = P().InsertReturningKey("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD, USERENAB)\n"
                                        "values ('ADMIN', 'ADM', 'Administrator', :H, '1') returning USER__ID",
                                        {{":H", hash}});
        P().Execute("insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID) values (:U, '101')", {{":U", FAdmin}});
        P().Execute("insert into osys.ISEC_USERS (USERNAME, USERPSWD, USERENAB) values ('ZAKLENJEN', :H, '0')",
                    {{":H", hash}});
        P().Execute("insert into osys.ISEC_USERS (USERNAME, USERENAB) values ('BREZGESLA', '1')");
    }
    qint64 FAdmin = 0;
};

TEST_P(LoginTest, Outcomes)
{
    // User names ignore case, passwords do not get that freedom. BREZGESLA with an empty password
    // is still refused, so a missing hash does not mean "no password needed". The name with quotes
    // is looked up as plain text and finds nobody.
    struct TCase {
        const char* user;
        const char* password;
        TLoginResult expected;
    } cases[] = {
        {"ADMIN", "pravo", TLoginResult::Ok},
        {"admin", "pravo", TLoginResult::Ok},
        {"ADMIN", "napacno", TLoginResult::WrongPassword},
        {"ADMIN", "", TLoginResult::WrongPassword},
        {"NIHCE", "pravo", TLoginResult::UnknownUser},
        {"", "", TLoginResult::UnknownUser},
        {"' or '1'='1", "pravo", TLoginResult::UnknownUser},
        {"ZAKLENJEN", "pravo", TLoginResult::Disabled},
        {"BREZGESLA", "", TLoginResult::WrongPassword},
    };
    for (const TCase& c : cases) {
        // A new record per case, so LoggedIn cannot be left over from an earlier success.
        TLoginRecord r;
        EXPECT_EQ(Login::Authenticate(P(), c.user, c.password, &r), c.expected) << c.user << "/" << c.password;
        EXPECT_EQ(r.LoggedIn, c.expected == TLoginResult::Ok) << c.user;
    }
}

TEST_P(LoginTest, RightsAndRecordOfTheLoggedInUser)
{
    TLoginRecord r;
    ASSERT_EQ(Login::Authenticate(P(), "ADMIN", "pravo", &r), TLoginResult::Ok);
    EXPECT_EQ(r.UserId, FAdmin);
    EXPECT_EQ(r.ShortCode, "ADM");
    EXPECT_EQ(r.UserString(), "ADMIN");
    EXPECT_TRUE(r.Rights.Has(101));
    EXPECT_FALSE(r.Rights.Has(102));
    Login::SetCurrent(r);
    EXPECT_TRUE(ILoginInfo().Rights.Has(101));
    Login::Logout();
    EXPECT_FALSE(ILoginInfo().LoggedIn);
    EXPECT_FALSE(ILoginInfo().Rights.Has(101));
}

TEST_P(LoginTest, NeitherPasswordNorHashReachesTheMonitor)
{
    // Drops what SetUp recorded, so the loop looks at the statements of this login.
    P().Monitor().Clear();
    TLoginRecord r;
    Login::Authenticate(P(), "ADMIN", "pravo", &r);
    for (const auto& rec : P().Monitor().Records()) {
        EXPECT_FALSE(rec.Sql.contains("pravo"));
        EXPECT_FALSE(rec.Sql.contains("argon2"));
    }
}

TEST(LoginText, OneMessageForUnknownUserAndWrongPassword)
{
    // Equal texts keep the login window from telling which user names exist.
    EXPECT_EQ(Login::FailureText(TLoginResult::UnknownUser), Login::FailureText(TLoginResult::WrongPassword));
    EXPECT_FALSE(Login::FailureText(TLoginResult::Disabled).isEmpty());
    EXPECT_TRUE(Login::FailureText(TLoginResult::Ok).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, AllEngines(), EngineTestName);
} // namespace
