#pragma once
// A small parameter database whose inconsistencies are known by heart:
//   check 1: CLS.A/X is active twice (definitions A and B)             -> 1
//   check 2: values C1 and C2 of definition C agree in every column    -> 1
//   check 3: three users without a short code, two with "ABC"          -> 2
//   check 4: deleted definition E keeps three active values            -> 1
//   check 5: value A1 matches B and the deleted F, C1 and C2 match D   -> 4
// A deleted value (A2) and a single user with "XYZ" count nowhere.
#include "DatabaseProvider.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QString>

struct TDiagnosticsFixture {
    qint64 A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;  // definition keys
    qint64 UserAbc1 = 0, UserAbc2 = 0;

    static qint64 Definition(TplDatabaseProvider& p, const QString& cls, const QString& attr, const QString& stat)
    {
        return p.InsertReturningKey(
            "insert into osys.KA007PAR (CLASS007, ATTR_007, DEPEN007, STAT_007) values (:C, :A, '1111', :S) "
            "returning SIFRA007",
            {{":C", cls}, {":A", attr}, {":S", stat}});
    }
    static void Value(TplDatabaseProvider& p, qint64 def, const QString& cls, const QString& attr,
                      const QString& wks, const QString& stat)
    {
        p.Execute("insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, WKSID107, VAL1_107, STAT_107) "
                  "values (:D, :C, :A, :M, :W, 'v', :S)",
                  {{":D", def}, {":C", cls}, {":A", attr}, {":M", wks.isEmpty() ? "0000" : "0010"},
                   {":W", wks.isEmpty() ? QVariant() : QVariant(wks)}, {":S", stat}});
    }
    static qint64 User(TplDatabaseProvider& p, const QString& name, const QString& code, const QString& fullName)
    {
        return p.InsertReturningKey(
            "insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD) values (:N, :U, :F, 'secret-hash') "
            "returning USER__ID",
            {{":N", name}, {":U", code.isEmpty() ? QVariant() : QVariant(code)}, {":F", fullName}});
    }

    void Fill(TplDatabaseProvider& p)
    {
        A = Definition(p, "CLS.A", "X", "1");
        B = Definition(p, "CLS.A", "X", "1");
        C = Definition(p, "CLS.B", "Y", "1");
        D = Definition(p, "CLS.B", "Y", "0");
        E = Definition(p, "CLS.C", "Z", "0");
        F = Definition(p, "CLS.A", "X", "0");
        Value(p, A, "CLS.A", "X", "", "1");
        Value(p, A, "CLS.A", "X", "", "0");
        Value(p, C, "CLS.B", "Y", "", "1");
        Value(p, C, "CLS.B", "Y", "", "1");
        for (const char* wks : {"P1", "P2", "P3"})
            Value(p, E, "CLS.C", "Z", wks, "1");
        for (const char* name : {"NOCODE1", "NOCODE2", "NOCODE3"})
            User(p, name, "", "Brez kode");
        UserAbc2 = User(p, "ABC2", "ABC", "Ana Bor");
        UserAbc1 = User(p, "ABC1", "ABC", "Ana Ask");
        User(p, "XYZ", "XYZ", "Xaver Zor");
    }
};

// A database of the current engine with the schema and, unless a test asks
// for the empty tables, the fixture above.
class TDiagnosticsEngineTest : public TEngineTest {
protected:
    explicit TDiagnosticsEngineTest(bool filled = true) : FFilled(filled) {}
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        if (FFilled)
            F.Fill(P());
    }
    TDiagnosticsFixture F;

private:
    bool FFilled;
};
