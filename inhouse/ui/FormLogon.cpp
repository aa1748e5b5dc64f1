/*
 * Builds the login dialog and carries one attempt from the typed fields to the process's login
 * record. FormCreate fills the alias list through LoadAliases. The OK button runs TryLogin, which
 * checks the fields, connects if needed, has Login::Authenticate judge the password, and then
 * publishes the record and closes the dialog. Its refusals and EIError failures go through Fail,
 * which leaves the dialog open. TryLogin needs no visible dialog, so a caller may fill the fields
 * itself and call it directly once FormCreate has run.
 */
#include "FormLogon.h"

#include "BusyCursor.h"

#include "DataModule.h"
#include "ErrorDisplay.h"
#include "IErrors.h"
#include "Login.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Texts are looked up under the fixed context "TFormLogon", so a translation file must carry them
// under that name.
QString Tr(const char* text) { return QCoreApplication::translate("TFormLogon", text); }
} // namespace

TFormLogon::TFormLogon(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName("FormLogon");
    SetCaption(Tr("Prijava"));
    setModal(true);

    paKeyPicture = new QFrame(this);
    paKeyPicture->setObjectName("paKeyPicture");
    paKeyPicture->setFixedWidth(96);
    paKeyPicture->setAutoFillBackground(true);
    QPalette keyPalette = paKeyPicture->palette();
    keyPalette.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x79));
    paKeyPicture->setPalette(keyPalette);
    auto* keyLayout = new QVBoxLayout(paKeyPicture);
    keyLayout->setContentsMargins(10, 12, 6, 6);
    // The banner names the program the user is logging in to.
    auto* lblProgram = new QLabel(QApplication::applicationName(), paKeyPicture);
    lblProgram->setObjectName("lblProgram");
    lblProgram->setWordWrap(true);
    QFont programFont = lblProgram->font();
    programFont.setBold(true);
    // The banner is scaled from the current font: 10 points become 13.
    programFont.setPointSizeF(programFont.pointSizeF() * 1.3);
    lblProgram->setFont(programFont);
    QPalette programPalette = lblProgram->palette();
    programPalette.setColor(QPalette::WindowText, Qt::white);
    lblProgram->setPalette(programPalette);
    keyLayout->addWidget(lblProgram);
    // The program's name stands whole on the key picture.
    paKeyPicture->setFixedWidth(qMax(96, QFontMetrics(programFont).horizontalAdvance(lblProgram->text()) + 18));
    keyLayout->addStretch();

    lblUserName = new QLabel(Tr("&Uporabnik:"), this);
    lblUserName->setObjectName("lblUserName");
    edUserName = new QLineEdit(this);
    edUserName->setObjectName("edUserName");
    edUserName->setMaxLength(64);
    lblUserName->setBuddy(edUserName);

    lblPassword = new QLabel(Tr("&Geslo:"), this);
    lblPassword->setObjectName("lblPassword");
    edPassword = new QLineEdit(this);
    edPassword->setObjectName("edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setMaxLength(256);
    lblPassword->setBuddy(edPassword);

    lblDatabase = new QLabel(Tr("&Baza:"), this);
    lblDatabase->setObjectName("lblDatabase");
    cbDOAAliases = new QComboBox(this);
    cbDOAAliases->setObjectName("cbDOAAliases");
    cbDOAAliases->setEditable(true);
    // Typing an alias and pressing Enter must not add it to the list, because TryLogin takes an
    // empty list to mean that the aliases still have to be loaded.
    cbDOAAliases->setInsertPolicy(QComboBox::NoInsert);
    lblDatabase->setBuddy(cbDOAAliases);

    lblStatus = new QLabel(this);
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setWordWrap(true);
    lblStatus->setStyleSheet("color: #B00000;");
    lblStatus->hide();

    btnOK = new QPushButton(Tr("V redu"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(Tr("Prekliči"), this);
    btnCancel->setObjectName("btnCancel");

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    // Each field is at least as wide as twenty letters N in its own font plus 16 pixels, so the
    // dialog follows the font size.
    for (QWidget* field : std::initializer_list<QWidget*>{edUserName, edPassword, cbDOAAliases})
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('N'))) + 16);
    fields->addWidget(lblUserName, 0, 0);
    fields->addWidget(edUserName, 0, 1);
    fields->addWidget(lblPassword, 1, 0);
    fields->addWidget(edPassword, 1, 1);
    fields->addWidget(lblDatabase, 2, 0);
    fields->addWidget(cbDOAAliases, 2, 1);
    fields->addWidget(lblStatus, 3, 0, 1, 2);
    // Row 4 holds nothing and takes the spare height, which keeps the fields together at the top
    // when the dialog grows.
    fields->setRowStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(12, 12, 10, 10);
    right->addLayout(fields);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(paKeyPicture);
    main->addLayout(right, 1);
    resize(340, 200);

    // TryLogin catches only EIError, so any other exception passes on to RunGuarded instead of
    // leaving the slot directly.
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Looked up on every call, so a dmDatabase assigned after the dialog was built is still found. The
// result may be null, which LoadAliases and TryLogin both check.
TdmDatabase* TFormLogon::DataModule() const
{
    return FDataModule ? FDataModule : dmDatabase;
}

void TFormLogon::FormCreate(QObject* Sender)
{
    TIDialogForm::FormCreate(Sender);
    QString error;
    if (!LoadAliases(&error)) {
        lblStatus->setText(error);
        lblStatus->show();
    }
    edUserName->setFocus();
}

// Returns false with the reason in error when there is no data module or reading the aliases
// throws EIError. An empty alias list is not a failure here; TryLogin deals with an empty choice
// later.
bool TFormLogon::LoadAliases(QString* error)
{
    TdmDatabase* dm = DataModule();
    if (!dm) {
        *error = Tr("Podatkovni modul ni ustvarjen.");
        return false;
    }
    try {
        const TNuvIni& ini = dm->Ini();
        // Read before the refill, because adding items to an empty combo box selects the first one
        // and would replace what the user typed.
        const QString typed = cbDOAAliases->currentText();
        cbDOAAliases->clear();
        cbDOAAliases->addItems(ini.AliasNames());
        // The choice falls through in order: typed text, the default alias, the alias already
        // connected, the first in the list. With aliases A and B, no default and a connection to
        // B, B is chosen.
        QString chosen = !typed.isEmpty() ? typed : ini.DefaultAlias();
        if (chosen.isEmpty() && dm->Connected())
            chosen = dm->Provider()->Alias().Name;
        if (chosen.isEmpty() && cbDOAAliases->count() > 0)
            chosen = cbDOAAliases->itemText(0);
        // MatchFixedString ignores case, so "test" selects a listed "TEST". A name that is not in
        // the list stays as edit text and can still be tried.
        const int index = cbDOAAliases->findText(chosen, Qt::MatchFixedString);
        if (index >= 0)
            cbDOAAliases->setCurrentIndex(index);
        else
            cbDOAAliases->setEditText(chosen);
        // Removes the message of an earlier failed load once a retry from TryLogin succeeds.
        lblStatus->hide();
        return true;
    } catch (const EIError& e) {
        *error = e.Message();
        return false;
    }
}

void TFormLogon::Fail(const QString& message, TMsgDlgType type, QWidget* focus)
{
    // The password is emptied before the message opens, whatever the failure was, even when only
    // the user name was missing.
    edPassword->clear();
    IMessageDlg(message, type, mbOK, 0);
    focus->setFocus();
    // This comparison is what makes the cast valid: the other widget passed here is a combo box,
    // not a line edit.
    if (focus == edPassword || focus == edUserName)
        static_cast<QLineEdit*>(focus)->selectAll();
}

// The checks run from cheap to costly, and the first that fails ends the attempt. An empty
// password is not refused here; it goes to Login::Authenticate like any other.
bool TFormLogon::TryLogin()
{
    // User name and alias are trimmed but the password is not, since spaces may belong to it: "
    // ana " logs in as "ana".
    const QString userName = edUserName->text().trimmed();
    if (userName.isEmpty()) {
        Fail(Tr("Vnesite uporabniško ime."), mtWarning, edUserName);
        return false;
    }
    QString error;
    // The list is empty when FormCreate could not load it or has not run, so loading is tried once
    // more, and this time an error is told in a message.
    if (cbDOAAliases->count() == 0 && !LoadAliases(&error)) {
        Fail(error, mtError, cbDOAAliases);
        return false;
    }
    const QString alias = cbDOAAliases->currentText().trimmed();
    if (alias.isEmpty()) {
        Fail(Tr("Izberite bazo podatkov."), mtWarning, cbDOAAliases);
        return false;
    }
    TdmDatabase* dm = DataModule();
    if (!dm) {
        Fail(Tr("Podatkovni modul ni ustvarjen."), mtError, cbDOAAliases);
        return false;
    }
    // Starts as a refusal, so only a value returned by Authenticate can let the user in.
    TLoginResult result = TLoginResult::UnknownUser;
    TLoginRecord record;
    try {
        // Lives inside the try block, so it is destroyed before the catch block below shows its
        // message.
        TBusyCursor busy;
        // An open connection is kept when it already belongs to the chosen alias. Names are
        // compared without case, so "qor" does not reconnect a connection made as "QOR".
        if (!dm->Connected() || dm->Provider()->Alias().Name.compare(alias, Qt::CaseInsensitive) != 0)
            dm->Connect(alias);
        // Asked for after Connect, because the provider may depend on the connection just made.
        TplDatabaseProvider* provider = FSecurityDatabase ? FSecurityDatabase() : dm->GetSecureDatabase();
        if (!provider)
            throw EDatabaseError(Tr("Varnostna baza ni na voljo."));
        // The password leaves the field only for this call.
        result = Login::Authenticate(*provider, userName, edPassword->text(), &record);
    } catch (const EIError& e) {
        Fail(ExceptionMessage(e), mtError, cbDOAAliases);
        return false;
    }
    // A refused login sends the focus to the password, while an exception above sends it to the
    // alias.
    if (result != TLoginResult::Ok) {
        Fail(Login::FailureText(result), mtWarning, edPassword);
        return false;
    }
    edPassword->clear();
    // The record is set before the dialog closes, because TIMainForm::ExecuteLogin checks
    // LoggedIn() as soon as ShowModal returns.
    Login::SetCurrent(record);
    done(mrOk);
    return true;
}

void TFormLogon::btnOKClick()
{
    TryLogin();
}
