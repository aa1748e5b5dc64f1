// The statistics dialog and the report system: opening the dialog (the tree
// built, the pages made and the tree pruned), and rendering a report of
// 10,000 rows into a document and a PDF file.
//
// QOR_BENCH_SIZES=tiny renders 200 rows instead (the test run).
#include "ReportSystem.h"
#include "dRepWELM.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

int RowCount()
{
    return qEnvironmentVariable("QOR_BENCH_SIZES").contains("tiny") ? 200 : 10000;
}

class TBenchReport : public TICommonReportSystem {
public:
    const char* ClassName() const override { return "TBenchReport"; }
};

TReportRows Rows(int count)
{
    TReportRows rows;
    rows.Columns = {"Datum", "Mat. indeks", "Priimek in ime", "Enota", "Izvajalec", "Vrsta", "Storitev"};
    for (int i = 0; i < count; ++i)
        rows.Rows.push_back({QString("%1.03.2025").arg(1 + i % 28, 2, 10, QChar('0')), QString::number(100000 + i * 13),
                             QString("Novak Ana %1").arg(i), "1007", "ADM", i % 3 ? "kurativa" : "preventiva",
                             QString("G%1").arg(i % 10, 4, 10, QChar('0'))});
    return rows;
}

void OpenDialog(benchmark::State& state)
{
    for (auto _ : state) {
        TdlgReportWELM dialog;
        dialog.DoFormCreate();
        benchmark::DoNotOptimize(dialog.tvPrintReport);
    }
}

void RenderDocument(benchmark::State& state)
{
    TBenchReport report;
    report.ReportTitle = "Opravljeni pregledi";
    const TReportRows rows = Rows(RowCount());
    for (auto _ : state) {
        QTextDocument document;
        ReportRender::Build(document, report, rows);
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.counters["rows"] = double(rows.Rows.size());
}

void RenderPdf(benchmark::State& state)
{
    TBenchReport report;
    report.ReportTitle = "Opravljeni pregledi";
    const TReportRows rows = Rows(RowCount());
    QTemporaryDir dir;
    for (auto _ : state) {
        QTextDocument document;
        ReportRender::Build(document, report, rows);
        if (!ReportRender::SavePdf(document, dir.filePath("report.pdf")))
            state.SkipWithError("PDF not written");
    }
    state.counters["rows"] = double(rows.Rows.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("ReportDialog/Open", OpenDialog)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Report/BuildDocument", RenderDocument)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Report/SavePdf", RenderPdf)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
