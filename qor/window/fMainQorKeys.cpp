// Window-wide keys, deferred focusing of a page's first control, Ctrl+A and
// sideways scrolling in the memos, and keeping the focus when the user
// switches to another application and back.
#include "fMainQor.h"

#include "BusinessObjects.h"
#include "DBControls.h"
#include "DBGrid.h"
#include "DefinitionEditor.h"
#include "DelimitedTextViewer.h"
#include "ErrorDisplay.h"
#include "GridPresentation.h"
#include "ValueEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSplitter>
#include <QTabWidget>

namespace {
// A control that may take the focus now.
bool CanFocus(const QWidget* control)
{
    // isVisible and isEnabled also take the parents into account, so a control on a page that is
    // not showing, or inside a disabled page control, is refused.
    return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

// The memos of the plain class, where Ctrl+A selects all.
bool IsPlainMemo(const QObject* object)
{
    return qobject_cast<const QPlainTextEdit*>(object) && !qobject_cast<const TIDBMemo*>(object);
}
} // namespace

void TfmMainQOR::FormKeyDown(QObject* Sender, QKeyEvent* Key)
{
    // The focused control is noted before the key is handled, since handling may move the focus.
    // QPointer turns null if the control is destroyed meanwhile, which the check at the end relies
    // on.
    QPointer<QWidget> focused = QApplication::focusWidget();
    TIMainForm::FormKeyDown(Sender, Key);

    const bool shortcuts =
        FSettingsQOR.bParamList_Filter_UseShortcut || FSettingsQOR.bParamList_RazredInAtributi_UseShortcut;
    if (shortcuts && ActivePage() == tsList &&
        FListPage->HandleShortcut(Key, FSettingsQOR.bParamList_Filter_UseShortcut,
                                  FSettingsQOR.bParamList_RazredInAtributi_UseShortcut))
        Key->accept();
    if (Key->key() == Qt::Key_Escape && Key->modifiers() == Qt::NoModifier && FSettingsQOR.bEscapeShortcut)
        HandleEscape(Key);

    // A key that took the focus away from every control gives it back.
    if (!QApplication::focusWidget() && focused && Key->key() != Qt::Key_Escape)
        focused->setFocus();
}

// Escape leaves the window from the list and rights pages but cancels the edit on the two editor
// pages. With no active page the key is not accepted here.
void TfmMainQOR::HandleEscape(QKeyEvent* Key)
{
    QWidget* page = ActivePage();
    if (page == tsList || page == tsRights) {
        Key->accept();
        acExitExecute(this);
    } else if (page == tsDefinition) {
        Key->accept();
        acCancelDefinitionExecute(this);
    } else if (page == tsValue) {
        Key->accept();
        acCancelValueExecute(this);
    }
}

// A posted event is delivered only after control returns to the event loop, so a page that is just
// being shown can finish appearing first. The event queue takes ownership of the event and deletes
// it.
void TfmMainQOR::RequestDeferredFocus(QWidget* control)
{
    QCoreApplication::postEvent(this, new TDeferredFocusEvent(control));
}

void TfmMainQOR::HandleDeferredFocus(QWidget* control)
{
    if (!control)
        return;
    QWidget* sheet = nullptr;
    // Climbs from the control to the tab page that holds it. indexOf gives -1 for widgets that are
    // not pages, so inner panels and splitters are passed over.
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (pcParameters->indexOf(parent) >= 0) {
            sheet = parent;
            break;
        }
    }
    // The user may have changed pages between the request and its delivery, so everything is
    // checked again here; a late request is dropped instead of pulling the focus to a hidden page.
    if (!sheet || sheet != pcParameters->currentWidget() || !sheet->isVisible() || !CanFocus(control))
        return;
    control->setFocus(Qt::OtherFocusReason);
}

void TfmMainQOR::tsListShow(QObject* Sender)
{
    // Without a remembered control the definition grid gets the focus. A remembered control on
    // another page is dropped later by HandleDeferredFocus.
    if (!FPrevActiveControl)
        FPrevActiveControl = FListPage->dbgParamDefinitionList;
    RequestDeferredFocus(FPrevActiveControl);
}

void TfmMainQOR::tsDefinitionShow(QObject* Sender)
{
    RequestDeferredFocus(FDefinitionEditor->FirstControl());
}

void TfmMainQOR::tsValueShow(QObject* Sender)
{
    TboParamValue* value = CurrParamValue();
    if (!value)
        return;
    // The first control depends on whether the value is new and on its dependency code, and may be
    // null, in which case the focus is left as it is.
    if (QWidget* first = FValueEditor->FirstControl(value->IsNewObject(), value->GetFieldText("DEPEN107")))
        RequestDeferredFocus(first);
}

void TfmMainQOR::RememberFocusOnDeactivate(bool active)
{
    // This is the window's own focus child, which Qt remembers while the window is inactive.
    // QApplication::focusWidget, used below as a fallback, covers the whole application.
    QWidget* focused = focusWidget();
    if (!active) {
        if (!focused)
            focused = QApplication::focusWidget();
        if (focused)
            FPrevActiveControl = focused;
        return;
    }
    if (focused) {
        if (!focused->hasFocus())
            focused->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (!FPrevActiveControl)
        return;
    // A remembered control that is now hidden or disabled is forgotten, so tsListShow falls back
    // to the definition grid.
    if (CanFocus(FPrevActiveControl))
        FPrevActiveControl->setFocus(Qt::ActiveWindowFocusReason);
    else
        FPrevActiveControl = nullptr;
}

bool TfmMainQOR::event(QEvent* event)
{
    if (event->type() == TDeferredFocusEvent::cType) {
        HandleDeferredFocus(static_cast<TDeferredFocusEvent*>(event)->Control);
        return true;
    }
    return TIMainForm::event(event);
}

bool TfmMainQOR::eventFilter(QObject* watched, QEvent* event)
{
    // Both helpers are skipped once FDestroying is set: the wheel handling reaches into the page
    // control and the page parts, which may be going away while events still arrive.
    if (!FDestroying) {
        if (event->type() == QEvent::Wheel && WheelScrollsMemo(static_cast<QWheelEvent*>(event)))
            return true;
        if (MemoKeyEvent(watched, event))
            return true;
    }
    // The Show event is not consumed; it goes on to the base filter after the page's handler has
    // run.
    if (event->type() == QEvent::Show) {
        if (watched == tsList)
            RunGuarded([this] { tsListShow(tsList); });
        else if (watched == tsDefinition)
            RunGuarded([this] { tsDefinitionShow(tsDefinition); });
        else if (watched == tsValue)
            RunGuarded([this] { tsValueShow(tsValue); });
    }
    return TIMainForm::eventFilter(watched, event);
}

// Ctrl+A in a plain memo selects all. The key event carries its control
// character with it, so consuming it keeps the character out of the memo
// and nothing later needs swallowing.
bool TfmMainQOR::MemoKeyEvent(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsPlainMemo(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored, but any other extra modifier counts: Ctrl+Shift+A does not match
    // and goes to the memo as usual.
    if (key->key() != Qt::Key_A || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    static_cast<QPlainTextEdit*>(watched)->selectAll();
    FPressed_Ctrl_A = false;
    return true;
}

// Shift+wheel over a memo with a horizontal scroll bar scrolls it sideways.
bool TfmMainQOR::WheelScrollsMemo(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ShiftModifier))
        return false;
    QPlainTextEdit* memo = nullptr;
    const QWidget* page = pcParameters->currentWidget();
    const QPoint global = event->globalPosition().toPoint();
    // The pointer is mapped into each memo's own coordinates, so memos at any nesting depth are
    // tested alike; a null memo simply does not match.
    auto under = [&global](QWidget* w) { return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(global)); };
    if (page == tsList && under(FListPage->memoValuePreview))
        memo = FListPage->memoValuePreview;
    else if (page == tsDefinition && under(FDefinitionEditor->dbmDefinitionDescription))
        memo = FDefinitionEditor->dbmDefinitionDescription;
    else if (page == tsValue && under(FValueEditor->frDelimitedTextViewer->Editor()))
        memo = FValueEditor->frDelimitedTextViewer->Editor();
    else if (page == tsValue && under(FValueEditor->dbmParamDescription_tsValues))
        memo = FValueEditor->dbmParamDescription_tsValues;
    if (!memo)
        return false;
    // With line wrapping on, or the bar switched off, there is nothing to scroll sideways and
    // TScrollStyle::None is passed.
    const bool horizontal = memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                            memo->lineWrapMode() == QPlainTextEdit::NoWrap;
    // Some platforms report a Shift+wheel turn on the x axis. A delta of (0, 120) gives 120 and
    // (-120, 0) gives -120.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const int columns = HorizontalWheelColumns(true, horizontal ? TScrollStyle::Horizontal : TScrollStyle::None, delta);
    // No columns to move means the event is not consumed, so the normal wheel handling still gets
    // it.
    if (columns == 0)
        return false;
    QScrollBar* bar = memo->horizontalScrollBar();
    // Columns become pixels through the average character width: 3 columns at 8 pixels move the
    // bar by 24. setValue keeps the result within the bar's range, so neither end needs a check.
    bar->setValue(bar->value() + columns * memo->fontMetrics().averageCharWidth());
    return true;
}
