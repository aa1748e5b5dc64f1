#pragma once
// The plan of an import: what the file would change in the target, decided
// before anything is written. Definitions match by class and attribute,
// values by their parameter and whole environment (the duplicate search's
// key). Errors stop the import; warnings need a confirmation.
#include "TransferFile.h"
#include "TransferStore.h"

#include <QString>
#include <vector>

namespace Qor::Transfer {

enum class TItemKind {
    New,           // in the file only: inserted
    Changed,       // in both, different: updated
    Unchanged,     // in both, the same
    OnlyInTarget,  // in the target only: left alone
    Deleted,       // in the target only, deleted logically (mirror)
    Refused,       // the file cannot be imported (not an export, cut short)
};

enum class TSeverity { None, Warning, Error };

// What the plan finds wrong or worth a look about an item: bit numbers, in
// the order the item's message tells them.
namespace Finding {
enum : int {
    EmptyKey, BadDefinitionMask, DuplicateDefinition, DuplicateTargetDefinition, MaskLowered,
    BadValueMask, MaskExceeds,
    Column,  // two bits for each of cGovernedColumns: the field missing, the field not allowed
    UnknownUser = Column + 10, BadOrgType, UnknownUnit, UnknownNode,
    Repeated,  // the file's second value of an environment (a second default)
    DuplicateInTarget, ChangesApplying, TargetMaskExceeds, SecondDefault,
};
}
// The value columns the mask's positions govern, in the mask's order.
inline constexpr const char* cGovernedColumns[5] = {"USERDEF1", "TIP__X31", "SIFRAX31", "WKSID107", "APP__007"};

// An item keeps where it comes from and what was found, not copies of its
// texts: a plan of a million values would otherwise hold every text again.
// ItemTexts and ItemMessage give the texts when a row is shown or a line printed.
struct TPlanItem {
    TSeverity Severity = TSeverity::None;
    TItemKind Kind = TItemKind::Unchanged;
    bool IsValue = false;
    quint32 Findings = 0;  // bits of Finding
    int Count = 0;         // the target's definitions of the pair or values of the key, when found twice
    // Where the item comes from: the file's definition and value, the target's row.
    int FileDefinition = -1;
    int FileValue = -1;
    int TargetRow = -1;  // index into TTarget::Definitions or TTarget::Values
    int WeighedAgainst = -1;  // a value only in the target: the file's definition of its pair
};

struct TPlan {
    std::vector<TPlanItem> Items;  // errors first, then warnings, then the rest in file order
    int Errors = 0;
    int Warnings = 0;
    int Writes = 0;  // items that write a row
    TFingerprint Fingerprint;  // of the target as planned
    // The file and the target the plan was made of; the items' texts are read
    // from them, so they outlive the plan wherever its texts are shown.
    const TContent* File = nullptr;
    const TTarget* Target = nullptr;
    QString Refusal;  // why a file that is no whole export is refused
    bool HasErrors() const { return Errors > 0; }
};

// The texts of an item as the plan shows them.
struct TItemTexts {
    QString Class;
    QString Attribute;
    QString Environment;  // a value's environment text, "" for a definition
    QString OldMask, NewMask;
    QString OldText, NewText;  // a value's whole text, a definition's short description
};
// Without `environment` the environment text is not made (a cell of another column).
TItemTexts ItemTexts(const TPlan& plan, const TPlanItem& item, bool environment = true);
QString ItemEnvironment(const TPlan& plan, const TPlanItem& item);
// What is wrong or worth a look, "" for none.
QString ItemMessage(const TPlan& plan, const TPlanItem& item);

struct TPlanOptions {
    bool Mirror = false;  // delete what exists only in the target, within the file's class/attribute masks
    // Runs of definitions planned at once on threads of their own; 0: one
    // for each core (at most four) and 50,000 values.
    int Runs = 0;
};

// The plan for a file read from bytes; a file that is no whole export gives
// one error and nothing else.
TPlan BuildPlan(const TReadResult& file, const TTarget& target, const TPlanOptions& options);

// Names shown in plans and on the command line.
QString KindText(TItemKind kind);
QString SeverityText(TSeverity severity);
// One plan line per item for the command line and the clipboard: TAB between columns.
QString PlanLine(const TPlan& plan, const TPlanItem& item);
QString PlanSummary(const TPlan& plan);

namespace PlanTexts {
inline const QString cBadDefinitionMask = QStringLiteral("Odvisnost definicije \"%1\" ni veljavna (štirje znaki 0 ali 1).");
inline const QString cBadValueMask = QStringLiteral("Odvisnost vrednosti \"%1\" ni veljavna (štirje znaki 0 ali 1).");
inline const QString cMaskExceeds = QStringLiteral("Odvisnost vrednosti %1 presega odvisnost definicije %2.");
inline const QString cTargetMaskExceeds =
    QStringLiteral("Vrednost v ciljni bazi (odvisnost %1) bi presegala novo odvisnost definicije %2.");
inline const QString cMissingColumn = QStringLiteral("Odvisnost %1 zahteva polje %2, ki je prazno.");
inline const QString cExtraColumn = QStringLiteral("Odvisnost %1 ne dovoli polja %2 (\"%3\").");
inline const QString cBadOrgType = QStringLiteral("Tip organizacije \"%1\" ni U ali N.");
inline const QString cSecondDefault = QStringLiteral("Druga privzeta vrednost (odvisnost 0000) istega parametra.");
inline const QString cDuplicateValue = QStringLiteral("Vrednost z istim okoljem je že v datoteki.");
inline const QString cDuplicateInTarget = QStringLiteral("Vrednost z istim okoljem je v ciljni bazi %1-krat.");
inline const QString cDuplicateDefinition = QStringLiteral("Definicija z istim razredom in atributom je že v datoteki.");
inline const QString cDuplicateTargetDefinition =
    QStringLiteral("Definicija z istim razredom in atributom je v ciljni bazi %1-krat.");
inline const QString cUnknownUser = QStringLiteral("Uporabnika s kodo \"%1\" ciljna baza ne pozna.");
inline const QString cUnknownUnit = QStringLiteral("Delovne enote \"%1\" ciljna baza ne pozna.");
inline const QString cUnknownNode = QStringLiteral("Organizacijske enote \"%1\" ciljna baza ne pozna.");
inline const QString cMaskLowered = QStringLiteral("Odvisnost definicije se zniža z %1 na %2.");
inline const QString cChangesApplying =
    QStringLiteral("V okolju %1 bo veljala druga vrednost kot doslej.");
inline const QString cEmptyKey = QStringLiteral("Razred in atribut definicije ne smeta biti prazna.");
} // namespace PlanTexts

} // namespace Qor::Transfer
