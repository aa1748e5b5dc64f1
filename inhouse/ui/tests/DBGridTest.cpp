/*
 * Drives a data grid over a five-row model and checks cursor, geometry, painting, columns and
 * mouse handling. The grid and its data source share the current row: moving it on one side moves
 * it on the other. Columns have their own order, separate from the model's fields, so the tests
 * translate between column numbers and field indexes. Painting is checked by grabbing the grid
 * into an image and reading pixels, or by recording the calls of the drawing handlers. Coordinates
 * from the viewport or a header must be shifted by its position before they fit that image.
 */
#include "ControlsFixtures.h"
#include "DBGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Strong plain colours are easy to tell from palette colours and can be compared exactly.
const QColor cRed(255, 0, 0);
const QColor cLime(0, 255, 0);

// A grid over five rows; shown offscreen so that it lays out and paints.
class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The second row holds a two-line value, which the row height test relies on.
        FModel = MakeRows({"SIFRA107", "DEPEN107", "VAL1_107"},
                          {{"1", "0000", "a"}, {"2", "1000", "b\r\nc"}, {"3", "0100", "d"}, {"4", "0010", "e"},
                           {"5", "0001", "f"}});
        FSource.SetModel(FModel.get());
        FGrid.SetDataSource(&FSource);
        // The widths 50, 60 and 80 are the numbers that the geometry checks add up.
        FGrid.SetColumns({{"SIFRA107", "Šifra 107", 50},
                          {"DEPEN107", "Odv. 107", 60, true, Qt::AlignCenter, Qt::AlignCenter},
                          {"VAL1_107", "Vrednost", 80}});
        FGrid.resize(400, 250);
        FGrid.show();
    }
    IDataSetView& Ds() { return *FSource.DataSet(); }
    // A point inside a cell, in the grid's own coordinates, away from its text.
    QPoint CellPoint(int row, int dataCol)
    {
        // The column number is turned into the field's index in the model, because the two orders
        // can differ.
        const int logical = Ds().FieldIndex(FGrid.Column(dataCol).FieldName);
        const QRect r = FGrid.visualRect(FModel->index(row, logical));
        // visualRect() counts from the viewport, so its origin is added to get a point in the
        // grabbed image.
        return FGrid.viewport()->geometry().topLeft() + QPoint(r.right() - 4, r.top() + 2);
    }
    // Each call paints the whole grid again, so the drawing handlers run too.
    QColor PixelAt(const QPoint& p) { return FGrid.grab().toImage().pixelColor(p); }

    std::unique_ptr<QStandardItemModel> FModel;
    TDataSource FSource;
    // Declared last and so destroyed first, while the source and the model still exist.
    TIVardenDBGrid FGrid;
};

TEST_F(DBGridTest, CurrentRowFollowsTheCursorBothWays)
{
    EXPECT_EQ(FGrid.currentIndex().row(), 0);
    Ds().SetCurrentRow(3);
    EXPECT_EQ(FGrid.currentIndex().row(), 3);
    // The whole row is selected, not just the current cell.
    EXPECT_TRUE(FGrid.selectionModel()->isRowSelected(3, {}));

    FGrid.setFocus();
    // One step up from row 3 must move the data source's cursor to row 2.
    QTest::keyClick(&FGrid, Qt::Key_Up);
    EXPECT_EQ(Ds().CurrentRow(), 2);
    QTest::mouseClick(FGrid.viewport(), Qt::LeftButton, {}, FGrid.visualRect(FModel->index(4, 0)).center());
    EXPECT_EQ(Ds().CurrentRow(), 4);
    EXPECT_EQ(FGrid.selectionModel()->selectedRows().size(), 1);

    // Rows removed under the cursor: both sides agree on the new current row.
    FModel->removeRows(3, 2);
    // The cursor stood on row 4, which is gone; the last row left is 2.
    EXPECT_EQ(Ds().CurrentRow(), 2);
    EXPECT_EQ(FGrid.currentIndex().row(), 2);
    FModel->removeRows(0, 3);
    // With no rows left the cursor is -1 and the grid has no current index.
    EXPECT_EQ(Ds().CurrentRow(), -1);
    EXPECT_FALSE(FGrid.currentIndex().isValid());
}

TEST_F(DBGridTest, ReadOnlyWholeRowSingleSelection)
{
    EXPECT_EQ(FGrid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(FGrid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(FGrid.selectionMode(), QAbstractItemView::SingleSelection);
    FGrid.setFocus();
    // F2 is the usual key for editing a cell; here it must open no editor.
    QTest::keyClick(&FGrid, Qt::Key_F2);
    EXPECT_EQ(FModel->item(0, 0)->text(), "1");
    EXPECT_EQ(FGrid.indexWidget(FModel->index(0, 0)), nullptr);
}

TEST_F(DBGridTest, RowsKeepOneFixedHeight)
{
    const int h = FGrid.DefaultRowHeight();
    EXPECT_GT(h, 0);
    // A fixed mode keeps Qt from fitting the height to the contents or letting the user drag it.
    EXPECT_EQ(FGrid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(FGrid.rowHeight(row), h) << row;  // the two-line value too

    FGrid.SetDefaultRowHeight(30);
    // A row added later takes the height that was set, even with three lines of text.
    FModel->appendRow({new QStandardItem("6"), new QStandardItem("1111"), new QStandardItem("x\ny\nz")});
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(FGrid.rowHeight(row), 30) << row;
}

TEST_F(DBGridTest, IndicatorAndLinesOptionsSetTheGeometry)
{
    struct TCase {
        const char* name;
        TGridOptions options;
        // The indicator is 11 pixels wide and gets one more for its line when column lines are on.
        // Row lines add nothing to any width.
        int indicator;
        int line;
    } cases[] = {
        {"Nothing", TGridOption::Titles, 0, 0},
        {"IndicatorOnly", TGridOption::Titles | TGridOption::Indicator, 11, 0},
        {"IndicatorAndColLines", TGridOption::Titles | TGridOption::Indicator | TGridOption::ColLines, 12, 1},
        {"ColLinesOnly", TGridOption::Titles | TGridOption::ColLines, 0, 1},
        {"RowLinesOnly", TGridOption::Titles | TGridOption::RowLines, 0, 0},
    };
    for (const TCase& c : cases) {
        FGrid.SetOptions(c.options);
        EXPECT_EQ(FGrid.IndicatorWidth(), c.indicator) << c.name;
        EXPECT_EQ(FGrid.LineWidth(), c.line) << c.name;
        EXPECT_EQ(FGrid.verticalHeader()->isVisible(), c.indicator > 0) << c.name;
        EXPECT_EQ(FGrid.verticalHeader()->width(), c.indicator) << c.name;
        // Left edges: frame, indicator, then each column's width and line.
        const int origin = FGrid.frameWidth() + c.indicator;
        // With indicator and column lines the columns start at the origin, at origin + 51 and at
        // origin + 112.
        EXPECT_EQ(FGrid.ColumnLeft(0), origin) << c.name;
        EXPECT_EQ(FGrid.ColumnLeft(1), origin + 50 + c.line) << c.name;
        EXPECT_EQ(FGrid.ColumnLeft(2), origin + 50 + c.line + 60 + c.line) << c.name;
        // The line is added beside the column and does not count in its width.
        EXPECT_EQ(FGrid.Column(1).Width, 60) << c.name;
    }
}

TEST_F(DBGridTest, IndicatorMarksTheCurrentRow)
{
    Ds().SetCurrentRow(2);
    const QColor mark = FGrid.palette().color(QPalette::Active, QPalette::WindowText);
    // Grabs the grid and returns the rows in whose indicator the mark's colour is found.
    auto markedRows = [&] {
        const QImage image = FGrid.grab().toImage();
        const QRect header = FGrid.verticalHeader()->geometry();
        std::vector<int> rows;
        for (int row = 0; row < 5; ++row) {
            // The row position counts from the top of the rows area, so the header's own top is
            // added; half the height hits the middle of the mark.
            const int y = header.top() + FGrid.rowViewportPosition(row) + FGrid.rowHeight(row) / 2;
            // Only the indicator's own width is searched, without the line beside it, and the
            // first hit ends the search so that a row is listed once.
            for (int x = header.left(); x < header.left() + TIDBGrid::cIndicatorWidth; ++x)
                if (image.pixelColor(x, y) == mark) {
                    rows.push_back(row);
                    break;
                }
        }
        return rows;
    };
    EXPECT_EQ(markedRows(), std::vector<int>{2});
    Ds().SetCurrentRow(4);
    EXPECT_EQ(markedRows(), std::vector<int>{4});
}

// Moving the cursor repaints the row it left and the row it entered, not the grid.
TEST_F(DBGridTest, CursorMoveRepaintsOnlyTheRowsItLeftAndEntered)
{
    std::set<int> painted;
    // The handler notes the row and then draws as usual, so the record shows which rows were
    // really painted.
    FGrid.OnDrawColumnCell = [&](TIDBGrid* sender, const QRect& rect, int col, const TColumn& column,
                                 TGridDrawState state) {
        painted.insert(state.Row);
        sender->DefaultDrawColumnCell(rect, col, column, state);
    };
    // Updates are only carried out when events are processed; this gets the first full paint out
    // of the way.
    FGrid.viewport()->update();
    QApplication::processEvents();
    ASSERT_EQ(painted, (std::set<int>{0, 1, 2, 3, 4})) << "the first paint shows every row";
    struct TCase {
        const char* name;
        int to;
        // The cases build on each other: the cursor goes 0 to 3, 3 to 4, stays on 4 and returns to
        // 0. Each set holds the row left and the row entered, and staying in place repaints
        // nothing.
        std::set<int> repainted;
    } cases[] = {
        {"Down", 3, {0, 3}},
        {"NextRow", 4, {3, 4}},
        {"SameRow", 4, {}},
        {"BackToTop", 0, {0, 4}},
    };
    for (const TCase& c : cases) {
        // Emptied before each move, so that only the paint caused by that move is counted.
        painted.clear();
        Ds().SetCurrentRow(c.to);
        QApplication::processEvents();
        EXPECT_EQ(painted, c.repainted) << c.name;
        EXPECT_EQ(FGrid.currentIndex().row(), c.to) << c.name;
    }
    // What the screen shows afterwards: only the current row selected.
    const QColor highlight = FGrid.palette().color(QPalette::Active, QPalette::Highlight);
    // Pixels are read only after the loop, because a grab paints all rows and would spoil the
    // record.
    EXPECT_EQ(PixelAt(CellPoint(0, 2)), highlight);
    EXPECT_NE(PixelAt(CellPoint(4, 2)), highlight);
}

TEST_F(DBGridTest, LinesArePaintedOnlyWhenAsked)
{
    struct TCase {
        const char* name;
        TGridOptions options;
        bool colLine;
        bool rowLine;
    } cases[] = {
        {"Both", TGridOption::ColLines | TGridOption::RowLines, true, true},
        {"ColumnLines", TGridOption::ColLines, true, false},
        {"RowLines", TGridOption::RowLines, false, true},
        {"None", {}, false, false},
    };
    // Lines are lime and cells red, so one pixel tells which of the two was painted last.
    FGrid.SetLineColor(cLime);
    FGrid.SetDefaultDrawing(true);
    FGrid.OnDrawColumnCell = [](TIDBGrid* g, const QRect& r, int col, const TColumn& c, TGridDrawState s) {
        g->Canvas().BrushColor = cRed;
        g->DefaultDrawColumnCell(r, col, c, s);
    };
    for (const TCase& c : cases) {
        FGrid.SetOptions(c.options | TGridOption::Titles);
        // The rectangle is read after the options are set, since they change the column geometry.
        const QRect r = FGrid.visualRect(FModel->index(2, 0));
        const QPoint origin = FGrid.viewport()->geometry().topLeft();
        const QImage image = FGrid.grab().toImage();
        // The lines lie on the cell's last pixel column and last pixel row; without them the
        // cell's fill reaches that far.
        const QColor right = image.pixelColor(origin + QPoint(r.right(), r.center().y()));
        const QColor bottom = image.pixelColor(origin + QPoint(r.center().x(), r.bottom()));
        EXPECT_EQ(right, c.colLine ? cLime : cRed) << c.name;
        EXPECT_EQ(bottom, c.rowLine ? cLime : cRed) << c.name;
    }
}

TEST_F(DBGridTest, CellHandlerColoursAreWhatGetsPainted)
{
    // The program marks row 1 red and the current row's third cell lime.
    std::vector<std::pair<int, int>> drawn;
    // With default drawing off, the handler decides what is painted and calls the default routine
    // itself.
    FGrid.SetDefaultDrawing(false);
    FGrid.OnDrawColumnCell = [&](TIDBGrid* g, const QRect& r, int col, const TColumn& c, TGridDrawState s) {
        drawn.emplace_back(s.Row, col);
        // The brush must be set before the default routine runs, as that fills the cell with it.
        if (s.Row == 1)
            g->Canvas().BrushColor = cRed;
        // This comes second, so the current row's colour would win over the red if both applied.
        if (s.Selected && col == 2)
            g->Canvas().BrushColor = cLime;
        g->DefaultDrawColumnCell(r, col, c, s);
    };
    Ds().SetCurrentRow(3);
    const QColor normal = FGrid.palette().color(QPalette::Active, QPalette::Base);
    const QColor selected = FGrid.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(PixelAt(CellPoint(1, 0)), cRed);
    EXPECT_EQ(PixelAt(CellPoint(1, 2)), cRed);
    EXPECT_EQ(PixelAt(CellPoint(0, 1)), normal);
    // Only the third cell was given a colour, so the others in the current row keep the highlight.
    // The red of row 1 is not carried over either.
    EXPECT_EQ(PixelAt(CellPoint(3, 0)), selected);
    EXPECT_EQ(PixelAt(CellPoint(3, 2)), cLime);
    // Every shown cell went through the handler.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(row, col)), drawn.end()) << row << "," << col;
}

TEST_F(DBGridTest, DefaultDrawingWritesTheTextInTheCanvasFontColour)
{
    FModel->item(0, 2)->setText(QString(40, QChar(0x2588)));  // a full block: text colour fills the cell
    FGrid.OnDrawColumnCell = [](TIDBGrid* g, const QRect& r, int col, const TColumn& c, TGridDrawState s) {
        // Both colours are set, also for row 0, which is the current one, so its usual selection
        // colours do not matter.
        g->Canvas().BrushColor = Qt::white;
        g->Canvas().FontColor = s.Row == 0 ? cRed : QColor(Qt::black);
        g->DefaultDrawColumnCell(r, col, c, s);
    };
    const QImage image = FGrid.grab().toImage();
    const QRect r = FGrid.visualRect(FModel->index(0, 2)).translated(FGrid.viewport()->geometry().topLeft());
    int red = 0;
    // Runs along the middle of the cell and counts exact matches only; blended pixels at the edges
    // of the characters do not count.
    for (int x = r.left(); x < r.right(); ++x)
        red += image.pixelColor(x, r.center().y()) == cRed;
    // More than half is enough, as margins and gaps between characters may show the background.
    EXPECT_GT(red, r.width() / 2);
}

TEST_F(DBGridTest, TitleHandlerRunsForEveryTitleAfterTheDefault)
{
    std::vector<QString> titles;
    FGrid.aiOnDrawColumnTitle = [&](TIVardenDBGrid* g, const QRect& r, int col, const TColumn& c, TGridDrawState s) {
        EXPECT_TRUE(s.Fixed);
        // The number passed to the handler is the grid's column number, the same one that Column()
        // takes.
        EXPECT_EQ(c.Title, g->Column(col).Title);
        titles.push_back(c.Title);
        // The default title is already painted, so this fill covers its text and stays visible;
        // one pixel at each edge is left.
        if (col == 1)
            g->Canvas().Painter->fillRect(r.adjusted(1, 1, -1, -1), cRed);
    };
    const QImage image = FGrid.grab().toImage();
    EXPECT_NE(std::find(titles.begin(), titles.end(), QString("Šifra 107")), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), QString("Odv. 107")), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), QString("Vrednost")), titles.end());
    QHeaderView* header = FGrid.horizontalHeader();
    // Model fields and grid columns have the same order here, so 1 serves as the header's section
    // and as the column. The offsets 20 and 45 stay inside the widths 60 and 50.
    const QPoint inTitle1 = header->geometry().topLeft() + QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2);
    const QPoint inTitle0 = header->geometry().topLeft() + QPoint(header->sectionViewportPosition(0) + 45, header->height() / 2);
    EXPECT_EQ(image.pixelColor(inTitle1), cRed);
    EXPECT_NE(image.pixelColor(inTitle0), cRed);
    EXPECT_TRUE(header->font().bold());
}

TEST_F(DBGridTest, ResizingAColumnReportsIt)
{
    QSignalSpy resized(&FGrid, &TIVardenDBGrid::aiOnColResize);
    QHeaderView* header = FGrid.horizontalHeader();
    // The header's section includes the column line: 91 pixels give a column width of 90, and the
    // next column starts 91 further on.
    header->resizeSection(Ds().FieldIndex("DEPEN107"), 91);  // what a drag of the title's edge does
    ASSERT_EQ(resized.size(), 1);
    EXPECT_EQ(FGrid.Column(1).Width, 90);  // the column line is not part of the width
    EXPECT_EQ(FGrid.ColumnLeft(2), FGrid.ColumnLeft(1) + 91);

    // A width set by the program is reported through the same signal as a drag.
    FGrid.SetColumnWidth(0, 20);
    EXPECT_EQ(resized.size(), 2);
    EXPECT_EQ(FGrid.Column(0).Width, 20);

    // Without this option the header's sections are fixed, so the title's edge cannot be dragged.
    FGrid.SetOption(TGridOption::ColumnResize, false);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(DBGridTest, CtrlDeleteRequestsDeletion)
{
    QSignalSpy requested(&FGrid, &TIVardenDBGrid::aiOnDeleteRequest);
    FGrid.setFocus();
    // Delete alone and with Shift must pass without a request; only Ctrl+Delete asks for one.
    QTest::keyClick(&FGrid, Qt::Key_Delete);
    QTest::keyClick(&FGrid, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(requested.size(), 0);
    QTest::keyClick(&FGrid, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(requested.size(), 1);
    // The signal carries the grid that sent it, so one handler can serve several grids.
    EXPECT_EQ(requested.at(0).at(0).value<TIVardenDBGrid*>(), &FGrid);
    EXPECT_EQ(FModel->rowCount(), 5);  // deleting is the program's business
}

TEST_F(DBGridTest, AMovedColumnCanBePutBackAndMovingForbidden)
{
    // What the list grids do: undo the move, then forbid moving.
    QObject::connect(&FGrid, &TIDBGrid::ColumnMoved, &FGrid, [this](int from, int to) {
        // The arguments are swapped to undo the move. This must not emit ColumnMoved again, or the
        // handler would call itself; the spy below sees a single signal.
        FGrid.MoveColumn(to, from);
        FGrid.SetOption(TGridOption::ColumnMove, false);
    });
    QSignalSpy moved(&FGrid, &TIDBGrid::ColumnMoved);
    QHeaderView* header = FGrid.horizontalHeader();
    EXPECT_TRUE(header->sectionsMovable());
    // moveSection() takes visual positions, so the field's index is first translated into one.
    header->moveSection(header->visualIndex(Ds().FieldIndex("SIFRA107")), 2);  // a drag of the title
    ASSERT_EQ(moved.size(), 1);
    // The signal still tells the move the user made, from 0 to 2, although the handler has already
    // undone it.
    EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 2);
    EXPECT_EQ(FGrid.Column(0).FieldName, "SIFRA107");
    EXPECT_EQ(FGrid.Column(2).FieldName, "VAL1_107");
    // The positions on the screen are checked too, not only the list of columns.
    EXPECT_LT(FGrid.ColumnLeft(0), FGrid.ColumnLeft(1));
    EXPECT_LT(FGrid.ColumnLeft(1), FGrid.ColumnLeft(2));
    EXPECT_FALSE(header->sectionsMovable());
}

TEST_F(DBGridTest, ColumnsHiddenUnknownOrDefault)
{
    FGrid.SetColumnVisible(1, false);
    // A hidden column has no left edge, shown by -1, and the next one moves up into its place.
    EXPECT_EQ(FGrid.ColumnLeft(1), -1);
    EXPECT_EQ(FGrid.ColumnLeft(2), FGrid.ColumnLeft(0) + 50 + FGrid.LineWidth());
    EXPECT_EQ(FGrid.Column(1).Width, 60);  // a hidden column keeps its width

    FGrid.SetColumns({{"NIMA", "Ni polja", 40}, {"VAL1_107", "Vrednost", 70}});
    // A column whose field the model lacks stays in the list and is counted, but takes no room:
    // the second column starts where the first would.
    EXPECT_EQ(FGrid.ColumnCount(), 2);
    EXPECT_EQ(FGrid.ColumnLeft(0), -1);
    EXPECT_EQ(FGrid.ColumnLeft(1), FGrid.frameWidth() + FGrid.IndicatorWidth());
    // Fields of the model that no column names are not shown.
    EXPECT_TRUE(FGrid.isColumnHidden(Ds().FieldIndex("SIFRA107")));

    // An empty list makes a column for each field of the model, with the field's name as its
    // title.
    FGrid.SetColumns({});
    ASSERT_EQ(FGrid.ColumnCount(), 3);
    EXPECT_EQ(FGrid.Column(2).FieldName, "VAL1_107");
    EXPECT_EQ(FGrid.Column(2).Title, "VAL1_107");
}

TEST_F(DBGridTest, ClicksOnTitlesAndCells)
{
    QSignalSpy titleClicks(&FGrid, &TIDBGrid::TitleClick);
    QSignalSpy dblClicks(&FGrid, &TIDBGrid::DblClick);
    QHeaderView* header = FGrid.horizontalHeader();
    // The point counts from the header's viewport, which is also where the clicks are sent.
    const QPoint title(header->sectionViewportPosition(Ds().FieldIndex("VAL1_107")) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    ASSERT_EQ(titleClicks.size(), 1);
    // The signal gives the grid's column number, 2 for the last of the three.
    EXPECT_EQ(titleClicks.at(0).at(0).toInt(), 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(dblClicks.size(), 0);  // a title is not a row

    QTest::mouseDClick(FGrid.viewport(), Qt::LeftButton, {}, FGrid.visualRect(FModel->index(2, 1)).center());
    EXPECT_EQ(dblClicks.size(), 1);
    // The double click also moves the cursor to the row it hits.
    EXPECT_EQ(Ds().CurrentRow(), 2);

    FGrid.SetOption(TGridOption::TitleClick, false);
    // The spy still holds the earlier clicks, so it is emptied before counting again.
    titleClicks.clear();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(titleClicks.size(), 0);
}

TEST_F(DBGridTest, ModelResetKeepsColumnsAndCursor)
{
    Ds().SetCurrentRow(2);
    // The same fields in another order and only two rows, so the old cursor row 2 does not exist
    // here.
    auto other = MakeRows({"VAL1_107", "SIFRA107", "DEPEN107"}, {{"x", "9", "1111"}, {"y", "8", "0000"}});
    FSource.SetModel(other.get());
    EXPECT_EQ(FGrid.model(), other.get());
    EXPECT_EQ(FGrid.Column(0).FieldName, "SIFRA107");
    EXPECT_LT(FGrid.ColumnLeft(0), FGrid.ColumnLeft(2));  // same order although the fields are ordered otherwise
    // The cursor starts at the first row of the new model.
    EXPECT_EQ(FGrid.currentIndex().row(), 0);
    other.reset();  // the model goes away: the grid shows nothing, and does not crash
    EXPECT_EQ(FGrid.model(), nullptr);
    // The source drops its data set with the model, so callers must expect a null pointer here.
    EXPECT_EQ(FSource.DataSet(), nullptr);
}

} // namespace
