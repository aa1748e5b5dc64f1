// The value editor as a user drives it on the demo database: the checklist
// within the definition's mask, the fields it governs, saving, the duplicate
// search, the default value, the user code and its look-up, cancel and the
// deletes.
#include "EditorFixture.h"

#include "DBControls.h"
#include "DelimitedTextViewer.h"
#include "EditorRules.h"
#include "Login.h"
#include "LookupUsersDialog.h"
#include "Schema.h"
#include "ValueText.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The tests add a definition with its values, open the editor through New or EditRow, work the
// controls and trigger the window's actions. Answer prepares the replies to the dialogs before an
// action; Asked, AskedTexts and Errors tell afterwards what was shown. Results are checked twice
// where it matters: in the editor's current value and in the database row. Checklist items 0 to 3
// match the four digits of DEPEN107 from left to right: user, organization, workstation,
// application.
class ValueEditorTest : public EditorWindowTest {
protected:
    QListWidget* Checklist() { return Control<QListWidget>(W(), "clbDEPEN107"); }
    // The value open in the editor. It is null once the editor has dropped it, as after an empty
    // new value, so read it while the value page is active.
    TboParamValue* Value() { return ValEditor().CurrParamValue(); }
    void New()
    {
        W().acNewValue->trigger();
        ASSERT_EQ(ActivePage(), W().tsValue);
    }
    void EditRow(int row)
    {
        Values().SetCurrentIndex(row);
        W().acEditValue->trigger();
        ASSERT_EQ(ActivePage(), W().tsValue);
    }
    void SetText(const QString& text) { ValEditor().frDelimitedTextViewer->Editor()->setPlainText(text); }
    // Counts rows in the database whatever their STAT_107, so deleted values count as well. It
    // bypasses the window's list, which may be out of date.
    int ValueRows(qint64 definition)
    {
        int count = 0;
        Provider().Execute("select count(*) from osys.PR107PAR where SIFRA007 = :K", {{":K", definition}},
                           [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
        return count;
    }
};

TEST_P(ValueEditorTest, ChecklistStaysWithinTheDefinitionsMask)
{
    // The mask 0110 lets a value depend on the organization and the workstation, but not on the
    // user or the application.
    AddDefinition("MASKA", "0110", {});
    New();
    EXPECT_EQ(Checks(Checklist()), "0000");
    struct TStep {
        const char* name;
        int item;
        const char* mask;  // DEPEN107 afterwards
        bool refused;
    } steps[] = {
        {"Postaja is allowed", 2, "0010", false},
        {"Uporabnik is above the definition", 0, "0010", true},
        {"Organizacija is allowed", 1, "0110", false},
        {"Aplikacija is above the definition", 3, "0110", true},
        {"Postaja off again", 2, "0100", false},
    };
    // The steps build on each other: the value goes 0000, 0010, still 0010 after the refused user,
    // 0110, still 0110 after the refused application, then 0100. Reordering them changes the
    // expected masks.
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.name);
        Answer({});
        Toggle(Checklist(), s.item);
        EXPECT_EQ(Errors(), s.refused ? QStringList{EditorTexts::cInvalidChoice} : QStringList{});
        EXPECT_EQ(Value()->GetFieldText("DEPEN107"), s.mask);
        // The checklist is compared as well as the field, because a refused click must also take
        // its check mark back.
        EXPECT_EQ(Checks(Checklist()), s.mask);
        // The fields the mask names show, the others hide.
        EXPECT_EQ(Control<QWidget>(W(), "dbeUSERDEF1")->isVisible(), s.mask[0] == '1');
        EXPECT_EQ(Control<QWidget>(W(), "cbOrganization")->isVisible(), s.mask[1] == '1');
        EXPECT_EQ(Control<QWidget>(W(), "dbeWKSID107")->isVisible(), s.mask[2] == '1');
        EXPECT_EQ(Control<QWidget>(W(), "dbeValueAPP__007")->isVisible(), s.mask[3] == '1');
    }
}

TEST_P(ValueEditorTest, SavingChecksOrClearsTheFieldsTheMaskGoverns)
{
    // TValueRow lists the mask, user, the two organization fields, workstation and application in
    // that order. In the second case 0110 loses item 1 and becomes 0010: TIP__X31 and SIFRAX31 are
    // emptied while AMB-001 stays. In the third, 1001 loses items 0 and 3, so ADM and LAB are both
    // cleared. In the first, item 3 turns 1000 into 1001 with no application, so the save is
    // refused and the row keeps 1000 and UPO.
    struct TCase {
        const char* name;
        TValueRow stored;        // the value edited
        std::vector<int> toggle; // checklist items clicked
        const char* user;        // typed into the user code ("" leaves it)
        const char* error;       // nullptr: saved
        const char* expected;    // stored DEPEN107|USERDEF1|TIP__X31|SIFRAX31|WKSID107|APP__007
    } cases[] = {
        {"1001 with an empty application", {"1000", "UPO"}, {3}, "ADM", "Polje 'Aplikacija' ne sme biti prazno!",
         "1000|UPO||||"},
        {"Organizacija unchecked", {"0110", "", "U", "1007", "AMB-001"}, {1}, "", nullptr, "0010||||AMB-001|"},
        {"0000 whatever was typed", {"1001", "ADM", "", "", "", "LAB"}, {0, 3}, "", nullptr, "0000|||||"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> keys;
        // Each case gets a definition of its own, so that row 0 is its value. The mask 1111
        // permits any toggle, which leaves the save as the one thing that can refuse.
        AddDefinition(QString("POLJA_%1").arg(++n), "1111", {c.stored}, &keys);
        EditRow(0);
        for (int item : c.toggle)
            Toggle(Checklist(), item);
        if (*c.user)
            TypeInto(Control<TIDBEdit>(W(), "dbeUSERDEF1"), c.user);
        Answer({});
        W().acOKValue->trigger();
        EXPECT_EQ(Errors(), c.error ? QStringList{QString::fromUtf8(c.error)} : QStringList{});
        EXPECT_EQ(ActivePage(), c.error ? W().tsValue : W().tsList);
        QStringList stored;
        for (const char* field : {"DEPEN107", "USERDEF1", "TIP__X31", "SIFRAX31", "WKSID107", "APP__007"})
            stored << StoredValue(keys[0], field);
        // The comparison uses the stored row, so a refused save must have written none of the
        // edited fields.
        EXPECT_EQ(stored.join('|'), c.expected);
        if (c.error) {
            // The edits stay for the user to mend.
            EXPECT_EQ(Value()->GetFieldText("USERDEF1"), c.user);
            W().acCancelValue->trigger();
        }
    }
}

// A new value starts with the mask 0000. With no text either, OK closes the editor without a
// question or an error, adds no row and drops the value object.
TEST_P(ValueEditorTest, ANewDefaultValueWithNothingTypedIsNotSaved)
{
    const qint64 definition = AddDefinition("PRAZNA", "1111", {});
    New();
    EXPECT_EQ(Value()->GetFieldText("DEPEN107"), "0000");
    Answer({});
    W().acOKValue->trigger();
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(ActivePage(), W().tsList);
    EXPECT_EQ(ValueRows(definition), 0);
    EXPECT_EQ(ValEditor().CurrParamValue(), nullptr);
}

TEST_P(ValueEditorTest, ANewValueIsSavedAndTheCursorGoesToIt)
{
    const qint64 definition = AddDefinition("NOVA", "1001", {{"0000"}});
    ApplySettings([](TSettingsQOR& s) {
        s.bParamValue_ConfirmationDialog = true;
        s.bParamValue_FillApplicationWithDefault = true;
        s.sDefaultApplicationForNewValue = "LAB";
    });
    // No comes first, while the definition still has its single default row: the new value is
    // discarded and the count stays 1. The second pass enters the same value again and Yes brings
    // the count to 2. Both answers return to the list.
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        New();
        // Item 3 is the application, which makes the mask 0001; the definition's 1001 allows it.
        Toggle(Checklist(), 3);
        // The application of a new value starts from the setting.
        EXPECT_EQ(Control<TIDBEdit>(W(), "dbeValueAPP__007")->text(), "LAB");
        SetText("nova vrednost");
        Answer({answer});
        W().acOKValue->trigger();
        EXPECT_EQ(AskedTexts(), QStringList{EditorTexts::cValueChanged});
        EXPECT_EQ(ActivePage(), W().tsList);
        EXPECT_EQ(ValueRows(definition), answer == mrYes ? 2 : 1);
    }
    // The loop ended with Yes, so the cursor should stand on the value just saved and not on the
    // default that was there before.
    TplPerObject* current = Values().CurrObject();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetFieldText("DEPEN107"), "0001");
    EXPECT_EQ(current->GetFieldText("APP__007"), "LAB");
    EXPECT_EQ(current->GetFieldText("VAL1_107"), "nova vrednost");
}

TEST_P(ValueEditorTest, ASecondDefaultIsRefusedTwice)
{
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("PRIVZETA", "1000", {{"0000"}, {"1000", "ADM"}}, &keys);
    // The list holds the default: save as default refuses at once.
    EditRow(ValueRow(keys[1]));
    Answer({});
    W().acSaveValueAsDefault->trigger();
    EXPECT_EQ(Errors(), QStringList{EditorTexts::cDefaultExists});
    EXPECT_EQ(ActivePage(), W().tsValue);
    // The refusal must come before anything is written: the row still depends on the user.
    EXPECT_EQ(StoredValue(keys[1], "DEPEN107"), "1000");
    W().acCancelValue->trigger();

    // The list does not hold it (another workstation stored it meanwhile):
    // the stored defaults are asked, and it is refused as well.
    const qint64 other = AddDefinition("PRIVZETA_DRUGA", "1000", {{"1000", "ADM"}});
    // The editor is opened before the other default is stored, so the window's list was loaded
    // without it.
    New();
    SetText("druga privzeta");
    // A separate list on the same database stands in for the other workstation; saving through it
    // does not pass through the window's own value list.
    TbpParamValue values(Provider());
    // The test is named as the owner of the new object and gives it back with ReleaseBy below. The
    // key is read before that, while the object is still held.
    TboParamValue* meanwhile = values.NewObject(this, *Definitions().CurrObject());
    meanwhile->SetParamValue("prva privzeta");
    meanwhile->SaveData();
    const qint64 stored = meanwhile->Key();
    meanwhile->ReleaseBy(this);
    Answer({});
    W().acSaveValueAsDefault->trigger();
    EXPECT_EQ(Errors(), QStringList{EditorTexts::cDefaultExists});
    EXPECT_EQ(StoredValue(stored, "STAT_107"), "1");
    EXPECT_EQ(ActivePage(), W().tsValue);
    // The two rows are the ADM value and the default stored meanwhile; the refused one added none.
    EXPECT_EQ(ValueRows(other), 2);
    EXPECT_EQ(ValueRows(definition), 2);
}

TEST_P(ValueEditorTest, DuplicateWarningShowsTheStoredValue)
{
    // In the first case 2500 characters do not fit the first text field, so the warning shows the
    // first cVal1Width of them and the continuation mark D. In the second, DA fits whole and the
    // mark is empty.
    struct TCase {
        const char* name;
        bool otherDefinition;  // the duplicate belongs to another definition of the same class and attribute
        QString text;
        QString shown;
        const char* cont;
    } cases[] = {
        {"a text that continues", false, QString(2500, QChar('x')), QString(Schema::cVal1Width, QChar('x')), "D"},
        {"a value of another definition", true, "DA", "DA", ""},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString attribute = QString("PODVOJENA_%1").arg(++n);
        std::vector<qint64> keys;
        TValueRow row{"1000", "ADM"};
        row.Text = c.text;
        qint64 owner = AddDefinition(attribute, "1000", {row}, &keys);
        // For the second case another definition with the same class and attribute is added,
        // without values. The new value is entered there while the duplicate sits under the first
        // definition.
        const qint64 edited = c.otherDefinition ? AddDefinition(attribute, "1000", {}) : owner;
        New();
        // The mask 1000 and the user ADM repeat the stored value, and that is what makes it a
        // duplicate. The text typed below differs and does not matter.
        Toggle(Checklist(), 0);
        TypeInto(Control<TIDBEdit>(W(), "dbeUSERDEF1"), "ADM");
        SetText("nova");
        Answer({});
        W().acOKValue->trigger();
        ASSERT_EQ(Asked().size(), 1u);
        EXPECT_EQ(Asked().front().Type, mtWarning);
        EXPECT_EQ(Asked().front().Message,
                  EditorRules::DuplicateWarningText(QString::number(keys[0]), c.shown, c.cont, QString::number(owner),
                                                    QString::number(edited)));
        // The word appears just when the duplicate belongs to another definition than the one
        // edited.
        EXPECT_EQ(Asked().front().Message.contains("NEKONSISTENTNA"), c.otherDefinition);
        EXPECT_EQ(ActivePage(), W().tsValue);
        EXPECT_EQ(ValueRows(edited), c.otherDefinition ? 0 : 1);
        W().acCancelValue->trigger();
    }
}

TEST_P(ValueEditorTest, DeletingTheLastOfThreePutsTheCursorOnTheSecond)
{
    std::vector<qint64> keys;
    AddDefinition("BRISI_ZADNJO", "1000", {{"0000"}, {"1000", "ADM"}, {"1000", "UPO"}}, &keys);
    // The codes are taken from the grid before any delete, because positions in it are what the
    // test is about; the order of keys is the order of creation.
    const QStringList codes = Column(Values(), "SIFRA107");
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        Values().SetCurrentIndex(2);
        Answer({answer});
        W().acDeleteValue->trigger();
        ASSERT_EQ(AskedTexts(), QStringList{EditorTexts::cDeleteValue});
        EXPECT_EQ(Asked().front().DefaultButton, mbNo);
        // Deleting keeps the row and sets STAT_107 to 0. After No it must still be 1, and the next
        // pass deletes the same value.
        EXPECT_EQ(StoredValue(codes[2].toLongLong(), "STAT_107"), answer == mrYes ? "0" : "1");
        EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(W(), "dbgParamValueList"));
    }
    EXPECT_EQ(Values().Count(), 2);
    // With index 2 gone the cursor has to move up to index 1, the last row left.
    EXPECT_EQ(Values().CurrObject()->GetFieldText("SIFRA107"), codes[1]);
}

// The default is the value with the mask 0000. The two others differ in what they depend on, a
// user and a workstation, and both must go after a single confirmation.
TEST_P(ValueEditorTest, DeleteAllButTheDefaultKeepsTheDefault)
{
    std::vector<qint64> keys;
    AddDefinition("BRISI_VSE", "1010", {{"0000"}, {"1000", "ADM"}, {"0010", "", "", "", "AMB-001"}}, &keys);
    Answer({mrYes});
    W().acDeleteAllValues->trigger();
    EXPECT_EQ(AskedTexts(), QStringList{EditorTexts::cDeleteAllValues});
    EXPECT_EQ(StoredValue(keys[0], "STAT_107"), "1");
    EXPECT_EQ(StoredValue(keys[1], "STAT_107"), "0");
    EXPECT_EQ(StoredValue(keys[2], "STAT_107"), "0");
    EXPECT_EQ(Column(Values(), "DEPEN107"), QStringList{"0000"});
}

TEST_P(ValueEditorTest, UserCodeShowsTheUsersName)
{
    AddDefinition("UPORABNIK", "1000", {});
    New();
    Toggle(Checklist(), 0);
    struct TCase {
        const char* code;
        QString shown;
    } cases[] = {{"ADM", "Administrator sistema"}, {"ZZZ", RS_UnknownUser}, {"", ""}, {"UPO", "Uporabnik brez pravic"}};
    // The codes are typed in turn into the same field, so each name must replace the one before:
    // the unknown-user text gives way to an empty label for an empty code, and that to a name
    // again.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.code);
        TypeInto(Control<TIDBEdit>(W(), "dbeUSERDEF1"), c.code);
        EXPECT_EQ(Control<QLabel>(W(), "lblZaUporabnika")->text(), c.shown);
    }
    // The typed code travels bound: the statement holds no code.
    for (const TStatementRecord& record : Provider().Monitor().Records())
        if (record.Sql.contains("USERDEF2 from osys.ISEC_USERS")) {
            // ZZZ was typed above, so it would turn up here if the code were written into the
            // statement; the single bound parameter carries it instead.
            EXPECT_FALSE(record.Sql.contains("ZZZ"));
            EXPECT_EQ(record.BoundCount, 1);
        }
}

TEST_P(ValueEditorTest, AnUnknownUserCodeOpensTheLookupThatFillsIt)
{
    // The look-up depends on this setting, so it is made before the editor opens.
    ApplySettings([](TSettingsQOR& s) { s.bParamValue_USERDEF2_FromCatalog = true; });
    AddDefinition("IZBIRA_UPORABNIKA", "1001", {});
    New();
    Toggle(Checklist(), 0);
    EXPECT_TRUE(Control<QToolButton>(W(), "btnLookupUser")->isVisible());
    struct TCase {
        const char* name;
        bool choose;
        const char* code;    // USERDEF1 afterwards
        const char* focus;   // the control focused afterwards
    } cases[] = {{"closed without OK", false, "QQ", "dbeUSERDEF1"}, {"UPO chosen", true, "UPO", "dbeValueAPP__007"}};
    // The application field must be visible to take the focus later, and it is shown only while
    // item 3 is checked.
    Toggle(Checklist(), 3);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* code = Control<TIDBEdit>(W(), "dbeUSERDEF1");
        TypeInto(code, "QQ");
        QStringList hidden;
        QString caption, windowCode;
        bool okEnabled = false;
        // The runner acts in place of the user when a dialog opens modally. It must be in place
        // before the focus moves, since that is what opens the look-up. It copies what it sees
        // into the locals above, which are checked after the dialog has closed. The cast to a
        // reference throws if some other dialog comes up.
        TModalRunnerGuard runner([&](TIDialogForm& dialog) {
            auto& lookup = dynamic_cast<TILookupUsersDialog&>(dialog);
            caption = lookup.Caption();
            windowCode = lookup.WindowCode();
            okEnabled = lookup.bbOK->isEnabled();
            for (int column = 0; column < lookup.dbgList->ColumnCount(); ++column)
                if (!lookup.dbgList->Column(column).Visible)
                    hidden << lookup.dbgList->Column(column).FieldName;
            if (c.choose && lookup.DataSet()->Locate("USERDEF1", "UPO"))
                lookup.AcceptCurrent();
            else
                lookup.reject();
        });
        // Leaving the code for the application field: no user has it.
        Control<TIDBEdit>(W(), "dbeValueAPP__007")->setFocus();
        // Lets the events set off by the focus change run before the results are read.
        QApplication::processEvents();
        EXPECT_EQ(caption, EditorTexts::cLookupUsersCaption);
        EXPECT_EQ(windowCode, "WUD04");
        EXPECT_TRUE(okEnabled);
        // The account fields have to be present in the list but not visible: a column that is
        // missing altogether fails here too.
        for (const char* field : {"USERPSWD", "USERACCC", "USERENAB", "USERADMI", "USERLACC"})
            EXPECT_TRUE(hidden.contains(field)) << field;
        // Closed without OK, the unknown QQ stays and the focus returns to the code. Once UPO is
        // chosen it replaces QQ, and the focus goes on to the application.
        EXPECT_EQ(Value()->GetFieldText("USERDEF1"), c.code);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused ? focused->objectName() : QString(), c.focus);
    }
}

TEST_P(ValueEditorTest, CancelOffersToSaveAChangedValue)
{
    std::vector<qint64> keys;
    AddDefinition("PREKLIC_VREDNOSTI", "1000", {{"0000"}}, &keys);
    // No runs first because Yes changes the row: after No it still holds vrednost, the text
    // AddDefinition gave it.
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        EditRow(0);
        SetText(answer == mrYes ? "shranjeno" : "zavrzeno");
        Answer({answer});
        W().acCancelValue->trigger();
        EXPECT_EQ(AskedTexts(), QStringList{EditorTexts::cValueChanged});
        // Saving is the preselected answer here, whereas the delete question preselects No.
        EXPECT_EQ(Asked().front().DefaultButton, mbYes);
        EXPECT_EQ(ActivePage(), W().tsList);
        EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), answer == mrYes ? "shranjeno" : "vrednost");
    }
}

TEST_P(ValueEditorTest, ADeletedValueOpensForViewingOnly)
{
    ApplySettings([](TSettingsQOR& s) { s.bShowDeletedValues = true; });
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("BRISANA_VREDNOST", "1000", {{"0000"}}, &keys);
    // The row is marked as deleted directly in the database, behind the window's back, so the
    // definition is shown again before its row is looked up.
    Provider().Execute("update osys.PR107PAR set STAT_107 = '0' where SIFRA107 = :K", {{":K", keys[0]}});
    ShowDefinition(definition);
    EditRow(ValueRow(keys[0]));
    EXPECT_FALSE(W().acOKValue->isEnabled());
    EXPECT_FALSE(W().acSaveValueAsDefault->isEnabled());
    EXPECT_TRUE(Control<QLabel>(W(), "lblParameterValueIsDeleted")->isVisible());
    SetText("ne sme se shraniti");
    // Yes is ready in case the window asks. If Cancel did offer to save, the text would reach the
    // row and the last check would fail along with the empty Asked.
    Answer({mrYes});
    W().acCancelValue->trigger();
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "vrednost");
}

INSTANTIATE_TEST_SUITE_P(Window, ValueEditorTest, AllEngines(), EngineTestName);

} // namespace
