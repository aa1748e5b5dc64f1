/*
 * Converts between age bounds and the text lines of an interval memo, and maps report variants to
 * classes. IntervalMemoLines joins upper bounds into ranges; going back, MemoLines splits the
 * memo's text and BoundsFromMemoLines takes the upper bounds out of the lines. The functions keep
 * no state between calls.
 */
#include "RepFrameRules.h"

#include "IErrors.h"
#include "ReportFrameClasses.h"

namespace RepFrames {

QStringList IntervalMemoLines(const QStringList& inter008, QStringList& bounds)
{
    if (inter008.isEmpty()) {
        bounds << QStringLiteral("999");
        return {QStringLiteral("  0 - 999\t (0)")};
    }
    QStringList lines;
    QString previous;
    for (const QString& value : inter008) {
        bool ok = false;
        const int bound = value.toInt(&ok, 10);
        if (!ok)
            throw EIError(QStringLiteral("'%1' ni veljavno celo število.").arg(value));
        const QString text = QString::number(bound);
        // previous is null only on the first pass, so that line starts at 0 and each later one at
        // the bound before it. The given order is kept.
        lines << (previous.isNull() ? QStringLiteral("  0 - ") + text : previous + QStringLiteral(" - ") + text);
        previous = text;
    }
    lines.first() += QLatin1Char(' ');
    return lines;
}

QStringList MemoLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\n\nb\n" splits into "a", "", "b", ""; only the last empty piece goes, the inner one
    // stays.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString TrimControls(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).unicode() <= u' ')
        ++from;
    while (to > from && text.at(to - 1).unicode() <= u' ')
        --to;
    return text.mid(from, to - from);
}

QStringList BoundsFromMemoLines(const QStringList& lines)
{
    QStringList bounds;
    for (const QString& line : lines) {
        const qsizetype dash = line.indexOf(QLatin1Char('-'));
        // Only the first dash splits: "6 - 15" gives "15". Trimming works on the ends alone, so "
        // 0 - 999\t (0)" gives "999\t (0)".
        bounds << TrimControls(dash < 0 ? line : line.mid(dash + 1));
    }
    return bounds;
}

TReportClass ReportClass007i(int variant)
{
    switch (variant) {
    case 0: return ReportClassOf<TIStoritveOsnovniSQLReport>();
    case 1: return ReportClassOf<TIStoritveOsnovniPoObracunskemObdobju>();
    case 2: return ReportClassOf<TIStoritveOsnovniZEvidencnimZneskom>();
    case 3: return ReportClassOf<TIStoritveOsnovniPoKontih>();
    case 5: return ReportClassOf<TIPrintMamographie>();
    default: return nullptr;
    }
}

TReportClass ReportClass092i(int variant, bool shortPrint)
{
    // shortPrint matters for variant 0 alone.
    if (variant == 0)
        return shortPrint ? ReportClassOf<TIPoimenskoObiskiInPacientiShortPrintWELM>()
                          : ReportClassOf<TIPoimenskoObiskiInPacientiWELM>();
    if (variant == 1)
        return ReportClassOf<TIPoimenskoObiskiInPacientiPoObcinahWELM>();
    return nullptr;
}

} // namespace RepFrames
