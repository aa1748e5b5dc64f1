/*
 * Drives a look-up dialog as a user would: keys go to its search box or its list while it runs
 * modally, then the modal result and the selected row are checked. The fixture owns the five-row
 * model and the dialog over it. A runner guard sends the keys from inside ShowModal, so it has to
 * be in place before that call. Expected rows count from 0 in model order.
 */
#include "ControlsFixtures.h"
#include "LookupList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The row order matters to the tests: MARKO stands before MAJA, so "ma" must stop at row 1 while
// "maj" goes on to row 2. The ids are one higher than the row numbers, so id 3 is row 2.
std::unique_ptr<QStandardItemModel> Users()
{
    return MakeRows({"USER__ID", "USERNAME", "USERDEF1", "USERDEF2"},
                    {{"1", "ADMIN", "ADM", "Administrator"},
                     {"2", "MARKO", "MKR", "Marko Novak"},
                     {"3", "MAJA", "MAJ", "Maja Kos"},
                     {"4", QString::fromUtf8("ČEBELAR"), "CEB", QString::fromUtf8("Čebelar Žan")},
                     {"5", "ZALA", "ZAL", "Zala Horvat"}});
}

class LookupListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FModel = Users();
        FDialog = ICreateForm<TdlgLookupList>();
        FDialog->SetModelList(FModel.get(), {{"USERNAME", "Ime", 100}, {"USERDEF1", "Kratko ime", 60},
                                             {"USERDEF2", "Dolgo ime", 150}});
        // A new dialog comes with search fields of its own, so they are dropped before the test's
        // three are added.
        FDialog->ClearSearchFields();
        FDialog->AddSearchField("Ime");
        FDialog->AddSearchField("Dolgo ime");
        // USER__ID is not among the columns set above, so its caption cannot lead to it and the
        // field is named as well.
        FDialog->AddSearchField("Šifra", "USER__ID");
    }
    // Shows the dialog; the keys go to the search box, then to the list.
    int Run(const QString& typed, const std::vector<Qt::Key>& keys, QWidget* keyTarget = nullptr)
    {
        // Has to live until ShowModal returns, because the keys are sent from within that call.
        TModalRunnerGuard runner([&](TIDialogForm&) {
            TypeText(FDialog->edSearch, typed);
            for (Qt::Key k : keys)
                QTest::keyClick(keyTarget ? keyTarget : FDialog->edSearch, k);
        });
        return FDialog->ShowModal();
    }
    // Declared before the dialog and so destroyed after it; the dialog is handed a bare pointer to
    // this model.
    std::unique_ptr<QStandardItemModel> FModel;
    TFormPtr<TdlgLookupList> FDialog;
};

TEST_F(LookupListTest, TypingSearchesEnterTakesTheRow)
{
    struct TCase {
        const char* name;
        QString field;
        QString typed;
        std::vector<Qt::Key> keys;
        int result;
        int row;
    } cases[] = {
        {"FirstMatchInListOrder", "Ime", "ma", {Qt::Key_Return}, 1, 1},
        {"LongerPrefix", "Ime", "maj", {Qt::Key_Enter}, 1, 2},
        {"SlovenianLetterIgnoringCase", "Ime", QString::fromUtf8("čeb"), {Qt::Key_Return}, 1, 3},
        {"OtherField", "Dolgo ime", "zala", {Qt::Key_Return}, 1, 4},
        {"FieldOfItsOwn", QString::fromUtf8("Šifra"), "3", {Qt::Key_Return}, 1, 2},
        {"ArrowsMoveTheList", "Ime", "adm", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 1, 2},
        {"NoMatchKeepsTheRow", "Ime", "xyz", {Qt::Key_Return}, 1, 0},
        {"Escape", "Ime", "mar", {Qt::Key_Escape}, 2, 1},
    };
    for (const TCase& c : cases) {
        // The cases share one dialog, so the cursor goes back to row 0. NoMatchKeepsTheRow depends
        // on it, and Escape shows the opposite: it returns 2 but leaves the cursor on row 1, which
        // "mar" had found.
        FDialog->DataSet()->SetCurrentRow(0);
        FDialog->edSearch->clear();
        FDialog->SetSearchField(c.field);
        EXPECT_EQ(Run(c.typed, c.keys), c.result) << c.name;
        EXPECT_EQ(FDialog->SelectedRow(), c.row) << c.name;
    }
}

TEST_F(LookupListTest, TypingInTheListContinuesTheSearch)
{
    FDialog->SetSearchField("Ime");
    TModalRunnerGuard runner([&](TIDialogForm&) {
        // The keys go to the list, yet the text must turn up in the search box.
        TypeText(FDialog->dbgList, "za");
        EXPECT_EQ(FDialog->edSearch->text(), "za");
        QTest::keyClick(FDialog->dbgList, Qt::Key_Backspace);
        QTest::keyClick(FDialog->dbgList, Qt::Key_Return);
    });
    EXPECT_EQ(FDialog->ShowModal(), 1);
    EXPECT_EQ(FDialog->SelectedRow(), 4);  // "z" still finds ZALA
}

TEST_F(LookupListTest, DoubleClickTakesTheRow)
{
    TModalRunnerGuard runner([&](TIDialogForm&) {
        // The list needs a real size and layout before visualRect can give the cell's place. That
        // rectangle is in viewport coordinates, so the viewport gets the click.
        FDialog->resize(500, 400);
        FDialog->show();
        const QModelIndex cell = FModel->index(3, 1);
        QTest::mouseDClick(FDialog->dbgList->viewport(), Qt::LeftButton, {}, FDialog->dbgList->visualRect(cell).center());
    });
    EXPECT_EQ(FDialog->ShowModal(), 1);
    EXPECT_EQ(FDialog->SelectedRow(), 3);
}

TEST_F(LookupListTest, EmptyListCannotBeConfirmed)
{
    auto empty = MakeRows({"USERNAME"}, {});
    FDialog->SetModelList(empty.get());
    EXPECT_FALSE(FDialog->bbOK->isEnabled());
    // Return must do nothing on an empty list; had it confirmed, the result would be 1 and not the
    // 2 that Escape gives.
    EXPECT_EQ(Run("", {Qt::Key_Return, Qt::Key_Escape}), 2);
    EXPECT_EQ(FDialog->SelectedRow(), -1);
    // Puts the fixture's model back before the local empty one is destroyed, since the dialog
    // lives longer.
    FDialog->SetModelList(FModel.get());
    EXPECT_TRUE(FDialog->bbOK->isEnabled());
}

TEST_F(LookupListTest, SearchFieldsCanBeAdjusted)
{
    // What a derived dialog does in its creation handler.
    auto dialog = ICreateForm<TdlgLookupList>();
    EXPECT_TRUE(dialog->HasSearchField("Opis"));
    dialog->RemoveSearchField("Opis");
    // "Ime" comes twice on purpose: the second call must not add another entry.
    for (const char* caption : {"Ime", "Kratko ime", "Dolgo ime", "Ime"})
        dialog->AddSearchField(caption);
    dialog->SetSearchField("Ime");
    EXPECT_FALSE(dialog->HasSearchField("Opis"));
    EXPECT_EQ(dialog->cbSearchField->count(), 4);  // "Šifra" and the three, each once
    EXPECT_EQ(dialog->cbSearchField->currentText(), "Ime");
    // The captions were added before there was a model; the columns given here tie "Ime" to
    // USERNAME, so the search finds MAJA at row 2 without the dialog being shown.
    dialog->SetModelList(FModel.get(), {{"USERNAME", "Ime", 100}, {"USERDEF2", "Dolgo ime", 150}});
    EXPECT_TRUE(dialog->Search("maja"));
    EXPECT_EQ(dialog->SelectedRow(), 2);
}

} // namespace
