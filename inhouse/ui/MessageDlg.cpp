/*
 * Answers a message request either through an installed responder or with a modal QMessageBox that
 * has Slovenian captions. The IMessageDlg overloads all end in the one taking a TMessageRequest,
 * which asks the responder first and builds a box only when there is none. Each button carries its
 * modal result as a property, which is read back once the box has closed. The responder is one
 * process-wide slot shared by all callers, and the guard swaps its content for a scope.
 */
#include "MessageDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>

namespace {
// A function-local static is built on first use, so the slot is ready even for code that runs
// during the static initialisation of another source file. The reference lets the setter and the
// guard replace the content in place.
TMessageResponder& Responder()
{
    static TMessageResponder responder;
    return responder;
}

QString Tr(const char* text) { return QCoreApplication::translate("IMessageDlg", text); }

// The order in which buttons stand in the dialog.
const TMsgDlgBtn cButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore};

// The role steers where the platform's style places a button. The result is taken from the
// modalResult property instead, so Retry and Ignore can share AcceptRole with OK and still be told
// apart.
QMessageBox::ButtonRole RoleOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return QMessageBox::YesRole;
    case mbNo: return QMessageBox::NoRole;
    case mbOK: return QMessageBox::AcceptRole;
    case mbCancel: return QMessageBox::RejectRole;
    case mbAbort: return QMessageBox::RejectRole;
    case mbRetry: return QMessageBox::AcceptRole;
    case mbIgnore: return QMessageBox::AcceptRole;
    default: return QMessageBox::InvalidRole;
    }
}

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}
} // namespace

// Flag bits and modal results are different numbers, so a cast will not do: mbNo is 2 as a flag
// and 7 as a result, while mbCancel is 8 as a flag and 2 as a result.
int ModalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    default: return mrNone;
    }
}

QString ButtonCaption(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return Tr("&Da");
    case mbNo: return Tr("&Ne");
    case mbOK: return Tr("V redu");
    case mbCancel: return Tr("Prekliči");
    case mbAbort: return Tr("Pre&kini");
    case mbRetry: return Tr("&Ponovi");
    case mbIgnore: return Tr("P&rezri");
    default: return {};
    }
}

QString MessageTypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return Tr("Opozorilo");
    case mtError: return Tr("Napaka");
    case mtInformation: return Tr("Informacija");
    case mtConfirmation: return Tr("Potrditev");
    default: return QCoreApplication::applicationName();
    }
}

// A DefaultButton that is not among Buttons is ignored. Yes, No and Cancel without a named default
// give Yes; Abort, Retry and Ignore have neither OK nor Yes, so the loop gives Abort.
TMsgDlgBtn TMessageRequest::EffectiveDefault() const
{
    if (DefaultButton != mbNone && Buttons.testFlag(DefaultButton))
        return DefaultButton;
    if (Buttons.testFlag(mbOK))
        return mbOK;
    if (Buttons.testFlag(mbYes))
        return mbYes;
    for (TMsgDlgBtn b : cButtonOrder)
        if (Buttons.testFlag(b))
            return b;
    return mbNone;
}

// Yes and No give No. Abort, Retry and Ignore give mbNone, and CreateMessageDialog then names no
// escape button itself.
TMsgDlgBtn TMessageRequest::EscapeButton() const
{
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (Buttons.testFlag(b))
            return b;
    return mbNone;
}

std::unique_ptr<QMessageBox> CreateMessageDialog(const TMessageRequest& request, QWidget* parent)
{
    // The OK put in for an empty set goes into a copy, so the default and escape choices below see
    // it while the caller's request stays unchanged.
    TMessageRequest r = request;
    if (r.Buttons == TMsgDlgButtons())
        r.Buttons = mbOK;  // a message the user cannot close is never wanted
    auto box = std::make_unique<QMessageBox>(parent ? parent : QApplication::activeWindow());
    box->setObjectName("IMessageDlg");
    box->setIcon(IconOf(r.Type));
    box->setWindowTitle(MessageTypeCaption(r.Type));
    box->setText(r.Message);
    // Without this QMessageBox guesses the format, and a message holding angle brackets could be
    // shown as rich text with parts of it gone.
    box->setTextFormat(Qt::PlainText);
    // The box wraps at about 500 pixels; a line (a sentence or two) that is
    // wider gets the room to stand whole, up to most of the screen.
    int widest = 0;
    for (QString line : r.Message.split(QLatin1Char('\n'))) {
        // With Windows line ends a carriage return is left after the split; it must not count
        // towards the width.
        line.remove(QLatin1Char('\r'));
        widest = qMax(widest, box->fontMetrics().horizontalAdvance(line));
    }
    const QScreen* screen = box->screen();
    // On a screen with 1920 usable pixels the limit is 1440: a widest line of 600 gives a minimum
    // width of 604, one of 2000 gives 1440. Without a screen the limit is 900.
    const int most = screen ? screen->availableGeometry().width() * 3 / 4 : 900;
    if (widest > 0)
        box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(qMin(widest + 4, most)));
    const TMsgDlgBtn def = r.EffectiveDefault();
    const TMsgDlgBtn esc = r.EscapeButton();
    for (TMsgDlgBtn b : cButtonOrder) {
        if (!r.Buttons.testFlag(b))
            continue;
        QPushButton* button = box->addButton(ButtonCaption(b), RoleOf(b));
        button->setObjectName(QStringLiteral("btn%1").arg(ModalResultOf(b)));
        // For buttons added by caption and role, exec returns no usable button number, so the
        // result travels on the button and MessageDialogResult reads it there.
        button->setProperty("modalResult", ModalResultOf(b));
        if (b == def)
            box->setDefaultButton(button);
        if (b == esc)
            box->setEscapeButton(button);
    }
    return box;
}

int MessageDialogResult(const QMessageBox& box, const TMessageRequest& request)
{
    if (QAbstractButton* pressed = box.clickedButton())
        return pressed->property("modalResult").toInt();
    // Closed without a button (only possible without an escape button).
    return request.Buttons.testFlag(mbCancel) ? mrCancel : mrNone;
}

int IMessageDlg(const TMessageRequest& request)
{
    // The responder gets the request as the caller made it, before an empty button set is turned
    // into OK, and its answer is passed on as it is.
    if (const TMessageResponder& responder = Responder())
        return responder(request);
    std::unique_ptr<QMessageBox> box = CreateMessageDialog(request);
    box->exec();
    return MessageDialogResult(*box, request);
}

int IMessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    return IMessageDlg(TMessageRequest{message, type, buttons, helpContext, mbNone});
}

int IMessageDlgDefault(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                       TMsgDlgBtn defaultButton)
{
    return IMessageDlg(TMessageRequest{message, type, buttons, helpContext, defaultButton});
}

void SetMessageDlgResponder(TMessageResponder responder)
{
    Responder() = std::move(responder);
}

bool HasMessageDlgResponder()
{
    return bool(Responder());
}

// The initialiser takes the current responder out before the body puts the new one in. Guards may
// nest but must end in reverse order, since each puts back what it found at its start.
TMessageResponderGuard::TMessageResponderGuard(TMessageResponder responder) : FPrevious(std::move(Responder()))
{
    Responder() = std::move(responder);
}

TMessageResponderGuard::~TMessageResponderGuard()
{
    Responder() = std::move(FPrevious);
}
