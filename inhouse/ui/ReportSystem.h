#pragma once
// The report system: a report object carries its title and parameters and
// selects its rows through bound queries; the rows become pages (see
// ReportDocument.h) that the print preview shows, a printer prints or a PDF
// file keeps, and the plain text that the golden files and the clipboard hold.
//
// A report class is a value (TReportClass) that names the class and creates
// its objects; the report dialog picks one per tree node.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TplDatabaseProvider;

struct TReportRows {
    QStringList Columns;
    std::vector<QStringList> Rows;
};

// Called while rows are read and pages are laid out and painted; false cancels.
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
    // The names the code fields show beside the codes ("" when not known).
    QString UnitName;
    QString PerformerName;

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
// The report as plain text (what the golden files hold): the title, each
// parameter's caption and value, the row count, the header once and each
// cell, every one on a line of its own.
QString PlainText(const TICommonReportSystem& report, const TReportRows& rows);
} // namespace ReportRender

// Text helpers for parameter lines and queries.
QString YesNo(bool on);
// "dd.MM.yyyy" to the stored "yyyy-MM-dd"; "" (never a null text) when it is no date.
QString IsoDateText(const QString& display);
