// The value editor at the realistic and the stress size: opening a value,
// the duplicate search and saving a value, each beside the raw engine time of
// the statements it runs ("X/raw": the same SQL through a bare forward-only
// QSqlQuery). The duplicate search goes through the index on the compared
// columns, so its time must stay flat from 100,000 to 1,000,000 values.
// Saving a short and a long value is measured also with the change history
// switched off in the value's class description ("X/nohistory"); the history
// may add at most 20% to a save.
//
// QOR_BENCH_ENGINES=SQLite,PostgreSQL and QOR_BENCH_SIZES=small,large narrow the run;
// QOR_BENCH_MIN_TIME (seconds) replaces the minimum time of each figure.
#include "BenchData.h"
#include "BoList.h"
#include "Brokers.h"
#include "DataSource.h"
#include "DelimitedTextViewer.h"
#include "EditorHost.h"
#include "EditorRules.h"
#include "DataSets.h"
#include "MessageDlg.h"
#include "Q77.h"
#include "ValueEditor.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include "ListPageReport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

std::vector<TBenchRun> gConfigs;
TBenchDatabases gDatabases(gConfigs);
// Messages the editor showed (a duplicate warning would stop a save).
int gMessages = 0;
QString gLastMessage;

const char* const cSqlUserName = "select USERDEF2 from osys.ISEC_USERS where USERDEF1 = :USERDEF1";

// The value with its history switched off in its class description: the
// reference for what the history costs a save.
class TUnrecordedValue : public TboParamValue {
public:
    explicit TUnrecordedValue(TplDatabaseProvider* provider) : TboParamValue(UnrecordedInfo(), provider) {}
    static const TBoClassInfo& UnrecordedInfo()
    {
        static const TBoClassInfo info = [] {
            TBoClassInfo i = TboParamValue::Info();
            i.ClassName = "TUnrecordedValue";
            i.History.Recorded = false;
            i.Create = [](TplDatabaseProvider* p, const QString*) -> TplPerObject* { return new TUnrecordedValue(p); };
            return i;
        }();
        return info;
    }
};

// The window as the value editor sees it: one definition and its values,
// read again after every save as the list page does.
class TBenchHost : public TEditorHost {
public:
    TBenchHost(TplDatabaseProvider& provider, qint64 definition, const TBoClassInfo& valueInfo)
        : FProvider(provider), FDefinitionKey(definition), FValueInfo(valueInfo)
    {
        TbpParamDefinition definitions(provider);
        TListRequest request;
        request.Where = "SIFRA007 = :K";
        request.Binds = {{":K", definition}};
        request.ShowDeleted = true;
        FDefinitions = definitions.SelectList(this, request);
        FDefinitions->First();
        ReadValues();
    }
    ~TBenchHost() override
    {
        FValues->ReleaseBy(this);
        FDefinitions->ReleaseBy(this);
    }
    void ReadValues()
    {
        TplBroker values(FValueInfo, FProvider);
        TListRequest request;
        request.Where = "SIFRA007 = :K";
        request.Binds = {{":K", FDefinitionKey}};
        request.Order = "DEPEN107, WKSID107";
        TPlBoList* list = values.SelectList(this, request);
        // The cursor goes back to the edited value, as the list page puts it.
        if (FBookmark <= 0 || !list->GetDataSet()->Locate("SIFRA107", QString::number(FBookmark)))
            list->First();
        if (FValues)
            FValues->ReleaseBy(this);
        FValues = list;
    }
    TPlBoList* EditorDefinitionList() const override { return FDefinitions; }
    TPlBoList* EditorValueList() const override { return FValues; }
    QWidget* DefinitionGrid() const override { return Grid; }
    QWidget* ValueGrid() const override { return Grid; }
    void FocusGridAndRemember(QWidget*) override {}
    void ShowListPage() override {}
    void ShowEditorPage(QWidget*) override {}
    QStringList ClassFilterItems() const override { return {"vsi"}; }
    void FillClassFilter(const QString&) override {}
    void RefreshDefinitionList() override {}
    void DefinitionListDataChange() override { ReadValues(); }
    qint32 ValueBookmark() const override { return FBookmark; }
    void SetValueBookmark(qint32 key) override { FBookmark = key; }
    void ReloadParameterService() override {}
    const TEditorOptions& EditorOptions() const override { return FOptions; }
    QWidget* Grid = nullptr;

private:
    TplDatabaseProvider& FProvider;
    qint64 FDefinitionKey;
    const TBoClassInfo& FValueInfo;
    TPlBoList* FDefinitions = nullptr;
    TPlBoList* FValues = nullptr;
    qint32 FBookmark = -1;
    TEditorOptions FOptions;
};

// A value editor on its own page over one definition with values.
struct TEditorSetup {
    explicit TEditorSetup(TplDatabaseProvider& provider, qint64 definition,
                          const TBoClassInfo& valueInfo = TboParamValue::Info())
        : Host(provider, definition, valueInfo), Ok("&OK"), Default("&Shrani kot privzeto vrednost"), Cancel("&Prekliči")
    {
        Host.Grid = &Page;
        Editor = new TValueEditor(Host, &Page, &DefinitionSource, &ValueSource, {&Ok, &Default, &Cancel});
    }
    QWidget Page;
    TBenchHost Host;
    TDataSource DefinitionSource, ValueSource;
    QAction Ok, Default, Cancel;
    TValueEditor* Editor = nullptr;
};

// An active definition that has active values, from a spot of the table that `i` picks.
// Its mask allows every dependency: the generated values draw their masks apart
// from their definitions', and a save refuses a mask above the definition's.
qint64 DefinitionWithValues(TplDatabaseProvider& p, int i)
{
    qint64 key = 0;
    p.Execute("select min(v.SIFRA007) from osys.PR107PAR v join osys.KA007PAR d on d.SIFRA007 = v.SIFRA007\n"
              "where v.SIFRA007 >= :K and v.STAT_107 = '1' and d.STAT_007 = '1' and d.DEPEN007 = '1111'",
              {{":K", 1 + (qint64(i) * 37) % 150}}, [&](const QSqlQuery& q) { key = q.value(0).toLongLong(); });
    if (key == 0)
        throw std::runtime_error("no definition with values");
    return key;
}

// Puts the value cursor on a value that repeats no other (the generated data
// hold a few repetitions, which a save rightly refuses); false when none.
bool SelectValueWithoutDuplicate(TEditorSetup& setup)
{
    TPlBoList* values = setup.Host.EditorValueList();
    for (int row = 0; row < values->Count(); ++row) {
        values->SetCurrentIndex(row);
        const qint32 key = values->CurrObject()->GetFieldText("SIFRA107").toInt();
        setup.Editor->acEditValueExecute();
        const bool duplicate = setup.Editor->FindDuplicateValue();
        setup.Editor->acCancelValueExecute();
        if (!duplicate) {
            setup.Host.SetValueBookmark(key);
            values->SetCurrentIndex(row);
            return true;
        }
    }
    return false;
}

void Register(int config)
{
    const std::string prefix = gConfigs[size_t(config)].Label + "/";
    auto add = [&](const std::string& name, auto&& body) {
        benchmark::RegisterBenchmark((prefix + name).c_str(), body)->Unit(benchmark::kMillisecond)->MinTime(BenchMinTime(0.5));
    };
    auto provider = [config]() -> TplDatabaseProvider& {
        TplDatabaseProvider& p = gDatabases.For(config).Provider();
        TQ77::Context().SetDatabaseProvider(&p);
        return p;
    };

    add("OpenValueEditor", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        TEditorSetup setup(p, DefinitionWithValues(p, 1));
        for (auto _ : state) {
            setup.Editor->acEditValueExecute();
            setup.Editor->acCancelValueExecute();
        }
    });
    add("OpenValueEditor/raw", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        TEditorSetup setup(p, DefinitionWithValues(p, 1));
        const QString code = setup.Host.EditorValueList()->CurrObject()->GetFieldText("USERDEF1");
        for (auto _ : state)
            RawRead(p, cSqlUserName, {{":USERDEF1", code}});
    });
    add("DuplicateSearch", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        TEditorSetup setup(p, DefinitionWithValues(p, 2));
        setup.Editor->acEditValueExecute();
        for (auto _ : state)
            benchmark::DoNotOptimize(setup.Editor->FindDuplicateValue());
        setup.Editor->acCancelValueExecute();
    });
    add("DuplicateSearch/raw", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        TEditorSetup setup(p, DefinitionWithValues(p, 2));
        const auto [sql, binds] = EditorRules::DuplicateValueQuery(EditorRules::TValueKey::Of(*setup.Host.EditorValueList()->CurrObject()));
        for (auto _ : state)
            RawRead(p, sql, binds);
    });
    // Open, change the text, OK: checks, duplicate search, the write with its
    // audit row (and its history row), the re-read of the saved row and of
    // the definition's values. Two texts in turn, so every save changes it.
    auto save = [=](const TBoClassInfo* info, int definitionSpot, QString first, QString second) {
        return [=](benchmark::State& state) {
            TplDatabaseProvider& p = provider();
            TEditorSetup setup(p, DefinitionWithValues(p, definitionSpot), *info);
            if (!SelectValueWithoutDuplicate(setup)) {
                state.SkipWithError("every value of the definition has a duplicate");
                return;
            }
            const int messages = gMessages;
            int i = 0;
            for (auto _ : state) {
                setup.Editor->acEditValueExecute();
                setup.Editor->frDelimitedTextViewer->Editor()->setPlainText(i++ % 2 ? second : first);
                setup.Editor->acOKValueExecute();
            }
            if (gMessages != messages) {
                const std::string why = ("the editor showed a message, the value was not saved: " + gLastMessage.left(200)).toStdString();
                state.SkipWithError(why.c_str());
            }
        };
    };
    const TBoClassInfo* recorded = &TboParamValue::Info();
    const TBoClassInfo* unrecorded = &TUnrecordedValue::UnrecordedInfo();
    const QString longText = QString(3000, 'd');
    add("SaveValue", save(recorded, 3, "besedilo 0", "besedilo 1"));
    add("SaveValue/nohistory", save(unrecorded, 3, "besedilo 0", "besedilo 1"));
    // Past the first column: the old text's rest is read for the history.
    add("SaveLongValue", save(recorded, 4, longText + "0", longText + "1"));
    add("SaveLongValue/nohistory", save(unrecorded, 4, longText + "0", longText + "1"));
    add("SaveValue/raw", [=](benchmark::State& state) {
        TplDatabaseProvider& p = provider();
        TEditorSetup setup(p, DefinitionWithValues(p, 3));
        SelectValueWithoutDuplicate(setup);
        TplPerObject* value = setup.Host.EditorValueList()->CurrObject();
        const auto [sql, binds] = EditorRules::DuplicateValueQuery(EditorRules::TValueKey::Of(*value));
        const qint64 key = value->Key();
        const QString row = TboParamValue::Info().SelectText("SIFRA107 = :KEY_", true);
        const QString list = TboParamValue::Info().SelectText("SIFRA007 = :K", false);
        const QVariant definition = value->GetFieldText("SIFRA007").toLongLong();
        int i = 0;
        for (auto _ : state) {
            RawRead(p, sql, binds);
            RawRead(p, "update osys.PR107PAR set VAL1_107 = :V where SIFRA107 = :K",
                    {{":V", QString("besedilo %1").arg(i++ % 2)}, {":K", key}});
            RawRead(p, "delete from osys.PR107AUD where SIFRA107 = :K", {{":K", key}});
            RawRead(p, "insert into osys.PR107AUD (SIFRA107, USER_IPL) values (:K, 'BENCH')", {{":K", key}});
            RawRead(p, row, {{":KEY_", key}});
            RawRead(p, list, {{":K", definition}});
        }
    });
    // What the row version adds to a save: the same update by key alone and
    // by key and version (checked and incremented), as the write path runs it.
    const auto update = [=](bool versioned) {
        return [=](benchmark::State& state) {
            TplDatabaseProvider& p = provider();
            TEditorSetup setup(p, DefinitionWithValues(p, 3));
            const qint64 key = setup.Host.EditorValueList()->CurrObject()->Key();
            qint64 version = 0;
            p.Execute("select VER__107 from osys.PR107PAR where SIFRA107 = :K", {{":K", key}},
                      [&](const QSqlQuery& q) { version = q.value(0).toLongLong(); });
            int i = 0;
            for (auto _ : state) {
                const QVariant text = QString("besedilo %1").arg(i++ % 2);
                if (versioned)
                    RawRead(p, "update osys.PR107PAR set VAL1_107 = :V, VER__107 = VER__107 + 1\n"
                               "where SIFRA107 = :K and VER__107 = :VER",
                            {{":V", text}, {":K", key}, {":VER", version++}});
                else
                    RawRead(p, "update osys.PR107PAR set VAL1_107 = :V where SIFRA107 = :K", {{":V", text}, {":K", key}});
            }
            // Every versioned update must have met its row.
            qint64 stored = 0;
            p.Execute("select VER__107 from osys.PR107PAR where SIFRA107 = :K", {{":K", key}},
                      [&](const QSqlQuery& q) { stored = q.value(0).toLongLong(); });
            if (versioned && stored != version)
                state.SkipWithError("a versioned update missed its row");
        };
    };
    add("UpdateValueRow/byKey", update(false));
    add("UpdateValueRow/byKeyAndVersion", update(true));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No message may wait for a click: each is counted and answered.
    TMessageResponderGuard responder([](const TMessageRequest& request) {
        ++gMessages;
        gLastMessage = request.Message;
        return ModalResultOf(request.EffectiveDefault());
    });
    gConfigs = BenchRunsFromEnvironment();
    for (int i = 0; i < int(gConfigs.size()); ++i)
        Register(i);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    TQ77::Context().SetDatabaseProvider(nullptr);
    gDatabases.Reset();

    PrintRawTable(reporter);
    // What the change history adds to a save (goal: a ratio under 1.20).
    std::printf("\n%-44s %10s %10s %7s\n", "save with history", "ours ms", "without", "ratio");
    for (const auto& [name, f] : reporter.Figures) {
        if (const TRatioReporter::TFigure* without = reporter.Find(name + "/nohistory"))
            std::printf("%-44s %10.3f %10.3f %7.2f%s\n", name.c_str(), f.Ms, without->Ms, f.Ms / without->Ms,
                        f.Ms / without->Ms < 1.2 ? "" : "  over the goal");
    }
    std::printf("\n%-44s %10s %10s %7s\n", "version check", "ms", "by key ms", "ratio");
    for (const auto& [name, f] : reporter.Figures) {
        const std::string suffix = "/byKeyAndVersion";
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        if (const TRatioReporter::TFigure* byKey = reporter.Find(name.substr(0, name.size() - suffix.size()) + "/byKey"))
            std::printf("%-44s %10.3f %10.3f %7.2f\n", name.c_str(), f.Ms, byKey->Ms, f.Ms / byKey->Ms);
    }
    benchmark::Shutdown();
    return 0;
}
