/*
 * Runs a form's life cycle on top of Qt's events. The concrete window passes its events to
 * HandleFormEvent, which on a Show runs the creation handler and then the window set-up, each
 * behind a flag in TIFormBase. Keys reach FormKeyDown through a filter on the application.
 * ShowModal either runs the dialog's own loop or hands the dialog to the process-wide runner kept
 * in Runner(), and ModalResult turns Qt's result into the form's.
 */
#include "BaseForms.h"

#include "MessageDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {
TModalDialogRunner& Runner()
{
    static TModalDialogRunner runner;
    return runner;
}
} // namespace

// Shows every key pressed inside the form to FormKeyDown before the control
// that has the focus. A key that the control ignores travels on to its
// parents as the same event; it is previewed only once.
class TKeyPreviewFilter : public QObject {
public:
    explicit TKeyPreviewFilter(TIFormBase* form) : QObject(form->FWidget), FForm(form)
    {
        // Installed on the application, not on the form: a key goes to the focused child control,
        // and a filter on the form would not see it there.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !FForm->FKeyPreview || !watched->isWidgetType())
            return false;
        auto* receiver = static_cast<QWidget*>(watched);
        QWidget* form = FForm->FWidget;
        if (receiver != form && !form->isAncestorOf(receiver))
            return false;
        // With an edit field inside a group box, the field gets the key first and is remembered;
        // when the ignored event then reaches the box, the box is an ancestor of the field and the
        // preview is skipped.
        if (event == FLastEvent && FLastReceiver && receiver != FLastReceiver && receiver->isAncestorOf(FLastReceiver))
            return false;  // the same key passed on to a parent
        FLastEvent = event;
        FLastReceiver = receiver;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool accepted = key->isAccepted();
        key->ignore();
        FForm->FormKeyDown(form, key);
        if (key->isAccepted())
            return true;
        // The preview cleared the accept flag, so the control gets it back as the event brought
        // it.
        key->setAccepted(accepted);
        return false;
    }

private:
    TIFormBase* FForm;
    const QEvent* FLastEvent = nullptr;
    QPointer<QWidget> FLastReceiver;
};

TIFormBase::TIFormBase(QWidget* widget) : FWidget(widget)
{
    new TKeyPreviewFilter(this);
}

TIFormBase::~TIFormBase() = default;

void TIFormBase::SetCaption(const QString& text)
{
    FWidget->setWindowTitle(text);
}

QString TIFormBase::Caption() const
{
    return FWidget->windowTitle();
}

void TIFormBase::DoFormCreate()
{
    if (FFormCreated)
        return;
    // Set before the handler runs, so a FormCreate that shows the form itself does not start a
    // second one.
    FFormCreated = true;
    FormCreate(FWidget);
}

void TIFormBase::HandleNeeded()
{
    if (FWindowCreated)
        return;
    FWindowCreated = true;
    CreateWnd();
}

void TIFormBase::DestroyForm()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    FormDestroy(FWidget);
}

void TIFormBase::HandleFormEvent(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        DoFormCreate();
        HandleNeeded();
    }
}

TIForm::TIForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), TIFormBase(this) {}

bool TIForm::event(QEvent* event)
{
    HandleFormEvent(event);
    return QWidget::event(event);
}

TIDialogForm::TIDialogForm(QWidget* parent) : QDialog(parent), TIFormBase(this) {}

bool TIDialogForm::event(QEvent* event)
{
    HandleFormEvent(event);
    return QDialog::event(event);
}

int TIDialogForm::ShowModal()
{
    DoFormCreate();
    aiClosed = false;
    setResult(mrNone);
    if (const TModalDialogRunner& runner = Runner()) {
        // A runner need not show the dialog, so no Show event can be relied on to run CreateWnd.
        HandleNeeded();
        TModalDialogRunner copy = runner;  // the runner may replace itself
        copy(*this);
    } else {
        exec();
    }
    return ModalResult();
}

int TIDialogForm::ModalResult() const
{
    // Qt's Rejected is 0, which alone does not tell a cancel from a dialog still open. With
    // aiClosed set it becomes mrCancel (2); without it the value set by ShowModal goes out
    // unchanged.
    if (aiClosed && result() == QDialog::Rejected)
        return mrCancel;
    return result();
}

void TIDialogForm::BindModalResult(QAbstractButton* button, int modalResult)
{
    connect(button, &QAbstractButton::clicked, this, [this, modalResult] { done(modalResult); });
}

void TIDialogForm::done(int result)
{
    aiClosed = true;
    QDialog::done(result);
}

void TIDialogForm::reject()
{
    aiClosed = true;
    QDialog::reject();
}

void TIDialogForm::FormKeyDown(QObject* Sender, QKeyEvent* Key)
{
    if (Key->key() != Qt::Key_Escape || Key->modifiers() != Qt::NoModifier)
        return;
    if (aiParentEscIsClose && !isWindow()) {
        Key->accept();
        QWidget* host = window();
        if (auto* dialog = qobject_cast<QDialog*>(host))
            dialog->reject();
        else
            host->close();
        return;
    }
    if (aiEscIsClose) {
        Key->accept();
        reject();
    }
}

void TIDialogForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is the form's business (aiEscIsClose); the rest, Enter pressing
    // the default button among it, is the dialog's usual handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        // With key preview on, the filter has already offered this key to FormKeyDown; calling it
        // again would handle one Escape twice.
        if (!KeyPreview())
            FormKeyDown(this, event);
        return;
    }
    QDialog::keyPressEvent(event);
}

void SetModalDialogRunner(TModalDialogRunner runner)
{
    Runner() = std::move(runner);
}

TModalRunnerGuard::TModalRunnerGuard(TModalDialogRunner runner) : FPrevious(std::move(Runner()))
{
    Runner() = std::move(runner);
}

TModalRunnerGuard::~TModalRunnerGuard()
{
    // Puts back the runner found at construction, so nested guards must end in reverse order, as
    // scopes do.
    Runner() = std::move(FPrevious);
}
