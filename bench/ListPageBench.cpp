// The list page of the real main window, logged in on seeded data: the first
// list, a filter change, sorting, moving the definition cursor with its value
// list, scrolling a grid by a page and painting one screen of each grid.
//
// Every operation that runs SQL has a partner "X/raw": the statements the
// operation ran (taken from the provider's statement log) replayed through a
// bare forward-only QSqlQuery that reads every column of every row. Filter
// and sort work on the rows already read; their "X/requery" partner is the
// definition list's SQL with the same condition or order, what reading the
// list again would cost the engine.
//
// Counters: "sql" statements per iteration, "sqlms" the provider's own time
// of them, "cells" cells drawn (the grids' OnDrawColumnCell), "reads" cell
// texts handed out by the datasets, "rows" rows of the list concerned.
//
// References measured in the same run: "SortDefinitions/keys" is a plain
// std::sort of the sorted column's precomputed collation keys, what any
// sort of the list must at least cost; "CursorMove/repaint" one repaint of
// the value grid as a cursor move leaves it, to add to the move's raw SQL.
// "FilterTyping" is the longest event-loop stall while ten characters are
// typed into a filter box, each followed by Enter.
//
// QOR_BENCH_ENGINES=SQLite,PostgreSQL and QOR_BENCH_SIZES=small,large narrow the run;
// QOR_BENCH_SHOW_SQL=1 prints the statements of each operation; QOR_BENCH_MIN_TIME
// (seconds) replaces the minimum time of each figure.
#include "AutoLoginPassword.h"
#include "BenchData.h"
#include "BoList.h"
#include "BusinessObjects.h"
#include "CommandLine.h"
#include "DBGrid.h"
#include "DataModule.h"
#include "DataSets.h"
#include "ListColumns.h"
#include "ListPageReport.h"
#include "ListQueries.h"
#include "Login.h"
#include "MessageDlg.h"
#include "SlovenianCollation.h"
#include "fMainQor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int cWidth = 1200;
constexpr int cHeight = 780;
constexpr int cRightUpdateParameters = 101;
const char* const cBenchUser = "MERITEV";
// Two short-description filters that both match a few hundred definitions.
const char* const cFilterTexts[2] = {"parametra 12", "parametra 37"};
// Typed into the short-description box a character at a time: all rows match
// at first, then fewer and fewer.
const char* const cTypedText = "ametra 123";
// One definition gets a long value list of its own, the same at both sizes,
// so that the value grid has a full screen and more to scroll.
constexpr int cBusyDefinition = 2;
constexpr int cBusyValues = 200;
const char* const cSqlBusyValues =
    "with recursive s(i) as (select 1 union all select i + 1 from s where i < :N)\n"
    "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, WKSID107, APP__007, VAL1_107, STAT_107)\n"
    "select d.SIFRA007, d.CLASS007, d.ATTR_007, '0010', 'POSTAJA' || i, 'NUV', 'dodatna vrednost ' || i, '1'\n"
    "from s join osys.KA007PAR d on d.SIFRA007 = :K";

// The definition columns a sort cycles through, and the fields their order really uses.
const int cSortColumns[4] = {DefCol::ATTR_007, DefCol::DESC_007, DefCol::CLASS007, DefCol::DATUMIPL};
const char* const cSortFields[4] = {"ATTR_007", "DESC_007", "CLASS007", "DATUMIPL_SORT"};

using TConfig = TBenchRun;

// One seeded database and one logged-in window on it.
class TSession {
public:
    explicit TSession(const TConfig& config);
    ~TSession();
    TfmMainQOR& W() { return *FWindow; }
    TplDatabaseProvider& Provider() { return *FDataModule->Provider(); }
    quint64 Cells() const { return FCells; }
    double LoginSeconds() const { return FLoginSeconds; }
    double SeedSeconds() const { return FDb->GenerationSeconds(); }

private:
    void WriteNuvIni(const QString& path) const;
    void CountCells(TIDBGrid* grid);
    std::unique_ptr<TBenchDatabase> FDb;
    QTemporaryDir FDir;
    std::unique_ptr<TdmDatabase> FDataModule;
    TFormPtr<TfmMainQOR> FWindow;
    quint64 FCells = 0;
    double FLoginSeconds = 0;
};

std::vector<TConfig> gConfigs;
// Minimum time of each figure (QOR_BENCH_MIN_TIME).
double gMinTime = 0.3;
std::unique_ptr<TSession> gSession;
int gCurrent = -1;

TSession& Session(int config)
{
    if (gCurrent != config) {
        gSession.reset();
        gCurrent = -1;
        gSession = std::make_unique<TSession>(gConfigs[size_t(config)]);
        gCurrent = config;
        std::fprintf(stderr, "-- %s: data generated in %.1f s, window logged in with its first list in %.2f s\n",
                     gConfigs[size_t(config)].Label.c_str(), gSession->SeedSeconds(), gSession->LoginSeconds());
    }
    return *gSession;
}

TSession::TSession(const TConfig& config)
{
    FDb = std::make_unique<TBenchDatabase>(config.Engine, config.Size);
    FDb->Provider().Execute(cSqlBusyValues, {{":N", cBusyValues}, {":K", cBusyDefinition}});
    QString password = FDb->AddLoginUser(cBenchUser, {QString::number(cRightUpdateParameters)});
    if (!FDir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString ini = FDir.filePath("NUV.INI");
    WriteNuvIni(ini);
    // The window reads and writes its settings here, not beside the program.
    qputenv("QOR_SETTINGS_FILE", FDir.filePath("QOR.ini").toUtf8());
    FDataModule = std::make_unique<TdmDatabase>();
    FDataModule->SetIniPath(ini);
    // The auto-login password goes through a file only this user can read.
    const QString passwordFile = FDir.filePath("geslo");
    {
        QFile f(passwordFile);
        if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
            f.write(password.toUtf8()) < 0)
            throw std::runtime_error("cannot write the password file");
    }
    TICommandLineUtils::SetArguments({QString("--%1=%2").arg(cAutoLoginPasswordFileParam, passwordFile)});
    qputenv("QOR_AUTOLOGIN_USER", cBenchUser);
    qputenv("QOR_AUTOLOGIN_ALIAS", "BENCH");
    password.fill(QChar(' '));
    QElapsedTimer timer;
    timer.start();
    FWindow = ICreateForm<TfmMainQOR>();
    FWindow->show();
    FWindow->resize(cWidth, cHeight);
    QApplication::processEvents();
    FLoginSeconds = timer.nsecsElapsed() / 1e9;
    QFile::remove(passwordFile);
    TICommandLineUtils::SetArguments({});
    if (!ILoginInfo().LoggedIn || !FWindow->ParamDefinitionList())
        throw std::runtime_error("the bench user could not log in");
    CountCells(FWindow->ListPage().dbgParamDefinitionList);
    CountCells(FWindow->ListPage().dbgParamValueList);
}

TSession::~TSession()
{
    FWindow.reset();
    FDataModule.reset();
    Login::Logout();
    FDb.reset();
}

void TSession::WriteNuvIni(const QString& path) const
{
    TConnectionAlias alias = FDb->Provider().Alias();
    alias.Name = "BENCH";
    TNuvIni::WriteAlias(path, alias);
}

// Every cell the window's drawing handler is asked for.
void TSession::CountCells(TIDBGrid* grid)
{
    TIDBGrid::TDrawColumnCellEvent drawing = grid->OnDrawColumnCell;
    grid->OnDrawColumnCell = [this, drawing](TIDBGrid* sender, const QRect& rect, int col, const TColumn& column,
                                             TGridDrawState state) {
        ++FCells;
        if (drawing)
            drawing(sender, rect, col, column, state);
        else
            sender->DefaultDrawColumnCell(rect, col, column, state);
    };
}

// ---- Statements of an operation and their replay ----

using TStatements = std::vector<QString>;
// Per benchmark name, the statements of its iterations (the first ones).
std::map<std::string, std::vector<TStatements>> gCaptured;
constexpr size_t cCapturedIterations = 64;

struct TSqlCounts {
    int Statements = 0;
    int Unreplayable = 0;  // with bound values, which the log does not keep
    qint64 Microseconds = 0;
    TStatements Texts;
};

TSqlCounts StatementsSince(TplDatabaseProvider& p, quint64 serial)
{
    TSqlCounts counts;
    for (const TStatementRecord& r : p.Monitor().Records()) {
        if (r.Serial <= serial)
            continue;
        ++counts.Statements;
        counts.Microseconds += r.ElapsedMicroseconds;
        if (r.BoundCount > 0)
            ++counts.Unreplayable;
        else
            counts.Texts.push_back(r.Sql);
    }
    return counts;
}


// Runs one operation per iteration and records its statements for the replay.
// Wall and thread CPU time of a piece of work, in nanoseconds. On a machine
// whose cores other work also wants, the wall time of an operation that
// yields to the event loop grows with that work; its CPU time does not.
struct TSpan {
    double Wall = 0;
    double Cpu = 0;
};

double ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

template <class F> TSpan Span(F&& work)
{
    QElapsedTimer timer;
    const double cpu = ThreadCpuNs();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()), ThreadCpuNs() - cpu};
}

// The reference of an operation's goal, run right after each iteration
// (outside the timing) with the iteration's index and statements; it gives
// the times of its own measured part.
using TReference = std::function<TSpan(int, const TStatements&)>;

template <class F>
void Measure(benchmark::State& state, const std::string& name, TSession& s, F&& operation,
             const TReference& reference = {})
{
    TplDatabaseProvider& p = s.Provider();
    std::vector<TStatements>& captured = gCaptured[name];
    captured.clear();
    double statements = 0, unreplayable = 0, micros = 0, cells = 0, reads = 0;
    // Operation and reference side by side, so that their ratio holds while
    // other work on the machine comes and goes.
    TSpan operationTime, referenceTime;
    int i = 0;
    for (auto _ : state) {
        const quint64 serial = p.Monitor().TotalCount();
        const quint64 cellsBefore = s.Cells();
        const quint64 readsBefore = TplDataSet::ReadCount();
        const TSpan span = Span([&] { operation(i); });
        operationTime.Wall += span.Wall;
        operationTime.Cpu += span.Cpu;
        state.PauseTiming();
        TSqlCounts counts = StatementsSince(p, serial);
        statements += counts.Statements;
        unreplayable += counts.Unreplayable;
        micros += double(counts.Microseconds);
        cells += double(s.Cells() - cellsBefore);
        reads += double(TplDataSet::ReadCount() - readsBefore);
        if (reference) {
            const TSpan r = reference(i, counts.Texts);
            referenceTime.Wall += r.Wall;
            referenceTime.Cpu += r.Cpu;
        }
        ++i;
        if (captured.size() < cCapturedIterations)
            captured.push_back(std::move(counts.Texts));
        state.ResumeTiming();
    }
    const double n = double(qMax<int64_t>(1, state.iterations()));
    state.counters["sql"] = statements / n;
    state.counters["sqlms"] = micros / n / 1000;
    state.counters["cells"] = cells / n;
    state.counters["reads"] = reads / n;
    if (unreplayable > 0)
        state.counters["bound"] = unreplayable / n;
    if (reference && referenceTime.Wall > 0) {
        state.counters["refms"] = referenceTime.Wall / n / 1e6;
        state.counters["refratio"] = operationTime.Wall / referenceTime.Wall;
        if (referenceTime.Cpu > 0)
            state.counters["cpuratio"] = operationTime.Cpu / referenceTime.Cpu;
    }
}

// The replay of an iteration's statements as the raw engine time's reference.
TSpan ReplayStatements(TSession& s, const TStatements& statements)
{
    return Span([&] {
        for (const QString& sql : statements)
            RawRead(s.Provider(), sql);
    });
}

// The statements of the named operation, iteration by iteration.
void Replay(benchmark::State& state, TSession& s, const std::string& of)
{
    const std::vector<TStatements>& captured = gCaptured[of];
    if (captured.empty()) {
        state.SkipWithError("the operation was not measured first");
        return;
    }
    TplDatabaseProvider& p = s.Provider();
    size_t i = 0;
    double rows = 0;
    for (auto _ : state) {
        for (const QString& sql : captured[i++ % captured.size()])
            rows += RawRead(p, sql);
    }
    state.counters["rows"] = rows / double(qMax<int64_t>(1, state.iterations()));
}

// The definition list's own SQL, as RefreshDefinitionList builds it.
QString DefinitionSql(const QString& extra = QString())
{
    QString where = BuildDefinitionWhere(false, false, false, false, false);
    if (!extra.isEmpty())
        where = "(" + where + "\n) and " + extra;
    return TboParamDefinition::Info().SelectText(where, true);
}

// The definition with the long value list under the cursor, its values read.
void ShowBusyDefinition(TSession& s)
{
    TPlBoList* list = s.W().ParamDefinitionList();
    if (!list->GetDataSet()->Locate("SIFRA007", QString::number(cBusyDefinition)))
        throw std::runtime_error("the definition with many values is not listed");
    QApplication::processEvents();
}

// Paints a grid's viewport as the screen would, into an image.
void Paint(TIDBGrid* grid, QImage& image)
{
    image.fill(Qt::white);
    grid->viewport()->render(&image);
}

// The collation keys of the columns a sort cycles through, over the definitions listed.
std::vector<std::vector<std::string>> SortKeys(TSession& s)
{
    TPlBoList* list = s.W().ParamDefinitionList();
    std::vector<std::vector<std::string>> keys;
    for (const char* field : cSortFields) {
        const int column = list->FieldIndex(field);
        std::vector<std::string>& k = keys.emplace_back();
        k.reserve(size_t(list->UnfilteredCount()));
        for (int row = 0; row < list->UnfilteredCount(); ++row)
            k.push_back(Slovenian::SortKey(list->UnfilteredCellText(row, column)));
    }
    return keys;
}

// A plain std::sort of one column's keys, descending on odd iterations as the
// title clicks go.
TSpan PlainSort(int i, std::vector<std::string>& work)
{
    return Span([&] {
        if (i % 2)
            std::sort(work.begin(), work.end(), std::greater<>());
        else
            std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    });
}

void Register(int config)
{
    const std::string prefix = gConfigs[size_t(config)].Label + "/";
    // A few fixed iterations for the whole list, otherwise a short minimum time.
    auto add = [&](const std::string& name, auto&& body, int iterations = 0) {
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark((prefix + name).c_str(), body)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (iterations > 0)
            b->Iterations(iterations);
        else
            b->MinTime(gMinTime);
    };
    auto raw = [&](const std::string& of, int iterations = 0) {
        add(
            of + "/raw", [config, full = prefix + of](benchmark::State& state) { Replay(state, Session(config), full); },
            iterations);
    };

    // 1. The first list after logging in (also the first value list).
    add(
        "FirstList",
        [config, name = prefix + "FirstList"](benchmark::State& state) {
            TSession& s = Session(config);
            Measure(
                state, name, s,
                [&s](int) {
                    s.W().RefreshDefinitionList();
                    QApplication::processEvents();
                },
                [&s](int, const TStatements& statements) { return ReplayStatements(s, statements); });
            state.counters["rows"] = s.W().ParamDefinitionList()->Count();
        },
        8);
    raw("FirstList", 8);

    // 2. One filter change in the short-description box, alternating texts.
    add("Filter", [config, name = prefix + "Filter"](benchmark::State& state) {
        TSession& s = Session(config);
        QLineEdit* box = s.W().findChild<QLineEdit*>("Edit5");
        Measure(state, name, s, [&](int i) {
            s.W().EditEnter(box);
            box->setText(cFilterTexts[i % 2]);
            s.W().FilterEditDone(box);
            QApplication::processEvents();
        });
        state.counters["rows"] = s.W().ParamDefinitionList()->Count();
        // The next operations see the whole list again.
        s.W().EditEnter(box);
        box->clear();
        s.W().FilterEditDone(box);
    });
    raw("Filter");
    add("Filter/requery", [config](benchmark::State& state) {
        TSession& s = Session(config);
        const QString a = DefinitionSql(QString("(DESC_007 like '%%1%')").arg(cFilterTexts[0]));
        const QString b = DefinitionSql(QString("(DESC_007 like '%%1%')").arg(cFilterTexts[1]));
        int i = 0;
        for (auto _ : state)
            state.counters["rows"] = RawRead(s.Provider(), i++ % 2 ? b : a);
    });

    // 3. Sorting by a title click: each column twice (ascending, descending).
    add("SortDefinitions", [config, name = prefix + "SortDefinitions"](benchmark::State& state) {
        TSession& s = Session(config);
        const std::vector<std::vector<std::string>> keys = SortKeys(s);
        std::vector<std::string> work;
        Measure(
            state, name, s,
            [&s](int i) {
                s.W().dbgParamDefinitionListTitleClick(cSortColumns[(i / 2) % 4]);
                QApplication::processEvents();
            },
            [&](int i, const TStatements&) {
                work = keys[size_t((i / 2) % 4)];
                return PlainSort(i, work);
            });
        state.counters["rows"] = s.W().ParamDefinitionList()->Count();
        // Back to the list's first order for the operations that follow.
        s.W().ParamDefinitionList()->OrderBy(cDefinitionListOrder);
        s.W().ParamDefinitionList()->First();
    });
    raw("SortDefinitions");
    add("SortDefinitions/requery", [config](benchmark::State& state) {
        TSession& s = Session(config);
        static const char* const orders[] = {"d.ATTR_007", "d.ATTR_007 desc", "d.DESC_007", "d.DESC_007 desc",
                                             "d.CLASS007", "d.CLASS007 desc", "d.DATUMIPL", "d.DATUMIPL desc"};
        const QString sql = DefinitionSql();
        int i = 0;
        for (auto _ : state)
            state.counters["rows"] = RawRead(s.Provider(), sql + "\norder by " + orders[i++ % 8]);
    });
    // The same columns' collation keys (dates by their sortable form),
    // computed beforehand and sorted plainly, ascending and descending.
    add("SortDefinitions/keys", [config](benchmark::State& state) {
        TSession& s = Session(config);
        const std::vector<std::vector<std::string>> keys = SortKeys(s);
        std::vector<std::string> work;
        int i = 0;
        for (auto _ : state) {
            state.PauseTiming();
            work = keys[size_t((i / 2) % 4)];
            state.ResumeTiming();
            PlainSort(i++, work);
        }
        state.counters["rows"] = double(work.size());
    });
    add("SortValues", [config, name = prefix + "SortValues"](benchmark::State& state) {
        TSession& s = Session(config);
        static const int columns[] = {ValCol::USERDEF1, ValCol::WKSID107, ValCol::SIFRA107};
        ShowBusyDefinition(s);
        Measure(state, name, s, [&s](int i) {
            s.W().dbgParamValueListTitleClick(columns[(i / 2) % 3]);
            QApplication::processEvents();
        });
        state.counters["rows"] = s.W().ParamValueList()->Count();
    });

    // 4. The definition cursor one row down: the value list is read again.
    add("CursorMove", [config, name = prefix + "CursorMove"](benchmark::State& state) {
        TSession& s = Session(config);
        TPlBoList* list = s.W().ParamDefinitionList();
        // Away from the first rows, whose values happen to be mostly deleted.
        list->SetCurrentIndex(list->Count() / 3);
        QApplication::processEvents();
        const int last = list->Count() - 1;
        double values = 0;
        TIDBGrid* valueGrid = s.W().ListPage().dbgParamValueList;
        QImage image(valueGrid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        Measure(
            state, name, s,
            [&](int) {
                const int row = list->CurrentIndex() < last ? list->CurrentIndex() + 1 : 0;
                list->GetDataSet()->SetCurrentRow(row);
                // The grids repaint what changed, as the event loop would next.
                QApplication::processEvents();
                values += s.W().ParamValueList()->Count();
            },
            // Its statement's raw time and one repaint of the value grid as the move left it.
            [&](int, const TStatements& statements) {
                const TSpan sql = ReplayStatements(s, statements);
                const TSpan repaint = Span([&] { Paint(valueGrid, image); });
                return TSpan{sql.Wall + repaint.Wall, sql.Cpu + repaint.Cpu};
            });
        state.counters["rows"] = values / double(qMax<int64_t>(1, state.iterations()));
        list->First();
        QApplication::processEvents();
    });
    raw("CursorMove");
    // One repaint of the value grid alone, on the values of a definition as the move shows them.
    add("CursorMove/repaint", [config](benchmark::State& state) {
        TSession& s = Session(config);
        TPlBoList* list = s.W().ParamDefinitionList();
        list->SetCurrentIndex(list->Count() / 3);
        QApplication::processEvents();
        TIDBGrid* grid = s.W().ListPage().dbgParamValueList;
        QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state)
            Paint(grid, image);
        state.counters["rows"] = grid->model() ? grid->model()->rowCount() : 0;
        list->First();
        QApplication::processEvents();
    });

    // 4b. Typing into a filter box: ten characters, Enter after each; the
    // figure is the longest time the event loop was busy with one event.
    {
        const std::string op = prefix + "FilterTyping";
        benchmark::RegisterBenchmark(op.c_str(), [config, name = op](benchmark::State& state) {
            TSession& s = Session(config);
            QLineEdit* box = s.W().findChild<QLineEdit*>("Edit5");
            auto clear = [&] {
                s.W().EditEnter(box);
                box->clear();
                s.W().FilterEditDone(box);
                QApplication::processEvents();
            };
            // One event through the loop, and the time the loop took for it.
            auto deliver = [&](QEvent::Type type, int key, const QString& text) {
                QElapsedTimer timer;
                timer.start();
                QApplication::postEvent(box, new QKeyEvent(type, key, Qt::NoModifier, text));
                QApplication::processEvents();
                return double(timer.nsecsElapsed()) / 1e9;
            };
            Measure(state, name, s, [&](int) {
                clear();  // not a stall: the figure is the manual time below
                double longest = 0;
                for (const char c : std::string(cTypedText)) {
                    const QString text(QChar::fromLatin1(c));
                    const int key = c == ' ' ? int(Qt::Key_Space) : int(QChar::fromLatin1(c).toUpper().unicode());
                    longest = std::max(longest, deliver(QEvent::KeyPress, key, text));
                    longest = std::max(longest, deliver(QEvent::KeyRelease, key, text));
                    longest = std::max(longest, deliver(QEvent::KeyPress, Qt::Key_Return, "\r"));
                    longest = std::max(longest, deliver(QEvent::KeyRelease, Qt::Key_Return, "\r"));
                }
                state.SetIterationTime(longest);
            });
            if (box->text() != cTypedText)
                state.SkipWithError("the box did not get the typed text");
            state.counters["rows"] = s.W().ParamDefinitionList()->Count();
            clear();
        })->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(gMinTime);
    }

    // 5. A page down by the vertical scroll bar, with the repaint.
    auto gridOf = [](TSession& s, bool definitions) {
        return definitions ? static_cast<TIDBGrid*>(s.W().ListPage().dbgParamDefinitionList)
                           : static_cast<TIDBGrid*>(s.W().ListPage().dbgParamValueList);
    };
    auto scroll = [&](const std::string& op, bool definitions) {
        add(op, [config, definitions, gridOf, name = prefix + op](benchmark::State& state) {
            TSession& s = Session(config);
            TIDBGrid* grid = gridOf(s, definitions);
            if (!definitions)
                ShowBusyDefinition(s);
            QScrollBar* bar = grid->verticalScrollBar();
            bar->setValue(0);
            QApplication::processEvents();
            Measure(state, name, s, [&](int) {
                bar->setValue(bar->value() + bar->pageStep() <= bar->maximum() ? bar->value() + bar->pageStep() : 0);
                QApplication::processEvents();
            });
            state.counters["rows"] = grid->model() ? grid->model()->rowCount() : 0;
            state.counters["page"] = bar->pageStep();
            bar->setValue(0);
            QApplication::processEvents();
        });
    };
    scroll("ScrollDefinitions", true);
    scroll("ScrollValues", false);

    // 6. One screen of each grid painted into an image.
    auto paint = [&](const std::string& op, bool definitions) {
        add(op, [config, definitions, gridOf, name = prefix + op](benchmark::State& state) {
            TSession& s = Session(config);
            TIDBGrid* grid = gridOf(s, definitions);
            if (!definitions)
                ShowBusyDefinition(s);
            // A screen in the middle of the list: the row number must not matter.
            QScrollBar* bar = grid->verticalScrollBar();
            bar->setValue(bar->maximum() / 2);
            QApplication::processEvents();
            QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            Measure(state, name, s, [&](int) { Paint(grid, image); });
            state.counters["rows"] = grid->model() ? grid->model()->rowCount() : 0;
            state.counters["height"] = image.height();
            bar->setValue(0);
            QApplication::processEvents();
        });
    };
    paint("PaintDefinitions", true);
    paint("PaintValues", false);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message box would wait for a user who is not there: print it instead.
    TMessageResponderGuard messages([](const TMessageRequest& request) {
        std::fprintf(stderr, "-- message: %s\n", qPrintable(request.Message));
        return ModalResultOf(request.EffectiveDefault());
    });
    // The same for a dialog (a failed automatic login shows the login dialog).
    TModalRunnerGuard dialogs([](TIDialogForm& dialog) { dialog.reject(); });

    gMinTime = BenchMinTime(gMinTime);
    gConfigs = BenchRunsFromEnvironment();
    for (int i = 0; i < int(gConfigs.size()); ++i)
        Register(i);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // QOR_BENCH_SHOW_SQL=1: the statements of each operation's first iteration
    // (with their rows now, on the last database).
    if (qEnvironmentVariableIntValue("QOR_BENCH_SHOW_SQL") > 0)
        for (const auto& [name, iterations] : gCaptured)
            if (!iterations.empty())
                for (const QString& sql : iterations.front())
                    std::printf("-- %s (%d rows):\n%s\n", name.c_str(), gSession ? RawRead(gSession->Provider(), sql) : -1,
                                qPrintable(sql));
    gSession.reset();
    PrintTable(reporter);
    PrintGoals(reporter, gConfigs);
    benchmark::Shutdown();
    return 0;
}
