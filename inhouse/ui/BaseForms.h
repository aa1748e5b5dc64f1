#pragma once
// Window bases: TIForm (a window), TIDialogForm (a modal dialog) and, in
// MainForm.h, TIMainForm. What they share lives in TIFormBase:
//
// - FormCreate(Sender) is the form's creation handler. It runs once, after
//   the constructors (ICreateForm calls it; otherwise the first showing does),
//   so a derived handler can call the base's at the point it needs.
// - CreateWnd runs once when the native window is about to be shown, before
//   it is visible; derived forms call the base's first.
// - FormKeyDown sees every key pressed in the form before the focused control
//   (key preview). The key arrives ignored; a handler that accepts it
//   (Key->accept()) takes it away from the control.
// - FormDestroy(Sender) is the form's destruction handler, run once by
//   DestroyForm() (the form deleter and the main window's close call it).
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QKeyEvent;

class TIFormBase {
public:
    virtual ~TIFormBase();
    TIFormBase(const TIFormBase&) = delete;
    TIFormBase& operator=(const TIFormBase&) = delete;

    void SetCaption(const QString& text);
    QString Caption() const;
    void SetWindowCode(const QString& code) { FWindowCode = code; }
    const QString& WindowCode() const { return FWindowCode; }

    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool on) { FKeyPreview = on; }

    // Runs FormCreate unless it has run.
    void DoFormCreate();
    bool FormCreated() const { return FFormCreated; }
    // Runs CreateWnd unless it has run (the first showing calls it).
    void HandleNeeded();
    bool WindowCreated() const { return FWindowCreated; }
    // Runs FormDestroy unless it has run.
    void DestroyForm();

    QWidget* Widget() const { return FWidget; }

    virtual void FormCreate(QObject* Sender) {}
    virtual void FormDestroy(QObject* Sender) {}
    virtual void FormKeyDown(QObject* Sender, QKeyEvent* Key) {}

protected:
    explicit TIFormBase(QWidget* widget);
    virtual void CreateWnd() {}
    // Called by the concrete window's event(): runs creation steps on the first Show.
    void HandleFormEvent(QEvent* event);

private:
    friend class TKeyPreviewFilter;
    QWidget* FWidget;
    QString FWindowCode;
    bool FKeyPreview = true;
    bool FFormCreated = false;
    bool FWindowCreated = false;
    bool FDestroyed = false;
};

class TIForm : public QWidget, public TIFormBase {
    Q_OBJECT
public:
    explicit TIForm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

protected:
    bool event(QEvent* event) override;
};

// A modal dialog. ShowModal gives the platform's results: 1 (mrOk) when the
// OK button closed it, 2 (mrCancel) for cancel, Escape or the close box, or
// the result a button was bound to.
class TIDialogForm : public QDialog, public TIFormBase {
    Q_OBJECT
public:
    explicit TIDialogForm(QWidget* parent = nullptr);

    // Escape closes the dialog with cancel.
    bool aiEscIsClose = true;
    // Escape in a form shown inside another window closes that window.
    bool aiParentEscIsClose = false;
    // Keyboard macros: kept for forms that name one; this platform records none.
    bool aIMacroLoad = false;
    QString aIMacroName;
    // True once the dialog has been closed (by any button or Escape).
    bool aiClosed = false;

    int ShowModal();
    int ModalResult() const;
    // The button closes the dialog with the result.
    void BindModalResult(QAbstractButton* button, int modalResult);

    void FormKeyDown(QObject* Sender, QKeyEvent* Key) override;
    void done(int result) override;
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A runner shows modal dialogs instead of their own event loop (tests and
// scripted runs): it gets the created dialog, may fill it and press its
// buttons, and ShowModal returns the dialog's result afterwards.
using TModalDialogRunner = std::function<void(TIDialogForm&)>;
void SetModalDialogRunner(TModalDialogRunner runner);

class TModalRunnerGuard {
public:
    explicit TModalRunnerGuard(TModalDialogRunner runner);
    ~TModalRunnerGuard();
    TModalRunnerGuard(const TModalRunnerGuard&) = delete;
    TModalRunnerGuard& operator=(const TModalRunnerGuard&) = delete;

private:
    TModalDialogRunner FPrevious;
};

// Deletes a form after running its destruction handler.
struct TFormDeleter {
    void operator()(TIFormBase* form) const
    {
        if (!form)
            return;
        form->DestroyForm();
        delete form;
    }
};
template <class T> using TFormPtr = std::unique_ptr<T, TFormDeleter>;

// Creates a form and runs its FormCreate, as the application object does.
template <class T, class... A> TFormPtr<T> ICreateForm(A&&... args)
{
    TFormPtr<T> form(new T(std::forward<A>(args)...));
    form->DoFormCreate();
    return form;
}
