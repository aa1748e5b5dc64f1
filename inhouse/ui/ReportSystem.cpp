/*
 * Turns a report's title, parameters and already selected rows into lines of text. ParameterLines
 * builds the heading from the fields that CommonFields marks as used, then lets the subclass
 * append its own through AddParameterLines. PlainText calls ParameterLines itself but takes the
 * rows as an argument, so SelectRows has to run before it. Nothing is kept between calls.
 */
#include "ReportSystem.h"

#include "ReportTexts.h"

#include <QDate>

QString YesNo(bool on)
{
    return on ? QStringLiteral("da") : QStringLiteral("ne");
}

QString IsoDateText(const QString& display)
{
    // After trimming, the text has to be a real calendar date: "05.03.2024" gives "2024-03-05",
    // while "31.02.2024" gives the empty text.
    const QDate d = QDate::fromString(display.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("");
}

std::vector<std::pair<QString, QString>> TICommonReportSystem::ParameterLines() const
{
    std::vector<std::pair<QString, QString>> lines;
    // The title is added directly, so its line appears even when it is empty; the common fields
    // below go through add, which drops a caption without a value.
    lines.emplace_back(QStringLiteral("Poročilo"), ReportTitle);
    const TCommonFields used = CommonFields();
    auto add = [&lines](const QString& caption, const QString& value) {
        if (!value.isEmpty())
            lines.emplace_back(caption, value);
    };
    switch (used.Dates) {
    case TCommonFields::Period: add(QStringLiteral("Obdobje"), ReportTexts::PeriodText(DateFrom, DateTo)); break;
    case TCommonFields::OnDay: add(QStringLiteral("Na dan"), ReportTexts::DateText(DateFrom)); break;
    case TCommonFields::UpTo: add(QStringLiteral("Do dne"), ReportTexts::DateText(DateTo)); break;
    case TCommonFields::NoPeriod: break;
    }
    if (used.Unit)
        add(QStringLiteral("Enota"), ReportTexts::CodeWithName(UnitCode, UnitName));
    if (used.Performer)
        add(QStringLiteral("Izvajalec"), ReportTexts::CodeWithName(PerformerCode, PerformerName));
    AddParameterLines(lines);
    return lines;
}

TReportRows TICommonReportSystem::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    (void)provider;
    (void)progress;
    // No columns as well as no rows: PlainText takes missing columns as a report without data and
    // stops after the parameters.
    return {};
}

namespace ReportRender {

namespace {
// A text as a line of the plain text: line and paragraph breaks become "\n"
// (a "\r\n" one of them) and no-break spaces plain ones, as a text document
// would give them back.
void AppendLine(QString& out, const QString& text)
{
    out.reserve(out.size() + text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
            break;
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
        case 0xfdd0: // frame marks of a text document
        case 0xfdd1:
            out += QLatin1Char('\n');
            break;
        case 0x00a0:
            out += QLatin1Char(' ');
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('\n');
}
} // namespace

QString PlainText(const TICommonReportSystem& report, const TReportRows& rows)
{
    QString text;
    AppendLine(text, report.ReportTitle);
    text += QLatin1Char('\n');
    for (const auto& [caption, value] : report.ParameterLines()) {
        AppendLine(text, caption + QStringLiteral(":"));
        AppendLine(text, value);
    }
    text += QLatin1Char('\n');
    if (rows.Columns.isEmpty())
        return text;
    // Columns without rows mean a data report that found nothing, so it gets a message, with no
    // line break after it.
    if (rows.Rows.empty())
        return text + QStringLiteral("Ni podatkov za izbrane parametre.");
    AppendLine(text, QStringLiteral("Število vrstic: %1").arg(rows.Rows.size()));
    text += QLatin1Char('\n');
    for (const QString& column : rows.Columns)
        AppendLine(text, column);
    const qsizetype columns = rows.Columns.size();
    // The header sets the number of cells: a short row is filled up with empty lines and surplus
    // cells are left out. With 2 columns and 3 rows, 6 cells follow the 2 captions.
    for (const QStringList& row : rows.Rows)
        for (qsizetype col = 0; col < columns; ++col)
            AppendLine(text, col < row.size() ? row[col] : QString());
    return text;
}

} // namespace ReportRender
