#pragma once
// The editors' rules without widgets: checklist filling, length counters,
// the class combo's spelling, the duplicate search and its warning, the
// environment dialog's checks and where the value cursor goes after a delete.
#include "ParameterWrites.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace EditorTexts {
inline const QString cInconsistentValuesQuestion = QStringLiteral(
    "Odvisnosti nekaterih vrednosti niso v skladu z\rnajvišjo možno odvisnostjo parametra.\rNaj pobrišem nekonsistentne vrednosti?");
inline const QString cDefinitionChanged = QStringLiteral("Definicija je bila spremenjena!\r\nAli jo želite shraniti?");
inline const QString cDeleteDefinition = QStringLiteral(
    "Brisanje definicije zahteva tudi odstranitev vseh vrednosti za parameter!\r\nAli ste prepričani, da želite nadaljevati?");
inline const QString cValueChanged = QStringLiteral("Vrednost je bila spremenjena!\r\nAli jo želite shraniti?");
using ParameterTexts::cDefaultExists;
using ParameterTexts::cInvalidChoice;
using ParameterTexts::cFieldEmpty;
inline const QString cDeleteValue = QStringLiteral("Pobrišem vrednost ?");
inline const QString cDeleteAllValues = QStringLiteral("Pobrišem vse vrednosti, \r\nrazen privzete (odvisnost 0000) ?");
inline const QString cDefinitionDeleted =
    QStringLiteral("               !!! Definicija parametra je BRISANA, zato je ni dovoljeno shraniti !!!");
inline const QString cValueDeleted =
    QStringLiteral("               !!! Vrednost parametra je BRISANA, zato je ni dovoljeno shraniti !!!");
inline const QString cInconsistentDefinition = QStringLiteral("Nekonsistentna definicija:  SIFRA007 = ");
inline const QString cContextFieldEmpty = QStringLiteral("Polje %1 ne sme biti prazno!");
inline const QString cUnknownWorkingUnit = QStringLiteral("Šifra delovne enote ne obstaja!");
inline const QString cLookupUsersCaption = QStringLiteral("Seznam uporabnikov");
inline const QString cLookupUsersWindowCode = QStringLiteral("WUD04");
} // namespace EditorTexts

namespace EditorRules {

// The checklist as FillDependencyChecklist leaves it: item i is checked where
// the mask has "1" and enabled where the mask or the allowing mask has "1".
// Filling stops at the first position the mask does not have; the items
// after it keep their state.
struct TChecklist {
    std::array<bool, 4> Checked{};
    std::array<bool, 4> Enabled{};
};
TChecklist FillDependencyChecklist(const TChecklist& previous, const QString& mask, const QString& allowing);

// "0000" with "1" at each checked position.
QString MaskOfChecks(const std::array<bool, 4>& checked);

// The counter beside an edit of at most `maxLength` characters holding `length`.
QString MaxCharsLabelText(int length, int maxLength);

// The item that equals the text ignoring case, or -1.
int MatchingItemIgnoringCase(const QStringList& items, const QString& text);

// The organisation combo's items: 0 "<nedoločen>", 1 "Working Unit" ("U"),
// 2 "Organization Node" ("N").
int OrganisationItemOfType(const QString& TIP__X31);
QString OrganisationTypeOfItem(int item);

// The duplicate search and its warning are the parameter writes' own.
using ParameterWrites::DuplicateValueQuery;
using ParameterWrites::DuplicateWarningText;
using ParameterWrites::TValueKey;

// The environment dialog's first empty field ("Uporabnik", "Delovna enota",
// "Postaja", "Aplikacija"), or none.
std::optional<QString> FirstEmptyContextField(const QString& user, const QString& workingUnit,
                                              const QString& workstation, const QString& application);

// After deleting the value at `current` of `count`: the row whose value the
// cursor returns to (the next one, or the previous one for the last), none
// for a list of one.
std::optional<int> NeighbourAfterDelete(int current, int count);

// Whether a position of a mask is "1" (positions 0 to 3).
inline bool MaskHas(const QString& mask, int position)
{
    return position >= 0 && position < mask.size() && mask.at(position) == u'1';
}

} // namespace EditorRules
