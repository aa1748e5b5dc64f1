#pragma once
// The one message-dialog service: questions, warnings, information and
// errors. Results are the platform's button numbers (mrOk = 1, mrYes = 6).
// Tests install a responder so that no test blocks on a modal window.
#include <QFlags>
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbNone = 0,
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// The modal result of a button.
int ModalResultOf(TMsgDlgBtn button);
// Its Slovenian caption ("V redu", "Da", "Ne", "Prekliči", ...).
QString ButtonCaption(TMsgDlgBtn button);
// The window title of a message type ("Opozorilo", "Napaka", ...).
QString MessageTypeCaption(TMsgDlgType type);

struct TMessageRequest {
    QString Message;
    TMsgDlgType Type = mtInformation;
    TMsgDlgButtons Buttons = mbOK;
    int HelpContext = 0;
    TMsgDlgBtn DefaultButton = mbNone;  // mbNone: OK when offered, else Yes, else the first
    // The button Enter presses: DefaultButton when it is offered, else the rule above.
    TMsgDlgBtn EffectiveDefault() const;
    // The button Escape and the close box press: Cancel, else No, else OK.
    TMsgDlgBtn EscapeButton() const;
};

// Shows the message modally and returns the modal result of the pressed button.
int IMessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
int IMessageDlgDefault(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                       TMsgDlgBtn defaultButton);
int IMessageDlg(const TMessageRequest& request);

// The dialog IMessageDlg runs, ready to show; its buttons carry their modal
// result in the property "modalResult". ResultOf reads the pressed one.
std::unique_ptr<QMessageBox> CreateMessageDialog(const TMessageRequest& request, QWidget* parent = nullptr);
int MessageDialogResult(const QMessageBox& box, const TMessageRequest& request);

// A responder answers every message instead of a window (tests, scripted runs).
using TMessageResponder = std::function<int(const TMessageRequest&)>;
void SetMessageDlgResponder(TMessageResponder responder);
bool HasMessageDlgResponder();

// Installs a responder for its lifetime and restores the previous one.
class TMessageResponderGuard {
public:
    explicit TMessageResponderGuard(TMessageResponder responder);
    ~TMessageResponderGuard();
    TMessageResponderGuard(const TMessageResponderGuard&) = delete;
    TMessageResponderGuard& operator=(const TMessageResponderGuard&) = delete;

private:
    TMessageResponder FPrevious;
};
