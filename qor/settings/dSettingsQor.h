// The settings dialog TdialogSettingsQOR "QOR nastavitve": edits a copy of the settings record.
//
// The main window's miNastavitveQORClick calls ShowSettingsDialog, which opens the dialog on its
// record and, on "Shrani", writes the edited values back, saves, applies and repaints the grids
// when the sort-column gradient changed.
#pragma once

#include "BaseForms.h"
#include "SettingsQor.h"

#include <functional>

class QCheckBox;
class QColorDialog;
class QFontDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

class TdialogSettingsQOR : public TIDialogForm
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 635;
    static constexpr int kClientHeight = 730;
    // The preview-lines spin box offers 1 to 5.
    static constexpr int kMinPreviewLines = 1;
    static constexpr int kMaxPreviewLines = 5;

    explicit TdialogSettingsQOR(QWidget* parent = nullptr);

    // The gradient end colour being edited; writing it repaints its colour sample.
    TColor GradientEndColor() const { return FSelectedColor; }
    void SetGradientEndColor(TColor color);
    // The deleted-row colour, carried through the dialog unchanged.
    TColor DeletedValuesColor() const { return FDeletedValuesColor; }
    void SetDeletedValuesColor(TColor color);

    // The record into the controls and back, in the record's field order.
    void CopyFromSettings(const TSettingsQOR& settings);
    void CopyToSettings(TSettingsQOR& settings) const;
    // Whether the controls would change the sort-column gradient of the record.
    bool GradientChanges(const TSettingsQOR& settings) const;

    // Form handlers.
    void FormCreate(QObject* Sender) override; // runs IDialogFormCreate
    void IDialogFormCreate(QObject* Sender);
    void FormKeyDown(QObject* Sender, QKeyEvent* Key) override;
    void btnCustomColorClick();
    void btnResetColorClick();
    void btnMemoFontClick();
    // Both fill-application check boxes: enables the edit box of the clicked one.
    void cbParamValue_FillApplicationWithDefaultClick(QObject* Sender);

    // Visible controls.
    QLabel* lblSplosno = nullptr;
    QCheckBox* cbEscapeShortcut = nullptr;
    QPushButton* btnMemoFont = nullptr;
    QPlainTextEdit* memoSample = nullptr;
    QLabel* lblParamList = nullptr;
    QCheckBox* cbParamList_noTabStop_Buttons = nullptr;
    QCheckBox* cbParamList_noTabStop_Filters = nullptr;
    QCheckBox* cbParamList_Filter_UseShortcut = nullptr;
    QCheckBox* cbParamList_Filter_PopupMRU = nullptr;
    QCheckBox* cbParamList_AutoLocate_Value_For_Computer = nullptr;
    QCheckBox* cbParamList_noTabStop_RazredInAtributi = nullptr;
    QCheckBox* cbParamList_RazredInAtributi_UseShortcut = nullptr;
    QCheckBox* cbParamList_TitleGradientOnSortColumn = nullptr;
    QLabel* lblBarva = nullptr;
    QFrame* pnlSelectedColor = nullptr;
    QLabel* labelColorHex = nullptr;
    QToolButton* btnCustomColor = nullptr;
    QPushButton* btnResetColor = nullptr;
    QLabel* lblValuePreview = nullptr;
    QLabel* lblValuePreviewLinesVisible = nullptr;
    QSpinBox* seParamList_MemoValuePreview_LinesVisible = nullptr;
    QCheckBox* cbParamList_MemoValuePreview_WordWrap = nullptr;
    QLabel* lblParamDefinition = nullptr;
    QCheckBox* cbParamDefinition_noTabStop_Buttons = nullptr;
    QCheckBox* cbParamDefinition_FillApplicationWithDefault = nullptr;
    QLineEdit* editParamDefinition_DefaultApplication = nullptr;
    QLabel* lblParamValue = nullptr;
    QCheckBox* cbParamValue_noTabStop_Buttons = nullptr;
    QCheckBox* cbParamValue_FillApplicationWithDefault = nullptr;
    QLineEdit* editParamValue_DefaultApplication = nullptr;
    QCheckBox* cbParamValue_SelectOrgNodeForOrgType = nullptr;
    QCheckBox* cbParamValue_USERDEF2_UppercaseOnly = nullptr;
    QCheckBox* cbParamValue_USERDEF2_FromCatalog = nullptr;
    QCheckBox* cbParamValue_ConfirmationDialog = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Hidden controls: they carry the settings that have no visible control.
    QCheckBox* cbHide_OpisPomenParametra = nullptr;
    QCheckBox* cbFocusRect = nullptr;
    QCheckBox* cbShowDeletedValues = nullptr;
    QLabel* lblBarvaDeleted = nullptr;
    QFrame* pnlSelectedColorDeleted = nullptr;
    QLabel* labelColorHexDeleted = nullptr;
    QToolButton* btnCustomColorDeleted = nullptr;
    QPushButton* btnResetColorDeleted = nullptr;
    QPushButton* btnLocateINI = nullptr;
    QPushButton* btnOpenINI = nullptr;
    QPushButton* btnSaveAndOpenINI = nullptr;
    QLabel* laVisibleInDEBUGOnly = nullptr;

    // Pickers.
    QFontDialog* FontDialog1 = nullptr;
    QColorDialog* ColorDialogSettings = nullptr;

private:
    void CreateControls();
    void ConnectHandlers();
    QList<QWidget*> HiddenControls() const;

    TColor FSelectedColor = kDefaultTitleGradientEndColor;
    TColor FDeletedValuesColor = kDefaultDeletedValuesColor;
    // The memo font size as the record gave it or the font picker chose it.
    qint32 FMemoFontSize = TSettingsQOR{}.iFontSize;
};

// The text of a colour sample: the colour's standard name when it has one ("clRed"), otherwise
// "$" and six hexadecimal digits, blue first ("$8CCEF4").
QString ColorSampleText(TColor color);
// Paints a colour sample panel and its label: background, a readable text colour, the text.
void PaintColorSample(QFrame* panel, QLabel* label, TColor color);

// What the main window does around the dialog.
struct TSettingsDialogActions {
    std::function<void()> Settings_Save;
    std::function<void()> Settings_Apply;
    // Repaints dbgParamDefinitionList and dbgParamValueList.
    std::function<void()> RepaintGrids;
};

struct TSettingsDialogResult {
    bool Confirmed = false;        // closed with "Shrani"
    bool GradientChanged = false;  // the sort-column gradient (on/off or end colour) changed
};

// miNastavitveQORClick: opens the dialog on the record 80, 20 pixels into the main window and, on
// "Shrani", copies the controls back into the record, then Settings_Save, Settings_Apply, and
// RepaintGrids when the gradient changed. Cancel and Escape change nothing. The control of the
// main window that had the focus gets it back.
TSettingsDialogResult ShowSettingsDialog(QWidget* mainWindow, TSettingsQOR& settings,
                                         const TSettingsDialogActions& actions);
