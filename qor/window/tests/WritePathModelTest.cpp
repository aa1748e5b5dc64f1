// A seeded walk through what administrators do with the window (filters in
// both lists, edits, new rows, mask changes, deletes, save as default,
// take-backs, environments, a failed write, another administrator writing the
// same rows), driven through the window driver's commands. After every step
// the stored parameters are checked, not the window. A failure prints the
// seed and the shortest step list found that still fails.
// QOR_MODEL_SEED and QOR_MODEL_STEPS choose another walk (scripts/model-run.sh).
#include "DirectCounts.h"
#include "EditorFixture.h"

#include "DependencyMask.h"
#include "Login.h"
#include "ParamService.h"
#include "ParameterWrites.h"
#include "Q77.h"
#include "WindowDriver.h"

#include <QAction>
#include <map>
#include <random>
#include <set>

namespace {

// The rows the model itself adds carry this class. Reset deletes by it, and the queries for the
// model's rows filter by it, so parameters of other classes in the same tables are not touched by
// the clean-up.
const QString cModelClass = QStringLiteral("TEST.MODEL");

// Walk draws a kind as a random number modulo Count, so Count has to stay last. Inserting or
// reordering kinds changes which walk a given seed stands for.
enum class TKind {
    FilterValues, FilterDefinitions, Rename, Mask, Describe, EditText, NewValue, SaveAsDefault, DeleteValue,
    DeleteDefinition, DeleteAllButDefault, TakeBackDefinition, TakeBackValue, Context, OtherText, OtherRename,
    OtherValue, FailedSave, ListMovesUnderEditor, NewDefinition, Count
};
// Indexed by the number of the TKind, so it needs the same order and one entry per kind before
// Count; Text() would otherwise name the wrong step or read past the end.
const char* const cKindNames[] = {
    "FilterValues", "FilterDefinitions", "Rename", "Mask", "Describe", "EditText", "NewValue", "SaveAsDefault",
    "DeleteValue", "DeleteDefinition", "DeleteAllButDefault", "TakeBackDefinition", "TakeBackValue", "Context",
    "OtherText", "OtherRename", "OtherValue", "FailedSave", "ListMovesUnderEditor", "NewDefinition"};

// One step: its kind and two numbers that pick rows and choices (modulo what there is).
struct TStep {
    // A and B are drawn below 1000 and reduced only when the step runs, against the rows that
    // exist then. With three active definitions, A = 7 picks index 1. The same step can therefore
    // hit another row once earlier steps are left out.
    TKind Kind;
    unsigned A, B;
    QString Text() const { return QString("%1(%2,%3)").arg(cKindNames[int(Kind)]).arg(A).arg(B); }
};

// Position 0 goes with USERDEF1, position 2 with WKSID107 and position 3 with APP__007, as AsOther
// fills them. B picks the mask: B = 10 gives index 4, "1010".
const char* const cMasks[] = {"0000", "0010", "0001", "0011", "1010", "1111"};
const char* const cStations[] = {"AMB-001", "LAB-002", "AMB-003"};
// The empty entry sends the filter command without a pattern. Of the stations above, just LAB-002
// ends in 2 and none begins with Z, so lists cut short and lists cut to nothing can both come up.
const char* const cFilters[] = {"", "AMB%", "LAB%", "%2", "Z%"};

class WritePathModelTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        // A skip inside the base's SetUp returns from that function alone, so it has to be asked
        // for here before the driver is built on the window.
        EditorWindowTest::SetUp();
        if (IsSkipped())
            return;
        FDriver = std::make_unique<TWindowDriver>(W());
    }
    void TearDown() override
    {
        // The driver was built on the window, so it goes before the base takes its fixture down.
        FDriver.reset();
        EditorWindowTest::TearDown();
    }

    // ---- The walk ----

    static std::vector<TStep> Walk(unsigned seed, int count)
    {
        // The generator's sequence is fixed by the C++ standard, and plain modulo is used instead
        // of a library distribution, whose results may differ between implementations. One seed
        // thus gives the same walk everywhere, and a larger count only extends it.
        std::mt19937 random(seed);
        std::vector<TStep> steps;
        // The braces matter: their initialisers are evaluated from left to right, so kind, A and B
        // take their draws in a fixed order.
        for (int i = 0; i < count; ++i)
            steps.push_back({TKind(random() % unsigned(TKind::Count)), unsigned(random() % 1000), unsigned(random() % 1000)});
        return steps;
    }

    // Runs the steps from a fresh model; the first violation as "step N: what", "" when none.
    QString Run(const std::vector<TStep>& steps)
    {
        // Shrink runs many lists one after the other, and their results can be compared only if
        // each starts from the same rows.
        Reset();
        // The index counts from 0 and stands as the second word of the result, where the test
        // reads it back to cut the walk.
        for (size_t i = 0; i < steps.size(); ++i) {
            const QString violation = Do(steps[i]) + Check();
            if (!violation.isEmpty())
                return QString("step %1 %2: %3").arg(i).arg(steps[i].Text(), violation);
        }
        return {};
    }

    // The shortest step list found that still fails: the failing prefix, then
    // chunks and single steps left out while it keeps failing.
    std::vector<TStep> Shrink(std::vector<TStep> steps, int budget = 60)
    {
        // With 10 steps the chunk goes 5, 2, 1. The budget is shared by these sizes and counts
        // reruns, each a Reset and a walk of its own, so a long list may come back before every
        // single step was tried. A list of one step gives chunk 0 and is returned as it came.
        for (size_t chunk = steps.size() / 2; chunk >= 1 && budget > 0; chunk /= 2) {
            // After a successful removal the position stays, because the following steps have
            // moved into the gap; it advances only when the chunk turned out to be needed. A tail
            // shorter than the chunk waits for a smaller size.
            for (size_t at = 0; at + chunk <= steps.size() && budget > 0;) {
                std::vector<TStep> fewer = steps;
                fewer.erase(fewer.begin() + long(at), fewer.begin() + long(at + chunk));
                --budget;
                // Any violation keeps the shorter list, not just the one first seen, so the final
                // list may fail for a different reason than the whole walk did.
                if (!Run(fewer).isEmpty())
                    steps = fewer;
                else
                    at += chunk;
            }
            if (chunk == 1)
                break;
        }
        return steps;
    }

    // ---- The model's rows ----

    void Reset()
    {
        // A previous run can stop with an editor open. The answer is given before the cancel, as
        // the question comes up while that command runs.
        Say("answer no");
        Say("cancel");
        W().SetContext(nullptr);
        FContext = false;
        // What was remembered belongs to the rows of the previous run; a new row with the same key
        // must not be compared with it.
        FExpected.clear();
        FVersions.clear();
        FContents.clear();
        const QString values = "select SIFRA107 from osys.PR107PAR where CLASS007 = :C";
        // The order is needed: history, text and audit rows are found through the keys in the two
        // parameter tables, so those tables are emptied last. Within them the values go before
        // their definitions.
        for (const QString& sql : QStringList{
             "delete from osys.QOR_HISTORY where TABLEHIS = 'osys.PR107PAR' and KEY__HIS in (select cast(SIFRA107 as "
              "varchar(60)) from osys.PR107PAR where CLASS007 = :C)",
              "delete from osys.QOR_HISTORY where TABLEHIS = 'osys.KA007PAR' and KEY__HIS in (select cast(SIFRA007 as "
              "varchar(60)) from osys.KA007PAR where CLASS007 = :C)",
              QString("delete from osys.PR107TXT where SIFRA107 in (%1)").arg(values),
              QString("delete from osys.PR107AUD where SIFRA107 in (%1)").arg(values),
              "delete from osys.PR107PAR where CLASS007 = :C", "delete from osys.KA007PAR where CLASS007 = :C"})
            Provider().Execute(sql, {{":C", cModelClass}});
        // Three definitions of different width to start from. M_A allows every position and has a
        // default, a station's and a user's value; M_B allows the station alone; M_C starts
        // without a default.
        AddDefinition("M_A", "1111", {{"0000"}, {"0010", "", "", "", "AMB-001"}, {"1000", "ADM"}}, nullptr, cModelClass);
        AddDefinition("M_B", "0010", {{"0000"}, {"0010", "", "", "", "LAB-002"}}, nullptr, cModelClass);
        AddDefinition("M_C", "0011", {{"0010", "", "", "", "AMB-003"}, {"0011", "", "", "", "AMB-001", "NUV"}}, nullptr,
                      cModelClass);
        // Counting the names from the start again makes the same step list produce the same names
        // in every run.
        FNames = 0;
        // A filter set by the previous run would otherwise still cut the lists during the first
        // steps of this one.
        Say("filter Edit14");
        Say("filter Edit3");
    }

    // The class is always bound as :C, so the statement has to contain that placeholder. The first
    // column is taken as the key.
    std::vector<qint64> Keys(const QString& sql)
    {
        std::vector<qint64> keys;
        Provider().Execute(sql, {{":C", cModelClass}}, [&](const QSqlQuery& q) { keys.push_back(q.value(0).toLongLong()); });
        return keys;
    }
    std::vector<qint64> Definitions_()
    {
        // The fixed order is what makes a step repeatable: Pick works by position, and without it
        // the database could return the rows in any order. Deleted definitions are left out.
        return Keys("select SIFRA007 from osys.KA007PAR where CLASS007 = :C and STAT_007 = '1' order by SIFRA007");
    }
    std::vector<qint64> ValuesOf(qint64 definition)
    {
        std::vector<qint64> keys;
        Provider().Execute("select SIFRA107 from osys.PR107PAR where SIFRA007 = :K and STAT_107 = '1' order by SIFRA107",
                           {{":K", definition}}, [&](const QSqlQuery& q) { keys.push_back(q.value(0).toLongLong()); });
        return keys;
    }
    // Returns -1 for an empty list, which the steps test with "< 0" before they use the key.
    static qint64 Pick(const std::vector<qint64>& keys, unsigned n) { return keys.empty() ? -1 : keys[n % keys.size()]; }

    // Most steps ignore the answer on purpose: a refused command is a legitimate outcome, and
    // Check judges what is stored.
    QString Say(const QString& command) { return FDriver->Execute(command); }
    // A save counts as done when the driver reports the list page, that is, when the editor has
    // been left.
    static bool Done(const QString& answer) { return answer.startsWith("ok\tlist"); }
    // Leaves whatever editor a step left open, dropping its edits.
    void BackToList()
    {
        // On the list page nothing is sent, so a step may call this whether its save went through
        // or was refused.
        if (!Say("page").startsWith("ok\tlist")) {
            Say("answer no");
            Say("cancel");
        }
    }
    // The definition under the list's cursor, the lists read again.
    void Show(qint64 definition) { Say("open definition " + QString::number(definition)); BackToList(); }

    // ---- The steps ----

    QString Do(const TStep& s)
    {
        // The rows come from the database and not from the window's lists, so an active filter
        // does not keep a row from being picked.
        const std::vector<qint64> definitions = Definitions_();
        const qint64 d = Pick(definitions, s.A);
        // The value is chosen among those of the picked definition. V is "-1" when there is none,
        // so the steps check v before they send it.
        const qint64 v = d < 0 ? -1 : Pick(ValuesOf(d), s.B);
        const QString D = QString::number(d), V = QString::number(v);
        const QString mask = cMasks[s.B % std::size(cMasks)];
        const QString station = cStations[s.A % std::size(cStations)];
        switch (s.Kind) {
        case TKind::FilterValues:
            // The filter stays on for the following steps, which then work on a shortened list
            // until another filter step or Reset changes it.
            Say(QString("filter Edit14 ") + cFilters[s.A % std::size(cFilters)]);
            break;
        case TKind::FilterDefinitions:
            Say(QString("filter Edit3 ") + (s.A % 2 ? "M_%" : ""));
            break;
        case TKind::Rename:
        case TKind::Mask:
        case TKind::Describe:
            if (d < 0)
                break;
            Say("open definition " + D);
            if (s.Kind == TKind::Rename)
                Say(QString("set field ATTR_007 M_R%1").arg(++FNames));
            else if (s.Kind == TKind::Mask)
                Say("set field DEPEN007 " + mask);
            else
                Say(QString("set field DESC_007 opis %1").arg(s.B));
            // B decides the answer: B = 9 answers no, 10 and 11 answer yes. It is set before the
            // ok that may raise the question.
            Say(s.B % 3 ? "answer yes" : "answer no");
            Say("ok");
            BackToList();
            break;
        case TKind::EditText:
        case TKind::FailedSave: {
            if (v < 0)
                break;
            Say("open value " + V);
            const QString text = QString("besedilo %1").arg(s.B);
            Say("set text " + text);
            // The failure is set up after the editor is open and the text is changed, so it meets
            // the save and not the opening.
            if (s.Kind == TKind::FailedSave) {
                // Mostly a statement that fails; now and then another session
                // holding the values past the five seconds' wait.
                const bool held = s.B % 4 == 0;
                // B = 8 holds the values, B = 9, 10 and 11 make the update fail.
                if (held)
                    HoldValues();
                else
                    BreakUpdatesOf(v);
                Say("answer");
                Say("ok");
                // The rollback ends the transaction that HoldValues left open; until then the lock
                // would also stand in the way of the second save below.
                if (held)
                    Other().Execute("rollback");
                else
                    MendUpdates();
            }
            Say("answer");
            // For FailedSave this is a second ok, sent once the obstacle is gone. The text is
            // expected in the database only if this one reports the list page; after a refusal
            // nothing is promised.
            if (Done(Say("ok")))
                FExpected[v] = text;
            BackToList();
            break;
        }
        case TKind::NewValue:
        case TKind::SaveAsDefault:
            if (d < 0)
                break;
            if (s.Kind == TKind::NewValue) {
                // "new value" names no definition, so the cursor has to be put on the right one
                // first.
                Show(d);
                Say("new value");
                Say("set field DEPEN107 " + mask);
                // The three fields are set whatever the mask holds. With "0010", for instance,
                // only WKSID107 belongs to the mask.
                Say("set field USERDEF1 ADM");
                Say("set field WKSID107 " + station);
                Say("set field APP__007 NUV");
                Say("set text nova");
                Say("answer");
                Say("ok");
            } else if (v >= 0) {
                Say("open value " + V);
                Say("answer");
                Say("default");
            }
            BackToList();
            break;
        case TKind::DeleteValue:
            if (v >= 0) {
                // The answer has to be waiting before the command, since the question is asked
                // while the command runs.
                Say("answer yes");
                Say("delete value " + V);
            }
            break;
        case TKind::DeleteDefinition:
            // The last active definition is kept, so the later steps still have a row to work on.
            if (definitions.size() > 1) {
                Say("answer yes");
                Say("delete definition " + D);
            }
            break;
        case TKind::DeleteAllButDefault:
            if (d >= 0) {
                // "delete all" carries no key and works from the cursor, as do the take-backs
                // below.
                Show(d);
                Say("answer yes");
                Say("delete all");
            }
            break;
        case TKind::TakeBackDefinition:
        case TKind::TakeBackValue:
            if (d < 0)
                break;
            Show(d);
            if (s.Kind == TKind::TakeBackValue) {
                if (v < 0)
                    break;
                // The take-back of a value needs its cursor too, as the command says only "value"
                // and not which one.
                Say("cursor value " + V);
            }
            Say("answer yes");
            Say(QString("takeback %1 %2").arg(s.Kind == TKind::TakeBackValue ? "value" : "definition").arg(s.B % 2));
            break;
        case TKind::Context:
            // Three of four such steps set a context, the fourth (B = 4, 8 and so on) removes it.
            // The flag makes Check compare the marked row from then on.
            FContext = s.B % 4 != 0;
            Say(FContext ? QString("context ADM - %1 NUV").arg(station) : QString("context none"));
            break;
        case TKind::OtherText:
        case TKind::OtherRename:
        case TKind::OtherValue:
            AsOther(s, d, v, mask, station);
            break;
        case TKind::ListMovesUnderEditor:
            if (definitions.size() < 2)
                break;
            // With fewer than two definitions the cursor could not move away from the edited one,
            // hence the test above.
            Say("open definition " + D);
            Say(QString("set field ATTR_007 M_L%1").arg(++FNames));
            // Something else reads the lists again with the cursor elsewhere.
            W().RefreshDefinitionList();
            // A + 1 picks the neighbour: with three definitions and A = 5 the editor holds index 2
            // and the cursor goes to index 0. The ok below is thus given while editor and cursor
            // stand on different definitions, and a write to the wrong row would show in Check.
            Definitions().GetDataSet()->Locate("SIFRA007", QString::number(Pick(definitions, s.A + 1)));
            W().dsParamDefinitionListDataChange(nullptr);
            Say("answer yes");
            Say("ok");
            BackToList();
            break;
        case TKind::NewDefinition:
            BackToList();
            Say("new definition");
            // The model's class brings the new row under the checks and under the next Reset.
            Say("set field CLASS007 " + cModelClass);
            Say(QString("set field ATTR_007 M_N%1").arg(++FNames));
            Say("set field DEPEN007 " + mask);
            Say("ok");
            BackToList();
            break;
        // Not reached by a walk, because the modulo stays below Count; it is there to cover the
        // whole enumeration.
        case TKind::Count:
            break;
        }
        return {};
    }

    // Another administrator on a connection of its own, through the same writes.
    void AsOther(const TStep& s, qint64 d, qint64 v, const QString& mask, const QString& station)
    {
        // The login is shared by the whole process, so the window's record is kept here and put
        // back at the end.
        const TLoginRecord window = ILoginInfo();
        TLoginRecord other;
        other.UserName = "UPORABNIK";
        other.LoggedIn = true;
        Login::SetCurrent(other);
        // Its address serves as the holder's identity: objects are fetched and released with the
        // same pointer.
        const int owner = 0;
        try {
            if (s.Kind == TKind::OtherText && v >= 0) {
                auto* value = static_cast<TboParamValue*>(TbpParamValue(Other()).GetByCode(&owner, QString::number(v)));
                value->SetParamValue(QString("tuje %1").arg(s.B));
                value->SaveData();
                value->ReleaseBy(&owner);
            } else if (s.Kind == TKind::OtherRename && d >= 0) {
                auto* definition =
                    static_cast<TboParamDefinition*>(TbpParamDefinition(Other()).GetByCode(&owner, QString::number(d)));
                definition->SetFieldText("ATTR_007", QString("M_O%1").arg(++FNames));
                // The values carry the definition's name in their own ATTR_007, so a rename has to
                // write them along with it. Saving the definition alone would leave values that
                // Check reports as having no active definition.
                ParameterWrites::SaveDefinitionWithValues(*definition, ParameterWrites::StoredValuesOf(Other(), d));
                definition->ReleaseBy(&owner);
            } else if (s.Kind == TKind::OtherValue && d >= 0) {
                TplPerObject* definition = TbpParamDefinition(Other()).GetByCode(&owner, QString::number(d));
                TboParamValue* value = TbpParamValue(Other()).NewObject(&owner, *definition);
                const QString allowed = definition->GetFieldText("DEPEN007");
                // No editor adjusts the mask here, so one that the definition does not allow is
                // replaced by "0000". The fields are then filled by the mask that remains: "0011"
                // sets WKSID107 and APP__007 but not USERDEF1.
                const QString fitting = TDependencyMask::InAccordance(mask, allowed) ? mask : QString("0000");
                value->SetFieldText("DEPEN107", fitting);
                if (EditorRules::MaskHas(fitting, 0))
                    value->SetFieldText("USERDEF1", "ADM");
                if (EditorRules::MaskHas(fitting, 2))
                    value->SetFieldText("WKSID107", station);
                if (EditorRules::MaskHas(fitting, 3))
                    value->SetFieldText("APP__007", "NUV");
                value->SetParamValue("tuja");
                ParameterWrites::SaveValue(*value, definition);
                value->ReleaseBy(&owner);
                definition->ReleaseBy(&owner);
            }
        } catch (const EDatabaseError&) {
            // A refused write is the other administrator's business.
        }
        // This is reached after a refused write too, since the exception ends in the catch.
        // Without it the window would go on under the other administrator's name.
        Login::SetCurrent(window);
    }

    // Leaves a transaction open on the other connection; the caller has to roll it back.
    void HoldValues()
    {
        const bool sqlite = GetParam() == TDbEngine::SQLite;
        // SQLite has no statement to lock one table, so the write lock of the whole database is
        // taken at once, without waiting for a first write. Elsewhere only the table of values is
        // locked.
        Other().Execute(sqlite ? "begin immediate" : "begin");
        if (!sqlite)
            Other().Execute("lock table osys.PR107PAR in exclusive mode");
    }

    // ---- The invariants, read from the database ----

    QString Check()
    {
        // The findings are collected, not returned at the first one, so one step can report
        // several broken rules.
        QStringList broken;
        const auto count = [&](const QString& sql) {
            int n = 0;
            Provider().Execute(sql, {{":C", cModelClass}}, [&](const QSqlQuery& q) { n += q.value(0).toInt(); });
            return n;
        };
        // The left join keeps values whose definition is missing, and the null test is needed
        // because comparisons with null are never true. The class is looked for on both sides, so
        // a value whose class differs from its definition's is found from either.
        if (const int n = count("select count(*) from osys.PR107PAR v left join osys.KA007PAR d on d.SIFRA007 = v.SIFRA007\n"
                                "where v.STAT_107 = '1' and (v.CLASS007 = :C or d.CLASS007 = :C)\n"
                                "  and (d.SIFRA007 is null or d.STAT_007 <> '1' or d.CLASS007 <> v.CLASS007\n"
                                "       or d.ATTR_007 <> v.ATTR_007)"))
            broken << QString("%1 active values without their active definition").arg(n);
        int above = 0;
        // The masks are compared by TDependencyMask in C++, so the pairs are fetched and counted
        // here instead of in SQL.
        Provider().Execute("select v.DEPEN107, d.DEPEN007 from osys.PR107PAR v join osys.KA007PAR d on d.SIFRA007 = v.SIFRA007\n"
                           "where v.STAT_107 = '1' and d.CLASS007 = :C",
                           {{":C", cModelClass}}, [&](const QSqlQuery& q) {
                               above += !TDependencyMask::InAccordance(q.value(0).toString(), q.value(1).toString());
                           });
        if (above)
            broken << QString("%1 values above their definition's mask").arg(above);
        // Grouping treats nulls as equal, so two values with the same empty columns fall into one
        // group. Two active "0000" values of one parameter are found this way as well.
        if (const int n = count("select count(*) from (select CLASS007, ATTR_007 from osys.PR107PAR\n"
                                "where STAT_107 = '1' and CLASS007 = :C\n"
                                "group by CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007\n"
                                "having count(*) > 1) q"))
            broken << QString("%1 duplicate environments (or second defaults)").arg(n);
        // Every write of a row is one version and one history row.
        std::map<QString, qint64> versions;
        // A row at version 0 has one history row, so version 2 goes with three. Deleted rows are
        // included, as there is no condition on the status.
        for (const auto& [table, key, version] :
             {std::tuple{"osys.KA007PAR", "SIFRA007", "VER__007"}, std::tuple{"osys.PR107PAR", "SIFRA107", "VER__107"}}) {
            Provider().Execute(QString("select t.%1, t.%2, (select count(*) from osys.QOR_HISTORY h\n"
                                       "  where h.TABLEHIS = '%3' and h.KEY__HIS = cast(t.%1 as varchar(60)))\n"
                                       "from %3 t where t.CLASS007 = :C")
                                   .arg(key, version, table),
                               {{":C", cModelClass}}, [&](const QSqlQuery& q) {
                                   // The same "table key" form as in Contents(); the comparisons
                                   // below look up both maps by it.
                                   const QString row = QString(table) + " " + q.value(0).toString();
                                   versions[row] = q.value(1).toLongLong();
                                   if (q.value(2).toLongLong() != q.value(1).toLongLong() + 1)
                                       broken << QString("%1: version %2, %3 history rows")
                                                     .arg(row, q.value(1).toString(), q.value(2).toString());
                               });
        }
        for (const auto& [row, version] : FVersions)
            if (versions.count(row) && versions[row] < version)
                broken << row + " went back to an older version";
        // A version moves exactly where a column of the row (a value's whole
        // text included) changed; the audit columns do not count.
        const std::map<QString, QString> contents = Contents();
        // A row seen for the first time has nothing to be compared with, so the first check after
        // a Reset only records.
        for (const auto& [row, content] : contents) {
            const auto before = FContents.find(row);
            if (before == FContents.end() || !FVersions.count(row))
                continue;
            // Both directions count: a version that moves without a change is as wrong as a change
            // that leaves the version alone.
            const bool moved = versions[row] != FVersions[row];
            if (moved != (content != before->second))
                broken << row + (moved ? ": version moved, no column changed" : ": a column changed, the version stayed");
        }
        // Stored after the comparison, so the next check measures against this state and not
        // against the start of the walk.
        FContents = contents;
        FVersions = versions;
        // The diagnostics count what an independent count of the tables finds.
        TConsistencyCounters counters;
        CountConsistencyProblems(Provider(), counters);
        // Neither side is limited to the model's class; both count whole tables. Each entry pairs
        // a statement with the counter it has to equal through a pointer to member.
        for (const TDirectCount& direct : cDirectCounts) {
            qint64 n = 0;
            Provider().Execute(direct.sql, {}, [&](const QSqlQuery& q) { n = q.value(0).toLongLong(); });
            if (counters.*direct.counter != n)
                broken << QString("diagnostics: %1 %2, counted directly %3").arg(direct.name).arg(counters.*direct.counter).arg(n);
        }
        for (const auto& [key, text] : FExpected) {
            QString stored;
            Provider().Execute("select VAL1_107 from osys.PR107PAR where SIFRA107 = :K", {{":K", key}},
                               [&](const QSqlQuery& q) { stored = q.value(0).toString(); });
            if (stored != text)
                broken << QString("value %1: OK reported done, stored \"%2\"").arg(key).arg(stored);
        }
        // An expectation holds only for the check that follows its save; a later step may change
        // the text or take it back.
        FExpected.clear();
        if (FContext && W().ListContext() && Say("page").startsWith("ok\tlist")) {
            // The mark of a freshly read value list against a fresh service's winner.
            W().dsParamDefinitionListDataChange(nullptr);
            if (TplPerObject* definition = Definitions().CurrObject()) {
                // A service built for this check starts from the stored rows, not from what the
                // window has read before.
                TIVardenParameters fresh(Provider());
                TboParamValue* winner = fresh.GetBoParamValue(definition->GetFieldText("CLASS007"),
                                                              definition->GetFieldText("ATTR_007"), *W().ListContext());
                // With no winner the expected key is empty, so the window must not mark a row
                // either.
                const QString expected = winner ? winner->KeyText() : QString();
                if (W().SIFRA107ForContext() != expected)
                    broken << QString("red row %1, the service's winner %2").arg(W().SIFRA107ForContext(), expected);
            }
        }
        return broken.join("; ");
    }

    // Each model row's columns but its version and audit columns, by "table key".
    std::map<QString, QString> Contents()
    {
        std::map<QString, QString> contents;
        // The key is each table's first column.
        const auto read = [&](const TBoClassInfo& info, const QString& table, const QString& sql, const char* version) {
            Provider().Execute(sql, {{":C", cModelClass}}, [&](const QSqlQuery& q) {
                const QSqlRecord record = q.record();
                QStringList cells;
                for (int i = 0; i < record.count(); ++i) {
                    // Engines report column names in different case, so they are brought to upper
                    // case before they are compared with the version's name and the ignored
                    // columns.
                    const QString name = record.fieldName(i).toUpper();
                    // The column's name goes into the text along with its value, so a value moving
                    // from one column to another counts as a change.
                    if (name != version && !info.History.Ignored.contains(name))
                        cells << name + '=' + q.value(i).toString();
                }
                contents[table + ' ' + q.value(0).toString()] = cells.join('|');
            });
        };
        read(TboParamDefinition::Info(), "osys.KA007PAR", "select * from osys.KA007PAR where CLASS007 = :C", "VER__007");
        // The rest of a long text is kept in PR107TXT. The left join keeps values that have no row
        // there; their REST_107 then reads as empty.
        read(TboParamValue::Info(), "osys.PR107PAR",
             "select v.*, x.REST_107 from osys.PR107PAR v left join osys.PR107TXT x on x.SIFRA107 = v.SIFRA107\n"
             "where v.CLASS007 = :C",
             "VER__107");
        return contents;
    }

    std::unique_ptr<TWindowDriver> FDriver;
    // Texts by value key, entered when a save reports done and emptied by the next Check.
    std::map<qint64, QString> FExpected;
    std::map<QString, qint64> FVersions;
    std::map<QString, QString> FContents;
    bool FContext = false;
    // Raised before each use, so names given by renames and new definitions do not repeat within a
    // run.
    int FNames = 0;
};

TEST_P(WritePathModelTest, EveryWriteKeepsTheParametersWhole)
{
    // Without the variables the test walks seed 31 for 200 steps, so an ordinary run is the same
    // each time.
    const unsigned seed = qEnvironmentVariableIsSet("QOR_MODEL_SEED") ? qEnvironmentVariable("QOR_MODEL_SEED").toUInt() : 31;
    const int count = qEnvironmentVariableIsSet("QOR_MODEL_STEPS") ? qEnvironmentVariableIntValue("QOR_MODEL_STEPS") : 200;
    const std::vector<TStep> steps = Walk(seed, count);
    const QString failure = Run(steps);
    if (failure.isEmpty()) {
        std::printf("model: seed %u, %d steps, no violation\n", seed, count);
        return;
    }
    // From "step 12 Rename(7,12): ..." this takes 12. The steps 0 to 12 are kept, hence the + 1
    // below; later ones were never run.
    const int failed = failure.section(' ', 1, 1).toInt();
    const std::vector<TStep> shortest = Shrink(std::vector<TStep>(steps.begin(), steps.begin() + failed + 1));
    QStringList texts;
    for (const TStep& step : shortest)
        texts << step.Text();
    // The shortened list is run once more to print its own violation, which may differ from the
    // first one.
    ADD_FAILURE() << "seed " << seed << ": " << failure.toStdString() << "\nshortest failing steps ("
                  << shortest.size() << "): " << texts.join(" ").toStdString() << "\nit fails with: "
                  << Run(shortest).toStdString();
}

// The walk is repeated for each engine, as locking, column names and row order are the engine's
// own.
INSTANTIATE_TEST_SUITE_P(Window, WritePathModelTest, AllEngines(), EngineTestName);

} // namespace
