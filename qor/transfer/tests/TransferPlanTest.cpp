// The import's plan over a target held in memory: what is new, changed,
// unchanged, only in the target or deleted, and every error and warning,
// with mirroring off and on.
#include "PlanRows.h"
#include "TransferPlan.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one. Inside the anonymous namespace below it would not be found, and
// failed comparisons would not print their texts as quoted strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace Qor::Transfer;
namespace T = PlanTexts;

// The text comes second here but last in the record, so that cases can leave out the trailing
// fields they don't use: V("1000", "abc", "ABC") becomes {"1000", "ABC", "", "", "", "", "abc"}.
// Swapping arguments still compiles, as all of them are strings.
TValueRecord V(const char* mask, const char* text, const char* user = "", const char* tip = "", const char* org = "",
               const char* station = "", const char* app = "")
{
    return {mask, user, tip, org, station, app, text};
}

// The record's fourth and sixth fields stay empty in every definition made here, so no case built
// with it covers them.
TDefinitionRecord D(const char* cls, const char* attr, const char* mask, const char* description,
                    std::vector<TValueRecord> values = {})
{
    return {cls, attr, mask, "", description, "", std::move(values)};
}

// Parameter A/X (mask 1100) with a default and a value of user ABC; A/Y (0000) with its default.
TTarget Target()
{
    // Definitions take keys 1 and 2 and values 10 to 12; rows that the cases add go on from there
    // with 3, 13 and 14. The catalogues are small on purpose: ZZZ, U9 and N9, which are not in
    // them, are the unknown codes of the error cases.
    TTarget t;
    t.Definitions = {{1, 0, D("A", "X", "1100", "x")}, {2, 0, D("A", "Y", "0000", "y")}};
    // A stored value carries its text twice, as a field of its own and inside the record, and both
    // are filled from r. The class is fixed to "A", and def has to be the key of the definition
    // with the same attribute.
    const auto value = [](qint64 key, qint64 def, const char* attr, TValueRecord r) {
        return TStoredValue{key, 0, def, "A", attr, r.Text, "", r};
    };
    t.Values = {value(10, 1, "X", V("0000", "privzeta")), value(11, 1, "X", V("1000", "abc", "ABC")),
                value(12, 2, "Y", V("0000", "y"))};
    t.Users = {"ABC", "DEF"};
    t.Units = {"U1"};
    t.Nodes = {"N1"};
    return t;
}

// The file as the target holds it.
std::vector<TDefinitionRecord> Same()
{
    // Must agree with Target() field by field: the cases that expect "zapisov 0" from this file
    // break as soon as only one of the two is edited.
    return {D("A", "X", "1100", "x", {V("0000", "privzeta"), V("1000", "abc", "ABC")}),
            D("A", "Y", "0000", "y", {V("0000", "y")})};
}

// "severity|kind|d or v|class/attribute|environment|message" of every item but the unchanged
// ones without a message, then the counts.
QStringList Shown(const TPlan& plan)
{
    // Rows keep the plan's order, so a case checks the sorting along with the contents.
    QStringList rows;
    for (const TPlanItem& i : plan.Items)
        if (i.Kind != TItemKind::Unchanged || i.Severity != TSeverity::None) {
            // An item doesn't carry its own texts; they are looked up through the plan. An empty
            // part leaves its separator standing: "|nova|d|B/Z||" is a new definition without
            // severity, environment or message.
            const TItemTexts t = ItemTexts(plan, i);
            rows << QStringList{SeverityText(i.Severity), KindText(i.Kind), i.IsValue ? "v" : "d",
                                t.Class + "/" + t.Attribute, t.Environment, ItemMessage(plan, i)}
                        .join('|');
        }
    // The counts cover the whole plan, also the unchanged items left out above. New, changed and
    // deleted items count as writes even when they carry an error: FieldErrorsOfValues has 7
    // errors and still 8 writes, one definition and seven values.
    rows << QString("napak %1, opozoril %2, zapisov %3").arg(plan.Errors).arg(plan.Warnings).arg(plan.Writes);
    return rows;
}

// One file planned against Target(). Most cases leave adjust out; the others use it to change the
// target or the file's header before planning.
struct TCase {
    const char* name;
    std::vector<TDefinitionRecord> file;
    bool mirror;
    QStringList shown;
    std::function<void(TTarget&, THeader&)> adjust = {};
};

TEST(TransferPlan, EveryKindErrorAndWarning)
{
    // The environment text of stored value 11: its mask, then the user the mask's first digit
    // calls for.
    const QString abcEnv = "1000, uporabnik ABC";
    // Expected rows stand in plan order: errors, then warnings, then the rest. In
    // MirrorDeletesTargetOnlyAndWarnsWhereAnotherValueTakesOver the file lacks value 11,
    // definition A/Y and its value 12, so there are 3 writes. Only the first warns, because user
    // ABC falls back to the default of A/X, while A/Y goes as a whole and leaves nothing to take
    // over. In ValueMasksCompareAsOrdinalTexts the definition's mask is 0100: "0010" sorts below
    // it and passes, though it sets a digit the definition doesn't, and "1000" sorts above it and
    // is an error.
    const TCase cases[] = {
        {"SameAsTargetWritesNothing", Same(), false, {"napak 0, opozoril 0, zapisov 0"}},
        {"SameAsTargetMirroredWritesNothing", Same(), true, {"napak 0, opozoril 0, zapisov 0"}},
        {"NewParameterWithValues",
         [] {
             // The unchanged parameters stay in the file so that only B/Z shows: one definition
             // and two values make 3 writes. The value of user DEF brings no warning although it
             // overrides a default, as that default is new too and nothing applied before.
             auto f = Same();
             f.push_back(D("B", "Z", "1000", "z", {V("0000", "b"), V("1000", "d", "DEF")}));
             return f;
         }(),
         false,
         {"|nova|d|B/Z||", "|nova|v|B/Z|0000|", "|nova|v|B/Z|1000, uporabnik DEF|",
          "napak 0, opozoril 0, zapisov 3"}},
        {"ChangedDescriptionAndText",
         {D("A", "X", "1100", "x2", {V("0000", "privzeta"), V("1000", "abc2", "ABC")}), D("A", "Y", "0000", "y", {V("0000", "y")})},
         false,
         {"|spremenjena|d|A/X||", "|spremenjena|v|A/X|" + abcEnv + "|", "napak 0, opozoril 0, zapisov 2"}},
        {"TargetOnlyIsLeftAlone",
         {D("A", "X", "1100", "x", {V("0000", "privzeta")})},
         false,
         {"|samo v cilju|v|A/X|" + abcEnv + "|", "|samo v cilju|d|A/Y||", "napak 0, opozoril 0, zapisov 0"}},
        {"MirrorDeletesTargetOnlyAndWarnsWhereAnotherValueTakesOver",
         {D("A", "X", "1100", "x", {V("0000", "privzeta")})},
         true,
         {"opozorilo|brisana|v|A/X|" + abcEnv + "|" + T::cChangesApplying.arg(abcEnv), "|brisana|d|A/Y||",
          "|brisana|v|A/Y|0000|", "napak 0, opozoril 1, zapisov 3"}},
        {"MirrorKeepsToTheFilesMasks",
         {D("A", "X", "1100", "x", {V("0000", "privzeta"), V("1000", "abc", "ABC")})},
         true,
         {"napak 0, opozoril 0, zapisov 0"},
         [](TTarget&, THeader& h) { h.AttributeMask = "x%"; }},
        {"NewValueWhereTheDefaultAppliedIsAWarning",
         {D("A", "X", "1100", "x", {V("0000", "privzeta"), V("1000", "abc", "ABC"), V("0100", "u", "", "U", "U1")}),
          D("A", "Y", "0000", "y", {V("0000", "y")})},
         false,
         {"opozorilo|nova|v|A/X|0100, del. enota U1|" + T::cChangesApplying.arg("0100, del. enota U1"),
          "napak 0, opozoril 1, zapisov 1"}},
        {"LoweredMaskWarnsAndAKeptValueAboveItIsAnError",
         {D("A", "X", "0000", "x", {V("0000", "privzeta")}), D("A", "Y", "0000", "y", {V("0000", "y")})},
         false,
         {"NAPAKA|samo v cilju|v|A/X|" + abcEnv + "|" + T::cTargetMaskExceeds.arg("1000", "0000"),
          "opozorilo|spremenjena|d|A/X||" + T::cMaskLowered.arg("1100", "0000"), "napak 1, opozoril 1, zapisov 1"}},
        {"LoweredMaskMirroredDeletesTheValueAboveIt",
         {D("A", "X", "0000", "x", {V("0000", "privzeta")}), D("A", "Y", "0000", "y", {V("0000", "y")})},
         true,
         {"opozorilo|spremenjena|d|A/X||" + T::cMaskLowered.arg("1100", "0000"),
          "opozorilo|brisana|v|A/X|" + abcEnv + "|" + T::cChangesApplying.arg(abcEnv), "napak 0, opozoril 2, zapisov 2"}},
        {"ValueMasksCompareAsOrdinalTexts",
         {D("B", "Z", "0100", "z", {V("0010", "w", "", "", "", "PC1"), V("1000", "u", "ABC")})},
         false,
         {"NAPAKA|nova|v|B/Z|1000, uporabnik ABC|" + T::cMaskExceeds.arg("1000", "0100"), "|nova|d|B/Z||",
          "|nova|v|B/Z|0010, postaja PC1|", "|samo v cilju|d|A/X||", "|samo v cilju|d|A/Y||",
          "napak 1, opozoril 0, zapisov 3"}},
        {"FieldErrorsOfValues",
         {D("B", "Z", "1111", "z",
            {V("1000", "", ""), V("0000", "", "ABC"), V("1000", "", "ZZZ"), V("0100", "", "", "U", "U9"),
             V("0100", "", "", "N", "N9"), V("0100", "", "", "X", "N1"), V("10a0", "")})},
         false,
         {"NAPAKA|nova|v|B/Z|1000|" + T::cMissingColumn.arg("1000", "USERDEF1"),
          "NAPAKA|nova|v|B/Z|0000, uporabnik ABC|" + T::cExtraColumn.arg("0000", "USERDEF1", "ABC"),
          "NAPAKA|nova|v|B/Z|1000, uporabnik ZZZ|" + T::cUnknownUser.arg("ZZZ"),
          "NAPAKA|nova|v|B/Z|0100, del. enota U9|" + T::cUnknownUnit.arg("U9"),
          "NAPAKA|nova|v|B/Z|0100, org. enota N9|" + T::cUnknownNode.arg("N9"),
          "NAPAKA|nova|v|B/Z|0100, del. enota N1|" + T::cBadOrgType.arg("X"),
          "NAPAKA|nova|v|B/Z|10a0|" + T::cBadValueMask.arg("10a0"), "|nova|d|B/Z||", "|samo v cilju|d|A/X||",
          "|samo v cilju|d|A/Y||", "napak 7, opozoril 0, zapisov 8"}},
        {"SecondDefaultAndDuplicateValueInTheFile",
         {D("B", "Z", "1000", "z", {V("0000", "a"), V("0000", "b"), V("1000", "c", "ABC"), V("1000", "d", "ABC")})},
         false,
         {"NAPAKA|nova|v|B/Z|0000|" + T::cSecondDefault, "NAPAKA|nova|v|B/Z|1000, uporabnik ABC|" + T::cDuplicateValue,
          "|nova|d|B/Z||", "|nova|v|B/Z|0000|", "|nova|v|B/Z|1000, uporabnik ABC|", "|samo v cilju|d|A/X||",
          "|samo v cilju|d|A/Y||", "napak 2, opozoril 0, zapisov 5"}},
        {"DuplicatesInTheTargetAndTheFile",
         {D("A", "X", "1100", "x", {V("0000", "privzeta"), V("1000", "abc", "ABC")}), D("A", "Y", "0000", "y"),
          D("A", "Y", "0000", "y")},
         false,
         {"NAPAKA|enaka|v|A/X|" + abcEnv + "|" + T::cDuplicateInTarget.arg(2),
          "NAPAKA|enaka|d|A/Y||" + T::cDuplicateDefinition, "|samo v cilju|v|A/Y|0000|",
          "|samo v cilju|v|A/Y|0000|", "napak 2, opozoril 0, zapisov 0"},
         [](TTarget& t, THeader&) {
             // A second active value of user ABC, with another text.
             t.Values.push_back({13, 0, 1, "A", "X", "abc?", "", V("1000", "abc?", "ABC")});
         }},
        {"AListedFileMirrorsOnlyItsOwnDefinitions",
         {D("A", "X", "1100", "x", {V("0000", "privzeta")})},
         true,
         {"opozorilo|brisana|v|A/X|" + abcEnv + "|" + T::cChangesApplying.arg(abcEnv), "napak 0, opozoril 1, zapisov 1"},
         [](TTarget&, THeader& h) { h.ListedOnly = true; }},
        {"AStoredValueAboveAnUnchangedMaskIsLeftToTheDiagnostics",
         Same(),
         false,
         {"|samo v cilju|v|A/X|1110, uporabnik ABC, del. enota U1, postaja PC|", "napak 0, opozoril 0, zapisov 0"},
         [](TTarget& t, THeader&) {
             // Mask 1110 is above the definition's 1100, but the file leaves that mask as it is,
             // so the row is only listed. In LoweredMaskWarnsAndAKeptValueAboveItIsAnError the
             // file itself lowers the mask below a value that stays, and that is an error.
             t.Values.push_back({14, 0, 1, "A", "X", "t", "", V("1110", "t", "ABC", "U", "U1", "PC")});
         }},
        {"TwoTargetDefinitionsOfThePair",
         Same(),
         false,
         {"NAPAKA|nova|d|A/Y||" + T::cDuplicateTargetDefinition.arg(2), "napak 1, opozoril 0, zapisov 1"},
         [](TTarget& t, THeader&) { t.Definitions.push_back({3, 0, D("A", "Y", "0000", "y")}); }},
    };
    for (const TCase& c : cases) {
        // Made anew for each case, since adjust may add rows that the next case must not see.
        TTarget target = Target();
        TReadResult file;
        // The content is filled in directly, without ReadFile, so a case can hold what it likes,
        // such as the same definition twice, and the file format plays no part.
        file.Content.Definitions = c.file;
        // An empty std::function throws when called, and most cases have none.
        if (c.adjust)
            c.adjust(target, file.Content.Header);
        EXPECT_EQ(Shown(BuildPlan(file, target, TPlanOptions{c.mirror})), c.shown) << c.name;
    }
}

TEST(TransferPlan, AFileThatIsNoWholeExportIsOneErrorAndNothingElse)
{
    // The first text has no header line at all; the second starts like an export and stops after
    // two lines.
    for (const QByteArray& bytes : {QByteArray("hello\n"), QByteArray("QORVANT IZVOZ PARAMETROV 1\nvir: x\n")}) {
        // The target holds parameters on purpose: none of them may turn up as only in the target
        // when the file is refused.
        const TPlan plan = BuildPlan(ReadFile(bytes), Target(), {});
        // An assertion, as the next line reads Items[0].
        ASSERT_EQ(plan.Items.size(), 1u) << bytes.constData();
        EXPECT_EQ(plan.Items[0].Kind, TItemKind::Refused);
        EXPECT_EQ(plan.Errors, 1);
        EXPECT_EQ(plan.Writes, 0);
    }
}

// The texts of every item come from the file and the target the plan was made
// of: old and new mask and text, the environment, the class and attribute of
// items only in the target. A plan line and the copied list say the same.
TEST(TransferPlan, EveryItemsLineShowsItsOldAndNewTexts)
{
    // The same file and target are planned twice, and only the mirror flag differs.
    struct TLineCase {
        const char* name;
        bool mirror;
        QStringList lines;
    };
    // Written out in full instead of built from PlanTexts, so that a change of the wording shows
    // up here.
    const QString shadowsDef = "V okolju 1000, uporabnik DEF bo veljala druga vrednost kot doslej.";
    const QString replacesAbc = "V okolju 1000, uporabnik ABC bo veljala druga vrednost kot doslej.";
    // Tabs part severity, kind, what the item is, class, attribute, environment, mask, text and
    // message. A changed field reads "old -> new" and an equal one stands once, so A/X shows plain
    // 1100 beside "x -> nov opis". The line break in the new value is written as a backslash and
    // n, which keeps an item on one line. Mirroring turns the rows only in the target into
    // deletions, and the one of user ABC then moves up among the warnings.
    const TLineCase cases[] = {
        {"LeftAlone",
         false,
         {"opozorilo\tnova\tvrednost\tA\tX\t1000, uporabnik DEF\t1000\tnova\\nvrstica\t" + shadowsDef,
          "\tspremenjena\tdefinicija\tA\tX\t\t1100\tx -> nov opis\t",
          "\tspremenjena\tvrednost\tA\tX\t0000\t0000\tprivzeta -> privzeta2\t",
          "\tsamo v cilju\tvrednost\tA\tX\t1000, uporabnik ABC\t1000\tabc\t",
          "\tsamo v cilju\tdefinicija\tA\tY\t\t0000\ty\t"}},
        {"Mirrored",
         true,
         {"opozorilo\tnova\tvrednost\tA\tX\t1000, uporabnik DEF\t1000\tnova\\nvrstica\t" + shadowsDef,
          "opozorilo\tbrisana\tvrednost\tA\tX\t1000, uporabnik ABC\t1000\tabc\t" + replacesAbc,
          "\tspremenjena\tdefinicija\tA\tX\t\t1100\tx -> nov opis\t",
          "\tspremenjena\tvrednost\tA\tX\t0000\t0000\tprivzeta -> privzeta2\t",
          "\tbrisana\tdefinicija\tA\tY\t\t0000\ty\t", "\tbrisana\tvrednost\tA\tY\t0000\t0000\ty\t"}},
    };
    const TTarget target = Target();
    TReadResult file;
    // Changes the description and default of A/X, adds a value of user DEF, and leaves out the
    // value of user ABC and all of A/Y.
    file.Content.Definitions = {
        D("A", "X", "1100", "nov opis", {V("0000", "privzeta2"), V("1000", "nova\nvrstica", "DEF")})};
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPlan plan = BuildPlan(file, target, TPlanOptions{c.mirror});
        QStringList lines;
        std::vector<int> all;
        for (const TPlanItem& item : plan.Items) {
            lines << PlanLine(plan, item);
            // Gives the indices 0, 1, 2 and so on, since the size is read before the element is
            // added; PlanText takes the rows to copy as such indices.
            all.push_back(int(all.size()));
        }
        EXPECT_EQ(lines, c.lines);
        QStringList title;
        for (int column = 0; column < pcCount; ++column)
            title << PlanColumnCaption(column);
        // The copied list is the caption row and then the same lines, each ended by CR LF, the
        // last one too.
        EXPECT_EQ(PlanText(plan, all), (QStringList{title.join('\t')} + lines).join("\r\n") + "\r\n");
        // The filter returns indices into the plan's items. DEF occurs only in the environment of
        // the first item, with mirroring or without, so both cases expect {0}.
        EXPECT_EQ(FilterPlan(plan, PlanFilterText({"", "", "", "%DEF%", ""}, true)), std::vector<int>{0});
    }
}

// A generated target of many parameters and a file that changes, adds and
// drops some of them, with unknown codes, lowered masks and a mask above its
// definition's among them: every kind of item, error and warning.
struct TGenerated {
    TTarget Target;
    TReadResult File;
};
// The same seed repeats the same draws. Each draw moves the generator on, so adding, removing or
// reordering a pick() changes all the data after it, and the counts the test expects have to hold
// for the new data too.
TGenerated Generated(unsigned seed, int definitions)
{
    std::mt19937 random(seed);
    // A plain remainder rather than a standard distribution: the numbers of mt19937 are fixed by
    // the standard, while a distribution's results may differ between libraries.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QString masks[] = {"0000", "1000", "0100", "1100"};
    // ZZZ is missing from the target's users below, as U9 is from its units, so values that carry
    // them into the file become errors.
    const QString users[] = {"ABC", "DEF", "ZZZ"};
    TGenerated g;
    g.Target.Users = {"ABC", "DEF"};
    g.Target.Units = {"U1"};
    g.Target.Nodes = {"N1"};
    qint64 key = 1;
    for (int d = 0; d < definitions; ++d) {
        // The attribute holds the running number and is therefore unique; a pair occurs twice in
        // the file only when a test adds it again.
        const QString cls = QString("K%1").arg(d % 7), attr = QString("A%1").arg(d);
        const QString mask = masks[pick(4)];
        TDefinitionRecord stored{cls, attr, mask, "", "opis", "", {}};
        // Copied before the changes below, so that stored keeps the target's version and filed
        // becomes the file's. Both start without values.
        TDefinitionRecord filed = stored;
        // One in ten; for a definition that already has 0000 this changes nothing.
        if (pick(10) == 0)
            filed.Mask = "0000";  // lowered
        if (pick(10) == 0)
            filed.Description = "nov opis";
        std::vector<TValueRecord> values{{"0000", "", "", "", "", "", "privzeta"}};
        // Values are made only for digits the stored mask has: 1100 gives a default, three user
        // values and one unit value, while 0000 gives just the default.
        if (mask.at(0) == '1')
            for (const QString& user : users)
                values.push_back({"1000", user, "", "", "", "", "za " + user});
        if (mask.at(1) == '1')
            values.push_back({"0100", "", "U", pick(2) ? "U1" : "U9", "", "", "enota"});
        for (const TValueRecord& v : values) {
            // One draw decides for both sides, so a value is never missing from both.
            const int fate = pick(6);  // 0 only in the target, 1 new, 2 changed, else the same
            if (fate != 1)
                g.Target.Values.push_back({key++, 0, key, cls, attr, v.Text, "", v});
            if (fate == 0)
                continue;
            TValueRecord f = v;
            if (fate == 2)
                f.Text += " (spremenjena)";
            filed.Values.push_back(f);
        }
        // Mask 1100 is above each of the other three masks, so this value is an error unless the
        // definition in the file has 1100 itself.
        if (pick(20) == 0)
            filed.Values.push_back({"1100", "ABC", "U", "U1", "", "", "presega"});
        // One draw again, so that each definition lands on at least one side; ten times in twelve
        // it is on both.
        const int where = pick(12);
        if (where != 0)  // else only in the file: new
            g.Target.Definitions.push_back({key++, 0, stored});
        if (where != 1)  // else only in the target
            g.File.Content.Definitions.push_back(std::move(filed));
    }
    // The target gives its rows in no order of the file's.
    std::shuffle(g.Target.Values.begin(), g.Target.Values.end(), random);
    // The loop goes by number and so jumps between classes. Sorting brings the pairs of a class
    // together, in text order: K0/A105 comes before K0/A14.
    SortForFile(g.File.Content.Definitions);
    return g;
}

// Every field of every item, in the plan's order.
QStringList Items(const TPlan& plan)
{
    // Compares the indices into the file and the target instead of texts, so two items that merely
    // read alike don't pass as equal. All arguments are numbers, so the chained arg() calls can't
    // meet a place marker inside an inserted value.
    QStringList items;
    for (const TPlanItem& i : plan.Items)
        items << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(int(i.Severity)).arg(int(i.Kind)).arg(i.IsValue).arg(i.Findings).arg(i.Count)
                     .arg(i.FileDefinition).arg(i.FileValue).arg(i.TargetRow).arg(i.WeighedAgainst);
    return items;
}

// Runs of definitions planned on threads at once make the plan one run makes,
// item for item; a pair the file holds twice is planned in one run.
TEST(TransferPlan, RunsOnThreadsPlanWhatOneRunPlans)
{
    for (const bool repeatedPair : {false, true})
        for (const bool mirror : {false, true}) {
            SCOPED_TRACE(testing::Message() << "repeated " << repeatedPair << ", mirror " << mirror);
            TGenerated g = Generated(repeatedPair ? 7 : 3, 400);
            // Added at the end, after sorting, and so far from its twin at index 10: cutting the
            // list by position alone would put the two into different runs. std::vector allows
            // push_back of its own element even when it has to grow.
            if (repeatedPair)
                g.File.Content.Definitions.push_back(g.File.Content.Definitions[10]);
            // A single run is the reference for all the others.
            const TPlan one = BuildPlan(g.File, g.Target, TPlanOptions{mirror, 1});
            // Every kind of item and finding is there to be planned.
            std::set<int> kinds;
            for (const TPlanItem& i : one.Items)
                kinds.insert(int(i.Kind));
            // Four with mirroring and without: new, changed and unchanged, and then either only in
            // the target or deleted.
            EXPECT_EQ(kinds.size(), 4u);
            EXPECT_GT(one.Errors, 10);
            EXPECT_GT(one.Warnings, 10);
            // 1000 is more than there are definitions, so the plan also has to hold when there is
            // not one for each run.
            for (int runs : {2, 3, 4, 7, 1000}) {
                SCOPED_TRACE(runs);
                const TPlan many = BuildPlan(g.File, g.Target, TPlanOptions{mirror, runs});
                // The order counts too: results of the runs have to be joined as one run would
                // have sorted them.
                EXPECT_EQ(Items(many), Items(one));
                EXPECT_EQ(many.Errors, one.Errors);
                EXPECT_EQ(many.Warnings, one.Warnings);
                EXPECT_EQ(many.Writes, one.Writes);
            }
        }
}

} // namespace
