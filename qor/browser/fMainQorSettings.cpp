// Making the window follow the settings record.
#include "fMainQor.h"

#include "DBControls.h"
#include "DelimitedTextViewer.h"
#include "FilterPopups.h"
#include "PreviewLayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

namespace {
// The dotted red frame drawn around the active control; it never takes the
// mouse or the focus.
class TFocusRectangle : public QWidget {
public:
    explicit TFocusRectangle(QWidget* parent) : QWidget(parent)
    {
        setObjectName("FFocusRectangle");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

void SetTabStop(QWidget* control, bool noTabStop)
{
    if (control)
        control->setFocusPolicy(noTabStop ? Qt::ClickFocus : Qt::StrongFocus);
}

void SetMemoFont(QWidget* memo, const QString& name, int size)
{
    if (!memo)
        return;
    QFont font = memo->font();
    font.setFamily(name);
    if (size > 0)
        font.setPointSize(size);
    memo->setFont(font);
}
} // namespace

void TfmMainQOR::Settings_Apply()
{
    const TSettingsQOR& s = FSettingsQOR;
    // 1-2. The focus rectangle and the handler that follows the active control.
    if (s.bFocusRect && !FFocusRectangle)
        FFocusRectangle = new TFocusRectangle(this);
    QObject::disconnect(FActiveControlChange);
    FActiveControlChange = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateFocusRect(); });

    // 3. Tab stops of the list page's buttons and filter boxes.
    for (QWidget* b : std::initializer_list<QWidget*>{bbEditDefinition, bbNewDefinition, bbDeleteDefinition, bbEditValue,
                                                      bbNewValue, bbDeleteValue, bbDeleteAllValues, bbExit})
        SetTabStop(b, s.bParamList_noTabStop_Buttons);
    for (const TFilterArray* edits : {&FDefinitionFilterEdits, &FValueFilterEdits})
        for (const TFilter& f : *edits)
            SetTabStop(f.EditComponent, s.bParamList_noTabStop_Filters);

    // 4. The history popups of five filter boxes.
    const std::pair<QLineEdit*, QMenu*> popups[] = {
        {Edit2, pmRazred}, {Edit3, pmAtribut}, {Edit5, pmKratekOpis}, {Edit13, pmEnota}, {Edit14, pmPostaja}};
    for (const auto& [box, popup] : popups)
        TFilterPopups::SetFilterPopup(box, s.bParamList_Filter_PopupMRU ? popup : nullptr);

    // 5. Tab stops of the pickers and the editors' buttons.
    SetTabStop(cbClass007, s.bParamList_noTabStop_RazredInAtributi);
    SetTabStop(lbFilterAttribute, s.bParamList_noTabStop_RazredInAtributi);
    SetTabStop(bbDefinitionOK, s.bParamDefinition_noTabStop_Buttons);
    SetTabStop(bbDefinitionCancel, s.bParamDefinition_noTabStop_Buttons);
    for (QWidget* b : std::initializer_list<QWidget*>{bbValueOK, bbValueSaveAsDefault, bbValueCancel})
        SetTabStop(b, s.bParamValue_noTabStop_Buttons);

    // 6. The user's name 12 pixels right of the code box, or of the look-up button.
    if (lblZaUporabnika && dbeUSERDEF1) {
        QWidget* anchor = s.bParamValue_USERDEF2_FromCatalog && btnLookupUser ? static_cast<QWidget*>(btnLookupUser)
                                                                             : static_cast<QWidget*>(dbeUSERDEF1);
        if (btnLookupUser)
            btnLookupUser->setVisible(s.bParamValue_USERDEF2_FromCatalog);
        if (lblZaUporabnika->parentWidget() == anchor->parentWidget() && !lblZaUporabnika->parentWidget()->layout())
            lblZaUporabnika->move(anchor->geometry().right() + 1 + 12, lblZaUporabnika->y());
    }

    // 7-8. The preview's font and its word-wrap box (whose toggle switches the wrap).
    SetMemoFont(memoValuePreview, s.sFontName, s.iFontSize);
    if (cbValuePreviewWordWrap && cbValuePreviewWordWrap->isChecked() != s.bParamList_memoValuePreview_WordWrap)
        cbValuePreviewWordWrap->setChecked(s.bParamList_memoValuePreview_WordWrap);
    if (memoValuePreview)
        memoValuePreview->setLineWrapMode(cbValuePreviewWordWrap && cbValuePreviewWordWrap->isChecked()
                                              ? QPlainTextEdit::WidgetWidth
                                              : QPlainTextEdit::NoWrap);

    // 9. The preview's height in lines of its font.
    if (memoValuePreview && paParamValuePreview && splParamValuePreview) {
        const QMargins m = memoValuePreview->contentsMargins();
        const TPreviewHeights h = PreviewHeights(PreviewLineHeight(memoValuePreview->font()), m.top(), m.bottom(),
                                                 s.iParamList_memoValuePreview_VisibleLines);
        paParamValuePreview->setMinimumHeight(h.splitterMinimum);
        QList<int> sizes = splParamValuePreview->sizes();
        if (sizes.size() == 2) {
            const int total = sizes[0] + sizes[1];
            sizes[1] = h.panelHeight;
            sizes[0] = std::max(0, total - h.panelHeight);
            splParamValuePreview->setSizes(sizes);
        }
        ArrangeValuePreview();
    }

    // 10-11. The value text frame and the description memos.
    if (frDelimitedTextViewer) {
        frDelimitedTextViewer->SetStartFontSize(s.iFontSize);
        SetMemoFont(frDelimitedTextViewer->Editor(), s.sFontName, 0);
    }
    for (QWidget* memo : std::initializer_list<QWidget*>{dbmParamDescription_tsList, dbmDefinitionDescription,
                                                         dbmParamDescription_tsValues})
        SetMemoFont(memo, s.sFontName, s.iFontSize);

    // 12. Capitals in the user-code box.
    if (dbeUSERDEF1)
        dbeUSERDEF1->SetCharCase(s.bParamValue_USERDEF2_UppercaseOnly ? TEditCharCase::UpperCase
                                                                      : TEditCharCase::Normal);
}

// The splitter keeps the grid and the preview stacked; the button bar follows
// in the group box's layout, so only a relayout is needed.
void TfmMainQOR::ArrangeValuePreview()
{
    if (paParamValuePreview && paParamValuePreview->parentWidget())
        paParamValuePreview->parentWidget()->updateGeometry();
}

void TfmMainQOR::Settings_Set_ShowFocusRect(bool AShow)
{
    FSettingsQOR.bFocusRect = AShow;
    UpdateFocusRect();
}

void TfmMainQOR::UpdateFocusRect()
{
    if (FDestroying)
        return;
    QWidget* active = QApplication::focusWidget();
    const bool onButtonBar = active && active->parentWidget() && active->parentWidget() == apValueListControlButtons;
    if (FSettingsQOR.bFocusRect && active && active->window() == this && !onButtonBar && active->parentWidget()) {
        if (!FFocusRectangle)
            FFocusRectangle = new TFocusRectangle(this);
        if (FFocusRectangle->parentWidget() != active->parentWidget())
            FFocusRectangle->setParent(active->parentWidget());
        FFocusRectangle->setGeometry(active->geometry().adjusted(-2, -2, 2, 2));
        FFocusRectangle->raise();
        FFocusRectangle->show();
        return;
    }
    if (FFocusRectangle)
        FFocusRectangle->hide();
}

void TfmMainQOR::UnregisterActiveControlHandler()
{
    FDestroying = true;
    QObject::disconnect(FActiveControlChange);
}
