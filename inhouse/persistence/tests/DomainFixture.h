/*
 * Gives domain tests a small, known database on each engine and a logged-in administrator. SetUp
 * builds the schema, inserts the fixed rows and then sets the current login; TearDown clears that
 * login again. Tests add their own rows with AddDefinition and then AddValue, which needs the key
 * the first one returns, and read single results back with Scalar.
 */
#pragma once
// A database with the schema, a few users, organisation nodes and working
// units, and helpers that store definitions and values directly.
#include "DatabaseProvider.h"
#include "Login.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class TDomainTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip in the base SetUp does not end this function, and the inserts below need a
        // database.
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        // Users: login name, short code, name (two share a code).
        for (const auto& u : {std::array<const char*, 3>{"ADMIN", "ADM", "Ana Admin"},
                              std::array<const char*, 3>{"JNOVAK", "JNO", "Janez Novak"},
                              std::array<const char*, 3>{"MKOS", "MKO", "Marija Kos"},
                              std::array<const char*, 3>{"ZCUK", "ZCU", "\xC5\xBDiga \xC4\x8Cuk"},
                              std::array<const char*, 3>{"JNOVAK2", "JNO", "Jo\xC5\xBE" "e Novak"}})
            P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD) values (:N, :C, :D, :P)",
                        {{":N", u[0]}, {":C", u[1]}, {":D", QString::fromUtf8(u[2])}, {":P", "$argon2id$secret"}});
        // Organisation tree ZD > ZD.SA > ZD.SA.C, and three working units.
        for (const auto& o : {std::array<const char*, 3>{"ZD", "Zdravstveni dom", nullptr},
                              std::array<const char*, 3>{"ZD.SA", "Splošne ambulante", "ZD"},
                              std::array<const char*, 3>{"ZD.SA.C", "Ambulante Center", "ZD.SA"}})
            P().Execute("insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31) values (:K, :N, :P)",
                        {{":K", o[0]}, {":N", QString::fromUtf8(o[1])}, {":P", o[2] ? QVariant(o[2]) : Null()}});
        // The units cover three situations: 101 hangs on the deepest node, 102 on the root, and
        // 103 on none, its nullptr being stored as null.
        for (const auto& w : {std::array<const char*, 3>{"101", "Splošna ambulanta Center", "ZD.SA.C"},
                              std::array<const char*, 3>{"102", "Zobna ambulanta", "ZD"},
                              std::array<const char*, 3>{"103", "Laboratorij", nullptr}})
            P().Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131, SIFRA031) values (:K, :N, :O)",
                        {{":K", w[0]}, {":N", QString::fromUtf8(w[1])}, {":O", w[2] ? QVariant(w[2]) : Null()}});
        // The current login lives outside the database, so it is set by hand here and has to be
        // undone in TearDown.
        TLoginRecord login;
        login.UserName = "ADMIN";
        login.ShortCode = "ADM";
        login.LoggedIn = true;
        Login::SetCurrent(login);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped SetUp as well, so this can run when no login
        // was set.
        Login::Logout();
        TEngineTest::TearDown();
    }

    // A null that still carries the string type, for binding to text columns.
    static QVariant Null() { return QVariant(QMetaType(QMetaType::QString)); }
    // Empty text is stored as null, so a test cannot store an empty string in a column filled
    // through this helper.
    static QVariant Text(const QString& s) { return s.isEmpty() ? Null() : QVariant(s); }

    // Returns the generated key. The time must be written like 2024-01-31 08:00:00; it passes
    // through the dialect because engines differ in how they store times. Class, attribute, mask
    // and status are bound as given, without turning empty text into null.
    qint64 AddDefinition(const QString& cls, const QString& attr, const QString& mask = "1111",
                         const QString& desc = {}, const QString& status = "1", const QString& user = {},
                         const QString& when = {})
    {
        return P().InsertReturningKey(
            "insert into osys.KA007PAR (CLASS007, ATTR_007, DEPEN007, DESC_007, STAT_007, USER_IPL, DATUMIPL)\n"
            "values (:C, :A, :D, :S, :T, :U, :W) returning SIFRA007",
            {{":C", cls}, {":A", attr}, {":D", mask}, {":S", Text(desc)}, {":T", status}, {":U", Text(user)},
             {":W", when.isEmpty() ? Null() : P().Dialect().DateTimeToDb(QDateTime::fromString(when, "yyyy-MM-dd HH:mm:ss"))}});
    }

    // The mask is not derived from the other fields, so the caller sets both: Mask "1000" goes
    // with User "ADM". The default "0000" fits a value with no key columns filled.
    struct TValue {
        QString Mask = "0000";
        QString User{}, Tip{}, X31{}, Station{}, App{}, Text{};
        QString Status = "1";
    };
    // Class and attribute are stored beside the definition's key without being compared with it,
    // so a test can also build a value that disagrees with its definition. The text goes whole
    // into the first text column.
    qint64 AddValue(qint64 definition, const QString& cls, const QString& attr, const TValue& v)
    {
        return P().InsertReturningKey(
            "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31,\n"
            "  WKSID107, APP__007, VAL1_107, STAT_107)\n"
            "values (:K, :C, :A, :D, :U, :T, :X, :W, :P, :V, :S) returning SIFRA107",
            {{":K", definition}, {":C", cls}, {":A", attr}, {":D", v.Mask}, {":U", Text(v.User)}, {":T", Text(v.Tip)},
             {":X", Text(v.X31)}, {":W", Text(v.Station)}, {":P", Text(v.App)}, {":V", Text(v.Text)},
             {":S", v.Status}});
    }

    // Without a row the result is an invalid QVariant, while a null column gives a null one. With
    // several rows the last one wins.
    QVariant Scalar(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds = {})
    {
        QVariant v;
        P().Execute(sql, binds, [&](const QSqlQuery& q) { v = q.value(0); });
        return v;
    }

    // Any address serves as an owner.
    int FWindow = 0;
    const void* Window() const { return &FWindow; }
};
