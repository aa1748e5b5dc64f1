// The settings record: read from and written to QOR.ini, edited in the
// settings dialog, and applied to the parts.
#include "fMainQor.h"

#include "DBControls.h"
#include "DBGrid.h"
#include "DefinitionEditor.h"
#include "DelimitedTextViewer.h"
#include "FilterPopups.h"
#include "MainQorUi.h"
#include "MessageDlg.h"
#include "PreviewLayout.h"
#include "ValueEditor.h"
#include "dSettingsQor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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

// ---- Settings (record and QOR.ini) ----

QString TfmMainQOR::SettingsFilePath()
{
    const QString file = qEnvironmentVariable("QOR_SETTINGS_FILE");
    return file.isEmpty() ? DefaultSettingsFilePath() : file;
}

// The record and the five history strings of this computer's section; a
// missing file or key gives the defaults.
void TfmMainQOR::Settings_Load()
{
    const TSettingsData data = FSettingsStore.Load();
    SetSettingsQOR(data.settings);
    FFilterPopups->BuildAllFilterPopups(data.mru);
}

// Rewrites only this computer's section; a file that cannot be written gives
// one warning (until a save succeeds again) and the settings stay in memory.
// The histories are the popups'.
void TfmMainQOR::Settings_Save()
{
    TSettingsData data;
    data.settings = FSettingsQOR;
    data.mru = FFilterPopups->AllMRUStrings();
    FSettingsStore.SetWarningSink([](const QString& message) { IMessageDlg(message, mtWarning, mbOK, 0); });
    FSettingsStore.Save(data);
}

void TfmMainQOR::SetSettingsQOR(const TSettingsQOR& settings)
{
    FSettingsQOR = settings;
    FListPage->SetOptions(ListPageOptions());
}

// What the list page takes from the record.
TListPageOptions TfmMainQOR::ListPageOptions() const
{
    TListPageOptions options;
    options.ShowDeletedValues = FSettingsQOR.bShowDeletedValues;
    options.DeletedValuesColor = FSettingsQOR.clDeletedValuesColor;
    options.TitleWedge = FSettingsQOR.bParamList_TitleGradientOnSortColumn;
    options.TitleWedgeEndColor = FSettingsQOR.clParamList_TitleGradient_EndColor;
    options.AutoLocateValueForComputer = FSettingsQOR.bParamList_AutoLocate_Value_For_Computer;
    options.ComputerName = GetLocalComputerName();
    return options;
}

void TfmMainQOR::miNastavitveQORClick(QObject*)
{
    ShowSettingsDialog(this, FSettingsQOR,
                       {[this] { Settings_Save(); }, [this] { Settings_Apply(); },
                        [this] {
                            FListPage->dbgParamDefinitionList->viewport()->update();
                            FListPage->dbgParamValueList->viewport()->update();
                        }});
}

void TfmMainQOR::Settings_Apply()
{
    const TSettingsQOR& s = FSettingsQOR;
    FListPage->SetOptions(ListPageOptions());
    FEditorOptions.ParamDefinition_FillApplicationWithDefault = s.bParamDefinition_FillApplicationWithDefault;
    FEditorOptions.DefaultApplicationForNewDefinition = s.sDefaultApplicationForNewDefinition;
    FEditorOptions.ParamValue_FillApplicationWithDefault = s.bParamValue_FillApplicationWithDefault;
    FEditorOptions.DefaultApplicationForNewValue = s.sDefaultApplicationForNewValue;
    FEditorOptions.ParamValue_SelectOrgNodeForOrgType = s.bParamValue_SelectOrgNodeForOrgType;
    FEditorOptions.ParamValue_USERDEF2_UppercaseOnly = s.bParamValue_USERDEF2_UppercaseOnly;
    FEditorOptions.ParamValue_USERDEF2_FromCatalog = s.bParamValue_USERDEF2_FromCatalog;
    FEditorOptions.ParamValue_ConfirmationDialog = s.bParamValue_ConfirmationDialog;
    TListPage& list = *FListPage;
    TDefinitionEditor& definition = *FDefinitionEditor;
    TValueEditor& value = *FValueEditor;
    // 1-2. The focus rectangle and the handler that follows the active control.
    if (s.bFocusRect && !FFocusRectangle)
        FFocusRectangle = new TFocusRectangle(this);
    QObject::disconnect(FActiveControlChange);
    FActiveControlChange = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateFocusRect(); });

    // 3. Tab stops of the list page's buttons and filter boxes.
    for (QWidget* b : std::initializer_list<QWidget*>{list.bbEditDefinition, list.bbNewDefinition, list.bbDeleteDefinition,
                                                      list.bbEditValue, list.bbNewValue, list.bbDeleteValue,
                                                      list.bbDeleteAllValues, list.bbExit})
        SetTabStop(b, s.bParamList_noTabStop_Buttons);
    for (const TFilterArray* edits : {&list.Definitions().Filters(), &list.Values().Filters()})
        for (const TFilter& f : *edits)
            SetTabStop(f.EditComponent, s.bParamList_noTabStop_Filters);

    // 4. The history popups of five filter boxes.
    for (TMRUList history : {TMRUList::Razred, TMRUList::Atribut, TMRUList::KratekOpis, TMRUList::Enota,
                             TMRUList::Postaja})
        TFilterPopups::SetFilterPopup(FFilterPopups->Box(history),
                                      s.bParamList_Filter_PopupMRU ? FFilterPopups->Popup(history) : nullptr);

    // 5. Tab stops of the pickers and the editors' buttons.
    SetTabStop(list.cbClass007, s.bParamList_noTabStop_RazredInAtributi);
    SetTabStop(list.lbFilterAttribute, s.bParamList_noTabStop_RazredInAtributi);
    SetTabStop(definition.bbDefinitionOK, s.bParamDefinition_noTabStop_Buttons);
    SetTabStop(definition.bbDefinitionCancel, s.bParamDefinition_noTabStop_Buttons);
    for (QWidget* b : std::initializer_list<QWidget*>{value.bbValueOK, value.bbValueSaveAsDefault,
                                                      value.bbValueCancel})
        SetTabStop(b, s.bParamValue_noTabStop_Buttons);

    // 6. The user's name 12 pixels right of the code box, or of the look-up button.
    if (value.lblZaUporabnika && value.dbeUSERDEF1) {
        QWidget* anchor = s.bParamValue_USERDEF2_FromCatalog && value.btnLookupUser ? static_cast<QWidget*>(value.btnLookupUser)
                                                                             : static_cast<QWidget*>(value.dbeUSERDEF1);
        if (value.btnLookupUser)
            value.btnLookupUser->setVisible(s.bParamValue_USERDEF2_FromCatalog);
        if (value.lblZaUporabnika->parentWidget() == anchor->parentWidget() && !value.lblZaUporabnika->parentWidget()->layout())
            value.lblZaUporabnika->move(anchor->geometry().right() + 1 + 12, value.lblZaUporabnika->y());
    }

    // 7-8. The preview's font and its word-wrap box (whose toggle switches the wrap).
    SetMemoFont(list.memoValuePreview, s.sFontName, s.iFontSize);
    if (list.cbValuePreviewWordWrap && list.cbValuePreviewWordWrap->isChecked() != s.bParamList_memoValuePreview_WordWrap)
        list.cbValuePreviewWordWrap->setChecked(s.bParamList_memoValuePreview_WordWrap);
    if (list.memoValuePreview)
        list.memoValuePreview->setLineWrapMode(list.cbValuePreviewWordWrap && list.cbValuePreviewWordWrap->isChecked()
                                              ? QPlainTextEdit::WidgetWidth
                                              : QPlainTextEdit::NoWrap);

    // 9. The preview's height in lines of its font.
    if (list.memoValuePreview && list.paParamValuePreview && list.splParamValuePreview) {
        const QMargins m = list.memoValuePreview->contentsMargins();
        const TPreviewHeights h = PreviewHeights(PreviewLineHeight(list.memoValuePreview->font()), m.top(), m.bottom(),
                                                 s.iParamList_memoValuePreview_VisibleLines);
        list.paParamValuePreview->setMinimumHeight(h.splitterMinimum);
        QList<int> sizes = list.splParamValuePreview->sizes();
        if (sizes.size() == 2) {
            const int total = sizes[0] + sizes[1];
            sizes[1] = h.panelHeight;
            sizes[0] = std::max(0, total - h.panelHeight);
            list.splParamValuePreview->setSizes(sizes);
        }
        ArrangeValuePreview();
    }

    // 10-11. The value text frame and the description memos.
    if (value.frDelimitedTextViewer) {
        value.frDelimitedTextViewer->SetStartFontSize(s.iFontSize);
        SetMemoFont(value.frDelimitedTextViewer->Editor(), s.sFontName, 0);
    }
    for (QWidget* memo : std::initializer_list<QWidget*>{list.dbmParamDescription_tsList, definition.dbmDefinitionDescription,
                                                         value.dbmParamDescription_tsValues})
        SetMemoFont(memo, s.sFontName, s.iFontSize);

    // 12. Capitals in the user-code box.
    if (value.dbeUSERDEF1)
        value.dbeUSERDEF1->SetCharCase(s.bParamValue_USERDEF2_UppercaseOnly ? TEditCharCase::UpperCase
                                                                      : TEditCharCase::Normal);
}

void TfmMainQOR::ArrangeValuePreview()
{
    FListPage->ArrangeValuePreview();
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
    QWidget* parent = active ? active->parentWidget() : nullptr;
    if (FSettingsQOR.bFocusRect && active && active->window() == this && parent && !MainQorUi::IsButtonBar(parent)) {
        if (!FFocusRectangle)
            FFocusRectangle = new TFocusRectangle(this);
        // A splitter makes every child a pane of its own: the rectangle goes
        // to the nearest parent that is not a splitter.
        QWidget* host = parent;
        while (qobject_cast<QSplitter*>(host) && host->parentWidget())
            host = host->parentWidget();
        if (FFocusRectangle->parentWidget() != host)
            FFocusRectangle->setParent(host);
        const QRect bounds(parent->mapTo(host, active->geometry().topLeft()), active->size());
        FFocusRectangle->setGeometry(bounds.adjusted(-2, -2, 2, 2));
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
