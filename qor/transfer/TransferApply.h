#pragma once
// Carrying out an import plan: one transaction through the business objects'
// single write path, so every row is written with its row version as planned
// and every change is recorded in the change history with the import's note.
// All or nothing. Every write of the import is here, in one place.
#include "TransferPlan.h"

#include <QString>

class TplDatabaseProvider;

namespace Qor::Transfer {

struct TApplyResult {
    int Inserted = 0;
    int Updated = 0;
    int Deleted = 0;
    int Total() const { return Inserted + Updated + Deleted; }
};

namespace ApplyTexts {
inline const QString cChangedMeanwhile = QStringLiteral(
    "Parametre v ciljni bazi je medtem spremenil %1. Uvoz je zavrnjen, nič ni zapisano; pripravite nov načrt.");
inline const QString cPlanHasErrors = QStringLiteral("Načrt uvoza ima napake; nič ni zapisano.");
inline const QString cNote = QStringLiteral("uvoz iz %1");
} // namespace ApplyTexts

// The history note of an import of the named file (its name without folders).
QString ImportNote(const QString& filePath);

// Writes what the plan says (new, changed and deleted rows; nothing for the
// rest) in one transaction. Raises EValidationError for a plan with errors and
// EConcurrentChange when the target's parameters were written since `target`
// was read (by anyone, through any row); nothing is written then.
TApplyResult ApplyPlan(TplDatabaseProvider& provider, const TContent& file, const TTarget& target, const TPlan& plan,
                       const QString& note);

} // namespace Qor::Transfer
