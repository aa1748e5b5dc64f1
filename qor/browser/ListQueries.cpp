/*
 * Builds the SQL condition and order texts for the two lists and runs nothing itself. The
 * definition condition is gathered as lines inside one outer bracket: either a plain status test,
 * or one block per ticked box, linked by "or" and wrapping that box's check query. The value
 * condition quotes its arguments through QuotedStr, and the order falls back to a default when the
 * remembered one is blank.
 */
#include "ListQueries.h"

#include "CheckQueries.h"
#include "SqlDialect.h"

#include <QStringList>

namespace {
const QString cCrLf = QStringLiteral("\r\n");
// One column deeper than the bracket AddBlock opens around the subquery, which has ten blanks
// before it.
const QString cSubqueryIndent(11, QChar(' '));

// One critical check box: its block's head, test and select lines and the
// check query it wraps.
struct TCriticalBlock {
    const char* Head;
    const char* Test;
    const char* Select;
    QString (*Subquery)(const QString& indent, TplQuery* query);
};

// Test and select must join the two fields in the same way to match; the ' / ' between them keeps
// AB with C apart from A with BC.
const TCriticalBlock cPodvojeneDefinicije = {
    "  ( -- Add_SQL_PodvojeneDefinicijeParametrov", "    (ATTR_007 || ' / ' || CLASS007) in",
    "        select (ATTR_007 || ' / ' || CLASS007) AC from", &Add_SQL_PodvojeneDefinicijeParametrov};
const TCriticalBlock cPodvojeneVrednosti = {"  ( -- Add_SQL_PodvojeneVrednostiParametrov", "    SIFRA007 in",
                                            "        select SIFRA007 from", &Add_SQL_PodvojeneVrednostiParametrov};
const TCriticalBlock cBrisaneDefinicije = {"  ( -- Add_SQL_BrisaneDefinicijeParametrov", "    SIFRA007 in",
                                           "        select DEF_SIFRA007 from", &Add_SQL_BrisaneDefinicijeParametrov};
const TCriticalBlock cNekonsistentneVrednosti = {"  ( -- Add_SQL_NekonsistentneVrednostiParametrov", "    SIFRA007 in",
                                                 "        select DEF_SIFRA007 from",
                                                 &Add_SQL_NekonsistentneVrednostiParametrov};

void AddBlock(QStringList& lines, const TCriticalBlock& block)
{
    // The caller's "(" is already the first line, so a count above one means another block came
    // before; the first block must not start with "or".
    if (lines.size() > 1)
        lines << QStringLiteral("  or");
    // The subquery text ends in its own CR LF, so an empty line follows it.
    lines << QString::fromLatin1(block.Head) << QString::fromLatin1(block.Test) << QStringLiteral("      (")
          << QString::fromLatin1(block.Select) << QStringLiteral("          (") << block.Subquery(cSubqueryIndent, nullptr)
          << QStringLiteral("          )") << QStringLiteral("      )") << QStringLiteral("  )");
}
} // namespace

QString BuildDefinitionWhere(bool bShowDeletedValues, bool cbPodvojeneDefinicije, bool cbPodvojeneVrednosti,
                             bool cbBrisaneDefinicije, bool cbNekonsistentneVrednosti)
{
    if (bShowDeletedValues)
        return QStringLiteral("1=1  -- ShowDeletedValues = TRUE");

    QStringList lines{QStringLiteral("(")};
    // Ticking any box drops this status test, so the blocks alone decide which definitions match.
    if (!cbPodvojeneDefinicije && !cbPodvojeneVrednosti && !cbBrisaneDefinicije && !cbNekonsistentneVrednosti)
        lines << QStringLiteral("  (STAT_007 = '1')  -- ShowDeletedValues = FALSE");
    if (cbPodvojeneDefinicije)
        AddBlock(lines, cPodvojeneDefinicije);
    if (cbPodvojeneVrednosti)
        AddBlock(lines, cPodvojeneVrednosti);
    if (cbBrisaneDefinicije)
        AddBlock(lines, cBrisaneDefinicije);
    if (cbNekonsistentneVrednosti)
        AddBlock(lines, cNekonsistentneVrednosti);
    lines << QStringLiteral(")");
    return lines.join(cCrLf);
}

QString BuildValueListCondition(const QString& SIFRA007, const QString& CLASS007, const QString& ATTR_007,
                                bool cbShowNonconsistentValues)
{
    const QString own = "(SIFRA007 = " + QuotedStr(SIFRA007) + ")";
    if (!cbShowNonconsistentValues)
        return own;
    // The outer brackets hold the "or" together, so an "and" added beside the text cannot bind to
    // only one half.
    return "(" + own + " or ((CLASS007 = " + QuotedStr(CLASS007) + ") and (ATTR_007 = " + QuotedStr(ATTR_007) + ")))";
}

QString ValueListOrder(const QString& rememberedOrder)
{
    return rememberedOrder.trimmed().isEmpty() ? cValueListDefaultOrder : rememberedOrder;
}
