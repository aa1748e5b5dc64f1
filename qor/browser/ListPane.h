#pragma once
// One list of the list page: its grid, the filter boxes over the grid's
// columns with their AND/OR switch, sorting by a column title (the sorted
// column carries a wedge), and the keys and focus of its boxes and grid.
// The list page makes two of them, the definitions and the values.
#include "Colors.h"
#include "DBGrid.h"
#include "FilterConditions.h"
#include "ListColumns.h"
#include "SortOrder.h"

#include <QObject>
#include <QString>
#include <vector>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QRect;
class QToolButton;
class QWidget;
class TPlBoList;

// A filter box and the index of the grid column it filters.
struct TFilter {
    QLineEdit* EditComponent = nullptr;
    int ColumnIndex = -1;
};
using TFilterArray = std::vector<TFilter>;

// The names and columns a pane is made with.
struct TListPaneSpec {
    TListGrid Kind = TListGrid::Definitions;
    const char* FilterRowName = "";
    const char* AndOrButtonName = "";
    const char* AndOrPopupName = "";
    const char* AndItemName = "";
    const char* OrItemName = "";
    const char* GridName = "";
    std::vector<TColumn> Columns;
    std::vector<TFilterColumn> Filters;
    int GridMinHeight = 0;
    // Enter in the grid runs the edit action, Ctrl+N the new action.
    QAction* EditAction = nullptr;
    QAction* NewAction = nullptr;
};

// What a pane needs from the page it lies on.
class TListPaneHost {
public:
    virtual ~TListPaneHost() = default;
    // The pane's filter changed (a box finished with a new text, or AND/OR switched).
    virtual void ApplyPaneFilter(class TListPane& pane) = 0;
};

class TListPane : public QObject {
    Q_OBJECT
public:
    // The filter row and the grid are made as children of the two parents.
    TListPane(TListPaneHost& host, const TListPaneSpec& spec, QWidget* rowParent, QWidget* gridParent);

    QFrame* FilterRow() const { return FFilterRow; }
    TIVardenDBGrid* Grid() const { return FGrid; }
    QToolButton* AndOrButton() const { return FAndOrButton; }
    QMenu* AndOrPopup() const { return FAndOrPopup; }
    QAction* AndItem() const { return FAndItem; }
    QAction* OrItem() const { return FOrItem; }
    const TFilterArray& Filters() const { return FFilters; }
    bool Owns(const QObject* box) const;
    bool AndChecked() const;
    // The boxes' texts in filter order.
    QStringList BoxTexts() const;
    const QString& ActiveEditTextOnLastRefresh() const { return FRow.ActiveEditTextOnLastRefresh(); }

    // The list the grid shows (sorting and the wedge read it); nullptr for none.
    void SetList(TPlBoList* list) { FList = list; }
    TPlBoList* List() const { return FList; }
    // The wedge over the sorted column's title: drawn or not, and its end colour.
    void SetTitleWedge(bool on, TColor endColor);

    // The boxes over their columns (after a column width or visibility changed).
    void ArrangeFilterEdits();
    // Focuses the box at `position` of the filter order; a box over a column
    // out of view is hidden, so the grid scrolls the column into view first.
    void FocusBox(size_t position);
    // Widens the columns, in proportion, until every title shows whole in the titles' font.
    void FitColumnsToTitles();
    // Starts on AND, the boxes where the grid's columns are.
    void Reset();
    // Removes apostrophes from every box.
    void CleanAllBoxes();
    static void CleanFilterText(QLineEdit* box);

    // Handlers, by the names of the form's events.
    void EditEnter(QLineEdit* box);
    void EditExit(QLineEdit* box);
    void FilterEditDone(QLineEdit* box);
    void AndOrClick();
    void FilterAndOrItemClick(QAction* item);
    void TitleClick(int column);
    void DrawColumnTitle(TIVardenDBGrid* Sender, const QRect& Rect, const TColumn& Column);
    void ColumnMoved(int from, int to);

    // From now on the boxes' and grid's events are left alone (the window is going).
    void Shutdown() { FShutdown = true; }

Q_SIGNALS:
    // A box is done (Enter, or the focus left it): its text is cleaned, the list not yet filtered.
    void FilterBoxDone(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(const TListPaneSpec& spec, QWidget* rowParent, QWidget* gridParent);
    void Connect();
    bool BoxEvent(QLineEdit* box, QEvent* event);
    bool GridKeyEvent(QEvent* event);

    TListPaneHost& FHost;
    TListGrid FKind;
    QAction* FEditAction = nullptr;
    QAction* FNewAction = nullptr;
    QFrame* FFilterRow = nullptr;
    QToolButton* FAndOrButton = nullptr;
    QMenu* FAndOrPopup = nullptr;
    QAction* FAndItem = nullptr;
    QAction* FOrItem = nullptr;
    TIVardenDBGrid* FGrid = nullptr;
    TFilterArray FFilters;
    // The texts the boxes had when entered.
    TFilterEditRow FRow;
    TPlBoList* FList = nullptr;
    bool FTitleWedge = false;
    TColor FWedgeEndColor = 0;
    bool FUndoingColumnMove = false;
    bool FShutdown = false;
};
