// The list page's presentation: row colours and the sort wedge, the filter
// boxes over their columns, mouse and keys in the grids, the value preview,
// the splitters, Ctrl+A in memos and sideways wheel scrolling.
#include "fMainQor.h"

#include "Colors.h"
#include "DBControls.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "DelimitedTextViewer.h"
#include "ErrorDisplay.h"
#include "GridPresentation.h"
#include "ListColumns.h"
#include "ListQueries.h"
#include "MainQorUi.h"
#include "SortOrder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

namespace {
// The cell colour rules take and return TCellColors, while the canvas holds QColor. The cell
// drawing handlers read the canvas's present pair here, pass it to the rule as the base, and write
// the result back with SetCanvasColors before the cell is drawn.
TCellColors CanvasColors(const TGridCanvas& canvas)
{
    return {QColorToColor(canvas.BrushColor), QColorToColor(canvas.FontColor)};
}

void SetCanvasColors(TGridCanvas& canvas, const TCellColors& colors)
{
    canvas.BrushColor = ColorToQColor(colors.Brush);
    canvas.FontColor = ColorToQColor(colors.Font);
}

// Only the horizontal bits are tested, so AlignRight combined with AlignVCenter still gives Right.
// Centre is tested before right, and an alignment with neither bit, such as no flags or
// AlignJustify, falls to Left.
TTitleAlign TitleAlign(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return TTitleAlign::Center;
    if (alignment & Qt::AlignRight)
        return TTitleAlign::Right;
    return TTitleAlign::Left;
}

// Qt gives the main Return key and the keypad's Enter different codes. Comparing with only one of
// them would leave the other key without effect in the filter boxes and grids.
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The memos of the plain class, where Ctrl+A selects all and the next
// character is swallowed.
bool IsPlainMemo(const QObject* object)
{
    // TIDBMemo is itself a QPlainTextEdit, so the first cast alone would let the data-bound memos
    // through as well. Null gives false, because qobject_cast returns null for null.
    return qobject_cast<const QPlainTextEdit*>(object) && !qobject_cast<const TIDBMemo*>(object);
}
} // namespace

// Every list-page signal meets its handler here.
void TfmMainQOR::ConnectListPage()
{
    // The activated signal comes only from a choice by the user, so code that sets the picker's
    // index does not start the handler.
    connect(cbClass007, &QComboBox::activated, this, [this] { RunGuarded([this] { cbClass007Change(cbClass007); }); });
    // Mouse or keyboard: every change of the picked attribute filters.
    connect(lbFilterAttribute, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports row -1 when it loses its current row, for instance when it is cleared
        // for refilling. That is not a pick and must not filter.
        if (row >= 0)
            RunGuarded([this] { lbFilterAttributeClick(lbFilterAttribute); });
    });
    cbClass007->installEventFilter(this);

    for (const TFilterArray* filters : {&FDefinitionFilterEdits, &FValueFilterEdits})
        for (const TFilter& filter : *filters)
            filter.EditComponent->installEventFilter(this);

    connect(sbParamDefinitions_FilterAndOr, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { sbParamDefinitions_FilterAndOrClick(sbParamDefinitions_FilterAndOr); }); });
    connect(sbParamValues_FilterAndOr, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { sbParamValues_FilterAndOrClick(sbParamValues_FilterAndOr); }); });
    // The handler needs to know which of the two items was chosen, so each connection captures its
    // own item by value. A reference to the loop variable would dangle once the loop ends.
    for (QAction* item : {miParamDefinitions_FilterAnd, miParamDefinitions_FilterOr})
        connect(item, &QAction::triggered, this,
                [this, item] { RunGuarded([this, item] { miParamsDefinition_Filter_Click(item); }); });
    for (QAction* item : {miParamValues_FilterAnd, miParamValues_FilterOr})
        connect(item, &QAction::triggered, this,
                [this, item] { RunGuarded([this, item] { miParamsValues_Filter_Click(item); }); });

    connect(dbgParamDefinitionList, &TIDBGrid::TitleClick, this,
            [this](int column) { RunGuarded([this, column] { dbgParamDefinitionListTitleClick(column); }); });
    connect(dbgParamValueList, &TIDBGrid::TitleClick, this,
            [this](int column) { RunGuarded([this, column] { dbgParamValueListTitleClick(column); }); });

    // Drawing.
    dbgParamDefinitionList->SetDefaultDrawing(false);
    // With default drawing off, the cell handlers are responsible for the painting. Each of them
    // therefore ends in DefaultDrawColumnCell, also when it has no colour to set.
    dbgParamValueList->SetDefaultDrawing(false);
    dbgParamDefinitionList->OnDrawColumnCell = [this](TIDBGrid* grid, const QRect& rect, int col, const TColumn& column,
                                                      TGridDrawState state) {
        dbgParamDefinitionListDrawColumnCell(grid, rect, col, column, state);
    };
    dbgParamValueList->OnDrawColumnCell = [this](TIDBGrid* grid, const QRect& rect, int col, const TColumn& column,
                                                 TGridDrawState state) {
        dbgParamValueListDrawColumnCell(grid, rect, col, column, state);
    };
    for (TIVardenDBGrid* grid : {dbgParamDefinitionList, dbgParamValueList}) {
        grid->aiOnDrawColumnTitle = [this](TIVardenDBGrid* sender, const QRect& rect, int col, const TColumn& column,
                                           TGridDrawState state) {
            dbgParamListaiOnDrawColumnTitle(sender, rect, col, column, state);
        };
        // Both grids share one handler, so the connection passes the grid along. The handler needs
        // it to move the column back in the right grid.
        connect(grid, &TIDBGrid::ColumnMoved, this, [this, grid](int from, int to) { dbg_ColumnMoved(grid, from, to); });
        // The hand over the title row: a click there sorts.
        grid->TitleHeader()->setCursor(Qt::PointingHandCursor);
        grid->installEventFilter(this);
    }
    // The filter boxes stand over their columns, so a new column width moves or widens them.
    // Without this call they would stay where the old widths put them.
    connect(dbgParamDefinitionList, &TIVardenDBGrid::aiOnColResize, this, [this] { ArrangeDefinitionFilterEdits(); });
    connect(dbgParamValueList, &TIVardenDBGrid::aiOnColResize, this, [this] { ArrangeValueFilterEdits(); });
    connect(dbgParamDefinitionList, &TIDBGrid::CellClick, this,
            [this](int column) { RunGuarded([this, column] { dbgParamDefinitionListCellClick(column); }); });
    connect(dbgParamDefinitionList, &TIDBGrid::DblClick, this, [this] {
        if (acEditDefinition->isEnabled())
            acEditDefinition->trigger();
    });
    connect(dbgParamValueList, &TIDBGrid::DblClick, this, [this] {
        if (acEditValue->isEnabled())
            acEditValue->trigger();
    });

    // Preview, splitters, memos. The word-wrap box acts also when the settings set it.
    connect(cbValuePreviewWordWrap, &QCheckBox::toggled, this,
            [this] { RunGuarded([this] { cbValuePreviewWordWrapClick(cbValuePreviewWordWrap); }); });
    // QSplitter emits splitterMoved for a dragged handle and not for setSizes. That is why
    // splParamValuePreviewMoved can correct the sizes itself without being called again.
    connect(splParamValuePreview, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { splParamValuePreviewMoved(splParamValuePreview); }); });
    // The frame's editor handles its own Ctrl+A.
    memoValuePreview->installEventFilter(this);
    // A scroll area gets its wheel events through the viewport, while key presses go to the widget
    // itself. Hence the filter on each viewport here, and the separate one on memoValuePreview
    // above for Ctrl+A. The list's type is spelled out because the pointers are of different
    // classes and no common type would be deduced.
    for (QPlainTextEdit* memo : std::initializer_list<QPlainTextEdit*>{
             memoValuePreview, dbmDefinitionDescription, dbmParamDescription_tsValues, frDelimitedTextViewer->Editor()})
        memo->viewport()->installEventFilter(this);

    // The critical filters re-query the definitions; the extra value columns re-read the values.
    for (QCheckBox* box : {cbPodvojeneDefinicije, cbPodvojeneVrednosti, cbBrisaneDefinicije, cbNekonsistentneVrednosti})
        connect(box, &QCheckBox::clicked, this, [this] { RunGuarded([this] { RefreshDefinitionList(); }); });
    connect(cbShowNonconsistentValues, &QCheckBox::clicked, this, [this] {
        RunGuarded([this] {
            const bool show = cbShowNonconsistentValues->isChecked();
            // The loop takes in both ends and relies on the columns from SIFRA007 to ATTR_007
            // having consecutive indexes. A column inserted between them in ValCol would be shown
            // and hidden with them.
            for (int column = ValCol::SIFRA007; column <= ValCol::ATTR_007; ++column)
                dbgParamValueList->SetColumnVisible(column, show);
            // The boxes are placed only after all columns are switched, since showing or hiding a
            // column shifts those beside it.
            ArrangeValueFilterEdits();
            RefreshValueList();
        });
    });
}

// ---- Cell colours ----

void TfmMainQOR::dbgParamDefinitionListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol,
                                                      const TColumn& Column, TGridDrawState State)
{
    TPlBoList* list = FboParamDefinitionList;
    // Painting can come when there is no list or for a row outside it. The cell is then drawn with
    // the canvas colours as they are, because the drawing call stands outside this block.
    if (list && State.Row >= 0 && State.Row < list->Count()) {
        TDefinitionRowFacts row;
        // Only the exact text "0" marks a deleted definition. An empty status counts as not
        // deleted.
        row.Deleted = list->CellText(State.Row, list->FieldIndex("STAT_007")) == "0";
        // The count is taken from the row's own field when that has text, so "3" gives 3 without
        // asking the business object. Only an empty field leads to GetCountDistinctSIFRA007. This
        // runs for every painted cell, so anything slow added here is felt while scrolling. Text
        // that is no number gives 0.
        const QString count = list->CellText(State.Row, list->FieldIndex(TboParamDefinition::cCountField));
        if (!count.isEmpty())
            row.CountDistinctSIFRA007 = count.toInt();
        else if (auto* definition = dynamic_cast<TboParamDefinition*>(list->Get(State.Row)))
            row.CountDistinctSIFRA007 = definition->GetCountDistinctSIFRA007();
        row.Selected = State.Selected;
        SetCanvasColors(Sender->Canvas(),
                        DefinitionCellColors(row, CanvasColors(Sender->Canvas()), FSettingsQOR.bShowDeletedValues,
                                             FSettingsQOR.clDeletedValuesColor));
    }
    Sender->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

void TfmMainQOR::dbgParamValueListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol,
                                                 const TColumn& Column, TGridDrawState State)
{
    TPlBoList* list = FboParamValueList;
    if (list && State.Row >= 0 && State.Row < list->Count()) {
        TPlBoList* definitions = FboParamDefinitionList;
        // A value row's colour depends on more than the row: the SIFRA007 of the current
        // definition and FSIFRA107ForContext go into it too. With no current definition the text
        // is empty. When either of them changes, the visible rows need repainting even though
        // their own data is the same.
        const QString definitionSIFRA007 =
            definitions && definitions->CurrentIndex() >= 0
                ? definitions->CellText(definitions->CurrentIndex(), definitions->FieldIndex("SIFRA007"))
                : QString();
        const TValueRowFacts row = ValueRowFacts(
            list->CellText(State.Row, list->FieldIndex("STAT_107")), list->CellText(State.Row, list->FieldIndex("SIFRA107")),
            list->CellText(State.Row, list->FieldIndex("SIFRA007")), FSIFRA107ForContext, definitionSIFRA007);
        SetCanvasColors(Sender->Canvas(),
                        ValueCellColors(row, CanvasColors(Sender->Canvas()), FSettingsQOR.clDeletedValuesColor));
    }
    Sender->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

// ---- Title wedge ----

void TfmMainQOR::dbgParamListaiOnDrawColumnTitle(TIVardenDBGrid* Sender, const QRect& Rect, int, const TColumn& Column,
                                                 TGridDrawState)
{
    // One handler draws the titles of both grids. Any sender other than the definition grid is
    // taken for the value grid, so a third grid would need its own branch here.
    const TPlBoList* list = Sender == dbgParamDefinitionList ? FboParamDefinitionList : FboParamValueList;
    const TSortMark mark = TitleWedgeMark(FSettingsQOR.bParamList_TitleGradientOnSortColumn, list != nullptr,
                                          list ? list->OrderText() : QString(), Column.FieldName);
    QPainter* painter = Sender->Canvas().Painter;
    // No mark means that this column gets no wedge, and the title is left untouched. The painter
    // is tested as well because everything below draws through it.
    if (mark == TSortMark::None || !painter)
        return;
    const std::array<TWedgeVertex, 3> wedge = TitleWedge(Rect, mark == TSortMark::Descending, ColorToRGB(clBtnFace),
                                                         FSettingsQOR.clParamList_TitleGradient_EndColor);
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
    // The pen and the render hint are changed below. Saving and restoring keeps these changes from
    // reaching whatever is painted next with the same painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillPath(triangle, gradient);
    // The caption is drawn after the fill, because the triangle would otherwise cover any part of
    // the text it overlaps.
    painter->setPen(ColorToQColor(clWindowText));
    const QFontMetrics metrics(painter->font());
    const QPoint at = TitleCaptionPos(Rect, TitleAlign(Column.TitleAlignment), metrics.horizontalAdvance(Column.Title));
    // TitleCaptionPos gives the top of the text, but drawText with a point expects the baseline,
    // so the ascent is added. A top of 4 with an ascent of 11 puts the baseline at 15.
    painter->drawText(QPoint(at.x(), at.y() + metrics.ascent()), Column.Title);
    painter->restore();
}

// ---- Filter boxes over columns ----

void TfmMainQOR::ArrangeDefinitionFilterEdits()
{
    MainQorUi::PlaceFilterRow(FDefinitionFilterEdits, dbgParamDefinitionList);
}

void TfmMainQOR::ArrangeValueFilterEdits()
{
    MainQorUi::PlaceFilterRow(FValueFilterEdits, dbgParamValueList);
}

// The filter boxes know their columns by position: a moved column goes back.
void TfmMainQOR::dbg_ColumnMoved(TIDBGrid* grid, int from, int to)
{
    // Moving the column back can raise ColumnMoved again. The flag makes that nested call return
    // at once, where it would otherwise move the column forward again and go on without end.
    static bool undoing = false;
    if (undoing || from == to)
        return;
    undoing = true;
    // The arguments are swapped to reverse the move: a column dragged from 2 to 5 is moved from 5
    // to 2.
    grid->MoveColumn(to, from);
    undoing = false;
    // After the first move is undone, column moving is switched off for this grid, so the user
    // meets the snap-back once.
    grid->SetOption(TGridOption::ColumnMove, false);
}

void TfmMainQOR::dbgParamDefinitionListCellClick(int)
{
    // The cast gives null for a missing current object or one of another class.
    // FboCurrParamDefinition then becomes null, and the data source keeps the data set it had.
    FboCurrParamDefinition =
        FboParamDefinitionList ? dynamic_cast<TboParamDefinition*>(FboParamDefinitionList->CurrObject()) : nullptr;
    if (FboCurrParamDefinition)
        dsParamDefinition->SetDataSet(FboCurrParamDefinition->GetDataSet());
}

// ---- Value preview ----

void TfmMainQOR::UpdateValuePreview()
{
    auto* value = FboParamValueList ? dynamic_cast<TboParamValue*>(FboParamValueList->CurrObject()) : nullptr;
    // Whether a value exists is passed apart from its text, so that no current row and a value
    // that is really empty can be told apart.
    const TValuePreview preview = ValuePreview(value != nullptr, value ? value->GetParamValue() : QString());
    memoValuePreview->setPlainText(preview.MemoText);
    lblValueLength->setText(preview.LengthLabel);
}

void TfmMainQOR::UpdatePreviewScrollBars()
{
    // The bars follow from the memo's height, enabled state and wrap mode, not from its text. This
    // has to run again after any of the three changes, but not after a new preview text.
    const TScrollStyle bars = PreviewScrollBars(memoValuePreview->height(), memoValuePreview->isEnabled(),
                                                memoValuePreview->lineWrapMode() != QPlainTextEdit::NoWrap);
    const bool vertical = bars == TScrollStyle::Vertical || bars == TScrollStyle::Both;
    const bool horizontal = bars == TScrollStyle::Horizontal || bars == TScrollStyle::Both;
    memoValuePreview->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memoValuePreview->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TfmMainQOR::cbValuePreviewWordWrapClick(QObject*)
{
    memoValuePreview->setLineWrapMode(cbValuePreviewWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth
                                                                          : QPlainTextEdit::NoWrap);
    // This comes after setLineWrapMode because UpdatePreviewScrollBars reads the mode back from
    // the memo. In the other order the bars would fit the previous mode.
    UpdatePreviewScrollBars();
}

// ---- Splitters ----

bool TfmMainQOR::splParamValuePreviewCanResize(int newPreviewHeight) const
{
    // Grid and buttons may have different parents, so both tops are converted to the group box's
    // coordinates before they are compared. mapTo requires the group box to be an ancestor of
    // both.
    const int gridTop = dbgParamValueList->mapTo(gbParamValueList, QPoint()).y();
    const int buttonsTop = apValueListControlButtons->mapTo(gbParamValueList, QPoint()).y();
    return PreviewSplitterCanResize(gridTop, buttonsTop, newPreviewHeight);
}

void TfmMainQOR::splParamValuePreviewMoved(QObject*)
{
    const QList<int> sizes = splParamValuePreview->sizes();
    if (sizes.size() == 2 && !splParamValuePreviewCanResize(sizes[1])) {
        // Too high for the grid's minimum: the preview keeps the largest height allowed.
        int allowed = sizes[1];
        // The height shrinks a pixel at a time until the check accepts it, or stops at 0 if
        // nothing is accepted. The loop ends because neither measured top changes meanwhile.
        while (allowed > 0 && !splParamValuePreviewCanResize(allowed))
            --allowed;
        // The grid receives what the preview gives up, so the total stays the same. With sizes 40
        // and 260 and a largest allowed height of 220, the result is 80 and 220.
        splParamValuePreview->setSizes({sizes[0] + sizes[1] - allowed, allowed});
    }
    ArrangeValuePreview();
}

// ---- Events of the list page's controls ----

bool TfmMainQOR::IsFilterBox(const QObject* control) const
{
    // Boxes are recognised by pointer, so a control counts only once it is in one of the two
    // arrays. Null matches nothing, which FocusedFilterBox relies on when the window has no
    // focused control.
    for (const TFilterArray* filters : {&FDefinitionFilterEdits, &FValueFilterEdits})
        for (const TFilter& filter : *filters)
            if (filter.EditComponent == control)
                return true;
    return false;
}

QLineEdit* TfmMainQOR::FocusedFilterBox()
{
    // focusWidget names the window's own last focused child, also while another window is active.
    // QApplication::focusWidget would give nothing, or a foreign control, in that case.
    QWidget* focused = focusWidget();
    return IsFilterBox(focused) ? static_cast<QLineEdit*>(focused) : nullptr;
}

// Filter boxes, the class picker, the grids and the memos; true when the
// event was consumed.
bool TfmMainQOR::ListPageEvent(QObject* watched, QEvent* event)
{
    if (FDestroying)
        return false;
    const QEvent::Type type = event->type();
    if (IsFilterBox(watched)) {
        auto* box = static_cast<QLineEdit*>(watched);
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
            if (IsEnter(key->key()))
                return true;  // finished on key-up
        } else if (type == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (FilterEditKeyUp(key->key(), key->modifiers()) == TFilterKeyAction::Done) {
                RunGuarded([this, box] { FilterEditDone(box); });
                return true;
            }
        }
        // Focus events and ordinary keys are only observed. Returning false lets the box still
        // show its cursor and take the typed character.
        return false;
    }
    if (watched == cbClass007 && type == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Arrows, function keys and the like carry no text and so reach the picker. Only a key
        // that yields a single character is put to ClassPickerSwallows.
        return text.size() == 1 && ClassPickerSwallows(text.at(0));
    }
    if ((watched == dbgParamDefinitionList || watched == dbgParamValueList) && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool definitions = watched == dbgParamDefinitionList;
        // The keypad's Enter arrives with KeypadModifier set. Without masking it, the comparison
        // with NoModifier would fail and that key would not open the editor.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        QAction* action = nullptr;
        if (IsEnter(key->key()) && mods == Qt::NoModifier)
            action = definitions ? acEditDefinition : acEditValue;
        else if (key->key() == Qt::Key_N && mods == Qt::ControlModifier)
            action = definitions ? acNewDefinition : acNewValue;
        if (action) {
            if (action->isEnabled())
                action->trigger();
            // The key is consumed even when the action is disabled, so Enter or Ctrl+N does not
            // fall through to the grid's own handling.
            return true;
        }
    }
    if (type == QEvent::Wheel)
        return WheelScrollsMemo(static_cast<QWheelEvent*>(event));
    return MemoKeyEvent(watched, event);
}

// Ctrl+A in a plain memo selects all. The key event carries its control
// character with it, so consuming it keeps the character out of the memo
// and nothing later needs swallowing.
bool TfmMainQOR::MemoKeyEvent(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsPlainMemo(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must be Control alone, so Ctrl+Shift+A and Ctrl+Alt+A are left to the memo.
    if (key->key() != Qt::Key_A || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    static_cast<QPlainTextEdit*>(watched)->selectAll();
    FPressed_Ctrl_A = false;
    return true;
}

// Shift+wheel over a memo with a horizontal scroll bar scrolls it sideways.
bool TfmMainQOR::WheelScrollsMemo(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ShiftModifier))
        return false;
    QPlainTextEdit* memo = nullptr;
    const QWidget* page = pcParameters->currentWidget();
    // The event may come from a viewport, whose local coordinates differ from the memo's. The
    // global position can be mapped into each candidate, and only memos on the current page are
    // tried.
    const QPoint global = event->globalPosition().toPoint();
    auto under = [&global](QWidget* w) { return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(global)); };
    if (page == tsList && under(memoValuePreview))
        memo = memoValuePreview;
    else if (page == tsDefinition && under(dbmDefinitionDescription))
        memo = dbmDefinitionDescription;
    else if (page == tsValue && under(frDelimitedTextViewer->Editor()))
        memo = frDelimitedTextViewer->Editor();
    else if (page == tsValue && under(dbmParamDescription_tsValues))
        memo = dbmParamDescription_tsValues;
    if (!memo)
        return false;
    // A memo that wraps its lines has nothing to the side, so it counts as having no horizontal
    // bar whatever its bar policy says.
    const bool horizontal = memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                            memo->lineWrapMode() == QPlainTextEdit::NoWrap;
    // Some platforms report a wheel turned with Shift on the x axis. Deltas of (0, -120) and
    // (-120, 0) both give -120 here.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const int columns = HorizontalWheelColumns(true, horizontal ? TScrollStyle::Horizontal : TScrollStyle::None, delta);
    if (columns == 0)
        return false;
    QScrollBar* bar = memo->horizontalScrollBar();
    // The memo's horizontal bar counts pixels, so columns are multiplied by the average character
    // width: 3 columns of 7 pixels move it by 21. setValue keeps the result within the bar's
    // range.
    bar->setValue(bar->value() + columns * memo->fontMetrics().averageCharWidth());
    // The event is consumed even when the bar already stands at its end, so the memo does not
    // start scrolling vertically instead.
    return true;
}
