#pragma once
// The login dialog: user name, password and the database alias of NUV.INI.
// OK connects to the alias when needed and checks the password against its
// stored hash; a failure is told in a message and the dialog stays open with
// the password emptied. The password is never logged, recorded or shown.
#include "BaseForms.h"
#include "MessageDlg.h"

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class TdmDatabase;
class TplDatabaseProvider;

class TFormLogon : public TIDialogForm {
    Q_OBJECT
public:
    explicit TFormLogon(QWidget* parent = nullptr);

    // The data module that connects; dmDatabase when none is set.
    void SetDataModule(TdmDatabase* dataModule) { FDataModule = dataModule; }
    TdmDatabase* DataModule() const;
    // The database the users are checked against after connecting; the data
    // module's security database when none is set.
    void SetSecurityDatabaseGetter(std::function<TplDatabaseProvider*()> getter) { FSecurityDatabase = std::move(getter); }

    // Fills the alias list (the default alias selected). A configuration that
    // cannot be read is shown in lblStatus and again, as a message, on OK.
    void FormCreate(QObject* Sender) override;
    // One login attempt with what the fields hold; true when it succeeded (the
    // login is then the process's and the dialog closed with OK).
    bool TryLogin();

    QFrame* paKeyPicture;  // the picture panel beside the fields
    QLabel* lblUserName;
    QLineEdit* edUserName;
    QLabel* lblPassword;
    QLineEdit* edPassword;
    QLabel* lblDatabase;
    QComboBox* cbDOAAliases;
    QLabel* lblStatus;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void btnOKClick();

private:
    bool LoadAliases(QString* error);
    void Fail(const QString& message, TMsgDlgType type, QWidget* focus);

    TdmDatabase* FDataModule = nullptr;
    std::function<TplDatabaseProvider*()> FSecurityDatabase;
};
