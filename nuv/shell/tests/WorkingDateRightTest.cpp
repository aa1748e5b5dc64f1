/*
 * Checks who may change the working date, depending on system parameter 446 and the user's right.
 * Each case is asked three ways that must agree: the form's method, the state of its date field
 * and the rule function itself.
 */
#include "Environment.h"
#include "Login.h"
#include "NuvFixture.h"
#include "f1stWELM.h"

#include <QDateEdit>
#include <gtest/gtest.h>

namespace {

class WorkingDateRight : public TNuvTest {};

TEST_P(WorkingDateRight, Parameter446AndTheRight)
{
    // The parameter decides first: at "0" or missing, everyone may change the date, even with
    // nobody logged in. At "1" or "TRUE" the right is needed, so ADMIN may and SESTRA may not.
    struct TCase {
        const char* name;
        const char* param446;  // null: not set
        const char* user;      // null: nobody logged in
        bool expected;
    } cases[] = {
        {"446 false, user with the right", "0", "ADMIN", true},
        {"446 false, user without the right", "0", "SESTRA", true},
        {"446 missing, user without the right", nullptr, "SESTRA", true},
        {"446 false, nobody logged in", "0", nullptr, true},
        {"446 true, user with the right", "1", "ADMIN", true},
        {"446 true, user without the right", "1", "SESTRA", false},
        {"446 true as text, user without the right", "TRUE", "SESTRA", false},
        {"446 true, nobody logged in", "1", nullptr, false},
    };
    Dm().Connect("TEST");
    for (const TCase& c : cases) {
        SetParam446(c.param446);
        // Removes the previous case's user, so that the cases without one really run with nobody
        // logged in.
        Login::Logout();
        if (c.user) {
            TLoginRecord record;
            // Authenticate fills the record; SetCurrent then makes that user the current one.
            ASSERT_EQ(Login::Authenticate(*Dm().Provider(), c.user, cPassword, &record), TLoginResult::Ok) << c.name;
            Login::SetCurrent(record);
        }
        TfmFirstChildWELM child;
        EXPECT_EQ(child.HaveRightToChandeDate(), c.expected) << c.name;
        child.DoFormCreate();
        EXPECT_EQ(child.deWorkingDate->isEnabled(), c.expected) << c.name;
        // The rule itself over the same environment and rights.
        EXPECT_EQ(HaveRightToChangeDate(IGlobalEnvironment().GetContext(), AuthManager()), c.expected) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, WorkingDateRight, AllEngines(), EngineTestName);

} // namespace
