#pragma once
// The general error display: an exception that escapes an event handler is
// shown as a message and the window stays as it was.
#include <QApplication>
#include <exception>
#include <functional>

// The text shown for an exception: an in-house error's message (with the
// engine's text for a database error), else what() of a standard exception.
QString ExceptionMessage(const std::exception& error);
// Shows the exception through the message service.
void ShowException(const std::exception& error);
void ShowException(std::exception_ptr error);

// Runs the handler; an exception it raises is shown and swallowed. Returns
// false when the handler failed. Use it for slots: connect(b, &QPushButton::clicked,
// this, [this] { RunGuarded([this] { acOKExecute(); }); });
bool RunGuarded(const std::function<void()>& handler);

// Runs one event delivery; an exception it raises is shown and the event
// counts as not handled. TIApplication::notify is built on it.
bool NotifyGuarded(const std::function<bool()>& deliver);

// The application object of the programs: every exception that escapes an
// event handler reaches the general error display.
class TIApplication : public QApplication {
    Q_OBJECT
public:
    TIApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
