#pragma once
// A read-only grid of whole rows for the tool windows (trace, comparison,
// history, import plan): fixed row heights, no row numbers, no wrapping, so a
// long list scrolls without re-measuring its rows.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <initializer_list>
#include <utility>

inline void SetUpRowGrid(QTableView* view, QAbstractItemView::SelectionMode mode = QAbstractItemView::ExtendedSelection)
{
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(mode);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setWordWrap(false);
    view->horizontalHeader()->setStretchLastSection(true);
}

// Columns that tell the rows apart widen to their longest text (the header's
// own measure: the shown rows and the first thousand), never narrower than
// the width each starts with.
inline void WidenToContents(QTableView* view, std::initializer_list<std::pair<int, int>> columnsAndLeastWidths)
{
    for (auto [column, least] : columnsAndLeastWidths) {
        view->resizeColumnToContents(column);
        if (view->columnWidth(column) < least)
            view->setColumnWidth(column, least);
    }
}
