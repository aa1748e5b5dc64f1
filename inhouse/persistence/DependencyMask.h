#pragma once
// The dependency model of parameter values: a mask of four "0"/"1" characters,
// position 1 (leftmost) user, 2 organisational unit, 3 workstation,
// 4 application.
#include <QString>
#include <QStringList>

class TplPerObject;

class TDependencyMask {
public:
    enum TPosition { User = 0, Organisation = 1, Workstation = 2, Application = 3 };
    static constexpr int cLength = 4;
    static constexpr const char* cDefault = "0000";

    TDependencyMask() = default;
    explicit TDependencyMask(const QString& text) : FText(text) {}
    const QString& Text() const { return FText; }

    // Exactly four characters, each "0" or "1".
    bool IsValid() const;
    static bool IsValid(const QString& text) { return TDependencyMask(text).IsValid(); }
    bool Has(TPosition position) const { return FText.size() > position && FText.at(position) == '1'; }
    bool IsDefault() const { return FText == cDefault; }

    // The mask of four bits, the highest bit position 1 (10 gives "1010").
    static QString FromBits(int bits);

    // The plain ordinal comparison ("0" below "1", position 1 most significant).
    static int Compare(const QString& a, const QString& b);
    // A value's mask is in accordance with its definition's highest mask when not greater.
    static bool InAccordance(const QString& valueMask, const QString& definitionMask)
    {
        return Compare(valueMask, definitionMask) <= 0;
    }

    // The value columns that a position governs.
    static QStringList GovernedColumns(TPosition position);
    // The checklist caption of a position.
    static QString Caption(TPosition position);

private:
    QString FText;
};

// The dependency columns of a value as they were when editing started; a new
// value starts with all six empty.
struct TCurrValueParameters {
    QString curr_DEPEN107;
    QString curr_USERDEF1;
    QString curr_TIP__X31;
    QString curr_SIFRAX31;
    QString curr_WKSID107;
    QString curr_APP__007;

    static const QStringList& FieldNames();  // DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007
    static TCurrValueParameters FromValue(const TplPerObject& value);
    // Whether the value's six columns differ from the snapshot.
    bool DiffersFrom(const TplPerObject& value) const;
    bool operator==(const TCurrValueParameters&) const = default;
};
