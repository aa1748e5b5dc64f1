// One list pane over a real list on both engines: its boxes, AND/OR switch,
// title sorting, column moves, grid keys and its quiet end.
#include "ListPane.h"

#include "BoList.h"
#include "Brokers.h"
#include "DataSource.h"
#include "TestDatabases.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Counts the pane's requests to filter again.
class TRecordingHost : public TListPaneHost {
public:
    // Reads the pane's state during the call, so the Last fields show what a host would see when
    // asked to filter, and hold only the latest request.
    void ApplyPaneFilter(TListPane& pane) override
    {
        ++Applied;
        LastTexts = pane.BoxTexts();
        LastAnd = pane.AndChecked();
    }
    int Applied = 0;
    QStringList LastTexts;
    bool LastAnd = false;
};

// Gives each test a page with one pane showing a freshly read list. The page holds the widgets,
// actions and data source, while the list is held separately under the fixture's own pointer and
// has to be released by it.
class ListPaneTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip raised in the base class only returns from the base SetUp, so this one must leave
        // by itself. The pointers then stay null, which TearDown allows for.
        if (IsSkipped())
            return;
        Db().FillDemo("x");
        FPage = std::make_unique<QWidget>();
        FEdit = new QAction("Popravi", FPage.get());
        FNew = new QAction("Nova", FPage.get());
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        // Three columns but two boxes: EditA is tied to column 0 and EditB to column 2. The gap at
        // column 1 shows whether a box's position is mistaken for its column index.
        TListPaneSpec spec{TListGrid::Definitions,
                           "paRow",
                           "sbAndOr",
                           "pmAndOr",
                           "miAnd",
                           "miOr",
                           "dbgList",
                           {{"SIFRA007", "Šifra", 60, true, left, left},
                            {"CLASS007", "Razred", 120, true, left, left},
                            {"ATTR_007", "Atribut", 120, true, left, left}},
                           {{"EditA", 0}, {"EditB", 2}},
                           70,
                           FEdit,
                           FNew};
        FPane = new TListPane(FHost, spec, FPage.get(), FPage.get());
        FPane->Reset();

        TbpParamDefinition broker(P());
        // The list is requested in the name of this fixture; TearDown must pass the same pointer
        // to ReleaseBy.
        FList = broker.SelectList(this, TListRequest{"STAT_007 = '1'", {}, "SIFRA007", false});
        FSource = new TDataSource(FPage.get());
        FSource->SetDataSet(FList->GetDataSet());
        FPane->Grid()->SetDataSource(FSource);
        FPane->SetList(FList);
        // Watches the grid's model for the rest of the test. With Fatal reporting, an inconsistent
        // model signal, for instance during a re-sort, aborts the run instead of failing one
        // expectation.
        FTester = std::make_unique<QAbstractItemModelTester>(
            FPane->Grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // The order matters: the tester goes while the model it watches exists, the source lets go
        // of the data set before the list behind it is released, and the page with its widgets
        // goes last.
        FTester.reset();
        if (FSource)
            FSource->SetDataSet(static_cast<IDataSetView*>(nullptr));
        if (FList)
            FList->ReleaseBy(this);
        FPage.reset();
        TEngineTest::TearDown();
    }

    QLineEdit* Box(int position) const { return FPane->Filters()[size_t(position)].EditComponent; }

    // The box as the user finishes it: entered, typed into, Enter released.
    void TypeAndEnter(QLineEdit* box, const QString& text)
    {
        // Called directly because no real focus change happens here. It has to come before
        // setText, as the entered text is what the finished text is compared with.
        FPane->EditEnter(box);
        box->setText(text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &release);
    }

    // Reads the texts in the list's current row order, so the result reflects the latest sort.
    QStringList Column(const char* field) const
    {
        QStringList texts;
        for (int row = 0; row < FList->Count(); ++row)
            texts << FList->CellText(row, FList->FieldIndex(field));
        return texts;
    }

    // Has to outlive the pane, which calls back into it; TearDown destroys the page before the
    // fixture's members go.
    TRecordingHost FHost;
    std::unique_ptr<QWidget> FPage;
    QAction* FEdit = nullptr;
    QAction* FNew = nullptr;
    TListPane* FPane = nullptr;
    TPlBoList* FList = nullptr;
    TDataSource* FSource = nullptr;
    std::unique_ptr<QAbstractItemModelTester> FTester;
};

TEST_P(ListPaneTest, ControlsAreNamedAndBoxesKnowTheirColumns)
{
    for (const char* name : {"paRow", "sbAndOr", "EditA", "EditB", "dbgList"})
        EXPECT_NE(FPage->findChild<QWidget*>(name), nullptr) << name;
    ASSERT_EQ(FPane->Filters().size(), 2u);
    EXPECT_EQ(FPane->Filters()[0].ColumnIndex, 0);
    EXPECT_EQ(FPane->Filters()[1].ColumnIndex, 2);
    EXPECT_TRUE(FPane->Owns(Box(1)));
    EXPECT_FALSE(FPane->Owns(FPane->AndOrButton()));
    EXPECT_TRUE(FPane->AndChecked());
    EXPECT_EQ(FPane->AndOrButton()->text(), "A");
}

// A finished box is cleaned and reported; the list is filtered again only
// when its text differs from the text it had when entered.
TEST_P(ListPaneTest, FinishedBoxesAskForAFilterOnlyWhenChanged)
{
    std::vector<QLineEdit*> done;
    QObject::connect(FPane, &TListPane::FilterBoxDone, [&done](QLineEdit* box) { done.push_back(box); });
    struct TCase {
        const char* name;
        int box;
        QString typed;
        QString shown;
        int applied;  // requests so far
    } cases[] = {
        {"NewText", 0, "12", "12", 1},
        {"SameTextAgain", 0, "12", "12", 1},
        {"ApostrophesRemoved", 1, "O'Brien", "OBrien", 2},
        {"Emptied", 1, "", "", 3},
    };
    // The rows build on each other, so their order matters. Retyping "12" leaves the request count
    // at 1 but still emits FilterBoxDone, which is why finished grows on each pass while applied
    // does not.
    int finished = 0;
    for (const TCase& c : cases) {
        TypeAndEnter(Box(c.box), c.typed);
        ++finished;
        EXPECT_EQ(Box(c.box)->text(), c.shown) << c.name;
        EXPECT_EQ(FHost.Applied, c.applied) << c.name;
        ASSERT_EQ(int(done.size()), finished) << c.name;
        EXPECT_EQ(done.back(), Box(c.box)) << c.name;
    }
    // The request made by emptying EditB still carries the "12" left in EditA, in box order.
    EXPECT_EQ(FHost.LastTexts, (QStringList{"12", ""}));
}

TEST_P(ListPaneTest, AndOrItemsSwitchCaptionAndFilter)
{
    FPane->FilterAndOrItemClick(FPane->OrItem());
    EXPECT_FALSE(FPane->AndChecked());
    EXPECT_TRUE(FPane->OrItem()->isChecked());
    EXPECT_EQ(FPane->AndOrButton()->text(), "O");
    EXPECT_EQ(FHost.Applied, 1);
    EXPECT_FALSE(FHost.LastAnd);
    FPane->FilterAndOrItemClick(FPane->AndItem());
    EXPECT_TRUE(FPane->AndChecked());
    EXPECT_FALSE(FPane->OrItem()->isChecked());
    EXPECT_EQ(FPane->AndOrButton()->text(), "A");
    EXPECT_EQ(FHost.Applied, 2);
}

// Title clicks re-sort the pane's list; a click out of range or without a
// list does nothing.
TEST_P(ListPaneTest, TitleClicksSortTheList)
{
    // Each click starts from the order left by the one before. A new column goes to the front, a
    // repeated click on the leading column reverses it, and the others keep their direction: after
    // "-ATTR_007", clicking column 1 gives "CLASS007,-ATTR_007,SIFRA007".
    struct TCase {
        const char* name;
        int column;
        QString order;
    } cases[] = {
        {"AttributeFirst", 2, "ATTR_007,SIFRA007"},
        {"AttributeDescending", 2, "-ATTR_007,SIFRA007"},
        {"ClassAhead", 1, "CLASS007,-ATTR_007,SIFRA007"},
        {"OutOfRange", 7, "CLASS007,-ATTR_007,SIFRA007"},
        {"Negative", -1, "CLASS007,-ATTR_007,SIFRA007"},
    };
    for (const TCase& c : cases) {
        FPane->TitleClick(c.column);
        EXPECT_EQ(FList->OrderText(), c.order) << c.name;
    }
    const QStringList classes = Column("CLASS007");
    ASSERT_GT(classes.size(), 1);
    EXPECT_LE(classes.first().compare(classes.last(), Qt::CaseInsensitive), 0);

    // Only the pane loses the list; the fixture still holds it, so its unchanged order can be read
    // afterwards.
    FPane->SetList(nullptr);
    FPane->TitleClick(0);
    EXPECT_EQ(FList->OrderText(), "CLASS007,-ATTR_007,SIFRA007");
}

// The boxes know their columns by position: a moved column goes back, and
// moving is switched off.
TEST_P(ListPaneTest, MovedColumnGoesBack)
{
    TIVardenDBGrid* grid = FPane->Grid();
    grid->SetOption(TGridOption::ColumnMove, true);
    // As the user drags the title.
    grid->horizontalHeader()->moveSection(0, 2);
    ASSERT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->Column(0).FieldName, "SIFRA007");
    EXPECT_EQ(grid->Column(2).FieldName, "ATTR_007");
    EXPECT_FALSE(grid->HasOption(TGridOption::ColumnMove));
}

TEST_P(ListPaneTest, GridKeysRunTheRowActionsWhenEnabled)
{
    QSignalSpy edited(FEdit, &QAction::triggered);
    QSignalSpy added(FNew, &QAction::triggered);
    struct TCase {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        bool consumed;
        int edits;
        int news;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, true, true, 1, 0},
        {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true, true, 2, 0},
        {"EnterWhileDisabled", Qt::Key_Return, Qt::NoModifier, false, true, 2, 0},
        {"CtrlN", Qt::Key_N, Qt::ControlModifier, true, true, 2, 1},
        {"PlainN", Qt::Key_N, Qt::NoModifier, true, false, 2, 1},
        {"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier, true, false, 2, 1},
    };
    for (const TCase& c : cases) {
        FEdit->setEnabled(c.enabled);
        FNew->setEnabled(c.enabled);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        // Goes through QObject, where eventFilter is public, and gives the result directly without
        // needing focus on the grid.
        EXPECT_EQ(static_cast<QObject*>(FPane)->eventFilter(FPane->Grid(), &press), c.consumed) << c.name;
        EXPECT_EQ(edited.count(), c.edits) << c.name;
        EXPECT_EQ(added.count(), c.news) << c.name;
    }
}

// A popup taking the focus for a while is not leaving the box; after
// Shutdown the boxes' events are left alone.
TEST_P(ListPaneTest, FocusLeavingFinishesTheBoxUntilShutdown)
{
    QObject* filter = FPane;
    QLineEdit* box = Box(0);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    filter->eventFilter(box, &in);
    box->setText("7");
    // The text already differs from the entered one at this point, so only the popup reason holds
    // the request back; the Tab departure below then sends it.
    QFocusEvent toPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    filter->eventFilter(box, &toPopup);
    EXPECT_EQ(FHost.Applied, 0);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    filter->eventFilter(box, &out);
    EXPECT_EQ(FHost.Applied, 1);

    FPane->Shutdown();
    // Repeats the sequence that raised the count before, now with "8" in place of "7". The count
    // must stay at 1, and the Enter release must come back unconsumed.
    filter->eventFilter(box, &in);
    box->setText("8");
    filter->eventFilter(box, &out);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(filter->eventFilter(box, &release));
    EXPECT_EQ(FHost.Applied, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ListPaneTest, AllEngines(), EngineTestName);

} // namespace
