/*
 * Works out the editors' decisions as plain functions on strings, numbers and flags, without
 * touching a widget. Dependency masks go both ways: masks become checked and enabled flags, and
 * checks become a mask again, with position i matching item i. No state is kept between calls, so
 * they may come in any order.
 */
#include "EditorRules.h"

#include "SlovenianCollation.h"

namespace EditorRules {

// With mask "1000" and allowing "1100", item 0 is checked and enabled, item 1 only enabled, and
// the rest neither. Positions beyond a short mask keep their previous state.
TChecklist FillDependencyChecklist(const TChecklist& previous, const QString& mask, const QString& allowing)
{
    TChecklist result = previous;
    for (int i = 0; i < 4 && i < mask.size(); ++i) {
        result.Checked[size_t(i)] = MaskHas(mask, i);
        result.Enabled[size_t(i)] = MaskHas(mask, i) || MaskHas(allowing, i);
    }
    return result;
}

QString MaskOfChecks(const std::array<bool, 4>& checked)
{
    QString mask = QStringLiteral("0000");
    for (int i = 0; i < 4; ++i)
        if (checked[size_t(i)])
            mask[i] = u'1';
    return mask;
}

// Slovenian needs separate forms for one, two, three or four, and more: length 47 of 50 leaves 3
// and gives "3 znaki". The length is expected not to exceed the maximum.
QString MaxCharsLabelText(int length, int maxLength)
{
    const int left = maxLength - length;
    if (left == 0)
        return QStringLiteral("(dosežena maksimalna dolžina - %1 znakov)").arg(maxLength);
    QString words;
    if (left == 1)
        words = QStringLiteral("en znak");
    else if (left == 2)
        words = QStringLiteral("dva znaka");
    else if (left == 3 || left == 4)
        words = QStringLiteral("%1 znaki").arg(left);
    else
        words = QStringLiteral("%1 znakov").arg(left);
    return QStringLiteral("(še največ %1)").arg(words);
}

// The first match wins among duplicates; -1 means none.
int MatchingItemIgnoringCase(const QStringList& items, const QString& text)
{
    const QString folded = Slovenian::Fold(text);
    for (int i = 0; i < items.size(); ++i)
        if (Slovenian::Fold(items[i]) == folded)
            return i;
    return -1;
}

int OrganisationItemOfType(const QString& TIP__X31)
{
    if (TIP__X31 == u"N")
        return 2;
    if (TIP__X31 == u"U")
        return 1;
    return 0;
}

// Inverse of OrganisationItemOfType for items 1 and 2; other items give an empty string.
QString OrganisationTypeOfItem(int item)
{
    return item == 1 ? QStringLiteral("U") : item == 2 ? QStringLiteral("N") : QString();
}

// The array order decides which empty field is named first; a text of spaces counts as filled.
std::optional<QString> FirstEmptyContextField(const QString& user, const QString& workingUnit,
                                              const QString& workstation, const QString& application)
{
    const std::pair<const QString*, const char*> fields[] = {
        {&user, "Uporabnik"}, {&workingUnit, "Delovna enota"}, {&workstation, "Postaja"}, {&application, "Aplikacija"}};
    for (const auto& [text, name] : fields)
        if (text->isEmpty())
            return QString::fromUtf8(name);
    return std::nullopt;
}

std::optional<int> NeighbourAfterDelete(int current, int count)
{
    if (count <= 1 || current < 0 || current >= count)
        return std::nullopt;
    // Indexes are those before the delete: of 5 rows, row 2 yields 3, and the last row, 4, yields
    // 3.
    return current + 1 < count ? current + 1 : current - 1;
}

} // namespace EditorRules
