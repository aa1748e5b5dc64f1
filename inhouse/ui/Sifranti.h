#pragma once
// Catalogues (code lists) and the code control.
//
// TdlSifranti reads the catalogues through the connected database provider
// of its context: the code-exists test, the name of a code, and the codes to
// pick from. Names found are cached until the provider changes or
// ClearCache; codes not found are asked again, so a code added meanwhile is
// found. The process-wide service is installed with SetSifrantiObject.
//
// TICustomSifra is a code edit with the name of its code beside it and a
// button (or F4/F2) that lets the user pick a code from the catalogue.
#include "DataSource.h"
#include "DBControls.h"
#include "Q77.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QToolButton;
class TplDatabaseProvider;

struct TSifrantDef {
    QString Name = {};             // "PR131SP0"
    QString Table = {};            // in the osys schema
    QString CodeField = {};
    QString NameField = {};
    QString ActiveCondition = {};  // SQL condition of codes that may be chosen; "" for all
    QString RowOrder = {};         // which row names a code several rows share; "" for the code
    QString CodeTitle = QStringLiteral("Šifra");
    QString NameTitle = QStringLiteral("Naziv");
};

struct TSifrantEntry {
    QString Code;
    QString Name;
};

class TdlSifranti {
public:
    using TContextGetter = std::function<TQ77Context&()>;
    // Knows the working units (PR131SP0), the organisation nodes (KR031ORG)
    // and the users' short codes (ISEC_USERS: USERDEF1 -> USERDEF2).
    explicit TdlSifranti(TContextGetter getter);
    virtual ~TdlSifranti() = default;

    void RegisterSifrant(const TSifrantDef& definition);
    const TSifrantDef* Definition(const QString& sifrant) const;  // nullptr when unknown

    bool Connected() const;
    // True when the code is in the catalogue and may be chosen (an active
    // row). Options: 0. Raises EIError for an unknown catalogue or without a
    // connection.
    virtual bool CodeExists(const QString& sifrant, const QString& code, int options = 0);
    // The name of a code, also of one no longer active; "" when unknown.
    virtual QString NameOf(const QString& sifrant, const QString& code);
    // The codes that may be chosen, in code order.
    virtual std::vector<TSifrantEntry> Entries(const QString& sifrant);
    void ClearCache() { FNames.clear(); }

private:
    TplDatabaseProvider& Provider();
    const TSifrantDef& Require(const QString& sifrant) const;

    TContextGetter FGetter;
    std::vector<TSifrantDef> FDefinitions;
    TplDatabaseProvider* FCachedFor = nullptr;
    QHash<QString, QHash<QString, QString>> FNames;  // catalogue -> code -> name
};

// The process-wide catalogue service; Sifranti() is nullptr until one is set.
void SetSifrantiObject(std::unique_ptr<TdlSifranti> service);
TdlSifranti* Sifranti();

class TdlgLookupList;

class TICustomSifra : public QWidget {
    Q_OBJECT
public:
    explicit TICustomSifra(QWidget* parent = nullptr);

    void SetSifrant(const QString& sifrant);
    const QString& Sifrant() const { return FSifrant; }

    QString Code() const;
    // Sets the code (as if typed, without writing a bound field) and shows its name.
    void SetCode(const QString& code);
    QString Name() const { return FName; }

    // A bound code control shows the field's code and writes typed codes back.
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    void SetDataField(const QString& name) { FLink.SetDataField(name); }
    void SetMaxLength(int length);
    void SetCharCase(TEditCharCase charCase) { FCharCase = charCase; }
    void SetReadOnly(bool on);

    // The name appears in this label instead of the control's own.
    void SetNameLabel(QLabel* label);
    QLabel* NameLabel() const;

    // Looks the code up and shows its name ("" for an unknown or empty code).
    void RefreshResponse();
    // The code-exists test of the installed catalogue service.
    bool CodeExists() const;

    // The look-up request (button, F4, F2). Without a handler the control lets
    // the user pick from the catalogue's codes.
    std::function<void(TICustomSifra* sender)> aIOnEditSifrant;
    void EditSifrant();
    // Shows the catalogue's codes; true when one was chosen (it becomes the code).
    bool ChooseFromList();

    QLineEdit* CodeEdit() const { return edCode; }
    QToolButton* LookupButton() const { return btnLookup; }

Q_SIGNALS:
    void CodeChanged(const QString& code);
    // The focus left the code edit.
    void Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Typed(const QString& text);
    void FieldRefresh();

    QLineEdit* edCode;
    QToolButton* btnLookup;
    QLabel* lblName;
    QPointer<QLabel> FNameLabel;
    TFieldDataLink FLink;
    QString FSifrant;
    QString FName;
    TEditCharCase FCharCase = TEditCharCase::Normal;
};
