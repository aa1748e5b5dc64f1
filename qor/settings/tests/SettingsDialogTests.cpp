// The settings dialog TdialogSettingsQOR and ShowSettingsDialog.
#include "Colors.h"
#include "MessageDlg.h"
#include "SettingsStore.h"
#include "SettingsTestUtil.h"
#include "dSettingsQor.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using SettingsTestUtil::ReadBytes;
using SettingsTestUtil::SectionText;

// No message box may open while a test runs: any message fails the test instead of blocking it.
class SettingsDialogTest : public ::testing::Test
{
protected:
    // A new fixture is made for each test, so the guard covers the whole test and goes with it.
    // Returning mrCancel lets the code under test carry on, and the recorded failure shows which
    // message came up.
    TMessageResponderGuard FNoMessages{[](const TMessageRequest& request) {
        ADD_FAILURE() << "unexpected message: " << request.Message.toStdString();
        return mrCancel;
    }};
};

// Makes a finished dialog without a parent, owned by the returned pointer. Tests that run through
// rows take a new one per row, so nothing set in one row reaches the next.
TFormPtr<TdialogSettingsQOR> NewDialog()
{
    return ICreateForm<TdialogSettingsQOR>(nullptr);
}

// --- The form -------------------------------------------------------------------------------

struct TControlRow {
    // Read from the dialog's member. The lookup by object name must lead to this same widget.
    QWidget* member;
    const char* name;
    const char* text; // nullptr: no caption to check
    // The state once the dialog itself is shown. Hidden controls still exist and still carry their
    // setting.
    bool visible;
};

TEST_F(SettingsDialogTest, FormHoldsEveryControlByNameWithItsCaption)
{
    TFormPtr<TdialogSettingsQOR> d = NewDialog();
    // The table holds pointers into this one dialog, so the dialog is made first and must outlive
    // the table.
    const TControlRow rows[] = {
        {d->lblSplosno, "lblSplosno", "Splošno", true},
        {d->cbEscapeShortcut, "cbEscapeShortcut", "tipka Escape za Prekliči oz. Izhod", true},
        {d->btnMemoFont, "btnMemoFont", "Font za memo polja", true},
        {d->memoSample, "memoSample", nullptr, true},
        {d->lblParamList, "lblParamList", "Seznam (definicij in vrednosti) parametrov", true},
        {d->cbParamList_noTabStop_Buttons, "cbParamList_noTabStop_Buttons", "Brez TabStop na vseh gumbih", true},
        {d->cbParamList_noTabStop_Filters, "cbParamList_noTabStop_Filters", "Brez TabStop na vseh filtrirnih poljih", true},
        {d->cbParamList_Filter_UseShortcut, "cbParamList_Filter_UseShortcut",
         "Fokusiranje filtrirnih polj z bližnjicami Ctrl+1 do Ctrl+8 in Ctrl+Num1 do Ctrl+Num9", true},
        {d->cbParamList_Filter_PopupMRU, "cbParamList_Filter_PopupMRU",
         "Popup menu z zadnjimi uporabljenimi vrednostmi za filter", true},
        {d->cbParamList_AutoLocate_Value_For_Computer, "cbParamList_AutoLocate_Value_For_Computer",
         "Samodejno se pozicioniraj na vrednost za postajo", true},
        {d->cbParamList_noTabStop_RazredInAtributi, "cbParamList_noTabStop_RazredInAtributi",
         "Brez TabStop za (combobox) Razred in (listbox) Atributi", true},
        {d->cbParamList_RazredInAtributi_UseShortcut, "cbParamList_RazredInAtributi_UseShortcut",
         "Fokusiranje: Ctrl+R za \"Razred\", in Ctrl+T za \"Atributi\"", true},
        {d->cbParamList_TitleGradientOnSortColumn, "cbParamList_TitleGradientOnSortColumn",
         "Barvni indikator na naslovu stolpca, po katerem se sortira", true},
        {d->lblBarva, "lblBarva", "Barva:", true},
        {d->pnlSelectedColor, "pnlSelectedColor", nullptr, true},
        {d->labelColorHex, "labelColorHex", nullptr, true},
        {d->btnCustomColor, "btnCustomColor", nullptr, true},
        {d->btnResetColor, "btnResetColor", "R", true},
        {d->lblValuePreview, "lblValuePreview", "Predogled vrednosti: ", true},
        {d->lblValuePreviewLinesVisible, "lblValuePreviewLinesVisible", "Število prikazanih vrstic (1-5):", true},
        {d->seParamList_MemoValuePreview_LinesVisible, "seParamList_MemoValuePreview_LinesVisible", nullptr, true},
        {d->cbParamList_MemoValuePreview_WordWrap, "cbParamList_MemoValuePreview_WordWrap", "Prelom vrstice", true},
        {d->lblParamDefinition, "lblParamDefinition", "Definicija parametra", true},
        {d->cbParamDefinition_noTabStop_Buttons, "cbParamDefinition_noTabStop_Buttons", "Brez TabStop na vseh gumbih", true},
        {d->cbParamDefinition_FillApplicationWithDefault, "cbParamDefinition_FillApplicationWithDefault",
         "Za novo definicijo napolni \"Aplikacija\" z", true},
        {d->editParamDefinition_DefaultApplication, "editParamDefinition_DefaultApplication", "APPL", true},
        {d->lblParamValue, "lblParamValue", "Vrednost parametra", true},
        {d->cbParamValue_noTabStop_Buttons, "cbParamValue_noTabStop_Buttons", "Brez TabStop na vseh gumbih", true},
        {d->cbParamValue_FillApplicationWithDefault, "cbParamValue_FillApplicationWithDefault",
         "Za novo vrednost napolni \"Aplikacija\" z", true},
        {d->editParamValue_DefaultApplication, "editParamValue_DefaultApplication", "APPL", true},
        {d->cbParamValue_SelectOrgNodeForOrgType, "cbParamValue_SelectOrgNodeForOrgType",
         "Za novo vrednost pri 'Tip. org.' izberi 'Organization Node'", true},
        {d->cbParamValue_USERDEF2_UppercaseOnly, "cbParamValue_USERDEF2_UppercaseOnly",
         "Za kratko oznako uporabnika dovoli samo velike črke", true},
        {d->cbParamValue_USERDEF2_FromCatalog, "cbParamValue_USERDEF2_FromCatalog", "Uporabnika izberi iz šifranta", true},
        {d->cbParamValue_ConfirmationDialog, "cbParamValue_ConfirmationDialog",
         "Potrditveni dialog za shranjevanje ob kliku na OK", true},
        {d->btnOK, "btnOK", "&Shrani", true},
        {d->btnCancel, "btnCancel", "&Prekliči", true},
        {d->cbHide_OpisPomenParametra, "cbHide_OpisPomenParametra", "skrij polje \"Opis, pomen parametra\"", false},
        {d->cbFocusRect, "cbFocusRect", "Focus Rect na aktivni komponenti", false},
        {d->cbShowDeletedValues, "cbShowDeletedValues", "prikaži izbrisane vrednosti", false},
        {d->lblBarvaDeleted, "lblBarvaDeleted", "Barva:", false},
        {d->pnlSelectedColorDeleted, "pnlSelectedColorDeleted", nullptr, false},
        {d->labelColorHexDeleted, "labelColorHexDeleted", nullptr, false},
        {d->btnCustomColorDeleted, "btnCustomColorDeleted", nullptr, false},
        {d->btnResetColorDeleted, "btnResetColorDeleted", "R", false},
        {d->btnLocateINI, "btnLocateINI", "Odpri lokacijo z INI datoteko", false},
        {d->btnOpenINI, "btnOpenINI", "Odpri INI datoteko", false},
        {d->btnSaveAndOpenINI, "btnSaveAndOpenINI", "Shrani in odpri INI datoteko", false},
        {d->laVisibleInDEBUGOnly, "laVisibleInDEBUGOnly", "visible in DEBUG only", false},
    };
    // Child widgets count as visible only while their window is, so without this every row
    // expecting true would fail.
    d->show();
    for (const TControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.member, nullptr);
        EXPECT_EQ(d->findChild<QWidget*>(QLatin1String(row.name)), row.member);
        if (row.text) {
            // Labels, buttons, check boxes and edit boxes share no base class with a text
            // function, but each has a "text" property, so one line serves them all.
            EXPECT_EQ(row.member->property("text").toString(), QString::fromUtf8(row.text));
        }
        EXPECT_EQ(row.member->isVisible(), row.visible);
    }
}

TEST_F(SettingsDialogTest, FormSettings)
{
    TFormPtr<TdialogSettingsQOR> d = NewDialog();
    EXPECT_EQ(d->objectName(), QStringLiteral("dialogSettingsQOR"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("QOR nastavitve"));
    // The size is fixed here because the layout test below checks the geometry of the controls
    // within it.
    EXPECT_EQ(d->size(), QSize(635, 730));
    EXPECT_EQ(d->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(d->font().pointSize(), 8);
    EXPECT_TRUE(d->KeyPreview());
    // The flag is off, yet Escape closes this dialog: EscapeClosesWhateverTheEscapeSetting checks
    // that separately.
    EXPECT_FALSE(d->aiEscIsClose);
    // This range is what keeps line counts from the file within 1 to 5 when they are copied in.
    EXPECT_EQ(d->seParamList_MemoValuePreview_LinesVisible->minimum(), 1);
    EXPECT_EQ(d->seParamList_MemoValuePreview_LinesVisible->maximum(), 5);
    for (QLineEdit* box : {d->editParamDefinition_DefaultApplication, d->editParamValue_DefaultApplication})
        EXPECT_EQ(box->width(), 50);
    // Both buttons are left out of the tab order but still react to a click.
    for (QPushButton* button : {d->btnOK, d->btnCancel})
        EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus) << button->objectName().toStdString();
    // The sample contains the letters with carons and strokes, so a font that lacks them is
    // noticed when it is chosen.
    EXPECT_EQ(d->memoSample->toPlainText(), QStringLiteral("0123456789   čžšćđ   ČŽŠĆĐ\n"
                                                           "abcdefghijklmnopqrstuvwxyz\n"
                                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    for (QLabel* heading : {d->lblSplosno, d->lblParamList, d->lblParamDefinition, d->lblParamValue})
        EXPECT_TRUE(heading->font().bold()) << heading->objectName().toStdString();
    EXPECT_EQ(d->laVisibleInDEBUGOnly->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(d->FontDialog1, nullptr);
    EXPECT_NE(d->ColorDialogSettings, nullptr);
}

TEST_F(SettingsDialogTest, NothingIsClippedAndNothingOverlaps)
{
    TFormPtr<TdialogSettingsQOR> d = NewDialog();
    d->show();
    QList<QWidget*> shown;
    // Only direct children share the dialog's coordinates. Deeper ones, such as the edit field
    // inside the spin box, lie within their parent and would be reported as overlapping. Windows
    // of their own, such as the pickers, are left out.
    for (QWidget* w : d->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->isWindow())
            shown.append(w);
    // With an empty or short list the loops below would pass without checking much.
    ASSERT_GT(shown.size(), 30);
    for (QWidget* w : shown) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(d->rect().contains(w->geometry())) << "outside the dialog";
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w)) {
            // A label or check box narrower than its size hint would cut its caption. For the
            // height the smaller minimum hint is enough.
            EXPECT_GE(w->width(), w->sizeHint().width()) << "text cut off";
            EXPECT_GE(w->height(), w->minimumSizeHint().height());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // A push button's size hint holds a minimum width that the small "R" need not have.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8) << "text cut off";
            // The button must hold its text plus 8 pixels in width and one line plus 4 pixels in
            // height.
            EXPECT_GE(button->height(), button->fontMetrics().height() + 4);
        }
        for (QWidget* other : shown) {
            if (other != w) {
                // Rectangles that only touch do not intersect, so controls may stand directly side
                // by side.
                EXPECT_FALSE(w->geometry().intersects(other->geometry())) << other->objectName().toStdString();
            }
        }
    }
}

// --- The colour sample ---------------------------------------------------------------------

struct TColorRow {
    const char* name;
    TColor color;
    const char* text;
};

TEST_F(SettingsDialogTest, ColorSampleShowsTheStandardNameOrDollarHex)
{
    // A TColor keeps red in the low byte and blue in the high one, and the hex text shows the
    // number as it is. So 9228020 reads $8CCEF4, blue first, and 254 is padded to $0000FE. A
    // colour with a standard name shows the name, which makes 255 clRed but leaves 254 as a
    // number.
    const TColorRow rows[] = {
        {"red is the low byte", 255, "clRed"},
        {"blue is the high byte", 0xFF0000, "clBlue"},
        {"black", 0, "clBlack"},
        {"white", 0xFFFFFF, "clWhite"},
        {"deleted-row default gray", 8421504, "clGray"},
        {"a system colour by its name", clBtnFace, "clBtnFace"},
        {"gradient default", 9228020, "$8CCEF4"},
        {"one below pure red", 254, "$0000FE"},
        {"blue first, red last", 0x123456, "$123456"},
        {"red and a bit of green", 0x0001FF, "$0001FF"},
    };
    for (const TColorRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ColorSampleText(row.color), QString::fromLatin1(row.text));
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        // The function was checked alone above; from here on the dialog must show the same text
        // and paint the sample in the same colour.
        d->SetGradientEndColor(row.color);
        EXPECT_EQ(d->GradientEndColor(), row.color);
        EXPECT_EQ(d->labelColorHex->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(d->pnlSelectedColor->palette().color(QPalette::Window), ColorToQColor(row.color));
        // The text lies on the sample, so its colour is worked out from the sample's. ColorToRGB
        // comes first because a system colour such as clBtnFace is an index and not a colour
        // value.
        EXPECT_EQ(d->labelColorHex->palette().color(QPalette::WindowText),
                  ColorToQColor(NearColor(ColorToRGB(row.color), 150, 0.5, 0.3)));
        // The deleted-row colour has its own sample and leaves the gradient's alone.
        d->SetDeletedValuesColor(row.color);
        EXPECT_EQ(d->DeletedValuesColor(), row.color);
        EXPECT_EQ(d->labelColorHexDeleted->text(), QString::fromLatin1(row.text));
    }
}

TEST_F(SettingsDialogTest, PanelColourHasRedInTheLowByte)
{
    TFormPtr<TdialogSettingsQOR> d = NewDialog();
    d->SetGradientEndColor(9228020); // hex 8CCEF4: blue 8C, green CE, red F4
    // QColor takes red first, so the three bytes stand in the opposite order to the hex number.
    EXPECT_EQ(d->pnlSelectedColor->palette().color(QPalette::Window), QColor(0xF4, 0xCE, 0x8C));
}

TEST_F(SettingsDialogTest, ResetRestoresTheDefaultGradientColour)
{
    // The last start value is the default itself; resetting must leave it as it is.
    for (TColor start : {TColor(255), TColor(0x123456), TColor(9228020)}) {
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        d->SetGradientEndColor(start);
        // Given a value of its own, so a reset that also touched the deleted-row colour would be
        // noticed.
        d->SetDeletedValuesColor(255);
        d->btnResetColor->click();
        EXPECT_EQ(d->GradientEndColor(), 9228020);
        EXPECT_EQ(d->labelColorHex->text(), QStringLiteral("$8CCEF4"));
        EXPECT_EQ(d->DeletedValuesColor(), 255);
    }
}

// --- The pickers ---------------------------------------------------------------------------

// Answers the next modal dialog of type T.
template <class T> void AnswerNextModal(const std::function<void(T&)>& answer, bool& answered)
{
    // The click that opens the picker blocks until the picker closes, so the answer is queued
    // beforehand and runs in the picker's own event loop. The answer is copied because this
    // function has returned by then. The flag is a reference and must live in the caller until the
    // picker is closed.
    QTimer::singleShot(0, [answer, &answered] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Set before the answer runs, so the caller can tell that a picker of the expected type
        // really opened.
        answered = true;
        answer(*dialog);
    });
}

// Used for both pickers: confirm chooses between accepting and rejecting after the same change was
// made.
struct TPickerRow {
    const char* name;
    bool confirm;
};

TEST_F(SettingsDialogTest, ColourPickerStartsAtTheColourAndConfirmingTakesThePick)
{
    const TPickerRow rows[] = {{"confirmed", true}, {"cancelled: the colour stays", false}};
    for (const TPickerRow& row : rows) {
        SCOPED_TRACE(row.name);
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        // Blue 40, green 50, red 60 in hex, so the picker must start at QColor(0x60, 0x50, 0x40).
        // Three different bytes show up any mix-up of their order.
        d->SetGradientEndColor(0x405060);
        bool answered = false;
        QColor preset;
        AnswerNextModal<QColorDialog>(
            [&](QColorDialog& picker) {
                // Read before the pick replaces it; this is the colour the dialog handed to the
                // picker.
                preset = picker.currentColor();
                // Red 1, green 2, blue 3 must come back as the number 0x030201 and the text
                // $030201. In the cancelled row the same pick is made, so only the rejection keeps
                // the old colour.
                picker.setCurrentColor(QColor(1, 2, 3));
                row.confirm ? picker.accept() : picker.reject();
            },
            answered);
        d->btnCustomColor->click();
        EXPECT_TRUE(answered);
        EXPECT_EQ(preset, QColor(0x60, 0x50, 0x40));
        EXPECT_EQ(d->GradientEndColor(), row.confirm ? RGBColor(1, 2, 3) : 0x405060);
        EXPECT_EQ(d->labelColorHex->text(), row.confirm ? QStringLiteral("$030201") : QStringLiteral("$405060"));
    }
}

TEST_F(SettingsDialogTest, EscapeInAPickerClosesOnlyThePicker)
{
    TFormPtr<TdialogSettingsQOR> d = NewDialog();
    // The dialog has to be visible first, otherwise the check that it stays open would mean
    // nothing.
    d->show();
    d->SetGradientEndColor(0x405060);
    bool answered = false;
    // The key goes to the picker. The dialog handles Escape as well, so it must not take the key
    // that closed its picker.
    AnswerNextModal<QColorDialog>([](QColorDialog& picker) { QTest::keyClick(&picker, Qt::Key_Escape); }, answered);
    d->btnCustomColor->click();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(d->ColorDialogSettings->isVisible());
    EXPECT_FALSE(d->aiClosed);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->GradientEndColor(), 0x405060);
}

TEST_F(SettingsDialogTest, FontPickerTakesOnlyNameAndSize)
{
    const TPickerRow rows[] = {{"confirmed", true}, {"cancelled: the font stays", false}};
    for (const TPickerRow& row : rows) {
        SCOPED_TRACE(row.name);
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        TSettingsQOR settings;
        // A known starting font, different in name and size from the one picked below, so a change
        // and a non-change can be told apart.
        settings.sFontName = QStringLiteral("Courier New");
        settings.iFontSize = 10;
        d->CopyFromSettings(settings);
        bool answered = false;
        QFont preset;
        QFont picked;
        AnswerNextModal<QFontDialog>(
            [&](QFontDialog& picker) {
                preset = picker.currentFont();
                QFont font(QStringLiteral("DejaVu Sans"), 13);
                // Bold and italic are set on purpose: the settings hold only a name and a size, so
                // neither may reach the sample.
                font.setBold(true);
                font.setItalic(true);
                picker.setCurrentFont(font);
                row.confirm ? picker.accept() : picker.reject();
                // Read after the picker was closed, because selectedFont is filled in when the
                // picker is accepted. Only the confirmed row uses it.
                picked = picker.selectedFont();
            },
            answered);
        d->btnMemoFont->click();
        EXPECT_TRUE(answered);
        EXPECT_EQ(preset.pointSize(), 10);
        TSettingsQOR out;
        d->CopyToSettings(out);
        if (row.confirm) {
            // Compared with the family the picker reports, since the picker may settle on another
            // family than the one asked for. The next check makes sure that it changed at all.
            EXPECT_EQ(out.sFontName, picked.family());
            EXPECT_NE(out.sFontName, QStringLiteral("Courier New"));
            EXPECT_EQ(out.iFontSize, 13);
        } else {
            EXPECT_EQ(out.sFontName, QStringLiteral("Courier New"));
            EXPECT_EQ(out.iFontSize, 10);
        }
        EXPECT_FALSE(d->memoSample->font().bold());
        EXPECT_FALSE(d->memoSample->font().italic());
    }
}

// --- Fill-application boxes ----------------------------------------------------------------

struct TFillRow {
    // Members are named by pointer to member, because each row is applied to a dialog that does
    // not exist yet when the table is built.
    const char* name;
    QCheckBox* TdialogSettingsQOR::*check;
    QLineEdit* TdialogSettingsQOR::*edit;
    QCheckBox* TdialogSettingsQOR::*otherCheck;
    QLineEdit* TdialogSettingsQOR::*otherEdit;
};

// The two rows are mirror images, so each check box is tested once as the one clicked and each
// edit box once as the one left alone.
const TFillRow kFillRows[] = {
    {"definition", &TdialogSettingsQOR::cbParamDefinition_FillApplicationWithDefault,
     &TdialogSettingsQOR::editParamDefinition_DefaultApplication, &TdialogSettingsQOR::cbParamValue_FillApplicationWithDefault,
     &TdialogSettingsQOR::editParamValue_DefaultApplication},
    {"value", &TdialogSettingsQOR::cbParamValue_FillApplicationWithDefault,
     &TdialogSettingsQOR::editParamValue_DefaultApplication, &TdialogSettingsQOR::cbParamDefinition_FillApplicationWithDefault,
     &TdialogSettingsQOR::editParamDefinition_DefaultApplication},
};

TEST_F(SettingsDialogTest, FillApplicationBoxFollowsItsOwnCheckBox)
{
    for (const TFillRow& row : kFillRows) {
        SCOPED_TRACE(row.name);
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        d->show();
        // The smart pointer is dereferenced first, as the member pointer needs the dialog object
        // itself.
        QCheckBox* check = (*d).*row.check;
        QLineEdit* edit = (*d).*row.edit;
        QLineEdit* otherEdit = (*d).*row.otherEdit;
        EXPECT_FALSE(check->isChecked());
        EXPECT_FALSE(edit->isEnabled()) << "starts disabled";
        EXPECT_FALSE(otherEdit->isEnabled());
        // The click is aimed near the left edge at half height, where the box is drawn, so it goes
        // through the mouse handling. The second change below uses click() instead.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        EXPECT_TRUE(check->isChecked());
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_FALSE(otherEdit->isEnabled()) << "the other box is left alone";
        check->click();
        EXPECT_FALSE(edit->isEnabled());
    }
}

TEST_F(SettingsDialogTest, CopyingInSetsTheFillApplicationBoxes)
{
    // All four combinations, so an edit box that follows the wrong setting, or both settings,
    // fails in at least one of them.
    const bool states[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& state : states) {
        SCOPED_TRACE(testing::Message() << "definition " << state[0] << ", value " << state[1]);
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        TSettingsQOR settings;
        settings.bParamDefinition_FillApplicationWithDefault = state[0];
        settings.bParamValue_FillApplicationWithDefault = state[1];
        d->CopyFromSettings(settings);
        EXPECT_EQ(d->editParamDefinition_DefaultApplication->isEnabled(), state[0]);
        EXPECT_EQ(d->editParamValue_DefaultApplication->isEnabled(), state[1]);
        // A record copied in after another one: the boxes follow the new one.
        settings.bParamDefinition_FillApplicationWithDefault = !state[0];
        // Turning both settings round on the same dialog checks that an enabled box is also
        // disabled again, which a single copy into a new dialog would not show.
        settings.bParamValue_FillApplicationWithDefault = !state[1];
        d->CopyFromSettings(settings);
        EXPECT_EQ(d->editParamDefinition_DefaultApplication->isEnabled(), !state[0]);
        EXPECT_EQ(d->editParamValue_DefaultApplication->isEnabled(), !state[1]);
    }
}

// --- Copy in and out -----------------------------------------------------------------------

// A value of the field other than its default.
void SetNonDefault(TSettingsQOR& settings, const TSettingsField& field)
{
    // The field holds a pointer to a member whose type differs from field to field. The visit
    // calls the lambda with the actual type, and if constexpr keeps only the assignment that
    // compiles for it.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<T, bool>) {
                settings.*member = !(settings.*member);
            } else if constexpr (std::is_same_v<T, QString>) {
                // Blanks at both ends, quotes and letters with carons: text that trimming,
                // unquoting or a narrow encoding would change.
                settings.*member = QStringLiteral(" Čžš \"x\" ");
            } else if (field.kind == TSettingsFieldKind::Colour) {
                // The member's type alone does not tell a colour from a plain number, so the
                // field's kind decides. The three bytes differ, which shows up swapped colour
                // parts.
                settings.*member = 0x123456;
            } else {
                // 5 turns into 2 and any other number into 5, so the result differs from the
                // default whatever that is.
                settings.*member = settings.*member == 5 ? 2 : 5; // within the spin box's 1 to 5
            }
        },
        field.member);
}

// What the dialog shows for a setting, as the file would write it; independent of the dialog's
// own copy functions.
QString ShownValue(const TdialogSettingsQOR& d, const QString& key)
{
    // Pairs the key in the file with its check box. They are not always named alike:
    // ParamList_SortGradientOnColumnTitle belongs to cbParamList_TitleGradientOnSortColumn. A new
    // yes/no setting needs a row here.
    const std::pair<const char*, QCheckBox*> checks[] = {
        {"EscapeShortcut", d.cbEscapeShortcut},
        {"Hide_OpisPomenParametra", d.cbHide_OpisPomenParametra},
        {"FocusRect", d.cbFocusRect},
        {"ShowDeletedValues", d.cbShowDeletedValues},
        {"ParamList_noTabStop_Buttons", d.cbParamList_noTabStop_Buttons},
        {"ParamList_noTabStop_Filters", d.cbParamList_noTabStop_Filters},
        {"ParamList_Filter_UseShortcut", d.cbParamList_Filter_UseShortcut},
        {"ParamList_Filter_PopupMRU", d.cbParamList_Filter_PopupMRU},
        {"ParamList_AutoLocate_Value_For_Computer", d.cbParamList_AutoLocate_Value_For_Computer},
        {"ParamList_noTabStop_RazredInAtributi", d.cbParamList_noTabStop_RazredInAtributi},
        {"ParamList_RazredInAtributi_UseShortcut", d.cbParamList_RazredInAtributi_UseShortcut},
        {"ParamList_SortGradientOnColumnTitle", d.cbParamList_TitleGradientOnSortColumn},
        {"ParamList_memoValuePreview_WordWrap", d.cbParamList_MemoValuePreview_WordWrap},
        {"ParamDefinition_noTabStop_Buttons", d.cbParamDefinition_noTabStop_Buttons},
        {"ParamDefinition_FillApplicationWithDefault", d.cbParamDefinition_FillApplicationWithDefault},
        {"ParamValue_noTabStop_Buttons", d.cbParamValue_noTabStop_Buttons},
        {"ParamValue_FillApplicationWithDefault", d.cbParamValue_FillApplicationWithDefault},
        {"ParamValue_SelectOrgNodeForOrgType", d.cbParamValue_SelectOrgNodeForOrgType},
        {"ParamValue_USERDEF2_UppercaseOnly", d.cbParamValue_USERDEF2_UppercaseOnly},
        {"ParamValue_USERDEF2_FromCatalog", d.cbParamValue_USERDEF2_FromCatalog},
        {"ParamValue_ConfirmationDialog", d.cbParamValue_ConfirmationDialog},
    };
    for (const auto& [checkKey, box] : checks)
        if (key == QLatin1String(checkKey))
            return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Colours are written to the file as decimal numbers, not as the hex text of the sample.
    if (key == u"clDeletedValuesColor")
        return QString::number(d.DeletedValuesColor());
    if (key == u"clParamList_TitleGradient_EndColor")
        return QString::number(d.GradientEndColor());
    if (key == u"ParamList_memoValuePreview_VisibleLines")
        return QString::number(d.seParamList_MemoValuePreview_LinesVisible->value());
    if (key == u"DefaultApplicationForNewDefinition")
        return d.editParamDefinition_DefaultApplication->text();
    if (key == u"DefaultApplicationForNewValue")
        return d.editParamValue_DefaultApplication->text();
    // Font name and size have no edit boxes; the sample's own font shows them.
    if (key == u"FontName")
        return d.memoSample->font().family();
    if (key == u"FontSize")
        return QString::number(d.memoSample->font().pointSize());
    // A setting added to the record without an entry here fails the test, so it cannot be
    // overlooked.
    ADD_FAILURE() << "no control for " << key.toStdString();
    return {};
}

TEST_F(SettingsDialogTest, EveryFieldCopiesInToItsControlAndBackOut)
{
    // The fields come from the record's own list, so a new setting is tested without changing this
    // loop.
    for (const TSettingsField& field : SettingsFields()) {
        SCOPED_TRACE(field.key);
        TSettingsQOR in;
        SetNonDefault(in, field);
        // If the changed record still equalled the default, the checks below would prove nothing.
        ASSERT_NE(in, TSettingsQOR{});
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        d->CopyFromSettings(in);
        // Checked at the control, not only after the way back: two settings swapped in both copy
        // functions would return correctly and still be shown at the wrong boxes.
        EXPECT_EQ(ShownValue(*d, QLatin1String(field.key)), SettingsFieldToText(in, field));
        // Copied out over the defaults: a field that is not copied would stay at its default.
        TSettingsQOR out;
        d->CopyToSettings(out);
        EXPECT_EQ(SettingsFieldToText(out, field), SettingsFieldToText(in, field));
        // The whole record is compared too, so copying out one setting must not disturb another.
        EXPECT_EQ(out, in);
    }
}

TEST_F(SettingsDialogTest, PreviewLinesFromTheFileAreKeptWithinOneToFive)
{
    // Stored value and the value that comes back. 0 and -4 rise to 1, 9 falls to 5, and values in
    // the range stay.
    const std::pair<int, int> rows[] = {{0, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 5}, {-4, 1}};
    for (const auto& [stored, shown] : rows) {
        SCOPED_TRACE(stored);
        TSettingsQOR settings;
        settings.iParamList_memoValuePreview_VisibleLines = stored;
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        d->CopyFromSettings(settings);
        // Copied out over the same record, so the stored number is replaced by the one the spin
        // box holds.
        d->CopyToSettings(settings);
        EXPECT_EQ(settings.iParamList_memoValuePreview_VisibleLines, shown);
    }
}

TEST_F(SettingsDialogTest, FontSizeAFontCannotTakeGoesBackAsItCame)
{
    // A QFont accepts only point sizes above zero, so the sample cannot carry these values. The
    // dialog has to return the size it was given, or saving would change a setting that nobody
    // touched.
    for (int size : {0, -3}) {
        TSettingsQOR settings;
        settings.iFontSize = size;
        TFormPtr<TdialogSettingsQOR> d = NewDialog();
        d->CopyFromSettings(settings);
        // A new record with the default size, so a size that was not copied out would be seen.
        TSettingsQOR out;
        d->CopyToSettings(out);
        EXPECT_EQ(out.iFontSize, size);
    }
}

TEST_F(SettingsDialogTest, DisabledDefaultApplicationTextIsStillCopiedOut)
{
    TFormPtr<TdialogSettingsQOR> d = NewDialog();
    TSettingsQOR settings; // both fill-application settings off
    d->CopyFromSettings(settings);
    // The case is about disabled boxes, so the test stops if the box is enabled.
    ASSERT_FALSE(d->editParamValue_DefaultApplication->isEnabled());
    d->editParamValue_DefaultApplication->setText(QStringLiteral("KLI"));
    // An emptied box must come back as empty text and not as the default.
    d->editParamDefinition_DefaultApplication->setText(QString());
    d->CopyToSettings(settings);
    EXPECT_EQ(settings.sDefaultApplicationForNewValue, QStringLiteral("KLI"));
    EXPECT_EQ(settings.sDefaultApplicationForNewDefinition, QString());
}

// --- ShowSettingsDialog --------------------------------------------------------------------

// A stand-in for the main window: saves to a settings file in a temporary folder and records the
// order of the steps.
class ShowSettingsDialogTest : public SettingsDialogTest
{
protected:
    // The store is built from a path inside the temporary folder, which therefore has to exist
    // first. Members are built in the order they are declared, so FDir must stay above FStore.
    ShowSettingsDialogTest() : FStore(FDir.filePath(QStringLiteral("QOR.ini")), QStringLiteral("TEST-PC"))
    {
        // A warning from the store fails the test but does not stop it.
        FStore.SetWarningSink([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    }

    // The steps in the order save, apply, repaint. Each adds its name to FSteps, so the order and
    // the number of calls can be compared as one list.
    TSettingsDialogActions Actions()
    {
        return {
            [this] {
                FSteps.append(QStringLiteral("save"));
                // Saves what FSettings holds at the moment of the call, so the file is right only
                // if the dialog's values were copied into it before.
                EXPECT_TRUE(FStore.Save({FSettings, {}}));
            },
            [this] {
                FSteps.append(QStringLiteral("apply"));
                // The file is read while the settings are being applied. New values found here
                // show that saving was finished by then.
                FFileWhenApplied = ReadBytes(FStore.FilePath());
            },
            [this] { FSteps.append(QStringLiteral("repaint")); },
        };
    }

    // Runs ShowSettingsDialog with the given function in the user's place. The guard lives only
    // for this call, and FSettings is passed itself, so a confirmed change can be read from it
    // afterwards.
    TSettingsDialogResult Run(const std::function<void(TdialogSettingsQOR&)>& answer)
    {
        TModalRunnerGuard runner([&](TIDialogForm& form) {
            // Stops the callback if another form is opened, before the answer could use it as the
            // settings dialog.
            auto* dialog = dynamic_cast<TdialogSettingsQOR*>(&form);
            ASSERT_NE(dialog, nullptr);
            // Keys, focus and visibility need a shown window, so it is shown before the answer
            // starts.
            dialog->show();
            answer(*dialog);
        });
        return ShowSettingsDialog(&FMainWindow, FSettings, Actions());
    }

    QTemporaryDir FDir;
    TSettingsStore FStore;
    // The settings of the main window: what the dialog starts from and, after confirming, what it
    // leaves behind.
    TSettingsQOR FSettings;
    QStringList FSteps;
    // Stays empty if the apply step was not reached.
    QByteArray FFileWhenApplied;
    QWidget FMainWindow;
};

// One way of leaving the dialog without confirming.
struct TCloseRow {
    const char* name;
    std::function<void(TdialogSettingsQOR&)> close;
};

TEST_F(ShowSettingsDialogTest, EscapeAndCancelChangeNothing)
{
    const TCloseRow rows[] = {
        {"Escape in an edit box", [](TdialogSettingsQOR& d) {
             // A disabled box takes neither focus nor keys, so it is enabled and focused before
             // Escape is sent.
             d.editParamValue_DefaultApplication->setEnabled(true);
             d.editParamValue_DefaultApplication->setFocus();
             QTest::keyClick(d.editParamValue_DefaultApplication, Qt::Key_Escape);
         }},
        {"Escape in the spin box", [](TdialogSettingsQOR& d) {
             // A spin box handles keys itself, so Escape must get past it to the dialog.
             QTest::keyClick(d.seParamList_MemoValuePreview_LinesVisible, Qt::Key_Escape);
         }},
        {"Escape on a check box", [](TdialogSettingsQOR& d) { QTest::keyClick(d.cbFocusRect, Qt::Key_Escape); }},
        {"Prekliči", [](TdialogSettingsQOR& d) { d.btnCancel->click(); }},
        {"close box", [](TdialogSettingsQOR& d) { d.close(); }},
    };
    for (const TCloseRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so each begins again from the defaults.
        FSettings = TSettingsQOR{};
        // One setting differs from its default, so a record that was reset to defaults would not
        // pass as unchanged.
        FSettings.bFocusRect = true;
        const TSettingsQOR before = FSettings;
        bool closed = false;
        const TSettingsDialogResult result = Run([&](TdialogSettingsQOR& d) {
            // Every kind of change, the font and the colour included.
            d.cbEscapeShortcut->click();
            d.cbParamValue_FillApplicationWithDefault->click();
            d.editParamValue_DefaultApplication->setText(QStringLiteral("XYZ"));
            d.seParamList_MemoValuePreview_LinesVisible->setValue(5);
            d.SetGradientEndColor(255);
            QFont font = d.memoSample->font();
            font.setPointSize(20);
            d.memoSample->setFont(font);
            row.close(d);
            // Read inside the callback, because the dialog no longer exists once Run returns.
            closed = d.aiClosed;
        });
        EXPECT_TRUE(closed);
        EXPECT_FALSE(result.Confirmed);
        EXPECT_FALSE(result.GradientChanged);
        EXPECT_EQ(FSettings, before);
        EXPECT_TRUE(FSteps.isEmpty()) << FSteps.join(u',').toStdString();
        // The file is made by the first save, so its absence shows that nothing was written in
        // this row or in an earlier one.
        EXPECT_FALSE(QFile::exists(FStore.FilePath()));
    }
}

TEST_F(ShowSettingsDialogTest, EscapeClosesWhateverTheEscapeSetting)
{
    // The setting concerns other windows' Escape handling as far as this dialog goes: with it on
    // or off, the key must end the dialog with mrCancel.
    for (bool escapeShortcut : {false, true}) {
        FSettings.bEscapeShortcut = escapeShortcut;
        const TSettingsDialogResult result = Run([](TdialogSettingsQOR& d) {
            QTest::keyClick(d.memoSample, Qt::Key_Escape);
            EXPECT_TRUE(d.aiClosed);
            EXPECT_EQ(d.ModalResult(), mrCancel);
        });
        EXPECT_FALSE(result.Confirmed);
    }
}

TEST_F(ShowSettingsDialogTest, ShraniCopiesOutSavesThenApplies)
{
    FSettings.bShowDeletedValues = true; // no visible control: must come back as it was
    // Green only; the file shows it as the decimal number 65280.
    FSettings.clDeletedValuesColor = 0x00FF00;
    const TSettingsDialogResult result = Run([](TdialogSettingsQOR& d) {
        d.cbParamList_noTabStop_Filters->click();
        d.cbParamValue_FillApplicationWithDefault->click();
        d.editParamValue_DefaultApplication->setText(QStringLiteral("KLI"));
        d.seParamList_MemoValuePreview_LinesVisible->setValue(5);
        d.cbParamList_MemoValuePreview_WordWrap->click();
        d.btnOK->click();
    });
    EXPECT_TRUE(result.Confirmed);
    EXPECT_FALSE(result.GradientChanged);
    // Repaint is absent because the gradient was left as it was, although another colour setting
    // differs from its default.
    EXPECT_EQ(FSteps, QStringList({"save", "apply"}));

    // Starts from the defaults and names only what was changed. Word wrap is on by default, so one
    // click turns it off.
    TSettingsQOR expected;
    expected.bShowDeletedValues = true;
    expected.clDeletedValuesColor = 0x00FF00;
    expected.bParamList_noTabStop_Filters = true;
    expected.bParamValue_FillApplicationWithDefault = true;
    expected.sDefaultApplicationForNewValue = QStringLiteral("KLI");
    expected.iParamList_memoValuePreview_VisibleLines = 5;
    expected.bParamList_memoValuePreview_WordWrap = false;
    EXPECT_EQ(FSettings, expected);
    // The file holds the new values, in the record's order, before the settings are applied.
    EXPECT_EQ(FFileWhenApplied, SectionText("TEST-PC", {{"ShowDeletedValues", "1"},
                                                        {"clDeletedValuesColor", "65280"},
                                                        {"ParamList_noTabStop_Filters", "1"},
                                                        {"ParamList_memoValuePreview_VisibleLines", "5"},
                                                        {"ParamList_memoValuePreview_WordWrap", "0"},
                                                        {"ParamValue_FillApplicationWithDefault", "1"},
                                                        {"DefaultApplicationForNewValue", "KLI"}}));
}

TEST_F(ShowSettingsDialogTest, ShraniWithoutChangesStillSavesAndApplies)
{
    // Confirming is enough: the steps do not depend on whether anything was changed.
    const TSettingsDialogResult result = Run([](TdialogSettingsQOR& d) { d.btnOK->click(); });
    EXPECT_TRUE(result.Confirmed);
    EXPECT_EQ(FSettings, TSettingsQOR{});
    EXPECT_EQ(FSteps, QStringList({"save", "apply"}));
    // Settings at their default are not written, so the file holds the section without entries.
    EXPECT_EQ(FFileWhenApplied, SectionText("TEST-PC"));
}

TEST_F(ShowSettingsDialogTest, SettingsSetByHandInTheFileSurviveEveryConfirmation)
{
    // The four settings without a visible control, set by hand in "QOR.ini".
    ASSERT_TRUE(SettingsTestUtil::WriteBytes(FStore.FilePath(),
                                             SectionText("TEST-PC", {{"Hide_OpisPomenParametra", "1"},
                                                                     {"FocusRect", "1"},
                                                                     {"ShowDeletedValues", "1"},
                                                                     {"clDeletedValuesColor", "255"}})));
    // The values must come in through the file, as the test is about settings written there by
    // hand.
    FSettings = FStore.Load().settings;
    // Escape starts off and is switched in each round: on, off, on. The gradient colour grows by
    // one each time: 9228021, 9228022, 9228023. Three rounds show that a setting is not lost at a
    // later save either.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Other settings change on the way.
        const TSettingsDialogResult result = Run([](TdialogSettingsQOR& d) {
            d.cbEscapeShortcut->click();
            d.SetGradientEndColor(d.GradientEndColor() + 1);
            d.btnOK->click();
        });
        ASSERT_TRUE(result.Confirmed);
        // Read back from the file and not from FSettings, which would be right even if the save
        // had left a setting out.
        const TSettingsQOR reloaded = FStore.Load().settings;
        EXPECT_TRUE(reloaded.bHide_OpisPomenParametra);
        EXPECT_TRUE(reloaded.bFocusRect);
        EXPECT_TRUE(reloaded.bShowDeletedValues);
        EXPECT_EQ(reloaded.clDeletedValuesColor, 255);
        EXPECT_EQ(reloaded.bEscapeShortcut, round % 2 == 0);
        EXPECT_EQ(reloaded.clParamList_TitleGradient_EndColor, 9228020 + round + 1);
        // The next round starts from what the file gave, as it would after a restart.
        FSettings = reloaded;
    }
}

// A change made in the dialog before confirming, and whether the repaint step must follow.
struct TGradientRow {
    const char* name;
    std::function<void(TdialogSettingsQOR&)> change;
    bool repaint;
};

TEST_F(ShowSettingsDialogTest, GridsAreRepaintedOnlyWhenTheGradientChanged)
{
    // The gradient before and after counts, not the clicks between. A colour changed and reset, or
    // the option switched off and on again, needs no repaint. Both the option and the end colour
    // count as the gradient; the deleted-row colour does not.
    const TGradientRow rows[] = {
        {"nothing changed", [](TdialogSettingsQOR&) {}, false},
        {"only a tab-stop option", [](TdialogSettingsQOR& d) { d.cbParamList_noTabStop_Buttons->click(); }, false},
        {"only the deleted-row colour", [](TdialogSettingsQOR& d) { d.SetDeletedValuesColor(255); }, false},
        {"gradient switched off", [](TdialogSettingsQOR& d) { d.cbParamList_TitleGradientOnSortColumn->click(); }, true},
        {"only the gradient colour", [](TdialogSettingsQOR& d) { d.SetGradientEndColor(0x00FFFF); }, true},
        {"colour changed and reset back", [](TdialogSettingsQOR& d) {
             d.SetGradientEndColor(0x00FFFF);
             d.btnResetColor->click();
         }, false},
        {"switched off and on again", [](TdialogSettingsQOR& d) {
             d.cbParamList_TitleGradientOnSortColumn->click();
             d.cbParamList_TitleGradientOnSortColumn->click();
         }, false},
    };
    for (const TGradientRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Settings and steps are both cleared, because the row before may have changed them and
        // the step list must hold this run only.
        FSettings = TSettingsQOR{};
        FSteps.clear();
        const TSettingsDialogResult result = Run([&](TdialogSettingsQOR& d) {
            row.change(d);
            d.btnOK->click();
        });
        EXPECT_TRUE(result.Confirmed);
        EXPECT_EQ(result.GradientChanged, row.repaint);
        // The repaint comes last, after the new settings are applied, so the grids are drawn with
        // them.
        EXPECT_EQ(FSteps, row.repaint ? QStringList({"save", "apply", "repaint"}) : QStringList({"save", "apply"}));
    }
}

TEST_F(ShowSettingsDialogTest, ResetColourFromAnotherOneIsSavedAsDefault)
{
    // A start colour other than the default, so the reset is a real change and must be reported as
    // one.
    FSettings.clParamList_TitleGradient_EndColor = 255;
    const TSettingsDialogResult result = Run([](TdialogSettingsQOR& d) {
        EXPECT_EQ(d.labelColorHex->text(), QStringLiteral("clRed"));
        d.btnResetColor->click();
        EXPECT_EQ(d.labelColorHex->text(), QStringLiteral("$8CCEF4"));
        d.btnOK->click();
    });
    EXPECT_TRUE(result.GradientChanged);
    EXPECT_EQ(FSettings.clParamList_TitleGradient_EndColor, 9228020);
    // The default colour is not written, so after the reset the section is empty again.
    EXPECT_EQ(FFileWhenApplied, SectionText("TEST-PC"));
}

TEST_F(ShowSettingsDialogTest, DialogOpensBesideTheMainWindowWithoutOwner)
{
    FMainWindow.setGeometry(100, 120, 500, 400);
    FMainWindow.show();
    QPoint position;
    // Starts as a real window, so the null at the end can only come from the callback.
    QWidget* owner = &FMainWindow;
    Run([&](TdialogSettingsQOR& d) {
        position = d.pos();
        owner = d.parentWidget();
        d.btnCancel->click();
    });
    // The dialog stands 80 pixels right of and 20 below the upper left corner of the window's
    // inner area: 180, 140 if the window is where it was put.
    EXPECT_EQ(position, FMainWindow.mapToGlobal(QPoint(80, 20)));
    // The dialog has no parent, although the main window is passed in and used for its position.
    EXPECT_EQ(owner, nullptr);
}

TEST_F(ShowSettingsDialogTest, FocusGoesBackToTheMainWindowsControl)
{
    // This control is here to be the wrong one: focus handed simply to the window's first control
    // would land on it.
    auto* first = new QLineEdit(&FMainWindow);
    auto* second = new QLineEdit(&FMainWindow);
    second->move(0, 40);
    FMainWindow.show();
    second->setFocus();
    ASSERT_EQ(FMainWindow.focusWidget(), second);
    // Both ways out must give the focus back.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        Run([&](TdialogSettingsQOR& d) {
            second->clearFocus(); // the main window lost its focused control meanwhile
            // The focus has to be gone at this point, otherwise it would be on the second box
            // afterwards without anyone restoring it.
            ASSERT_EQ(FMainWindow.focusWidget(), nullptr);
            confirm ? d.btnOK->click() : d.btnCancel->click();
        });
        EXPECT_EQ(FMainWindow.focusWidget(), second);
    }
    EXPECT_NE(FMainWindow.focusWidget(), first);
}

TEST_F(ShowSettingsDialogTest, AFailingSaveStillFreesTheDialogAndGivesFocusBack)
{
    auto* edit = new QLineEdit(&FMainWindow);
    FMainWindow.show();
    edit->setFocus();
    // A QPointer becomes null when its object is destroyed, so it can tell later whether the
    // dialog was freed.
    QPointer<TdialogSettingsQOR> shown;
    // The guard is set up directly because Run would pass the fixture's own steps, and here the
    // save has to throw.
    TModalRunnerGuard runner([&](TIDialogForm& form) {
        shown = static_cast<TdialogSettingsQOR*>(&form);
        edit->clearFocus();
        shown->btnOK->click();
    });
    // Only save and apply are filled in. Save throws, so the steps after it are not reached.
    TSettingsDialogActions actions;
    actions.Settings_Save = [] { throw std::runtime_error("disk full"); };
    actions.Settings_Apply = [this] { FSteps.append(QStringLiteral("apply")); };
    // The exception must reach the caller and not be swallowed on the way.
    EXPECT_THROW(ShowSettingsDialog(&FMainWindow, FSettings, actions), std::runtime_error);
    // The dialog was freed while the exception passed through, so cleaning up must not depend on a
    // normal return.
    EXPECT_TRUE(shown.isNull());
    // Settings that could not be saved are not applied either.
    EXPECT_TRUE(FSteps.isEmpty());
    EXPECT_EQ(FMainWindow.focusWidget(), edit);
}

} // namespace
