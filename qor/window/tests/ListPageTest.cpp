// The list page of the main window on the demo database, used as a user
// would: pickers, filter boxes, AND/OR, sorting by titles, the value list
// following the definitions, row colours, the boxes over their columns, the
// preview, memo keys and the filter histories.
#include "ListPageFixture.h"
#include "WindowControls.h"

#include "BoList.h"
#include "Colors.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "DemoData.h"
#include "FilterPopups.h"
#include "GridPresentation.h"
#include "ListColumns.h"
#include "SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <map>

namespace {

// ---- Pickers ----

TEST_P(ListPageTest, ClassAndAttributePickersFilterAtOnce)
{
    const QStringList classes = Column(Definitions(), "CLASS007");
    // Index 2 is picked further down, so the picker needs at least three entries.
    ASSERT_GT(Control<QComboBox>(W(), "cbClass007")->count(), 2);
    EXPECT_EQ(Control<QComboBox>(W(), "cbClass007")->itemText(0), "vsi");
    // One entry for each distinct class besides "vsi": definitions of classes A, A and B make a
    // picker of three, and 3 - 1 equals the set's size of 2.
    EXPECT_EQ(Control<QComboBox>(W(), "cbClass007")->count() - 1, QSet<QString>(classes.begin(), classes.end()).size());
    EXPECT_EQ(Control<QListWidget>(W(), "lbFilterAttribute")->count(), 1);  // "vsi" alone while all classes show

    const QString picked = Control<QComboBox>(W(), "cbClass007")->itemText(2);
    // Changing the index from code is not a user's choice to Qt and emits no activated signal, so
    // the handler is called explicitly afterwards.
    Control<QComboBox>(W(), "cbClass007")->setCurrentIndex(2);
    W().cbClass007Change(Control<QComboBox>(W(), "cbClass007"));
    const QStringList shownClasses = Column(Definitions(), "CLASS007");
    ASSERT_FALSE(shownClasses.isEmpty());
    // The count of the picked class must equal the number of rows. The list was asserted to be
    // non-empty first, as 0 equal to 0 would prove nothing.
    EXPECT_EQ(shownClasses.count(picked), shownClasses.size());
    EXPECT_EQ(Definitions().FilterText(), "(CLASS007 = '" + picked + "')");
    ASSERT_GT(Control<QListWidget>(W(), "lbFilterAttribute")->count(), 1);

    // The keyboard's move in the attribute picker filters as well.
    const QString attribute = Control<QListWidget>(W(), "lbFilterAttribute")->item(1)->text();
    // No handler is called here, unlike for the class: the change of the current row has to filter
    // by itself.
    Control<QListWidget>(W(), "lbFilterAttribute")->setCurrentRow(1);
    EXPECT_EQ(Column(Definitions(), "ATTR_007"), QStringList{attribute});
    EXPECT_EQ(Definitions().FilterText(), "(CLASS007 = '" + picked + "')  and  (ATTR_007 = '" + attribute + "')");

    // The class box wins over the picker.
    TypeAndEnter(Control<QLineEdit>(W(), "Edit2"), "PAC");
    // Only the class part changes, from an exact match to a contained text; the attribute picked
    // before stays in force.
    EXPECT_EQ(Definitions().FilterText(), "(CLASS007 like '%PAC%')  and  (ATTR_007 = '" + attribute + "')");
}

// The key presses are handed straight to the page's event filter, whose result tells whether the
// key was consumed. Ctrl+A and Ctrl+R must be, a plain A must reach the picker.
TEST_P(ListPageTest, ClassPickerSwallowsItsShortcutCharacters)
{
    // A picker that cannot be edited searches its items by typed letters, so a key that got
    // through could change the chosen class.
    Control<QComboBox>(W(), "cbClass007")->setEditable(false);
    Control<QComboBox>(W(), "cbClass007")->setFocus();
    const int before = Control<QComboBox>(W(), "cbClass007")->currentIndex();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_R}) {
        // The text is the control character that goes with the letter: A gives 1, and R, 17
        // letters further, gives 18.
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(key - Qt::Key_A + 1)));
        EXPECT_TRUE(PageFilter(Control<QComboBox>(W(), "cbClass007"), &press)) << char(key);
    }
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_FALSE(PageFilter(Control<QComboBox>(W(), "cbClass007"), &plain));
    EXPECT_EQ(Control<QComboBox>(W(), "cbClass007")->currentIndex(), before);
}

// ---- Filter boxes ----

TEST_P(ListPageTest, FilterBoxesCleanTextAndFilterOnlyOnChange)
{
    // Apostrophes leave the box itself.
    TypeAndEnter(Control<QLineEdit>(W(), "Edit5"), "O'Brien");
    EXPECT_EQ(Control<QLineEdit>(W(), "Edit5")->text(), "OBrien");
    // The cursor stands at the end of the cleaned text, six characters, and does not jump back to
    // the start.
    EXPECT_EQ(Control<QLineEdit>(W(), "Edit5")->cursorPosition(), 6);
    EXPECT_EQ(Definitions().FilterText(), "(DESC_007 like '%OBrien%')");
    EXPECT_EQ(Definitions().Count(), 0);
    // Nothing listed: nothing to edit, no value to add.
    EXPECT_FALSE(W().acEditDefinition->isEnabled());
    // An empty list has no current definition, so the actions that need one are off and the value
    // list is empty as well.
    EXPECT_FALSE(W().acDeleteDefinition->isEnabled());
    EXPECT_FALSE(W().acNewValue->isEnabled());
    EXPECT_EQ(Values().Count(), 0);

    // "%" between words: both, in that order.
    TypeAndEnter(Control<QLineEdit>(W(), "Edit5"), "za%recept");
    // Kept as the yardstick for the reversed words below, which must find strictly fewer
    // definitions.
    const QStringList shown = Column(Definitions(), "DESC_007");
    ASSERT_FALSE(shown.isEmpty());
    // States the filter's meaning independently: "recept" somewhere after "za", in either case.
    const QRegularExpression both("za.*recept", QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : shown)
        EXPECT_TRUE(both.match(text).hasMatch()) << text.toStdString();
    TypeAndEnter(Control<QLineEdit>(W(), "Edit5"), "recept%za");
    EXPECT_LT(Definitions().Count(), shown.size());

    // A second Enter, or leaving the box unchanged, filters nothing: the
    // bookmark that every filtering clears stays.
    W().SetbookmarkEditValue_SIFRA107(7);
    // The bookmark serves as a probe. Filtering resets it, so a 7 that is still there proves that
    // this Enter did not filter.
    QTest::keyClick(Control<QLineEdit>(W(), "Edit5"), Qt::Key_Return);
    EXPECT_EQ(W().bookmarkEditValue_SIFRA107(), 7);
    // Moving the focus to Edit1 makes Edit5 lose it, the other way in which a box could start
    // filtering.
    Control<QLineEdit>(W(), "Edit1")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(W().bookmarkEditValue_SIFRA107(), 7);
    // A changed text does filter.
    TypeAndEnter(Control<QLineEdit>(W(), "Edit1"), "1");
    EXPECT_EQ(W().bookmarkEditValue_SIFRA107(), -1);
    // The parts stand in the order of the boxes, not of typing: Edit1 was filled last but comes
    // first. A "%" typed inside the text stays a wildcard between the two added at its ends.
    EXPECT_EQ(Definitions().FilterText(), "(SIFRA007 like '%1%')  and  (DESC_007 like '%recept%za%')");

    // Ctrl+A selects the whole text and is consumed.
    Control<QLineEdit>(W(), "Edit1")->setCursorPosition(0);
    // The cursor was put at the start with nothing selected, so the selection can only come from
    // this key. The unchanged text shows that no character was typed or replaced.
    QTest::keyClick(Control<QLineEdit>(W(), "Edit1"), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Control<QLineEdit>(W(), "Edit1")->selectedText(), "1");
    EXPECT_EQ(Control<QLineEdit>(W(), "Edit1")->text(), "1");
}

// Joins the same two parts first with AND and then with OR, and then repeats the switch on the
// value row. The two rows keep separate operators: the values still join with "and" after the
// definitions were switched to "or".
TEST_P(ListPageTest, AndOrSwitchJoinsThePartsAndShowsItsCaption)
{
    TypeAndEnter(Control<QLineEdit>(W(), "Edit1"), "12");
    TypeAndEnter(Control<QLineEdit>(W(), "Edit5"), "dat");
    EXPECT_EQ(Control<QToolButton>(W(), "sbParamDefinitions_FilterAndOr")->text(), "A");
    // The number of rows under AND. Every such row also satisfies OR, so the later count can only
    // be equal or higher, and the data is expected to make it higher.
    const int both = Definitions().Count();
    Control<QAction>(W(), "miParamDefinitions_FilterOr")->trigger();
    EXPECT_EQ(Control<QToolButton>(W(), "sbParamDefinitions_FilterAndOr")->text(), "O");
    EXPECT_TRUE(Control<QAction>(W(), "miParamDefinitions_FilterOr")->isChecked());
    EXPECT_FALSE(Control<QAction>(W(), "miParamDefinitions_FilterAnd")->isChecked());
    EXPECT_EQ(Definitions().FilterText(), "(SIFRA007 like '%12%')  or  (DESC_007 like '%dat%')");
    EXPECT_GT(Definitions().Count(), both);
    // Codes and texts are read from the same unchanged list, so one row number fits both.
    const QStringList codes = Column(Definitions(), "SIFRA007");
    const QStringList texts = Column(Definitions(), "DESC_007");
    for (int row = 0; row < codes.size(); ++row)
        EXPECT_TRUE(codes[row].contains("12") || texts[row].contains("dat", Qt::CaseInsensitive));

    // With every box empty the filter is empty, whichever operator.
    TypeAndEnter(Control<QLineEdit>(W(), "Edit1"), "");
    // Emptying the last box must also drop the brackets and the operator, not leave an empty
    // condition behind.
    TypeAndEnter(Control<QLineEdit>(W(), "Edit5"), "");
    EXPECT_EQ(Definitions().FilterText(), "");

    // The value row: the same switch, each box compared with its own text at entry.
    W().sbExpandValuesFilterClick(nullptr);
    TypeAndEnter(Control<QLineEdit>(W(), "Edit14"), "AMB");
    EXPECT_EQ(Values().FilterText(), "(WKSID107 like '%AMB%')");
    // The text equals the one just entered in Edit14 on purpose. If the boxes shared one
    // remembered text, this entry would look unchanged and would not filter.
    TypeAndEnter(Control<QLineEdit>(W(), "Edit13"), "AMB");
    EXPECT_EQ(Values().FilterText(), "(NAZIVSPWU like '%AMB%')  and  (WKSID107 like '%AMB%')");
    Control<QAction>(W(), "miParamValues_FilterOr")->trigger();
    EXPECT_EQ(Control<QToolButton>(W(), "sbParamValues_FilterAndOr")->text(), "O");
    EXPECT_EQ(Values().FilterText(), "(NAZIVSPWU like '%AMB%')  or  (WKSID107 like '%AMB%')");
    // Hiding the row keeps the filter; the next definition's values carry it.
    W().sbExpandValuesFilterClick(nullptr);
    EXPECT_TRUE(Control<QFrame>(W(), "paValuesFilter")->isHidden());
    // Moves to another definition while the filter row is hidden, so the filter must come from the
    // kept state and not depend on visible boxes.
    Definitions().SetCurrentIndex(1);
    EXPECT_EQ(Values().FilterText(), "(NAZIVSPWU like '%AMB%')  or  (WKSID107 like '%AMB%')");
}

// ---- Sorting ----

TEST_P(ListPageTest, TitleClicksSortAndTheOrderCarriesOver)
{
    EXPECT_EQ(Definitions().OrderText(), "CLASS007,ATTR_007");
    W().dbgParamDefinitionListTitleClick(DefCol::ATTR_007);
    // A click on a title that does not lead puts its column in front and keeps the rest behind it;
    // a click on the leading one flips its direction, marked by "-".
    EXPECT_EQ(Definitions().OrderText(), "ATTR_007,CLASS007");
    QStringList attributes = Column(Definitions(), "ATTR_007");
    // Only the two ends are compared, by the locale's rules as the names may hold letters outside
    // ASCII. Equality is allowed, so a list of equal attributes passes.
    EXPECT_LE(QString::localeAwareCompare(attributes.first(), attributes.last()), 0);
    W().dbgParamDefinitionListTitleClick(DefCol::ATTR_007);
    EXPECT_EQ(Definitions().OrderText(), "-ATTR_007,CLASS007");
    attributes = Column(Definitions(), "ATTR_007");
    EXPECT_GE(QString::localeAwareCompare(attributes.first(), attributes.last()), 0);

    EXPECT_EQ(Values().OrderText(), "DEPEN107, WKSID107");
    W().dbgParamValueListTitleClick(ValCol::DEPEN107);
    // Descending after a single click, because DEPEN107 led the order from the start.
    EXPECT_EQ(Values().OrderText(), "-DEPEN107,WKSID107");
    W().dbgParamValueListTitleClick(ValCol::CA_DATUMIPL);
    // The date column is ordered by a sort field of its own instead of its displayed text.
    // DEPEN107 moves to second place and keeps its minus sign.
    EXPECT_EQ(Values().OrderText(), "CA_DATUMIPL_SORT,-DEPEN107,WKSID107");
    W().dbgParamValueListTitleClick(ValCol::CA_DATUMIPL);
    EXPECT_EQ(Values().OrderText(), "-CA_DATUMIPL_SORT,-DEPEN107,WKSID107");
    // Another definition's values keep the order.
    Definitions().SetCurrentIndex(3);
    EXPECT_EQ(Values().OrderText(), "-CA_DATUMIPL_SORT,-DEPEN107,WKSID107");
    // The leading key is checked pair by pair over the whole list. Neighbours may be equal, since
    // the later keys decide between them.
    const QStringList sortKeys = Column(Values(), "CA_DATUMIPL_SORT");
    for (int row = 1; row < sortKeys.size(); ++row)
        EXPECT_GE(sortKeys[row - 1], sortKeys[row]);
}

// ---- Value list following the definitions ----

TEST_P(ListPageTest, ValueListFollowsTheDefinitionCursor)
{
    // Rows from different parts of the list, which therefore needs at least 18 definitions.
    for (int row : {0, 5, 17}) {
        Definitions().SetCurrentIndex(row);
        const QString code = Definitions().CellText(row, Definitions().FieldIndex("SIFRA007"));
        const QStringList valueCodes = Column(Values(), "SIFRA007");
        // Every listed value must carry the current definition's code. A definition without values
        // passes here as 0 equal to 0 and is checked by the else branch below.
        EXPECT_EQ(valueCodes.count(code), valueCodes.size()) << row;
        // The preview shows the current value's whole text and its length.
        auto* value = dynamic_cast<TboParamValue*>(Values().CurrObject());
        // Null when the definition has no current value; the preview and the length must then be
        // empty and not keep the texts of the value shown before.
        if (value) {
            EXPECT_EQ(Control<QPlainTextEdit>(W(), "memoValuePreview")->toPlainText(), value->GetParamValue());
            EXPECT_EQ(Control<QLabel>(W(), "lblValueLength")->text(), ValueLengthLabel(value->GetParamValue()));
            EXPECT_TRUE(W().acEditValue->isEnabled());
        } else {
            EXPECT_EQ(Control<QPlainTextEdit>(W(), "memoValuePreview")->toPlainText(), "");
            EXPECT_EQ(Control<QLabel>(W(), "lblValueLength")->text(), "");
        }
    }
}

// Looks for a definition on which the right row can be told from the default one, then calls the
// definition list's change handler once per case. A bookmark, this computer's name or neither
// decides where the value cursor lands.
TEST_P(ListPageTest, ValueCursorGoesToTheBookmarkOrThisWorkstation)
{
    // A definition with several values, one of them of a workstation.
    int definition = -1;
    for (int row = 0; row < Definitions().Count() && definition < 0; ++row) {
        Definitions().SetCurrentIndex(row);
        const QStringList stations = Column(Values(), "WKSID107");
        // The pattern matches a non-empty station and indexOf gives the first one: "", "", "X"
        // gives 2. It must be above 0, so that finding the station cannot be mistaken for falling
        // back to row 0.
        if (Values().Count() >= 3 && stations.indexOf(QRegularExpression(".+")) > 0)
            definition = row;
    }
    // The loop ends right after the match, so the cursor still stands on this definition when its
    // codes and stations are read.
    ASSERT_GE(definition, 0);
    const QStringList codes = Column(Values(), "SIFRA107");
    const QStringList stations = Column(Values(), "WKSID107");
    const int last = int(codes.size()) - 1;

    struct TCase {
        const char* name;
        // The code of the value to return to, or -1 for none.
        qint64 bookmark;
        bool autoLocate;
        QString computer;
        int expectedRow;
    };
    const int stationRow = int(stations.indexOf(QRegularExpression(".+")));
    // The first two cases switch locating by computer off, so only the bookmark can move the
    // cursor. The third gives the station in lower case, so the names must be compared without
    // regard to case. A bookmark or station that is not found ends on row 0.
    const TCase cases[] = {
        {"bookmark", codes[last].toLongLong(), false, "X", last},
        {"bookmark no longer listed", 999999999, false, "X", 0},
        {"this workstation", -1, true, stations[stationRow].toLower(), stationRow},
        {"another workstation", -1, true, "NI-TAKE-POSTAJE", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The computer's name is taken from this environment variable, which must be set before
        // the handler runs.
        qputenv(kComputerNameEnvVar, c.computer.toUtf8());
        ApplySettings([&](TSettingsQOR& s) { s.bParamList_AutoLocate_Value_For_Computer = c.autoLocate; });
        // Set after the settings are applied and directly before the handler, so that nothing in
        // between can use the bookmark up.
        W().SetbookmarkEditValue_SIFRA107(int(c.bookmark));
        W().dsParamDefinitionListDataChange(nullptr);
        EXPECT_EQ(Values().CurrentIndex(), c.expectedRow);
        // The bookmark serves once and is cleared even when its value is no longer listed;
        // otherwise it would pull the cursor again on a later change.
        EXPECT_EQ(W().bookmarkEditValue_SIFRA107(), -1);
    }
    // The environment belongs to the whole process, so a name left here would reach the tests that
    // run afterwards.
    qunsetenv(kComputerNameEnvVar);
}

// Goes into the list of deleted definitions and back out, checking that the actions follow the row
// in both directions.
TEST_P(ListPageTest, CriticalFilterListsDeletedDefinitionsForViewingOnly)
{
    Control<QCheckBox>(W(), "cbBrisaneDefinicije")->setChecked(true);
    // setChecked does not emit clicked, which Qt sends for a user's click, so the signal is
    // emitted by hand with the new state.
    Control<QCheckBox>(W(), "cbBrisaneDefinicije")->clicked(true);
    const QStringList status = Column(Definitions(), "STAT_007");
    ASSERT_FALSE(status.isEmpty());
    ASSERT_GT(status.count("0"), 0);
    // Status "0" marks a deleted definition; the first one is made current so that the actions
    // refer to it.
    const int deleted = int(status.indexOf("0"));
    Definitions().SetCurrentIndex(deleted);
    // The edit action stays enabled but changes its caption to viewing, while deleting and adding
    // a value are switched off.
    EXPECT_EQ(W().acEditDefinition->text(), "Poglej definicijo");
    EXPECT_TRUE(W().acEditDefinition->isEnabled());
    EXPECT_FALSE(W().acDeleteDefinition->isEnabled());
    EXPECT_FALSE(W().acNewValue->isEnabled());

    Control<QCheckBox>(W(), "cbBrisaneDefinicije")->setChecked(false);
    Control<QCheckBox>(W(), "cbBrisaneDefinicije")->clicked(false);
    EXPECT_EQ(Column(Definitions(), "STAT_007").count("0"), 0);
    // The caption has to change back too, since the same action object serves both viewing and
    // editing.
    EXPECT_EQ(W().acEditDefinition->text(), "Popravi definicijo");
    EXPECT_TRUE(W().acDeleteDefinition->isEnabled());
}

// ---- Drawing ----

TEST_P(ListPageTest, RowColoursByKind)
{
    // Colours are collected only for rows that get painted, so the window is given a size with
    // room for some.
    W().resize(1200, 780);
    // The critical filters list duplicated and deleted definitions.
    Control<QCheckBox>(W(), "cbPodvojeneDefinicije")->setChecked(true);
    // Neither box's clicked signal is emitted here; the list is read with both filters in each
    // case, by the explicit refresh in the loop.
    Control<QCheckBox>(W(), "cbBrisaneDefinicije")->setChecked(true);

    const TColor highlight = QColorToColor(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->palette().color(QPalette::Highlight));
    const TColor window = ColorToRGB(clWindow), text = ColorToRGB(clWindowText);
    const TColor grey = W().SettingsQOR().clDeletedValuesColor;
    // Marks a font colour that the case leaves open, as for the selected duplicate, whose text
    // colour is not checked.
    constexpr TColor cAny = -1;
    struct TCase {
        const char* name;
        // Chooses the kind of row to look for, not a state that the test creates: the demo data
        // must hold both kinds.
        bool deletedRow;  // else an active definition with duplicates
        bool selected;
        bool showDeleted;
        TCellColors expected;
    };
    // A deleted row is lime with red text when the critical filter lists it, but takes the window
    // colour and the grey from the settings once deleted rows are shown. A selected row blends the
    // highlight with the colour of its kind instead of hiding it.
    const TCase cases[] = {
        {"duplicate", false, false, false, {cDuplicateGreen, text}},
        {"duplicate selected", false, true, false, {MixColors(highlight, cDuplicateGreen, 0.75), cAny}},
        {"deleted through the filter", true, false, false, {cDeletedLime, clRed}},
        {"deleted selected", true, true, false, {MixColors(highlight, cDeletedLime, 0.75), clRed}},
        {"deleted while deleted rows show", true, false, true, {window, grey}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApplySettings([&](TSettingsQOR& s) { s.bShowDeletedValues = c.showDeleted; });
        // The setting has just changed, so the list is read again before a row is looked for; row
        // numbers from an earlier case would not be valid.
        W().RefreshDefinitionList();
        const QStringList status = Column(Definitions(), "STAT_007");
        const QStringList counts = Column(Definitions(), TboParamDefinition::cCountField);
        int row = -1;
        // The first row of the wanted kind wins. A row with status "0" and a count of 3 counts as
        // deleted, never as a duplicate, so the two kinds do not overlap.
        for (int r = 0; r < status.size() && row < 0; ++r)
            if (c.deletedRow ? status[r] == "0" : (status[r] != "0" && counts[r].toInt() >= 2))
                row = r;
        ASSERT_GE(row, 0);
        // For an unselected case the cursor is parked on another row, 1 if the row sought is 0 and
        // otherwise 0, so that the highlight does not mix into the colour.
        Definitions().SetCurrentIndex(c.selected ? row : (row == 0 ? 1 : 0));
        // Brings the row into view, because a row outside it is not painted and would be missing
        // from the map.
        Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->scrollTo(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->model()->index(row, 0),
                                             QAbstractItemView::PositionAtTop);
        const std::map<int, TCellColors> painted = PaintedColours(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"));
        // Checked before at(), which throws for a row that was not painted.
        ASSERT_TRUE(painted.count(row));
        EXPECT_EQ(painted.at(row).Brush, c.expected.Brush);
        if (c.expected.Font != cAny) {
            EXPECT_EQ(painted.at(row).Font, c.expected.Font);
        }
    }
}

// Finds a value listed under a definition that it does not belong to, then paints both grids with
// the SQL monitor emptied. Row colours must come from data already read, or every repaint would
// query the database.
TEST_P(ListPageTest, ValuesOfAnotherDefinitionAreYellowAndPaintingRunsNoSql)
{
    W().resize(1200, 780);
    // A definition whose class and attribute also carry other definitions' values.
    Control<QCheckBox>(W(), "cbNekonsistentneVrednosti")->setChecked(true);
    // The box was only set, without its clicked signal, so the list has to be read explicitly.
    W().RefreshDefinitionList();
    ASSERT_GT(Definitions().Count(), 0);
    Control<QCheckBox>(W(), "cbShowNonconsistentValues")->setChecked(true);
    Control<QCheckBox>(W(), "cbShowNonconsistentValues")->clicked(true);
    // Once values of other definitions are listed, the column with the definition's code must
    // appear, as it tells the rows apart.
    EXPECT_FALSE(Control<TIVardenDBGrid>(W(), "dbgParamValueList")->Column(ValCol::SIFRA007).Width == 0);
    EXPECT_TRUE(Control<TIVardenDBGrid>(W(), "dbgParamValueList")->Column(ValCol::SIFRA007).Visible);
    int other = -1;
    // Both loops stop at the first foreign value. That leaves the definition cursor in place and
    // the value's row number in other, and both are used below.
    for (int row = 0; row < Definitions().Count() && other < 0; ++row) {
        Definitions().SetCurrentIndex(row);
        const QString code = Definitions().CellText(row, Definitions().FieldIndex("SIFRA007"));
        const QStringList valueCodes = Column(Values(), "SIFRA007");
        for (int v = 0; v < valueCodes.size() && other < 0; ++v)
            if (valueCodes[v] != code)
                other = v;
    }
    ASSERT_GE(other, 0);
    Control<TIVardenDBGrid>(W(), "dbgParamValueList")->scrollTo(Control<TIVardenDBGrid>(W(), "dbgParamValueList")->model()->index(other, 0), QAbstractItemView::PositionAtTop);

    // Cleared after the searching and scrolling, so that any record found later can only come from
    // painting.
    Provider().Monitor().Clear();
    const std::map<int, TCellColors> painted = PaintedColours(Control<TIVardenDBGrid>(W(), "dbgParamValueList"));
    PaintedColours(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"));
    EXPECT_TRUE(Provider().Monitor().Records().empty()) << "SQL while painting";
    ASSERT_TRUE(painted.count(other));
    EXPECT_EQ(painted.at(other).Brush, clYellow);
    const QString current = Definitions().CellText(Definitions().CurrentIndex(), Definitions().FieldIndex("SIFRA007"));
    for (const auto& [row, colours] : painted) {
        // Only the definition's own, undeleted and not current rows must be plain; the others may
        // have colours of their own.
        if (Values().CellText(row, Values().FieldIndex("SIFRA007")) == current &&
            Values().CellText(row, Values().FieldIndex("STAT_107")) != "0" && row != Values().CurrentIndex()) {
            EXPECT_EQ(colours.Brush, ColorToRGB(clWindow)) << row;
        }
    }
}

// ---- Filter boxes over their columns ----

TEST_P(ListPageTest, FilterBoxesLieOverTheirColumns)
{
    W().resize(1200, 780);
    QApplication::processEvents();
    // Compares x in window coordinates, since the box and the column lie in different widgets. The
    // width must equal the column's, while y and height are the same fixed 4 and 21 for each box.
    auto checkRow = [](const TFilterArray& filters, TIDBGrid* grid) {
        for (const TFilter& filter : filters) {
            SCOPED_TRACE(filter.EditComponent->objectName().toStdString());
            const int logical = grid->horizontalHeader()->logicalIndex(filter.ColumnIndex);
            const int columnX = grid->viewport()->mapTo(grid->window(), QPoint(grid->columnViewportPosition(logical), 0)).x();
            const int boxX = filter.EditComponent->mapTo(grid->window(), QPoint(0, 0)).x();
            EXPECT_EQ(boxX, columnX);
            EXPECT_EQ(filter.EditComponent->width(), grid->Column(filter.ColumnIndex).Width);
            EXPECT_EQ(filter.EditComponent->y(), 4);
            EXPECT_EQ(filter.EditComponent->height(), 21);
        }
    };
    checkRow(W().DefinitionFilterEdits(), Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"));
    // The value boxes lie in a row that starts hidden; it is opened and the pending events are run
    // before they are measured.
    W().sbExpandValuesFilterClick(nullptr);
    QApplication::processEvents();
    checkRow(W().ValueFilterEdits(), Control<TIVardenDBGrid>(W(), "dbgParamValueList"));

    // Widening "Atribut" moves every box to its right and widens Edit3.
    const int edit4Before = Control<QLineEdit>(W(), "Edit4")->x();
    const int atributBefore = Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->Column(DefCol::ATTR_007).Width;
    // Both expectations follow from the 100 added pixels: Edit3 over this column grows by 100, and
    // Edit4 to its right moves by 100 with no change asked of its own column.
    Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->SetColumnWidth(DefCol::ATTR_007, atributBefore + 100);
    QApplication::processEvents();
    EXPECT_EQ(Control<QLineEdit>(W(), "Edit3")->width(), atributBefore + 100);
    EXPECT_EQ(Control<QLineEdit>(W(), "Edit4")->x(), edit4Before + 100);
    checkRow(W().DefinitionFilterEdits(), Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"));

    // A column dragged elsewhere goes back; the boxes stay over their columns.
    Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->SetOption(TGridOption::ColumnMove, true);
    // moveSection stands for the user's drag. It takes visual positions, which the column
    // constants can serve as while the columns are in their original order.
    Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->TitleHeader()->moveSection(DefCol::CLASS007, DefCol::DESC_007);
    QApplication::processEvents();
    EXPECT_EQ(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->Column(DefCol::CLASS007).FieldName, "CLASS007");
    // The option was switched on just above for the drag, and putting the column back must also
    // switch it off again.
    EXPECT_FALSE(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList")->HasOption(TGridOption::ColumnMove));
    checkRow(W().DefinitionFilterEdits(), Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"));
}

// ---- Mouse and keys in the grids ----

TEST_P(ListPageTest, GridKeysAndDoubleClicksRunTheRowActions)
{
    W().resize(1200, 780);
    QApplication::processEvents();
    struct TCase {
        const char* name;
        TIDBGrid* grid;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QAction* action;
    };
    // The main Enter key and the keypad's send different key codes, and the keypad adds a
    // modifier, so both are covered. Ctrl+N must pick its action by the grid that receives it.
    const TCase cases[] = {
        {"Enter on a definition", Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"), Qt::Key_Return, Qt::NoModifier, W().acEditDefinition},
        {"keypad Enter on a value", Control<TIVardenDBGrid>(W(), "dbgParamValueList"), Qt::Key_Enter, Qt::KeypadModifier, W().acEditValue},
        {"Ctrl+N on definitions", Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"), Qt::Key_N, Qt::ControlModifier, W().acNewDefinition},
        {"Ctrl+N on values", Control<TIVardenDBGrid>(W(), "dbgParamValueList"), Qt::Key_N, Qt::ControlModifier, W().acNewValue},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A disabled action emits no triggered signal, so without this a count of 0 would not tell
        // a lost key from a disabled action.
        ASSERT_TRUE(c.action->isEnabled());
        QSignalSpy triggered(c.action, &QAction::triggered);
        QTest::keyClick(c.grid, c.key, c.modifiers);
        EXPECT_EQ(triggered.count(), 1);
    }

    QSignalSpy edits(W().acEditDefinition, &QAction::triggered);
    TIDBGrid* grid = Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList");
    // visualRect answers in viewport coordinates, which is why the double click is sent to the
    // viewport and not to the grid.
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(edits.count(), 1);
    // A double click on a title sorts at most; it opens no editor.
    QTest::mouseDClick(grid->TitleHeader()->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), 5));
    // The same spy is still counting, so 1 means that the double click on the title added nothing.
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(grid->TitleHeader()->cursor().shape(), Qt::PointingHandCursor);
}

// ---- Preview and memos ----

TEST_P(ListPageTest, PreviewWordWrapScrollBarsAndSidewaysWheel)
{
    W().resize(1200, 780);
    // The number of visible lines sets the preview's height, and the vertical scroll bar checked
    // below depends on that height.
    ApplySettings([](TSettingsQOR& s) { s.iParamList_memoValuePreview_VisibleLines = 5; });
    QApplication::processEvents();
    QPlainTextEdit* memo = Control<QPlainTextEdit>(W(), "memoValuePreview");
    // One unbroken line, wide enough to leave something to scroll sideways when it is not wrapped.
    memo->setPlainText(QString(600, QChar('x')));
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "no wrap");
        Control<QCheckBox>(W(), "cbValuePreviewWordWrap")->setChecked(wrap);
        W().cbValuePreviewWordWrapClick(nullptr);
        EXPECT_EQ(memo->lineWrapMode() != QPlainTextEdit::NoWrap, wrap);
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        // The vertical bar needs room: a preview 50 pixels high has none, one of 51 has it.
        EXPECT_EQ(memo->verticalScrollBarPolicy(), memo->height() > 50 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        QApplication::processEvents();
        // Starts in the middle so that the wheel has room to move the text to the right.
        memo->horizontalScrollBar()->setValue(memo->horizontalScrollBar()->maximum() / 2);
        const int before = memo->horizontalScrollBar()->value();
        const QPoint at = memo->viewport()->rect().center();
        // A delta of -120 is one notch towards the user. With Shift held it must raise the
        // horizontal position instead of scrolling down.
        QWheelEvent wheel(at, memo->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
        const bool handled = Filter(memo->viewport(), &wheel);
        // Wrapped text has nothing to the side, so the filter must then let the event pass on.
        EXPECT_EQ(handled, !wrap);
        if (!wrap) {
            EXPECT_GT(memo->horizontalScrollBar()->value(), before);
        }
        // Without Shift the window leaves the wheel alone.
        QWheelEvent plain(at, memo->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        EXPECT_FALSE(Filter(memo->viewport(), &plain));
    }

    // The settings' word wrap reaches the scroll bars too.
    for (bool wrap : {false, true}) {
        // The same switch reached through the settings, without the check box's handler being
        // called.
        ApplySettings([wrap](TSettingsQOR& s) { s.bParamList_memoValuePreview_WordWrap = wrap; });
        EXPECT_EQ(memo->horizontalScrollBarPolicy(), wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    }

    // Ctrl+A in the preview selects the whole text and types nothing.
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    // All 600 characters are selected although the cursor was moved to the start with no
    // selection.
    EXPECT_EQ(memo->textCursor().selectedText().size(), 600);
    EXPECT_EQ(memo->toPlainText(), QString(600, QChar('x')));
}

// ---- Filter histories ----

TEST_P(ListPageTest, FilterHistoryRemembersAndPicks)
{
    ApplySettings([](TSettingsQOR& s) { s.bParamList_Filter_PopupMRU = true; });
    QMenu* popup = W().pmAtribut;
    const int fixed = popup->actions().size();
    // Remembered texts follow the popup's fixed entries, so this count is also the position of the
    // newest one.
    ASSERT_EQ(fixed, TFilterPopups::kFirstRememberedPosition);
    // Four entries leave three texts. The second "abc" equals what the box already holds and adds
    // nothing, while "ABC" counts as a different text. The newest stands first.
    for (const char* text : {"abc", "abc", "ABC", "DATUM"})
        TypeAndEnter(Control<QLineEdit>(W(), "Edit3"), text);
    QStringList remembered;
    for (QAction* entry : popup->actions().mid(fixed))
        remembered.append(entry->text());
    EXPECT_EQ(remembered, (QStringList{"DATUM", "ABC", "abc"}));

    // Picking "abc" puts it into the box, filters by it and moves it to the top.
    Control<QLineEdit>(W(), "Edit3")->setFocus();
    QApplication::processEvents();
    // The last entry is the oldest, "abc", so picking it also shows that it moves to the top.
    W().FilterPopups()->PickPopupItem(popup->actions().last());
    EXPECT_EQ(Control<QLineEdit>(W(), "Edit3")->text(), "abc");
    EXPECT_EQ(Definitions().FilterText(), "(ATTR_007 like '%abc%')");
    EXPECT_EQ(popup->actions().at(fixed)->text(), "abc");
    // The picked text moves up and is not added a second time: still three entries, with the other
    // two in their former order.
    EXPECT_EQ(TFilterPopups::PopupToMRUString(popup), "abc;DATUM;ABC");

    // The history reaches the settings file when the settings are saved.
    W().Settings_Save();
    // Loading into the same window must replace the remembered entries; adding to them would give
    // each text twice.
    W().Settings_Load();
    EXPECT_EQ(TFilterPopups::PopupToMRUString(W().pmAtribut), "abc;DATUM;ABC");
}

// Reads single pixels from a picture of the title bar, because the wedge is only painted and has
// no state to ask for. The corner that carries the end colour tells the direction: right for
// ascending, left for descending.
TEST_P(ListPageTest, SortWedgeShowsOnThePrimaryColumnOnly)
{
    W().resize(1200, 780);
    QApplication::processEvents();
    W().dbgParamValueListTitleClick(ValCol::CA_DATUMIPL);
    // The wedge's corner pixels: end colour at the right of an ascending title.
    auto titlePixel = [](TIDBGrid* grid, int column, bool right) {
        QHeaderView* header = grid->TitleHeader();
        const int logical = header->logicalIndex(column);
        // The column in view: the grid may be wider than its window.
        grid->horizontalScrollBar()->setValue(header->sectionPosition(logical));
        QApplication::processEvents();
        const QImage image = header->grab().toImage();
        // Samples a few pixels inside the title to miss its border: for a title at 0 and 100 wide,
        // x is 96 on the right and 3 on the left, 4 above the bottom.
        const int x = header->sectionViewportPosition(logical) + (right ? header->sectionSize(logical) - 4 : 3);
        return QColorToColor(image.pixelColor(x, header->height() - 4));
    };
    const TColor end = W().SettingsQOR().clParamList_TitleGradient_EndColor;
    // Near the wedge's end the gradient is within a few steps of the end colour.
    auto near = [end](TColor c) {
        // Each colour channel may differ by up to 8: 200 against 208 passes, 200 against 209 does
        // not.
        const QColor a = ColorToQColor(c), b = ColorToQColor(end);
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    EXPECT_TRUE(near(titlePixel(Control<TIVardenDBGrid>(W(), "dbgParamValueList"), ValCol::CA_DATUMIPL, true)));
    // DEPEN107 still takes part in the order, but only in second place, and must show no wedge.
    EXPECT_FALSE(near(titlePixel(Control<TIVardenDBGrid>(W(), "dbgParamValueList"), ValCol::DEPEN107, true)));
    // The second click turns the date column descending, so the end colour is now sought in the
    // left corner.
    W().dbgParamValueListTitleClick(ValCol::CA_DATUMIPL);
    EXPECT_TRUE(near(titlePixel(Control<TIVardenDBGrid>(W(), "dbgParamValueList"), ValCol::CA_DATUMIPL, false)));
    // The definition grid needs no click, as its order starts with CLASS007 ascending.
    EXPECT_TRUE(near(titlePixel(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"), DefCol::CLASS007, true)));

    // Turned off, no title shows a wedge.
    ApplySettings([](TSettingsQOR& s) { s.bParamList_TitleGradientOnSortColumn = false; });
    // The very corners that matched above must no longer match, which also shows that those
    // matches came from the wedge and not from the title's own colour.
    EXPECT_FALSE(near(titlePixel(Control<TIVardenDBGrid>(W(), "dbgParamValueList"), ValCol::CA_DATUMIPL, false)));
    EXPECT_FALSE(near(titlePixel(Control<TIVardenDBGrid>(W(), "dbgParamDefinitionList"), DefCol::CLASS007, true)));
}

// The fixture class comes from the shared header, but its tests are defined here, so this is where
// they are bound to the engines.
INSTANTIATE_TEST_SUITE_P(Window, ListPageTest, AllEngines(), EngineTestName);

} // namespace
