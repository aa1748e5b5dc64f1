// Another administrator (a connection of its own) changes the row under an
// open editor: OK shows who, when and the newer texts, and each answer does
// what it says; deletes against a changed row delete nothing; a value created
// meanwhile is the duplicate the search warns about.
#include "EditorFixture.h"

#include "ConcurrentChange.h"
#include "DBControls.h"
#include "DelimitedTextViewer.h"
#include "EditorRules.h"
#include "Login.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Sets two connections against one row: the window opens it in an editor, a helper changes or
// deletes it through Other(), and the test then triggers OK or a delete with scripted answers.
// Conflicts() picks the conflict messages out of what was asked, and the stored columns show whose
// text won. The window has to load the row before the other side writes, or it would start from
// the newer row and meet no conflict.
const QString cOther = "UPORABNIK - Uporabnik brez pravic";

// The helpers load the row afresh through the second provider, so their own save meets no
// conflict, and release it under the same owner, this, that asked for it.
class ConcurrentEditTest : public EditorWindowTest {
protected:
    // Writes through the other connection as the demo's plain user; the
    // window's login is put back afterwards.
    void AsOther(const std::function<void(TplDatabaseProvider&)>& write)
    {
        // A copy, taken before the switch: the current login is set without naming a connection,
        // so it has to be put back, also after a failed write, before the window acts again.
        const TLoginRecord window = ILoginInfo();
        TLoginRecord other;
        other.UserName = "UPORABNIK";
        other.LoggedIn = true;
        Login::SetCurrent(other);
        try {
            write(Other());
        } catch (...) {
            Login::SetCurrent(window);
            throw;
        }
        Login::SetCurrent(window);
    }
    void OtherSavesValue(qint64 key, const QString& text, const QString& station = {})
    {
        AsOther([&](TplDatabaseProvider& p) {
            TbpParamValue values(p);
            auto* value = static_cast<TboParamValue*>(values.GetByCode(this, QString::number(key)));
            value->SetParamValue(text);
            // Without a station the column is left as it was, not blanked.
            if (!station.isEmpty())
                value->SetFieldText("WKSID107", station);
            value->SaveData();
            value->ReleaseBy(this);
        });
    }
    void OtherWritesDefinition(qint64 key, const char* field, const QString& text, bool remove = false)
    {
        AsOther([&](TplDatabaseProvider& p) {
            TbpParamDefinition definitions(p);
            TplPerObject* definition = definitions.GetByCode(this, QString::number(key));
            if (remove) {
                definition->DeleteObject();
            } else {
                definition->SetFieldText(field, text);
                definition->SaveData();
            }
            definition->ReleaseBy(this);
        });
    }
    void OtherDeletesValue(qint64 key)
    {
        AsOther([&](TplDatabaseProvider& p) {
            TbpParamValue values(p);
            TplPerObject* value = values.GetByCode(this, QString::number(key));
            // The row stays in the table with its text; the test that calls this reads STAT_107 as
            // 0 afterwards.
            value->DeleteObject();
            value->ReleaseBy(this);
        });
    }
    QString FrameText() { return ValEditor().frDelimitedTextViewer->GetProperEnteredText(); }
    void SetText(const QString& text) { ValEditor().frDelimitedTextViewer->Editor()->setPlainText(text); }
    void EditValueRow(int row)
    {
        Values().SetCurrentIndex(row);
        W().acEditValue->trigger();
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_EQ(ActivePage(), W().tsValue);
    }
    QStringList Conflicts()
    {
        // The common beginning covers both the changed (spremenil) and the deleted (pobrisal)
        // message, while other questions, such as a delete confirmation, are left out.
        QStringList texts;
        for (const TMessageRequest& request : Asked())
            if (request.Message.startsWith("Zapis je medtem"))
                texts << request.Message;
        return texts;
    }

};

TEST_P(ConcurrentEditTest, ValueEditorOffersEachChoiceAndWritesNothingUnasked)
{
    // Own text moja, newer text tuja. Yes keeps moja in the frame and the second OK stores it; No
    // puts tuja in the frame; Cancel leaves the editor on the row it first loaded, so the second
    // OK is refused again and tuja stays stored.
    struct TCase {
        const char* name;
        int answer;
        const char* frameAfter;  // what the frame shows after the answer
        const char* storedAfterNextOK;
        bool refusedAgain;  // the next OK meets the newer row again
    } cases[] = {
        {"ReapplyKeepsTheOwnTextOverTheNewerRow", mrYes, "moja", "moja", false},
        {"DropShowsTheNewerRow", mrNo, "tuja", "tuja", false},
        {"KeepEditingChangesNothing", mrCancel, "moja", "tuja", true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> keys;
        AddDefinition(QString("SOCASNO_%1").arg(++n), "0010", {{"0010", "", "", "", "AMB-001", "", "izvorna"}}, &keys);
        EditValueRow(0);
        SetText("moja");
        // Comes after the editor has loaded the row, and changes two columns so that the message
        // has both to list.
        OtherSavesValue(keys[0], "tuja", "LAB-004");

        Answer({c.answer});
        W().acOKValue->trigger();
        ASSERT_EQ(Conflicts().size(), 1);
        const QString message = Conflicts().front();
        EXPECT_TRUE(message.startsWith("Zapis je medtem spremenil uporabnik " + cOther + " (")) << message.toStdString();
        EXPECT_TRUE(message.contains(EditorTexts::cConflictValueRow.arg(keys[0])));
        EXPECT_TRUE(message.contains("  Vrednost: \"tuja\"\r\n")) << message.toStdString();
        EXPECT_TRUE(message.contains("  Postaja: \"LAB-004\"")) << message.toStdString();
        EXPECT_TRUE(message.endsWith(EditorTexts::cConflictEditChoices));
        // The second OK below relies on this: with no scripted answer the default is taken, which
        // keeps the editor open.
        EXPECT_EQ(Asked().back().DefaultButton, mbCancel);
        // Whatever the answer: nothing written, the editor stays open.
        EXPECT_EQ(ActivePage(), W().tsValue);
        EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "tuja");
        EXPECT_EQ(FrameText(), c.frameAfter);

        // The next OK with every question at its default button.
        Answer({});
        W().acOKValue->trigger();
        EXPECT_EQ(Conflicts().size(), c.refusedAgain ? 1 : 0);
        EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), c.storedAfterNextOK);
        // The other's change of the station survives whatever this editor wrote.
        EXPECT_EQ(StoredValue(keys[0], "WKSID107"), "LAB-004");
        Answer({mrNo});  // leaving: the question about unsaved edits is answered No
        // The first two cases have saved and returned to the list; after the repeated refusal the
        // editor is still open and has to be left here, or the next case could not start from the
        // list.
        if (ActivePage() == W().tsValue)
            W().acCancelValue->trigger();
        EXPECT_EQ(ActivePage(), W().tsList);
    }
}

TEST_P(ConcurrentEditTest, AValueDeletedMeanwhileIsNamedAndOpensForViewingOnly)
{
    std::vector<qint64> keys;
    AddDefinition("SOCASNO_BRISANA", "0010", {{"0010", "", "", "", "AMB-001", "", "izvorna"}}, &keys);
    EditValueRow(0);
    SetText("moja");
    OtherDeletesValue(keys[0]);
    // No asks for the newer row, and that row is a deleted one, so the editor stays open with OK
    // disabled.
    Answer({mrNo});
    W().acOKValue->trigger();
    ASSERT_EQ(Conflicts().size(), 1);
    EXPECT_TRUE(Conflicts().front().startsWith("Zapis je medtem pobrisal uporabnik " + cOther + " ("));
    EXPECT_EQ(ActivePage(), W().tsValue);
    EXPECT_FALSE(W().acOKValue->isEnabled());
    EXPECT_TRUE(Control<QLabel>(W(), "lblParameterValueIsDeleted")->isVisibleTo(W().tsValue));
    EXPECT_EQ(StoredValue(keys[0], "STAT_107"), "0");
    EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "izvorna");
}

TEST_P(ConcurrentEditTest, DefinitionEditorReappliesOverTheNewerDefinitionAndItsValues)
{
    // The definition editor watches the values as well as the definition: a change to either stops
    // the save, and the message names the row that changed, by the value's key or the
    // definition's.
    struct TCase {
        const char* name;
        bool valueChanged;  // the other changes a value of the definition, else the definition
    } cases[] = {{"DefinitionChanged", false}, {"ValueChanged", true}};
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> keys;
        const qint64 definition =
            AddDefinition(QString("SOCASNA_DEF_%1").arg(++n), "0010", {{"0010", "", "", "", "AMB-001", "", "izvorna"}}, &keys);
        W().acEditDefinition->trigger();
        ASSERT_EQ(ActivePage(), W().tsDefinition);
        // The other side leaves DESC_007 alone in both cases, so reapplying can keep both changes.
        TypeInto(Control<QLineEdit>(W(), "dbeDESC_007"), "moj opis");
        if (c.valueChanged)
            OtherSavesValue(keys[0], "tuja");
        else
            OtherWritesDefinition(definition, "DESCL007", "tuj dolgi opis");

        Answer({mrYes});
        W().acOKDefinition->trigger();
        ASSERT_EQ(Conflicts().size(), 1);
        const QString message = Conflicts().front();
        EXPECT_TRUE(message.contains(c.valueChanged ? EditorTexts::cConflictValueRow.arg(keys[0])
                                                    : EditorTexts::cConflictDefinitionRow.arg(definition)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.valueChanged ? "  Vrednost: \"tuja\"" : "  Opis: \"tuj dolgi opis\""))
            << message.toStdString();
        EXPECT_EQ(ActivePage(), W().tsDefinition);
        // Yes by itself saves nothing: the text given by AddDefinition is still stored while the
        // field shows moj opis.
        EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "Preizkusni parameter");
        EXPECT_EQ(Control<QLineEdit>(W(), "dbeDESC_007")->text(), "moj opis");

        Answer({});
        W().acOKDefinition->trigger();
        EXPECT_EQ(Conflicts(), QStringList());
        EXPECT_EQ(ActivePage(), W().tsList);
        EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "moj opis");
        // The other's texts are kept, not overwritten by the editor's older ones.
        EXPECT_EQ(StoredDefinition(definition, "DESCL007"), c.valueChanged ? "" : "tuj dolgi opis");
        EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), c.valueChanged ? "tuja" : "izvorna");
    }
}

TEST_P(ConcurrentEditTest, DefinitionEditorDropShowsTheNewerDefinition)
{
    const qint64 definition = AddDefinition("SOCASNA_DEF_ZAVRZI", "0010", {});
    W().acEditDefinition->trigger();
    TypeInto(Control<QLineEdit>(W(), "dbeDESC_007"), "moj opis");
    OtherWritesDefinition(definition, "DESC_007", "tuj opis");
    Answer({mrNo});
    W().acOKDefinition->trigger();
    ASSERT_EQ(Conflicts().size(), 1);
    EXPECT_TRUE(Conflicts().front().contains("  Kratek opis: \"tuj opis\""));
    EXPECT_EQ(ActivePage(), W().tsDefinition);
    EXPECT_EQ(Control<QLineEdit>(W(), "dbeDESC_007")->text(), "tuj opis");
    // The own edit is gone from the object as well, not just from the field.
    EXPECT_FALSE(DefEditor().CurrParamDefinition()->IsModified());
    EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "tuj opis");
}

TEST_P(ConcurrentEditTest, DeletesAgainstAChangedRowDeleteNothing)
{
    struct TCase {
        const char* name;
        QAction* TfmMainQOR::*action;
        bool definitionChanged;  // else the second value is changed
    } cases[] = {
        {"DeleteValue", &TfmMainQOR::acDeleteValue, false},
        {"DeleteAllButTheDefault", &TfmMainQOR::acDeleteAllValues, false},
        {"DeleteDefinitionWithItsValues", &TfmMainQOR::acDeleteDefinition, false},
        {"DeleteDefinitionChangedItself", &TfmMainQOR::acDeleteDefinition, true},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> keys;
        const qint64 definition = AddDefinition(QString("SOCASNO_BRISI_%1").arg(++n), "0010",
                                                {{"0000", "", "", "", "", "", "privzeta"},
                                                 {"0010", "", "", "", "AMB-001", "", "izvorna"}},
                                                &keys);
        // The row is found by key, as the list need not show values in the order they were added;
        // DeleteValue acts on this row.
        Values().SetCurrentIndex(ValueRow(keys[1]));
        if (c.definitionChanged)
            OtherWritesDefinition(definition, "DESC_007", "tuj opis");
        else
            OtherSavesValue(keys[1], "tuja");
        // Yes agrees to the delete, so what stops it is the conflict, reported last and as a
        // warning.
        Answer({mrYes});
        (W().*c.action)->trigger();
        ASSERT_EQ(Conflicts().size(), 1);
        EXPECT_TRUE(Conflicts().front().endsWith(EditorTexts::cConflictDeleteRefused));
        EXPECT_EQ(Asked().back().Type, mtWarning);
        // Both values are checked, though at most one was changed: a delete that got through the
        // unchanged default before meeting the changed row would fail here.
        for (qint64 key : keys)
            EXPECT_EQ(StoredValue(key, "STAT_107"), "1") << key;
        EXPECT_EQ(StoredDefinition(definition, "STAT_007"), "1");
        EXPECT_EQ(StoredValue(keys[1], "VAL1_107"), c.definitionChanged ? "izvorna" : "tuja");
    }
}

TEST_P(ConcurrentEditTest, AValueCreatedMeanwhileIsTheDuplicateTheSearchFinds)
{
    std::vector<qint64> keys;
    AddDefinition("SOCASNO_NOVA", "0010", {}, &keys);
    W().acNewValue->trigger();
    ASSERT_EQ(ActivePage(), W().tsValue);
    // Item 2 is the third position of the mask, which makes 0010, the mask the other side gives
    // its value below.
    Toggle(Control<QListWidget>(W(), "clbDEPEN107"), 2);
    TypeInto(Control<TIDBEdit>(W(), "dbeWKSID107"), "AMB-009");
    SetText("moja");
    qint64 theirs = 0;
    AsOther([&](TplDatabaseProvider& p) {
        TbpParamDefinition definitions(p);
        TbpParamValue values(p);
        // Loaded again by key through p, so that the new value is made from an object of the same
        // connection.
        TplPerObject* definition = definitions.GetByCode(this, ValEditor().CurrParamDefinition()->KeyText());
        TboParamValue* value = values.NewObject(this, *definition);
        // Mask and station equal what was typed in the editor while the texts differ, so the
        // duplicate is decided without the text.
        value->SetFieldText("DEPEN107", "0010");
        value->SetFieldText("WKSID107", "AMB-009");
        value->SetParamValue("tuja");
        value->SaveData();
        theirs = value->Key();
        value->ReleaseBy(this);
        definition->ReleaseBy(this);
    });
    // The default answer to the warning does not save: the editor stays and the definition has one
    // value, theirs.
    Answer({});
    W().acOKValue->trigger();
    const QString definition = ValEditor().CurrParamDefinition()->KeyText();
    EXPECT_EQ(AskedTexts(), QStringList{EditorRules::DuplicateWarningText(QString::number(theirs), "tuja", "",
                                                                          definition, definition)});
    EXPECT_EQ(ActivePage(), W().tsValue);
    EXPECT_EQ(ActiveValuesOf(ValEditor().CurrParamDefinition()->Key()), 1);
}

INSTANTIATE_TEST_SUITE_P(Window, ConcurrentEditTest, AllEngines(), EngineTestName);

} // namespace
