// The environment dialog as the window opens it: its checks, the status
// panel, a second opening, cancel, and the applying value that follows a save.
#include "EditorFixture.h"

#include "ContextDialog.h"
#include "DelimitedTextViewer.h"
#include "EditorRules.h"
#include "Q77.h"
#include "Sifranti.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the environment dialog without a user: RunContextDialog installs a runner that fills the
// dialog in and clicks while acContext is still running, so the results are ready when trigger()
// returns. The tests then look at what the window kept, ListContext() and status panel 6, and at
// the value it marks as applying, SIFRA107ForContext(). The fixture sets the lookup object before
// the base SetUp and clears it after the base TearDown, so it is there for the whole of the base
// fixture's work.
class ContextDialogTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        // The lambda asks for the Q77 context when it is called, so the context is not fetched at
        // this point.
        SetSifrantiObject(std::make_unique<TdlSifranti>([]() -> TQ77Context& { return TQ77::Context(); }));
        EditorWindowTest::SetUp();
    }
    void TearDown() override
    {
        EditorWindowTest::TearDown();
        SetSifrantiObject(nullptr);
    }

    struct TFields {
        QString User, Unit, Station, App;
    };
    // Opens the environment dialog, records what it shows, types the fields
    // and presses OK (with `ok`) or cancels; a dialog still open after OK is
    // cancelled. Returns whether OK closed it.
    bool RunContextDialog(const TFields& typed, bool ok, TFields* shown = nullptr, QString* unitName = nullptr)
    {
        bool closedByOK = false;
        TModalRunnerGuard runner([&](TIDialogForm& form) {
            // The reference cast throws if some other form comes up in place of the environment
            // dialog.
            auto& dialog = dynamic_cast<TdlgContext&>(form);
            // Read before the fields are typed over, so these are the values the window opened the
            // dialog with.
            if (shown)
                *shown = {dialog.edUser->text(), dialog.siWorkingUnit->Code(), dialog.edWorkstation->text(),
                          dialog.edApplication->text()};
            if (unitName)
                *unitName = dialog.lWorkingUnit->text();
            if (!ok) {
                dialog.bbCancel->click();
                return;
            }
            dialog.edUser->setText(typed.User);
            dialog.siWorkingUnit->SetCode(typed.Unit);
            dialog.edWorkstation->setText(typed.Station);
            dialog.edApplication->setText(typed.App);
            dialog.bbOK->click();
            // A click on OK alone proves nothing, since a failed check leaves the dialog open;
            // both the closing and the OK result count.
            closedByOK = dialog.aiClosed && dialog.ModalResult() == 1;
            if (!dialog.aiClosed)
                dialog.reject();
        });
        W().acContext->trigger();
        return closedByOK;
    }
    QString UnitName(const QString& code)
    {
        // Stays empty if no unit has the code.
        QString name;
        Provider().Execute("select NAME_131 from osys.PR131SP0 where SIFRA131 = :C", {{":C", code}},
                           [&](const QSqlQuery& q) { name = q.value(0).toString(); });
        return name;
    }
    QString StatusText() { return W().StatusPanelText(6); }
};

TEST_P(ContextDialogTest, AFieldLeftEmptyOrAnUnknownUnitKeepsTheDialogOpenAndTheOldContext)
{
    // Four cases leave one field empty and the fifth fills them all, with a unit code that is not
    // found.
    struct TCase {
        const char* name;
        TFields typed;
        QString error;
    } cases[] = {
        {"no user", {"", "1007", "AMB-001", "NUV"}, "Polje Uporabnik ne sme biti prazno!"},
        {"no working unit", {"ADM", "", "AMB-001", "NUV"}, "Polje Delovna enota ne sme biti prazno!"},
        {"no workstation", {"ADM", "1007", "", "NUV"}, "Polje Postaja ne sme biti prazno!"},
        {"no application", {"ADM", "1007", "AMB-001", ""}, "Polje Aplikacija ne sme biti prazno!"},
        {"unknown working unit", {"ADM", "9999", "AMB-001", "NUV"}, EditorTexts::cUnknownWorkingUnit},
    };
    const QString before = StatusText();
    EXPECT_EQ(before, "Okolje ni definirano.");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Answer({});
        EXPECT_FALSE(RunContextDialog(c.typed, true));
        ASSERT_EQ(Asked().size(), 1u);
        EXPECT_EQ(Asked().front().Type, mtError);
        EXPECT_EQ(Asked().front().Message, c.error);
        // No context was set before, so a refused dialog must leave none behind.
        EXPECT_EQ(W().ListContext(), nullptr);
        EXPECT_EQ(StatusText(), before);
    }
}

TEST_P(ContextDialogTest, TheContextShowsInTheStatusBarAndOpensAgainWithItsFields)
{
    const TFields typed{"ADM", "1007", "AMB-001", "NUV"};
    ASSERT_TRUE(RunContextDialog(typed, true));
    // The panel shows the unit by name, not by the code 1007 that was typed.
    const QString expected = QStringList{"ADM", UnitName("1007"), "AMB-001", "NUV"}.join(", ");
    ASSERT_NE(W().ListContext(), nullptr);
    EXPECT_EQ(StatusText(), expected);
    EXPECT_GE(W().StatusPanelWidth(6), W().fontMetrics().horizontalAdvance(expected));

    // A second opening shows the context, the unit with its name; cancel keeps it.
    const TIContext* context = W().ListContext();
    TFields shown;
    QString name;
    // The empty fields are not typed: with ok false the runner cancels first.
    EXPECT_FALSE(RunContextDialog({}, false, &shown, &name));
    EXPECT_EQ(shown.User, typed.User);
    EXPECT_EQ(shown.Unit, typed.Unit);
    EXPECT_EQ(shown.Station, typed.Station);
    EXPECT_EQ(shown.App, typed.App);
    EXPECT_EQ(name, UnitName("1007"));
    // The same pointer, so cancel has not even put an equal context in its place.
    EXPECT_EQ(W().ListContext(), context);
    EXPECT_EQ(StatusText(), expected);

    // An unknown unit keeps the old context in force.
    Answer({});
    // User, station and application are new and filled in, so taking over the fields one by one
    // would show in the status text.
    EXPECT_FALSE(RunContextDialog({"UPO", "9999", "LAB-004", "LAB"}, true));
    EXPECT_EQ(W().ListContext(), context);
    EXPECT_EQ(StatusText(), expected);

    // Another context replaces it.
    ASSERT_TRUE(RunContextDialog({"UPO", "1014", "LAB-004", "LAB"}, true));
    EXPECT_EQ(StatusText(), QStringList({"UPO", UnitName("1014"), "LAB-004", "LAB"}).join(", "));
}

TEST_P(ContextDialogTest, TheApplyingValueFollowsASave)
{
    std::vector<qint64> keys;
    AddDefinition("OKOLJE", "1111", {{"0000"}, {"1000", "ADM"}}, &keys);
    ASSERT_TRUE(RunContextDialog({"ADM", "1007", "AMB-001", "NUV"}, true));
    // Both values fit ADM; mask 1000 is more specific than the default 0000, so the second key
    // applies.
    EXPECT_EQ(W().SIFRA107ForContext(), QString::number(keys[1]));

    // A more specific value for the user at this workstation takes over.
    W().acNewValue->trigger();
    auto* checklist = Control<QListWidget>(W(), "clbDEPEN107");
    // Items 0 and 2, user and workstation, give mask 1010.
    Toggle(checklist, 0);
    Toggle(checklist, 2);
    TypeInto(Control<QLineEdit>(W(), "dbeUSERDEF1"), "ADM");
    TypeInto(Control<QLineEdit>(W(), "dbeWKSID107"), "AMB-001");
    W().ValueEditor().frDelimitedTextViewer->Editor()->setPlainText("za postajo");
    W().acOKValue->trigger();
    ASSERT_EQ(ActivePage(), W().tsList);
    const QString saved = Values().CurrObject()->GetFieldText("SIFRA107");
    EXPECT_EQ(Values().CurrObject()->GetFieldText("DEPEN107"), "1010");
    EXPECT_EQ(W().SIFRA107ForContext(), saved);

    // Deleting it gives the mark back to the user's value.
    Answer({mrYes});
    W().acDeleteValue->trigger();
    // With 1010 gone, 1000 is again the most specific value left for ADM.
    EXPECT_EQ(W().SIFRA107ForContext(), QString::number(keys[1]));
}

INSTANTIATE_TEST_SUITE_P(Window, ContextDialogTest, AllEngines(), EngineTestName);

} // namespace
