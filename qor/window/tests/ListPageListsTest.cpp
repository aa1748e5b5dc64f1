// The list page's lists as a user drives them across several steps: the
// pickers over a filtered list, the value filter and order across an empty
// value list, the boxes over a grid scrolled sideways, the context's applying
// value, and a failed definition read.
#include "ListPageFixture.h"

#include "GridPresentation.h"
#include "ListColumns.h"
#include "ParamService.h"
#include "Q77.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>

namespace {

// Each test here runs on the logged-in window that ListPageTest supplies, starts from the whole
// list and then drives several steps on that one window, so a step begins with whatever filter,
// cursor or scroll position the step before it left behind. Expected results are taken from the
// lists or from the parameter service before the change, not written down as fixed demo values.
class ListPageListsTest : public ListPageTest {
protected:
    QComboBox* ClassPicker() { return Control<QComboBox>(W(), "cbClass007"); }
    QListWidget* AttributePicker() { return Control<QListWidget>(W(), "lbFilterAttribute"); }

    // Setting the index from code does not emit QComboBox::activated, which Qt keeps for a user's
    // choice, so the change handler is called by hand. The index goes first, because the handler
    // is given the picker itself.
    void PickClass(int index)
    {
        ClassPicker()->setCurrentIndex(index);
        W().cbClass007Change(ClassPicker());
    }

    // Texts in row order with the leading "vsi" entry still in place; a caller that wants the
    // attributes alone has to strip it.
    QStringList AttributeItems()
    {
        QStringList items;
        for (int row = 0; row < AttributePicker()->count(); ++row)
            items.append(AttributePicker()->item(row)->text());
        return items;
    }
};

// ---- Pickers ----

TEST_P(ListPageListsTest, PickersOfferEveryRowOfTheListWhateverTheFilter)
{
    // The attributes of each class over the whole list, read before any filter.
    const QStringList classes = Column(Definitions(), "CLASS007");
    // Read straight after the classes with no filtering in between, so index i means the same
    // definition in both lists.
    const QStringList attributes = Column(Definitions(), "ATTR_007");
    // A set, because several definitions of one class may share an attribute: rows with attributes
    // a, b, a give {a, b}.
    auto attributesOf = [&](const QString& cls) {
        QSet<QString> set;
        for (qsizetype i = 0; i < classes.size(); ++i)
            if (classes[i] == cls)
                set.insert(attributes[i]);
        return set;
    };
    // The check stays an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    auto shownAttributes = [&] {
        QStringList items = AttributeItems();
        EXPECT_EQ(items.value(0), "vsi");
        items.removeFirst();
        return QSet<QString>(items.begin(), items.end());
    };
    const int classCount = ClassPicker()->count();
    // The steps pick indexes 1 to 3 and index 0 is the entry for all classes, so at least four
    // entries are needed.
    ASSERT_GT(classCount, 3);

    struct TStep {
        const char* name;
        int classIndex;
        QString codeBox;  // typed into the definition code box first
    };
    // The window is not reset between steps. The second class is picked while the first still
    // filters the list, which would show up a picker filled from the filtered rows only.
    const TStep steps[] = {
        {"first class", 1, ""},
        {"then another class", 2, ""},
        {"then a third", 3, ""},
        {"a code box that matches nothing", 1, "zzz-nic"},
        {"another class under that box", 2, "zzz-nic"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        // The box is filled before the class is picked, so the attributes must be offered while
        // the code filter already leaves the list empty.
        TypeAndEnter(Control<QLineEdit>(W(), "Edit1"), step.codeBox);
        PickClass(step.classIndex);
        const QString picked = ClassPicker()->itemText(step.classIndex);
        EXPECT_EQ(ClassPicker()->count(), classCount);
        EXPECT_EQ(shownAttributes(), attributesOf(picked));
    }
}

// ---- The value filter and order across an empty value list ----

TEST_P(ListPageListsTest, ValueFilterAndOrderSurviveAnEmptyValueList)
{
    // The value filter row starts hidden, and Edit14 has to be in view before it can be typed
    // into.
    W().sbExpandValuesFilterClick(nullptr);
    TypeAndEnter(Control<QLineEdit>(W(), "Edit14"), "A");
    // DEPEN107 already leads the starting order, so one click turns it descending instead of
    // moving it to the front.
    W().dbgParamValueListTitleClick(ValCol::DEPEN107);
    const QString filter = Values().FilterText();
    const QString order = Values().OrderText();
    // Without this the comparisons in the steps could pass on two empty texts.
    ASSERT_FALSE(filter.isEmpty());
    ASSERT_EQ(order, "-DEPEN107,WKSID107");

    struct TStep {
        const char* name;
        QString definitionBox;
        bool emptyDefinitions;
    };
    // The list is emptied twice, so the filter and order must survive both the way into an empty
    // value list and the way out to a new definition's values.
    const TStep steps[] = {
        {"a definition filter that matches nothing", "zzz-nic", true},
        {"the filter cleared", "", false},
        {"nothing again", "zzz-nic", true},
        {"a definition again", "", false},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        TypeAndEnter(Control<QLineEdit>(W(), "Edit1"), step.definitionBox);
        EXPECT_EQ(Definitions().Count() == 0, step.emptyDefinitions);
        EXPECT_EQ(Values().FilterText(), filter);
        EXPECT_EQ(Values().OrderText(), order);
        EXPECT_EQ(Control<QLineEdit>(W(), "Edit14")->text(), "A");
    }
}

// ---- Boxes over a grid scrolled sideways ----

TEST_P(ListPageListsTest, FilterBoxesFollowTheGridScrolledSideways)
{
    // Narrow enough that both grids should overflow their views; the loop asserts it for each
    // case, since a grid that fits has nothing to scroll.
    W().resize(700, 700);
    W().sbExpandValuesFilterClick(nullptr);
    QApplication::processEvents();
    // ColumnIndex is read as a position in the header and turned into the model's column, so
    // hidden state and place are asked of the right column.
    auto check = [](const TFilterArray& filters, TIDBGrid* grid) {
        for (const TFilter& filter : filters) {
            SCOPED_TRACE(filter.EditComponent->objectName().toStdString());
            const int logical = grid->horizontalHeader()->logicalIndex(filter.ColumnIndex);
            const int inView = grid->columnViewportPosition(logical);
            // The left edge alone decides. In a view 600 wide a column starting at 590 counts as
            // shown, while one starting at -20 does not, although part of it can still be seen.
            const bool shown = !grid->isColumnHidden(logical) && inView >= 0 && inView < grid->viewport()->width();
            EXPECT_EQ(filter.EditComponent->isVisible(), shown);
            if (shown) {
                // Box and column are measured in different widgets, so both are mapped to the
                // window before their x positions are compared.
                const int columnX = grid->viewport()->mapTo(grid->window(), QPoint(inView, 0)).x();
                EXPECT_EQ(filter.EditComponent->mapTo(grid->window(), QPoint(0, 0)).x(), columnX);
            }
        }
    };
    struct TCase {
        const char* name;
        const char* grid;
        bool values;
        double scrolled;  // share of the scroll range
    };
    // Each grid ends where it started, which shows that boxes hidden by scrolling come back.
    const TCase cases[] = {
        {"definitions at the left", "dbgParamDefinitionList", false, 0.0},
        {"definitions half way", "dbgParamDefinitionList", false, 0.5},
        {"definitions at the right", "dbgParamDefinitionList", false, 1.0},
        {"definitions back", "dbgParamDefinitionList", false, 0.0},
        {"values at the right", "dbgParamValueList", true, 1.0},
        {"values at the left", "dbgParamValueList", true, 0.0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* grid = Control<TIVardenDBGrid>(W(), c.grid);
        QScrollBar* bar = grid->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the grid must be wider than its view";
        // The share is cut to whole steps: a maximum of 301 at 0.5 gives 150.
        bar->setValue(int(bar->maximum() * c.scrolled));
        QApplication::processEvents();
        check(c.values ? W().ValueFilterEdits() : W().DefinitionFilterEdits(), grid);
    }
}

// ---- The environment's applying value ----

TEST_P(ListPageListsTest, ChoosingAContextRereadsTheValuesAndMarksTheApplyingOne)
{
    // Every call makes a new context, so deleting the probe in applying cannot touch the one
    // handed to the window.
    auto context = [](const QString& station) {
        return new TIContext([]() -> TQ77Context& { return TQ77::Context(); }, cAdmin, nullptr, station, "NUV");
    };
    // Asks the parameter service directly, which gives an expectation independent of the window.
    // The answer depends on the definition cursor and is empty when no value applies.
    auto applying = [&](const QString& station) {
        TplPerObject* definition = Definitions().CurrObject();
        const std::unique_ptr<TIContext> probe(context(station));
        TboParamValue* value = IVardenParameters().GetBoParamValue(definition->GetFieldText("CLASS007"),
                                                                   definition->GetFieldText("ATTR_007"), *probe);
        return value ? value->GetFieldText("SIFRA107") : QString();
    };
    // A definition whose values hold one for a workstation that applies there
    // and not to another workstation.
    QString station;
    // The search stops as soon as a station is found and so leaves the cursor on its definition;
    // the steps below rely on that.
    for (int row = 0; row < Definitions().Count() && station.isEmpty(); ++row) {
        Definitions().SetCurrentIndex(row);
        for (const QString& candidate : Column(Values(), "WKSID107"))
            if (!candidate.isEmpty() && applying(candidate) != applying("NI-TAKE-POSTAJE")) {
                station = candidate;
                break;
            }
    }
    ASSERT_FALSE(station.isEmpty()) << "the demo needs a value for a workstation";

    struct TStep {
        const char* name;
        QString station;
    };
    const TStep steps[] = {
        {"its workstation", station},
        {"another workstation", "NI-TAKE-POSTAJE"},
        {"its workstation again", station},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        // Worked out before the window gets its context, from a separate probe for the same
        // station.
        const QString expected = applying(step.station);
        W().SetContext(context(step.station), W().acContext);
        EXPECT_EQ(W().SIFRA107ForContext(), expected);
        // The red row is the applying value.
        const std::map<int, TCellColors> colours = PaintedColours(Control<TIDBGrid>(W(), "dbgParamValueList"));
        const QStringList codes = Column(Values(), "SIFRA107");
        for (const auto& [row, colour] : colours) {
            // The current row is left out because its colour may come from the selection instead
            // of the context.
            if (row != Values().CurrentIndex()) {
                // Compares two truths, so it fails both for an applying row that is not red and
                // for a red row that does not apply.
                EXPECT_EQ(colour.Brush == cContextRed, codes.value(row) == expected) << "row " << row;
            }
        }
    }
}

// ---- A definition list that cannot be read ----

TEST_P(ListPageListsTest, AFailedDefinitionReadLeavesTheListsAndActionsAsTheyWere)
{
    // The pointers are kept to show later that the failed read did not replace the list objects;
    // the counts show that it did not empty them.
    TPlBoList* definitions = W().ParamDefinitionList();
    TPlBoList* values = W().ParamValueList();
    const int definitionRows = definitions->Count();
    const int valueRows = values->Count();
    QAction* const actions[] = {W().acEditDefinition, W().acDeleteDefinition, W().acNewValue,
                                W().acEditValue,      W().acDeleteValue,      W().acDeleteAllValues};
    std::vector<bool> enabled;
    for (QAction* action : actions)
        enabled.push_back(action->isEnabled());
    auto* definitionGrid = Control<TIDBGrid>(W(), "dbgParamDefinitionList");

    // The table goes away under the window: the next read fails (a lost connection
    // would be opened again and the read repeated, so it cannot stand in here).
    Provider().Execute("alter table osys.KA007PAR rename to KA007OLD");
    // The failure must reach the caller, and only after that are the lists compared with their
    // state before the read.
    EXPECT_ANY_THROW(W().ListPage().RefreshDefinitionList());

    EXPECT_EQ(W().ParamDefinitionList(), definitions);
    EXPECT_EQ(W().ParamValueList(), values);
    EXPECT_EQ(definitions->Count(), definitionRows);
    EXPECT_EQ(values->Count(), valueRows);
    ASSERT_NE(definitionGrid->model(), nullptr);
    EXPECT_EQ(definitionGrid->model()->rowCount(), definitionRows);
    for (size_t i = 0; i < std::size(actions); ++i)
        EXPECT_EQ(actions[i]->isEnabled(), enabled[i]) << actions[i]->objectName().toStdString();
    // The rows already read still paint.
    EXPECT_FALSE(PaintedColours(definitionGrid).empty());
}

// ---- The focus rectangle ----

TEST_P(ListPageListsTest, FocusRectangleStaysOutOfSplittersAndButtonBars)
{
    W().Settings_Set_ShowFocusRect(true);
    auto* previewSplitter = Control<QSplitter>(W(), "splParamValuePreview");
    auto* listSplitter = Control<QSplitter>(W(), "splParamList");
    // A QSplitter takes a child widget as a new pane, so a frame parented to one would raise its
    // count and disturb the layout.
    const int previewPanes = previewSplitter->count();
    const int listPanes = listSplitter->count();
    struct TCase {
        const char* name;
        const char* control;
        bool framed;
    };
    // Framed and unframed controls are mixed, so the frame has to hide for the buttons and come
    // back for the grid after them.
    const TCase cases[] = {
        {"a filter box", "Edit3", true},
        {"the value grid in the preview's splitter", "dbgParamValueList", true},
        {"a definition button", "bbNewDefinition", false},
        {"a value button", "bbNewValue", false},
        {"the definition grid", "dbgParamDefinitionList", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = Control<QWidget>(W(), c.control);
        // A disabled widget does not take the focus, and the buttons' state depends on the current
        // rows.
        control->setEnabled(true);
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        QApplication::processEvents();
        // Looked up in the whole window each time, since its parent may differ from one control to
        // the next.
        QWidget* frame = W().findChild<QWidget*>("FFocusRectangle");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isVisible(), c.framed);
        EXPECT_EQ(qobject_cast<QSplitter*>(frame->parentWidget()), nullptr);
        if (c.framed) {
            // Two pixels on each side: a control at (10, 20) sized 100 by 21 expects a frame at
            // (8, 18) sized 104 by 25.
            const QRect around(control->mapTo(frame->parentWidget(), QPoint()), control->size());
            EXPECT_EQ(frame->geometry(), around.adjusted(-2, -2, 2, 2));
        }
        EXPECT_EQ(previewSplitter->count(), previewPanes);
        EXPECT_EQ(listSplitter->count(), listPanes);
    }
}

// gtest instantiates by suite name, so the instantiation of ListPageTest does not cover this
// derived fixture.
INSTANTIATE_TEST_SUITE_P(Window, ListPageListsTest, AllEngines(), EngineTestName);

} // namespace
