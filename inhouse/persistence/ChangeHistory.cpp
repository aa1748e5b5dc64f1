/*
 * Turns one write of a business object into a row of osys.QOR_HISTORY and reads such rows back.
 * Record sets the object's saved texts against its edited ones, lets ChangedColumns pick the
 * differences, adds the whole text for a class that has one, and stores the list as JSON. Read
 * takes the same path backwards through KindOfCode and FromJson. The old texts come from the
 * object itself, so Record has to run before the write makes the edited texts the saved ones.
 */
#include "ChangeHistory.h"

#include "DatabaseProvider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

namespace {

// SIFRAHIS is not among the columns, so the database has to supply it.
const char* const cSqlInsert =
    "insert into osys.QOR_HISTORY (TABLEHIS, KEY__HIS, KIND_HIS, USER_IPL, DATUMIPL, CHNG_HIS, NOTE_HIS)\n"
    "values (:T, :K, :C, :U, :W, :H, :N)";
// The order rests on SIFRAHIS growing with each insert, not on DATUMIPL, so two writes with the
// same time still have an order.
const char* const cSqlRead =
    "select SIFRAHIS, KIND_HIS, USER_IPL, DATUMIPL, CHNG_HIS, NOTE_HIS from osys.QOR_HISTORY\n"
    "where TABLEHIS = :T and KEY__HIS = :K\n"
    "order by SIFRAHIS desc";

// Parts of column names that stand for a password or its hash.
const char* const cSecretParts[] = {"PSWD", "PASSW", "PWD", "HASH", "GESL", "SECRET", "SALT"};

// Binds a null of type string for "", so the column holds NULL; toString in Read turns it back
// into "".
QVariant NullIfEmpty(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

} // namespace

bool ChangeHistory::IsSecretColumn(const QString& column)
{
    // One part anywhere in the name is enough: "UserPassword" becomes "USERPASSWORD" and matches
    // "PASSW".
    const QString upper = column.toUpper();
    for (const char* part : cSecretParts)
        if (upper.contains(QLatin1String(part)))
            return true;
    return false;
}

std::vector<ChangeHistory::TColumnChange> ChangeHistory::ChangedColumns(const TBoClassInfo& info, TChangeKind kind,
                                                                        const std::vector<QString>& saved,
                                                                        const std::vector<QString>& written)
{
    std::vector<TColumnChange> changes;
    const TFieldLayout& layout = *info.Layout;
    const THistoryInfo& history = info.History;
    for (int i = 0; i < layout.Count(); ++i) {
        const QString& name = layout.Name(i);
        // The key has its own place in KEY__HIS, and the parts of a whole text are covered by the
        // single entry that Record adds.
        if (!layout.At(i).Persisted || name.compare(info.KeyField, Qt::CaseInsensitive) == 0 ||
            history.Ignored.contains(name, Qt::CaseInsensitive) ||
            history.WholeTextParts.contains(name, Qt::CaseInsensitive) || IsSecretColumn(name))
            continue;
        // A delete writes the status alone; pending edits of other columns stay unsaved.
        if (kind == TChangeKind::Delete && name.compare(info.StatusField, Qt::CaseInsensitive) != 0)
            continue;
        // An insert compares with "" whatever `saved` holds, so a column left empty gives no entry
        // and a filled one gives "" as its old text.
        const QString& before = kind == TChangeKind::Insert ? QString() : saved[size_t(i)];
        const QString& after = written[size_t(i)];
        if (before != after)
            changes.push_back({name, before, after});
    }
    return changes;
}

QString ChangeHistory::ToJson(const std::vector<TColumnChange>& changes)
{
    QJsonArray array;
    // Each change is an array of three in fixed order, which FromJson relies on: a status going
    // from "1" to "0" in column S gives [["S","1","0"]].
    for (const TColumnChange& c : changes)
        array.append(QJsonArray{c.Column, c.Old, c.New});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<ChangeHistory::TColumnChange> ChangeHistory::FromJson(const QString& text)
{
    std::vector<TColumnChange> changes;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // A text that does not parse gives a null document, whose array is empty, so the loop does not
    // run. An item without exactly three elements is skipped alone and the others are kept.
    for (const QJsonValue& item : document.array()) {
        const QJsonArray triple = item.toArray();
        if (triple.size() == 3)
            changes.push_back({triple[0].toString(), triple[1].toString(), triple[2].toString()});
    }
    return changes;
}

QString ChangeHistory::KindCode(TChangeKind kind)
{
    switch (kind) {
    case TChangeKind::Insert: return "I";
    case TChangeKind::Delete: return "D";
    case TChangeKind::Update: break;
    }
    return "U";
}

TChangeKind ChangeHistory::KindOfCode(const QString& code)
{
    // The comparison is exact, so "i" or an empty code also reads as Update.
    return code == "I" ? TChangeKind::Insert : code == "D" ? TChangeKind::Delete : TChangeKind::Update;
}

void ChangeHistory::Record(TplDatabaseProvider& provider, TplPerObject& object, TChangeKind kind, const QString& who,
                           const QDateTime& when)
{
    const TBoClassInfo& info = object.ClassInfo();
    if (!info.History.Recorded)
        return;
    const int n = object.FieldCount();
    std::vector<QString> saved(static_cast<size_t>(n)), written(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        saved[size_t(i)] = object.SavedFieldText(i);
        written[size_t(i)] = object.FieldText(i);
    }
    std::vector<TColumnChange> changes = ChangedColumns(info, kind, saved, written);

    // The whole text is compared only when it may have changed: reading a
    // stored long text costs a statement.
    const THistoryInfo& history = info.History;
    if (!history.WholeText.isEmpty() && kind != TChangeKind::Delete) {
        bool touched = kind == TChangeKind::Insert || object.WholeTextChanged();
        for (const QString& part : history.WholeTextParts) {
            const int i = object.FieldIndex(part);
            // Every name in WholeTextParts must be a field of the layout: FieldIndex gives -1 for
            // an unknown one, and the index is used unchecked.
            touched = touched || saved[size_t(i)] != written[size_t(i)];
        }
        if (touched) {
            const QString before = kind == TChangeKind::Insert ? QString() : object.StoredWholeText();
            const QString after = object.WholeText();
            // Touched is not yet changed: a text edited and then put back to its stored wording
            // leaves no entry.
            if (before != after)
                changes.push_back({history.WholeText, before, after});
        }
    }
    if (changes.empty())
        return;
    // KeyText must already give the row's final key here, so an insert can be recorded only after
    // its key is set. The note is cut to its first 300 characters, and an empty one is stored as
    // NULL.
    provider.Execute(cSqlInsert, {{":T", info.Table},
                                  {":K", object.KeyText()},
                                  {":C", KindCode(kind)},
                                  {":U", NullIfEmpty(who)},
                                  {":W", provider.Dialect().DateTimeToDb(when)},
                                  {":H", ToJson(changes)},
                                  {":N", NullIfEmpty(object.HistoryNote().left(300))}});
}

std::vector<ChangeHistory::TEntry> ChangeHistory::Read(TplDatabaseProvider& provider, const QString& table,
                                                       const QString& key)
{
    std::vector<TEntry> entries;
    // The positions 0 to 5 follow the select list of cSqlRead and must change with it. Table and
    // key are not selected, as they are the same for every row, and are copied from the arguments.
    provider.Execute(cSqlRead, {{":T", table}, {":K", key}}, [&](const QSqlQuery& q) {
        TEntry e;
        e.Id = q.value(0).toLongLong();
        e.Table = table;
        e.Key = key;
        e.Kind = KindOfCode(q.value(1).toString());
        e.Who = q.value(2).toString();
        e.When = provider.Dialect().DateTimeFromDb(q.value(3));
        e.Changes = FromJson(q.value(4).toString());
        e.Note = q.value(5).toString();
        entries.push_back(std::move(e));
    });
    return entries;
}
