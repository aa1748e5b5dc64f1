// One list of the list page: grid, filter boxes, AND/OR, sorting by title.
#include "ListPane.h"

#include "BoList.h"
#include "BusyCursor.h"
#include "ErrorDisplay.h"
#include "GridPresentation.h"
#include "MainQorUi.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

using MainQorUi::Named;

namespace {
// Filter boxes lie over their columns: 4 pixels from the row's top, 21 high.
constexpr int cFilterTop = cFilterEditTop;
constexpr int cFilterHeight = cFilterEditHeight;
// Leaves the same 4 pixels below the boxes as above them: 4 + 21 + 4 gives a row of 29 pixels.
constexpr int cFilterRowHeight = cFilterTop + cFilterHeight + 4;
const char* const cFilterHint = "(beseda%beseda) najde record, kjer se pojavita obe besedi";

// Qt reports the main keyboard's Return and the keypad's Enter as two different keys; both count
// here.
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Centring is tested before right alignment; whatever is neither, such as justified text, falls
// back to left.
TTitleAlign TitleAlign(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return TTitleAlign::Center;
    if (alignment & Qt::AlignRight)
        return TTitleAlign::Right;
    return TTitleAlign::Left;
}

// Places the boxes over the columns of a grid: the filter row and the grid
// start at the same x, the grid's cells inside its frame.
void PlaceOverColumns(const TFilterArray& filters, TIDBGrid* grid)
{
    // Widths and visibility are pushed in the order of Columns(), which is what makes a filter's
    // ColumnIndex point at the right entry.
    TGridGeometry geometry;
    for (const TColumn& column : grid->Columns()) {
        geometry.ColumnWidths.push_back(column.Width);
        geometry.ColumnVisible.push_back(column.Visible);
    }
    geometry.Indicator = grid->HasOption(TGridOption::Indicator);
    geometry.ColLines = grid->HasOption(TGridOption::ColLines);
    // The grid's client origin as seen from the boxes' row.
    QWidget* row = filters.empty() ? nullptr : filters.front().EditComponent->parentWidget();
    geometry.HorizontalOffset = grid->horizontalScrollBar()->value();
    // The right edge of the viewport, counted from inside the frame. With a frame of 1 and a
    // viewport 300 wide starting at x 1, the edge maps to 301 and the result is 300.
    geometry.ClientRight = grid->viewport()->mapTo(grid, QPoint(grid->viewport()->width(), 0)).x() - grid->frameWidth();
    // Holds when there are no boxes or the row sits in another window, where the two positions
    // can't be compared. Otherwise both are taken in window coordinates: a grid at x 10 with a
    // frame of 1 and a row at x 10 give 11 - 10 = 1.
    geometry.OriginX = grid->frameWidth();
    if (row && row->window() == grid->window())
        geometry.OriginX = grid->mapTo(grid->window(), QPoint(grid->frameWidth(), 0)).x() -
                           row->mapTo(row->window(), QPoint(0, 0)).x();
    for (const TFilter& filter : filters) {
        // A box for which no place is found keeps its last bounds and visibility.
        if (const std::optional<TFilterEditPlace> place = PlaceFilterEdit(geometry, filter.ColumnIndex)) {
            filter.EditComponent->setGeometry(place->Bounds);
            filter.EditComponent->setVisible(place->Visible);
        }
    }
}
} // namespace

// The grid's parent owns the pane as a QObject. Build() has to run before Connect(), which uses
// the widgets it creates.
TListPane::TListPane(TListPaneHost& host, const TListPaneSpec& spec, QWidget* rowParent, QWidget* gridParent)
    : QObject(gridParent), FHost(host), FKind(spec.Kind), FEditAction(spec.EditAction), FNewAction(spec.NewAction)
{
    Build(spec, rowParent, gridParent);
    Connect();
}

void TListPane::Build(const TListPaneSpec& spec, QWidget* rowParent, QWidget* gridParent)
{
    FFilterRow = Named<QFrame>(rowParent, spec.FilterRowName);
    FFilterRow->setFixedHeight(cFilterRowHeight);
    // The AND/OR switch: a small button over the grid's indicator column that
    // opens a popup with the two items.
    FAndOrButton = Named<QToolButton>(FFilterRow, spec.AndOrButtonName);
    FAndOrButton->setText("A");
    FAndOrButton->setGeometry(0, cFilterTop, 14, cFilterHeight);
    FAndOrPopup = Named<QMenu>(FAndOrButton, spec.AndOrPopupName);
    FAndItem = FAndOrPopup->addAction("AND");
    FAndItem->setObjectName(QString::fromLatin1(spec.AndItemName));
    // Both items start unchecked; Reset() or a choice from the popup sets the pair.
    FAndItem->setCheckable(true);
    FOrItem = FAndOrPopup->addAction("OR");
    FOrItem->setObjectName(QString::fromLatin1(spec.OrItemName));
    FOrItem->setCheckable(true);
    // The order of spec.Filters becomes the order of FFilters, and positions carry meaning from
    // there on: FocusBox() takes one, and the page reads BoxTexts() by index when it builds its
    // filter texts. Reordering the spec moves a typed text to another condition.
    for (const TFilterColumn& filter : spec.Filters) {
        auto* edit = Named<QLineEdit>(FFilterRow, filter.EditName);
        edit->setToolTip(QString::fromUtf8(cFilterHint));
        edit->setGeometry(0, cFilterTop, 64, cFilterHeight);
        FFilters.push_back(TFilter{edit, filter.ColumnIndex});
    }

    FGrid = Named<TIVardenDBGrid>(gridParent, spec.GridName);
    FGrid->SetOptions(TGridOption::Indicator | TGridOption::ColLines | TGridOption::RowLines | TGridOption::Titles |
                      TGridOption::TitleClick | TGridOption::ColumnResize);
    FGrid->SetColumns(spec.Columns);
    FGrid->setMinimumHeight(spec.GridMinHeight);
    // The design-time places of the boxes, before the page is laid out.
    PlaceOverColumns(FFilters, FGrid);
}

void TListPane::Connect()
{
    for (const TFilter& filter : FFilters)
        filter.EditComponent->installEventFilter(this);
    connect(FAndOrButton, &QToolButton::clicked, this, [this] { RunGuarded([this] { AndOrClick(); }); });
    for (QAction* item : {FAndItem, FOrItem})
        connect(item, &QAction::triggered, this,
                [this, item] { RunGuarded([this, item] { FilterAndOrItemClick(item); }); });
    connect(FGrid, &TIDBGrid::TitleClick, this, [this](int column) { RunGuarded([this, column] { TitleClick(column); }); });
    FGrid->aiOnDrawColumnTitle = [this](TIVardenDBGrid* sender, const QRect& rect, int, const TColumn& column,
                                        TGridDrawState) { DrawColumnTitle(sender, rect, column); };
    connect(FGrid, &TIDBGrid::ColumnMoved, this, [this](int from, int to) { ColumnMoved(from, to); });
    connect(FGrid, &TIVardenDBGrid::aiOnColResize, this, [this] { ArrangeFilterEdits(); });
    // The boxes follow the columns when the grid scrolls sideways or its view changes width.
    connect(FGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ArrangeFilterEdits(); });
    connect(FGrid->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ArrangeFilterEdits(); });
    // The hand over the title row: a click there sorts.
    FGrid->TitleHeader()->setCursor(Qt::PointingHandCursor);
    FGrid->installEventFilter(this);
}

// Compares addresses only, so it takes any object; eventFilter() relies on the answer before it
// casts to QLineEdit.
bool TListPane::Owns(const QObject* box) const
{
    return std::any_of(FFilters.begin(), FFilters.end(), [box](const TFilter& f) { return f.EditComponent == box; });
}

// Asking one item is enough, as Reset() and FilterAndOrItemClick() set the two to opposite states.
bool TListPane::AndChecked() const
{
    return FAndItem->isChecked();
}

// Empty boxes contribute an empty string, so an index in the result is also the box's position.
QStringList TListPane::BoxTexts() const
{
    QStringList texts;
    for (const TFilter& filter : FFilters)
        texts.append(filter.EditComponent->text());
    return texts;
}

// Stores the settings without asking for a repaint; DrawColumnTitle() picks them up when the
// titles are next painted.
void TListPane::SetTitleWedge(bool on, TColor endColor)
{
    FTitleWedge = on;
    FWedgeEndColor = endColor;
}

// Reads the grid's state afresh on each call, so it can be repeated after anything that shifts,
// resizes or scrolls the columns.
void TListPane::ArrangeFilterEdits()
{
    PlaceOverColumns(FFilters, FGrid);
}

// Scrolls the column into view, places the boxes for that offset and then gives the focus. The
// position must be below the number of boxes; HandleShortcut() checks this before calling.
void TListPane::FocusBox(size_t position)
{
    const TFilter& filter = FFilters.at(position);
    const QHeaderView* titles = FGrid->TitleHeader();
    // ColumnIndex is used as a visual position here, while the section calls below expect the
    // header's logical index.
    const int logical = titles->logicalIndex(filter.ColumnIndex);
    const int left = titles->sectionPosition(logical);
    QScrollBar* bar = FGrid->horizontalScrollBar();
    // With the bar at 100 and a viewport 300 wide, x 100 to 400 shows. A column at 380 that is 60
    // wide ends at 440, so the bar moves to 380, or to its maximum if that is less.
    if (left < bar->value() || left + titles->sectionSize(logical) > bar->value() + FGrid->viewport()->width())
        bar->setValue(qMin(left, bar->maximum()));
    // A moved bar has already rearranged the boxes through valueChanged; this call covers the case
    // where it stayed put.
    ArrangeFilterEdits();
    filter.EditComponent->setFocus(Qt::ShortcutFocusReason);
}

void TListPane::FitColumnsToTitles()
{
    const QHeaderView* titles = FGrid->TitleHeader();
    const QFontMetrics metrics(titles->font());
    // The style's margin on both sides of a title, and a pixel each for the column lines.
    const int margin = 2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles) + 2;
    std::vector<int> widths;
    std::vector<int> titleWidths;
    for (const TColumn& column : FGrid->Columns()) {
        widths.push_back(column.Width);
        titleWidths.push_back(metrics.horizontalAdvance(column.Title));
    }
    const std::vector<int> fitted = WidthsForTitles(widths, titleWidths, margin);
    for (size_t i = 0; i < fitted.size(); ++i)
        FGrid->SetColumnWidth(int(i), fitted[i]);
    ArrangeFilterEdits();
}

// Goes back to AND without filtering: setChecked() does not emit triggered, so
// FilterAndOrItemClick() is not run. The texts in the boxes stay.
void TListPane::Reset()
{
    FAndItem->setChecked(true);
    FOrItem->setChecked(false);
    FAndOrButton->setText(FilterAndOrCaption(true));
    ArrangeFilterEdits();
}

// The page calls this before it reads BoxTexts(), so its filter is built from the cleaned texts.
void TListPane::CleanAllBoxes()
{
    for (const TFilter& filter : FFilters)
        CleanFilterText(filter.EditComponent);
}

void TListPane::CleanFilterText(QLineEdit* box)
{
    // The leading :: selects the free function; without it the name would resolve to this method,
    // which takes a box.
    const TCleanedFilterText cleaned = ::CleanFilterText(box->text());
    // Text that needs no cleaning is not set again, which leaves the user's cursor where it was.
    if (!cleaned.Changed)
        return;
    box->setText(cleaned.Text);
    box->setCursorPosition(int(cleaned.Text.size()));
}

// FRow gets the text on entry and again in FilterEditDone(), where its answer decides whether the
// pane is filtered.
void TListPane::EditEnter(QLineEdit* box)
{
    FRow.EditEnter(box->text());
}

void TListPane::EditExit(QLineEdit* box)
{
    FilterEditDone(box);
}

// Reached both by the finishing key and by leaving the box, so one edit can pass through twice.
// The text is cleaned first, so that the signal's receivers and FRow see the final form. The
// signal goes out even when FRow asks for no filtering.
void TListPane::FilterEditDone(QLineEdit* box)
{
    CleanFilterText(box);
    Q_EMIT FilterBoxDone(box);
    if (FRow.FilterEditDone(box->text()).Filter)
        FHost.ApplyPaneFilter(*this);
}

// popup() returns at once; the choice arrives later through the items' triggered signal.
void TListPane::AndOrClick()
{
    FAndOrPopup->popup(FAndOrButton->mapToGlobal(FAndOrButton->rect().bottomLeft()));
}

void TListPane::FilterAndOrItemClick(QAction* item)
{
    // Both states are set outright because a click toggles a checkable action: choosing AND while
    // it is checked would otherwise leave it unchecked. The filter is applied even if the choice
    // is the same as before.
    const bool andChecked = item == FAndItem;
    FAndItem->setChecked(andChecked);
    FOrItem->setChecked(!andChecked);
    FAndOrButton->setText(FilterAndOrCaption(andChecked));
    FHost.ApplyPaneFilter(*this);
}

void TListPane::TitleClick(int column)
{
    // Done before the checks below, so the value rows are repainted even when the click sorts
    // nothing.
    if (FKind == TListGrid::Values)
        FGrid->viewport()->update();
    if (!FList || column < 0 || column >= FGrid->ColumnCount())
        return;
    TBusyCursor busy;
    const QString field = SortFieldOfTitle(FKind, FGrid->Column(column).FieldName);
    // The order is kept in the list, not in the pane: the next click continues from it,
    // DrawColumnTitle() reads it for the wedge, and the page hands it on when it re-reads the
    // values.
    FList->OrderBy(NextSortOrder(FList->OrderText(), field));
    FGrid->TitleHeader()->viewport()->update();
}

void TListPane::DrawColumnTitle(TIVardenDBGrid* Sender, const QRect& Rect, const TColumn& Column)
{
    const TSortMark mark =
        TitleWedgeMark(FTitleWedge, FList != nullptr, FList ? FList->OrderText() : QString(), Column.FieldName);
    QPainter* painter = Sender->Canvas().Painter;
    if (mark == TSortMark::None || !painter)
        return;
    const std::array<TWedgeVertex, 3> wedge =
        TitleWedge(Rect, mark == TSortMark::Descending, ColorToRGB(clBtnFace), FWedgeEndColor);
    // Two corners share the end colour, so the triangle's colour changes only
    // along the line from the first corner to the opposite edge.
    QLinearGradient gradient(wedge[0].Point, QPoint(wedge[1].Point.x(), wedge[0].Point.y()));
    gradient.setColorAt(0, ColorToQColor(wedge[0].Color));
    gradient.setColorAt(1, ColorToQColor(wedge[1].Color));
    QPainterPath triangle;
    triangle.moveTo(wedge[0].Point);
    triangle.lineTo(wedge[1].Point);
    triangle.lineTo(wedge[2].Point);
    triangle.closeSubpath();
    // The caption is drawn again after the fill, which may have covered it. save() and restore()
    // keep the changed pen and render hint from reaching later painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillPath(triangle, gradient);
    painter->setPen(ColorToQColor(clWindowText));
    const QFontMetrics metrics(painter->font());
    const QPoint at = TitleCaptionPos(Rect, TitleAlign(Column.TitleAlignment), metrics.horizontalAdvance(Column.Title));
    // drawText() takes the baseline, so the ascent is added to the caption's top: a top of 4 and
    // an ascent of 11 draw at y 15.
    painter->drawText(QPoint(at.x(), at.y() + metrics.ascent()), Column.Title);
    painter->restore();
}

// The filter boxes know their columns by position: a moved column goes back.
void TListPane::ColumnMoved(int from, int to)
{
    // The flag stops a move reported by MoveColumn() below from being undone in turn.
    if (FUndoingColumnMove || from == to)
        return;
    FUndoingColumnMove = true;
    // The arguments are swapped: a column dragged from 2 to 5 is moved from 5 back to 2.
    FGrid->MoveColumn(to, from);
    FUndoingColumnMove = false;
    FGrid->SetOption(TGridOption::ColumnMove, false);
}

// Returning true stops an event here, false lets the widget handle it. After FShutdown is set,
// events pass through without reaching the pane's handlers.
bool TListPane::eventFilter(QObject* watched, QEvent* event)
{
    if (FShutdown)
        return false;
    if (Owns(watched))
        return BoxEvent(static_cast<QLineEdit*>(watched), event);
    if (watched == FGrid)
        return GridKeyEvent(event);
    return false;
}

bool TListPane::BoxEvent(QLineEdit* box, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // A popup menu or another application taking the focus for a while is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (type == QEvent::FocusIn)
                RunGuarded([this, box] { EditEnter(box); });
            else
                RunGuarded([this, box] { EditExit(box); });
        }
    } else if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FilterEditKeyDown(key->key(), key->modifiers()) == TFilterKeyAction::SelectAll) {
            box->selectAll();
            return true;
        }
        // The press is consumed so that it does not travel on to the box or its parents; the
        // matching release calls FilterEditDone().
        if (IsEnter(key->key()))
            return true;  // finished on key-up
    } else if (type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FilterEditKeyUp(key->key(), key->modifiers()) == TFilterKeyAction::Done) {
            RunGuarded([this, box] { FilterEditDone(box); });
            return true;
        }
    }
    // Focus events end here too, since the line edit must still do its own focus handling.
    return false;
}

// Enter edits the current row, Ctrl+N makes a new one.
bool TListPane::GridKeyEvent(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad Enter arrives with the keypad modifier set, which would fail the comparison with
    // NoModifier.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    QAction* action = nullptr;
    if (IsEnter(key->key()) && mods == Qt::NoModifier)
        action = FEditAction;
    else if (key->key() == Qt::Key_N && mods == Qt::ControlModifier)
        action = FNewAction;
    // Also taken when the pane was given no action for the key, which then goes on to the grid.
    if (!action)
        return false;
    // A disabled action is not run, yet the key still counts as handled and does not reach the
    // grid.
    if (action->isEnabled())
        action->trigger();
    return true;
}
