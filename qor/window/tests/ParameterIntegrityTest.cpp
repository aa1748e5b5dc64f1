// The parameters stay whole whatever else the window shows: a filter on the
// value list, a list read again under an open editor, rows changed since an
// editor opened, a failed write, another administrator's save, disabled
// actions reached by keys, and leaving the program with an editor open.
#include "EditorFixture.h"

#include "DBControls.h"
#include "DBGrid.h"
#include "DelimitedTextViewer.h"
#include "EditorRules.h"
#include "ParamService.h"
#include "Q77.h"

#include <QAction>
#include <QPlainTextEdit>

namespace {

// Drives the real editor window through its actions and controls, then reads the database tables
// directly, so what is judged is the stored row and not what the window shows. The tests share one
// pattern: add a definition with its values, open an editor, disturb something, trigger OK or
// another action, and compare stored columns and the questions asked. Replies are set with
// Answer() before the action that may ask, and Asked() is read after it. A reply prepared for a
// question that must not appear is deliberate: if the question came up, the action would go ahead
// and the comparisons would show it.
class ParameterIntegrityTest : public EditorWindowTest {
protected:
    // The filter edit may already be open from an earlier call, so the expand handler runs only
    // while the edit is hidden. An empty text ends the filtering.
    void FilterValueStations(const QString& text)
    {
        if (Control<QWidget>(W(), "Edit14")->isHidden())
            W().sbExpandValuesFilterClick(nullptr);
        TypeAndEnter(Control<QLineEdit>(W(), "Edit14"), text);
    }
    // Opens whichever definition is current in the list, so callers add or show the wanted one
    // just before. A failed ASSERT in these helpers leaves only the helper, and the calling test
    // runs on.
    void EditDefinition()
    {
        W().acEditDefinition->trigger();
        ASSERT_EQ(ActivePage(), W().tsDefinition);
    }
    // The value must be in the list as shown: a row that is filtered out or not displayed has no
    // index to select, and the key is printed with the failure.
    void EditValue(qint64 key)
    {
        const int row = ValueRow(key);
        ASSERT_GE(row, 0) << key;
        Values().SetCurrentIndex(row);
        W().acEditValue->trigger();
        ASSERT_EQ(ActivePage(), W().tsValue);
    }
    void SetValueText(const QString& text) { ValEditor().frDelimitedTextViewer->Editor()->setPlainText(text); }
    // Texts come back in the order of the keys, so a result can be compared by position with the
    // values given to AddDefinition. Deactivated rows are read as well.
    QStringList StoredColumn(const std::vector<qint64>& keys, const char* field)
    {
        QStringList texts;
        for (qint64 key : keys)
            texts << StoredValue(key, field);
        return texts;
    }
    // Only the start of the message is compared, so the rest of its text is free to vary.
    bool AskedStartingWith(const QString& head)
    {
        return std::any_of(Asked().begin(), Asked().end(),
                           [&](const TMessageRequest& r) { return r.Message.startsWith(head); });
    }
};

// ---- What a definition write touches ----

TEST_P(ParameterIntegrityTest, AFilteredValueListDoesNotNarrowWhatADefinitionWriteTouches)
{
    struct TCase {
        const char* name;
        std::function<void()> act;
        const char* attribute;  // every value's attribute afterwards ("" the definition's own)
        int active;             // active values afterwards
    } cases[] = {
        {"Rename", [this] {
             EditDefinition();
             TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), "FILTRIRANO_NOVO");
             W().acOKDefinition->trigger();
         }, "FILTRIRANO_NOVO", 5},
        {"LowerTheMask", [this] {
             EditDefinition();
             // Position 2 is the third digit: unticking it turns the mask 0010 into 0000. The four
             // station values no longer fit and are deactivated, which leaves the default as the 1
             // active value.
             Toggle(Control<QListWidget>(W(), "clbDEPEN007"), 2);
             Answer({mrYes});
             W().acOKDefinition->trigger();
         }, "", 1},
        {"DeleteTheDefinition", [this] {
             Answer({mrYes});
             W().acDeleteDefinition->trigger();
         }, "", 0},
        {"DeleteAllButTheDefault", [this] {
             Answer({mrYes});
             W().acDeleteAllValues->trigger();
         }, "", 1},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> keys;
        // A number per case keeps the attributes apart, FILTRIRANO_1 to FILTRIRANO_4, since the
        // cases run one after another on the same database.
        const QString attribute = QString("FILTRIRANO_%1").arg(++n);
        const qint64 definition = AddDefinition(attribute, "0010",
                                                {{"0000"},
                                                 {"0010", "", "", "", "AMB-021"},
                                                 {"0010", "", "", "", "AMB-022"},
                                                 {"0010", "", "", "", "LAB-001"},
                                                 {"0010", "", "", "", "LAB-002"}},
                                                &keys);
        FilterValueStations("AMB-02%");
        // Proves the filter is in force before the action runs: 2 of the 5 values are listed.
        // Without this the case could pass with nothing hidden.
        ASSERT_EQ(Values().Count(), 2);
        c.act();
        EXPECT_EQ(ActiveValuesOf(definition), c.active);
        const QString expected = *c.attribute ? QString(c.attribute) : attribute;
        // All five keys are checked, including the two LAB values and the default that the filter
        // hides. After Rename each must carry FILTRIRANO_NOVO; in the other cases even the
        // deactivated rows keep the old attribute.
        EXPECT_EQ(StoredColumn(keys, "ATTR_007"), QStringList(int(keys.size()), expected));
        FilterValueStations("");
    }
}

TEST_P(ParameterIntegrityTest, AnOpenEditorWritesItsOwnValuesWhateverListShowsAtOK)
{
    std::vector<qint64> others;
    const qint64 other = AddDefinition("DRUGI", "1000", {{"0000"}, {"1000", "ADM"}, {"1000", "UPO"}}, &others);
    std::vector<qint64> own;
    const qint64 edited = AddDefinition("UREJANI", "1000", {{"0000"}, {"1000", "ADM"}}, &own);
    EditDefinition();
    TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), "UREJANI_NOVO");
    // Something (a take-back in the history window) reads the lists again
    // with the cursor on another definition.
    ASSERT_TRUE(Definitions().GetDataSet()->Locate("SIFRA007", QString::number(other)));
    // The handler is called by hand so that the value list follows the cursor to DRUGI while the
    // editor still holds UREJANI.
    W().dsParamDefinitionListDataChange(nullptr);
    W().acOKDefinition->trigger();
    EXPECT_EQ(StoredDefinition(edited, "ATTR_007"), "UREJANI_NOVO");
    EXPECT_EQ(StoredColumn(own, "ATTR_007"), QStringList({"UREJANI_NOVO", "UREJANI_NOVO"}));
    EXPECT_EQ(StoredColumn(others, "ATTR_007"), QStringList({"DRUGI", "DRUGI", "DRUGI"}));
    // A write that put the same attribute back would slip past the check above. The version
    // column, which goes up by one with a change, has to be still at 0.
    EXPECT_EQ(StoredColumn(others, "VER__107"), QStringList({"0", "0", "0"}));
}

TEST_P(ParameterIntegrityTest, AValueAddedChangedOrDeletedSinceTheEditorOpenedRefusesTheSave)
{
    struct TCase {
        const char* name;
        const char* sql;  // run on another connection
        bool onDefinition;  // :K is the definition (otherwise its station value)
    } cases[] = {
        {"Added", "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, WKSID107, VAL1_107, STAT_107)\n"
                  "select SIFRA007, CLASS007, ATTR_007, '0010', 'NOVA', 'tuja', '1' from osys.KA007PAR\n"
                  "where SIFRA007 = :K", true},
        {"Changed", "update osys.PR107PAR set VAL1_107 = 'tuja', VER__107 = VER__107 + 1 where SIFRA107 = :K", false},
        {"Deleted", "update osys.PR107PAR set STAT_107 = '0', VER__107 = VER__107 + 1 where SIFRA107 = :K", false},
    };
    std::unique_ptr<TplDatabaseProvider> other = Database().Connect();
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> keys;
        const QString attribute = QString("MEDTEM_%1").arg(++n);
        const qint64 definition = AddDefinition(attribute, "0010", {{"0000"}, {"0010", "", "", "", "AMB-001"}}, &keys);
        EditDefinition();
        TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), attribute + "_NOVO");
        // The other connection writes after the editor has opened; any earlier, and its change
        // would be part of what the editor started from. The insert takes the definition's key,
        // the two updates take the station value's.
        other->Execute(c.sql, {{":K", c.onDefinition ? definition : keys[1]}});
        // This is the default value, which the other connection did not touch. Comparing the whole
        // row shows that a refused save writes nothing at all, not merely that it skips the value
        // in conflict.
        const QString before = StoredRow("PR107PAR", "SIFRA107", keys[0]);
        Answer({mrCancel});
        W().acOKDefinition->trigger();
        EXPECT_TRUE(AskedStartingWith("Zapis je medtem")) << AskedTexts().join(" / ").toStdString();
        EXPECT_EQ(ActivePage(), W().tsDefinition);
        EXPECT_EQ(StoredDefinition(definition, "ATTR_007"), attribute);
        EXPECT_EQ(StoredRow("PR107PAR", "SIFRA107", keys[0]), before);
        // "Da" takes the values as they are now: the next OK writes the edits.
        Answer({mrYes});
        W().acOKDefinition->trigger();
        Answer({});
        // The OK before this one only took over the current values. This one must save without a
        // conflict, so no reply is prepared.
        W().acOKDefinition->trigger();
        EXPECT_EQ(ActivePage(), W().tsList);
        EXPECT_EQ(StoredDefinition(definition, "ATTR_007"), attribute + "_NOVO");
        EXPECT_EQ(StoredValue(keys[0], "ATTR_007"), attribute + "_NOVO");
    }
}

// ---- A failed value save ----

TEST_P(ParameterIntegrityTest, AValueSaveThatFailedIsWrittenByTheNextOK)
{
    std::vector<qint64> keys;
    AddDefinition("NEUSPELO", "0010", {{"0010", "", "", "", "AMB-001", "", "staro"}}, &keys);
    EditValue(keys[0]);
    SetValueText("novo");
    BreakUpdatesOf(keys[0]);
    Answer({});
    W().acOKValue->trigger();
    // Has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked().front().Type, mtError);
    EXPECT_EQ(ActivePage(), W().tsValue);
    EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "staro");
    // The record goes back to the stored text while the editor keeps "novo". If the record kept
    // "novo" too, the next OK would find no difference and could leave the row unwritten.
    EXPECT_EQ(ValEditor().CurrParamValue()->GetParamValue(), "staro");

    MendUpdates();
    Answer({});
    W().acOKValue->trigger();
    EXPECT_TRUE(Asked().empty()) << AskedTexts().join(" / ").toStdString();
    EXPECT_EQ(ActivePage(), W().tsList);
    EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "novo");
}

// ---- The applying value ----

TEST_P(ParameterIntegrityTest, TheApplyingMarkFollowsAnotherAdministratorsSave)
{
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("VELJA", "0010", {{"0000"}, {"0010", "", "", "", "LAB-009"}}, &keys);
    W().SetContext(new TIContext([]() -> TQ77Context& { return TQ77::Context(); }, "ADM", nullptr, "AMB-001", "NUV"));
    // LAB-009 does not match the context's station AMB-001, so the 0000 default applies.
    EXPECT_EQ(W().SIFRA107ForContext(), QString::number(keys[0]));
    // Another workstation moves the station value to this one.
    std::unique_ptr<TplDatabaseProvider> other = Database().Connect();
    other->Execute("update osys.PR107PAR set WKSID107 = 'AMB-001', VER__107 = VER__107 + 1 where SIFRA107 = :V",
                   {{":V", keys[1]}});
    // Shows the definition again so that the window picks up the row moved by the other
    // connection.
    ShowDefinition(definition);
    EXPECT_EQ(W().SIFRA107ForContext(), QString::number(keys[1]));
    W().SetContext(nullptr);
}

// ---- Smaller faults ----

TEST_P(ParameterIntegrityTest, ANewDefinitionStartsEmptyAndNeedsClassAndAttribute)
{
    // A mask with all four ticks is opened first, so ticks left over in the check list would show
    // up in the new definition, which must start at 0000.
    AddDefinition("PREJSNJA", "1111", {});
    EditDefinition();
    Answer({});
    W().acCancelDefinition->trigger();
    W().acNewDefinition->trigger();
    EXPECT_EQ(Checks(Control<QListWidget>(W(), "clbDEPEN007")), "0000");
    // Untouched, it is not "changed".
    Answer({mrYes});
    W().acCancelDefinition->trigger();
    EXPECT_TRUE(Asked().empty()) << AskedTexts().join(" / ").toStdString();
    EXPECT_EQ(ActivePage(), W().tsList);

    int before = 0;
    Provider().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { before = q.value(0).toInt(); });
    W().acNewDefinition->trigger();
    Answer({});
    W().acOKDefinition->trigger();
    // Class and attribute are both empty, yet just one message is expected: the check stops at the
    // class.
    EXPECT_EQ(AskedTexts(), QStringList{EditorTexts::cFieldEmpty.arg("Razred")});
    EXPECT_EQ(ActivePage(), W().tsDefinition);
    int after = 0;
    Provider().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { after = q.value(0).toInt(); });
    EXPECT_EQ(after, before);

    // The refused save left the editor open on the same new record, so the fields are filled in
    // there and OK is tried again.
    DefEditor().CurrParamDefinition()->SetFieldText("CLASS007", "TEST.UREJANJE");
    DefEditor().CurrParamDefinition()->SetFieldText("ATTR_007", "PRAZNA_MASKA");
    Answer({});
    W().acOKDefinition->trigger();
    EXPECT_EQ(ActivePage(), W().tsList);
    // The dash stays if the query finds no row, which tells a missing definition from an empty
    // mask.
    QString mask = "-";
    Provider().Execute("select DEPEN007 from osys.KA007PAR where ATTR_007 = 'PRAZNA_MASKA'", {},
                       [&](const QSqlQuery& q) { mask = q.value(0).toString(); });
    EXPECT_EQ(mask, "0000");
}

TEST_P(ParameterIntegrityTest, CtrlDeleteLeavesADeletedRowAlone)
{
    // Without this setting the deleted row would not be listed and could not be selected.
    ApplySettings([](TSettingsQOR& s) { s.bShowDeletedValues = true; });
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("BRISANA", "0010", {{"0010", "", "", "", "AMB-001"}}, &keys);
    Provider().Execute("update osys.PR107PAR set STAT_107 = '0' where SIFRA107 = :V", {{":V", keys[0]}});
    ShowDefinition(definition);
    Values().SetCurrentIndex(ValueRow(keys[0]));
    ASSERT_FALSE(W().acDeleteValue->isEnabled());
    const QString before = StoredRow("PR107PAR", "SIFRA107", keys[0]);
    Answer({mrYes});
    auto* grid = Control<TIVardenDBGrid>(W(), "dbgParamValueList");
    // Emits the grid's own delete request, a route that does not pass through the disabled action,
    // so the handler itself has to refuse.
    Q_EMIT grid->aiOnDeleteRequest(grid);
    EXPECT_TRUE(Asked().empty()) << AskedTexts().join(" / ").toStdString();
    EXPECT_EQ(StoredRow("PR107PAR", "SIFRA107", keys[0]), before);
}

TEST_P(ParameterIntegrityTest, SaveAsDefaultCountsOnlyActiveDefaults)
{
    ApplySettings([](TSettingsQOR& s) { s.bShowDeletedValues = true; });
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("PRIVZETA_BRISANA", "0010", {{"0000"}, {"0010", "", "", "", "AMB-001"}}, &keys);
    // The default is deactivated behind the window's back, so the definition has to be shown again
    // before the editor opens. The row is still listed but must not count as a default.
    Provider().Execute("update osys.PR107PAR set STAT_107 = '0' where SIFRA107 = :V", {{":V", keys[0]}});
    ShowDefinition(definition);
    EditValue(keys[1]);
    Answer({});
    W().acSaveValueAsDefault->trigger();
    EXPECT_TRUE(Asked().empty()) << AskedTexts().join(" / ").toStdString();
    EXPECT_EQ(StoredValue(keys[1], "DEPEN107"), "0000");
    EXPECT_EQ(StoredValue(keys[1], "WKSID107"), "");

    // An active default refuses it, and the value keeps its own mask.
    std::vector<qint64> more;
    AddDefinition("PRIVZETA_BRISANA_2", "0010", {{"0000"}, {"0010", "", "", "", "AMB-001"}}, &more);
    EditValue(more[1]);
    Answer({});
    W().acSaveValueAsDefault->trigger();
    EXPECT_EQ(AskedTexts(), QStringList{EditorTexts::cDefaultExists});
    // Both the record in the editor and the stored row are checked: a refusal must not leave the
    // mask already switched to 0000 in memory.
    EXPECT_EQ(ValEditor().CurrParamValue()->GetFieldText("DEPEN107"), "0010");
    EXPECT_EQ(StoredValue(more[1], "DEPEN107"), "0010");
}

TEST_P(ParameterIntegrityTest, ClosingWithAChangedEditorAsksItsQuestionFirst)
{
    const qint64 definition = AddDefinition("ZAPIRANJE", "1000", {});
    EditDefinition();
    TypeInto(Control<TIDBEdit>(W(), "dbeDESC_007"), "Nov opis");
    // The empty attribute makes the save fail, which is how Yes ends in a refused close.
    TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), "");
    // Yes: the save is refused (no attribute), so the window stays with the edits.
    Answer({mrYes});
    EXPECT_FALSE(W().close());
    // The order matters: first the question about the changes, then the refusal raised by the save
    // that Yes started.
    EXPECT_EQ(AskedTexts(), QStringList({EditorTexts::cDefinitionChanged, EditorTexts::cFieldEmpty.arg("Atribut")}));
    EXPECT_EQ(ActivePage(), W().tsDefinition);
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "Preizkusni parameter");
    // No drops the edits, so the test does not end with a changed editor that would hold up
    // closing the window.
    Answer({mrNo});
    W().acCancelDefinition->trigger();
}

// Each test runs once per database engine, so the SQL written out in these tests has to be valid
// on all of them.
INSTANTIATE_TEST_SUITE_P(Window, ParameterIntegrityTest, AllEngines(), EngineTestName);

} // namespace
