#include "dQorAboutDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void InitQorVersionInfo()
{
    // The resource sits in a static library: nothing would pull it into the program otherwise.
    Q_INIT_RESOURCE(QorVersionInfo);
}

TdlgQorAboutDialog::TdlgQorAboutDialog(QWidget* parent) : TdlgAboutCool(parent)
{
    InitQorVersionInfo();
    setObjectName(QStringLiteral("dlgQorAboutDialog"));
    // The form's own lines, shown only when the program carries no version history.
    meVersionInfo->setPlainText(QStringLiteral("1.01.00\n- dinamičen link"));
    btnSearch->setText(QStringLiteral("Išči"));
    btnSearchPrev->setText(QStringLiteral("<"));
    btnSearchNext->setText(QStringLiteral(">"));
}

void TdlgQorAboutDialog::FormCreate(QObject* Sender)
{
    TdlgAboutCool::FormCreate(Sender);
    MakeShorter();
}

void TdlgQorAboutDialog::MakeShorter()
{
    resize(width(), height() - kHeightReduction);
    if (height() < kCompactBelowHeight)
        CompactHeader();
}

void TdlgQorAboutDialog::CompactHeader()
{
    QFont titleFont = lblProductName->font();
    titleFont.setPointSize(kCompactTitlePointSize);
    lblProductName->setFont(titleFont);
    lblProductName->setFixedHeight(kCompactTitleHeight);
    lblDescription->setFixedHeight(kCompactDescriptionHeight);
    paHeader->setFixedHeight(kCompactHeaderHeight);
    FHeaderCompact = true;
}

TIDialogForm* CreateQorAboutDialog(QWidget* parent)
{
    return new TdlgQorAboutDialog(parent);
}
