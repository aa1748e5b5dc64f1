// The statistics dialog and the report pages: opening the dialog (the tree
// built, the pages made and the tree pruned); rows of seven columns into a PDF
// file, each iteration followed by the reference (the same rows painted
// straight onto QPdfWriter pages, one line of text per row); rows to the first
// preview page on screen; the longest stall of the event loop and the peak
// memory while 100,000 rows become a PDF file.
//
// QOR_BENCH_SIZES=tiny runs each figure once over 200 rows (the test run).
#include "ListPageReport.h"
#include "ReportDocument.h"
#include "ReportProgress.h"
#include "dRepWELM.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace {

// Looks for the word anywhere in the list, so "tiny,large" counts as tiny too. An unset variable
// gives an empty text and therefore false.
bool Tiny()
{
    return qEnvironmentVariable("QOR_BENCH_SIZES").contains("tiny");
}

class TBenchReport : public TICommonReportSystem {
public:
    const char* ClassName() const override { return "TBenchReport"; }
};

// One report object for the whole run; its title and dates are set to the same values at each
// call, so documents built from it have the same heading.
TBenchReport& Report()
{
    static TBenchReport report;
    report.ReportTitle = "Opravljeni pregledi";
    report.DateFrom = "01.01.2016";
    report.DateTo = "31.12.2025";
    return report;
}

// Rows are made once per count and then reused, so callers fetch them before their loop and do not
// time the making. A std::map does not move its elements, so a reference stays valid when another
// count is added. Filled columns mark a set as made. Row 30, for example, has the date 03.03.2025,
// the index 100390, "preventiva" (30 divides by 3) and G0000.
const TReportRows& Rows(int count)
{
    static std::map<int, TReportRows> made;
    TReportRows& rows = made[count];
    if (rows.Columns.isEmpty()) {
        rows.Columns = {"Datum", "Mat. indeks", "Priimek in ime", "Enota", "Izvajalec", "Vrsta", "Storitev"};
        for (int i = 0; i < count; ++i)
            rows.Rows.push_back({QString("%1.03.2025").arg(1 + i % 28, 2, 10, QChar('0')),
                                 QString::number(100000 + i * 13), QString("Novak Ana %1").arg(i), "1007", "ADM",
                                 i % 3 ? "kurativa" : "preventiva", QString("G%1").arg(i % 10, 4, 10, QChar('0'))});
    }
    return rows;
}

// CPU time of the calling thread alone, so work in other threads is not included. Only differences
// between two calls mean something. 2 s and 500,000,000 ns give 2500.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The reference: the rows painted straight onto A4 pages in the same font,
// one line per row in columns of equal width, no measuring, no header.
void PaintReference(const TReportRows& rows, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(TReportDocument::PageLayoutOf(false));
    // Makes one unit of the painter equal to one dot of the report's own resolution, so the sizes
    // below can be computed with cDotsPerPoint.
    writer.setResolution(int(ReportPages::cDotsPerInch));
    // Declared after the writer and so destroyed first, which ends the painting while the writer
    // still exists.
    QPainter painter(&writer);
    QFont font;
    // Set in pixels, not points, so that the metrics, which are made without a paint device, are
    // in the same dots as the page. Pixel sizes are whole numbers, hence the rounding.
    font.setPixelSize(qRound(8 * ReportPages::cDotsPerPoint));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QSizeF area = writer.pageLayout().paintRectPoints().size() * ReportPages::cDotsPerPoint;
    const double column = area.width() / double(rows.Columns.size());
    const double line = metrics.lineSpacing() * 1.3;
    double y = 0;
    for (const QStringList& row : rows.Rows) {
        // Tested before the row is drawn, so no row crosses the lower edge. With a height of 1000
        // and lines of 30, 33 rows end at 990 and the next one starts a new page at 0.
        if (y + line > area.height()) {
            writer.newPage();
            y = 0;
        }
        // drawText takes the baseline, not the top of the text; without the ascent the first line
        // would stand above the printable area.
        for (int c = 0; c < row.size(); ++c)
            painter.drawText(QPointF(c * column, y + metrics.ascent()), row[c]);
        y += line;
    }
}

// Builds the document anew for each file, so its construction counts in the figures of Pdf and
// PdfStall. Returns false when the file could not be saved.
bool WritePdf(const TReportRows& rows, const QString& path, const TReportProgress& progress = {})
{
    const TReportDocument document(Report(), rows);
    return ReportRender::SavePdf(document, path, progress);
}

// Measures our file and the reference alternately, so that a busy moment on the machine weighs on
// both and the ratio stays usable. Own timers are needed because the benchmark's clock stands
// still during the reference.
void Pdf(benchmark::State& state, int count)
{
    const TReportRows& rows = Rows(count);
    QTemporaryDir dir;
    double ours = 0, reference = 0, oursCpu = 0, referenceCpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = ThreadCpuMs();
        // SkipWithError marks the run as failed but does not leave the loop body; the rest of this
        // iteration still runs.
        if (!WritePdf(rows, dir.filePath("report.pdf")))
            state.SkipWithError("PDF not written");
        ours += double(timer.nsecsElapsed()) / 1e6;
        oursCpu += ThreadCpuMs() - cpu;
        // The reference must not count in the figure's own time, so the clock is stopped until it
        // has been painted.
        state.PauseTiming();
        timer.restart();
        const double refCpu = ThreadCpuMs();
        PaintReference(rows, dir.filePath("reference.pdf"));
        reference += double(timer.nsecsElapsed()) / 1e6;
        referenceCpu += ThreadCpuMs() - refCpu;
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
    state.counters["refms"] = reference / double(state.iterations());
    // Ratio of the sums over all iterations, not a mean of single ratios. 900 ms of ours against
    // 600 ms in 5 iterations give 1.5, and a "refms" of 120. The reporter then takes the median
    // over the repetitions.
    state.counters["refratio"] = ours / reference;
    state.counters["cpuratio"] = oursCpu / referenceCpu;
    // The pages are counted on a fresh layout after the loop, so the count costs no measured time.
    state.counters["pages"] = double(TReportDocument(Report(), rows)
                                         .LayoutFor(TReportDocument::PageLayoutOf(false).paintRectPoints().size())
                                         .PageCount());
}

// The same reference as a figure of its own, registered as "/Pdf/raw" so that PrintRawTable finds
// a twin for "/Pdf". The goals use the side-by-side ratio from Pdf instead.
void Reference(benchmark::State& state, int count)
{
    const TReportRows& rows = Rows(count);
    QTemporaryDir dir;
    for (auto _ : state)
        PaintReference(rows, dir.filePath("reference.pdf"));
    state.counters["rows"] = count;
}

void FirstPreviewPage(benchmark::State& state, int count)
{
    const TReportRows& rows = Rows(count);
    for (auto _ : state) {
        const TReportDocument document(Report(), rows);
        QPrinter printer(QPrinter::HighResolution);
        ReportRender::SetUpPrinter(printer, Report().ReportTitle, false);
        // Declared after the document and the printer it works with, so it is destroyed before
        // them.
        QPrintPreviewDialog preview(&printer);
        ReportRender::ConnectPreview(preview, document);
        preview.resize(1000, 800);
        preview.show();
        // The dialog's first frame, the first page painted in it.
        benchmark::DoNotOptimize(preview.grab());
        // Closing the dialog and handling the events left over is not part of reaching the first
        // page, so the clock is stopped for it.
        state.PauseTiming();
        preview.close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
}

// Reads the peak resident memory that Linux reports in kB: 307200 becomes 300. stod skips the
// blanks before the number and stops at the unit. Gives -1 where there is no such line.
double PeakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

// The event loop is served through the progress window as in the dialog; a
// timer meant to fire every 5 ms records the longest gap between its calls.
void PdfStall(benchmark::State& state, int count)
{
    const TReportRows& rows = Rows(count);
    QTemporaryDir dir;
    // Kept outside the loop, so it holds the longest gap of the whole run, not of one iteration.
    double longest = 0;
    // The peak is measured from here: the rows are part of the run.
    std::ofstream("/proc/self/clear_refs") << "5";
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        tick.setInterval(5);
        // The gap is measured from tick to tick and includes the timer's own 5 ms, so a loop that
        // is never held up shows about 5, not 0. The slot refers to sinceTick, which is declared
        // before the timer and therefore outlives it.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        tick.start();
        TReportProgressWindow progress(nullptr);
        if (!WritePdf(rows, dir.filePath("report.pdf"), progress.Phase("Oblikovanje poročila ...")))
            state.SkipWithError("PDF not written");
        // Lets an overdue tick arrive, so that the stretch after the last progress call is
        // recorded too.
        QApplication::processEvents();
    }
    state.counters["rows"] = count;
    state.counters["stallms"] = longest;
    state.counters["peakmb"] = PeakMemoryMb();
}

// The dialog is made, filled by the explicit DoFormCreate call and destroyed within the iteration,
// so all three count in the figure.
void OpenDialog(benchmark::State& state)
{
    for (auto _ : state) {
        TdlgReportWELM dialog;
        dialog.DoFormCreate();
        benchmark::DoNotOptimize(dialog.tvPrintReport);
    }
}

// Accepts a null figure and gives -1 for it, as for a counter that was not recorded. It uses find
// because the map is const here and operator[] would insert the missing name.
double Counter(const TRatioReporter::TFigure* f, const char* name)
{
    if (!f)
        return -1;
    const auto it = f->Counters.find(name);
    return it == f->Counters.end() ? -1 : it->second;
}

// An overload beside the one in ListPageReport.h, told apart by its parameters. It looks figures
// up by names put together as main registers them, so a renamed benchmark must be renamed here
// too. Figures that did not run are left out.
void PrintGoals(const TRatioReporter& reporter, int small, int large)
{
    auto verdict = [](bool met) { return met ? "met   " : "MISSED"; };
    std::printf("\n%-30s %10s %10s %7s %7s %7s\n", "rows -> PDF file", "ours ms", "ref ms", "side", "cpu", "pages");
    // In a tiny run both sizes are 200; listing it once avoids printing the same rows twice.
    const std::vector<int> sizes = small == large ? std::vector<int>{small} : std::vector<int>{small, large};
    for (int n : sizes) {
        const std::string name = "Report/" + std::to_string(n) + "/Pdf";
        if (const auto* f = reporter.Find(name))
            std::printf("%-30s %10.1f %10.1f %7.2f %7.2f %7.0f\n", name.c_str(), f->Ms, Counter(f, "refms"),
                        f->RefRatio, f->CpuRatio, Counter(f, "pages"));
    }
    std::printf("\nGoals (side: ours / the reference run right after each iteration, median)\n");
    for (int n : sizes) {
        const std::string name = "Report/" + std::to_string(n) + "/Pdf";
        if (const auto* f = reporter.Find(name)) {
            std::printf("  %s %-34s %.2f x the reference (goal <= 1.5)\n", verdict(f->RefRatio <= 1.5), name.c_str(),
                        f->RefRatio);
            // The limit in milliseconds is set for the small size only; the large one is judged by
            // its ratio alone.
            if (n == small)
                std::printf("  %s %-34s %.0f ms, CPU %.0f ms (goal <= 1000 ms at 6,000 rows)\n",
                            verdict(f->Ms <= 1000), name.c_str(), f->Ms, f->CpuMs);
        }
    }
    const std::string preview = "Report/" + std::to_string(small) + "/FirstPreviewPage";
    if (const auto* f = reporter.Find(preview))
        std::printf("  %s %-34s %.0f ms, CPU %.0f ms (goal <= 300 ms at 6,000 rows)\n", verdict(f->Ms <= 300),
                    preview.c_str(), f->Ms, f->CpuMs);
    const std::string stall = "Report/" + std::to_string(large) + "/PdfStall";
    if (const auto* f = reporter.Find(stall)) {
        std::printf("  %s %-34s %.0f MB peak memory of the run (goal <= 300 MB)\n",
                    verdict(Counter(f, "peakmb") <= 300), stall.c_str(), Counter(f, "peakmb"));
        std::printf("  %s %-34s %.0f ms longest event-loop stall (goal <= 200 ms)\n",
                    verdict(Counter(f, "stallms") <= 200), stall.c_str(), Counter(f, "stallms"));
    }
}

// --shots=DIR: the 6,000-row report as a PDF file in DIR and its preview on
// the screen, saved as a picture of the whole screen (run under Xvfb).
int Shots(const QString& dir)
{
    const TReportRows& rows = Rows(6000);
    const TReportDocument document(Report(), rows);
    // Without the PDF file there is no point in opening the preview; the result 1 becomes the exit
    // code of the program.
    if (!ReportRender::SavePdf(document, dir + "/report-6000-rows.pdf"))
        return 1;
    QPrinter printer(QPrinter::HighResolution);
    ReportRender::SetUpPrinter(printer, Report().ReportTitle, false);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(Report().ReportTitle);
    ReportRender::ConnectPreview(preview, document);
    preview.resize(1000, 860);
    preview.show();
    // Gives the window two seconds to appear and paint before the picture is taken. Closing the
    // preview, the last open window, then ends the event loop and with it this function.
    QTimer::singleShot(2000, &preview, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/nuv-report-6000-rows-preview.png");
        preview.close();
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Handled before the platform is switched to offscreen below, because the pictures need a real
    // screen. "--shots=" has eight characters, so mid(8) leaves the directory.
    for (int i = 1; i < argc; ++i)
        if (QString dir = QString::fromLocal8Bit(argv[i]); dir.startsWith("--shots=")) {
            QApplication app(argc, argv);
            return Shots(dir.mid(8));
        }
    // Must happen before QApplication is created, which reads the variable then. A platform chosen
    // by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool tiny = Tiny();
    const int small = tiny ? 200 : 6000;
    const int large = tiny ? 200 : 100000;
    // Fixes the number of iterations, so the library does not search for one by running these slow
    // figures repeatedly. A tiny run does one iteration whatever number is passed.
    auto once = [tiny](benchmark::internal::Benchmark* b, int iterations) {
        b->Unit(benchmark::kMillisecond)->Iterations(tiny ? 1 : iterations);
    };
    once(benchmark::RegisterBenchmark("ReportDialog/Open", OpenDialog), 5);
    for (int n : tiny ? std::vector<int>{small} : std::vector<int>{small, large}) {
        const std::string p = "Report/" + std::to_string(n);
        const bool big = n >= 100000;
        once(benchmark::RegisterBenchmark((p + "/Pdf").c_str(), Pdf, n), big ? 2 : 5);
        once(benchmark::RegisterBenchmark((p + "/Pdf/raw").c_str(), Reference, n), big ? 1 : 5);
        // The goal for the first page is stated for the small size, so the large one gets no
        // preview figure.
        if (!big)
            once(benchmark::RegisterBenchmark((p + "/FirstPreviewPage").c_str(), FirstPreviewPage, n), 5);
    }
    // Outside the loop because it belongs to the large size only; in a tiny run that is 200 rows,
    // and PrintGoals looks for it under the same number.
    once(benchmark::RegisterBenchmark(("Report/" + std::to_string(large) + "/PdfStall").c_str(), PdfStall, large), 1);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRawTable(reporter);
    PrintGoals(reporter, small, large);
    benchmark::Shutdown();
    return 0;
}
