#pragma once
// The look of controls that are only looked at.
class QWidget;

// Is the control an edit or memo that is only looked at?
bool IsReadOnlyControl(const QWidget* widget);
// Makes an edit or memo read-only (or editable again) and gives it the look:
// read-only controls stand on the window's colour.
void ShowReadOnly(QWidget* widget, bool readOnly);
