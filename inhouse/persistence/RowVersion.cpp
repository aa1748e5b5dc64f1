// The row version of the single write path: the update's condition, the
// read of a row that a refused write met, and taking that newer row as the
// object's base.
#include "BusinessObjects.h"

#include "DatabaseProvider.h"
#include "IErrors.h"
#include "ValueText.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("BusinessObjects", text); }
} // namespace

// Builds the phrase that RaiseRowNotWritten puts into its message. User "U1" with name "N1" and
// time "T1" gives "uporabnik U1 - N1 (T1)". Without a user code the name is left out even if it is
// known, but the time still follows.
QString BoText::ChangedBy(const EConcurrentChange::TRow& row)
{
    QString who = row.ChangedBy.isEmpty() ? Tr("drug uporabnik") : Tr("uporabnik %1").arg(row.ChangedBy);
    if (!row.ChangedBy.isEmpty() && !row.ChangedByName.isEmpty() && row.ChangedByName != row.ChangedBy)
        who += " - " + row.ChangedByName;
    if (!row.ChangedAt.isEmpty())
        who += " (" + row.ChangedAt + ")";
    return who;
}

QString TplPerObject::WriteCondition(std::vector<std::pair<QString, QVariant>>& binds) const
{
    // The key is bound from the saved state, so an edited key cannot redirect the update.
    const QString savedKey = FSaved[size_t(FieldIndex(FInfo.KeyField))];
    // A generated key is bound as a number, any other key as text.
    binds.emplace_back(":KEY_", FInfo.KeyGenerated ? QVariant(savedKey.toLongLong()) : QVariant(savedKey));
    if (FInfo.VersionField.isEmpty())
        return FInfo.KeyField + " = :KEY_";
    // The row as this object read it: a row written since then is left alone.
    binds.emplace_back(":VER_", FSaved[size_t(FieldIndex(FInfo.VersionField))].toLongLong());
    // With saved version 4 and a row that has since reached 5, the condition matches no row, so
    // the update changes nothing instead of overwriting the newer data.
    return FInfo.KeyField + " = :KEY_ and " + FInfo.VersionField + " = :VER_";
}

// Never returns normally: a missing row raises EDatabaseError, an existing one EConcurrentChange
// with its present content.
void TplPerObject::RaiseRowNotWritten(TplDatabaseProvider& p, const QString& keyText) const
{
    // Read inside the refused write's transaction: what the row holds now.
    const std::vector<QString> row = ReadStoredRow(p, keyText);
    if (row.empty())
        throw EDatabaseError(Tr("Zapisa %1 = %2 v bazi ni več.").arg(FInfo.KeyField, keyText));
    const TFieldLayout& layout = Layout();
    // A column that the layout lacks reads as empty text, so index -1 never reaches the row.
    const auto cell = [&](const QString& name) {
        const int i = layout.IndexOf(name);
        return i < 0 ? QString() : row[size_t(i)];
    };
    EConcurrentChange::TRow newer;
    newer.Table = FInfo.Table;
    newer.KeyField = FInfo.KeyField;
    newer.Key = keyText;
    if (FInfo.Audit != TAuditKind::None) {
        const bool inRow = FInfo.Audit == TAuditKind::InRow;
        newer.ChangedBy = cell(inRow ? "USER_IPL" : "CA_USER_IPL");
        newer.ChangedByName = cell("UPDATEDBYUSER");
        newer.ChangedAt = cell(inRow ? "DATUMIPL" : "CA_DATUMIPL");
    }
    // A logically deleted row still exists and so passes the check for an empty row; only its
    // status "0" tells it from a changed one.
    newer.Deleted = !FInfo.StatusField.isEmpty() && cell(FInfo.StatusField) == "0";
    for (int i = 0; i < layout.Count(); ++i)
        newer.Fields.push_back({layout.Name(i), row[size_t(i)]});
    // Must run before the throw, which moves the collected fields into the exception.
    ExtraNewerTexts(p, row, newer.Fields);
    const QString text = (newer.Deleted ? Tr("Zapis %1 = %2 je medtem pobrisal %3; sprememba ni shranjena.")
                                        : Tr("Zapis %1 = %2 je medtem spremenil %3; sprememba ni shranjena."))
                             .arg(FInfo.KeyField, keyText, BoText::ChangedBy(newer));
    throw EConcurrentChange(text, std::move(newer));
}

// Compares versions without writing. A new object or a class without a version field passes
// unchecked.
void TplPerObject::CheckStoredVersion() const
{
    if (FNew || FInfo.VersionField.isEmpty())
        return;
    const QString keyText = FSaved[size_t(FieldIndex(FInfo.KeyField))];
    const QVariant key = FInfo.KeyGenerated ? QVariant(keyText.toLongLong()) : QVariant(keyText);
    QString stored;
    bool found = false;
    Provider().Execute("select " + FInfo.VersionField + " from " + FInfo.Table + " where " + FInfo.KeyField + " = :KEY_",
                       {{":KEY_", key}}, [&](const QSqlQuery& q) {
                           found = true;
                           stored = q.value(0).toString();
                       });
    // A missing row and a differing version both end here; RaiseRowNotWritten reads the row again
    // and tells them apart.
    if (!found || stored != FSaved[size_t(FieldIndex(FInfo.VersionField))])
        RaiseRowNotWritten(Provider(), keyText);
}

// Compares nothing itself, so the caller must already know that the write was refused.
void TplPerObject::RaiseStoredRowChanged() const
{
    RaiseRowNotWritten(Provider(), FSaved[size_t(FieldIndex(FInfo.KeyField))]);
}

// Compares with the saved key, so an edited key still finds its own row; a new object matches
// none.
bool TplPerObject::IsRowOf(const EConcurrentChange& change) const
{
    return !FNew && change.Row().Table == FInfo.Table &&
           change.Row().Key == FSaved[size_t(FieldIndex(FInfo.KeyField))];
}

void TplPerObject::TakeNewerBase(const EConcurrentChange& change)
{
    TakeNewer(change, true);
}

void TplPerObject::TakeNewerRow(const EConcurrentChange& change)
{
    TakeNewer(change, false);
}

// Merges field by field. With saved "A", own edit "B" and newer "C", keepEdits leaves the value
// "B" over the saved "C"; an unedited "A" becomes "C" in both. An unedited version field moves on
// likewise, so the next WriteCondition binds the newer version.
void TplPerObject::TakeNewer(const EConcurrentChange& change, bool keepEdits)
{
    if (!IsRowOf(change))
        throw EIError(Tr("Novejši zapis %1 = %2 ni zapis objekta %3.")
                          .arg(change.Row().KeyField, change.Row().Key, FInfo.ClassName));
    for (int i = 0; i < FieldCount(); ++i) {
        const QString& name = Layout().Name(i);
        if (!change.Has(name))
            continue;
        const QString newer = change.Text(name);
        // A field this object did not edit follows the newer row.
        if (!keepEdits || FValues[size_t(i)] == FSaved[size_t(i)])
            FValues[size_t(i)] = newer;
        // Must follow the comparison above, which needs the old saved text to recognise an edit.
        FSaved[size_t(i)] = newer;
    }
    // Runs after the loop because it may have to replace field values that the loop has just
    // taken.
    ExtraTakeNewer(change, keepEdits);
    Changed();
}

void TboParamValue::ExtraNewerTexts(TplDatabaseProvider& provider, const std::vector<QString>& row,
                                   std::vector<EConcurrentChange::TField>& texts) const
{
    // The index is not checked here, so the layout must contain each column named below.
    const auto cell = [&](const char* name) { return row[size_t(FieldIndex(name))]; };
    texts.push_back({cWholeTextField, ValueText::Read(provider, cell("SIFRA107").toLongLong(), cell("VAL1_107"),
                                                      cell("CONT_107"))});
}

void TboParamValue::ExtraTakeNewer(const EConcurrentChange& change, bool keepEdits)
{
    // The stored text is now the newer row's.
    FStoredText = change.Text(cWholeTextField);
    // A change without the whole text leaves the stored text marked as unknown, not as known to be
    // empty.
    FStoredTextKnown = change.Has(cWholeTextField);
    if (keepEdits && FTextChanged) {
        // The own text stays; its first part and mark follow it, not the newer row.
        const auto [first, rest] = ValueText::Split(FText);
        SetFieldText("CONT_107", rest.isEmpty() ? QString() : QString(ValueText::cContinues));
        // If only the part beyond VAL1_107 was edited, the loop in TakeNewer saw this field as
        // unedited and took the newer first part; this puts the own one back.
        SetFieldText("VAL1_107", first);
        return;
    }
    // Without an own edit to keep, the newer text replaces the object's text.
    FText = change.Text(cWholeTextField);
    FTextLoaded = change.Has(cWholeTextField);
    FTextChanged = false;
}
