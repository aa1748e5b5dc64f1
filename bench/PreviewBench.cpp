// The value preview of the list page with a long value text: showing it in
// the memo as the page does, and one resize of the memo afterwards, each with
// and without word wrap, for a text without blanks and one of short words.
// The memo is painted once per iteration, so its layout is part of the figure.
//
// QOR_BENCH_PREVIEW_CHARS (comma separated) replaces the text lengths.
#include "GridPresentation.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {

QString LongText(int length, bool blanks)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += blanks && i % 7 == 6 ? QChar(' ') : QChar('a' + i % 26);
    return text;
}

// The preview memo as the list page makes it: read-only, 100 pixels in from
// the panel's left edge of a 1200 pixel window, three lines high.
struct TPreview {
    explicit TPreview(bool wrap)
    {
        memo.setReadOnly(true);
        memo.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        memo.resize(1080, 60);
        memo.show();
        QApplication::processEvents();
    }
    // What the page's UpdateValuePreview does, then a paint.
    void Show(const QString& value)
    {
        const TValuePreview preview = ValuePreview(true, value);
        memo.setPlainText(preview.MemoText);
        length.setText(preview.LengthLabel);
        memo.viewport()->repaint();
    }
    QPlainTextEdit memo;
    QLabel length;
};

void Show(benchmark::State& state)
{
    const QString value = LongText(int(state.range(0)), state.range(1) != 0);
    TPreview preview(state.range(2) != 0);
    for (auto _ : state) {
        preview.Show(value);
        preview.Show(QString());
    }
    state.counters["chars"] = double(value.size());
}

void Resize(benchmark::State& state)
{
    const QString value = LongText(int(state.range(0)), state.range(1) != 0);
    TPreview preview(state.range(2) != 0);
    preview.Show(value);
    int width = 1080;
    for (auto _ : state) {
        width = width == 1080 ? 760 : 1080;
        preview.memo.resize(width, 60);
        preview.memo.viewport()->repaint();
    }
}

std::vector<int64_t> Lengths()
{
    std::vector<int64_t> lengths;
    const QString env = qEnvironmentVariable("QOR_BENCH_PREVIEW_CHARS");
    for (const QString& part : env.split(',', Qt::SkipEmptyParts))
        lengths.push_back(part.toLongLong());
    if (lengths.empty())
        lengths = {100000, 2000000};
    return lengths;
}

void Register(const char* name, void (*fn)(benchmark::State&))
{
    auto* bench = benchmark::RegisterBenchmark(name, fn);
    bench->ArgNames({"chars", "blanks", "wrap"})->Unit(benchmark::kMillisecond);
    for (const int64_t length : Lengths())
        for (int blanks = 0; blanks < 2; ++blanks)
            for (int wrap = 0; wrap < 2; ++wrap)
                bench->Args({length, blanks, wrap});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Register("Preview/show", Show);
    Register("Preview/resize", Resize);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
