/*
 * Turns exceptions into messages and keeps them from leaving an event handler. RunGuarded and
 * NotifyGuarded catch everything and hand the current exception to ShowException, which rethrows
 * it to learn its type and shows the text chosen by ExceptionMessage.
 */
#include "ErrorDisplay.h"

#include "IErrors.h"
#include "MessageDlg.h"

#include <QCoreApplication>

QString ExceptionMessage(const std::exception& error)
{
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&error)) {
        const QString engine = db->EngineText().trimmed();
        // The engine's text is appended only when the message does not contain it already, so it
        // is not shown twice.
        if (!engine.isEmpty() && !db->Message().contains(engine))
            return db->Message() + "\n\n" + engine;
        return db->Message();
    }
    if (const auto* e = dynamic_cast<const EIError*>(&error))
        return e->Message();
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? QCoreApplication::translate("ErrorDisplay", "Nepričakovana napaka.") : text;
}

void ShowException(const std::exception& error)
{
    IMessageDlg(ExceptionMessage(error), mtError, mbOK, 0);
}

void ShowException(std::exception_ptr error)
{
    // Rethrowing a null pointer is not allowed, so it is ignored.
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        IMessageDlg(QCoreApplication::translate("ErrorDisplay", "Nepričakovana napaka."), mtError, mbOK, 0);
    }
}

bool RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

bool NotifyGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

// After an exception the result is false, so the event counts as not handled.
bool TIApplication::notify(QObject* receiver, QEvent* event)
{
    return NotifyGuarded([&] { return QApplication::notify(receiver, event); });
}
