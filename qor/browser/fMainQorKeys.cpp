// Window-wide keys, deferred focusing of a page's first control, and keeping
// the focus when the user switches to another application and back.
#include "MainQorUi.h"
#include "fMainQor.h"

#include "DBControls.h"
#include "DBGrid.h"
#include "DelimitedTextViewer.h"
#include "ErrorDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>

namespace {
// A control that may take the focus now.
bool CanFocus(const QWidget* control)
{
    // isVisible() also needs every ancestor to be shown, so a control on a tab page that is not
    // current fails here; null gives false.
    return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

// 1 to 9 for the digit keys, 0 otherwise.
int DigitOf(int key)
{
    return key >= Qt::Key_1 && key <= Qt::Key_9 ? key - Qt::Key_0 : 0;
}
} // namespace

void TfmMainQOR::FormKeyDown(QObject* Sender, QKeyEvent* Key)
{
    // Taken before the base handler runs, because handling the key may move the focus or destroy
    // the control. QPointer turns null in the latter case and the restore below is skipped.
    QPointer<QWidget> focused = QApplication::focusWidget();
    TIMainForm::FormKeyDown(Sender, Key);

    const bool shortcuts =
        FSettingsQOR.bParamList_Filter_UseShortcut || FSettingsQOR.bParamList_RazredInAtributi_UseShortcut;
    if (shortcuts && HandleListShortcut(Key))
        Key->accept();
    if (Key->key() == Qt::Key_Escape && Key->modifiers() == Qt::NoModifier && FSettingsQOR.bEscapeShortcut)
        HandleEscape(Key);

    // A key that took the focus away from every control gives it back.
    if (!QApplication::focusWidget() && focused && Key->key() != Qt::Key_Escape)
        focused->setFocus();
}

bool TfmMainQOR::HandleListShortcut(QKeyEvent* Key)
{
    const Qt::KeyboardModifiers modifiers = Key->modifiers();
    // The keypad bit is masked out first, so Ctrl+3 passes from the main block and from the
    // keypad, while Ctrl+Shift+3 does not.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier || ActivePage() != tsList)
        return false;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const int digit = DigitOf(Key->key());

    // Main digits address the definition filters, keypad digits the value filters. With four
    // definition boxes Ctrl+4 focuses the fourth, and Ctrl+5 falls to the return below, unhandled.
    if (FSettingsQOR.bParamList_Filter_UseShortcut && digit > 0) {
        if (!keypad && digit <= int(FDefinitionFilterEdits.size())) {
            FocusFilterBox(FDefinitionFilterEdits, digit);
            return true;
        }
        if (keypad && digit <= int(FValueFilterEdits.size())) {
            if (paValuesFilter->isHidden())
                sbExpandValuesFilterClick(sbExpandValuesFilter);
            FocusFilterBox(FValueFilterEdits, digit);
            return true;
        }
        return false;
    }
    if (FSettingsQOR.bParamList_RazredInAtributi_UseShortcut && !keypad) {
        if (Key->key() == Qt::Key_R) {
            FocusClassPicker();
            return true;
        }
        if (Key->key() == Qt::Key_T) {
            FocusAttributePicker();
            return true;
        }
    }
    return false;
}

void TfmMainQOR::FocusFilterBox(const TFilterArray& filters, int position)
{
    // Positions count from 1, so position 1 is element 0. The range is not checked here; the
    // caller must have compared the position with the array size.
    filters[size_t(position - 1)].EditComponent->setFocus(Qt::ShortcutFocusReason);
}

void TfmMainQOR::FocusClassPicker()
{
    cbClass007->setFocus(Qt::ShortcutFocusReason);
}

void TfmMainQOR::FocusAttributePicker()
{
    // Leaving the class picker goes through an editable style so that the
    // picker lets go of the key.
    const bool fromClass = QApplication::focusWidget() == cbClass007;
    if (fromClass)
        cbClass007->setEditable(true);
    lbFilterAttribute->setFocus(Qt::ShortcutFocusReason);
    if (fromClass)
        cbClass007->setEditable(false);
}

void TfmMainQOR::HandleEscape(QKeyEvent* Key)
{
    // Each branch accepts the key before running the action, so the event is settled whatever the
    // action does to the window.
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

void TfmMainQOR::RequestDeferredFocus(QWidget* control)
{
    // postEvent takes ownership of the event, hence the new. It returns at once; the focus moves
    // only when the event loop delivers the event to event(), after the current handler has
    // returned.
    QCoreApplication::postEvent(this, new TDeferredFocusEvent(control));
}

void TfmMainQOR::HandleDeferredFocus(QWidget* control)
{
    if (!control)
        return;
    // The control may sit several levels deep, in a group box for example, so the climb continues
    // until a parent is a page of pcParameters.
    QWidget* sheet = nullptr;
    for (QWidget* parent = control->parentWidget(); parent; parent = parent->parentWidget()) {
        if (pcParameters->indexOf(parent) >= 0) {
            sheet = parent;
            break;
        }
    }
    // The user may have changed the page between the request and its delivery; a request that no
    // longer fits the current page is dropped.
    if (!sheet || sheet != pcParameters->currentWidget() || !sheet->isVisible() || !CanFocus(control))
        return;
    control->setFocus(Qt::OtherFocusReason);
}

void TfmMainQOR::tsListShow(QObject* Sender)
{
    if (!FPrevActiveControl)
        FPrevActiveControl = dbgParamDefinitionList;
    RequestDeferredFocus(FPrevActiveControl);
}

void TfmMainQOR::tsDefinitionShow(QObject* Sender)
{
    RequestDeferredFocus(dbeDefAPP__007);
}

void TfmMainQOR::tsValueShow(QObject* Sender)
{
    if (!FboCurrParamValue)
        return;
    if (FboCurrParamValue->IsNewObject()) {
        // The mask holds one character per dependency, in the order of the fields below. With
        // "0110" the first "1" is at position 1, so cbOrganization gets the focus. Past the end
        // mid() gives an empty string, so a short mask simply finds no match there.
        const QString mask = FboCurrParamValue->GetFieldText("DEPEN107");
        QWidget* fields[] = {dbeUSERDEF1, cbOrganization, dbeWKSID107, dbeValueAPP__007};
        for (int position = 0; position < 4; ++position) {
            if (mask.mid(position, 1) == "1") {
                RequestDeferredFocus(fields[position]);
                return;
            }
        }
        return;
    }
    RequestDeferredFocus(frDelimitedTextViewer->Editor());
}

void TfmMainQOR::RememberFocusOnDeactivate(bool active)
{
    // This is the window's own focusWidget(), which keeps its focus child while the window is
    // inactive, unlike the application-wide one used as a fallback.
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
    // A control that has since been hidden or disabled is forgotten, and tsListShow then starts
    // from the definition grid again.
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
    // ListPageEvent goes first and may consume the event. What is handled below is only observed
    // and still reaches the base filter.
    if (ListPageEvent(watched, event))
        return true;
    if (event->type() == QEvent::Show) {
        if (watched == tsList)
            RunGuarded([this] { tsListShow(tsList); });
        else if (watched == tsDefinition)
            RunGuarded([this] { tsDefinitionShow(tsDefinition); });
        else if (watched == tsValue)
            RunGuarded([this] { tsValueShow(tsValue); });
    } else if (event->type() == QEvent::Resize) {
        // The check box of the critical filters is kept 8 pixels from the right edge and centred
        // vertically: a 600 by 30 panel with a 150 by 18 box gives x = 442 and y = 6.
        if (watched == splParamList)
            IFormResize(this);
        else if (watched == splParamValuePreview)
            ApplyValuePreviewHeight();
        else if (watched == paParamValuePreview)
        {
            MainQorUi::LayOutValuePreview(paParamValuePreview, memoValuePreview, cbValuePreviewWordWrap);
            UpdatePreviewScrollBars();
        }
        else if (watched == paCriticalFilters)
            cbShowNonconsistentValues->move(paCriticalFilters->width() - cbShowNonconsistentValues->width() - 8,
                                            (paCriticalFilters->height() - cbShowNonconsistentValues->height()) / 2);
    }
    return TIMainForm::eventFilter(watched, event);
}
