// The user look-up over the users of a database: its caption, window code,
// search fields, hidden password and account columns, and OK only with users.
#include "BaseForms.h"
#include "BoList.h"
#include "Brokers.h"
#include "DBGrid.h"
#include "DatabaseProvider.h"
#include "EditorRules.h"
#include "LookupUsersDialog.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs each test once per engine. Show opens the real dialog under a modal runner that copies its
// state into TShown, because the dialog is gone by the time the expectations run.
class LookupUsersDialogTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // schema would still be set up for a skipped engine.
        if (IsSkipped())
            return;
        Schema::Ensure(P());
    }
    void AddUser(const char* login, const char* code, const char* name)
    {
        // The password is stored non-empty on purpose: the check that USERPSWD reads as empty
        // would prove nothing on a blank column.
        P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD, USERACCC, USERENAB, USERADMI)\n"
                    "values (:N, :C, :F, 'skrivnost', 'STD', '1', '0')",
                    {{":N", login}, {":C", code}, {":F", name}});
    }
    struct TShown {
        bool OK = false;
        QString Caption, WindowCode;
        QStringList VisibleFields, SearchFields;
        QString SearchField;
        // Starts at -1 so that a grid without columns fails the expectation of width 0 instead of
        // passing by default.
        int IdWidth = -1;
    };
    // Shows the users as the value editor does; the runner records and picks the row `pick` (-1 cancels).
    TplPerObject* Show(TPlBoList* users, int pick, TShown& shown)
    {
        // The runner has to be in place before ShowLookupUsersDialog is called, since it is what
        // answers the dialog; the guard lasts until Show returns.
        TModalRunnerGuard runner([&](TIDialogForm& form) {
            // The cast to a reference throws std::bad_cast if some other form is shown, so a wrong
            // dialog cannot pass unnoticed.
            auto& dialog = dynamic_cast<TILookupUsersDialog&>(form);
            shown.OK = dialog.bbOK->isEnabled();
            shown.Caption = dialog.Caption();
            shown.WindowCode = dialog.WindowCode();
            // A column counts as visible only with a width above 0, so one hidden by zero width is
            // left out like one with Visible off.
            for (int column = 0; column < dialog.dbgList->ColumnCount(); ++column)
                if (dialog.dbgList->Column(column).Visible && dialog.dbgList->Column(column).Width > 0)
                    shown.VisibleFields << dialog.dbgList->Column(column).FieldName;
            if (dialog.dbgList->ColumnCount() > 0)
                shown.IdWidth = dialog.dbgList->Column(0).Width;
            for (int i = 0; i < dialog.cbSearchField->count(); ++i)
                shown.SearchFields << dialog.cbSearchField->itemText(i);
            shown.SearchField = dialog.cbSearchField->currentText();
            // A pick beyond the last row cancels as -1 does: with an empty table, pick 0 fails the
            // test 0 > 0 and the dialog is rejected.
            if (pick >= 0 && dialog.DataSet()->RecordCount() > pick) {
                dialog.DataSet()->SetCurrentRow(pick);
                dialog.AcceptCurrent();
            } else {
                dialog.reject();
            }
        });
        return ShowLookupUsersDialog(nullptr, users);
    }
};

TEST_P(LookupUsersDialogTest, AnEmptyUserTableLeavesOKDisabled)
{
    TbpCUser broker(P());
    TPlBoList* users = broker.SelectList(this, "1=1", "USERNAME");
    TShown shown;
    EXPECT_EQ(Show(users, 0, shown), nullptr);
    EXPECT_FALSE(shown.OK);
    EXPECT_EQ(shown.Caption, EditorTexts::cLookupUsersCaption);
    // The list was selected with this test as its holder, so the same pointer releases it.
    users->ReleaseBy(this);
}

TEST_P(LookupUsersDialogTest, UsersInNameOrderWithoutPasswordOrAccountColumns)
{
    // Inserted against name order: sorted by USERNAME, ANTON is row 0 and ZUPAN row 1, so picking
    // row 1 gives code ZUP only if the order holds.
    AddUser("ZUPAN", "ZUP", "Zala Zupan");
    AddUser("ANTON", "ANT", "Anton Novak");
    TbpCUser broker(P());
    TPlBoList* users = broker.SelectList(this, "1=1", "USERNAME");
    TShown shown;
    TplPerObject* chosen = Show(users, 1, shown);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetFieldText("USERDEF1"), "ZUP");
    EXPECT_TRUE(shown.OK);
    EXPECT_EQ(shown.WindowCode, "WUD04");
    EXPECT_EQ(shown.IdWidth, 0);
    EXPECT_EQ(shown.VisibleFields, QStringList({"USERNAME", "USERDEF1", "USERDEF2"}));
    EXPECT_FALSE(shown.SearchFields.contains("Opis"));
    for (const char* field : {"Ime", "Kratko ime", "Dolgo ime"})
        EXPECT_TRUE(shown.SearchFields.contains(field)) << field;
    EXPECT_EQ(shown.SearchField, "Ime");
    // The password never reaches the object.
    EXPECT_EQ(chosen->GetFieldText("USERPSWD"), "");
    // Released last, after the final read of chosen, which came from this list.
    users->ReleaseBy(this);
}

INSTANTIATE_TEST_SUITE_P(Engines, LookupUsersDialogTest, AllEngines(), EngineTestName);

} // namespace
