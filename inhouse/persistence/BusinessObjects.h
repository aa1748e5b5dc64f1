#pragma once
// Business objects: one row of a table with an edit buffer. Fields are read
// and written by name as text; "" stands for null both ways. Every write of
// an object (insert, update, logical delete) passes through TplPerObject::Write,
// the one place where the change history (ChangeHistory.h) records it.
#include "IErrors.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QHash>
#include <functional>
#include <memory>
#include <algorithm>
#include <vector>

class TplDatabaseProvider;
class TplDataSet;
class TPlCustomBoList;
class TplPerObject;

// Whoever holds an object or a list: a form, a dialog, a list, a service.
// Only its address matters.
using TOwner = const void*;

// The holds on a shared object: each owner holds it once per AddHolder; the
// object is freed when the last hold ends.
class THolders {
public:
    void Add(TOwner owner) { FOwners.push_back(owner); }
    // Ends one hold of owner; true when that was the last hold of anyone.
    bool Release(TOwner owner)
    {
        const auto it = std::find(FOwners.begin(), FOwners.end(), owner);
        if (it == FOwners.end())
            return false;
        FOwners.erase(it);
        return FOwners.empty();
    }
    bool Has(TOwner owner) const { return std::find(FOwners.begin(), FOwners.end(), owner) != FOwners.end(); }
    int Count() const { return int(FOwners.size()); }

private:
    std::vector<TOwner> FOwners;
};

enum class TFieldKind {
    Text,
    Integer,   // sorts as a number
    DateTime,  // shown (and filtered) as "DD.MM.YYYY HH:NN"
};

struct TFieldDef {
    QString Name;
    TFieldKind Kind = TFieldKind::Text;
    bool Persisted = false;  // a column of the object's table that saving writes
    QString SortBy;          // the field that ordering by this one really uses ("" itself)
};

class TFieldLayout {
public:
    explicit TFieldLayout(std::vector<TFieldDef> fields);
    int Count() const { return int(FFields.size()); }
    const TFieldDef& At(int index) const { return FFields[size_t(index)]; }
    const QString& Name(int index) const { return FFields[size_t(index)].Name; }
    // -1 when there is none; names are matched without regard to case.
    int IndexOf(const QString& name) const;
    // The column that ordering by column `index` sorts by.
    int SortIndex(int index) const { return FSortIndex[size_t(index)]; }
    QStringList Names() const;

private:
    std::vector<TFieldDef> FFields;
    QHash<QString, int> FIndex;
    std::vector<int> FSortIndex;
};

enum class TAuditKind {
    None,
    InRow,       // USER_IPL and DATUMIPL columns of the row itself
    ValueTable,  // osys.PR107AUD, shown as CA_USER_IPL, CA_DATUMIPL, CA_DATUMIPL_SORT
};

// The three writes of a business object.
enum class TChangeKind { Insert, Update, Delete };

// What the change history records of a class's writes (ChangeHistory.h).
struct THistoryInfo {
    bool Recorded = false;
    // Persisted columns whose change alone is no change worth a record (who and when).
    QStringList Ignored;
    // A text the object spreads over several columns is recorded whole under
    // this name; its part columns are not recorded ("" when there is none).
    QString WholeText;
    QStringList WholeTextParts;
};

// What the generic reading and writing needs to know of a business class.
struct TBoClassInfo {
    QString ClassName;
    QString Table;          // "osys.KA007PAR"
    QString KeyField;       // "SIFRA007"
    bool KeyGenerated = true;
    QString StatusField;    // "" when the table has no status
    TAuditKind Audit = TAuditKind::None;
    // An integer column that every update and logical delete checks and
    // increments, so that a write never overwrites a row changed since it was
    // read; "" when the table keeps none.
    QString VersionField;
    bool ReadOnly = false;  // the program never writes these rows
    std::shared_ptr<const TFieldLayout> Layout;
    // The list query: head + where text + "\n)" + status condition + tail.
    QString SelectHead;
    QString SelectTail;
    // Creates an empty object of the class for a row (a row may decide the class).
    std::function<TplPerObject*(TplDatabaseProvider*, const QString* cells)> Create;
    THistoryInfo History;

    // The select text for a where text; the where text may end in a line comment.
    QString SelectText(const QString& where, bool showDeleted) const;
};

class TplPerObject {
public:
    TplPerObject(const TBoClassInfo& info, TplDatabaseProvider* provider);
    virtual ~TplPerObject();
    TplPerObject(const TplPerObject&) = delete;
    TplPerObject& operator=(const TplPerObject&) = delete;

    const TBoClassInfo& ClassInfo() const { return FInfo; }
    const TFieldLayout& Layout() const { return *FInfo.Layout; }
    TplDatabaseProvider& Provider() const;

    int FieldCount() const { return Layout().Count(); }
    int FieldIndex(const QString& name) const { return Layout().IndexOf(name); }
    // The field's current (edited) text; raises EIError for an unknown name.
    QString GetFieldText(const QString& name) const;
    const QString& FieldText(int index) const { return FValues[size_t(index)]; }
    // Changes the edit buffer; bound data-aware controls show the new text.
    void SetFieldText(const QString& name, const QString& text);
    void SetFieldText(int index, const QString& text);

    // The key as text and as a number (-1 while new or for a text key).
    QString KeyText() const;
    qint64 Key() const;

    // Insert of a new object or update of an existing one, in one transaction.
    // Records who and when. A new object gets its key and is no longer new.
    void SaveData();
    // Re-reads the saved row (with its list-only columns).
    virtual void RefreshAfterSave();
    // Logical deletion: the status becomes "0", the row stays.
    void DeleteObject();
    // Drops unsaved edits.
    void CancelData();
    bool IsModified() const;
    bool IsNewObject() const { return FNew; }
    // True after the save of an object that was new before it.
    bool GetUsedToBeNewObject() const { return FUsedToBeNew; }

    // A one-row dataset of the object for the editors' data-aware controls.
    TplDataSet* GetDataSet();

    // Holders: an object lives while anyone holds it.
    void AddHolder(TOwner owner);
    // The owner's hold ends; with no holder left the object is freed.
    void ReleaseBy(TOwner owner);
    bool IsHeldBy(TOwner owner) const;
    int HolderCount() const { return FHolders.Count(); }

    // The whole state of the object (edits, saved state, new or not), to put
    // back when an outer transaction that wrote it is rolled back.
    struct TState {
        std::vector<QString> Values;
        std::vector<QString> Saved;
        bool New = true;
        bool UsedToBeNew = false;
        QString ExtraText;
        bool ExtraFlags[2] = {false, false};
    };
    TState GetState() const;
    void RestoreState(const TState& state);

    // The field as read or last saved, under any pending edit.
    const QString& SavedFieldText(int index) const { return FSaved[size_t(index)]; }
    // The class's whole text (THistoryInfo::WholeText): as the database holds
    // it before the write under way, as written, and whether it was edited.
    virtual QString StoredWholeText() { return {}; }
    virtual QString WholeText() { return {}; }
    virtual bool WholeTextChanged() const { return false; }
    virtual void SetWholeText(const QString&) {}

    // After an update or delete was refused with EConcurrentChange for this
    // object's row: the newer row becomes the saved state. TakeNewerBase keeps
    // the fields this object edited (the next save writes them over the newer
    // row) and takes the newer texts of the others; TakeNewerRow drops the edits.
    bool IsRowOf(const EConcurrentChange& change) const;
    // Inside a write's transaction: raises EConcurrentChange (or EDatabaseError
    // for a row that is gone) when the stored row's version is not the one
    // this object read; writes nothing.
    void CheckStoredVersion() const;
    // Raises EConcurrentChange with the stored row's texts, as a refused write of this object would.
    [[noreturn]] void RaiseStoredRowChanged() const;
    void TakeNewerBase(const EConcurrentChange& change);
    void TakeNewerRow(const EConcurrentChange& change);

    // Where this object's writes come from, recorded with them in the change
    // history (an import names its file); "" for the editors.
    void SetHistoryNote(const QString& note) { FHistoryNote = note; }
    const QString& HistoryNote() const { return FHistoryNote; }

    // Loads a stored row (cells in layout order) as the saved state.
    void LoadRow(const QString* cells);
    // Sets a field as if it had been loaded: not a pending edit.
    void SetLoadedField(int index, const QString& text);

protected:
    // Hooks of the single write routine, inside its transaction.
    virtual void AfterWrite(TplDatabaseProvider& provider, qint64 key, bool inserted) {}
    virtual bool ExtraModified() const { return false; }
    virtual void ExtraCancel() {}
    virtual void ExtraSaved() {}
    virtual void ExtraLoaded() {}
    virtual void ExtraGetState(TState&) const {}
    virtual void ExtraRestoreState(const TState&) {}
    // Texts beyond the row's columns that a refused write reports (the row
    // exists; its cells are in layout order).
    virtual void ExtraNewerTexts(TplDatabaseProvider&, const std::vector<QString>& /*row*/,
                                 std::vector<EConcurrentChange::TField>& /*texts*/) const {}
    // The newer row became the saved state; with keepEdits the object's own
    // edits stay.
    virtual void ExtraTakeNewer(const EConcurrentChange&, bool /*keepEdits*/) {}
    void Changed();

private:
    friend class TPlCustomBoList;
    using TWrite = TChangeKind;
    void Write(TWrite kind);
    void BindField(std::vector<std::pair<QString, QVariant>>& binds, int index) const;
    // The stored row of a key with its list-only columns; empty when there is none.
    std::vector<QString> ReadStoredRow(TplDatabaseProvider& provider, const QString& keyText) const;
    // The update's where clause: the saved key, and the version as read when the table keeps one.
    QString WriteCondition(std::vector<std::pair<QString, QVariant>>& binds) const;
    // The update hit no row: raises EConcurrentChange when the row is there, EDatabaseError when it is gone.
    [[noreturn]] void RaiseRowNotWritten(TplDatabaseProvider& provider, const QString& keyText) const;
    void TakeNewer(const EConcurrentChange& change, bool keepEdits);
    void AttachList(TPlCustomBoList* list);
    void DetachList(TPlCustomBoList* list);

    const TBoClassInfo& FInfo;
    TplDatabaseProvider* FProvider;
    std::vector<QString> FValues;
    std::vector<QString> FSaved;
    bool FNew = true;
    bool FUsedToBeNew = false;
    QDateTime FWriteTime;
    THolders FHolders;
    std::vector<TPlCustomBoList*> FLists;
    std::unique_ptr<TplDataSet> FDataSet;
    QString FHistoryNote;
};

// A parameter definition (osys.KA007PAR).
class TboParamDefinition : public TplPerObject {
public:
    explicit TboParamDefinition(TplDatabaseProvider* provider) : TplPerObject(Info(), provider) {}
    static const TBoClassInfo& Info();
    // Distinct SIFRA007 among the definitions (deleted ones too) with this
    // CLASS007 and ATTR_007. It comes with the list query, so grids may call
    // it per cell.
    int GetCountDistinctSIFRA007();
    static constexpr const char* cCountField = "COUNTDISTINCTSIFRA007";
};

// A parameter value (osys.PR107PAR); its text may be longer than VAL1_107.
class TboParamValue : public TplPerObject {
public:
    explicit TboParamValue(TplDatabaseProvider* provider) : TplPerObject(Info(), provider) {}
    static const TBoClassInfo& Info();
    // The whole value text.
    QString GetParamValue();
    // The name under which a refused write reports the row's whole value text.
    static constexpr const char* cWholeTextField = "PARAMVALUE";
    void SetParamValue(const QString& text);

    QString StoredWholeText() override;
    QString WholeText() override { return GetParamValue(); }
    bool WholeTextChanged() const override { return FTextChanged; }
    void SetWholeText(const QString& text) override { SetParamValue(text); }

protected:
    // A class of its own over the same table (another class description).
    TboParamValue(const TBoClassInfo& info, TplDatabaseProvider* provider) : TplPerObject(info, provider) {}
    void AfterWrite(TplDatabaseProvider& provider, qint64 key, bool inserted) override;
    bool ExtraModified() const override { return FTextChanged; }
    void ExtraCancel() override;
    void ExtraSaved() override
    {
        FTextChanged = false;
        FStoredTextKnown = false;
    }
    void ExtraLoaded() override;
    void ExtraGetState(TState& state) const override;
    void ExtraRestoreState(const TState& state) override;
    void ExtraNewerTexts(TplDatabaseProvider& provider, const std::vector<QString>& row,
                         std::vector<EConcurrentChange::TField>& texts) const override;
    void ExtraTakeNewer(const EConcurrentChange& change, bool keepEdits) override;

private:
    QString FText;
    bool FTextLoaded = false;
    bool FTextChanged = false;
    // The text as read, kept when the first edit replaces it, so the history
    // need not read it again; forgotten whenever the saved row changes.
    QString FStoredText;
    bool FStoredTextKnown = false;
};

// A user (osys.ISEC_USERS). Read only; the password hash is never read.
class TboCUser : public TplPerObject {
public:
    explicit TboCUser(TplDatabaseProvider* provider) : TplPerObject(Info(), provider) {}
    static const TBoClassInfo& Info();
};

// A working unit (osys.PR131SP0): SIFRA131, NAME_131, SIFRA031 (its organisation node).
class TboWorkingUnit : public TplPerObject {
public:
    explicit TboWorkingUnit(TplDatabaseProvider* provider) : TplPerObject(Info(), provider) {}
    static const TBoClassInfo& Info();
};

// A person or group of the social register (osys.KR101SOC).
class TboSoc : public TplPerObject {
public:
    explicit TboSoc(TplDatabaseProvider* provider) : TplPerObject(Info(), provider) {}
    static const TBoClassInfo& Info();
    static constexpr const char* cKindGroup = "G";
};

// A patient group: a TboSoc whose TIP__101 is "G".
class TboPatientGroup : public TboSoc {
public:
    using TboSoc::TboSoc;
};

// An additional element of reports (osys.KA008DOD), e.g. an age interval bound.
class TboCAdditionalElement : public TplPerObject {
public:
    explicit TboCAdditionalElement(TplDatabaseProvider* provider) : TplPerObject(Info(), provider) {}
    static const TBoClassInfo& Info();
};

// Objects written inside one transaction: their states are kept before the
// first write, and Restore puts them all back when the transaction failed, so
// no object believes in a write that was rolled back.
class TplObjectStates {
public:
    // Keeps the object's state unless it is kept already.
    void Keep(TplPerObject* object);
    void Restore();

private:
    std::vector<std::pair<TplPerObject*, TplPerObject::TState>> FStates;
};

namespace BoText {
// "yyyy-MM-dd HH:mm:ss" (what the list queries give) to "dd.MM.yyyy HH:mm".
QString DisplayDateTime(const QString& stored);
QString DisplayDateTime(const QDateTime& value);
// Who wrote a row last and when: "uporabnik JNOVAK - Janez Novak (16.12.2026 23:40)";
// "drug uporabnik" when the row does not say.
QString ChangedBy(const EConcurrentChange::TRow& row);
} // namespace BoText
