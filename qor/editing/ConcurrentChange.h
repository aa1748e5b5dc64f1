#pragma once
// What the editors make of a save or delete that the single write path
// refused because another administrator changed the row in between: the
// message (who, when, the newer texts where they differ from the editor's)
// and the administrator's choice. Nothing is written from here.
#include "IErrors.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class TplPerObject;

namespace EditorTexts {
inline const QString cConflictChanged = QStringLiteral("Zapis je medtem spremenil %1.");
inline const QString cConflictDeleted = QStringLiteral("Zapis je medtem pobrisal %1.");
inline const QString cConflictDefinitionRow = QStringLiteral("Definicija parametra, SIFRA007 = %1.");
inline const QString cConflictValueRow = QStringLiteral("Vrednost parametra, SIFRA107 = %1.");
inline const QString cConflictNewerTexts = QStringLiteral("Novejša besedila v bazi:");
inline const QString cConflictSameTexts = QStringLiteral("Besedila v bazi se ne razlikujejo od vaših.");
inline const QString cConflictLongText = QStringLiteral(" ... (skupaj %1 znakov)");
inline const QString cConflictEditChoices = QStringLiteral(
    "Da: obdrži svoje spremembe; z naslednjim OK jih shranite čez novejši zapis.\r\n"
    "Ne: zavrzi svoje spremembe in pokaži novejši zapis.\r\n"
    "Prekliči: nadaljuj z urejanjem.");
inline const QString cConflictDeleteRefused =
    QStringLiteral("Brisanje je zavrnjeno, nič ni pobrisano. Seznam kaže novejše stanje.");
} // namespace EditorTexts

namespace ConflictRules {
// The editor's own text of a field by name (TboParamValue::cWholeTextField
// for the whole value text).
using TOwnText = std::function<QString(const QString& field)>;

// (caption, newer text) of each field the message compares, in the page's
// order, where the newer row differs from the editor's own text.
std::vector<std::pair<QString, QString>> DifferingFields(const EConcurrentChange& change, const TOwnText& own);

// The message: who and when, which row, the newer texts of the differing
// fields (a very long text shortened), then the choices of an edit or the
// refusal of a delete. Lines end in CR LF.
QString ConflictMessage(const EConcurrentChange& change, const std::vector<std::pair<QString, QString>>& differing,
                        bool deleting);

// The editor's own text of a field of an object (the whole text of a value).
QString OwnTextOf(TplPerObject& object, const QString& field);
} // namespace ConflictRules

enum class TConflictChoice {
    ReapplyOwnEdits,  // the newer row becomes the base, the edits stay for the next OK
    DropOwnEdits,     // the editor shows the newer row
    KeepEditing,      // nothing changes
};

// Shows the message of a refused save (Yes, No, Cancel; Cancel the default)
// and gives the administrator's choice.
TConflictChoice AskAboutConcurrentChange(const EConcurrentChange& change, const ConflictRules::TOwnText& own);

// Shows the message of a refused delete (OK). `objects` are the ones the
// delete wrote; the one whose row was changed gives the own texts.
void TellDeleteRefused(const EConcurrentChange& change, const std::vector<TplPerObject*>& objects);
