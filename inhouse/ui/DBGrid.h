#pragma once
// The in-house data grids.
//
// TIDBGrid shows the rows of a data source: read-only, one whole row
// selected, fixed row height, an optional indicator column that marks the
// current row, optional column and row lines, bold titles. The program lists
// its columns (field, title, width, alignment, visibility); the grid's current
// row and the dataset's cursor follow each other.
//
// Cells are painted from what the row already holds (the model's display
// text); a program-supplied OnDrawColumnCell handler may set the canvas colours
// and call DefaultDrawColumnCell, which paints the cell's text in them.
//
// TIVardenDBGrid adds the in-house extras: the delete request (Ctrl+Delete),
// the title-drawing event and the column-resize event.
#include "DataSource.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

class QPainter;
class TIDBGrid;

struct TColumn {
    QString FieldName;
    QString Title;
    int Width = 64;  // pixels of the cell, without the column line
    bool Visible = true;
    Qt::Alignment Alignment = Qt::AlignLeft;
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
};

// The state of a cell being drawn.
struct TGridDrawState {
    bool Selected = false;  // the row is the current row
    bool Focused = false;   // the grid has the keyboard focus
    bool Fixed = false;     // a title cell
    int Row = -1;           // the dataset row being drawn (-1 for titles)
};

// What a drawing handler may change before calling the default drawing.
struct TGridCanvas {
    QPainter* Painter = nullptr;  // valid only during a drawing handler
    QColor BrushColor;            // cell background
    QColor FontColor;             // text colour
    QFont Font;                   // family, size and style (bold, italic, ...)
};

enum class TGridOption {
    Indicator = 0x01,    // the indicator column left of the cells
    ColLines = 0x02,     // a line right of every column
    RowLines = 0x04,     // a line under every row
    Titles = 0x08,       // the title row
    TitleClick = 0x10,   // clicks on titles reach TitleClick
    ColumnResize = 0x20, // the user may resize columns
    ColumnMove = 0x40,   // the user may drag columns to other places
};
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

class TIDBGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int cIndicatorWidth = 11;
    static constexpr int cLineWidth = 1;

    explicit TIDBGrid(QWidget* parent = nullptr);
    ~TIDBGrid() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FSource; }
    IDataSetView* DataSet() const;

    // Columns in display order. Without columns of its own the grid shows every
    // field with its name as title (also after SetColumns({})). A column whose
    // field the dataset lacks is kept but not shown.
    void SetColumns(const std::vector<TColumn>& columns);
    const std::vector<TColumn>& Columns() const { return FColumns; }
    int ColumnCount() const { return int(FColumns.size()); }
    const TColumn& Column(int dataCol) const { return FColumns.at(size_t(dataCol)); }
    void SetColumnWidth(int dataCol, int width);
    void SetColumnVisible(int dataCol, bool visible);
    void SetColumnTitle(int dataCol, const QString& title);
    // Moves a column to another place, as a drag of its title would.
    void MoveColumn(int from, int to);
    int ColumnOfField(const QString& fieldName) const;  // -1 when not listed

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions options);
    void SetOption(TGridOption option, bool on);
    bool HasOption(TGridOption option) const { return FOptions.testFlag(option); }

    // Fixed row height for every row, lines included; rows are never sized to contents.
    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const;

    // Geometry for controls placed over the columns (filter boxes).
    int IndicatorWidth() const;   // 0 without indicator, 11 with it, 12 with column lines too
    int LineWidth() const { return HasOption(TGridOption::ColLines) ? cLineWidth : 0; }
    int HorizontalOffset() const { return horizontalOffset(); }
    // Left edge of a column in the grid's own coordinates, with frame and
    // horizontal scrolling taken into account; -1 for a column not shown.
    int ColumnLeft(int dataCol) const;

    // Painting. DefaultDrawing paints every cell before OnDrawColumnCell runs;
    // off, only the handler paints (and the default drawing when there is none).
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool on);
    TGridCanvas& Canvas() { return FCanvas; }
    using TDrawColumnCellEvent = std::function<void(TIDBGrid* sender, const QRect& rect, int dataCol,
                                                    const TColumn& column, TGridDrawState state)>;
    TDrawColumnCellEvent OnDrawColumnCell;
    // Fills the cell with the canvas brush and writes the row's field text in
    // the canvas font and colour, aligned as the column says. Only during drawing.
    void DefaultDrawColumnCell(const QRect& rect, int dataCol, const TColumn& column, TGridDrawState state);
    QColor LineColor() const { return FLineColor; }
    void SetLineColor(const QColor& color) { FLineColor = color; viewport()->update(); }

    // The row (dataset row) and column (data column) at a point of the viewport.
    int RowAt(const QPoint& viewportPos) const { return rowAt(viewportPos.y()); }
    int DataColAt(const QPoint& viewportPos) const;
    QHeaderView* TitleHeader() const { return horizontalHeader(); }

Q_SIGNALS:
    void TitleClick(int dataCol);
    void CellClick(int dataCol);
    void DblClick();
    void ColumnMoved(int from, int to);
    void ColumnResized(int dataCol);

protected:
    // Hooks of the descendants.
    virtual void DrawColumnTitle(QPainter* painter, const QRect& rect, int dataCol, const TColumn& column) {}
    virtual void ColResize() {}

    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class TIDBGridDelegate;
    friend class TIDBGridTitles;
    friend class TIDBGridIndicator;
    void PaintCell(QPainter* painter, const QRect& rect, const QModelIndex& index);
    void PaintTitle(QPainter* painter, const QRect& rect, int logical);
    void ResetCanvas(bool selected, bool fixed);
    void Rebind();
    void ApplyColumns();
    void ApplyRowHeight();
    void SyncFromDataSet();
    int DataColOfLogical(int logical) const;
    int LogicalOfDataCol(int dataCol) const;
    int SectionSize(const TColumn& column) const { return column.Width + LineWidth(); }

    QPointer<TDataSource> FSource;
    QPointer<IDataSetView> FDataSet;
    QPointer<QAbstractItemModel> FModel;  // null while the shown model is being destroyed
    std::vector<TColumn> FColumns;
    std::vector<int> FLogicalToData, FDataToLogical;
    bool FOwnColumns = false;
    TGridOptions FOptions;
    bool FDefaultDrawing = true;
    int FRowHeight = 0;  // 0: from the font
    TGridCanvas FCanvas;
    QColor FLineColor;
    int FApplying = 0;
    bool FSyncing = false;
    std::vector<QMetaObject::Connection> FModelConnections;
    QMetaObject::Connection FSourceConnection, FCurrentConnection;
};

class TIVardenDBGrid : public TIDBGrid {
    Q_OBJECT
public:
    explicit TIVardenDBGrid(QWidget* parent = nullptr);

    // Called for each title cell after the grid has drawn it; Canvas().Painter
    // is the title row's painter during the call.
    using TDrawColumnTitleEvent = std::function<void(TIVardenDBGrid* sender, const QRect& rect, int dataCol,
                                                     const TColumn& column, TGridDrawState state)>;
    TDrawColumnTitleEvent aiOnDrawColumnTitle;

Q_SIGNALS:
    // The user asked to delete the current row (Ctrl+Delete).
    void aiOnDeleteRequest(TIVardenDBGrid* sender);
    // A column's width changed.
    void aiOnColResize(TIVardenDBGrid* sender);

protected:
    void DrawColumnTitle(QPainter* painter, const QRect& rect, int dataCol, const TColumn& column) override;
    void ColResize() override { Q_EMIT aiOnColResize(this); }
    void keyPressEvent(QKeyEvent* event) override;
};
