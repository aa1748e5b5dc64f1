/*
 * Binds edits, memos, labels and combo boxes to one field of a small item model and checks both
 * directions. Moving the current row or changing an item shows up in the control, and typed text
 * goes straight back to the item of the current row. The controls reach the model through a shared
 * data source, which holds the cursor. The last tests cover the background colour for focus and
 * read-only state, which depends on a global colour that they set and restore.
 */
#include "ReadOnlyLook.h"
#include "Colors.h"
#include "ControlsFixtures.h"
#include "DBControls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DBControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row 0 has a value in each field, one of them with a Windows line break; row 1 is mostly
        // empty, so a row change is visible in the controls.
        FModel = MakeRows({"SIFRA107", "USERDEF1", "APP__007", "DESCL007", "TIP__X31"},
                          {{"1", "ADM", "QOR", "Prva\r\nvrstica", "U"}, {"2", "", "", "", "N"}});
        FSource.SetModel(FModel.get());
    }
    // The result is dereferenced unchecked, which holds once SetUp has given the source a model.
    IDataSetView& Ds() { return *FSource.DataSet(); }
    std::unique_ptr<QStandardItemModel> FModel;
    // Declared after the model, so it is destroyed before it.
    TDataSource FSource;
};

TEST_F(DBControlsTest, EditShowsTheCurrentRowAndWritesTypedTextBack)
{
    TIDBEdit edit;
    edit.SetDataSource(&FSource);
    edit.SetDataField("USERDEF1");
    EXPECT_EQ(edit.text(), "ADM");
    Ds().SetCurrentRow(1);
    EXPECT_EQ(edit.text(), "");
    TypeText(&edit, "mkr");
    // Each key is written at once; the edit need not lose the focus first.
    EXPECT_EQ(FModel->item(1, 1)->text(), "mkr");
    FModel->item(1, 1)->setText("ZUN");  // changed elsewhere
    EXPECT_EQ(edit.text(), "ZUN");
    Ds().SetCurrentRow(0);
    EXPECT_EQ(edit.text(), "ADM");
}

TEST_F(DBControlsTest, EditLimits)
{
    struct TCase {
        const char* name;
        TEditCharCase charCase;
        int maxLength;
        QString typed;
        // Case is changed before the text is stored, also for letters beyond ASCII. The length
        // limit of 3 lets "abcdef" through as "ABC".
        QString stored;
    } cases[] = {
        {"Plain", TEditCharCase::Normal, 50, QString::fromUtf8("ab č"), QString::fromUtf8("ab č")},
        {"UpperCase", TEditCharCase::UpperCase, 3, QString::fromUtf8("qčr"), QString::fromUtf8("QČR")},
        {"MaxLength", TEditCharCase::UpperCase, 3, "abcdef", "ABC"},
        {"LowerCase", TEditCharCase::LowerCase, 10, "ABC", "abc"},
    };
    for (const TCase& c : cases) {
        TIDBEdit edit;
        edit.SetDataSource(&FSource);
        edit.SetDataField("APP__007");
        edit.SetCharCase(c.charCase);
        edit.setMaxLength(c.maxLength);
        edit.clear();
        // The item is emptied as well, so text from the previous case neither shows up nor uses up
        // the length limit.
        FModel->item(0, 2)->setText("");
        TypeText(&edit, c.typed);
        EXPECT_EQ(FModel->item(0, 2)->text(), c.stored) << c.name;
        EXPECT_EQ(edit.text(), c.stored) << c.name;
    }
}

TEST_F(DBControlsTest, ReadOnlyEditAndUnboundEditWriteNothing)
{
    TIDBEdit edit;
    edit.SetDataSource(&FSource);
    edit.SetDataField("USERDEF1");
    edit.setReadOnly(true);
    TypeText(&edit, "X");
    EXPECT_EQ(FModel->item(0, 1)->text(), "ADM");

    TIDBEdit unknown;
    unknown.SetDataSource(&FSource);
    // The model has no such field, so the edit has nothing to bind to.
    unknown.SetDataField("NIMA");
    TypeText(&unknown, "X");
    EXPECT_EQ(unknown.text(), "");  // nothing to write to: shows what the field holds
}

TEST_F(DBControlsTest, MemoKeepsTheStoredLineBreaks)
{
    TIDBMemo memo;
    memo.SetDataSource(&FSource);
    memo.SetDataField("DESCL007");
    // The text widget works with single line feeds, while Text() gives the stored form with
    // carriage returns.
    EXPECT_EQ(memo.toPlainText(), "Prva\nvrstica");
    EXPECT_EQ(memo.Text(), "Prva\r\nvrstica");
    // Typing starts where the cursor is, so it is moved behind the existing text first.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Return);
    TypeText(&memo, "druga");
    // The line break typed just now is stored in the same two-character form as the old one.
    EXPECT_EQ(FModel->item(0, 3)->text(), "Prva\r\nvrstica\r\ndruga");
    Ds().SetCurrentRow(1);
    EXPECT_EQ(memo.toPlainText(), "");
}

TEST_F(DBControlsTest, LabelAndCombo)
{
    TIDBText label;
    label.SetDataSource(&FSource);
    label.SetDataField("SIFRA107");
    TIDBComboBox combo;
    combo.addItems({"U", "N"});
    combo.SetDataSource(&FSource);
    combo.SetDataField("TIP__X31");
    EXPECT_EQ(label.text(), "1");
    EXPECT_EQ(combo.currentText(), "U");
    Ds().SetCurrentRow(1);
    EXPECT_EQ(label.text(), "2");
    EXPECT_EQ(combo.currentText(), "N");
    FModel->item(1, 4)->setText("X");  // not among the items
    EXPECT_EQ(combo.currentIndex(), -1);

    // Setting the index from code does not emit activated(), which Qt keeps for the user, so the
    // signal is sent by hand.
    combo.setCurrentIndex(0);
    Q_EMIT combo.activated(0);  // the user's choice
    EXPECT_EQ(FModel->item(1, 4)->text(), "U");

    combo.SetEditable(true);
    // The line edit still holds "U", and without clearing it the result would be "UZ". An editable
    // combo also stores text that is not among its items.
    combo.lineEdit()->clear();
    TypeText(combo.lineEdit(), "Z");
    EXPECT_EQ(FModel->item(1, 4)->text(), "Z");
}

TEST_F(DBControlsTest, FocusedEditsTakeTheFocusColour)
{
    const TColor saved = aiClFocus;
    aiClFocus = RGBColor(10, 20, 30);
    TIDBEdit edit;
    TIDBMemo memo;
    const QColor before = edit.palette().color(QPalette::Active, QPalette::Base);
    // Focus events are sent directly, so the test does not depend on a window really getting the
    // focus.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    for (QWidget* w : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), QColor(10, 20, 30));
        QApplication::sendEvent(w, &out);
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), before);
    }
    // The focus colour can be switched off for one control; the global colour stays set.
    edit.FocusColor()->SetEnabled(false);
    QApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Base), before);
    aiClFocus = saved;
}

// A read-only edit or memo is only looked at: it stands on the window's colour
// and takes no focus colour; made editable again it is white as before.
TEST_F(DBControlsTest, ReadOnlyControlsLookReadOnly)
{
    const TColor saved = aiClFocus;
    aiClFocus = RGBColor(10, 20, 30);
    TIDBEdit edit;
    TIDBMemo memo;
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    for (QWidget* w : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
        // The editable colour is read before the switch, to be compared after the control is made
        // editable again.
        const QColor editable = w->palette().color(QPalette::Active, QPalette::Base);
        ShowReadOnly(w, true);
        EXPECT_TRUE(IsReadOnlyControl(w));
        const QColor window = w->palette().color(QPalette::Active, QPalette::Window);
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), window);
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), window);
        QApplication::sendEvent(w, &out);
        ShowReadOnly(w, false);
        EXPECT_FALSE(IsReadOnlyControl(w));
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), editable);
        // The focus colour works again, so the read-only state left nothing behind.
        QApplication::sendEvent(w, &in);
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), QColor(10, 20, 30));
        QApplication::sendEvent(w, &out);
    }
    aiClFocus = saved;
}

} // namespace
