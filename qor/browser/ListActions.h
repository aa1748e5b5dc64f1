#pragma once
// What the list page offers for the current rows: enabled actions, edit
// button captions, and where the cursors go after a list is filtered or read.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

inline const QString cStatusDeleted = QStringLiteral("0");

struct TDefinitionActions {
    bool acEditDefinition = false;
    bool acDeleteDefinition = false;
    QString bbEditDefinitionCaption;  // "Poglej definicijo" for a deleted one
};
// `STAT_007` is the current definition's status (ignored without one).
TDefinitionActions DefinitionActions(bool hasCurrentDefinition, const QString& STAT_007);

struct TValueActions {
    bool acEditValue = false;
    bool acDeleteValue = false;
    bool acDeleteAllValues = false;
    bool acNewValue = false;
    QString bbEditValueCaption;  // "Poglej vrednost" for a deleted one
};
TValueActions ValueActions(bool hasCurrentDefinition, const QString& STAT_007, bool hasCurrentValue,
                           const QString& STAT_107);

// The expand button of the value filter row: image 0 while the row is shown,
// 1 while it is hidden.
int ExpandValuesFilterImageIndex(bool paValuesFilterVisible);

// Whether a text begins with a prefix, ignoring case (Slovenian letters too).
bool StartsWithIgnoringCase(const QString& text, const QString& prefix);

// Where the definition cursor goes after filtering: the first definition
// whose ATTR_007 begins with the attribute box's text, else the first one;
// -1 for an empty list.
int DefinitionCursorRow(const QStringList& ATTR_007, const QString& edit3Text);

// The keys of a value row that positioning reads.
struct TValueRowKey {
    qint64 SIFRA107 = 0;
    QString WKSID107;
};
// Where the value cursor goes after the values were read: the bookmarked
// value (exact), or with auto-locate the first value of this workstation
// (its WKSID107 begins with the computer name, ignoring case); the first
// value when the sought one is not listed. nullopt: leave the cursor as the
// list opened (no bookmark, no auto-locate, or an empty list). The caller
// clears the bookmark whenever one was set.
std::optional<int> ValueCursorRow(const std::vector<TValueRowKey>& rows, qint64 bookmarkSIFRA107,
                                  bool bParamList_AutoLocate_Value_For_Computer, const QString& computerName);
