#pragma once
// The report system: a report object carries its title and parameters, selects
// its rows through bound queries and renders them into a document that the
// print preview shows, a printer prints or a PDF file keeps.
//
// A report class is a value (TReportClass) that names the class and creates
// its objects; the report dialog picks one per tree node.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTextDocument;
class TplDatabaseProvider;

struct TReportRows {
    QStringList Columns;
    std::vector<QStringList> Rows;
};

// Called while rows are read and the document is built; false cancels.
using TReportProgress = std::function<bool(int done, int total)>;

class EReportCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "report cancelled"; }
};

// Which of the dialog's common fields a report applies to its rows: the
// heading shows only these, so nothing is printed that the rows ignore.
struct TCommonFields {
    enum TPeriod { NoPeriod, Period, OnDay, UpTo };
    TPeriod Dates = Period;  // OnDay: DateFrom only; UpTo: DateTo only
    bool Unit = true;
    bool Performer = true;
};

class TICommonReportSystem {
public:
    virtual ~TICommonReportSystem() = default;
    virtual const char* ClassName() const = 0;

    // Filled by the report dialog's base from its common fields.
    QString ReportTitle;
    int ReportKey = -1;
    int ReportVariant = 0;
    QString DateFrom;   // texts of the period fields, dd.MM.yyyy
    QString DateTo;
    QString UnitCode;
    QString PerformerCode;

    // The parameter lines the document shows (caption, value), common ones first.
    std::vector<std::pair<QString, QString>> ParameterLines() const;
    // The common fields the rows apply; a report without rows shows them all.
    virtual TCommonFields CommonFields() const { return {}; }
    // The rows of the report; none unless the class reads data.
    virtual TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress);

protected:
    virtual void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const { (void)lines; }
};

struct TReportClassInfo {
    const char* Name;
    std::unique_ptr<TICommonReportSystem> (*Create)();
};
using TReportClass = const TReportClassInfo*;

template <class T> TReportClass ReportClassOf()
{
    static const TReportClassInfo info{T::cClassName,
                                       []() -> std::unique_ptr<TICommonReportSystem> { return std::make_unique<T>(); }};
    return &info;
}

// The report of a node that has no data of its own here: the document states
// the report, its key and variant and its parameters.
class TIGeneralReport : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIGeneralReport";
    const char* ClassName() const override { return cClassName; }
};

namespace ReportRender {
// Builds the document: title, parameter table, then the rows (or a line that
// there are none). Raises EReportCancelled when the progress says so.
void Build(QTextDocument& document, const TICommonReportSystem& report, const TReportRows& rows,
           const TReportProgress& progress = {});
// Renders the document into a PDF file; false when the file cannot be written.
bool SavePdf(QTextDocument& document, const QString& path);
// Rows go into consecutive tables of this many rows, each repeating the header:
// Qt lays out one long table across pages in time that grows far faster than
// its rows.
constexpr int cRowsPerTable = 300;
// The document as plain text (what the golden files hold): the rows read as
// one table, the header once.
QString PlainText(const TICommonReportSystem& report, const TReportRows& rows);
// A built document's plain text with the joints between its row tables left out.
QString JoinedText(const QTextDocument& document);
} // namespace ReportRender

// Text helpers for parameter lines and queries.
QString YesNo(bool on);
// "dd.MM.yyyy" to the stored "yyyy-MM-dd"; "" (never a null text) when it is no date.
QString IsoDateText(const QString& display);
