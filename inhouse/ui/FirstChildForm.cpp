/*
 * Builds a start window with a ribbon of picture buttons, a greeting and the working date, and
 * passes a confirmed date on to the main window. FWorkingDate holds the confirmed date and
 * deWorkingDate the one being edited; bbtOKClick copies the second into the first. UpdateButtons
 * compares the two to set the button states, and it runs on creation, after an edit and after a
 * confirmation. TIImageList supplies the pictures by index from the application's style.
 */
#include "FirstChildForm.h"

#include "ClientMainForm.h"
#include "ErrorDisplay.h"
#include "Login.h"
#include "MessageDlg.h"
#include "UISettings.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TfmFirstChild", text); }

const char* const cImageIndex = "ImageIndex";

// The standard pictures of the style, repeated to fill the list.
const QStyle::StandardPixmap cPictures[] = {
    QStyle::SP_DialogOkButton,    QStyle::SP_DialogCancelButton, QStyle::SP_DialogApplyButton,
    QStyle::SP_DialogSaveButton,  QStyle::SP_DialogOpenButton,   QStyle::SP_DialogHelpButton,
    QStyle::SP_FileIcon,          QStyle::SP_DirIcon,            QStyle::SP_ComputerIcon,
    QStyle::SP_DesktopIcon,       QStyle::SP_TrashIcon,          QStyle::SP_MessageBoxInformation,
    QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,
    QStyle::SP_ArrowUp,           QStyle::SP_ArrowDown,          QStyle::SP_ArrowLeft,
    QStyle::SP_ArrowRight,        QStyle::SP_BrowserReload,      QStyle::SP_BrowserStop,
    QStyle::SP_MediaPlay,         QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView,
};
// Taken from the array, so a picture added there is counted by itself; it also shifts which
// picture the repeated indexes give.
constexpr int cPictureCount = int(sizeof cPictures / sizeof cPictures[0]);

QToolButton* RibbonButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    return button;
}
} // namespace

int TIImageList::Count()
{
    return 4 * cPictureCount;
}

// The 24 pictures repeat four times, so indexes 0 to 95 are valid and others give an empty icon.
// Index 30, for example, becomes 30 % 24 = 6 and shows SP_FileIcon.
QIcon TIImageList::Icon(int index)
{
    if (index < 0 || index >= Count())
        return {};
    return QApplication::style()->standardIcon(cPictures[index % cPictureCount]);
}

// FWorkingDate is set before the body runs, because the date editor takes its starting value from
// it.
TfmFirstChild::TfmFirstChild(QWidget* parent) : TIForm(parent), FWorkingDate(QDate::currentDate())
{
    setObjectName("fmFirstChild");
    SetCaption(Tr("Začetno okno"));

    paRibbon = new QFrame(this);
    paRibbon->setObjectName("paRibbon");
    paRibbon->setFrameShape(QFrame::StyledPanel);
    bbtOK = RibbonButton(paRibbon, "bbtOK", Tr("Potrdi"));
    SetButtonImage(bbtOK, 0);
    sbDischargedPatientList = RibbonButton(paRibbon, "sbDischargedPatientList", Tr("Odpuščeni pacienti"));
    SetButtonImage(sbDischargedPatientList, 6);
    bbtShowOnSecondaryMonitor = RibbonButton(paRibbon, "bbtShowOnSecondaryMonitor", Tr("Drugi zaslon"));
    SetButtonImage(bbtShowOnSecondaryMonitor, 9);
    lblWorkingDate = new QLabel(Tr("Delovni datum:"), paRibbon);
    lblWorkingDate->setObjectName("lblWorkingDate");
    deWorkingDate = new QDateEdit(FWorkingDate, paRibbon);
    deWorkingDate->setObjectName("deWorkingDate");
    deWorkingDate->setDisplayFormat("dd.MM.yyyy");
    deWorkingDate->setCalendarPopup(true);
    lblWorkingDate->setBuddy(deWorkingDate);
    auto* ribbon = new QHBoxLayout(paRibbon);
    ribbon->addWidget(bbtOK);
    ribbon->addWidget(sbDischargedPatientList);
    ribbon->addWidget(bbtShowOnSecondaryMonitor);
    ribbon->addSpacing(24);
    ribbon->addWidget(lblWorkingDate);
    ribbon->addWidget(deWorkingDate);
    ribbon->addStretch();

    imgPicture = new QLabel(this);
    imgPicture->setObjectName("imgPicture");
    imgPicture->setAlignment(Qt::AlignCenter);
    lblWelcome = new QLabel(this);
    lblWelcome->setObjectName("lblWelcome");
    // QLabel detects markup by itself unless told otherwise; plain text shows a name with such
    // characters literally.
    lblWelcome->setTextFormat(Qt::PlainText);
    lblWelcome->setAlignment(Qt::AlignCenter);
    QFont welcomeFont = lblWelcome->font();
    welcomeFont.setPixelSize(18);
    lblWelcome->setFont(welcomeFont);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paRibbon);
    layout->addStretch(1);
    layout->addWidget(imgPicture);
    layout->addWidget(lblWelcome);
    layout->addStretch(2);

    connect(bbtOK, &QToolButton::clicked, this, [this] { RunGuarded([this] { bbtOKClick(); }); });
    connect(bbtShowOnSecondaryMonitor, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { bbtShowOnSecondaryMonitorClick(); }); });
    connect(sbDischargedPatientList, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { sbDischargedPatientListClick(); }); });
    connect(deWorkingDate, &QDateEdit::dateChanged, this, [this] { UpdateButtons(); });
}

// The greeting uses the full name, or the user name if that is empty, and stays blank without a
// login.
void TfmFirstChild::FormCreate(QObject* Sender)
{
    TIForm::FormCreate(Sender);
    const TLoginRecord& login = ILoginInfo();
    lblWelcome->setText(login.LoggedIn ? Tr("Pozdravljeni, %1").arg(login.FullName.isEmpty() ? login.UserName
                                                                                             : login.FullName)
                                       : QString());
    UpdateButtons();
}

// Without the right to change the date, the editor is locked and a differing date is put back.
// That setDate emits dateChanged and calls this method again, but the dates are equal by then, so
// the recursion stops after one step. Confirming is possible only with the right and an actual
// change.
void TfmFirstChild::UpdateButtons()
{
    const bool mayChange = HaveRightToChandeDate();
    deWorkingDate->setEnabled(mayChange);
    if (!mayChange && deWorkingDate->date() != FWorkingDate)
        deWorkingDate->setDate(FWorkingDate);
    bbtOK->setEnabled(mayChange && deWorkingDate->date() != FWorkingDate);
    bbtShowOnSecondaryMonitor->setEnabled(QGuiApplication::screens().size() > 1);
}

void TfmFirstChild::SetButtonImage(QToolButton* button, int imageIndex)
{
    button->setProperty(cImageIndex, imageIndex);
    button->setIcon(TIImageList::Icon(imageIndex));
}

// An invalid property means no picture was set and gives -1, which keeps it apart from picture 0.
int TfmFirstChild::ButtonImage(const QToolButton* button)
{
    const QVariant index = button->property(cImageIndex);
    return index.isValid() ? index.toInt() : -1;
}

void TfmFirstChild::bbtOKClick()
{
    // The right is asked for again, as it may have changed since the button was enabled.
    if (!HaveRightToChandeDate())
        return;
    FWorkingDate = deWorkingDate->date();
    // The date is confirmed even when there is no main window to show it.
    if (fmMainNUV)
        fmMainNUV->ShowWorkingDate(FWorkingDate);
    // Both dates are equal now, so this disables the confirm button until the next edit.
    UpdateButtons();
}

// Moves the whole top-level window, not just this form. With two screens each click switches to
// the other one; with three, the first leads to the second, and the second and third lead back to
// the first.
void TfmFirstChild::bbtShowOnSecondaryMonitorClick()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return;
    QWidget* top = window();
    QScreen* current = top->screen();
    QScreen* other = screens.front() == current ? screens.at(1) : screens.front();
    top->move(other->availableGeometry().topLeft());
}

void TfmFirstChild::sbDischargedPatientListClick()
{
    IMessageDlg(Tr("Seznam odpuščenih pacientov je prazen."), mtInformation, mbOK, 0);
}
