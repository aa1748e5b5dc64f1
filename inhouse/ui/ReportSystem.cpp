#include "ReportSystem.h"

#include "ReportTexts.h"

#include <QDate>
#include <QFileInfo>
#include <QFont>
#include <QTextCharFormat>
#include <algorithm>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

QString YesNo(bool on)
{
    return on ? QStringLiteral("da") : QStringLiteral("ne");
}

QString IsoDateText(const QString& display)
{
    const QDate d = QDate::fromString(display.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("");
}

std::vector<std::pair<QString, QString>> TICommonReportSystem::ParameterLines() const
{
    std::vector<std::pair<QString, QString>> lines;
    lines.emplace_back(QStringLiteral("Poročilo"), ReportTitle);
    const TCommonFields used = CommonFields();
    auto add = [&lines](const QString& caption, const QString& value) {
        if (!value.isEmpty())
            lines.emplace_back(caption, value);
    };
    switch (used.Dates) {
    case TCommonFields::Period: add(QStringLiteral("Obdobje"), ReportTexts::PeriodText(DateFrom, DateTo)); break;
    case TCommonFields::OnDay: add(QStringLiteral("Na dan"), ReportTexts::PeriodText(DateFrom, QString())); break;
    case TCommonFields::UpTo: add(QStringLiteral("Do dne"), ReportTexts::PeriodText(QString(), DateTo)); break;
    case TCommonFields::NoPeriod: break;
    }
    if (used.Unit)
        add(QStringLiteral("Enota"), UnitCode);
    if (used.Performer)
        add(QStringLiteral("Izvajalec"), PerformerCode);
    AddParameterLines(lines);
    return lines;
}

TReportRows TICommonReportSystem::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    (void)provider;
    (void)progress;
    return {};
}

namespace ReportRender {

namespace {
// Rows go into the table in slices so that progress is reported while a long
// report is built and the user can cancel it.
constexpr int cSlice = 500;

void Check(const TReportProgress& progress, int done, int total)
{
    if (progress && !progress(done, total))
        throw EReportCancelled();
}
} // namespace

void Build(QTextDocument& document, const TICommonReportSystem& report, const TReportRows& rows,
           const TReportProgress& progress)
{
    document.clear();
    document.setDocumentMargin(20);
    QTextCursor c(&document);
    QTextCharFormat title;
    title.setFontPointSize(14);
    title.setFontWeight(QFont::Bold);
    c.insertText(report.ReportTitle, title);
    c.insertBlock();
    QTextCharFormat plain;
    plain.setFontPointSize(8);
    c.setCharFormat(plain);

    const auto params = report.ParameterLines();
    QTextTableFormat paramFormat;
    paramFormat.setBorder(0);
    paramFormat.setCellPadding(1);
    QTextTable* table = c.insertTable(int(params.size()), 2, paramFormat);
    for (int i = 0; i < int(params.size()); ++i) {
        table->cellAt(i, 0).firstCursorPosition().insertText(params[size_t(i)].first + QStringLiteral(":"), plain);
        table->cellAt(i, 1).firstCursorPosition().insertText(params[size_t(i)].second, plain);
    }
    c.movePosition(QTextCursor::End);
    c.insertBlock();

    const int total = int(rows.Rows.size());
    Check(progress, 0, total);
    if (rows.Columns.isEmpty())
        return;
    if (rows.Rows.empty()) {
        c.insertText(QStringLiteral("Ni podatkov za izbrane parametre."), plain);
        return;
    }
    c.insertText(QStringLiteral("Število vrstic: %1").arg(total), plain);
    c.insertBlock();
    QTextTableFormat rowFormat;
    rowFormat.setBorder(0.5);
    rowFormat.setCellPadding(2);
    rowFormat.setCellSpacing(0);
    rowFormat.setHeaderRowCount(1);
    QTextCharFormat head = plain;
    head.setFontWeight(QFont::Bold);
    const int columns = int(rows.Columns.size());
    QTextTable* data = nullptr;
    int tableStart = 0;
    for (int r = 0; r < total; ++r) {
        if (r % cRowsPerTable == 0) {
            c.movePosition(QTextCursor::End);
            data = c.insertTable(1 + std::min(cRowsPerTable, total - r), columns, rowFormat);
            for (int col = 0; col < columns; ++col)
                data->cellAt(0, col).firstCursorPosition().insertText(rows.Columns[col], head);
            tableStart = r;
        }
        const QStringList& row = rows.Rows[size_t(r)];
        for (int col = 0; col < columns && col < row.size(); ++col)
            data->cellAt(r - tableStart + 1, col).firstCursorPosition().insertText(row[col], plain);
        if ((r + 1) % cSlice == 0 || r + 1 == total)
            Check(progress, r + 1, total);
    }
}

bool SavePdf(QTextDocument& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Qorvant"));
    document.print(&writer);
    return QFileInfo(path).size() > 0;
}

QString PlainText(const TICommonReportSystem& report, const TReportRows& rows)
{
    QTextDocument document;
    Build(document, report, rows);
    return JoinedText(document);
}

QString JoinedText(const QTextDocument& document)
{
    // Document positions and plain-text indices match one to one, so each
    // follow-on table's joint (the block before it and its header row) is cut
    // by position, from the back so earlier positions stay valid.
    QString text = document.toPlainText();
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    QTextTable* previous = nullptr;
    std::vector<std::pair<int, int>> cuts;
    for (QTextFrame* frame : frames) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->format().headerRowCount() != 1)
            continue;
        if (previous && table->rows() > 1)
            cuts.emplace_back(previous->lastPosition(), table->cellAt(1, 0).firstPosition() - 1);
        previous = table;
    }
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it)
        text.remove(it->first, it->second - it->first);
    return text;
}

} // namespace ReportRender
