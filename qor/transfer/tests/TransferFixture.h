#pragma once
// The transfer's database tests: the schema, a logged-in administrator, and
// parameters written through the business objects as the editors write them.
#include "Brokers.h"
#include "Login.h"
#include "Schema.h"
#include "TestDatabases.h"

class TTransferDbTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        TLoginRecord login;
        login.UserName = "ADMIN";
        login.LoggedIn = true;
        Login::SetCurrent(login);
    }
    void TearDown() override
    {
        Login::Logout();
        TEngineTest::TearDown();
    }

public:  // cases that write between plan and apply use them too
    qint64 Definition(const QString& attr, const QString& mask, const QString& cls = "A")
    {
        TboParamDefinition d(&P());
        d.SetFieldText("CLASS007", cls);
        d.SetFieldText("ATTR_007", attr);
        d.SetFieldText("DEPEN007", mask);
        d.SetFieldText("DESC_007", attr);
        d.SaveData();
        return d.Key();
    }
    qint64 Value(qint64 definition, const QString& attr, const QString& mask, const QString& user, const QString& text,
                 TplDatabaseProvider* provider = nullptr, const QString& cls = "A")
    {
        TboParamValue v(provider ? provider : &P());
        v.SetFieldText("SIFRA007", QString::number(definition));
        v.SetFieldText("CLASS007", cls);
        v.SetFieldText("ATTR_007", attr);
        v.SetFieldText("DEPEN107", mask);
        v.SetFieldText("USERDEF1", user);
        v.SetParamValue(text);
        v.SaveData();
        return v.Key();
    }
};
