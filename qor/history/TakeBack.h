#pragma once
// Taking a recorded change back: the old texts are written as a new change
// through the business objects (so the write path records it in turn). An
// update and a delete get their old texts back; an insert is deleted.
#include "ChangeHistory.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class TplDatabaseProvider;
class TplPerObject;

namespace Qor::History {

enum class TTakeBackAction { None, Write, Delete };

struct TTakeBackPlan {
    TTakeBackAction Action = TTakeBackAction::None;
    // Column, its current text (Old) and the text written back (New).
    std::vector<ChangeHistory::TColumnChange> Sets;
    // Columns changed again since: taking back overwrites those later changes.
    QStringList ChangedSince;
    QString Refusal;  // why nothing is written
};

namespace TakeBackTexts {
inline const QString cAlreadyDeleted = QString::fromUtf8("Zapis je že brisan.");
inline const QString cNothingToWrite = QString::fromUtf8("Zapis že ima besedila, ki jih je imel pred to spremembo.");
inline const QString cUnknownColumn = QString::fromUtf8("Zapis nima stolpca %1.");
inline const QString cRowGone = QString::fromUtf8("Zapisa %1 v bazi ni več.");
} // namespace TakeBackTexts

// The plan for taking `entry` back from the row's current texts (column to
// text, the whole text under its own name); `statusField` is the class's
// status column.
TTakeBackPlan PlanTakeBack(const ChangeHistory::TEntry& entry, const QHash<QString, QString>& current,
                           const QString& statusField);

// The question asked before a plan is carried out.
QString TakeBackQuestion(const ChangeHistory::TEntry& entry, const TTakeBackPlan& plan);

// One take-back on the stored row: reads the row, plans, and carries the plan
// out when asked. Holds the row's object while it lives.
class TTakeBack {
public:
    TTakeBack(TplDatabaseProvider& provider, const TBoClassInfo& info, const ChangeHistory::TEntry& entry);
    ~TTakeBack();
    TTakeBack(const TTakeBack&) = delete;
    TTakeBack& operator=(const TTakeBack&) = delete;

    const TTakeBackPlan& Plan() const { return FPlan; }
    // Writes the plan (nothing for a refused one) in one transaction: a
    // definition with its values, a value after the checks the value editor
    // makes (EValidationError with the editor's message, nothing written).
    // The row's change is recorded with the take-back's note.
    void Carry();

private:
    // The parameter tables' writes keep the rules the editors keep.
    void CarryDefinition();
    void CarryValue();

    const TBoClassInfo& FInfo;
    const qint64 FEntryId;
    TplPerObject* FObject = nullptr;
    TTakeBackPlan FPlan;
};

} // namespace Qor::History
