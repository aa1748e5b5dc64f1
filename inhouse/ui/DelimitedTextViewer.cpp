/*
 * Shows one value text either in an editor or as a list of its items, and gives it back with its
 * own line breaks. FBreaks is taken from the loaded text while the editor works on a normalized
 * copy, and GetProperEnteredText puts the breaks back. The list is a snapshot of that text,
 * refilled on loading, on switching to it and on a change of delimiter.
 */
#include "DelimitedTextViewer.h"

#include "DBControls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

// One pass with a flag for being inside quotes, where a delimiter is plain text. The text a,"b
// ""c"", d", gives three items: a, then b "c", d, then an empty one. A quote left open takes in
// the rest of the text.
QStringList DelimitedTextToList(const QString& text, QChar delimiter)
{
    QStringList items;
    // An empty text has no items, rather than one empty item.
    if (text.isEmpty())
        return items;
    QString item;
    bool quoted = false;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    item += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                item += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == delimiter) {
            items << item;
            item.clear();
        } else {
            item += c;
        }
    }
    items << item;
    return items;
}

// Quotes just the items that need it: a b, c and d"e become "a b",c,"d""e".
QString ListToDelimitedText(const QStringList& items, QChar delimiter)
{
    QStringList parts;
    for (const QString& item : items) {
        const bool quote = item.contains(u' ') || item.contains(delimiter) || item.contains(u'"');
        if (quote)
            parts << QStringLiteral("\"") + QString(item).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
        else
            parts << item;
    }
    return parts.join(delimiter);
}

// ---------------------------------------------------------------------------

TfrDelimitedTextViewer::TfrDelimitedTextViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName("frDelimitedTextViewer");
    meParamValue = new QPlainTextEdit(this);
    meParamValue->setObjectName("meParamValue");
    meParamValue->setLineWrapMode(QPlainTextEdit::NoWrap);
    meParamValue->setTabChangesFocus(false);
    // Lets the frame see each key before the editor does.
    meParamValue->installEventFilter(this);
    TFocusColorFilter::Install(meParamValue);

    lbItems = new QListWidget(this);
    lbItems->setObjectName("lbItems");

    FPages = new QStackedWidget(this);
    FPages->addWidget(meParamValue);
    FPages->addWidget(lbItems);

    cbDelimitedView = new QCheckBox(tr("Prikaži kot seznam"), this);
    cbDelimitedView->setObjectName("cbDelimitedView");
    cbDelimitedView->setFocusPolicy(Qt::NoFocus);
    connect(cbDelimitedView, &QCheckBox::toggled, this, &TfrDelimitedTextViewer::SetDelimitedView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(FPages, 1);
    layout->addWidget(cbDelimitedView);

    connect(meParamValue, &QPlainTextEdit::textChanged, this, &TfrDelimitedTextViewer::TextChanged);
}

void TfrDelimitedTextViewer::SetEditableText(const QString& text)
{
    // Both are set before the editor is filled, because a listener to TextChanged may call
    // IsModified, which reads them.
    FLoaded = text;
    FBreaks = TLineBreaks::Of(text);
    SetEditorText(meParamValue, FBreaks.Normalized());
    meParamValue->moveCursor(QTextCursor::Start);
    meParamValue->document()->setModified(false);
    if (DelimitedView())
        FillItems();
}

QString TfrDelimitedTextViewer::GetProperEnteredText() const
{
    return FBreaks.Restore(EditorText(meParamValue));
}

bool TfrDelimitedTextViewer::IsModified() const
{
    // Compares whole texts, so typing a letter and deleting it again leaves the text unmodified;
    // the document's own flag isn't used.
    return GetProperEnteredText() != FLoaded;
}

void TfrDelimitedTextViewer::SetStartFontSize(int pointSize)
{
    if (pointSize <= 0)
        return;
    QFont f = meParamValue->font();
    f.setPointSize(pointSize);
    meParamValue->setFont(f);
    lbItems->setFont(f);
}

void TfrDelimitedTextViewer::SetReadOnly(bool on)
{
    meParamValue->setReadOnly(on);
}

bool TfrDelimitedTextViewer::ReadOnly() const
{
    return meParamValue->isReadOnly();
}

void TfrDelimitedTextViewer::DoMeParamValueKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    // Ctrl+Shift+A and Ctrl+Alt+A pass on; other modifiers, such as the keypad's, are masked out.
    if (Key == Qt::Key_A && (Shift & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == Qt::ControlModifier) {
        meParamValue->selectAll();
        Key = 0;
    }
}

void TfrDelimitedTextViewer::SetDelimitedView(bool on)
{
    // Goes through the check box so that box and page agree: setChecked raises toggled, and this
    // runs a second time with the two equal and switches the page.
    if (cbDelimitedView->isChecked() != on) {
        cbDelimitedView->setChecked(on);  // comes back here through toggled
        return;
    }
    if (on)
        FillItems();
    FPages->setCurrentWidget(on ? static_cast<QWidget*>(lbItems) : meParamValue);
}

bool TfrDelimitedTextViewer::DelimitedView() const
{
    return FPages->currentWidget() == lbItems;
}

void TfrDelimitedTextViewer::SetDelimiter(QChar delimiter)
{
    FDelimiter = delimiter;
    if (DelimitedView())
        FillItems();
}

void TfrDelimitedTextViewer::FillItems()
{
    lbItems->clear();
    lbItems->addItems(DelimitedTextToList(GetProperEnteredText(), FDelimiter));
}

bool TfrDelimitedTextViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == meParamValue && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A copy: a handler can consume the key by setting 0, but another value doesn't reach the
        // editor, which gets the original event.
        int key = keyEvent->key();
        DoMeParamValueKeyDown(meParamValue, key, keyEvent->modifiers());
        if (key != 0 && OnKeyDown)
            OnKeyDown(meParamValue, key, keyEvent->modifiers());
        if (key == 0)
            return true;  // consumed
    }
    return QWidget::eventFilter(watched, event);
}
