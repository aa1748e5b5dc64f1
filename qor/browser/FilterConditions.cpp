/*
 * Builds the condition texts of the two lists and the items of their pickers. Box text is cleaned
 * of apostrophes, LikeCondition or PickerCondition turns it into one part per column, and
 * JoinFilterParts drops the empty parts and joins the rest. TFilterEditRow holds the only state
 * kept between calls, the text that decides whether a finished box has to filter.
 */
#include "FilterConditions.h"

#include "SqlDialect.h"

#include <algorithm>

#include <QSet>

namespace {
// A picker's items, each once ignoring case; the first spelling met stays.
// A set of folded texts keeps this linear over a list of 50,000 rows.
class TPickerItems {
public:
    // Added first, so it is item 0, and a later text equal to it in another case is not listed
    // again.
    TPickerItems() { Add(cPickAll); }
    void Add(const QString& text)
    {
        // Most rows repeat a spelling already met: one lookup, no folding.
        if (FSpellings.contains(text))
            return;
        // Stored even when the folded form turns out to be listed already, so the next row with
        // this spelling stops at the first lookup.
        FSpellings.insert(text);
        const QString folded = text.toCaseFolded();
        if (FFolded.contains(folded))
            return;
        FFolded.insert(folded);
        FItems << text;
    }
    const QStringList& Items() const { return FItems; }

private:
    QStringList FItems;
    QSet<QString> FSpellings;
    QSet<QString> FFolded;
};
} // namespace

TCleanedFilterText CleanFilterText(const QString& text)
{
    if (!text.contains(QChar('\'')))
        return {text, false};
    QString cleaned = text;
    cleaned.remove(QChar('\''));
    return {cleaned, true};
}

QString LikeCondition(const QString& column, const QString& text)
{
    const QString cleaned = CleanFilterText(text).Text;
    // Tested after cleaning, so a box holding only apostrophes gives no condition instead of like
    // '%%'.
    if (cleaned.isEmpty())
        return {};
    return "(" + column + " like '%" + cleaned + "%')";
}

QString PickerCondition(const QString& column, const QString& picked, const QString& boxText)
{
    const QString box = LikeCondition(column, boxText);
    // An empty condition here means the box had no usable text, and only then does the picker
    // count.
    if (!box.isEmpty())
        return box;
    if (picked.isEmpty() || picked == cPickAll)
        return {};
    return "(" + column + " = " + QuotedStr(picked) + ")";
}

QString FilterSeparator(bool andChecked)
{
    return andChecked ? QStringLiteral("  and  ") : QStringLiteral("  or  ");
}

QString FilterAndOrCaption(bool andChecked)
{
    return andChecked ? QStringLiteral("A") : QStringLiteral("O");
}

QString JoinFilterParts(const QStringList& parts, bool andChecked)
{
    // Dropping empty parts first keeps a separator from standing beside a missing condition; with
    // no parts left the result is empty.
    QStringList present;
    for (const QString& p : parts)
        if (!p.isEmpty())
            present << p;
    return present.join(FilterSeparator(andChecked));
}

QStringList DefinitionFilterParts(const QString& pickedClass, const QString& pickedAttribute,
                                  const TDefinitionFilterTexts& boxes)
{
    // Positions in FDefinitionFilterEdits.
    enum { Edit1, Edit2, Edit3, Edit4, Edit5, Edit10, Edit11, Edit12 };
    // The order of the parts is not that of the boxes: the class comes first but its box is at
    // index 1, and SIFRA007 comes third from index 0. The enum gives positions, so Edit10 is index
    // 5.
    return {PickerCondition(QStringLiteral("CLASS007"), pickedClass, boxes[Edit2]),
            PickerCondition(QStringLiteral("ATTR_007"), pickedAttribute, boxes[Edit3]),
            LikeCondition(QStringLiteral("SIFRA007"), boxes[Edit1]),
            LikeCondition(QStringLiteral("DEPEN007"), boxes[Edit4]),
            LikeCondition(QStringLiteral("DESC_007"), boxes[Edit5]),
            LikeCondition(QStringLiteral("USER_IPL"), boxes[Edit10]),
            LikeCondition(QStringLiteral("UPDATEDBYUSER"), boxes[Edit11]),
            LikeCondition(QStringLiteral("DATUMIPL"), boxes[Edit12])};
}

QString DefinitionFilterText(const QString& pickedClass, const QString& pickedAttribute,
                             const TDefinitionFilterTexts& boxes, bool andChecked)
{
    return JoinFilterParts(DefinitionFilterParts(pickedClass, pickedAttribute, boxes), andChecked);
}

QStringList ValueFilterParts(const TValueFilterTexts& boxes)
{
    QStringList parts;
    // An empty box still adds an empty part, so part i belongs to box i until JoinFilterParts
    // drops it.
    for (int i = 0; i < cValueFilterCount; ++i)
        parts << LikeCondition(ValueFilterField(i), boxes[size_t(i)]);
    return parts;
}

QString ValueFilterText(const TValueFilterTexts& boxes, bool andChecked)
{
    return JoinFilterParts(ValueFilterParts(boxes), andChecked);
}

TFilterEditRow::TDone TFilterEditRow::FilterEditDone(const QString& boxText)
{
    const TCleanedFilterText cleaned = CleanFilterText(boxText);
    TDone done{cleaned.Text, cleaned.Changed, false};
    // The cleaned text is what counts: typing ab' over ab sets Cleaned but not Filter. Storing the
    // new text makes a focus out that follows Enter filter nothing.
    if (cleaned.Text != FActiveEditTextOnLastRefresh) {
        FActiveEditTextOnLastRefresh = cleaned.Text;
        done.Filter = true;
    }
    return done;
}

TFilterKeyAction FilterEditKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The modifiers are compared exactly, so Ctrl+Shift+A gives None; the keypad flag alone is
    // ignored.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    return key == Qt::Key_A && mods == Qt::ControlModifier ? TFilterKeyAction::SelectAll : TFilterKeyAction::None;
}

TFilterKeyAction FilterEditKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter ? TFilterKeyAction::Done : TFilterKeyAction::None;
}

bool ClassPickerSwallows(QChar typed)
{
    // A control character is the letter's place in the alphabet: A is 1 and R is 18, which is
    // 0x12.
    return typed == QChar(0x01) || typed == QChar(0x12);  // Ctrl+A, Ctrl+R
}

QStringList ClassPickerItems(const QStringList& definitionClasses)
{
    TPickerItems items;
    for (const QString& c : definitionClasses)
        items.Add(c);
    return items.Items();
}

int ClassPickerIndex(const QStringList& items, const QString& classText)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].compare(classText, Qt::CaseInsensitive) == 0)
            return int(i);
    return 0;
}

QStringList AttributePickerItems(const QString& pickedClass, const QStringList& definitionClasses,
                                 const QStringList& definitionAttributes)
{
    TPickerItems items;
    // The lists run in parallel, one entry per definition; stopping at the shorter one keeps both
    // indexes in range.
    const qsizetype n = std::min(definitionClasses.size(), definitionAttributes.size());
    for (qsizetype i = 0; i < n; ++i)
        if (definitionClasses[i] == pickedClass)
            items.Add(definitionAttributes[i]);
    return items.Items();
}
