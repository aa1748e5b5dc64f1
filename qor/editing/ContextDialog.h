#pragma once
// The environment dialog: the user, working unit, workstation and application
// for which the value lists mark the value that applies. Until the dialog's
// own work is done it keeps the environment it is given.
class QWidget;
class TIContext;

// The environment the user chose, or `context` itself when nothing changed.
// The caller owns the result (and `context`, when it is not returned).
TIContext* ShowContextDialog(QWidget* parent, TIContext* context);
