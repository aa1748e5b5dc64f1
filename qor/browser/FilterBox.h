#pragma once
// A filter box over a tool window's list (the comparison, the import plan):
// leaving it or Enter filters when its text changed since it was entered,
// with apostrophes removed from the box.
#include "FilterConditions.h"

#include <functional>

class QEvent;
class QLineEdit;

void FilterBoxDone(TFilterEditRow& row, QLineEdit& box, const std::function<void()>& applyFilter);
// Focus and Enter of the box; true when the event is consumed (Enter filters
// and does not press the dialog's default button).
bool FilterBoxEvent(TFilterEditRow& row, QLineEdit& box, const QEvent& event, const std::function<void()>& applyFilter);
