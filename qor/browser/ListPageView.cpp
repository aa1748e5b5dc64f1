// The list page's presentation: row colours, the value preview, the two
// splitters, the lists' share of the height and the page's shortcuts.
#include "ListPage.h"

#include "BoList.h"
#include "BusinessObjects.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "GridPresentation.h"
#include "MainQorUi.h"
#include "WindowGeometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>

namespace {
TCellColors CanvasColors(const TGridCanvas& canvas)
{
    return {QColorToColor(canvas.BrushColor), QColorToColor(canvas.FontColor)};
}

void SetCanvasColors(TGridCanvas& canvas, const TCellColors& colors)
{
    canvas.BrushColor = ColorToQColor(colors.Brush);
    canvas.FontColor = ColorToQColor(colors.Font);
}

// 1 to 9 for the digit keys, 0 otherwise.
int DigitOf(int key)
{
    return key >= Qt::Key_1 && key <= Qt::Key_9 ? key - Qt::Key_0 : 0;
}
} // namespace

// ---- Cell colours ----

void TListPage::dbgParamDefinitionListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol,
                                                     const TColumn& Column, TGridDrawState State)
{
    TPlBoList* list = FboParamDefinitionList;
    if (list && State.Row >= 0 && State.Row < list->Count()) {
        TDefinitionRowFacts row;
        row.Deleted = list->CellText(State.Row, list->FieldIndex("STAT_007")) == "0";
        const QString count = list->CellText(State.Row, list->FieldIndex(TboParamDefinition::cCountField));
        if (!count.isEmpty())
            row.CountDistinctSIFRA007 = count.toInt();
        else if (auto* definition = dynamic_cast<TboParamDefinition*>(list->Get(State.Row)))
            row.CountDistinctSIFRA007 = definition->GetCountDistinctSIFRA007();
        row.Selected = State.Selected;
        SetCanvasColors(Sender->Canvas(), DefinitionCellColors(row, CanvasColors(Sender->Canvas()),
                                                               FOptions.ShowDeletedValues, FOptions.DeletedValuesColor));
    }
    Sender->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

void TListPage::dbgParamValueListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol,
                                                const TColumn& Column, TGridDrawState State)
{
    TPlBoList* list = FboParamValueList;
    if (list && State.Row >= 0 && State.Row < list->Count()) {
        TPlBoList* definitions = FboParamDefinitionList;
        const QString definitionSIFRA007 =
            definitions && definitions->CurrentIndex() >= 0
                ? definitions->CellText(definitions->CurrentIndex(), definitions->FieldIndex("SIFRA007"))
                : QString();
        const TValueRowFacts row = ValueRowFacts(
            list->CellText(State.Row, list->FieldIndex("STAT_107")), list->CellText(State.Row, list->FieldIndex("SIFRA107")),
            list->CellText(State.Row, list->FieldIndex("SIFRA007")), FSIFRA107ForContext, definitionSIFRA007);
        SetCanvasColors(Sender->Canvas(),
                        ValueCellColors(row, CanvasColors(Sender->Canvas()), FOptions.DeletedValuesColor));
    }
    Sender->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

void TListPage::dbgParamDefinitionListCellClick()
{
    FboCurrParamDefinition =
        FboParamDefinitionList ? dynamic_cast<TboParamDefinition*>(FboParamDefinitionList->CurrObject()) : nullptr;
    if (FboCurrParamDefinition && FDefinitionSource)
        FDefinitionSource->SetDataSet(FboCurrParamDefinition->GetDataSet());
}

// ---- Value preview ----

void TListPage::UpdateValuePreview()
{
    auto* value = FboParamValueList ? dynamic_cast<TboParamValue*>(FboParamValueList->CurrObject()) : nullptr;
    const QString text = value ? value->GetParamValue() : QString();
    const TValuePreview preview = ValuePreview(value != nullptr, text);
    memoValuePreview->ShowValue(text, preview.MemoText);
    lblValueLength->setText(preview.LengthLabel);
}

void TListPage::UpdatePreviewScrollBars()
{
    const TScrollStyle bars = PreviewScrollBars(memoValuePreview->height(), memoValuePreview->isEnabled(),
                                                memoValuePreview->lineWrapMode() != QPlainTextEdit::NoWrap);
    const bool vertical = bars == TScrollStyle::Vertical || bars == TScrollStyle::Both;
    const bool horizontal = bars == TScrollStyle::Horizontal || bars == TScrollStyle::Both;
    memoValuePreview->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memoValuePreview->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TListPage::cbValuePreviewWordWrapClick()
{
    memoValuePreview->setLineWrapMode(cbValuePreviewWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth
                                                                          : QPlainTextEdit::NoWrap);
    UpdatePreviewScrollBars();
}

// The splitter keeps the grid and the preview stacked; the button bar follows
// in the group box's layout, so only a relayout is needed.
void TListPage::ArrangeValuePreview()
{
    if (paParamValuePreview->parentWidget())
        paParamValuePreview->parentWidget()->updateGeometry();
}

// The preview memo 100 pixels from the panel's left edge (more when the
// word-wrap box needs it), the word-wrap box under the labels.
void TListPage::LayOutValuePreview()
{
    // The word-wrap box reads whole beside the memo.
    const int memoLeft = qMax(100, cbValuePreviewWordWrap->x() + cbValuePreviewWordWrap->width() + 4);
    memoValuePreview->setGeometry(memoLeft, 0, qMax(0, paParamValuePreview->width() - memoLeft),
                                  paParamValuePreview->height());
    cbValuePreviewWordWrap->move(2, qMax(28, paParamValuePreview->height() - cbValuePreviewWordWrap->height()));
}

// ---- Splitters ----

bool TListPage::splParamValuePreviewCanResize(int newPreviewHeight) const
{
    const int gridTop = dbgParamValueList->mapTo(gbParamValueList, QPoint()).y();
    const int buttonsTop = apValueListControlButtons->mapTo(gbParamValueList, QPoint()).y();
    return PreviewSplitterCanResize(gridTop, buttonsTop, newPreviewHeight);
}

void TListPage::splParamValuePreviewMoved()
{
    const QList<int> sizes = splParamValuePreview->sizes();
    if (sizes.size() == 2 && !splParamValuePreviewCanResize(sizes[1])) {
        // Too high for the grid's minimum: the preview keeps the largest height allowed.
        int allowed = sizes[1];
        while (allowed > 0 && !splParamValuePreviewCanResize(allowed))
            --allowed;
        splParamValuePreview->setSizes({sizes[0] + sizes[1] - allowed, allowed});
    }
    ArrangeValuePreview();
}

// The preview panel lies under the value grid in their splitter; its height
// is set through the splitter so the grid takes the rest. Before the splitter
// has its size the height waits for it.
void TListPage::SetValuePreviewHeight(int height)
{
    FPendingPreviewHeight = height;
    ApplyValuePreviewHeight();
}

void TListPage::ApplyValuePreviewHeight()
{
    if (FPendingPreviewHeight < 0)
        return;
    const int total = splParamValuePreview->height() - splParamValuePreview->handleWidth();
    if (!splParamValuePreview->isVisible() || total <= FPendingPreviewHeight)
        return;
    splParamValuePreview->setSizes({total - FPendingPreviewHeight, FPendingPreviewHeight});
    FPendingPreviewHeight = -1;
}

// The definition list keeps its share of the height when the window grows or
// shrinks; the share the user set with the splitter is kept from then on.
void TListPage::IFormResize()
{
    if (FResizing || FgbParamDefinitionList_Height + FgbParamValueList_Height <= 0)
        return;
    FResizing = true;
    const int available = splParamList->height() - splParamList->handleWidth();
    const int upper = ProportionalHeight(available, FgbParamDefinitionList_Height, FgbParamValueList_Height);
    splParamList->setSizes({upper, available - upper});
    FgbParamDefinitionList_Height = gbParamDefinitionList->height();
    FgbParamValueList_Height = gbParamValueList->height();
    FResizing = false;
}

void TListPage::splParamListMoved()
{
    FgbParamDefinitionList_Height = gbParamDefinitionList->height();
    FgbParamValueList_Height = gbParamValueList->height();
}

// ---- Shortcuts ----

bool TListPage::HandleShortcut(QKeyEvent* Key, bool filterShortcuts, bool pickerShortcuts)
{
    const Qt::KeyboardModifiers modifiers = Key->modifiers();
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    const int digit = DigitOf(Key->key());

    if (filterShortcuts && digit > 0) {
        const TFilterArray& definitions = FDefinitions->Filters();
        const TFilterArray& values = FValues->Filters();
        if (!keypad && digit <= int(definitions.size())) {
            FDefinitions->FocusBox(size_t(digit - 1));
            return true;
        }
        if (keypad && digit <= int(values.size())) {
            if (paValuesFilter->isHidden())
                sbExpandValuesFilterClick();
            FValues->FocusBox(size_t(digit - 1));
            return true;
        }
        return false;
    }
    if (pickerShortcuts && !keypad) {
        if (Key->key() == Qt::Key_R) {
            cbClass007->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        if (Key->key() == Qt::Key_T) {
            // Leaving the class picker goes through an editable style so that
            // the picker lets go of the key.
            const bool fromClass = QApplication::focusWidget() == cbClass007;
            if (fromClass)
                cbClass007->setEditable(true);
            lbFilterAttribute->setFocus(Qt::ShortcutFocusReason);
            if (fromClass)
                cbClass007->setEditable(false);
            return true;
        }
    }
    return false;
}
