/*
 * Looks up codes in registered database catalogues and provides the input field that shows a code
 * with its name. TdlSifranti turns a catalogue's definition into SQL, runs it through the current
 * database provider and caches the names found. TICustomSifra reaches that one shared service
 * through Sifranti(), which may still be null, so the field checks it at each use. Typing, a
 * choice from the list, SetCode and a refresh of the linked data field all end in RefreshResponse,
 * which updates the name, and in the CodeChanged signal.
 */
#include "Sifranti.h"

#include "DatabaseProvider.h"
#include "IErrors.h"
#include "LookupList.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QToolButton>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("Sifranti", text); }

// The service lives in a function-local static, so it is created on first use and does not depend
// on the order in which other globals are initialised.
std::unique_ptr<TdlSifranti>& Instance()
{
    static std::unique_ptr<TdlSifranti> instance;
    return instance;
}
} // namespace

void SetSifrantiObject(std::unique_ptr<TdlSifranti> service)
{
    // The service installed before is destroyed here, so a pointer obtained earlier from
    // Sifranti() must not be used afterwards.
    Instance() = std::move(service);
}

TdlSifranti* Sifranti()
{
    return Instance().get();
}

TdlSifranti::TdlSifranti(TContextGetter getter) : FGetter(std::move(getter))
{
    RegisterSifrant({.Name = "PR131SP0", .Table = "PR131SP0", .CodeField = "SIFRA131", .NameField = "NAME_131",
                     .ActiveCondition = "STAT_131 = '1'"});
    RegisterSifrant({.Name = "KR031ORG", .Table = "KR031ORG", .CodeField = "SIFRA031", .NameField = "NAME_031",
                     .ActiveCondition = "STAT_031 = '1'"});
    // A short code may be shared; the first user by key names it.
    RegisterSifrant({.Name = "ISEC_USERS", .Table = "ISEC_USERS", .CodeField = "USERDEF1", .NameField = "USERDEF2",
                     .ActiveCondition = "USERDEF1 is not null", .RowOrder = "USER__ID",
                     .CodeTitle = "Uporabnik", .NameTitle = "Ime"});
}

void TdlSifranti::RegisterSifrant(const TSifrantDef& definition)
{
    // Names are compared without regard to case, so registering a catalogue again replaces its
    // definition instead of adding a second one. The cached names go too, because they were read
    // through the old definition.
    for (TSifrantDef& d : FDefinitions)
        if (d.Name.compare(definition.Name, Qt::CaseInsensitive) == 0) {
            d = definition;
            FNames.remove(d.Name);
            return;
        }
    FDefinitions.push_back(definition);
}

// The pointer leads to the stored definition itself, which a later RegisterSifrant may overwrite,
// so it is for immediate use. Null means an unknown catalogue; Require turns that into an
// exception.
const TSifrantDef* TdlSifranti::Definition(const QString& sifrant) const
{
    for (const TSifrantDef& d : FDefinitions)
        if (d.Name.compare(sifrant, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const TSifrantDef& TdlSifranti::Require(const QString& sifrant) const
{
    const TSifrantDef* d = Definition(sifrant);
    if (!d)
        throw EIError(Tr("Neznan šifrant: %1").arg(sifrant));
    return *d;
}

bool TdlSifranti::Connected() const
{
    return FGetter && FGetter().DatabaseProvider() != nullptr;
}

TplDatabaseProvider& TdlSifranti::Provider()
{
    // The getter is asked on each call, so a changed connection is noticed at the next query.
    // Queries have to get their provider here and before they read FNames, or names of the
    // previous database could be returned.
    TplDatabaseProvider* p = FGetter ? FGetter().DatabaseProvider() : nullptr;
    if (!p)
        throw EIError(Tr("Povezava z bazo podatkov ni vzpostavljena."));
    if (p != FCachedFor) {
        // Another database: what was cached belongs to the previous one.
        FNames.clear();
        FCachedFor = p;
    }
    return *p;
}

// The catalogue texts come from the registered definitions, never from input;
// the code always travels as a bound value.
bool TdlSifranti::CodeExists(const QString& sifrant, const QString& code, int options)
{
    const TSifrantDef& d = Require(sifrant);
    TplDatabaseProvider& p = Provider();
    // The test comes after Require and Provider, so an unknown catalogue or a missing connection
    // throws even for an empty code.
    if (code.isEmpty())
        return false;
    QString sql = QString("select count(*) from osys.%1 where %2 = :CODE").arg(d.Table, d.CodeField);
    // An inactive code counts as not existing here, although NameOf still finds its name, because
    // that query leaves the active condition out.
    if (!d.ActiveCondition.isEmpty())
        sql += " and " + d.ActiveCondition;
    qint64 count = 0;
    p.Execute(sql, {{":CODE", code}}, [&count](const QSqlQuery& q) { count = q.value(0).toLongLong(); });
    return count > 0;
}

QString TdlSifranti::NameOf(const QString& sifrant, const QString& code)
{
    const TSifrantDef& d = Require(sifrant);
    TplDatabaseProvider& p = Provider();
    if (code.isEmpty())
        return {};
    const auto cached = FNames.value(d.Name).constFind(code);
    if (cached != FNames.value(d.Name).constEnd())
        return *cached;
    // RowOrder decides which row comes first when several share a code: for ISEC_USERS the query
    // ends in "where USERDEF1 = :CODE order by USER__ID".
    const QString sql = QString("select %1 from osys.%2 where %3 = :CODE order by %4")
                            .arg(d.NameField, d.Table, d.CodeField, d.RowOrder.isEmpty() ? d.CodeField : d.RowOrder);
    bool found = false;
    QString name;
    p.Execute(sql, {{":CODE", code}}, [&](const QSqlQuery& q) {
        // The callback runs for each row, and the flag keeps the name from the first one. Testing
        // the name itself would not do, since the first row's name may be empty.
        if (!found) {
            found = true;
            name = q.value(0).toString();
        }
    });
    // A code that was not found is not cached, so it is queried again and shows its name once a
    // row for it has been added.
    if (found)
        FNames[d.Name].insert(code, name);
    return name;
}

std::vector<TSifrantEntry> TdlSifranti::Entries(const QString& sifrant)
{
    const TSifrantDef& d = Require(sifrant);
    TplDatabaseProvider& p = Provider();
    QString sql = QString("select %1, %2 from osys.%3").arg(d.CodeField, d.NameField, d.Table);
    if (!d.ActiveCondition.isEmpty())
        sql += " where " + d.ActiveCondition;
    // Sorting by code first puts equal codes next to each other, which the comparison with the
    // previous code below relies on. RowOrder then decides which of them is kept.
    sql += " order by " + d.CodeField + (d.RowOrder.isEmpty() ? QString() : ", " + d.RowOrder);
    std::vector<TSifrantEntry> entries;
    QString previous;
    p.Execute(sql, {}, [&](const QSqlQuery& q) {
        TSifrantEntry e{q.value(0).toString(), q.value(1).toString()};
        // The test for an empty list lets a first row with an empty code through, as previous is
        // still empty then.
        if (!entries.empty() && e.Code == previous)
            return;  // a short code shared by several users is offered once
        previous = e.Code;
        entries.push_back(std::move(e));
    });
    return entries;
}

// ---------------------------------------------------------------------------

namespace {
// The look-up is offered where it can run: an editable field whose code list
// has a table, or a handler of its own.
void UpdateLookupButton(TICustomSifra* field)
{
    const TdlSifranti* service = Sifranti();
    // The edit is found by its object name, so "edCode" here and in the constructor have to stay
    // the same. A handler of its own enables the button even without a service.
    const bool can = !field->findChild<QLineEdit*>("edCode")->isReadOnly() &&
                     (field->aIOnEditSifrant || (service && service->Definition(field->Sifrant())));
    field->LookupButton()->setEnabled(can);
}
} // namespace

TICustomSifra::TICustomSifra(QWidget* parent) : QWidget(parent)
{
    edCode = new QLineEdit(this);
    edCode->setObjectName("edCode");
    // eventFilter gets the edit's keys and its loss of focus through this, for the look-up keys
    // and the Exit signal.
    edCode->installEventFilter(this);
    TFocusColorFilter::Install(edCode);
    btnLookup = new QToolButton(this);
    btnLookup->setObjectName("btnLookup");
    btnLookup->setText("...");
    // A click on the button leaves the focus in the edit, so it does not set off Exit by itself.
    btnLookup->setFocusPolicy(Qt::NoFocus);
    lblName = new QLabel(this);
    lblName->setObjectName("lblName");
    // A name from the database is shown literally, even if it contains something that looks like
    // markup.
    lblName->setTextFormat(Qt::PlainText);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edCode);
    layout->addWidget(btnLookup);
    layout->addWidget(lblName, 1);
    setFocusProxy(edCode);
    // The service and the handler may come after the field was made: asked again when shown.
    installEventFilter(this);

    // textEdited comes from the user's edits and not from setText, so the setText calls in this
    // class do not run Typed again.
    connect(edCode, &QLineEdit::textEdited, this, &TICustomSifra::Typed);
    connect(btnLookup, &QToolButton::clicked, this, &TICustomSifra::EditSifrant);
    connect(&FLink, &TFieldDataLink::Refresh, this, &TICustomSifra::FieldRefresh);
}

void TICustomSifra::SetSifrant(const QString& sifrant)
{
    FSifrant = sifrant;
    UpdateLookupButton(this);
    RefreshResponse();
}



QString TICustomSifra::Code() const
{
    return edCode->text();
}

void TICustomSifra::SetCode(const QString& code)
{
    // Setting an equal text again would move the cursor, so it is skipped; the name is still
    // looked up and CodeChanged still sent. The linked data field is not written here.
    if (code != edCode->text())
        edCode->setText(code);
    RefreshResponse();
    Q_EMIT CodeChanged(code);
}

void TICustomSifra::SetMaxLength(int length)
{
    // Zero or a negative length lifts the limit by going back to QLineEdit's default of 32767.
    edCode->setMaxLength(length > 0 ? length : 32767);
}

void TICustomSifra::SetReadOnly(bool on)
{
    edCode->setReadOnly(on);
    UpdateLookupButton(this);
}

void TICustomSifra::SetNameLabel(QLabel* label)
{
    FNameLabel = label;
    // The built-in label gives way to an outside one and returns when null is passed.
    lblName->setVisible(label == nullptr);
    RefreshResponse();
}

QLabel* TICustomSifra::NameLabel() const
{
    return FNameLabel ? FNameLabel.data() : lblName;
}

void TICustomSifra::RefreshResponse()
{
    QString name;
    TdlSifranti* service = Sifranti();
    // Checking Connected first avoids an exception on each keystroke while there is no database.
    if (service && service->Connected() && !FSifrant.isEmpty()) {
        try {
            name = service->NameOf(FSifrant, Code());
        } catch (const EIError&) {
            // An unknown catalogue or a failed read shows no name; the
            // code-exists test reports the failure where it matters.
            name.clear();
        }
    }
    FName = name;
    NameLabel()->setText(name);
}

bool TICustomSifra::CodeExists() const
{
    TdlSifranti* service = Sifranti();
    if (!service)
        throw EIError(Tr("Storitev šifrantov ni nameščena."));
    return service->CodeExists(FSifrant, Code(), 0);
}

void TICustomSifra::Typed(const QString& typed)
{
    QString text = typed;
    if (FCharCase == TEditCharCase::UpperCase)
        text = text.toUpper();
    else if (FCharCase == TEditCharCase::LowerCase)
        text = text.toLower();
    if (text != typed) {
        // setText puts the cursor at the end, so its position is restored; otherwise typing in the
        // middle of a code would jump to the end after each converted letter.
        const int pos = edCode->cursorPosition();
        edCode->setText(text);
        edCode->setCursorPosition(pos);
    }
    // The converted text goes to the data field, not the typed one, so that the record and the
    // edit hold the same code.
    if (FLink.DataSource())
        FLink.SetFieldText(text);
    RefreshResponse();
    Q_EMIT CodeChanged(text);
}

void TICustomSifra::FieldRefresh()
{
    if (!FLink.DataSource())
        return;
    const QString code = FLink.FieldText();
    // An equal text ends the refresh here, so a refresh that brings back what Typed has just
    // written neither moves the cursor nor sends CodeChanged again.
    if (code != edCode->text()) {
        edCode->setText(code);
        RefreshResponse();
        Q_EMIT CodeChanged(code);
    }
}

void TICustomSifra::EditSifrant()
{
    // The keys F2 and F4 get here without the button, so its disabled state is not enough to
    // protect a read-only field.
    if (edCode->isReadOnly())
        return;
    if (aIOnEditSifrant)
        aIOnEditSifrant(this);
    else
        ChooseFromList();
}

bool TICustomSifra::ChooseFromList()
{
    TdlSifranti* service = Sifranti();
    if (!service)
        throw EIError(Tr("Storitev šifrantov ni nameščena."));
    const TSifrantDef* d = service->Definition(FSifrant);
    if (!d)
        throw EIError(Tr("Neznan šifrant: %1").arg(FSifrant));
    const std::vector<TSifrantEntry> entries = service->Entries(FSifrant);

    // The model's rows follow the order of entries, because the selected row is used below as an
    // index into entries. It is declared before the dialog and so outlives it.
    QStandardItemModel model(int(entries.size()), 2);
    // The columns carry the database field names; the column list, the search fields and Locate
    // below refer to them by the same names.
    model.setHorizontalHeaderLabels({d->CodeField, d->NameField});
    for (int r = 0; r < int(entries.size()); ++r) {
        model.setItem(r, 0, new QStandardItem(entries[size_t(r)].Code));
        model.setItem(r, 1, new QStandardItem(entries[size_t(r)].Name));
    }
    TFormPtr<TdlgLookupList> dialog = ICreateForm<TdlgLookupList>(this);
    dialog->SetCaption(Tr("Šifrant %1").arg(d->Name));
    dialog->SetModelList(&model,
                         {{d->CodeField, d->CodeTitle, 80, true, Qt::AlignLeft, Qt::AlignLeft},
                          {d->NameField, d->NameTitle, 240, true, Qt::AlignLeft, Qt::AlignLeft}});
    dialog->ClearSearchFields();
    dialog->AddSearchField(d->CodeTitle, d->CodeField);
    dialog->AddSearchField(d->NameTitle, d->NameField);
    dialog->SetSearchField(d->CodeTitle);
    dialog->DataSet()->Locate(d->CodeField, Code());
    // Without both a result of 1 and a selected row, the code stays as it was and the method
    // returns false.
    const bool chosen = dialog->ShowModal() == 1 && dialog->SelectedRow() >= 0;
    if (chosen) {
        const QString code = entries[size_t(dialog->SelectedRow())].Code;
        edCode->setText(code);
        // setText sends no textEdited, so Typed is called directly; it converts the case, writes
        // the data field, refreshes the name and sends CodeChanged, as for a typed code.
        Typed(code);
    }
    edCode->setFocus();
    return chosen;
}

bool TICustomSifra::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Show)
        UpdateLookupButton(this);
    if (watched == edCode) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // With a modifier held the keys go on to the edit, so Alt+F4 does not open the
            // look-up.
            if ((key->key() == Qt::Key_F4 || key->key() == Qt::Key_F2) && key->modifiers() == Qt::NoModifier) {
                EditSifrant();
                // True consumes the key, so the edit does not handle it as well; the focus and
                // show events pass on to their normal handling.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            Q_EMIT Exit();
        }
    }
    return QWidget::eventFilter(watched, event);
}
