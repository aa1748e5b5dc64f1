#include "DBControls.h"

#include "Colors.h"

#include <QEvent>
#include <QSignalBlocker>

TFocusColorFilter::TFocusColorFilter(QWidget* widget) : QObject(widget)
{
    widget->installEventFilter(this);
}

TFocusColorFilter* TFocusColorFilter::Install(QWidget* widget)
{
    return new TFocusColorFilter(widget);
}

bool TFocusColorFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (event->type() == QEvent::FocusIn && FEnabled && !FColored) {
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
    connect(this, &QLineEdit::textEdited, this, &TIDBEdit::UserEdited);
}

void TIDBEdit::Refresh()
{
    const QString text = FLink.FieldText();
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
    if (text == Text())
        return;
    FLoading = true;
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
    connect(this, &QComboBox::activated, this, [this](int index) { UserChose(itemText(index)); });
}

void TIDBComboBox::SetEditable(bool on)
{
    setEditable(on);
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
        setCurrentIndex(findText(text, Qt::MatchExactly));
    }
    FLoading = false;
}
