/*
 * Binds Qt edit, memo, label and combo widgets to one field through a TFieldDataLink, and colours
 * the focused control. The link's Refresh signal copies the field's text into the widget, and a
 * user change goes back through SetFieldText. When that returns false, the control refreshes
 * itself to show the field again. Each path from field to widget has to avoid being taken for
 * typing, either by using signals only the user triggers or by raising FLoading.
 */
#include "DBControls.h"
#include "ReadOnlyLook.h"

#include "Colors.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QSignalBlocker>

TFocusColorFilter::TFocusColorFilter(QWidget* widget) : QObject(widget)
{
    // The QObject parent is the widget, so the filter is deleted with it and Install's caller must
    // not delete it.
    widget->installEventFilter(this);
}

TFocusColorFilter* TFocusColorFilter::Install(QWidget* widget)
{
    return new TFocusColorFilter(widget);
}

bool IsReadOnlyControl(const QWidget* widget)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->isReadOnly();
    return false;
}

// The editable colour comes from the application's palette, since the widget's own Base may still
// hold the grey of an earlier read-only call. Widgets of other types only get the colour.
void ShowReadOnly(QWidget* widget, bool readOnly)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setReadOnly(readOnly);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setReadOnly(readOnly);
    QPalette palette = widget->palette();
    // Read-only on the window's colour, editable on the platform's white.
    const QColor base = readOnly ? palette.color(QPalette::Window) : QApplication::palette(widget).color(QPalette::Base);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, base);
    widget->setPalette(palette);
}

// Returns false on every path, so the widget still handles its focus events. FColored pairs the
// branches: a second FocusIn cannot save the focus colour as the control's own, and a FocusOut
// restores only what was saved.
bool TFocusColorFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    // A read-only control is only looked at: it takes no focus colour.
    if (event->type() == QEvent::FocusIn && FEnabled && !FColored && !IsReadOnlyControl(widget)) {
        FSaved = widget->palette();
        QPalette p = FSaved;
        // The global is read at every focus change: programs set it after start.
        const QColor focus = ColorToQColor(aiClFocus);
        p.setColor(QPalette::Active, QPalette::Base, focus);
        p.setColor(QPalette::Inactive, QPalette::Base, focus);
        widget->setPalette(p);
        FColored = true;
    } else if (event->type() == QEvent::FocusOut && FColored) {
        widget->setPalette(FSaved);
        FColored = false;
    }
    return false;
}

// ---------------------------------------------------------------------------

TIDBEdit::TIDBEdit(QWidget* parent) : QLineEdit(parent), FFocus(TFocusColorFilter::Install(this))
{
    connect(&FLink, &TFieldDataLink::Refresh, this, &TIDBEdit::Refresh);
    // textEdited is not emitted for setText, so Refresh does not write back to the field.
    connect(this, &QLineEdit::textEdited, this, &TIDBEdit::UserEdited);
}

void TIDBEdit::Refresh()
{
    const QString text = FLink.FieldText();
    // Setting equal text would still move the cursor to the end, so it is skipped.
    if (text != QLineEdit::text())
        setText(text);
}

void TIDBEdit::UserEdited(const QString& typed)
{
    QString text = typed;
    if (FCharCase == TEditCharCase::UpperCase)
        text = text.toUpper();
    else if (FCharCase == TEditCharCase::LowerCase)
        text = text.toLower();
    if (text != typed) {
        // setText puts the cursor at the end. Typing b in "A|C" gives "AbC" with the cursor at 2;
        // after "ABC" is set it returns to 2.
        const int pos = cursorPosition();
        setText(text);
        setCursorPosition(pos);
    }
    if (!FLink.SetFieldText(text))
        Refresh();  // no row, or the dataset refused: show what it holds
}

// ---------------------------------------------------------------------------

TIDBMemo::TIDBMemo(QWidget* parent) : QPlainTextEdit(parent), FFocus(TFocusColorFilter::Install(this))
{
    connect(&FLink, &TFieldDataLink::Refresh, this, &TIDBMemo::Refresh);
    // textChanged also fires when the program sets the text; FLoading keeps Refresh from writing
    // to the field.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (FLoading || isReadOnly())
            return;
        if (!FLink.SetFieldText(Text()))
            Refresh();
    });
}

QString TIDBMemo::Text() const
{
    return FBreaks.Restore(EditorText(this));
}

void TIDBMemo::Refresh()
{
    const QString text = FLink.FieldText();
    // Compared in stored form, so a refresh with the text just typed leaves cursor and undo
    // history alone.
    if (text == Text())
        return;
    FLoading = true;
    // Must precede SetEditorText: the normalised text comes from it, and Text() later restores the
    // field's own breaks with it.
    FBreaks = TLineBreaks::Of(text);
    SetEditorText(this, FBreaks.Normalized());
    FLoading = false;
}

// ---------------------------------------------------------------------------

TIDBText::TIDBText(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    connect(&FLink, &TFieldDataLink::Refresh, this, &TIDBText::Refresh);
}

void TIDBText::Refresh()
{
    setText(FLink.FieldText());
}

// ---------------------------------------------------------------------------

TIDBComboBox::TIDBComboBox(QWidget* parent) : QComboBox(parent), FFocus(TFocusColorFilter::Install(this))
{
    connect(&FLink, &TFieldDataLink::Refresh, this, &TIDBComboBox::Refresh);
    // activated reports user choices only, even when the same item is chosen again.
    connect(this, &QComboBox::activated, this, [this](int index) { UserChose(itemText(index)); });
}

void TIDBComboBox::SetEditable(bool on)
{
    setEditable(on);
    // Drops the earlier connection, so switching editing on twice does not write each keystroke
    // twice.
    disconnect(FEditConnection);
    if (on && lineEdit()) {
        FFocus->SetEnabled(true);
        FEditConnection = connect(lineEdit(), &QLineEdit::textEdited, this, &TIDBComboBox::UserChose);
    }
    Refresh();
}

void TIDBComboBox::UserChose(const QString& text)
{
    if (FLoading)
        return;
    if (!FLink.SetFieldText(text))
        Refresh();
}

void TIDBComboBox::Refresh()
{
    const QString text = FLink.FieldText();
    FLoading = true;
    if (isEditable()) {
        if (currentText() != text)
            setEditText(text);
    } else {
        // findText gives -1 for a text not in the list, which leaves no item selected.
        setCurrentIndex(findText(text, Qt::MatchExactly));
    }
    FLoading = false;
}
