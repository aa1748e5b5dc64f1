#pragma once
// The filter texts of the two lists, built from the class and attribute
// pickers and the filter boxes, and the rules of the filter boxes.
#include "ListColumns.h"

#include <QString>
#include <QStringList>
#include <array>

// The picker item that stands for "all classes" / "all attributes".
inline const QString cPickAll = QStringLiteral("vsi");

// Apostrophes typed into a box never reach a condition: they are removed
// from the box itself.
struct TCleanedFilterText {
    QString Text;
    bool Changed = false;  // the box must take Text and put the caret at its end
};
TCleanedFilterText CleanFilterText(const QString& text);

// "(COLUMN like '%text%')"; "" for an empty text. Apostrophes are removed.
QString LikeCondition(const QString& column, const QString& text);
// The condition of a column that has a picker and a box: the box wins; the
// picked item (unless "vsi") gives "(COLUMN = 'item')" with apostrophes doubled.
QString PickerCondition(const QString& column, const QString& picked, const QString& boxText);

QString FilterSeparator(bool andChecked);      // "  and  " / "  or  "
QString FilterAndOrCaption(bool andChecked);   // "A" / "O"
// The non-empty parts, in order, joined by the separator of the AND/OR state.
QString JoinFilterParts(const QStringList& parts, bool andChecked);

// Box texts in the order of FDefinitionFilterEdits / FValueFilterEdits.
using TDefinitionFilterTexts = std::array<QString, cDefinitionFilterCount>;
using TValueFilterTexts = std::array<QString, cValueFilterCount>;

// The condition parts of the definition list in their fixed order: class,
// attribute, SIFRA007, DEPEN007, DESC_007, USER_IPL, UPDATEDBYUSER, DATUMIPL.
QStringList DefinitionFilterParts(const QString& pickedClass, const QString& pickedAttribute,
                                  const TDefinitionFilterTexts& boxes);
QString DefinitionFilterText(const QString& pickedClass, const QString& pickedAttribute,
                             const TDefinitionFilterTexts& boxes, bool andChecked);
// The parts of the value list, in the order of its boxes.
QStringList ValueFilterParts(const TValueFilterTexts& boxes);
QString ValueFilterText(const TValueFilterTexts& boxes, bool andChecked);

// One row of filter boxes: the text a box had when it was entered, updated
// after each filtering it started. A box left (or Enter pressed) with the
// text unchanged since then filters nothing.
class TFilterEditRow {
public:
    struct TDone {
        QString Text;         // the cleaned text
        bool Cleaned = false; // apostrophes were removed: the box takes Text
        bool Filter = false;  // the list must be filtered again
    };
    void EditEnter(const QString& boxText) { FActiveEditTextOnLastRefresh = boxText; }
    TDone FilterEditDone(const QString& boxText);
    const QString& ActiveEditTextOnLastRefresh() const { return FActiveEditTextOnLastRefresh; }

private:
    QString FActiveEditTextOnLastRefresh;
};

// Keys of a filter box: Enter on key-up finishes it, Ctrl+A on key-down
// selects its whole text; both are consumed.
enum class TFilterKeyAction { None, Done, SelectAll };
TFilterKeyAction FilterEditKeyDown(int key, Qt::KeyboardModifiers modifiers);
TFilterKeyAction FilterEditKeyUp(int key, Qt::KeyboardModifiers modifiers);
// The class picker swallows Ctrl+A and Ctrl+R typed into it: they are shortcuts.
bool ClassPickerSwallows(QChar typed);

// The class picker: "vsi", then each class of the listed definitions once
// (ignoring case; the first spelling met stays).
QStringList ClassPickerItems(const QStringList& definitionClasses);
// The item to pick for a class text (ignoring case); 0 ("vsi") when absent.
int ClassPickerIndex(const QStringList& items, const QString& classText);
// The attribute picker: "vsi", then the attributes of the definitions whose
// class equals the picked item exactly, each once (ignoring case).
QStringList AttributePickerItems(const QString& pickedClass, const QStringList& definitionClasses,
                                 const QStringList& definitionAttributes);
