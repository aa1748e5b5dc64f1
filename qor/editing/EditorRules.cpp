#include "EditorRules.h"

#include "SlovenianCollation.h"

namespace EditorRules {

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

QString OrganisationTypeOfItem(int item)
{
    return item == 1 ? QStringLiteral("U") : item == 2 ? QStringLiteral("N") : QString();
}

namespace {
const char* const cSqlDuplicateHead =
    "select * from osys.PR107PAR\n"
    "where STAT_107 = '1' and ATTR_007 = :ATTR_007 and CLASS007 = :CLASS007 and DEPEN107 = :DEPEN107";

QVariant Bound(const QString& text)
{
    return QVariant(text);
}
} // namespace

std::pair<QString, std::vector<std::pair<QString, QVariant>>> DuplicateValueQuery(const TValueKey& key)
{
    QString sql = QString::fromLatin1(cSqlDuplicateHead);
    std::vector<std::pair<QString, QVariant>> binds{
        {":ATTR_007", Bound(key.ATTR_007)}, {":CLASS007", Bound(key.CLASS007)}, {":DEPEN107", Bound(key.DEPEN107)}};
    struct TColumn {
        int Position;
        const char* Name;
        const QString& Value;
    };
    const TColumn columns[] = {{0, "USERDEF1", key.USERDEF1},
                               {1, "TIP__X31", key.TIP__X31},
                               {1, "SIFRAX31", key.SIFRAX31},
                               {2, "WKSID107", key.WKSID107},
                               {3, "APP__007", key.APP__007}};
    for (const TColumn& column : columns) {
        const QString name = QString::fromLatin1(column.Name);
        if (MaskHas(key.DEPEN107, column.Position)) {
            sql += QStringLiteral("\n  and %1 = :%1").arg(name);
            binds.emplace_back(":" + name, Bound(column.Value));
        } else {
            sql += QStringLiteral("\n  and %1 is null").arg(name);
        }
    }
    if (!key.SIFRA107.isEmpty()) {
        sql += QStringLiteral("\n  and SIFRA107 <> :SIFRA107");
        binds.emplace_back(":SIFRA107", QVariant(key.SIFRA107.toLongLong()));
    }
    sql += QStringLiteral("\norder by SIFRA107");
    return {sql, binds};
}

QString DuplicateWarningText(const QString& SIFRA107, const QString& VAL1_107, const QString& CONT_107,
                             const QString& rowSIFRA007, const QString& editedSIFRA007)
{
    QStringList lines{QStringLiteral("Za ta tip odvisnosti že obstaja vpisana vrednost !!"),
                      QStringLiteral("  Sifra107 = %1").arg(SIFRA107),
                      QStringLiteral("  Vrednost = \"%1\"").arg(VAL1_107 + (CONT_107 == u"D" ? " ..." : ""))};
    if (rowSIFRA007 != editedSIFRA007)
        lines << QString() << QStringLiteral("  To je NEKONSISTENTNA VREDNOST !!  ( Sifra007 = %1 )").arg(rowSIFRA007);
    return lines.join("\r\n");
}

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
    return current + 1 < count ? current + 1 : current - 1;
}

} // namespace EditorRules
