// The report's pages: wrapping and column widths, whole rows on pages with the
// header and "stran N od M", progress and cancel, and the preview, a PDF
// printer and the PDF file giving the same pages (read back with pdftotext
// and pdfinfo).
#include "ReportDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace ReportPages;

// Overrides only the class name; the title and period are plain fields that SetUp fills in.
class TPagesReport : public TICommonReportSystem {
public:
    const char* ClassName() const override { return "TPagesReport"; }
};

// Rows whose every cell is a word found nowhere else: R0007 A0007 ...
TReportRows Rows(int count, const QString& longCell = {})
{
    // The numbers are padded to four digits so that no cell's text is part of another's: unpadded,
    // a search for R1 would also hit R10. A longCell template replaces the third column, and arg()
    // puts the unpadded row number at every %1 in it.
    TReportRows rows;
    rows.Columns = {"Šifra", "Naziv", "Opis"};
    for (int i = 0; i < count; ++i)
        rows.Rows.push_back({QString("R%1").arg(i, 4, 10, QChar('0')), QString("A%1").arg(i, 4, 10, QChar('0')),
                             longCell.isEmpty() ? QString("B%1").arg(i, 4, 10, QChar('0')) : longCell.arg(i)});
    return rows;
}

QString Tool(const QString& program, const QStringList& arguments)
{
    // Returns an empty string when the program can't be started, takes longer than 60 seconds or
    // ends with a non-zero code. PdfPages then gives an empty list and PdfInfo an empty value, so
    // the failure shows up in the caller's checks.
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page of a PDF file.
QStringList PdfPages(const QString& path)
{
    // pdftotext ends each page with a form feed, so "a\fb\f" splits into "a", "b" and an empty
    // piece. That last piece is dropped, or every count would be one too high.
    QStringList pages = Tool("pdftotext", {"-layout", path, "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString PdfInfo(const QString& path, const QString& key)
{
    // pdfinfo prints lines such as "Pages:   3", and the value is what follows the colon, trimmed.
    // The colon is part of the match so that a key can't match a longer one that starts the same
    // way.
    for (const QString& line : Tool("pdfinfo", {path}).split('\n'))
        if (line.startsWith(key + ":"))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

class ReportPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so a missing tool is reported
        // by its name and not as a wrong page count.
        for (const char* tool : {"pdftotext", "pdfinfo"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " (poppler-utils) is missing";
        Report.ReportTitle = "Opravljeni pregledi";
        Report.DateFrom = "01.03.2025";
        Report.DateTo = "31.03.2025";
    }
    QString Pdf(const TReportDocument& document, const QString& name = "a.pdf")
    {
        // A failed save is recorded but doesn't stop the test, and the path comes back either way.
        // Calls with the same name overwrite the file, so read one document's pages before saving
        // the next under that name.
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(ReportRender::SavePdf(document, path));
        return path;
    }
    TPagesReport Report;
    // gtest builds a new fixture for each test, so each has its own folder, which is removed with
    // its files when the fixture goes.
    QTemporaryDir Dir;
};

} // namespace

TEST(ReportPagesRulesTest, WrapTextBreaksAtSpacesThenInsideWordsAndCutsAfterTheLastLine)
{
    QFont font;
    font.setPixelSize(100);
    const QFontMetricsF m(font);
    // The width is measured from the font in use, so the cases hold whatever font the machine has.
    // Ten m's fit on a line: "mmmmm mmmmm" is ten plus a space and must break, while 25 m's
    // without a space break inside the word into 10, 10 and 5.
    const double w = m.horizontalAdvance("mmmmmmmmmm");
    struct TCase {
        const char* Name;
        QString Text;
        int MaxLines;
        QStringList Lines;  // empty: only the shape is checked
        int Count;
        // True when text was left over after MaxLines; the last line must then end with an
        // ellipsis, and must not otherwise.
        bool Cut;
    };
    const TCase cases[] = {
        {"fits", "ab cd", 3, {"ab cd"}, 1, false},
        {"empty", "", 3, {""}, 1, false},
        {"at spaces", "mmmmm mmmmm mmmmm", 3, {"mmmmm", "mmmmm", "mmmmm"}, 3, false},
        {"line breaks", "a\nb\r\nc", 3, {"a", "b", "c"}, 3, false},
        {"a word wider than the width", QString("m").repeated(25), 3, {}, 3, false},
        {"cut after the last line", "mmmmm mmmmm mmmmm mmmmm", 3, {}, 3, true},
        {"a very long word cut", QString("m").repeated(5000), 2, {}, 2, true},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        const QStringList lines = WrapText(m, t.Text, w, t.MaxLines);
        if (!t.Lines.isEmpty()) {
            EXPECT_EQ(lines, t.Lines);
        }
        EXPECT_EQ(lines.size(), t.Count);
        // No line may be wider than the width, a cut line with its ellipsis included. The 0.01
        // allows for floating-point rounding.
        for (const QString& line : lines)
            EXPECT_LE(m.horizontalAdvance(line), w + 0.01) << line.toStdString();
        EXPECT_EQ(lines.last().endsWith(QStringLiteral("…")), t.Cut);
        // Text that wasn't cut may lose only whitespace at the breaks, so both sides are compared
        // with it removed. This also checks the content of the case that lists no expected lines.
        if (!t.Cut) {
            EXPECT_EQ(lines.join("").remove(' '), QString(t.Text).remove(QRegularExpression("\\s")));
        }
    }
}

TEST(ReportPagesRulesTest, FitColumnsKeepsNarrowColumnsAndSharesTheRest)
{
    struct TCase {
        const char* Name;
        std::vector<double> Natural;
        double Available;
        std::vector<double> Widths;
    };
    // Columns that fit within an equal share keep their natural width and the others divide what
    // is left. With 100 available, {10, 200, 300} keeps the 10 and splits 90 into 45 and 45. The
    // numbers divide evenly because the vectors are compared exactly, without a tolerance.
    const TCase cases[] = {
        {"all fit", {10, 20, 30}, 100, {10, 20, 30}},
        {"one too wide", {10, 20, 300}, 100, {10, 20, 70}},
        {"two too wide share equally", {10, 200, 300}, 100, {10, 45, 45}},
        {"all too wide", {100, 200, 300}, 90, {30, 30, 30}},
        {"none", {}, 100, {}},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        EXPECT_EQ(FitColumns(t.Natural, t.Available), t.Widths);
    }
}

TEST_F(ReportPagesTest, EveryPageHasTheHeaderWholeRowsAndItsNumberOfAll)
{
    // The rows of a full first page decide the cases: one page, just two, many.
    const TReportRows probe = Rows(2000);
    const TReportDocument probeDocument(Report, probe);
    // EndRow(0) is the index just after the first page's last row, which is also the number of
    // rows on that page. If it were 45, then 45 rows must give one page and 46 rows two. The size
    // is the printable area in points.
    const int firstPage = probeDocument.LayoutFor(probeDocument.PageLayout().paintRectPoints().size()).EndRow(0);
    ASSERT_GT(firstPage, 10);
    struct TCase {
        const char* Name;
        int Rows;
        // -1 means the exact count isn't fixed; at least six pages are expected.
        int Pages;
    };
    const TCase cases[] = {{"one row", 1, 1},
                           {"a full page", firstPage, 1},
                           {"one row over", firstPage + 1, 2},
                           {"many pages", 6 * firstPage, -1}};
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        const TReportRows rows = Rows(t.Rows);
        const TReportDocument document(Report, rows);
        const QStringList pages = PdfPages(Pdf(document));
        const int count = int(pages.size());
        if (t.Pages > 0) {
            EXPECT_EQ(count, t.Pages);
        } else {
            EXPECT_GE(count, 6);
        }
        // The first row not yet found, carried on from page to page. A row that is missing or out
        // of order stops the inner loop for good, so the final comparison with t.Rows fails.
        int next = 0;
        for (int p = 0; p < count; ++p) {
            EXPECT_TRUE(pages[p].contains(QString("stran %1 od %2").arg(p + 1).arg(count))) << p;
            EXPECT_TRUE(pages[p].contains("Opravljeni pregledi")) << p;
            EXPECT_TRUE(pages[p].contains("Šifra") && pages[p].contains("Naziv") && pages[p].contains("Opis")) << p;
            // The period belongs to the first page only, while the title and column names are
            // repeated on each page.
            EXPECT_EQ(pages[p].contains("Obdobje: 01.03.2025 - 31.03.2025"), p == 0) << p;
            // The rows follow each other, each whole on one page.
            while (next < t.Rows && pages[p].contains(rows.Rows[size_t(next)][0])) {
                // The first cell was found on this page, so the row's other cells must be here
                // too.
                for (const QString& cell : rows.Rows[size_t(next)])
                    EXPECT_TRUE(pages[p].contains(cell)) << cell.toStdString();
                ++next;
            }
        }
        EXPECT_EQ(next, t.Rows);
        EXPECT_EQ(PdfInfo(Dir.filePath("a.pdf"), "Pages"), QString::number(count));
    }
}

TEST_F(ReportPagesTest, WrappedRowsStayWholeAndALongCellIsCutOnThePageButWholeInThePlainText)
{
    // Each row's long cell wraps over three lines; its words must share a page.
    const TReportRows rows = Rows(400, "<%1 prvi drugi tretji četrti peti šesti sedmi osmi deveti deseti enajsti "
                                       "dvanajsti trinajsti štirinajsti petnajsti šestnajsti %1>");
    TReportRows wide = rows;
    // About 6000 characters, far more than the line limit allows. The closing word shows whether
    // the end of the cell was kept.
    wide.Rows[5][2] = QString("zelo dolgo besedilo ").repeated(300) + "KONEC";
    const TReportDocument document(Report, wide);
    const ReportPages::TReportLayout& layout = document.LayoutFor(document.PageLayout().paintRectPoints().size());
    double table = 0;
    for (double w : layout.ColumnWidths())
        table += w;
    EXPECT_LE(table, layout.Area().width()) << "the table never grows wider than the page";
    EXPECT_GT(layout.LinesOfRow(0), 1) << "the long cells wrap";
    EXPECT_EQ(layout.LinesOfRow(5), ReportPages::cMaxCellLines);
    EXPECT_TRUE(document.PlainText().contains(wide.Rows[5][2])) << "the plain text keeps the whole cell";
    const QStringList pages = PdfPages(Pdf(document));
    ASSERT_GT(pages.size(), 1);
    const QString all = pages.join('\f');
    // The page loses the end of the cell and shows an ellipsis, although the plain text above kept
    // all of it.
    EXPECT_FALSE(all.contains("KONEC"));
    EXPECT_TRUE(all.contains(QStringLiteral("…")));
    for (int r = 0; r < int(rows.Rows.size()); ++r) {
        // Row 5 had its cell replaced and carries no number marks, so it can't be looked up this
        // way.
        if (r == 5)
            continue;
        int pageOfFirst = -1, pageOfLast = -1;
        for (int p = 0; p < pages.size(); ++p) {
            if (pages[p].contains(QString("<%1 ").arg(r)))
                pageOfFirst = p;
            if (pages[p].contains(QString(" %1>").arg(r)))
                pageOfLast = p;
        }
        // Checked first because a row found nowhere would leave both values at -1, and they would
        // then compare as equal.
        ASSERT_NE(pageOfFirst, -1) << r;
        EXPECT_EQ(pageOfFirst, pageOfLast) << "row " << r << " is split across pages";
    }
}

TEST_F(ReportPagesTest, ProgressIsReportedAndACancelLeavesNoFile)
{
    const TReportRows rows = Rows(3000);
    const TReportDocument document(Report, rows);
    std::vector<std::pair<int, int>> seen;
    const QString path = Dir.filePath("p.pdf");
    // The callback returns true to go on; returning false cancels the work with EReportCancelled.
    ASSERT_TRUE(ReportRender::SavePdf(document, path, [&](int done, int total) {
        seen.emplace_back(done, total);
        return true;
    }));
    ASSERT_FALSE(seen.empty());
    const int pages = int(PdfPages(path).size());
    EXPECT_EQ(seen.back(), std::make_pair(pages, pages)) << "the last report is the last page";
    // 3000 / 256 is 11 in whole numbers, so at least 11 reports must come from measuring the rows,
    // besides one for each page.
    EXPECT_GE(int(seen.size()), 3000 / 256 + pages) << "rows measured and pages painted are reported";

    struct TCase {
        const char* Name;
        bool Existing;
    };
    for (const TCase t : {TCase{"a new file", false}, TCase{"over an existing file", true}}) {
        SCOPED_TRACE(t.Name);
        const TReportDocument fresh(Report, rows);  // measured again, so the cancel can come early too
        // The file name differs between the two cases. The "cancel*" pattern below covers both
        // names, so the single file allowed in the second case also shows that the first case left
        // nothing behind.
        const QString target = Dir.filePath(QString("cancel%1.pdf").arg(t.Existing));
        if (t.Existing) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        int calls = 0;
        // The callback agrees 19 times and refuses at the 20th call. A count of exactly 20 proves
        // that it isn't asked again after refusing.
        EXPECT_THROW(ReportRender::SavePdf(fresh, target, [&](int, int) { return ++calls < 20; }), EReportCancelled);
        EXPECT_EQ(calls, 20);
        QFile after(target);
        EXPECT_EQ(after.exists(), t.Existing);
        // A cancelled save must leave the earlier file with its old content, not empty or half
        // written.
        if (t.Existing && after.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(after.readAll(), "old");
        }
        EXPECT_EQ(QDir(Dir.path()).entryList({"cancel*"}, QDir::Files).size(), t.Existing ? 1 : 0)
            << "no temporary file is left either";
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Dir.filePath("printed.pdf"));
    int calls = 0;
    EXPECT_THROW(ReportRender::Print(printer, document, [&](int, int) { return ++calls < 3; }), EReportCancelled);
    EXPECT_FALSE(QFile::exists(Dir.filePath("printed.pdf")));
    // A file that can't be created is reported by returning false; the exception is kept for a
    // cancel.
    EXPECT_FALSE(ReportRender::SavePdf(document, Dir.filePath("no/such/folder/a.pdf")));
}

TEST_F(ReportPagesTest, PreviewPrinterAndPdfShowTheSamePagesAndThePdfNamesItsTitleAndMaker)
{
    // The Creator entry checked below is the name and version joined by a blank, so both are set
    // before anything is rendered. They are global to the process and stay set for tests that run
    // later.
    QCoreApplication::setApplicationName("WELM 77");
    QCoreApplication::setApplicationVersion("1.2");
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const TReportRows rows = Rows(300);
        const TReportDocument document(Report, rows, landscape);
        const QString pdf = Pdf(document, "file.pdf");

        QPrinter printer(QPrinter::HighResolution);
        ReportRender::SetUpPrinter(printer, Report.ReportTitle, landscape);
        // PDF output writes to a file, so no real printer is needed.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Dir.filePath("printer.pdf"));
        ASSERT_TRUE(ReportRender::Print(printer, document));

        // The preview paints through the slot it is given; the same slot paints
        // onto a PDF printer here, and the preview's own page count must agree.
        QPrinter previewPrinter(QPrinter::HighResolution);
        ReportRender::SetUpPrinter(previewPrinter, Report.ReportTitle, landscape);
        QPrintPreviewDialog preview(&previewPrinter);
        ReportRender::ConnectPreview(preview, document);
        auto* widget = preview.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(widget, nullptr);
        // The dialog is never shown, so the preview has to be painted explicitly before its page
        // count means anything.
        widget->updatePreview();
        QPrinter capture(QPrinter::HighResolution);
        ReportRender::SetUpPrinter(capture, Report.ReportTitle, landscape);
        capture.setOutputFormat(QPrinter::PdfFormat);
        capture.setOutputFileName(Dir.filePath("preview.pdf"));
        Q_EMIT preview.paintRequested(&capture);

        const QStringList filePages = PdfPages(pdf);
        // Comes before the comparisons because two empty lists, as from a failed tool, would count
        // as equal.
        ASSERT_GT(filePages.size(), 1);
        EXPECT_EQ(PdfPages(Dir.filePath("printer.pdf")), filePages);
        EXPECT_EQ(PdfPages(Dir.filePath("preview.pdf")), filePages);
        EXPECT_EQ(widget->pageCount(), filePages.size());
        for (const QString& file : {pdf, Dir.filePath("printer.pdf")}) {
            EXPECT_EQ(PdfInfo(file, "Title"), "Opravljeni pregledi");
            EXPECT_EQ(PdfInfo(file, "Creator"), "WELM 77 1.2");
            EXPECT_TRUE(PdfInfo(file, "Page size").contains("(A4)")) << PdfInfo(file, "Page size").toStdString();
        }
        // pdfinfo gives the width first. A4 is about 595 by 842 points, so only a landscape page
        // starts with 841 or 842; both are accepted because the exact value, 841.89, may be
        // rounded.
        const QString size = PdfInfo(pdf, "Page size");
        EXPECT_EQ(size.startsWith("841") || size.startsWith("842"), landscape) << size.toStdString();
    }
}
