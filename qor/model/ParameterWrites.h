#pragma once
// The writes of a parameter that span rows: a definition with its values, a
// value with the checks that hold across the values of its parameter. Each
// runs in one transaction on the rows as stored (read inside it, never the
// rows a list shows), locks the parameter's definition first so that the
// checks of two connections cannot interleave, and writes nothing when a
// check fails. The editors and the history's take-back go through them.
#include <QString>
#include <QVariant>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class TplDatabaseProvider;
class TplPerObject;
class TboParamDefinition;
class TPlBoList;

namespace ParameterTexts {
inline const QString cInvalidChoice = QStringLiteral("Neveljavna izbira glede na najvišjo možno odvisnost parametra!");
inline const QString cDefaultExists = QStringLiteral("Privzeta vrednost za parameter že obstaja!");
inline const QString cFieldEmpty = QStringLiteral("Polje '%1' ne sme biti prazno!");
// A value whose definition is deleted or is filed under another class and attribute.
inline const QString cNoActiveDefinition =
    QStringLiteral("Vrednost ne pripada aktivni definiciji parametra z istim razredom in atributom!");
// A definition whose mask would fall below the masks of its active values.
inline const QString cValuesAboveMask =
    QStringLiteral("Odvisnosti nekaterih vrednosti niso v skladu z najvišjo možno odvisnostjo parametra!");
} // namespace ParameterTexts

namespace ParameterWrites {

// The edited value's columns the duplicate search compares.
struct TValueKey {
    QString ATTR_007, CLASS007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007;
    QString SIFRA107;  // "" for a new value
    static TValueKey Of(const TplPerObject& value);
};
// The duplicate search: SQL text and its bound values. Positions of the mask
// that are "0" ask for null columns.
std::pair<QString, std::vector<std::pair<QString, QVariant>>> DuplicateValueQuery(const TValueKey& key);

// The warning for the first duplicate found.
QString DuplicateWarningText(const QString& SIFRA107, const QString& VAL1_107, const QString& CONT_107,
                             const QString& rowSIFRA007, const QString& editedSIFRA007);

// The first active value with the same parameter and environment.
struct TDuplicate {
    QString SIFRA107, VAL1_107, CONT_107, SIFRA007;
};
std::optional<TDuplicate> FindDuplicate(TplDatabaseProvider& provider, const TValueKey& key);

// An active value of a definition as stored.
struct TStoredValue {
    qint64 Key = 0;
    qint64 Version = 0;
    QString Mask;
    bool operator==(const TStoredValue&) const = default;
};
using TStoredValues = std::vector<TStoredValue>;  // by key
TStoredValues StoredValuesOf(TplDatabaseProvider& provider, qint64 SIFRA007);

// Locks the definition's row for the transaction under way (see TSqlDialect::LockRows).
void LockDefinition(TplDatabaseProvider& provider, qint64 SIFRA007);

// Saves the definition and its active values in one transaction: the values
// as stored must be exactly `seen` (a value added, changed or deleted since
// raises EConcurrentChange for its row, nothing written); each gets the
// definition's class and attribute, written only where that changes a
// column; the values with keys in `remove` are deleted. The definition is
// written when it was edited. A failure leaves the definition as it was.
void SaveDefinitionWithValues(TboParamDefinition& definition, const TStoredValues& seen,
                              const std::set<qint64>& remove = {});
// Deletes the definition and every active value it has as stored, in one
// transaction; the values must be the ones `seen` (as for a save).
void DeleteDefinitionWithValues(TplPerObject& definition, const TStoredValues& seen);
// Deletes every stored active value of the definition but its defaults
// ("0000"), in one transaction, the values checked against `seen`; gives how many were deleted.
int DeleteValuesButDefault(TplPerObject& definition, const TStoredValues& seen);
// The definition's active values a value list read (its filter aside), as a
// delete from the list has seen them.
TStoredValues ListedValuesOf(const TPlBoList& values, qint64 SIFRA007);

// What a value write met inside its transaction.
struct TValueCheck {
    std::optional<TDuplicate> Duplicate;
    QString Refusal;  // a rule the value breaks (not a duplicate), "" when none
    bool Passed() const { return !Duplicate && Refusal.isEmpty(); }
};
// Saves an edited or new value in one transaction after checking, inside it,
// that no active value of its parameter has the same environment and that
// the value's definition holds it. With `opened` (the definition as the
// editor opened it) a definition changed since in class, attribute, mask or
// status raises EConcurrentChange for the definition's row; without it the
// value's own definition (SIFRA007) must be active with the value's class and
// attribute and a mask at least the value's. Nothing is written unless every
// check passes; a failure leaves the value as it was.
TValueCheck SaveValue(TplPerObject& value, const TplPerObject* opened = nullptr);
// Whether the parameter has an active default ("0000") other than the value `exceptKey` ("" for none).
bool ActiveDefaultExists(TplDatabaseProvider& provider, const QString& CLASS007, const QString& ATTR_007,
                         const QString& exceptKey);

} // namespace ParameterWrites
