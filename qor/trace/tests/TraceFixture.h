#pragma once
// One parameter's values on a database with a small organisation tree
// (ZD > ZD.SA > ZD.SA.C), working units 101 (under ZD.SA.C), 102 (under ZD)
// and 103 (under no node), and environments made of typed parts.
#include "Brokers.h"
#include "DependencyMask.h"
#include "ParamService.h"
#include "Q77.h"
#include "Schema.h"
#include "TestDatabases.h"
#include "ValueText.h"

#include <QSqlQuery>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline QString MaskOf(int bits) { return TDependencyMask::FromBits(bits); }

class TTraceTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        for (const auto& o : {std::array<const char*, 2>{"ZD", nullptr}, std::array<const char*, 2>{"ZD.SA", "ZD"},
                              std::array<const char*, 2>{"ZD.SA.C", "ZD.SA"}})
            P().Execute("insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31) values (:K, :K, :P)",
                        {{":K", o[0]}, {":P", Text(o[1] ? o[1] : "")}});
        for (const auto& w : {std::array<const char*, 2>{"101", "ZD.SA.C"}, std::array<const char*, 2>{"102", "ZD"},
                              std::array<const char*, 2>{"103", ""}})
            P().Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131, SIFRA031) values (:K, :K, :O)",
                        {{":K", w[0]}, {":O", Text(w[1])}});
        FUnits = std::make_unique<TbpWorkingUnit>(P());
    }
    void TearDown() override
    {
        FUnits.reset();
        TEngineTest::TearDown();
    }

    static QVariant Text(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }

    struct TValue {
        QString Mask = "0000";
        QString User{}, Tip{}, X31{}, Station{}, App{}, Text{};
        QString Status = "1";
        qint64 Definition = 1;  // SIFRA007: duplicate definitions share class and attribute
    };
    // Stores a value of class/attribute; a text longer than the first part continues.
    qint64 AddValue(const QString& cls, const QString& attr, const TValue& v)
    {
        const qint64 key = P().InsertReturningKey(
            "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31,\n"
            "  WKSID107, APP__007, STAT_107)\n"
            "values (:K7, :C, :A, :D, :U, :T, :X, :W, :P, :S) returning SIFRA107",
            {{":K7", v.Definition}, {":C", cls}, {":A", attr}, {":D", v.Mask}, {":U", Text(v.User)}, {":T", Text(v.Tip)},
             {":X", Text(v.X31)}, {":W", Text(v.Station)}, {":P", Text(v.App)}, {":S", v.Status}});
        ValueText::Write(P(), key, v.Text);
        return key;
    }
    // One value per mask of the parameter, each for user JNO, unit 101,
    // workstation postaja1 and application nuv where its mask says so; its text is its mask.
    void AddAllSixteen(const QString& cls, const QString& attr)
    {
        for (int bits = 0; bits < 16; ++bits) {
            const TDependencyMask m(MaskOf(bits));
            TValue v;
            v.Mask = v.Text = m.Text();
            if (m.Has(TDependencyMask::User)) v.User = "JNO";
            if (m.Has(TDependencyMask::Organisation)) { v.Tip = "U"; v.X31 = "101"; }
            if (m.Has(TDependencyMask::Workstation)) v.Station = "postaja1";
            if (m.Has(TDependencyMask::Application)) v.App = "nuv";
            AddValue(cls, attr, v);
        }
    }
    std::unique_ptr<TIContext> Context(const QString& user, const QString& unit, const QString& station,
                                       const QString& app)
    {
        TplPerObject* wu = unit.isEmpty() ? nullptr : FUnits->GetByCode(this, unit, 1);
        auto c = std::make_unique<TIContext>([]() -> TQ77Context& { return TQ77::Context(); }, user, wu, station, app);
        if (wu)
            wu->ReleaseBy(this);
        return c;
    }
    // The context that matches exactly the "1" positions of a mask.
    std::unique_ptr<TIContext> ContextFor(const TDependencyMask& m)
    {
        return Context(m.Has(TDependencyMask::User) ? "JNO" : "MKO", m.Has(TDependencyMask::Organisation) ? "101" : "103",
                       m.Has(TDependencyMask::Workstation) ? "POSTAJA1" : "POSTAJA2",
                       m.Has(TDependencyMask::Application) ? "NUV" : "LAB");
    }

    std::unique_ptr<TbpWorkingUnit> FUnits;
};
