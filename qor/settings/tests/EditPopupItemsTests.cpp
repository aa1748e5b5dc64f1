// The popup-items editor dialog TTdialogEditPopupItems.
#include "MessageDlg.h"
#include "dEditPopupItems.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The dialog is never shown here, so every value must be in place once the constructor returns.
// The width of 319 is also the one the AdjustWidth test expects to stay when the lines are short.
TEST(EditPopupItems, FormAsDesigned)
{
    TTdialogEditPopupItems dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("TdialogEditPopupItems"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Urejanje vrednosti za filter"));
    EXPECT_EQ(dialog.size(), QSize(319, 413));
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("memoPopupItems"), dialog.memoPopupItems);
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnOK"), dialog.btnOK);
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnCancel"), dialog.btnCancel);
    EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("&Shrani"));
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("&Prekliči"));
    // QDialog makes its push buttons auto-default unless told otherwise, so the flag has to be
    // cleared on both.
    for (QPushButton* button : {dialog.btnOK, dialog.btnCancel}) {
        EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus); // not a tab stop
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_EQ(dialog.memoPopupItems->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(dialog.memoPopupItems->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(EditPopupItems, ButtonsCloseTheDialog)
{
    TTdialogEditPopupItems dialog;
    dialog.show();
    // OK goes first because Rejected is 0, the result a new dialog starts with. After Accepted,
    // the Cancel click has to change the value to pass.
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.show();
    dialog.btnCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// One way of closing the open dialog and the code ShowModal must return for it.
struct TModalRow {
    const char* name;
    std::function<void(TTdialogEditPopupItems&)> close;
    int result;
};

TEST(EditPopupItems, ShowModalGivesTheInHouseResults)
{
    const TModalRow rows[] = {
        {"Shrani", [](TTdialogEditPopupItems& d) { d.btnOK->click(); }, mrOk},
        {"Prekliči", [](TTdialogEditPopupItems& d) { d.btnCancel->click(); }, mrCancel},
        {"Escape in the memo", [](TTdialogEditPopupItems& d) { QTest::keyClick(d.memoPopupItems, Qt::Key_Escape); }, mrCancel},
        {"close box", [](TTdialogEditPopupItems& d) { d.close(); }, mrCancel},
    };
    for (const TModalRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new form, so aiClosed cannot be left over from the row before.
        TFormPtr<TTdialogEditPopupItems> dialog = ICreateForm<TTdialogEditPopupItems>();
        // The guard has to live until ShowModal returns. The cast is valid because the only form
        // run modally in this scope is the editor created above.
        TModalRunnerGuard runner([&](TIDialogForm& form) {
            form.show();
            row.close(static_cast<TTdialogEditPopupItems&>(form));
        });
        EXPECT_EQ(dialog->ShowModal(), row.result);
        EXPECT_TRUE(dialog->aiClosed);
    }
}

struct TLayoutRow {
    const char* name;
    QSize size;
};

TEST(EditPopupItems, MemoFillsTheDialogAndButtonsStayCenteredAtTheBottom)
{
    const TLayoutRow rows[] = {
        {"design size", {319, 413}},
        {"wider", {600, 413}},
        {"odd width", {501, 300}},
        {"taller", {319, 800}},
    };
    for (const TLayoutRow& row : rows) {
        SCOPED_TRACE(row.name);
        TTdialogEditPopupItems dialog;
        dialog.show();
        // Qt holds back resize events for hidden widgets, so the dialog is shown first and the
        // layout follows the new size at once.
        dialog.resize(row.size);
        // Integer division fixes the centre for odd widths: 501 gives 250, so Cancel starts at 258
        // and OK ends 8 pixels left of 250.
        const int half = row.size.width() / 2;
        EXPECT_EQ(dialog.btnOK->x(), half - dialog.btnOK->width() - 8);
        EXPECT_EQ(dialog.btnCancel->x(), half + 8);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: at height 413
        // it is 404, leaving 8 free rows.
        EXPECT_EQ(dialog.btnOK->geometry().bottom(), row.size.height() - 1 - 8);
        EXPECT_EQ(dialog.btnCancel->y(), dialog.btnOK->y());
        const QRect memo = dialog.memoPopupItems->geometry();
        EXPECT_EQ(memo.topLeft(), QPoint(0, 0));
        EXPECT_EQ(memo.width(), row.size.width());
        EXPECT_EQ(memo.bottom() + 1, dialog.btnOK->y() - 8);
        // Nothing is clipped: the buttons show their whole text.
        for (QPushButton* button : {dialog.btnOK, dialog.btnCancel})
            EXPECT_GE(button->width(), button->sizeHint().width());
    }
}

struct TWidthRow {
    const char* name;
    QStringList lines;
    bool widens;
};

// Without a screen the limit is INT_MAX, so qMin in the caller keeps the text width.
int AvailableScreenWidth(const QWidget& widget)
{
    return widget.screen() ? widget.screen()->availableGeometry().width() : INT_MAX;
}

TEST(EditPopupItems, AdjustWidth)
{
    const TWidthRow rows[] = {
        {"no lines", {}, false},
        {"short lines", {"a", "bb", "ccc"}, false},
        {"a long line", {"a", QString(45, u'W'), "b"}, true},
        {"a line wider than the screen: as wide as the screen", {QString(300, u'W')}, true},
    };
    for (const TWidthRow& row : rows) {
        SCOPED_TRACE(row.name);
        TTdialogEditPopupItems dialog;
        dialog.SetLines(row.lines);
        dialog.AdjustWidth();
        int widest = 0;
        for (const QString& line : row.lines)
            widest = qMax(widest, QFontMetrics(dialog.memoPopupItems->font()).horizontalAdvance(line));
        // A text 700 pixels wide gives a dialog of 800, cut to the available width on a smaller
        // screen. Rows that don't widen keep the designed 319.
        EXPECT_EQ(dialog.width(), row.widens ? qMin(widest + 100, AvailableScreenWidth(dialog)) : 319);
        // The dialog is still hidden, so memo and buttons must follow the new width without
        // waiting for a show.
        EXPECT_EQ(dialog.memoPopupItems->width(), dialog.width());
        EXPECT_EQ(dialog.btnCancel->x(), dialog.width() / 2 + 8);
    }
}

// The editor hands lines over untouched, with blanks and empty lines. Trimming and dropping happen
// later, when the popup is rebuilt from them.
TEST(EditPopupItems, LinesKeepBlanksAndNothingIsQuoted)
{
    TTdialogEditPopupItems dialog;
    const QStringList lines = {" x ", "", "\"y\"", QStringLiteral("čžš")};
    dialog.SetLines(lines);
    EXPECT_EQ(dialog.Lines(), lines);
    EXPECT_EQ(dialog.memoPopupItems->toPlainText(), QStringLiteral(" x \n\n\"y\"\nčžš"));
}

} // namespace
