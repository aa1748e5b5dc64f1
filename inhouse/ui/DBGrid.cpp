/*
 * Shows a dataset's model as a table whose columns, titles, indicator and cells are drawn by the
 * grid itself. Columns have three numberings: the data column (index in FColumns), the logical
 * column (the model's) and the header's visual position; ApplyColumns builds the maps between the
 * first two and arranges the third. Rebind attaches the view to the dataset's model, after which
 * the current row travels both ways: SyncFromDataSet moves the selection, and a selection change
 * calls SetCurrentRow. FSyncing and FApplying mark changes the grid makes itself, so that its
 * handlers do not take them for the user's. Painting passes from the delegate and title header to
 * PaintCell and PaintTitle, which share FCanvas with the drawing handlers.
 */
#include "DBGrid.h"

#include "BoList.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <exception>
#include <optional>

Q_LOGGING_CATEGORY(lcGrid, "inhouse.grid")

// Every cell goes through the grid, so the program's drawing handler sees it.
class TIDBGridDelegate : public QStyledItemDelegate {
public:
    explicit TIDBGridDelegate(TIDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    // The base paint is not called, so selection, text and background all come from PaintCell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FGrid->PaintCell(painter, option.rect, index);
    }

private:
    TIDBGrid* FGrid;
};

// The title row: the column's title in bold, then the descendant's own drawing.
class TIDBGridTitles : public QHeaderView {
public:
    explicit TIDBGridTitles(TIDBGrid* grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid)
    {
        setHighlightSections(false);
        setSectionsClickable(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        FGrid->PaintTitle(painter, rect, logicalIndex);
    }
    // Lets the grid reach the protected Qt drawing for sections that have no data column.
    void PaintDefault(QPainter* painter, const QRect& rect, int logicalIndex) const
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
    }
    friend class TIDBGrid;

private:
    TIDBGrid* FGrid;
};

// The indicator column: a triangle on the current row.
class TIDBGridIndicator : public QHeaderView {
public:
    explicit TIDBGridIndicator(TIDBGrid* grid) : QHeaderView(Qt::Vertical, grid), FGrid(grid)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }
    // The width here is what the table reserves on the left, so it follows the Indicator option.
    QSize sizeHint() const override { return QSize(FGrid->IndicatorWidth(), 0); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().color(QPalette::Active, QPalette::Button));
        painter->setPen(FGrid->LineColor());
        if (FGrid->HasOption(TGridOption::ColLines))
            painter->drawLine(rect.topRight(), rect.bottomRight());
        if (FGrid->HasOption(TGridOption::RowLines))
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        if (FGrid->currentIndex().isValid() && FGrid->currentIndex().row() == logicalIndex) {
            // The triangle is at most 8 pixels high and shrinks with low rows: a row of 20 gives h
            // = 8 and w = 5, a row of 10 gives h = 6 and w = 4.
            const int h = qMin(8, rect.height() - 4);
            const int w = h / 2 + 1;
            const int x = rect.left() + (FGrid->cIndicatorWidth - w) / 2;
            const int y = rect.top() + (rect.height() - h) / 2;
            QPainterPath triangle;
            triangle.moveTo(x, y);
            triangle.lineTo(x + w, y + h / 2.0);
            triangle.lineTo(x, y + h);
            triangle.closeSubpath();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->fillPath(triangle, palette().color(QPalette::Active, QPalette::WindowText));
        }
        painter->restore();
    }

private:
    TIDBGrid* FGrid;
};

// ---------------------------------------------------------------------------

TIDBGrid::TIDBGrid(QWidget* parent) : QTableView(parent)
{
    FOptions = TGridOption::Indicator | TGridOption::ColLines | TGridOption::RowLines | TGridOption::Titles |
               TGridOption::TitleClick | TGridOption::ColumnResize | TGridOption::ColumnMove;
    FLineColor = QColor(192, 192, 192);
    setHorizontalHeader(new TIDBGridTitles(this));
    setVerticalHeader(new TIDBGridIndicator(this));
    setItemDelegate(new TIDBGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);  // the delegate draws the lines the options ask for
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Lets rows be set lower than the style's minimum; the zero below does the same for columns,
    // so a width of 0 is possible.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);

    QFont bold = font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);

    // Section sizes include the column line while TColumn::Width does not: with a one-pixel line,
    // a section dragged to 101 stores 100. Sizes set by ApplyColumns are skipped, as they came
    // from FColumns in the first place.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (FApplying || horizontalHeader()->isSectionHidden(logical))
            return;
        const int dataCol = DataColOfLogical(logical);
        if (dataCol < 0)
            return;
        FColumns[size_t(dataCol)].Width = qMax(0, newSize - LineWidth());
        Q_EMIT ColumnResized(dataCol);
        ColResize();
    });
    // Turns a dragged title into a new order of FColumns. With A, B, C and C dragged to the front,
    // the visual indexes are 1, 2, 0, so the list becomes C, A, B with from = 2 and to = 0.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int logical, int, int) {
        if (FApplying)
            return;
        const int from = DataColOfLogical(logical);
        // The new order is the header's visual order; columns not shown keep the end.
        std::vector<std::pair<int, int>> order;  // visual index, data column
        for (int i = 0; i < ColumnCount(); ++i) {
            const int l = LogicalOfDataCol(i);
            // Columns without a section sort by INT_MAX - count + i, which is above any real
            // visual index, keeps their own order and cannot overflow.
            order.emplace_back(l >= 0 ? horizontalHeader()->visualIndex(l) : INT_MAX - ColumnCount() + i, i);
        }
        std::stable_sort(order.begin(), order.end());
        std::vector<TColumn> columns;
        int to = -1;
        for (const auto& [visual, col] : order) {
            if (col == from)
                to = int(columns.size());
            columns.push_back(FColumns[size_t(col)]);
        }
        FColumns = std::move(columns);
        // From here on the order is the grid's own; otherwise ApplyColumns would rebuild the list
        // from the dataset and lose the move.
        FOwnColumns = true;
        // Rebuilds the index maps before ColumnMoved goes out, so a handler already sees the new
        // numbering.
        ApplyColumns();
        if (from >= 0 && to >= 0 && from != to)
            Q_EMIT ColumnMoved(from, to);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int dataCol = DataColOfLogical(logical);
        if (dataCol >= 0 && HasOption(TGridOption::TitleClick))
            Q_EMIT TitleClick(dataCol);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const int dataCol = DataColOfLogical(index.column());
        if (dataCol >= 0)
            Q_EMIT CellClick(dataCol);
    });
    SetOptions(FOptions);
    ApplyRowHeight();
}

// The grid's members are destroyed before the QObject base cuts its connections, so a late signal
// could otherwise run a lambda on members that are gone.
TIDBGrid::~TIDBGrid()
{
    for (const auto& c : FModelConnections)
        disconnect(c);
    disconnect(FCurrentConnection);
    disconnect(FSourceConnection);
}

IDataSetView* TIDBGrid::DataSet() const
{
    return FDataSet;
}

void TIDBGrid::SetDataSource(TDataSource* source)
{
    if (source == FSource)
        return;
    disconnect(FSourceConnection);
    FSource = source;
    if (source)
        FSourceConnection = connect(source, &TDataSource::DataSetChanged, this, &TIDBGrid::Rebind);
    Rebind();
}

// Runs for a new data source and whenever the source reports another dataset. Without a dataset it
// goes on past the early return, so the view is emptied and the old connections are dropped.
void TIDBGrid::Rebind()
{
    IDataSetView* ds = FSource ? FSource->DataSet() : nullptr;
    QAbstractItemModel* model = ds ? ds->Model() : nullptr;
    if (ds == FDataSet && model == QTableView::model() && ds)
        return;
    for (const auto& c : FModelConnections)
        disconnect(c);
    FModelConnections.clear();
    disconnect(FCurrentConnection);
    FDataSet = ds;

    // FModel empty while the view still has a model means that the model is being destroyed.
    const bool dying = !FModel && QTableView::model();
    FModel = model;
    if (dying && !model) {
        // The view lets go of a destroyed model by itself; unhooking it here
        // would reach into a half-destroyed object.
        return;
    }
    // Qt's setModel makes a new selection model and leaves the old one to the caller. The pointer
    // must be taken before the call, and only one owned by this view is deleted.
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(model);
    if (oldSelection && oldSelection != selectionModel() && oldSelection->parent() == this)
        oldSelection->deleteLater();

    if (model) {
        // Connected after the view's own handlers, so the view is up to date here.
        auto refresh = [this] {
            ApplyColumns();
            SyncFromDataSet();
        };
        FModelConnections.push_back(connect(model, &QAbstractItemModel::modelReset, this, refresh));
        FModelConnections.push_back(connect(model, &QAbstractItemModel::columnsInserted, this, refresh));
        FModelConnections.push_back(connect(model, &QAbstractItemModel::columnsRemoved, this, refresh));
        FModelConnections.push_back(connect(model, &QAbstractItemModel::headerDataChanged, this, refresh));
        FModelConnections.push_back(connect(model, &QAbstractItemModel::rowsInserted, this, [this] { SyncFromDataSet(); }));
        FModelConnections.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { SyncFromDataSet(); }));
        FModelConnections.push_back(connect(model, &QAbstractItemModel::layoutChanged, this, [this] { SyncFromDataSet(); }));
        // Must follow setModel, because the connection belongs to the selection model created
        // there.
        FModelConnections.push_back(connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                            [this](const QModelIndex& current) {
                                                verticalHeader()->viewport()->update();
                                                // While FSyncing is set the row came from the
                                                // dataset, and sending it back would loop.
                                                if (FSyncing || !FDataSet || !current.isValid())
                                                    return;
                                                FDataSet->SetCurrentRow(current.row());
                                            }));
        FCurrentConnection = connect(ds, &IDataSetView::CurrentChanged, this, [this] { SyncFromDataSet(); });
    }
    // Columns come first: SyncFromDataSet looks in FDataToLogical for a visible column.
    ApplyColumns();
    SyncFromDataSet();
}

// Makes the view's current row follow the dataset's. A row outside the model, such as -1 or any
// row of an empty model, clears both the selection and the current index.
void TIDBGrid::SyncFromDataSet()
{
    if (!FDataSet || !model() || !selectionModel())
        return;
    const int row = FDataSet->CurrentRow();
    FSyncing = true;
    if (row < 0 || row >= model()->rowCount()) {
        // Also emits selection signals, hence FSyncing is raised before it.
        selectionModel()->clear();
    } else if (currentIndex().row() != row || !selectionModel()->isRowSelected(row, QModelIndex())) {
        // Keep the current column; otherwise the first column shown.
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        if (column < 0 || isColumnHidden(column)) {
            column = 0;
            // Walks in data column order, so the choice is the first column as displayed and not
            // the model's first.
            for (int logical : FDataToLogical)
                if (logical >= 0 && !isColumnHidden(logical)) {
                    column = logical;
                    break;
                }
        }
        const QModelIndex index = model()->index(row, column);
        // The current index must lie in a visible column, while the Rows flag selects the whole
        // row.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    FSyncing = false;
    // The selection repaints the rows it left and entered; the rest of the
    // viewport shows what it showed (a reset or a new model repaints it all).
    verticalHeader()->viewport()->update();
}

// An empty list returns the grid to the automatic columns, one for each field of the dataset.
void TIDBGrid::SetColumns(const std::vector<TColumn>& columns)
{
    FColumns = columns;
    FOwnColumns = !columns.empty();
    ApplyColumns();
}

// Brings the header in line with FColumns and rebuilds both index maps. It must run after every
// change of order, visibility or model columns, since painting and mouse handling translate
// through these maps.
void TIDBGrid::ApplyColumns()
{
    // A counter and not a flag, so a nested call does not end the protection of the outer one.
    ++FApplying;
    QHeaderView* header = horizontalHeader();
    const int modelColumns = model() ? model()->columnCount() : 0;
    // Automatic columns are rebuilt on each call, so callers that change a column and want to keep
    // it set FOwnColumns first.
    if (!FOwnColumns) {
        std::vector<TColumn> columns;
        for (int i = 0; FDataSet && i < modelColumns; ++i) {
            TColumn c;
            c.FieldName = FDataSet->FieldName(i);
            c.Title = c.FieldName;
            columns.push_back(c);
        }
        FColumns = std::move(columns);
    }
    FLogicalToData.assign(size_t(modelColumns), -1);
    FDataToLogical.assign(FColumns.size(), -1);
    int visual = 0;
    for (int i = 0; i < ColumnCount(); ++i) {
        const int logical = FDataSet ? FDataSet->FieldIndex(FColumns[size_t(i)].FieldName) : -1;
        // Skips a column whose field is unknown or already taken. When two columns name the same
        // field, the first gets the section and the second stays at -1 and is not shown.
        if (logical < 0 || logical >= modelColumns || FLogicalToData[size_t(logical)] >= 0)
            continue;
        FLogicalToData[size_t(logical)] = i;
        FDataToLogical[size_t(i)] = logical;
        // Places the columns from left to right. For model fields A, B, C and columns C, A: C
        // moves from 2 to 0, A is then already at 1, and B is left behind at 2 and hidden by the
        // loop below.
        header->moveSection(header->visualIndex(logical), visual++);
        header->resizeSection(logical, SectionSize(FColumns[size_t(i)]));
        // Set on every pass, for visible columns too, as the section may have been hidden under an
        // earlier column list.
        header->setSectionHidden(logical, !FColumns[size_t(i)].Visible);
    }
    for (int logical = 0; logical < modelColumns; ++logical)
        if (FLogicalToData[size_t(logical)] < 0)
            header->setSectionHidden(logical, true);
    --FApplying;
    header->viewport()->update();
    viewport()->update();
}

// Gives -1 for an index outside the map or a model column that no data column uses; callers test
// for this before touching FColumns.
int TIDBGrid::DataColOfLogical(int logical) const
{
    return logical >= 0 && size_t(logical) < FLogicalToData.size() ? FLogicalToData[size_t(logical)] : -1;
}

// The reverse map. With model fields A, B, C and columns C, A, data column 0 gives logical 2, and
// logical 1 gives -1 in the other direction.
int TIDBGrid::LogicalOfDataCol(int dataCol) const
{
    return dataCol >= 0 && size_t(dataCol) < FDataToLogical.size() ? FDataToLogical[size_t(dataCol)] : -1;
}

// Ignores case and returns the first match, or -1.
int TIDBGrid::ColumnOfField(const QString& fieldName) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (FColumns[size_t(i)].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// columnAt gives -1 beyond the last column, and that passes through the map as -1.
int TIDBGrid::DataColAt(const QPoint& viewportPos) const
{
    return DataColOfLogical(columnAt(viewportPos.x()));
}

// A negative width becomes 0 and an index out of range is ignored. For a shown column,
// sectionResized then stores the width once more and emits ColumnResized.
void TIDBGrid::SetColumnWidth(int dataCol, int width)
{
    if (dataCol < 0 || dataCol >= ColumnCount())
        return;
    FColumns[size_t(dataCol)].Width = qMax(0, width);
    // Keeps the width over a model reset, which would otherwise rebuild automatic columns.
    FOwnColumns = true;
    const int logical = LogicalOfDataCol(dataCol);
    if (logical >= 0 && !horizontalHeader()->isSectionHidden(logical))
        horizontalHeader()->resizeSection(logical, SectionSize(FColumns[size_t(dataCol)]));  // reports the resize
}

void TIDBGrid::SetColumnVisible(int dataCol, bool visible)
{
    if (dataCol < 0 || dataCol >= ColumnCount())
        return;
    FColumns[size_t(dataCol)].Visible = visible;
    FOwnColumns = true;
    ApplyColumns();
}

void TIDBGrid::SetColumnTitle(int dataCol, const QString& title)
{
    if (dataCol < 0 || dataCol >= ColumnCount())
        return;
    FColumns[size_t(dataCol)].Title = title;
    FOwnColumns = true;
    // A repaint is enough, since PaintTitle reads the title from FColumns and not from the model.
    horizontalHeader()->viewport()->update();
}

// The index to is the position in the finished list: moving 0 to 2 in A, B, C, D gives B, C, A, D.
// ColumnMoved is not emitted, because the header moves happen under FApplying.
void TIDBGrid::MoveColumn(int from, int to)
{
    if (from < 0 || from >= ColumnCount() || to < 0 || to >= ColumnCount() || from == to)
        return;
    // Copied out first, as erase destroys the element.
    TColumn moved = FColumns[size_t(from)];
    FColumns.erase(FColumns.begin() + from);
    FColumns.insert(FColumns.begin() + to, moved);
    FOwnColumns = true;
    ApplyColumns();
}

// FOptions is stored before anything else because the steps below read it through HasOption.
void TIDBGrid::SetOptions(TGridOptions options)
{
    FOptions = options;
    verticalHeader()->setVisible(HasOption(TGridOption::Indicator));
    horizontalHeader()->setVisible(HasOption(TGridOption::Titles));
    horizontalHeader()->setSectionsMovable(HasOption(TGridOption::ColumnMove));
    horizontalHeader()->setSectionResizeMode(HasOption(TGridOption::ColumnResize) ? QHeaderView::Interactive
                                                                                  : QHeaderView::Fixed);
    ApplyRowHeight();
    ApplyColumns();  // section sizes include the column line
    // Showing or hiding the headers changes the space left for the viewport, so the layout is
    // computed again.
    updateGeometries();
}

void TIDBGrid::SetOption(TGridOption option, bool on)
{
    TGridOptions options = FOptions;
    options.setFlag(option, on);
    SetOptions(options);
}

int TIDBGrid::IndicatorWidth() const
{
    return HasOption(TGridOption::Indicator) ? cIndicatorWidth + LineWidth() : 0;
}

// Zero or less selects the automatic height taken from the font.
void TIDBGrid::SetDefaultRowHeight(int height)
{
    FRowHeight = qMax(0, height);
    ApplyRowHeight();
}

// Reports the height in effect, also when FRowHeight is 0 and the font decides.
int TIDBGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TIDBGrid::ApplyRowHeight()
{
    const int lines = HasOption(TGridOption::RowLines) ? cLineWidth : 0;
    // An explicit height is the full row with its line. The automatic one adds 4 pixels and the
    // line: a font height of 16 gives 20 plus the line.
    const int height = FRowHeight > 0 ? FRowHeight : fontMetrics().height() + 4 + lines;
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(height);
}

// Result is in the grid's own coordinates: the viewport's offset adds the space taken by the
// indicator column. A hidden or unknown column gives -1.
int TIDBGrid::ColumnLeft(int dataCol) const
{
    const int logical = LogicalOfDataCol(dataCol);
    if (logical < 0 || horizontalHeader()->isSectionHidden(logical))
        return -1;
    return viewport()->geometry().x() + columnViewportPosition(logical);
}

void TIDBGrid::SetDefaultDrawing(bool on)
{
    FDefaultDrawing = on;
    viewport()->update();
}

// Called before each cell and title, so colours or a font set by a handler do not carry over to
// the next one. The Active colours are used throughout, so the selected row looks the same without
// the focus.
void TIDBGrid::ResetCanvas(bool selected, bool fixed)
{
    const QPalette& p = palette();
    if (fixed) {
        FCanvas.BrushColor = p.color(QPalette::Active, QPalette::Button);
        FCanvas.FontColor = p.color(QPalette::Active, QPalette::WindowText);
        FCanvas.Font = horizontalHeader()->font();
    } else {
        FCanvas.BrushColor = p.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
        FCanvas.FontColor = p.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
        FCanvas.Font = font();
    }
}

// Paints one cell in three steps: default drawing, the program's handler, then the grid lines. The
// handler gets the cell without its lines, so filling that rectangle leaves them free.
void TIDBGrid::PaintCell(QPainter* painter, const QRect& rect, const QModelIndex& index)
{
    const int dataCol = DataColOfLogical(index.column());
    if (dataCol < 0)
        return;
    QRect cell = rect;
    if (HasOption(TGridOption::ColLines))
        cell.setRight(cell.right() - cLineWidth);
    if (HasOption(TGridOption::RowLines))
        cell.setBottom(cell.bottom() - cLineWidth);

    TGridDrawState state;
    state.Selected = selectionModel() && selectionModel()->isSelected(index);
    state.Focused = hasFocus();
    state.Row = index.row();
    const TColumn column = FColumns[size_t(dataCol)];  // a copy: a handler may change the columns

    // The handler may ask the list for its current object: while a row is
    // painted, that is the row's object.
    std::optional<TPlCustomBoList::TPaintingRow> painting;
    // Applies only to a TplDataSetView with a list; other datasets are painted without it. The
    // optional lives until the function returns, so it covers the handler call as well.
    if (auto* view = qobject_cast<TplDataSetView*>(FDataSet.data()); view && view->DataSet() && view->DataSet()->List())
        painting.emplace(*view->DataSet()->List(), index.row());

    painter->save();
    ResetCanvas(state.Selected, false);
    FCanvas.Painter = painter;
    try {
        // With default drawing on, the handler paints over the finished cell. With it off the
        // handler draws alone, and may set FCanvas and call DefaultDrawColumnCell itself.
        if (FDefaultDrawing || !OnDrawColumnCell)
            DefaultDrawColumnCell(cell, dataCol, column, state);
        if (OnDrawColumnCell)
            OnDrawColumnCell(this, cell, dataCol, column, state);
    } catch (const std::exception& e) {
        // Painting cannot report to the user; the row is left as drawn so far.
        qCWarning(lcGrid) << "cell drawing failed:" << e.what();
    }
    // The painter is valid only during this call; once it is null, DefaultDrawColumnCell returns
    // without drawing.
    FCanvas.Painter = nullptr;
    painter->restore();

    // Lines are drawn last and with a fresh painter state, on the edges of the full rectangle that
    // were cut off the cell above.
    painter->save();
    painter->setPen(FLineColor);
    if (HasOption(TGridOption::ColLines))
        painter->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    if (HasOption(TGridOption::RowLines))
        painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter->restore();
}

// Takes colours and font from FCanvas and not from the state, so a handler can change them and
// then call this to draw the text its own way.
void TIDBGrid::DefaultDrawColumnCell(const QRect& rect, int dataCol, const TColumn& column, TGridDrawState state)
{
    QPainter* painter = FCanvas.Painter;
    if (!painter)
        return;
    painter->save();
    // Intersecting keeps the clip already set on the painter, so long text stays inside both the
    // cell and the area being repainted.
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->fillRect(rect, FCanvas.BrushColor);
    const int logical = LogicalOfDataCol(dataCol);
    if (model() && logical >= 0 && state.Row >= 0) {
        const QString text = model()->index(state.Row, logical).data(Qt::DisplayRole).toString();
        painter->setFont(FCanvas.Font);
        painter->setPen(FCanvas.FontColor);
        const Qt::Alignment horizontal = column.Alignment & Qt::AlignHorizontal_Mask;
        // Leaves 2 pixels free on the left and right. Only the horizontal part of the column's
        // alignment counts; text is always centred vertically on a single line.
        painter->drawText(rect.adjusted(2, 0, -2, 0), int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    }
    painter->restore();
}

// Draws the title through the style with the column's own text and alignment, then hands the
// section to DrawColumnTitle for additions on top.
void TIDBGrid::PaintTitle(QPainter* painter, const QRect& rect, int logical)
{
    const int dataCol = DataColOfLogical(logical);
    // The cast relies on the constructor's header, so the horizontal header must stay a
    // TIDBGridTitles.
    auto* titles = static_cast<TIDBGridTitles*>(horizontalHeader());
    if (dataCol < 0) {
        titles->PaintDefault(painter, rect, logical);
        return;
    }
    // A copy, because drawing code called below may change FColumns while the reference would
    // still be in use.
    const TColumn column = FColumns[size_t(dataCol)];
    painter->save();
    QStyleOptionHeader option;
    option.initFrom(titles);
    option.rect = rect;
    option.section = logical;
    option.text = column.Title;
    option.textAlignment = (column.TitleAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Raised | QStyle::State_Horizontal;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    painter->setFont(titles->font());
    titles->style()->drawControl(QStyle::CE_Header, &option, painter, titles);
    painter->restore();

    // A second save and restore gives the title drawing a painter untouched by the font and style
    // settings above, and undoes its changes afterwards.
    painter->save();
    ResetCanvas(false, true);
    FCanvas.Painter = painter;
    try {
        DrawColumnTitle(painter, rect, dataCol, column);
    } catch (const std::exception& e) {
        qCWarning(lcGrid) << "title drawing failed:" << e.what();
    }
    FCanvas.Painter = nullptr;
    painter->restore();
}

void TIDBGrid::keyPressEvent(QKeyEvent* event)
{
    QTableView::keyPressEvent(event);
}

void TIDBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Tested before the base handler runs, since the handling there may change the rows under the
    // mouse. A double click on empty space emits nothing.
    const bool onCell = indexAt(event->position().toPoint()).isValid();
    QTableView::mouseDoubleClickEvent(event);
    if (onCell)
        Q_EMIT DblClick();
}

// ---------------------------------------------------------------------------

TIVardenDBGrid::TIVardenDBGrid(QWidget* parent) : TIDBGrid(parent) {}

// Runs inside PaintTitle, after the standard title is drawn, so the handler paints over it. An
// exception from the handler is caught and logged there.
void TIVardenDBGrid::DrawColumnTitle(QPainter* painter, const QRect& rect, int dataCol, const TColumn& column)
{
    if (!aiOnDrawColumnTitle)
        return;
    TGridDrawState state;
    state.Fixed = true;
    state.Focused = hasFocus();
    aiOnDrawColumnTitle(this, rect, dataCol, column, state);
}

void TIVardenDBGrid::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must be exactly Ctrl: Ctrl+Shift+Delete goes on to the base class. The grid
    // deletes nothing itself; it only emits the request, and the key press ends here.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        Q_EMIT aiOnDeleteRequest(this);
        return;
    }
    TIDBGrid::keyPressEvent(event);
}
