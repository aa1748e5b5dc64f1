// The definition editor as a user drives it on the demo database: lowering
// the highest dependency, the counters, the class combo, saving with the
// values, a save that fails midway, cancel, new and delete.
#include "EditorFixture.h"

#include "DBControls.h"
#include "EditorRules.h"
#include "GridPresentation.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Drives the definition editor through the window's actions: a test adds a definition, with values
// where it needs them, opens it with Edit() or starts a new one with acNewDefinition, types into
// controls found by name and triggers OK or cancel. It then compares the controls, the lists and
// the rows stored in the database. Answers have to be set before the action that asks, and Edit()
// works on the current definition, the one AddDefinition leaves selected.
class DefinitionEditorTest : public EditorWindowTest {
protected:
    void Edit()
    {
        W().acEditDefinition->trigger();
        ASSERT_EQ(ActivePage(), W().tsDefinition);
    }
    QListWidget* Checklist() { return Control<QListWidget>(W(), "clbDEPEN007"); }
    // Unchecks and checks items until the checklist shows the mask.
    void CheckMask(const QString& mask)
    {
        // Items stand in the order of the mask's digits, and those that already match are left
        // alone: from 1111 to 0011 items 0 and 1 are toggled.
        for (int i = 0; i < 4; ++i)
            if (Checks(Checklist())[i] != mask[i])
                Toggle(Checklist(), i);
    }
};

TEST_P(DefinitionEditorTest, LoweringTheMaskAsksBeforeDeletingTheValuesAboveIt)
{
    // Above is meant in the order of the mask read as a number. With 0100, the value 0010 stays
    // although it uses a digit the definition no longer has, while 0110 and 1000 go; an equal mask
    // stays.
    struct TCase {
        const char* name;
        const char* lowered;
        std::vector<const char*> masks;
        std::vector<bool> deleted;  // per value, after Yes
    } cases[] = {
        {"1111 to 0011 with a 0100 value", "0011", {"0100", "0010", "0000"}, {true, false, false}},
        {"0010 is below 0100 and stays", "0100", {"0010", "1000", "0110", "0100"}, {false, true, true, false}},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TValueRow> rows;
        for (const char* mask : c.masks) {
            TValueRow row;
            row.Mask = mask;
            // A value gets the fields its mask digits call for: 0110 gets type U, organisation
            // 1007 and station AMB-001, and no user.
            row.User = mask[0] == '1' ? "ADM" : "";
            row.Type = mask[1] == '1' ? "U" : "";
            row.Organisation = mask[1] == '1' ? "1007" : "";
            row.Station = mask[2] == '1' ? "AMB-001" : "";
            rows.push_back(row);
        }
        std::vector<qint64> keys;
        const qint64 definition = AddDefinition(QString("ZNIZANJE_%1").arg(++n), "1111", rows, &keys);
        Edit();
        CheckMask(c.lowered);

        // No: nothing is saved and the editor stays open.
        Answer({mrNo});
        W().acOKDefinition->trigger();
        ASSERT_EQ(AskedTexts(), QStringList{EditorTexts::cInconsistentValuesQuestion});
        EXPECT_EQ(Asked().front().DefaultButton, mbYes);
        EXPECT_EQ(ActivePage(), W().tsDefinition);
        EXPECT_EQ(StoredDefinition(definition, "DEPEN007"), "1111");
        // The question comes before the delete, so after No the count is still that of the values
        // added.
        EXPECT_EQ(ActiveValuesOf(definition), int(keys.size()));

        // Yes: the values above the mask go, the rest is saved with the definition.
        Answer({mrYes});
        W().acOKDefinition->trigger();
        EXPECT_EQ(ActivePage(), W().tsList);
        EXPECT_EQ(StoredDefinition(definition, "DEPEN007"), c.lowered);
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(StoredValue(keys[i], "STAT_107"), c.deleted[i] ? "0" : "1") << c.masks[i];
        // The list still stands on the edited definition after the save.
        EXPECT_EQ(Definitions().CurrObject()->GetFieldText("SIFRA007"), QString::number(definition));
    }
}

TEST_P(DefinitionEditorTest, CountersFollowTheTypedLength)
{
    AddDefinition("STEVCI", "1000", {});
    Edit();
    // The maximum is 50 for the attribute and 100 for the short description; the lengths make the
    // counter use different Slovenian forms: 49 leaves one character, 98 two, 47 three and 45
    // five.
    struct TCase {
        const char* edit;
        const char* label;
        int length;
        const char* text;
    } cases[] = {
        {"dbeATTR_007", "labelAtributMaxCharsLeft", 50, "(dosežena maksimalna dolžina - 50 znakov)"},
        {"dbeATTR_007", "labelAtributMaxCharsLeft", 47, "(še največ 3 znaki)"},
        {"dbeATTR_007", "labelAtributMaxCharsLeft", 45, "(še največ 5 znakov)"},
        {"dbeATTR_007", "labelAtributMaxCharsLeft", 49, "(še največ en znak)"},
        {"dbeDESC_007", "labelShortDescMaxCharsLeft", 98, "(še največ dva znaka)"},
        {"dbeDESC_007", "labelShortDescMaxCharsLeft", 100, "(dosežena maksimalna dolžina - 100 znakov)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.length);
        auto* edit = Control<TIDBEdit>(W(), c.edit);
        // For 49, 52 letters are typed, the edit keeps 50 and the next line cuts them to 49, so
        // the counter must also follow a text set by code.
        TypeInto(edit, QString(c.length + 3, QChar('A')));  // the edit takes no more than its maximum
        edit->setText(edit->text().left(c.length));
        EXPECT_EQ(Control<QLabel>(W(), c.label)->text(), QString::fromUtf8(c.text));
    }
}

TEST_P(DefinitionEditorTest, ClassTypedInOtherCaseTakesTheSpellingOfTheList)
{
    AddDefinition("RAZRED_VNOS", "1000", {});
    // The first two are stored in another case than typed, the third just as typed.
    struct TCase {
        const char* typed;
        const char* stored;
    } cases[] = {{"nuv.recepti", "NUV.RECEPTI"}, {"Test.Urejanje", "TEST.UREJANJE"}, {"NUV.NOV_RAZRED", "NUV.NOV_RAZRED"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        W().acNewDefinition->trigger();
        auto* combo = Control<TIDBComboBox>(W(), "dbcbCLASS007");
        combo->setFocus();
        // Selected so that typing replaces whatever the combo already shows.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), c.typed);
        // Leaving the combo is what brings its text to the object; the events are then processed
        // before the object is read.
        Control<TIDBEdit>(W(), "dbeATTR_007")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(DefEditor().CurrParamDefinition()->GetFieldText("CLASS007"), c.stored);
        EXPECT_EQ(combo->currentText(), c.stored);
        // No drops the new definition, so the next case begins without it.
        Answer({mrNo});
        W().acCancelDefinition->trigger();
    }
}

TEST_P(DefinitionEditorTest, SavingWritesOnlyTheValuesWhoseColumnsChange)
{
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("SHRANI_VSE", "1111", {{"0000"}, {"1000", "ADM"}, {"0010", "", "", "", "AMB-001"}}, &keys);
    Edit();
    TypeInto(Control<TIDBEdit>(W(), "dbeDESC_007"), "Nov kratek opis");
    // Compared as a difference, since statements run before this OK must not count.
    const int updates = StatementsWith("update osys.PR107PAR");
    W().acOKDefinition->trigger();
    EXPECT_EQ(ActivePage(), W().tsList);
    EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "Nov kratek opis");
    // The values keep class and attribute: not one is written, no version moves.
    EXPECT_EQ(StatementsWith("update osys.PR107PAR") - updates, 0);
    for (qint64 key : keys)
        EXPECT_EQ(StoredValue(key, "VER__107"), "0") << key;
    // OK without any edit writes nothing at all.
    Edit();
    W().acOKDefinition->trigger();
    // The first save brought the version from 0 to 1; a second write would have made it 2.
    EXPECT_EQ(StoredDefinition(definition, "VER__007"), "1");
}

TEST_P(DefinitionEditorTest, ARenamedDefinitionTakesItsValuesAlong)
{
    std::vector<qint64> keys;
    AddDefinition("STARO_IME", "1000", {{"0000"}, {"1000", "ADM"}}, &keys);
    Edit();
    TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), "NOVO_IME");
    W().acOKDefinition->trigger();
    // The attribute is stored with the value too, so here, unlike with the description, the values
    // have to be written.
    for (qint64 key : keys)
        EXPECT_EQ(StoredValue(key, "ATTR_007"), "NOVO_IME");
}

TEST_P(DefinitionEditorTest, AFailedSaveChangesNoRowKeepsTheEditsAndSucceedsOnceMended)
{
    std::vector<qint64> keys;
    const qint64 definition =
        AddDefinition("PREKINJENO", "1111", {{"0000"}, {"1000", "ADM"}, {"0001", "", "", "", "", "NUV"}}, &keys);
    // Values are saved in list order: the third one breaks.
    const qint64 third = Column(Values(), "SIFRA107").at(2).toLongLong();
    // By the time the third value fails, the two before it have been through the save, so the test
    // shows that their changes are undone and not just that the save stops.
    BreakUpdatesOf(third);
    // Whole rows are kept, so a moved version or status would show as well as a changed name.
    std::vector<QString> before{StoredRow("KA007PAR", "SIFRA007", definition)};
    for (qint64 key : keys)
        before.push_back(StoredRow("PR107PAR", "SIFRA107", key));
    const QStringList listedValues = Column(Values(), "ATTR_007");

    Edit();
    TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), "POPRAVLJENO");
    Answer({});
    W().acOKDefinition->trigger();

    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked().front().Type, mtError);
    std::vector<QString> after{StoredRow("KA007PAR", "SIFRA007", definition)};
    for (qint64 key : keys)
        after.push_back(StoredRow("PR107PAR", "SIFRA107", key));
    EXPECT_EQ(after, before);
    EXPECT_EQ(ActivePage(), W().tsDefinition);
    EXPECT_EQ(Control<TIDBEdit>(W(), "dbeATTR_007")->text(), "POPRAVLJENO");
    // Still modified, or the second OK would find nothing to save.
    EXPECT_TRUE(DefEditor().CurrParamDefinition()->IsModified());
    // The values in the list must not keep the new name in memory after the failed save.
    EXPECT_EQ(Column(Values(), "ATTR_007"), listedValues);

    MendUpdates();
    Answer({});
    W().acOKDefinition->trigger();
    EXPECT_TRUE(Asked().empty()) << AskedTexts().join(" / ").toStdString();
    EXPECT_EQ(ActivePage(), W().tsList);
    EXPECT_EQ(StoredDefinition(definition, "ATTR_007"), "POPRAVLJENO");
    for (qint64 key : keys)
        EXPECT_EQ(StoredValue(key, "ATTR_007"), "POPRAVLJENO");
}

TEST_P(DefinitionEditorTest, CancelOffersToSaveChangesAndLeavesNoNewRow)
{
    AddDefinition("PREKLIC", "1000", {});
    auto definitionRows = [&] {
        int count = 0;
        // Counts rows of whatever status, so a new definition that was inserted and then marked
        // deleted would be noticed.
        Provider().Execute("select count(*) from osys.KA007PAR", {}, [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
        return count;
    };
    const int rows = definitionRows();
    struct TCase {
        const char* name;
        QString typed;
        bool asked;
    } cases[] = {{"unchanged new definition", "", false}, {"changed new definition, No", "NIKOLI_SHRANJENO", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        W().acNewDefinition->trigger();
        if (!c.typed.isEmpty())
            TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), c.typed);
        Answer({mrNo});
        W().acCancelDefinition->trigger();
        EXPECT_EQ(AskedTexts(), c.asked ? QStringList{EditorTexts::cDefinitionChanged} : QStringList{});
        if (c.asked) {
            EXPECT_EQ(Asked().front().DefaultButton, mbYes);
        }
        EXPECT_EQ(ActivePage(), W().tsList);
        EXPECT_EQ(definitionRows(), rows);
        // The editor lets go of the new object in both cases.
        EXPECT_EQ(DefEditor().CurrParamDefinition(), nullptr);
    }
}

TEST_P(DefinitionEditorTest, ANewDuplicateTurnsItsPartnerGreenAndItsClassIsPicked)
{
    const qint64 partner = AddDefinition("DVOJNIK", "1000", {});
    W().acNewDefinition->trigger();
    auto* combo = Control<TIDBComboBox>(W(), "dbcbCLASS007");
    combo->setFocus();
    QTest::keyClicks(combo->lineEdit(), "TEST.UREJANJE");
    TypeInto(Control<TIDBEdit>(W(), "dbeATTR_007"), "DVOJNIK");
    // Mask 0001 differs from the partner's 1000, so the pair is made by class and attribute,
    // whatever the mask.
    Toggle(Control<QListWidget>(W(), "clbDEPEN007"), 3);
    W().acOKDefinition->trigger();

    ASSERT_EQ(ActivePage(), W().tsList);
    TplPerObject* saved = Definitions().CurrObject();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetFieldText("ATTR_007"), "DVOJNIK");
    EXPECT_EQ(saved->GetFieldText("DEPEN007"), "0001");
    EXPECT_NE(saved->Key(), partner);
    EXPECT_EQ(Control<QComboBox>(W(), "cbClass007")->currentText(), "TEST.UREJANJE");
    // Both rows of the pair count two definitions: the grid paints them green.
    const QStringList attributes = Column(Definitions(), "ATTR_007");
    const QStringList counts = Column(Definitions(), "COUNTDISTINCTSIFRA007");
    int pair = 0;
    for (int row = 0; row < attributes.size(); ++row)
        if (attributes[row] == "DVOJNIK") {
            ++pair;
            EXPECT_EQ(counts[row], "2") << row;
        }
    // Guards the loop above, which would check nothing if no row matched.
    EXPECT_EQ(pair, 2);
}

TEST_P(DefinitionEditorTest, DeletingADefinitionDeletesItsValuesFirst)
{
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("BRISI_ME", "1111", {{"0000"}, {"1000", "ADM"}}, &keys);
    // No comes first, because Yes deletes the definition both rounds work on.
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        Answer({answer});
        W().acDeleteDefinition->trigger();
        ASSERT_EQ(AskedTexts(), QStringList{EditorTexts::cDeleteDefinition});
        // The default is No here, where the questions about saving default to Yes.
        EXPECT_EQ(Asked().front().DefaultButton, mbNo);
        const QString status = answer == mrYes ? "0" : "1";
        EXPECT_EQ(StoredDefinition(definition, "STAT_007"), status);
        for (qint64 key : keys)
            EXPECT_EQ(StoredValue(key, "STAT_107"), status);
        EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(W(), "dbgParamDefinitionList"));
    }
}

TEST_P(DefinitionEditorTest, ADeletedDefinitionOpensForViewingOnly)
{
    // Without this the list would leave out the deleted definition and there would be nothing to
    // open.
    ApplySettings([](TSettingsQOR& s) { s.bShowDeletedValues = true; });
    const qint64 definition = AddDefinition("SAMO_OGLED", "1000", {});
    // Marked straight in the table, past the window's own delete, and then shown again so that the
    // list has the new status.
    Provider().Execute("update osys.KA007PAR set STAT_007 = '0' where SIFRA007 = :K", {{":K", definition}});
    ShowDefinition(definition);
    Edit();
    EXPECT_FALSE(W().acOKDefinition->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(W(), "bbDefinitionOK")->isEnabled());
    EXPECT_TRUE(Control<QLabel>(W(), "lblParameterDefinitionIsDeleted")->isVisible());
    TypeInto(Control<TIDBEdit>(W(), "dbeDESC_007"), "Se ne shrani");
    // Leaving offers no save of a deleted definition.
    Answer({mrYes});
    W().acCancelDefinition->trigger();
    // Typing was possible and Yes was ready as the answer, so an offer to save would have been
    // accepted; none is made.
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(ActivePage(), W().tsList);
    EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "Preizkusni parameter");
}

INSTANTIATE_TEST_SUITE_P(Window, DefinitionEditorTest, AllEngines(), EngineTestName);

} // namespace
