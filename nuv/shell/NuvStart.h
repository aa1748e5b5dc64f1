#pragma once
// The start-up of the client, in this order:
//   1. unit initialisation (the in-house units; the client's own have none)
//   2. the command line: when the in-house utility has handled it, the program
//      ends at once, without a data module or a window
//   3. the application object, titled "WELM 77"
//   4. multiple instances off, then the single-instance guard (a second start
//      asks the first to come to the front and ends)
//   5. the main window's task-bar button: on, off with -MAINFORMONTASKBAROFF
//   6. the data module dmDatabase
//   7. the main window (its creation shows the login), then crash reporting;
//      without a successful login the program ends here, showing nothing
//   8. the default table owner "OSYS." (after the main window exists)
//   9. the message loop until the main window closes
#include <QStringList>
#include <functional>
#include <memory>

class QApplication;

struct TNuvStartHooks {
    // Makes the application object; none is made when it returns null (an
    // application object exists already, as in tests).
    std::function<std::unique_ptr<QApplication>()> CreateApplication;
    // Runs until the main window closes; QApplication::exec() unless given.
    std::function<int()> MessageLoop;
};

// Runs the start-up with the arguments (without the program name); the exit code.
int NuvMain(const QStringList& arguments, const TNuvStartHooks& hooks);

// The manifest's "not DPI aware": no scaling of the windows by the screen's
// resolution. Must run before the application object exists.
void UseDpiUnawareWindows();
