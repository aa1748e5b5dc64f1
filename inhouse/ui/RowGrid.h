#pragma once
// A read-only grid of whole rows for the tool windows (trace, comparison,
// history, import plan): fixed row heights, no row numbers, no wrapping, so a
// long list scrolls without re-measuring its rows.
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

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
