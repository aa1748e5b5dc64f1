/*
 * Connects a line edit's events to its TFilterEditRow: focus in stores the text, while focus out
 * or Enter compares the text with it and calls applyFilter only when the row reports a change.
 */
#include "FilterBox.h"

#include "ErrorDisplay.h"

#include <QKeyEvent>
#include <QLineEdit>

void FilterBoxDone(TFilterEditRow& row, QLineEdit& box, const std::function<void()>& applyFilter)
{
    const TFilterEditRow::TDone done = row.FilterEditDone(box.text());
    if (done.Cleaned) {
        // The box is rewritten before applyFilter runs, so a filter that reads the box sees the
        // cleaned text.
        box.setText(done.Text);
        box.setCursorPosition(int(done.Text.size()));
    }
    if (done.Filter)
        applyFilter();
}

bool FilterBoxEvent(TFilterEditRow& row, QLineEdit& box, const QEvent& event, const std::function<void()>& applyFilter)
{
    switch (event.type()) {
    case QEvent::FocusIn:
        row.EditEnter(box.text());
        return false;
    case QEvent::FocusOut:
        RunGuarded([&] { FilterBoxDone(row, box, applyFilter); });
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent&>(event).key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        RunGuarded([&] { FilterBoxDone(row, box, applyFilter); });
        return true;
    }
    default:
        return false;
    }
}
