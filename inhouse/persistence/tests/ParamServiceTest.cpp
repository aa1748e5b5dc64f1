/*
 * Checks how one value of a parameter is chosen for a context of user, working unit, workstation
 * and application. Values are stored with a mask whose "1"s say which of the four have to match;
 * among the values that hold, the greatest mask wins, and among organisation nodes the nearest.
 * The tests add values, build a context, and ask the service for the winner or the full ranking.
 * The service keeps what it has read, so stored changes show after Reload. The last test goes
 * through the process-wide services instead of the fixture's own.
 */
#include "Brokers.h"
#include "DataModule.h"
#include "DependencyMask.h"
#include "DomainFixture.h"
#include "ParamService.h"
#include "IErrors.h"
#include "Q77.h"

#include <gtest/gtest.h>

namespace {

// Owns the service under test and a broker for working units, both on the connection of the
// current engine. Context() and Winner() are the short way from four codes to the text of the
// chosen value.
class ParamService : public TDomainTest {
protected:
    void SetUp() override
    {
        TDomainTest::SetUp();
        if (IsSkipped())
            return;
        FDefinition = AddDefinition("NUV.TISKANJE", "PRIVZETI_TISKALNIK");
        FUnits = std::make_unique<TbpWorkingUnit>(P());
        FService = std::make_unique<TIVardenParameters>(P());
    }
    void TearDown() override
    {
        // Both objects were built on P(), so they go before the base class takes down its part.
        FService.reset();
        FUnits.reset();
        TDomainTest::TearDown();
    }
    // One value per mask, each holding for user JNO, working unit 101,
    // workstation POSTAJA1 and application NUV where its mask says so; its text is its mask.
    void AddAllSixteen()
    {
        // The numbers 0 to 15 run through every mask once. For example 6 gives 0110: working unit
        // 101 and workstation postaja1 are filled in, user and application stay empty. With the
        // mask as its text, a winner can be compared with a mask directly.
        for (int bits = 0; bits < 16; ++bits) {
            const TDependencyMask m(TDependencyMask::FromBits(bits));
            TValue v;
            v.Mask = m.Text();
            v.Text = m.Text();
            if (m.Has(TDependencyMask::User)) v.User = "JNO";
            // The organisation position needs two columns: the kind, here U for a unit, and the
            // code.
            if (m.Has(TDependencyMask::Organisation)) { v.Tip = "U"; v.X31 = "101"; }
            if (m.Has(TDependencyMask::Workstation)) v.Station = "postaja1";  // matched ignoring case
            if (m.Has(TDependencyMask::Application)) v.App = "nuv";
            AddValue(FDefinition, "NUV.TISKANJE", "PRIVZETI_TISKALNIK", v);
        }
    }
    std::unique_ptr<TIContext> Context(const QString& user, const QString& unit, const QString& station,
                                       const QString& app)
    {
        // GetByCode leaves the unit held by Window(). That hold may be given up only after the
        // context has been built and has taken its own. An empty code stands for a context without
        // a working unit.
        TplPerObject* wu = unit.isEmpty() ? nullptr : FUnits->GetByCode(Window(), unit, 1);
        auto c = std::make_unique<TIContext>([]() -> TQ77Context& { return TQ77::Context(); }, user, wu, station, app);
        if (wu)
            wu->ReleaseBy(Window());  // the context keeps its own hold
        return c;
    }
    QString Winner(const TIContext& context)
    {
        // The service keeps the value, so nothing is released here. "(none)" differs from every
        // text used by the tests and so cannot be mistaken for a value.
        TboParamValue* v = FService->GetBoParamValue("NUV.TISKANJE", "PRIVZETI_TISKALNIK", context);
        return v ? v->GetParamValue() : QString("(none)");
    }

    qint64 FDefinition = 0;
    std::unique_ptr<TbpWorkingUnit> FUnits;
    std::unique_ptr<TIVardenParameters> FService;
};

TEST_P(ParamService, EachOfTheSixteenMasksWinsWhereOnlyItsPositionsMatch)
{
    AddAllSixteen();
    // A context that matches exactly the positions of a mask: the values that
    // hold are those whose "1"s lie within it, and the mask itself is the greatest.
    for (int bits = 0; bits < 16; ++bits) {
        // Where the mask has "0", the context gets a code that no stored value asks for. For 1010
        // that is JNO, 103, POSTAJA1 and LAB: the values 1010, 1000, 0010 and 0000 hold, and 1010
        // wins.
        const TDependencyMask m(TDependencyMask::FromBits(bits));
        const auto c = Context(m.Has(TDependencyMask::User) ? "JNO" : "MKO",
                               m.Has(TDependencyMask::Organisation) ? "101" : "103",
                               m.Has(TDependencyMask::Workstation) ? "POSTAJA1" : "POSTAJA2",
                               m.Has(TDependencyMask::Application) ? "NUV" : "LAB");
        EXPECT_EQ(Winner(*c), m.Text()) << m.Text().toStdString();
        // Every matching value competes, in precedence order.
        const auto ranked = FService->RankParamValues("NUV.TISKANJE", "PRIVZETI_TISKALNIK", *c);
        // Each "1" of the mask may be set or not in a value that holds, so the count doubles with
        // each: two "1"s give 4 values, four give 16. The assertion also guards the access to the
        // last entry below.
        ASSERT_EQ(int(ranked.size()), 1 << m.Text().count('1')) << m.Text().toStdString();
        for (size_t i = 1; i < ranked.size(); ++i)
            EXPECT_GT(TDependencyMask::Compare(ranked[i - 1].Mask, ranked[i].Mask), 0);
        // The mask 0000 asks for nothing, so it holds in any context and comes last.
        EXPECT_EQ(ranked.back().Mask, "0000");
    }
}

TEST_P(ParamService, ContextsAndTheirWinners)
{
    AddAllSixteen();
    // Organisation nodes: a value for the node above unit 102 and one for the node ZD.SA.
    AddValue(FDefinition, "NUV.TISKANJE", "PRIVZETI_TISKALNIK", {.Mask = "0100", .Tip = "N", .X31 = "ZD", .Text = "N:ZD"});
    AddValue(FDefinition, "NUV.TISKANJE", "PRIVZETI_TISKALNIK", {.Mask = "0100", .Tip = "N", .X31 = "ZD.SA", .Text = "N:ZD.SA"});
    // A deleted value never competes; another parameter's value neither.
    AddValue(FDefinition, "NUV.TISKANJE", "PRIVZETI_TISKALNIK",
             {.Mask = "1111", .User = "MKO", .Tip = "U", .X31 = "103", .Station = "X", .App = "LAB", .Text = "izbrisana", .Status = "0"});
    // Asks for user MKO alone. If values were not kept apart by parameter name, it would beat the
    // masks that start with "0" in the MKO cases below.
    AddValue(FDefinition, "NUV.TISKANJE", "DRUGI", {.Mask = "1000", .User = "MKO", .Text = "drug parameter"});
    // Unit 102 lies under node ZD but not under ZD.SA, so N:ZD wins there. For unit 101 both node
    // values hold, yet the value for the unit itself goes first. MKO with 103, X and LAB fits all
    // four positions of the deleted value, and the winner is still 0000.
    struct TCase {
        const char* name;
        const char* user;
        const char* unit;
        const char* station;
        const char* app;
        const char* winner;
    } cases[] = {
        {"Everything", "JNO", "101", "POSTAJA1", "NUV", "1111"},
        {"OtherUser", "MKO", "101", "POSTAJA1", "NUV", "0111"},
        {"OtherUserAndStation", "MKO", "101", "X", "NUV", "0101"},
        {"StationIgnoresCase", "MKO", "103", "Postaja1", "nUv", "0011"},
        {"UserCodeIsExact", "jno", "103", "X", "LAB", "0000"},
        {"UnitByItsDirectCode", "MKO", "101", "X", "LAB", "0100"},
        {"UnitUnderNodeNearestWins", "MKO", "101", "X", "LAB", "0100"},
        {"UnitUnderRootNode", "MKO", "102", "X", "LAB", "N:ZD"},
        {"UnitWithoutNode", "MKO", "103", "X", "LAB", "0000"},
        {"NoWorkingUnit", "MKO", "", "X", "LAB", "0000"},
        {"DeletedNeverWins", "MKO", "103", "X", "LAB", "0000"},
    };
    for (const TCase& c : cases) {
        const auto ctx = Context(c.user, c.unit, c.station, c.app);
        EXPECT_EQ(Winner(*ctx), QString::fromUtf8(c.winner)) << c.name;
    }
    // Under unit 101 (node ZD.SA.C) both node values hold; the nearer node ranks first.
    const auto ctx = Context("MKO", "101", "X", "LAB");
    const auto ranked = FService->RankParamValues("NUV.TISKANJE", "PRIVZETI_TISKALNIK", *ctx);
    // The first three have the same mask 0100, so the mask alone cannot order them: the unit's own
    // value comes first, then the nearer node, then the farther one.
    QStringList order;
    for (const auto& r : ranked)
        order << r.Value->GetParamValue();
    EXPECT_EQ(order, (QStringList{"0100", "N:ZD.SA", "N:ZD", "0000"}));
}

TEST_P(ParamService, RankingAllValuesGivesThePositionsThatMissed)
{
    AddAllSixteen();
    // User JNO and application NUV match; the working unit and the workstation do not.
    const auto ctx = Context("JNO", "103", "X", "NUV");
    const auto applying = FService->RankParamValues("NUV.TISKANJE", "PRIVZETI_TISKALNIK", *ctx);
    const auto all = FService->RankParamValues("NUV.TISKANJE", "PRIVZETI_TISKALNIK", *ctx, TRankScope::All);
    // User and application match, so the values that hold are 1001, 1000, 0001 and 0000. The other
    // twelve ask for the unit or the workstation, or both.
    ASSERT_EQ(applying.size(), 4u);
    ASSERT_EQ(all.size(), 16u);
    // The applying ones come first, in the same order; every other one after them.
    for (size_t i = 0; i < all.size(); ++i) {
        const TDependencyMask m(all[i].Mask);
        EXPECT_EQ(all[i].Applies, i < applying.size()) << i;
        if (i < applying.size()) {
            EXPECT_EQ(all[i].Value, applying[i].Value) << i;
        }
        // What each position should report: Free where the mask has "0", otherwise Matched or
        // Missed as the context decides. A value applies only when no position is Missed; 1100,
        // for example, matches the user but misses the unit.
        const TPositionMatch expected[4] = {
            m.Has(TDependencyMask::User) ? TPositionMatch::Matched : TPositionMatch::Free,
            m.Has(TDependencyMask::Organisation) ? TPositionMatch::Missed : TPositionMatch::Free,
            m.Has(TDependencyMask::Workstation) ? TPositionMatch::Missed : TPositionMatch::Free,
            m.Has(TDependencyMask::Application) ? TPositionMatch::Matched : TPositionMatch::Free};
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(all[i].Positions[size_t(p)], expected[p]) << m.Text().toStdString() << " position " << p;
    }
    // Holding goes before the mask: 1001 is first although 1111 is greater. 1111 then opens the
    // second group, which is again ordered from the greatest mask down.
    EXPECT_EQ(all.front().Mask, "1001");
    EXPECT_EQ(all[applying.size()].Mask, "1111");
}

TEST_P(ParamService, NoValueOrNoMatchGivesNone)
{
    const auto ctx = Context("JNO", "101", "POSTAJA1", "NUV");
    EXPECT_EQ(Winner(*ctx), "(none)");
    EXPECT_EQ(FService->GetBoParamValue("NI.TAKEGA", "PARAMETRA", *ctx), nullptr);
    // The calls above made the service read while the table had no values. Without Reload the last
    // check could pass on that empty reading, without ever looking at the MKO value.
    FService->Reload();
    AddValue(FDefinition, "NUV.TISKANJE", "PRIVZETI_TISKALNIK", {.Mask = "1000", .User = "MKO", .Text = "samo MKO"});
    EXPECT_EQ(Winner(*ctx), "(none)");
}

TEST_P(ParamService, ReloadReadsTheStoredDataAgain)
{
    AddAllSixteen();
    const auto ctx = Context("MKO", "103", "X", "LAB");
    // This first question makes the service read its data, which is what the later check before
    // Reload depends on.
    EXPECT_EQ(Winner(*ctx), "0000");
    // A value saved through a business object shows after Reload, not before.
    TbpParamDefinition definitions(P());
    TbpParamValue values(P());
    TplPerObject* d = definitions.GetByCode(Window(), QString::number(FDefinition));
    TboParamValue* v = values.NewObject(Window(), *d);
    // Mask and user have to fit together: 1000 makes the value depend on the user alone, and
    // USERDEF1 names that user. It then beats 0000 for MKO.
    v->SetFieldText("DEPEN107", "1000");
    v->SetFieldText("USERDEF1", "MKO");
    v->SetParamValue("za MKO");
    v->SaveData();
    EXPECT_EQ(Winner(*ctx), "0000");
    FService->Reload();
    EXPECT_EQ(Winner(*ctx), "za MKO");
    // Deleting it brings the default back.
    v->DeleteObject();
    FService->Reload();
    EXPECT_EQ(Winner(*ctx), "0000");
    // The deleted object is still held by Window() and has to be released like any other, the
    // value before the definition it was made from.
    v->ReleaseBy(Window());
    d->ReleaseBy(Window());
}

TEST_P(ParamService, ContextKeepsItsWorkingUnit)
{
    const auto ctx = Context("JNO", "101", "POSTAJA1", "NUV");
    // Context() has already released the window's hold on the unit, so reading its name and
    // organisation below works through the context's own hold.
    ASSERT_NE(ctx->WorkingUnit(), nullptr);
    EXPECT_EQ(ctx->WorkingUnitCode(), "101");
    EXPECT_EQ(ctx->WorkingUnit()->GetFieldText("NAME_131"), QString::fromUtf8("Splošna ambulanta Center"));
    EXPECT_EQ(ctx->WorkingUnitOrganisation(), "ZD.SA.C");
    EXPECT_EQ(ctx->UserCode(), "JNO");
    EXPECT_EQ(ctx->Workstation(), "POSTAJA1");
    EXPECT_EQ(ctx->Application(), "NUV");
    EXPECT_EQ(ctx->Context(), &TQ77::Context());
}

TEST_P(ParamService, ProcessWideServicesWorkOnTheConnectedDatabase)
{
    AddAllSixteen();
    // The process-wide services find the database through this provider, so it is set before the
    // first of them is used.
    TQ77::Context().SetDatabaseProvider(&P());
    TdmDatabase dm;
    dm.InitParam("ADMIN", true);
    EXPECT_EQ(IVardenParameters().User(), "ADMIN");
    EXPECT_EQ(dm.ParamUser(), "ADMIN");
    const auto ctx = Context("JNO", "101", "POSTAJA1", "NUV");
    TboParamValue* v = IVardenParameters().GetBoParamValue("NUV.TISKANJE", "PRIVZETI_TISKALNIK", *ctx);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetFieldText("DEPEN107"), "1111");
    // No value has been deleted here, so the list has to show all sixteen.
    bpParamValue().SetShowDeleted(false);
    TPlBoList* list = bpParamValue().SelectList(Window(), "SIFRA007 = " + QString::number(FDefinition), "DEPEN107");
    EXPECT_EQ(list->Count(), 16);
    list->ReleaseBy(Window());
    // Brokers and the service belong to the connection: they go with it.
    TQ77::Context().ClearServices();
    TQ77::Context().SetDatabaseProvider(nullptr);
    // The broker is asked for anew while no database is set; using it has to raise an error
    // instead of reaching the old connection.
    EXPECT_THROW(bpParamDefinition().SelectList(Window(), "1=1", ""), EDatabaseError);
    // The line above asked for a broker again, so the services are cleared once more and nothing
    // made without a database is left for the next test.
    TQ77::Context().ClearServices();
}

INSTANTIATE_TEST_SUITE_P(Engines, ParamService, AllEngines(), EngineTestName);

} // namespace
