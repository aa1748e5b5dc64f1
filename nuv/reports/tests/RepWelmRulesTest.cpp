// The client's report tree, its pruning, the selection rules and the choice
// of report class.
#include "RepWelmRules.h"
#include "ReportClasses.h"
#include "ReportTree.h"

#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

using namespace RepWelm;

namespace {

// Goes down one level per path element and takes the first node whose column 0 text is exactly
// equal. While item is null the search runs over the top-level nodes. A missing step ends the walk
// with null, and an empty path gives null as well.
QTreeWidgetItem* FindPath(QTreeWidget& tree, const QStringList& path)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& text : path) {
        QTreeWidgetItem* next = nullptr;
        const int n = item ? item->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem* c = item ? item->child(i) : tree.topLevelItem(i);
            if (c->text(0) == text)
                next = c;
        }
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

// The tree is built anew from TreeRows() for each test, so a test may delete, hide or expand nodes
// without changing what the next one sees.
class ReportTreeTest : public ::testing::Test {
protected:
    void SetUp() override { ReportTree::Build(tree, TreeRows()); }
    QTreeWidget tree;
};

} // namespace

TEST_F(ReportTreeTest, HasTheShippedNodesUnderElevenGroups)
{
    // Groups are counted along with reports: removing the group with key 151 and its five children
    // lowers this number by six in the deletion test below.
    EXPECT_EQ(ReportTree::CountNodes(tree), 348);
    const QStringList groups = {"Administracija", "Blagajna", "Pregledi", "IOZ", "Statistika, zubstat",
                                "Fakturiranje", "Zdravila", "Kategorija zdravstvene nege", "Kontrolni izpisi",
                                "Seznami in analize dokumentov", "Kazalniki kakovosti"};
    // This must stop the test on a mismatch, because the loops below use topLevelItem(i) for each
    // expected group without checking it for null.
    ASSERT_EQ(tree.topLevelItemCount(), groups.size());
    for (int i = 0; i < groups.size(); ++i)
        EXPECT_EQ(tree.topLevelItem(i)->text(0), groups[i]);
    // Children per group, as shipped.
    const std::vector<int> children = {1, 24, 11, 2, 6, 4, 1, 3, 6, 5, 1};
    // Only direct children are counted here. They add up to 64, which with the 11 groups makes 75
    // nodes; the other 273 of the 348 lie deeper.
    for (int i = 0; i < int(children.size()); ++i)
        EXPECT_EQ(tree.topLevelItem(i)->childCount(), children[size_t(i)]) << groups[i].toStdString();
}

TEST_F(ReportTreeTest, TellingNodesCarryTheirKeyVariantStateAndData)
{
    // The key is kept in ImageIndex, the variant in SelectedIndex and the state in StateIndex. Key
    // and variant are what the rules further down take to choose a report, so sibling reports may
    // share a key: three nodes under "Pacienti v staležu" have key 11 with variants 0, 1 and 2,
    // while the fourth has key 212.
    struct Case { QStringList path; int key; int variant; int state; int data; };
    const std::vector<Case> cases = {
        {{"Pregledi", "Seznami", "Pacienti v staležu", "Na določen dan"}, 11, 0, -1, 0},
        {{"Pregledi", "Seznami", "Pacienti v staležu", "Po registrskih številkah"}, 11, 1, -1, 0},
        {{"Pregledi", "Seznami", "Pacienti v staležu", "Nedokončani staleži"}, 11, 2, -1, 0},
        {{"Pregledi", "Seznami", "Pacienti v staležu", "Število dni v obdobju"}, 212, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Dejavniki tveganja"}, 44, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Analiza dejavnikov tveganja"}, 49, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Dejavniki tveganja in obravnave"}, 49, 1, -1, 0},
        {{"Pregledi", "Seznami", "Pacientke brez obravnave v obdobju"}, 52, 0, -1, 0},
        {{"Pregledi", "Seznami", "Pacienti s storitvijo/brez storitve"}, 52, 1, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Seznam po oceni ogroženosti"}, 53, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Seznam vabljenih brez opravljenega pregleda"}, 53, 1, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Seznam pacientov, ki niso vrnili ankete"}, 54, 2, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Statistika preventive (vprašalniki za dejavnike tveganja)"}, 55, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Seznam pacientov za sekundarno preventivo"}, 56, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Analize za zdravnika"}, 57, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Ambulantni zapisnik pacientov"}, 58, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Diagnoze"}, 59, 1, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Klinični postopki po ICD 10"}, 61, 1, -1, 0},
        {{"Pregledi", "Opravljene storitve", "Osnovni izpis"}, 7, 0, -1, 0},
        {{"Pregledi", "Opravljene storitve", "Osnovni izpis po obračunskem obdobju"}, 7, 1, -1, 0},
        {{"Pregledi", "Opravljene storitve", "Osnovni izpis po VZD"}, 7, 3, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Poročilo za Onkološki inštitut – mamografija"}, 7, 5, -1, 0},
        {{"Fakturiranje", "Nefakturirani podatki"}, 7, 3, 1, 0},
        {{"Pregledi", "Podatki registracije", "Po kartonih"}, 81, 0, -1, 0},
        {{"Pregledi", "Poimensko poročilo", "Po grupah pacientov"}, 82, 0, -1, 0},
        {{"Pregledi", "Poimensko poročilo", "Obiski in pacienti"}, 92, 0, -1, 0},
        {{"Pregledi", "Poimensko poročilo", "Obiski in pacienti po občinah"}, 92, 1, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Obravnave po vrsti varovanca"}, 227, 0, -1, 0},
        {{"Pregledi", "Opravljene aktivnosti", "Opravljeni pregledi"}, 235, 0, -1, 0},
        {{"Pregledi", "Seznami", "Po terapevtu", "Postavljene diagnoze"}, 241, 0, -1, 0},
        {{"Pregledi", "Strokovni podatki", "Pacienti po vrstah ukrepov"}, 248, 0, -1, 0},
        {{"Pregledi", "Material in zdravila", "Poraba zdravil in materiala po skladiščih"}, 443, 0, -1, 0},
        {{"Pregledi", "Opravljene storitve", "Po stroškovnih mestih"}, 288, 0, -1, 0},
        {{"Blagajna", "Zaključki blagajniških dnevnikov"}, 274, 0, -1, 0},
        {{"Pregledi", "Opravljene aktivnosti", "Opravljeno delo"}, 474, 0, -1, 0},
        {{"Pregledi", "Opravljene aktivnosti", "Opravljeno delo – po dodatnih izvajalcih"}, 474, 2, -1, 0},
        {{"Pregledi", "Opravljene storitve", "Laboratorijske storitve po preiskavi"}, 514, 0, -1, 0},
        {{"Pregledi", "Poimensko poročilo", "Obravnave s podatki naročila"}, 414, 0, -1, -100},
        {{"Pregledi", "Seznami", "Čakalna knjiga", "Čakalni seznam za nadzor"}, 424, 0, -1, -100},
        {{"Kazalniki kakovosti", "Poročanje kazalnikov kakovosti", "Drugi kazalniki (KPI, Obrazec 10, ...)",
          "Obrazec 10: Čakalne dobe"}, 519, 0, -1, -100},
        {{"Seznami in analize dokumentov"}, 151, 0, -1, 0},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* item = FindPath(tree, c.path);
        // NodeData takes a reference, so a path that is not found must end the test before the
        // item is dereferenced. The message names the path, since a changed text or dash in any
        // element is enough to miss.
        ASSERT_NE(item, nullptr) << c.path.join(" > ").toStdString();
        const TReportNodeData d = ReportTree::NodeData(*item);
        EXPECT_EQ(d.ImageIndex, c.key) << c.path.last().toStdString();
        EXPECT_EQ(d.SelectedIndex, c.variant) << c.path.last().toStdString();
        EXPECT_EQ(d.StateIndex, c.state) << c.path.last().toStdString();
        EXPECT_EQ(d.Data, c.data) << c.path.last().toStdString();
    }
}

TEST_F(ReportTreeTest, EveryOtherReportHasItsOwnKeyAndOnlyTheKnownNodesAreUnusual)
{
    // Counts how often each key and variant pair occurs. Rows with a negative key are left out
    // below, because many groups share that value and would show up as repeats.
    std::map<std::pair<int, int>, int> uses;
    int stateOne = 0;
    int dataHundred = 0;
    for (const TReportNodeData& row : TreeRows()) {
        stateOne += row.StateIndex == 1;
        dataHundred += row.Data == -100;
        EXPECT_TRUE(row.StateIndex == -1 || row.StateIndex == 1);
        if (row.ImageIndex >= 0)
            ++uses[{row.ImageIndex, row.SelectedIndex}];
    }
    // The table in the test above names these rows: state 1 belongs to "Nefakturirani podatki",
    // and data -100 to the nodes with keys 414, 424 and 519. The two nodes with key 7 and variant
    // 3 differ in their state, -1 against 1, so the pair alone does not tell them apart.
    EXPECT_EQ(stateOne, 1);
    EXPECT_EQ(dataHundred, 3);
    // Key 7 variant 3 is shared by two nodes, as shipped; no other pair repeats.
    for (const auto& [pair, count] : uses)
        EXPECT_EQ(count, pair == std::make_pair(7, 3) ? 2 : 1) << pair.first << "/" << pair.second;
}

TEST_F(ReportTreeTest, GroupNodesWithoutKeyHaveChildren)
{
    const auto& rows = TreeRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The rows list each parent directly before its children, so a row has children exactly
        // when the next row is one level deeper. The size check comes first and makes the last row
        // childless without reading past the end. Key 151 is the one group that has a key of its
        // own: it has children, yet its ImageIndex is not negative, so the comparison below
        // excludes it by number.
        const bool hasChildren = i + 1 < rows.size() && rows[i + 1].Depth == rows[i].Depth + 1;
        // A node without a key is a group; every report node has a key.
        EXPECT_EQ(rows[i].ImageIndex < 0, hasChildren && rows[i].ImageIndex != 151) << rows[i].Text.toStdString();
    }
    QTreeWidgetItem* group = FindPath(tree, {"Pregledi", "Seznami", "Pacienti v staležu"});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ReportTree::Key(group), -1);
    EXPECT_EQ(group->childCount(), 4);
}

TEST(PruneRulesTest, RemovalsFollowTheConfiguration)
{
    // Each expected removal is a key and a variant. The variant -1 matches whatever variant the
    // node has: key 288 sits in the tree with variant 0 and is still removed by 288, -1. The order
    // of the removals is compared too.
    struct Case { const char* name; TPruneInput in; std::vector<TNodeRemoval> expected; };
    // Each input keeps one node when it is switched on, and empty input counts as off. In field
    // order they guard key 288, key 274, key 474 variant 2 and key 514 variant 0. The second field
    // is found among other entries between semicolons but must match in case, while the first
    // ignores case. The last two ignore case but not extra characters, so "TRUE " with a trailing
    // space still removes 474 variant 2.
    const std::vector<Case> cases = {
        {"NothingConfigured", {}, {{288, -1}, {274, -1}, {474, 2}, {514, 0}}},
        {"AllConfigured",
         {"OpravljenoDeloPoStrokovnoMesto=True", "X;CashRegisterEnabled=TRUE;Y", "TRUE", "true"}, {}},
        {"Param710AnyCase", {"opravljenodelopostrokovnomesto=true", "", "", ""}, {{274, -1}, {474, 2}, {514, 0}}},
        {"Param683OtherCaseRemoves", {"", "cashregisterenabled=true", "", ""},
         {{288, -1}, {274, -1}, {474, 2}, {514, 0}}},
        {"Param683ExactCaseKeeps", {"", "CashRegisterEnabled=TRUE", "", ""}, {{288, -1}, {474, 2}, {514, 0}}},
        {"Enabled1695LowerCaseKeeps", {"", "", "true", ""}, {{288, -1}, {274, -1}, {514, 0}}},
        {"Enabled1695OtherText", {"", "", "TRUE ", ""}, {{288, -1}, {274, -1}, {474, 2}, {514, 0}}},
        {"Enabled1725Keeps", {"", "", "", "True"}, {{288, -1}, {274, -1}, {474, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PruneRemovals(c.in), c.expected) << c.name;
}

TEST_F(ReportTreeTest, PruningRemovesOnlyTheNamedVariant)
{
    const int before = ReportTree::CountNodes(tree);
    // Empty input gives all four removals, and each hits one node, hence the difference of 4. Key
    // 474 is removed for variant 2 only, so "Opravljeno delo" with variant 0 has to stay.
    for (const TNodeRemoval& r : PruneRemovals({}))
        ReportTree::DeleteNodesWithImageIndex(tree, r.Key, r.Variant);
    EXPECT_EQ(ReportTree::CountNodes(tree), before - 4);
    EXPECT_EQ(FindPath(tree, {"Pregledi", "Opravljene aktivnosti", "Opravljeno delo – po dodatnih izvajalcih"}), nullptr);
    EXPECT_NE(FindPath(tree, {"Pregledi", "Opravljene aktivnosti", "Opravljeno delo"}), nullptr);
    EXPECT_EQ(FindPath(tree, {"Blagajna", "Zaključki blagajniških dnevnikov"}), nullptr);
    EXPECT_EQ(FindPath(tree, {"Pregledi", "Opravljene storitve", "Po stroškovnih mestih"}), nullptr);
    EXPECT_EQ(FindPath(tree, {"Pregledi", "Opravljene storitve", "Laboratorijske storitve po preiskavi"}), nullptr);
}

TEST_F(ReportTreeTest, DeletingAGroupKeyRemovesItsChildrenToo)
{
    // The return value counts deleted nodes including descendants: the group and its five children
    // make 6, and 348 - 6 leaves 342. Key 7 variant 3 sits in two branches, so one call removes
    // both. An unknown key deletes nothing and returns 0.
    EXPECT_EQ(ReportTree::DeleteNodesWithImageIndex(tree, 151, -1), 6);
    EXPECT_EQ(ReportTree::CountNodes(tree), 342);
    EXPECT_EQ(ReportTree::DeleteNodesWithImageIndex(tree, 7, 3), 2);
    EXPECT_EQ(ReportTree::DeleteNodesWithImageIndex(tree, 9999, -1), 0);
}

TEST_F(ReportTreeTest, SearchShowsMatchesWithTheirGroupsIgnoringCaseAndAccents)
{
    // The words of a search may match at different levels: STALEŽ is found in the group "Pacienti
    // v staležu" and dolocen in its child "Na določen dan". The returned node is the report, not
    // the group above it, and that group must be visible and expanded for the report to be seen.
    QTreeWidgetItem* first = ReportTree::Filter(tree, "STALEŽ dolocen");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(0), "Na določen dan");
    EXPECT_FALSE(first->isHidden());
    EXPECT_FALSE(first->parent()->isHidden());
    EXPECT_TRUE(first->parent()->isExpanded());
    EXPECT_TRUE(tree.topLevelItem(1)->isHidden());  // Blagajna has no match
    // A group that matches shows all its reports.
    ReportTree::Filter(tree, "pacienti v staležu");
    // None of the four children contains the word pacienti, so they can be visible only through
    // the match on their group.
    QTreeWidgetItem* group = FindPath(tree, {"Pregledi", "Seznami", "Pacienti v staležu"});
    for (int i = 0; i < group->childCount(); ++i)
        EXPECT_FALSE(group->child(i)->isHidden());
    // A search without any match returns null, so callers have to check the result before
    // selecting it.
    EXPECT_EQ(ReportTree::Filter(tree, "ni takega porocila"), nullptr);
    // Another ending of a longer word still finds the report.
    QTreeWidgetItem* inflected = ReportTree::Filter(tree, "staleži dolo");
    // The path to this report has staležu but not staleži, so a plain substring search would fail
    // on the first word. The second word, dolo, is simply the beginning of določen.
    ASSERT_NE(inflected, nullptr);
    EXPECT_EQ(inflected->text(0), "Na določen dan");
    // An empty search lifts the hiding left by the earlier searches, so that the top-level groups
    // are all visible again.
    ReportTree::Filter(tree, "");
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        EXPECT_FALSE(tree.topLevelItem(i)->isHidden());
}

TEST(SelectionRulesTest, EveryRowOfTheVisibilityTable)
{
    using V = std::vector<std::pair<QString, bool>>;
    // For key 11 these four controls are hidden first whatever the variant, and variant 0 then
    // shows them again at the end of its list.
    const V employment = {{"siZaposlitev", false}, {"lZaposlitev", false}, {"cbGroupZaposlitev", false},
                          {"cbSortPacient", false}};
    // Joining keeps duplicates on purpose. For key 11 variant 0 the list holds siZaposlitev twice,
    // first false and later true, so it must be applied from front to back for the control to end
    // up visible.
    auto join = [](V a, const V& b) { a.insert(a.end(), b.begin(), b.end()); return a; };
    struct Case { int key; int variant; V expected; bool cash; };
    // A control that is not named is not the same as one that is hidden. Key 11 variant 3 says
    // nothing about DatumDo, while variant 0 sets it to false. Key 49 variant 2 and key 50 variant
    // 4 fit no rule and give an empty list, so nothing is named at all. Key 57 variant 1 is the
    // one row that also asks for the cash register page.
    const std::vector<Case> cases = {
        {11, 0, join(join(employment, {{"cbOlderThanOneYear", true}, {"DatumDo", false}}),
                     {{"siZaposlitev", true}, {"lZaposlitev", true}, {"cbGroupZaposlitev", true}, {"cbSortPacient", true}}), false},
        {11, 1, join(employment, {{"cbOlderThanOneYear", false}, {"DatumDo", true}}), false},
        {11, 2, join(employment, {{"cbOlderThanOneYear", false}, {"DatumDo", true}}), false},
        {11, 3, join(employment, {{"cbOlderThanOneYear", false}}), false},
        {49, 0, {{"cbRazbitoPoIntervalih", false}}, false},
        {49, 1, {{"cbRazbitoPoIntervalih", true}}, false},
        {49, 2, {}, false},
        {50, 0, {{"siPlacnik", false}, {"siGrupa101", true}, {"siActKat", false}}, false},
        {50, 1, {{"siPlacnik", true}, {"siGrupa101", false}, {"siActKat", true}}, false},
        {50, 2, {{"siPlacnik", false}, {"siGrupa101", true}, {"siActKat", true}}, false},
        {50, 3, {{"siPlacnik", true}, {"siGrupa101", true}, {"siActKat", false}}, false},
        {50, 4, {}, false},
        {52, 0, {{"frCSStoritve", false}, {"cbGinekStoritev", false}, {"siSIFRA029", false}, {"cbAllPeformer", false},
                 {"lbForPacient", false}, {"cbSex52", true}, {"lbSex52", true}}, false},
        {52, 1, {{"frCSStoritve", true}, {"cbGinekStoritev", true}, {"siSIFRA029", true}, {"cbAllPeformer", true},
                 {"lbForPacient", true}, {"cbSex52", true}, {"lbSex52", true}}, false},
        {53, 0, {{"rgPregled", true}}, false},
        {53, 1, {{"rgPregled", false}}, false},
        {54, 0, {{"cbOnlyReordered", false}, {"laUrejeno2", false}, {"clbNisoVrniliOrder1", false},
                 {"clbNisoVrniliOrder2", false}, {"clbNisoVrniliOrder3", false}}, false},
        {54, 1, {{"cbOnlyReordered", true}, {"laUrejeno2", false}, {"clbNisoVrniliOrder1", false},
                 {"clbNisoVrniliOrder2", false}, {"clbNisoVrniliOrder3", false}}, false},
        {54, 2, {{"cbOnlyReordered", false}, {"laUrejeno2", true}, {"clbNisoVrniliOrder1", true},
                 {"clbNisoVrniliOrder2", true}, {"clbNisoVrniliOrder3", true}}, false},
        {57, 0, {}, false},
        {57, 1, {{"cbWithOperator", true}, {"paIztrzkiBlagajn", true}}, true},
        {7, 0, {}, false},
    };
    for (const Case& c : cases) {
        const TSelectionEffect e = SelectionEffect(c.key, c.variant);
        // Whole lists are compared, so a rule that names the right controls in another order fails
        // as well.
        EXPECT_EQ(e.Visibility, c.expected) << c.key << "/" << c.variant;
        EXPECT_EQ(e.CashRegisterPage, c.cash) << c.key << "/" << c.variant;
    }
}

TEST(ClassSelectionTest, EveryKeyAndVariant)
{
    // A null class has two meanings, told apart by inherited. With false, the key is decided here
    // but has no report for that variant, as for key 11 variant 3 or key 100. With true, the key
    // is not decided here and the choice is left to the inherited rules, as for key 7 or the
    // unknown key 1000.
    struct Case { int key; int variant; bool inherited; const char* cls; };
    // Variants are not treated alike across keys. Keys such as 51 and 62 ignore them, so 51 with
    // variant 7 gives the same class as with 0. Key 52 separates only 0 from the rest, which is
    // why variant 5 gives the class of variant 1. Keys 11, 49, 54 and 57 give no class for a
    // variant they do not list: 54 has one for variant 2 only, 57 for variant 0 only.
    const std::vector<Case> cases = {
        {11, 0, false, "TISeznamStalez"}, {11, 1, false, "TISeznamStalezPoRegistrskih"},
        {11, 2, false, "TISeznamStalezNedokoncan"}, {11, 3, false, nullptr},
        {49, 0, false, "TIStatistikaPreventivaDejavniki"}, {49, 1, false, "TIDejavnikiTveganjaInObravnave"},
        {49, 2, false, nullptr},
        {51, 0, false, "TIPacientiPoVrstahUkrepov"}, {51, 7, false, "TIPacientiPoVrstahUkrepov"},
        {52, 0, false, "TIGinekPacientkeBrezObravnave"}, {52, 1, false, "TIGinekPacientkeBrezStoritev"},
        {52, 5, false, "TIGinekPacientkeBrezStoritev"},
        {53, 0, false, "TIPoimenskiSeznamiDEjavnikovTveganja"}, {53, 1, false, "TIPoimenskiSeznamiDEjavnikovTveganja"},
        {54, 0, false, nullptr}, {54, 1, false, nullptr}, {54, 2, false, "TIPacientiKiNisoVrniliAnkete"},
        {55, 0, false, "TIStatistikaDodatniIzpisiDejTveg"}, {55, 3, false, "TIStatistikaDodatniIzpisiDejTveg"},
        {56, 0, false, "TISeznamPacZaSekundarnoPreventivo"}, {56, 1, false, "TISeznamPacZaSekundarnoPreventivo"},
        {57, 0, false, "TIAnalizeZaZdravnika"}, {57, 1, false, nullptr},
        {62, 0, false, "TIKEP"}, {62, 4, false, "TIKEP"},
        {64, 0, false, "TIOpravljeniPregledi"}, {64, 2, false, "TIOpravljeniPregledi"},
        {100, 0, false, nullptr}, {100, 3, false, nullptr},
        {7, 0, true, nullptr}, {44, 0, true, nullptr}, {58, 0, true, nullptr}, {1000, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        const TClassChoice choice = ReportClassFor(c.key, c.variant);
        EXPECT_EQ(choice.Inherited, c.inherited) << c.key << "/" << c.variant;
        if (c.cls) {
            // Stops before the class is dereferenced in the two checks below.
            ASSERT_NE(choice.Class, nullptr) << c.key << "/" << c.variant;
            EXPECT_STREQ(choice.Class->Name, c.cls);
            // Name belongs to the class entry, while ClassName() is asked of the object that
            // Create() makes. Checking both catches an entry that carries the right name but
            // creates a different report.
            EXPECT_STREQ(choice.Class->Create()->ClassName(), c.cls);
        } else {
            EXPECT_EQ(choice.Class, nullptr) << c.key << "/" << c.variant;
        }
    }
}
