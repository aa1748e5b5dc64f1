/*
 * Builds a dialog with a text memo above a strip of two buttons, positioned by hand without a
 * layout. ArrangeControls derives all positions from the current client size and runs after
 * construction, on every resize event and after AdjustWidth. A caller fills the memo with SetLines
 * before AdjustWidth, which measures the text present at that moment, and takes the edited result
 * from Lines.
 */
#include "dEditPopupItems.h"

#include "MessageDlg.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>

namespace {
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kStripMargin = 8; // space above and below the buttons
} // namespace

TTdialogEditPopupItems::TTdialogEditPopupItems(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName(QStringLiteral("TdialogEditPopupItems"));
    setWindowTitle(QStringLiteral("Urejanje vrednosti za filter"));

    memoPopupItems = new QPlainTextEdit(this);
    memoPopupItems->setObjectName(QStringLiteral("memoPopupItems"));
    memoPopupItems->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoPopupItems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnOK = new QPushButton(QStringLiteral("&Shrani"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Prekliči"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* button : {btnOK, btnCancel}) {
        button->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        button->setAutoDefault(false);
        const QSize hint = button->sizeHint();
        // The constants are minimum sizes; a larger font or longer caption makes the button grow,
        // and ArrangeControls uses the real height.
        button->resize(qMax(kButtonWidth, hint.width()), qMax(kButtonHeight, hint.height()));
    }
    BindModalResult(btnOK, mrOk);
    connect(btnCancel, &QPushButton::clicked, this, &TIDialogForm::reject); // mrCancel

    resize(kDesignClientWidth, kDesignClientHeight);
    // Qt holds back the resize event of a hidden widget until it is shown, so the controls are
    // placed here explicitly.
    ArrangeControls();
}

void TTdialogEditPopupItems::FormCreate(QObject* Sender)
{
    TIDialogForm::FormCreate(Sender);
    CenterButtons();
}

void TTdialogEditPopupItems::ArrangeControls()
{
    // With a height of 413 and 25-pixel buttons the strip takes 41, the memo gets 372 and the
    // buttons start at 380. A window lower than the strip leaves the memo with height 0.
    const int buttonHeight = btnOK->height();
    const int stripHeight = buttonHeight + 2 * kStripMargin;
    memoPopupItems->setGeometry(0, 0, width(), qMax(0, height() - stripHeight));
    const int buttonTop = height() - kStripMargin - buttonHeight;
    btnOK->move(btnOK->x(), buttonTop);
    btnCancel->move(btnCancel->x(), buttonTop);
    CenterButtons();
}

void TTdialogEditPopupItems::CenterButtons()
{
    const int half = width() / 2;
    btnOK->move(half - btnOK->width() - 8, btnOK->y());
    btnCancel->move(half + 8, btnCancel->y());
}

void TTdialogEditPopupItems::resizeEvent(QResizeEvent* event)
{
    TIDialogForm::resizeEvent(event);
    ArrangeControls();
}

void TTdialogEditPopupItems::AdjustWidth()
{
    const QFontMetrics metrics(memoPopupItems->font());
    int widest = 0;
    for (QTextBlock block = memoPopupItems->document()->begin(); block.isValid(); block = block.next())
        widest = qMax(widest, metrics.horizontalAdvance(block.text()));
    // Lines up to 30 pixels wider than the memo are tolerated: at 319 wide, a 349-pixel line
    // changes nothing, a 350-pixel one asks for 450.
    if (memoPopupItems->width() + 30 >= widest)
        return;
    int clientWidth = widest + 100;
    if (const QScreen* screen = this->screen()) {
        // The window frame needs screen space too, so its width is taken off the limit.
        const int frameExtra = frameGeometry().width() - geometry().width();
        clientWidth = qMin(clientWidth, screen->availableGeometry().width() - qMax(0, frameExtra));
    }
    resize(clientWidth, height());
    ArrangeControls();
}

QStringList TTdialogEditPopupItems::Lines() const
{
    // A text document has at least one block, so an empty memo gives one empty string, not an
    // empty list.
    QStringList lines;
    for (QTextBlock block = memoPopupItems->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

void TTdialogEditPopupItems::SetLines(const QStringList& lines)
{
    // An entry that itself contains a line break comes back from Lines as several entries.
    memoPopupItems->setPlainText(lines.join(u'\n'));
}
