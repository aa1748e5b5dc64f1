#pragma once
// Small helpers the tool's pages share: named controls and buttons that
// follow an action.
#include <QAbstractButton>
#include <QAction>
#include <QString>
#include <QWidget>

namespace MainQorUi {

// Creates a child control with its objectName set.
template <class T> T* Named(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The button shows the action's caption and follows its enabled state; a
// click triggers the action.
inline void BindAction(QAbstractButton* button, QAction* action)
{
    auto sync = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

// A bar of buttons that arranges them itself: the focus rectangle is not
// drawn around its buttons.
inline void MarkButtonBar(QWidget* bar)
{
    bar->setProperty("buttonBar", true);
}

inline bool IsButtonBar(const QWidget* widget)
{
    return widget && widget->property("buttonBar").toBool();
}

} // namespace MainQorUi
