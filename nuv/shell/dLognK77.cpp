/*
 * Adapts the in-house login to this client by putting two labels on the key picture. The
 * constructor creates and places them; FormCreate fills in the texts and widens the picture and
 * the dialog to fit.
 */
#include "dLognK77.h"

#include "UISettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace {
// White text without a background of its own, so the key picture shows through. The parent owns
// the label.
QLabel* KeyLabel(QWidget* parent, const char* name, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}
} // namespace

TdlgLoginK77::TdlgLoginK77(QWidget* parent) : TFormLogon(parent)
{
    setObjectName("dlgLoginK77");
    SetCaption(QCoreApplication::translate("TdlgLoginK77", "Prijava"));
    laAppTitle = KeyLabel(paKeyPicture, "laAppTitle", 16, true);
    laAppDesc = KeyLabel(paKeyPicture, "laAppDesc", 12, false);
    // The two labels stand above the key picture's own text.
    if (auto* keyLayout = qobject_cast<QBoxLayout*>(paKeyPicture->layout())) {
        // Positions 0 and 1 put both labels above whatever the base class has already placed
        // there.
        keyLayout->insertWidget(0, laAppTitle);
        keyLayout->insertWidget(1, laAppDesc);
    }
    if (auto* program = paKeyPicture->findChild<QLabel*>("lblProgram"))
        program->hide();
    for (QWidget* field : std::initializer_list<QWidget*>{edUserName, edPassword, cbDOAAliases})
        field->setSizePolicy(QSizePolicy::Expanding, field->sizePolicy().verticalPolicy());
    resize(292, 191);
}

void TdlgLoginK77::FormCreate(QObject* Sender)
{
    // The base runs first; the name and description are then read from TIUISettings, where Init in
    // iWlzInit.cpp puts them.
    TFormLogon::FormCreate(Sender);
    laAppTitle->setText(TIUISettings::GetAppName());
    laAppDesc->setText(TIUISettings::GetAppDesc());
    // The key picture is as wide as its texts need: they read whole, unbroken.
    int widest = 0;
    for (const QLabel* label : {laAppTitle, laAppDesc})
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(label->text()));
    // Only ever widens: a longest text of 150 pixels asks for 168, and a picture already 200 wide
    // stays at 200.
    paKeyPicture->setFixedWidth(qMax(paKeyPicture->width(), widest + 18));
    resize(qMax(width(), sizeHint().width()), height());
}
