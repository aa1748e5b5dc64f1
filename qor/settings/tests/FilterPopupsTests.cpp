// The filter-history popups on five filter boxes of a stand-in main window.
#include "FilterPopups.h"
#include "dEditPopupItems.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window as the popups see it: the five boxes and popups, the list page's
// FilterEditDone and CleanFilterText, and the settings' Settings_Save.
class TStandInMainWindow : public TFilterPopupHost
{
public:
    // One index ties a list, its popup and its box together, so the tests can address all three by
    // the same number. Edit1 is added outside the loop and gets no popup, which makes it the box
    // for the "no popup" cases.
    TStandInMainWindow()
    {
        window.setObjectName(QStringLiteral("fmMainQOR"));
        window.resize(700, 400);
        Edit1 = AddBox(QStringLiteral("Edit1"), 0);
        // The loop below reads kMRUListCount pairs from here, so the table must grow with that
        // constant, in the order of kAllMRULists.
        const std::pair<const char*, const char*> names[] = {
            {"Edit2", "pmRazred"}, {"Edit3", "pmAtribut"}, {"Edit5", "pmKratekOpis"},
            {"Edit13", "pmEnota"}, {"Edit14", "pmPostaja"}};
        for (int i = 0; i < kMRUListCount; ++i) {
            boxes[i] = AddBox(QString::fromLatin1(names[i].first), i + 1);
            popups[i] = new QMenu(&window);
            popups[i]->setObjectName(QString::fromLatin1(names[i].second));
            filterPopups.RegisterPopup(kAllMRULists[size_t(i)], popups[i], boxes[i]);
        }
        // Remembering depends on this setting; one test turns it off again.
        settings.bParamList_Filter_PopupMRU = true;
    }

    // Rows are 30 pixels apart: row 0 is at y 10, row 2 at y 70. The window owns the box and
    // deletes it.
    QLineEdit* AddBox(const QString& name, int row)
    {
        auto* box = new QLineEdit(&window);
        box->setObjectName(name);
        box->setGeometry(10, 10 + 30 * row, 200, 24);
        return box;
    }

    QWidget* PopupHostWindow() override { return &window; }
    // Tests set the focused box by hand, so picking an entry does not depend on real keyboard
    // focus.
    QLineEdit* FocusedFilterBox() override { return focusedFilterBox; }
    void CleanFilterText(QLineEdit* box) override
    {
        // The text is set only when there is an apostrophe to remove, because setText moves the
        // cursor even if nothing changes.
        if (box->text().contains(u'\'')) {
            box->setText(box->text().remove(u'\''));
            box->end(false);
        }
    }
    // Cleaning comes first so that the popup remembers the text without apostrophes. The filter
    // runs only when the text differs from the last one used for this box. A box not yet in the
    // hash counts as empty, so leaving it empty filters nothing.
    void FilterEditDone(QLineEdit* box) override
    {
        CleanFilterText(box);
        filterPopups.RememberFilterText(box);
        if (box->text() != lastFilterText.value(box)) {
            lastFilterText[box] = box->text();
            filteredBy.append(box->text());
        }
    }
    void Settings_Save() override { ++saves; }
    const TSettingsQOR& Settings() const override { return settings; }

    QWidget window;
    QLineEdit* Edit1 = nullptr;
    std::array<QLineEdit*, kMRUListCount> boxes{};
    std::array<QMenu*, kMRUListCount> popups{};
    TSettingsQOR settings;
    QLineEdit* focusedFilterBox = nullptr;
    QHash<QLineEdit*, QString> lastFilterText;
    // The texts filtered by, in order. A test can see from it both that a filter ran and how
    // often.
    QStringList filteredBy;
    int saves = 0;
    // Declared last, so it is destroyed before the window deletes the boxes and popups registered
    // with it. It is already constructed when the constructor body registers them.
    TFilterPopups filterPopups{*this};
};

// Includes the two commands and the separator, whose caption reads "-", so expected lists are
// built with WithCommands.
QStringList Captions(const QMenu* popup)
{
    QStringList captions;
    for (const QAction* entry : popup->actions())
        captions.append(TFilterPopups::ItemCaption(entry));
    return captions;
}

QStringList WithCommands(const QStringList& remembered)
{
    return QStringList({"Uredi seznam", QStringLiteral("Briši seznam vrednosti"), "-"}) + remembered;
}

// Returns the first match from the top, so a command wins over a remembered entry of the same
// caption. Callers use the result unchecked and must ask for a caption that exists.
QAction* EntryWithCaption(const QMenu* popup, const QString& caption)
{
    for (QAction* entry : popup->actions()) {
        if (TFilterPopups::ItemCaption(entry) == caption)
            return entry;
    }
    return nullptr;
}

class FilterPopupsTest : public ::testing::Test
{
protected:
    // Index 1 is the pair Edit3 and pmAtribut; most tests below work on it.
    QMenu* Atribut() { return FMain.popups[1]; }
    QLineEdit* Edit3() { return FMain.boxes[1]; }
    void Build(QMenu* popup, const QString& mru) { FMain.filterPopups.BuildFilterPopup(popup, mru); }
    void TypeAndLeave(QLineEdit* box, const QString& text)
    {
        // Setting the text sends no focus event, so the leaving step is called directly.
        box->setText(text);
        FMain.FilterEditDone(box);
    }
    // Runs the editor: the answer function gets the open dialog and closes it.
    void RunEditor(QMenu* popup, const std::function<void(TTdialogEditPopupItems&)>& answer)
    {
        bool answered = false;
        // Triggering the edit entry blocks while the dialog is modal. The timer is therefore set
        // beforehand and fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TTdialogEditPopupItems*>(QApplication::activeModalWidget());
            // ASSERT leaves only the lambda, not the test. The flag then stays false and the check
            // after the trigger fails too.
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
            // An answer that leaves the dialog open would keep the trigger from returning, so the
            // dialog is closed here.
            if (dialog->isVisible())
                dialog->reject();
        });
        EntryWithCaption(popup, TFilterPopups::kEditCaption)->trigger();
        EXPECT_TRUE(answered);
    }

    TStandInMainWindow FMain;
};

// The saved string, the entries it must give below the commands, and the string read back from
// them.
struct TBuildRow {
    const char* name;
    QString mru;
    QStringList remembered;
    QString backToString;
};

// The string is cut at semicolons, each piece is trimmed and empty ones are dropped: "a;; b ; ;c"
// gives a, b, c. Repeats stay, since duplicates are held back only when a text is typed.
TEST_F(FilterPopupsTest, BuildFilterPopupAndBack)
{
    const TBuildRow rows[] = {
        {"empty", "", {}, ""},
        {"three items", "a;b;c", {"a", "b", "c"}, "a;b;c"},
        {"empty pieces and blanks dropped", "a;; b ; ;c", {"a", "b", "c"}, "a;b;c"},
        {"item with blanks around it, blank piece, second item", "  x  ; ;y z", {"x", "y z"}, "x;y z"},
        {"separator at the ends", ";a;", {"a"}, "a"},
        {"repeats from the file kept", "a;a;A", {"a", "a", "A"}, "a;a;A"},
        {"ampersand shown as it is", "R&D", {"R&D"}, "R&D"},
        {"Slovenian letters", QStringLiteral("čas;ŠOLA"), {QStringLiteral("čas"), QStringLiteral("ŠOLA")}, QStringLiteral("čas;ŠOLA")},
        {"a remembered dash is an entry", "-", {"-"}, "-"},
    };
    for (const TBuildRow& row : rows) {
        SCOPED_TRACE(row.name);
        QMenu popup;
        Build(&popup, row.mru);
        EXPECT_EQ(Captions(&popup), WithCommands(row.remembered));
        // The way back gives the tidied string, not the one read: "  x  ; ;y z" returns as "x;y
        // z".
        EXPECT_EQ(TFilterPopups::PopupToMRUString(&popup), row.backToString);
    }
}

TEST_F(FilterPopupsTest, FixedEntries)
{
    QMenu popup;
    Build(&popup, "a");
    const QList<QAction*> entries = popup.actions();
    // ASSERT, because the lines below index up to entry 3.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Uredi seznam"));
    EXPECT_FALSE(entries[0]->icon().isNull());
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Briši seznam vrednosti"));
    EXPECT_FALSE(entries[1]->icon().isNull());
    EXPECT_TRUE(entries[2]->isSeparator());
    // The separator counts as a command as well. The kind, not the caption, is what tells it from
    // a remembered "-".
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TFilterPopups::ItemKind(entries[i]), TPopupItemKind::Command);
    EXPECT_EQ(TFilterPopups::ItemKind(entries[3]), TPopupItemKind::Remembered);
    EXPECT_TRUE(entries[3]->icon().isNull());
    // A popup that was never built has no commands either, and must give an empty string.
    const QMenu emptyPopup;
    EXPECT_EQ(TFilterPopups::PopupToMRUString(&emptyPopup), QString());
}

TEST_F(FilterPopupsTest, AllFiveFromAndToTheirStrings)
{
    TMRUStrings strings = {"r1;r2", " a ; ;b ", "k", "", QStringLiteral("POSTAJA-1;postaja-2")};
    FMain.filterPopups.BuildAllFilterPopups(strings);
    FMain.filterPopups.BuildAllFilterPopups(strings); // rebuilding empties first
    EXPECT_EQ(Captions(FMain.popups[0]), WithCommands({"r1", "r2"}));
    const TMRUStrings back = FMain.filterPopups.AllMRUStrings();
    // The second string comes back tidied, " a ; ;b " as "a;b", and the empty fourth one stays
    // empty instead of shifting the fifth.
    EXPECT_EQ(back, (TMRUStrings{"r1;r2", "a;b", "k", "", QStringLiteral("POSTAJA-1;postaja-2")}));
    EXPECT_EQ(FMain.filterPopups.PopupOfBox(FMain.boxes[4]), FMain.popups[4]);
    EXPECT_EQ(FMain.filterPopups.PopupOfBox(FMain.Edit1), nullptr);
}

// A typed text goes into the popup whole, but the saved string joins entries with the same
// semicolon and has no escape for it. One entry "a;b" therefore comes back as two.
TEST_F(FilterPopupsTest, TextWithSemicolonFallsApartAfterTheNextStart)
{
    Build(Atribut(), "");
    TypeAndLeave(Edit3(), "a;b");
    EXPECT_EQ(Captions(Atribut()), WithCommands({"a;b"}));
    QMenu nextStart;
    Build(&nextStart, TFilterPopups::PopupToMRUString(Atribut()));
    EXPECT_EQ(Captions(&nextStart), WithCommands({"a", "b"}));
}

struct TRememberRow {
    const char* name;
    QStringList typed;       // texts typed into Edit3 and left, one after the other
    QStringList remembered;  // the popup's remembered entries afterwards
};

// A new text goes in at index 3, right below the separator, so the newest is on top. The
// comparison is case-sensitive and covers the fixed captions too, which is why typing "-" adds
// nothing.
TEST_F(FilterPopupsTest, RememberFilterText)
{
    const TRememberRow rows[] = {
        {"abc is added at position 3", {"abc"}, {"abc"}},
        {"abc again adds nothing", {"abc", "abc"}, {"abc"}},
        {"ABC adds a second entry", {"abc", "abc", "ABC"}, {"ABC", "abc"}},
        {"newest first", {"a", "b", "c"}, {"c", "b", "a"}},
        {"empty text is not remembered", {""}, {}},
        {"a blank text is a text", {" "}, {" "}},
        {"fixed captions are not remembered", {"Uredi seznam", QStringLiteral("Briši seznam vrednosti"), "-"}, {}},
        {"apostrophes removed", {"O'Neil"}, {"ONeil"}},
        {"only apostrophes is empty", {"''"}, {}},
    };
    for (const TRememberRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties the popups for each row. The last filter texts carry over between rows, but they
        // affect only filteredBy, which is not checked here.
        FMain.filterPopups.BuildAllFilterPopups({});
        for (const QString& text : row.typed)
            TypeAndLeave(Edit3(), text);
        EXPECT_EQ(Captions(Atribut()), WithCommands(row.remembered));
    }
}

TEST_F(FilterPopupsTest, NothingIsRememberedWithTheSettingOff)
{
    FMain.filterPopups.BuildAllFilterPopups({"", "kept", "", "", ""});
    FMain.settings.bParamList_Filter_PopupMRU = false;
    Edit3()->setText("x'y");
    // Called directly, without the cleaning step of FilterEditDone, so the apostrophe shows that
    // remembering leaves the box's text alone when the setting is off.
    FMain.filterPopups.RememberFilterText(Edit3());
    EXPECT_EQ(Captions(Atribut()), WithCommands({"kept"}));
    EXPECT_EQ(Edit3()->text(), QStringLiteral("x'y"));
}

TEST_F(FilterPopupsTest, BoxWithoutPopupRemembersNothing)
{
    FMain.filterPopups.BuildAllFilterPopups({});
    TypeAndLeave(FMain.Edit1, "abc");
    // All five popups are checked, so a text from Edit1 can't have landed in another box's list.
    for (QMenu* popup : FMain.popups)
        EXPECT_EQ(Captions(popup), WithCommands({}));
}

// Picking c from a, b, c puts it into the box, moves it to index 3 without leaving a second copy,
// and filters exactly once.
TEST_F(FilterPopupsTest, PickMovesTheEntryToTheTopAndFilters)
{
    Build(Atribut(), "a;b;c");
    FMain.focusedFilterBox = Edit3();
    EntryWithCaption(Atribut(), "c")->trigger();
    EXPECT_EQ(Edit3()->text(), QStringLiteral("c"));
    EXPECT_EQ(Captions(Atribut()), WithCommands({"c", "a", "b"}));
    EXPECT_EQ(FMain.filteredBy, QStringList({"c"}));
    EXPECT_EQ(TFilterPopups::PopupToMRUString(Atribut()), QStringLiteral("c;a;b"));
}

// The focused box decides where the picked text goes. With none, the order must not change either,
// or the list would show a pick that never took effect.
TEST_F(FilterPopupsTest, PickWithoutAFocusedFilterBoxDoesNothing)
{
    Build(Atribut(), "a;b;c");
    FMain.focusedFilterBox = nullptr;
    EntryWithCaption(Atribut(), "c")->trigger();
    EXPECT_EQ(Captions(Atribut()), WithCommands({"a", "b", "c"}));
    EXPECT_TRUE(FMain.filteredBy.isEmpty());
}

TEST_F(FilterPopupsTest, ClearLeavesTheCommandsAndDoesNotSave)
{
    Build(Atribut(), "a;b;c");
    EntryWithCaption(Atribut(), TFilterPopups::kClearCaption)->trigger();
    EXPECT_EQ(Captions(Atribut()), WithCommands({}));
    EXPECT_EQ(TFilterPopups::PopupToMRUString(Atribut()), QString());
    // Clearing changes only the popup; the host is not asked to save, unlike after OK in the
    // editor.
    EXPECT_EQ(FMain.saves, 0);
    // The commands of the rebuilt popup work.
    EntryWithCaption(Atribut(), TFilterPopups::kClearCaption)->trigger();
    EXPECT_EQ(Captions(Atribut()), WithCommands({}));
}

TEST_F(FilterPopupsTest, EditorShowsOneLinePerPieceAndSavesItsLines)
{
    Build(Atribut(), "a;b c;d");
    // Font and size are set before the editor opens, since it takes them from the settings at that
    // moment.
    FMain.settings.sFontName = QStringLiteral("DejaVu Sans Mono");
    FMain.settings.iFontSize = 11;
    FMain.window.show();
    RunEditor(Atribut(), [&](TTdialogEditPopupItems& dialog) {
        EXPECT_EQ(dialog.Lines(), QStringList({"a", "b c", "d"}));
        EXPECT_EQ(dialog.memoPopupItems->font().family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(dialog.memoPopupItems->font().pointSize(), 11);
        EXPECT_EQ(dialog.memoPopupItems->textCursor().position(), 0);
        // The offset of 80 and 20 counts from the top left of the window's client area, not from
        // its frame.
        EXPECT_EQ(dialog.pos(), FMain.window.mapToGlobal(QPoint(80, 20)));
        // The blanks and the empty line are there to show that edited lines go through the same
        // trimming as a saved string, giving x and "y z".
        dialog.memoPopupItems->setPlainText("  x  \n\ny z");
        dialog.btnOK->click();
    });
    EXPECT_EQ(Captions(Atribut()), WithCommands({"x", "y z"}));
    EXPECT_EQ(FMain.saves, 1);
}

TEST_F(FilterPopupsTest, EditorCancelChangesNothing)
{
    Build(Atribut(), "a;b");
    RunEditor(Atribut(), [](TTdialogEditPopupItems& dialog) {
        dialog.memoPopupItems->setPlainText("changed");
        dialog.btnCancel->click();
    });
    EXPECT_EQ(Captions(Atribut()), WithCommands({"a", "b"}));
    EXPECT_EQ(FMain.saves, 0);
}

// The editor shows an empty list as one empty line, not as no lines. OK drops that line again but
// still saves once, though nothing changed.
TEST_F(FilterPopupsTest, EditorOfAnEmptyListShowsOneEmptyLine)
{
    Build(Atribut(), "");
    RunEditor(Atribut(), [](TTdialogEditPopupItems& dialog) {
        EXPECT_EQ(dialog.Lines(), QStringList({""}));
        dialog.btnOK->click();
    });
    EXPECT_EQ(Captions(Atribut()), WithCommands({}));
    EXPECT_EQ(FMain.saves, 1);
}

TEST_F(FilterPopupsTest, TwoHundredEntriesAreKeptWholeAndTheEditorWidens)
{
    QStringList items;
    // The number is padded to three digits, giving "vnos 000" to "vnos 199", so no two entries are
    // equal.
    for (int i = 0; i < 200; ++i)
        items.append(QStringLiteral("vnos %1").arg(i, 3, 10, QChar(u'0')));
    // One entry far longer than the rest, placed in the middle, so the width must come from all
    // lines and not just the first or last.
    items[150] = QStringLiteral("zelo dolg vnos ") + QString(80, u'X');
    Build(Atribut(), items.join(u';'));
    // 200 entries plus two commands and the separator.
    EXPECT_EQ(Atribut()->actions().size(), 203);
    EXPECT_EQ(TFilterPopups::PopupToMRUString(Atribut()), items.join(u';'));
    RunEditor(Atribut(), [&](TTdialogEditPopupItems& dialog) {
        EXPECT_EQ(dialog.Lines(), items);
        const int widest = QFontMetrics(dialog.memoPopupItems->font()).horizontalAdvance(items[150]);
        // This needs a screen at least this wide, because AdjustWidth stops at the available
        // screen width.
        EXPECT_EQ(dialog.width(), widest + 100);
        dialog.btnOK->click();
    });
    EXPECT_EQ(TFilterPopups::PopupToMRUString(Atribut()), items.join(u';'));
}

struct THighlightRow {
    const char* name;
    QString mru;
    int expectedIndex;
};

// Index 3 is the first entry below the two commands and the separator, so it is the newest text.
// With nothing remembered the highlight falls back to the first command.
TEST_F(FilterPopupsTest, OpeningHighlight)
{
    const THighlightRow rows[] = {
        {"no remembered entry: Uredi seznam", "", 0},
        {"remembered entries: the newest", "a;b", 3},
        {"one remembered entry", "a", 3},
    };
    for (const THighlightRow& row : rows) {
        SCOPED_TRACE(row.name);
        FMain.filterPopups.BuildAllFilterPopups({"", row.mru, "", "", ""});
        EXPECT_EQ(TFilterPopups::OpeningHighlightIndex(Atribut()), row.expectedIndex);
        // The popup is really opened, to check that the computed index is also applied to the
        // menu.
        Atribut()->popup(QPoint(100, 100));
        EXPECT_EQ(Atribut()->activeAction(), Atribut()->actions()[row.expectedIndex]);
        Atribut()->close();
    }
    QMenu empty;
    EXPECT_EQ(TFilterPopups::OpeningHighlightIndex(&empty), -1);
    QMenu two;
    two.addAction("x");
    two.addAction("y");
    EXPECT_EQ(TFilterPopups::OpeningHighlightIndex(&two), 0); // two entries: one step only
}

TEST_F(FilterPopupsTest, SetFilterPopupColoursTheBoxAndOpensThePopup)
{
    // Read before the popup is set, to compare with after its removal.
    const QColor normal = Edit3()->palette().color(QPalette::Base);
    FMain.filterPopups.BuildAllFilterPopups({});
    TFilterPopups::SetFilterPopup(Edit3(), Atribut());
    EXPECT_EQ(Edit3()->palette().color(QPalette::Base), QColor(0xCC, 0xEE, 0xFF));
    EXPECT_EQ(TFilterPopups::FilterPopupOf(Edit3()), Atribut());
    FMain.window.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Edit3()->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers at once, so the popup must be open when it returns. It must also open
    // without blocking, or the checks below would wait until it closes.
    QApplication::sendEvent(Edit3(), &event);
    EXPECT_TRUE(Atribut()->isVisible());
    EXPECT_EQ(Atribut()->activeAction(), Atribut()->actions()[0]);
    Atribut()->close();

    // A null popup undoes everything: the colour, the link and the context menu policy, so the box
    // shows its own menu again.
    TFilterPopups::SetFilterPopup(Edit3(), nullptr);
    EXPECT_EQ(Edit3()->palette().color(QPalette::Base), normal);
    EXPECT_EQ(TFilterPopups::FilterPopupOf(Edit3()), nullptr);
    EXPECT_EQ(Edit3()->contextMenuPolicy(), Qt::DefaultContextMenu);
}

} // namespace
