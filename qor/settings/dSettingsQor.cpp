/*
 * Builds the QOR settings dialog in code, moves a TSettingsQOR record into its widgets and back,
 * and runs the whole exchange from ShowSettingsDialog. That function fills the dialog, shows it
 * modally and, only on mrOk, compares the gradient, writes the record and then calls the caller's
 * actions, in that order. Check boxes, edit boxes and the spin box hold their own values, while
 * the two colours and the memo font size live in fields because their widgets only show a sample.
 * Widgets must exist before handlers are connected or values copied, so the constructor creates
 * them first.
 */
#include "dSettingsQor.h"

#include "Colors.h"
#include "MessageDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultApplicationBoxWidth = 50;
// One indent step. The colour row uses two steps, 32 pixels, to sit under the gradient check box
// it belongs to.
constexpr int kSectionIndent = 16;
// Placeholder for both application edit boxes; CopyFromSettings replaces it with the record's
// text.
const QString kDesignApplicationText = QStringLiteral("APPL");

// Only the weight is changed, on a copy of the label's font, so family and size keep following the
// form's font.
QLabel* NewHeading(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // click it while the user is still editing.
    button->setAutoDefault(false);
    return button;
}

// A sample panel with its centred colour text.
QFrame* NewColorPanel(QWidget* parent, const char* name, const char* labelName, QLabel** label)
{
    // The caller gets two widgets: the panel as the result and the label through the pointer
    // argument, which is written without a check and so must not be null. The label is a child of
    // the panel, so it is hidden and destroyed together with it.
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::Box);
    // Without this a child frame does not fill itself with its palette's Window colour, and the
    // colour set by PaintColorSample would not be visible.
    panel->setAutoFillBackground(true);
    panel->setFixedSize(110, 23);
    *label = new QLabel(panel);
    (*label)->setObjectName(QLatin1String(labelName));
    (*label)->setTextFormat(Qt::PlainText);
    (*label)->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(*label);
    return panel;
}

// The picture of the colour picker buttons: four colour swatches.
QIcon ColorPickerIcon()
{
    QPixmap pixmap(16, 16);
    // A new QPixmap starts with undefined content, so it is cleared before the swatches are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    const QColor swatches[] = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(40, 90, 220), QColor(240, 200, 40)};
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(swatches[i]);
        // The remainder gives the column and the quotient the row: i = 3 lands at 8, 8. A
        // one-pixel outline makes a rectangle of size 7 cover 8 pixels, here 8 to 15, so the four
        // swatches exactly fill the 16 by 16 picture.
        painter.drawRect((i % 2) * 8, (i / 2) * 8, 7, 7);
    }
    return QIcon(pixmap);
}

QToolButton* NewColorButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(ColorPickerIcon());
    button->setToolTip(QStringLiteral("Izberi barvo"));
    button->setFixedSize(25, 23);
    return button;
}

// The row is created without a parent. The caller has to hand it to the form's layout with
// addLayout, which takes ownership; until then nothing would delete it.
QHBoxLayout* Row(int indent = 0)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(indent, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

} // namespace

QString ColorSampleText(TColor color)
{
    const QString name = StandardColorName(color);
    return name.isEmpty() ? QStringLiteral("$") + TColorToHex(color) : name;
}

// A palette is read as a copy, changed in one role and set back, so the other roles stay as they
// were: Window on the panel, WindowText on the label. The colour setters call this on each write,
// which keeps the sample in step with the stored colour.
void PaintColorSample(QFrame* panel, QLabel* label, TColor color)
{
    QPalette panelPalette = panel->palette();
    panelPalette.setColor(QPalette::Window, ColorToQColor(color));
    panel->setPalette(panelPalette);
    QPalette labelPalette = label->palette();
    // A text colour in the sample's hue that stays readable on it.
    labelPalette.setColor(QPalette::WindowText, ColorToQColor(NearColor(ColorToRGB(color), 150, 0.5, 0.3)));
    label->setPalette(labelPalette);
    label->setText(ColorSampleText(color));
    panel->update();
}

// CreateControls has to come before ConnectHandlers, because the widget pointers are null until
// then. No settings are read here; the record's values arrive later through CopyFromSettings.
TdialogSettingsQOR::TdialogSettingsQOR(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName(QStringLiteral("dialogSettingsQOR"));
    SetCaption(QStringLiteral("QOR nastavitve"));
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPointSize(8);
    setFont(formFont);
    SetKeyPreview(true);
    // Escape is handled by FormKeyDown, whatever the in-house default.
    aiEscIsClose = false;

    CreateControls();
    ConnectHandlers();
    resize(kClientWidth, kClientHeight);
}

// The form is the parent of the widgets made here, directly or through a panel, so it deletes them
// and the member pointers own nothing. Qt's default tab order is the order of creation, so a new
// control should be created at the place where Tab is to reach it, not just added to the layout
// there.
void TdialogSettingsQOR::CreateControls()
{
    // General.
    lblSplosno = NewHeading(this, "lblSplosno", QStringLiteral("Splošno"));
    cbEscapeShortcut = NewCheckBox(this, "cbEscapeShortcut", QStringLiteral("tipka Escape za Prekliči oz. Izhod"));
    btnMemoFont = NewButton(this, "btnMemoFont", QStringLiteral("Font za memo polja"));
    memoSample = new QPlainTextEdit(this);
    memoSample->setObjectName(QStringLiteral("memoSample"));
    memoSample->setPlainText(QStringLiteral("0123456789   čžšćđ   ČŽŠĆĐ\n"
                                            "abcdefghijklmnopqrstuvwxyz\n"
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Each of the three sample lines stays on one line; with a wide font the box scrolls sideways
    // instead of folding them.
    memoSample->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The fixed height keeps the rest of the form in place when a larger font is picked; the
    // sample then scrolls.
    memoSample->setFixedHeight(76);

    // The parameter lists.
    lblParamList = NewHeading(this, "lblParamList", QStringLiteral("Seznam (definicij in vrednosti) parametrov"));
    cbParamList_noTabStop_Buttons = NewCheckBox(this, "cbParamList_noTabStop_Buttons",
                                                QStringLiteral("Brez TabStop na vseh gumbih"));
    cbParamList_noTabStop_Filters = NewCheckBox(this, "cbParamList_noTabStop_Filters",
                                                QStringLiteral("Brez TabStop na vseh filtrirnih poljih"));
    cbParamList_Filter_UseShortcut = NewCheckBox(
        this, "cbParamList_Filter_UseShortcut",
        QStringLiteral("Fokusiranje filtrirnih polj z bližnjicami Ctrl+1 do Ctrl+8 in Ctrl+Num1 do Ctrl+Num9"));
    cbParamList_Filter_PopupMRU = NewCheckBox(this, "cbParamList_Filter_PopupMRU",
                                              QStringLiteral("Popup menu z zadnjimi uporabljenimi vrednostmi za filter"));
    cbParamList_AutoLocate_Value_For_Computer = NewCheckBox(
        this, "cbParamList_AutoLocate_Value_For_Computer", QStringLiteral("Samodejno se pozicioniraj na vrednost za postajo"));
    cbParamList_noTabStop_RazredInAtributi = NewCheckBox(
        this, "cbParamList_noTabStop_RazredInAtributi",
        QStringLiteral("Brez TabStop za (combobox) Razred in (listbox) Atributi"));
    cbParamList_RazredInAtributi_UseShortcut = NewCheckBox(
        this, "cbParamList_RazredInAtributi_UseShortcut",
        QStringLiteral("Fokusiranje: Ctrl+R za \"Razred\", in Ctrl+T za \"Atributi\""));
    cbParamList_TitleGradientOnSortColumn = NewCheckBox(
        this, "cbParamList_TitleGradientOnSortColumn",
        QStringLiteral("Barvni indikator na naslovu stolpca, po katerem se sortira"));
    lblBarva = NewLabel(this, "lblBarva", QStringLiteral("Barva:"));
    pnlSelectedColor = NewColorPanel(this, "pnlSelectedColor", "labelColorHex", &labelColorHex);
    btnCustomColor = NewColorButton(this, "btnCustomColor");
    btnResetColor = NewButton(this, "btnResetColor", QStringLiteral("R"));
    btnResetColor->setToolTip(QStringLiteral("Privzeta barva"));
    btnResetColor->setFixedSize(25, 23);
    lblValuePreview = NewLabel(this, "lblValuePreview", QStringLiteral("Predogled vrednosti: "));
    lblValuePreviewLinesVisible = NewLabel(this, "lblValuePreviewLinesVisible",
                                           QStringLiteral("Število prikazanih vrstic (1-5):"));
    seParamList_MemoValuePreview_LinesVisible = new QSpinBox(this);
    seParamList_MemoValuePreview_LinesVisible->setObjectName(QStringLiteral("seParamList_MemoValuePreview_LinesVisible"));
    // The spin box clamps whatever is set later, so a record value of 9 is shown as 5 and a 0 as
    // 1, and CopyToSettings then writes the clamped number back.
    seParamList_MemoValuePreview_LinesVisible->setRange(kMinPreviewLines, kMaxPreviewLines);
    seParamList_MemoValuePreview_LinesVisible->setMinimumWidth(50);
    lblValuePreviewLinesVisible->setBuddy(seParamList_MemoValuePreview_LinesVisible);
    cbParamList_MemoValuePreview_WordWrap = NewCheckBox(this, "cbParamList_MemoValuePreview_WordWrap",
                                                        QStringLiteral("Prelom vrstice"));

    // The definition page.
    lblParamDefinition = NewHeading(this, "lblParamDefinition", QStringLiteral("Definicija parametra"));
    cbParamDefinition_noTabStop_Buttons = NewCheckBox(this, "cbParamDefinition_noTabStop_Buttons",
                                                      QStringLiteral("Brez TabStop na vseh gumbih"));
    cbParamDefinition_FillApplicationWithDefault = NewCheckBox(
        this, "cbParamDefinition_FillApplicationWithDefault",
        QStringLiteral("Za novo definicijo napolni \"Aplikacija\" z"));
    editParamDefinition_DefaultApplication = new QLineEdit(kDesignApplicationText, this);
    editParamDefinition_DefaultApplication->setObjectName(QStringLiteral("editParamDefinition_DefaultApplication"));
    editParamDefinition_DefaultApplication->setFixedWidth(kDefaultApplicationBoxWidth);

    // The value page.
    lblParamValue = NewHeading(this, "lblParamValue", QStringLiteral("Vrednost parametra"));
    cbParamValue_noTabStop_Buttons = NewCheckBox(this, "cbParamValue_noTabStop_Buttons",
                                                 QStringLiteral("Brez TabStop na vseh gumbih"));
    cbParamValue_FillApplicationWithDefault = NewCheckBox(
        this, "cbParamValue_FillApplicationWithDefault", QStringLiteral("Za novo vrednost napolni \"Aplikacija\" z"));
    editParamValue_DefaultApplication = new QLineEdit(kDesignApplicationText, this);
    editParamValue_DefaultApplication->setObjectName(QStringLiteral("editParamValue_DefaultApplication"));
    editParamValue_DefaultApplication->setFixedWidth(kDefaultApplicationBoxWidth);
    cbParamValue_SelectOrgNodeForOrgType = NewCheckBox(
        this, "cbParamValue_SelectOrgNodeForOrgType",
        QStringLiteral("Za novo vrednost pri 'Tip. org.' izberi 'Organization Node'"));
    cbParamValue_USERDEF2_UppercaseOnly = NewCheckBox(
        this, "cbParamValue_USERDEF2_UppercaseOnly", QStringLiteral("Za kratko oznako uporabnika dovoli samo velike črke"));
    cbParamValue_USERDEF2_FromCatalog = NewCheckBox(this, "cbParamValue_USERDEF2_FromCatalog",
                                                    QStringLiteral("Uporabnika izberi iz šifranta"));
    cbParamValue_ConfirmationDialog = NewCheckBox(
        this, "cbParamValue_ConfirmationDialog", QStringLiteral("Potrditveni dialog za shranjevanje ob kliku na OK"));

    // The ampersands give Alt+S and Alt+P. They are the keyboard way to these two buttons, since
    // the focus policy below takes them out of the Tab chain.
    btnOK = NewButton(this, "btnOK", QStringLiteral("&Shrani"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Prekliči"));
    for (QPushButton* button : {btnOK, btnCancel}) {
        button->setFocusPolicy(Qt::ClickFocus); // not a tab stop
        button->setMinimumWidth(90);
    }

    // Hidden controls, never shown.
    cbHide_OpisPomenParametra = NewCheckBox(this, "cbHide_OpisPomenParametra",
                                            QStringLiteral("skrij polje \"Opis, pomen parametra\""));
    cbFocusRect = NewCheckBox(this, "cbFocusRect", QStringLiteral("Focus Rect na aktivni komponenti"));
    cbShowDeletedValues = NewCheckBox(this, "cbShowDeletedValues", QStringLiteral("prikaži izbrisane vrednosti"));
    lblBarvaDeleted = NewLabel(this, "lblBarvaDeleted", QStringLiteral("Barva:"));
    pnlSelectedColorDeleted = NewColorPanel(this, "pnlSelectedColorDeleted", "labelColorHexDeleted", &labelColorHexDeleted);
    btnCustomColorDeleted = NewColorButton(this, "btnCustomColorDeleted");
    btnResetColorDeleted = NewButton(this, "btnResetColorDeleted", QStringLiteral("R"));
    btnLocateINI = NewButton(this, "btnLocateINI", QStringLiteral("Odpri lokacijo z INI datoteko"));
    btnOpenINI = NewButton(this, "btnOpenINI", QStringLiteral("Odpri INI datoteko"));
    btnSaveAndOpenINI = NewButton(this, "btnSaveAndOpenINI", QStringLiteral("Shrani in odpri INI datoteko"));
    laVisibleInDEBUGOnly = NewLabel(this, "laVisibleInDEBUGOnly", QStringLiteral("visible in DEBUG only"));
    QPalette red = laVisibleInDEBUGOnly->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    laVisibleInDEBUGOnly->setPalette(red);

    // Both pickers are built once, owned by the form and reused on each click, so they remember
    // their last state. The click handlers therefore set the starting font or colour before each
    // opening. The option makes Qt show its own dialog instead of the platform's.
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    FontDialog1->setOption(QFontDialog::DontUseNativeDialog);
    ColorDialogSettings = new QColorDialog(this);
    ColorDialogSettings->setObjectName(QStringLiteral("ColorDialogSettings"));
    ColorDialogSettings->setOption(QColorDialog::DontUseNativeDialog);

    // Layout: four bold headings, each over its indented group.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    // The trailing stretch takes up the spare width, so the control keeps its natural size at the
    // left instead of being widened across the form.
    auto addIndented = [&](QWidget* widget) {
        QHBoxLayout* row = Row(kSectionIndent);
        row->addWidget(widget);
        row->addStretch();
        layout->addLayout(row);
    };

    layout->addWidget(lblSplosno);
    addIndented(cbEscapeShortcut);
    QHBoxLayout* fontRow = Row(kSectionIndent);
    // The button is much lower than the 76-pixel sample beside it and would be centred against it
    // without the top alignment. The stretch factor on the sample gives it the remaining width.
    fontRow->addWidget(btnMemoFont, 0, Qt::AlignTop);
    fontRow->addWidget(memoSample, 1);
    layout->addLayout(fontRow);

    layout->addSpacing(8);
    layout->addWidget(lblParamList);
    // This list sets the order on screen. It matches the order of creation above, so Tab moves
    // from top to bottom; change both together.
    for (QCheckBox* box : {cbParamList_noTabStop_Buttons, cbParamList_noTabStop_Filters, cbParamList_Filter_UseShortcut,
                           cbParamList_Filter_PopupMRU, cbParamList_AutoLocate_Value_For_Computer,
                           cbParamList_noTabStop_RazredInAtributi, cbParamList_RazredInAtributi_UseShortcut,
                           cbParamList_TitleGradientOnSortColumn})
        addIndented(box);
    QHBoxLayout* colorRow = Row(2 * kSectionIndent);
    colorRow->addWidget(lblBarva);
    colorRow->addWidget(pnlSelectedColor);
    colorRow->addWidget(btnCustomColor);
    colorRow->addWidget(btnResetColor);
    colorRow->addStretch();
    layout->addLayout(colorRow);
    QHBoxLayout* previewRow = Row(kSectionIndent);
    previewRow->addWidget(lblValuePreview);
    previewRow->addWidget(lblValuePreviewLinesVisible);
    previewRow->addWidget(seParamList_MemoValuePreview_LinesVisible);
    previewRow->addSpacing(12);
    previewRow->addWidget(cbParamList_MemoValuePreview_WordWrap);
    previewRow->addStretch();
    layout->addLayout(previewRow);

    layout->addSpacing(8);
    layout->addWidget(lblParamDefinition);
    addIndented(cbParamDefinition_noTabStop_Buttons);
    QHBoxLayout* definitionRow = Row(kSectionIndent);
    definitionRow->addWidget(cbParamDefinition_FillApplicationWithDefault);
    definitionRow->addWidget(editParamDefinition_DefaultApplication);
    definitionRow->addStretch();
    layout->addLayout(definitionRow);

    layout->addSpacing(8);
    layout->addWidget(lblParamValue);
    addIndented(cbParamValue_noTabStop_Buttons);
    QHBoxLayout* valueRow = Row(kSectionIndent);
    valueRow->addWidget(cbParamValue_FillApplicationWithDefault);
    valueRow->addWidget(editParamValue_DefaultApplication);
    valueRow->addStretch();
    layout->addLayout(valueRow);
    for (QCheckBox* box : {cbParamValue_SelectOrgNodeForOrgType, cbParamValue_USERDEF2_UppercaseOnly,
                           cbParamValue_USERDEF2_FromCatalog, cbParamValue_ConfirmationDialog})
        addIndented(box);

    // Takes the leftover height, which keeps the groups together at the top and the buttons at the
    // bottom edge.
    layout->addStretch(1);
    QHBoxLayout* buttons = Row();
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
}

// The modal results bound here decide the outcome, as ShowSettingsDialog writes the record back
// only for mrOk. The two fill-application boxes share one handler that tells them apart by sender;
// the toggled signal carries only a bool, so each lambda captures its own box and passes it on.
void TdialogSettingsQOR::ConnectHandlers()
{
    BindModalResult(btnOK, mrOk);
    BindModalResult(btnCancel, mrCancel);
    connect(btnCustomColor, &QToolButton::clicked, this, &TdialogSettingsQOR::btnCustomColorClick);
    connect(btnResetColor, &QPushButton::clicked, this, &TdialogSettingsQOR::btnResetColorClick);
    connect(btnMemoFont, &QPushButton::clicked, this, &TdialogSettingsQOR::btnMemoFontClick);
    // Runs on every change of the check state, also when the record is copied in.
    for (QCheckBox* box : {cbParamDefinition_FillApplicationWithDefault, cbParamValue_FillApplicationWithDefault})
        connect(box, &QCheckBox::toggled, this, [this, box] { cbParamValue_FillApplicationWithDefaultClick(box); });
}

// These widgets are children of the form but are in no layout. One left out of this list would
// appear in the form's top left corner when the form is shown. The text label of the
// deleted-values sample needs no entry, because it is hidden with its panel.
QList<QWidget*> TdialogSettingsQOR::HiddenControls() const
{
    return {cbHide_OpisPomenParametra, cbFocusRect,          cbShowDeletedValues, lblBarvaDeleted,
            pnlSelectedColorDeleted,   btnCustomColorDeleted, btnResetColorDeleted, btnLocateINI,
            btnOpenINI,                btnSaveAndOpenINI,     laVisibleInDEBUGOnly};
}

void TdialogSettingsQOR::FormCreate(QObject* Sender)
{
    TIDialogForm::FormCreate(Sender);
    IDialogFormCreate(Sender);
}

// Brings everything that depends on other state into line: the enabled edit boxes, the hidden
// controls and the painted samples. It reads only the present check marks and colour fields, so
// running it before or after CopyFromSettings loses no values.
void TdialogSettingsQOR::IDialogFormCreate(QObject* Sender)
{
    cbParamValue_FillApplicationWithDefaultClick(cbParamDefinition_FillApplicationWithDefault);
    cbParamValue_FillApplicationWithDefaultClick(cbParamValue_FillApplicationWithDefault);
    for (QWidget* control : HiddenControls())
        control->setVisible(false);
    // Writes the field's own value back through the setter for the sake of the painting; the
    // field's initial value alone leaves the sample uncoloured.
    SetGradientEndColor(FSelectedColor);
    SetDeletedValuesColor(FDeletedValuesColor);
}

// Escape closes this dialog whatever cbEscapeShortcut says, as that box is only a value being
// edited here. Leaving through reject means the result is not mrOk, so the record stays untouched.
void TdialogSettingsQOR::FormKeyDown(QObject* Sender, QKeyEvent* Key)
{
    TIDialogForm::FormKeyDown(Sender, Key);
    if (Key->key() == Qt::Key_Escape) {
        // Marks the key as handled, so that it is not passed on and acted on a second time.
        Key->accept();
        reject();
    }
}

// The field is the value that GradientChanges and CopyToSettings read; panel and label only
// display it. Change the colour through this setter, or the sample and the saved value drift
// apart.
void TdialogSettingsQOR::SetGradientEndColor(TColor color)
{
    FSelectedColor = color;
    PaintColorSample(pnlSelectedColor, labelColorHex, color);
}

void TdialogSettingsQOR::SetDeletedValuesColor(TColor color)
{
    FDeletedValuesColor = color;
    PaintColorSample(pnlSelectedColorDeleted, labelColorHexDeleted, color);
}

void TdialogSettingsQOR::btnCustomColorClick()
{
    // The reused picker would otherwise open on the colour last looked at, even one from an
    // opening that was cancelled.
    ColorDialogSettings->setCurrentColor(ColorToQColor(GradientEndColor()));
    if (ColorDialogSettings->exec() == QDialog::Accepted)
        SetGradientEndColor(QColorToColor(ColorDialogSettings->selectedColor()));
}

// Changes only the edited copy. The record gets the default colour when the dialog is confirmed,
// and cancelling drops it.
void TdialogSettingsQOR::btnResetColorClick()
{
    SetGradientEndColor(kDefaultTitleGradientEndColor);
}

void TdialogSettingsQOR::btnMemoFontClick()
{
    // Starts from the picker's own font and replaces only family and size, the two properties the
    // dialog edits. A point size of -1 means that the font was sized in pixels; the picker then
    // keeps the size it had.
    QFont current = FontDialog1->currentFont();
    current.setFamily(memoSample->font().family());
    if (memoSample->font().pointSize() > 0)
        current.setPointSize(memoSample->font().pointSize());
    FontDialog1->setCurrentFont(current);
    if (FontDialog1->exec() != QDialog::Accepted)
        return;
    // Only the name and the size: style and the rest stay as they were.
    const QFont picked = FontDialog1->selectedFont();
    QFont font = memoSample->font();
    font.setFamily(picked.family());
    if (picked.pointSize() > 0)
        font.setPointSize(picked.pointSize());
    memoSample->setFont(font);
    // From here on the chosen size replaces the one from the record. If the record held 0 and the
    // user picks 10, then 10 is saved; after a cancelled picker this line is not reached and the 0
    // stays.
    FMemoFontSize = font.pointSize();
}

// Called by the toggled signals and also directly, with the check box itself as the sender; for
// another sender it does nothing. Disabling an edit box keeps its text, and CopyToSettings still
// writes that text, so clearing the check mark does not lose the application name.
void TdialogSettingsQOR::cbParamValue_FillApplicationWithDefaultClick(QObject* Sender)
{
    if (Sender == cbParamValue_FillApplicationWithDefault)
        editParamValue_DefaultApplication->setEnabled(cbParamValue_FillApplicationWithDefault->isChecked());
    else if (Sender == cbParamDefinition_FillApplicationWithDefault)
        editParamDefinition_DefaultApplication->setEnabled(cbParamDefinition_FillApplicationWithDefault->isChecked());
}

// Each field set here has its counterpart in CopyToSettings, and a new setting needs a line in
// both. If it were missing here, confirming the dialog would overwrite the record's value with the
// control's initial state. That is also why the hidden check boxes are filled.
void TdialogSettingsQOR::CopyFromSettings(const TSettingsQOR& s)
{
    cbEscapeShortcut->setChecked(s.bEscapeShortcut);
    cbHide_OpisPomenParametra->setChecked(s.bHide_OpisPomenParametra);
    cbFocusRect->setChecked(s.bFocusRect);
    cbShowDeletedValues->setChecked(s.bShowDeletedValues);
    // Both colours go through their setters, which store the value and repaint the sample in one
    // step.
    SetDeletedValuesColor(s.clDeletedValuesColor);
    cbParamList_noTabStop_Buttons->setChecked(s.bParamList_noTabStop_Buttons);
    cbParamList_noTabStop_Filters->setChecked(s.bParamList_noTabStop_Filters);
    cbParamList_Filter_UseShortcut->setChecked(s.bParamList_Filter_UseShortcut);
    cbParamList_Filter_PopupMRU->setChecked(s.bParamList_Filter_PopupMRU);
    cbParamList_AutoLocate_Value_For_Computer->setChecked(s.bParamList_AutoLocate_Value_For_Computer);
    cbParamList_noTabStop_RazredInAtributi->setChecked(s.bParamList_noTabStop_RazredInAtributi);
    cbParamList_RazredInAtributi_UseShortcut->setChecked(s.bParamList_RazredInAtributi_UseShortcut);
    cbParamList_TitleGradientOnSortColumn->setChecked(s.bParamList_TitleGradientOnSortColumn);
    SetGradientEndColor(s.clParamList_TitleGradient_EndColor);
    seParamList_MemoValuePreview_LinesVisible->setValue(s.iParamList_memoValuePreview_VisibleLines);
    cbParamList_MemoValuePreview_WordWrap->setChecked(s.bParamList_memoValuePreview_WordWrap);
    cbParamDefinition_noTabStop_Buttons->setChecked(s.bParamDefinition_noTabStop_Buttons);
    cbParamDefinition_FillApplicationWithDefault->setChecked(s.bParamDefinition_FillApplicationWithDefault);
    editParamDefinition_DefaultApplication->setText(s.sDefaultApplicationForNewDefinition);
    cbParamValue_noTabStop_Buttons->setChecked(s.bParamValue_noTabStop_Buttons);
    cbParamValue_FillApplicationWithDefault->setChecked(s.bParamValue_FillApplicationWithDefault);
    editParamValue_DefaultApplication->setText(s.sDefaultApplicationForNewValue);
    cbParamValue_SelectOrgNodeForOrgType->setChecked(s.bParamValue_SelectOrgNodeForOrgType);
    cbParamValue_USERDEF2_UppercaseOnly->setChecked(s.bParamValue_USERDEF2_UppercaseOnly);
    cbParamValue_USERDEF2_FromCatalog->setChecked(s.bParamValue_USERDEF2_FromCatalog);
    cbParamValue_ConfirmationDialog->setChecked(s.bParamValue_ConfirmationDialog);
    QFont font = memoSample->font();
    font.setFamily(s.sFontName);
    // QFont does not accept a point size of 0 or less, so the sample keeps its previous size in
    // that case. With a record size of 0 the sample still looks normal, while 0 is what is
    // remembered below.
    if (s.iFontSize > 0)
        font.setPointSize(s.iFontSize);
    memoSample->setFont(font);
    // A size a font cannot take (0 or less, set by hand in the file) goes back as it came.
    FMemoFontSize = s.iFontSize;
    // setChecked runs the click handling only on a change; the boxes follow their check boxes anyway.
    cbParamValue_FillApplicationWithDefaultClick(cbParamDefinition_FillApplicationWithDefault);
    cbParamValue_FillApplicationWithDefaultClick(cbParamValue_FillApplicationWithDefault);
}

// Overwrites the record in place, hidden settings included, without validating or trimming the
// texts. Compare with the old record before calling this, because its previous values are gone
// afterwards.
void TdialogSettingsQOR::CopyToSettings(TSettingsQOR& s) const
{
    s.bEscapeShortcut = cbEscapeShortcut->isChecked();
    s.bHide_OpisPomenParametra = cbHide_OpisPomenParametra->isChecked();
    s.bFocusRect = cbFocusRect->isChecked();
    s.bShowDeletedValues = cbShowDeletedValues->isChecked();
    s.clDeletedValuesColor = DeletedValuesColor();
    s.bParamList_noTabStop_Buttons = cbParamList_noTabStop_Buttons->isChecked();
    s.bParamList_noTabStop_Filters = cbParamList_noTabStop_Filters->isChecked();
    s.bParamList_Filter_UseShortcut = cbParamList_Filter_UseShortcut->isChecked();
    s.bParamList_Filter_PopupMRU = cbParamList_Filter_PopupMRU->isChecked();
    s.bParamList_AutoLocate_Value_For_Computer = cbParamList_AutoLocate_Value_For_Computer->isChecked();
    s.bParamList_noTabStop_RazredInAtributi = cbParamList_noTabStop_RazredInAtributi->isChecked();
    s.bParamList_RazredInAtributi_UseShortcut = cbParamList_RazredInAtributi_UseShortcut->isChecked();
    s.bParamList_TitleGradientOnSortColumn = cbParamList_TitleGradientOnSortColumn->isChecked();
    s.clParamList_TitleGradient_EndColor = GradientEndColor();
    s.iParamList_memoValuePreview_VisibleLines = seParamList_MemoValuePreview_LinesVisible->value();
    s.bParamList_memoValuePreview_WordWrap = cbParamList_MemoValuePreview_WordWrap->isChecked();
    s.bParamDefinition_noTabStop_Buttons = cbParamDefinition_noTabStop_Buttons->isChecked();
    s.bParamDefinition_FillApplicationWithDefault = cbParamDefinition_FillApplicationWithDefault->isChecked();
    s.sDefaultApplicationForNewDefinition = editParamDefinition_DefaultApplication->text();
    s.bParamValue_noTabStop_Buttons = cbParamValue_noTabStop_Buttons->isChecked();
    s.bParamValue_FillApplicationWithDefault = cbParamValue_FillApplicationWithDefault->isChecked();
    s.sDefaultApplicationForNewValue = editParamValue_DefaultApplication->text();
    s.bParamValue_SelectOrgNodeForOrgType = cbParamValue_SelectOrgNodeForOrgType->isChecked();
    s.bParamValue_USERDEF2_UppercaseOnly = cbParamValue_USERDEF2_UppercaseOnly->isChecked();
    s.bParamValue_USERDEF2_FromCatalog = cbParamValue_USERDEF2_FromCatalog->isChecked();
    s.bParamValue_ConfirmationDialog = cbParamValue_ConfirmationDialog->isChecked();
    // This is the family name that was asked for, not the substitute Qt may draw with, so a font
    // not installed on this computer keeps its name in the record.
    s.sFontName = memoSample->font().family();
    // Taken from the field and not from the sample, whose font cannot represent a size of 0 or
    // less.
    s.iFontSize = FMemoFontSize;
}

// Only meaningful while the record still holds the values from before the dialog. A new end colour
// counts as a change even if the gradient is switched off both before and after; the colours are
// compared as stored values, not by how they look.
bool TdialogSettingsQOR::GradientChanges(const TSettingsQOR& settings) const
{
    return cbParamList_TitleGradientOnSortColumn->isChecked() != settings.bParamList_TitleGradientOnSortColumn
        || GradientEndColor() != settings.clParamList_TitleGradient_EndColor;
}

TSettingsDialogResult ShowSettingsDialog(QWidget* mainWindow, TSettingsQOR& settings,
                                         const TSettingsDialogActions& actions)
{
    // A null main window is allowed: the dialog is then not positioned here and no focus is
    // remembered. Otherwise the top-level window is used, even if the caller passes one of its
    // child widgets.
    QWidget* window = mainWindow ? mainWindow->window() : nullptr;
    // The guarded pointer turns null if the control is deleted while the dialog is open or while
    // the actions run, and the focus step below is then skipped.
    const QPointer<QWidget> rememberedFocus = window ? window->focusWidget() : nullptr;
    // Also when saving or applying fails: the exception goes on to the main window.
    const auto giveFocusBack = qScopeGuard([&] {
        // Runs when the function is left, after the dialog is destroyed, because the dialog is
        // declared later. A control that has meanwhile become the window's focus widget keeps the
        // focus.
        if (window && !window->focusWidget() && rememberedFocus)
            rememberedFocus->setFocus();
    });

    // Both flags start as false, which is the answer for a cancelled dialog.
    TSettingsDialogResult result;
    // No owner: the dialog lives only while it is shown.
    TFormPtr<TdialogSettingsQOR> dialog = ICreateForm<TdialogSettingsQOR>(nullptr);
    dialog->CopyFromSettings(settings);
    if (window) {
        // Measures from the central widget when there is one, so that menu and tool bars do not
        // count. With its corner at 100, 150 on the screen, the dialog goes to 180, 170.
        QWidget* clientArea = window;
        if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
            clientArea = main->centralWidget();
        dialog->move(clientArea->mapToGlobal(QPoint(80, 20)));
    }
    if (dialog->ShowModal() != mrOk)
        return result;

    result.Confirmed = true;
    // Must come before CopyToSettings. After the copy the record equals the controls, the
    // comparison would find no difference and the grids would not be repainted.
    result.GradientChanged = dialog->GradientChanges(settings);
    // The actions below take no arguments, so the record has to hold the new values before they
    // run. If one of them throws, the record keeps those values.
    dialog->CopyToSettings(settings);
    // The dialog is gone before anything is saved or repainted; it must not be used after this
    // line.
    dialog.reset();
    // Each action may be left empty, and calling an empty std::function would throw, hence the
    // tests. An exception from saving skips applying and repainting.
    if (actions.Settings_Save)
        actions.Settings_Save();
    if (actions.Settings_Apply)
        actions.Settings_Apply();
    // Comes last, so that the grids are redrawn after the new settings have been applied.
    if (result.GradientChanged && actions.RepaintGrids)
        actions.RepaintGrids();
    return result;
}
