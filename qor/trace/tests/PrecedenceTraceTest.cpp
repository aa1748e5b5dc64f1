#include "PrecedenceTrace.h"
#include "TraceFixture.h"

#include <QAbstractItemModelTester>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString cClass = "NUV.TISKANJE";
const QString cAttr = "PRIVZETI_TISKALNIK";

class PrecedenceTrace : public TTraceTest {
protected:
    // The trace of the parameter, read through the view's model.
    QStringList ColumnOf(const TTraceModel& model, int column)
    {
        QStringList cells;
        for (int r = 0; r < model.rowCount(); ++r)
            cells << model.data(model.index(r, column)).toString();
        return cells;
    }
    std::vector<TTraceRow> Trace(const TIContext& context)
    {
        TIVardenParameters service(P());
        return TraceParamValues(service, cClass, cAttr, context);
    }
};

// Over all sixteen masks: in a context that matches exactly the positions of
// one mask, the values whose "1"s lie within it hold, greatest mask first; the
// others follow, each naming the positions that missed.
TEST_P(PrecedenceTrace, OrderAndReasonsOverTheSixteenMasks)
{
    AddAllSixteen(cClass, cAttr);
    for (int bits = 0; bits < 16; ++bits) {
        const TDependencyMask context(MaskOf(bits));
        SCOPED_TRACE(context.Text().toStdString());
        TTraceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.SetRows(Trace(*ContextFor(context)));

        // Expected, from the masks alone: the subsets of the context's mask in
        // descending order, then every other mask in descending order.
        QStringList applying, others;
        for (int b = 15; b >= 0; --b)
            ((b & ~bits) == 0 ? applying : others) << MaskOf(b);
        EXPECT_EQ(ColumnOf(model, TTraceModel::Mask), applying + others);
        EXPECT_EQ(ColumnOf(model, TTraceModel::Value), applying + others);  // each value's text is its mask

        const QStringList states = ColumnOf(model, TTraceModel::State);
        const QStringList reasons = ColumnOf(model, TTraceModel::Reason);
        const QString winnerCode = model.data(model.index(0, TTraceModel::Sifra107)).toString();
        for (int r = 0; r < model.rowCount(); ++r) {
            const TDependencyMask value(model.Rows()[size_t(r)].Mask);
            if (r == 0) {
                EXPECT_EQ(states[r], "velja");
                EXPECT_EQ(reasons[r], "Najvišja odvisnost med vrednostmi, ki veljajo.");
            } else if (r < applying.size()) {
                EXPECT_EQ(states[r], "zasenčena");
                EXPECT_EQ(reasons[r],
                          QString("Prednost ima vrednost %1 z višjo odvisnostjo %2.").arg(winnerCode, context.Text()));
            } else {
                EXPECT_EQ(states[r], "ne velja");
            }
            // Each position: free where the value's mask has "0", else matched where the context has it.
            QStringList missed;
            for (int p = 0; p < 4; ++p) {
                const auto position = TDependencyMask::TPosition(p);
                const QString cell = model.data(model.index(r, TTraceModel::User + p)).toString();
                if (!value.Has(position)) {
                    EXPECT_EQ(cell, "ni odvisna") << r << "/" << p;
                } else if (context.Has(position)) {
                    EXPECT_EQ(cell, "ujema") << r << "/" << p;
                } else {
                    EXPECT_EQ(cell, "ne ujema") << r << "/" << p;
                    missed << TDependencyMask::Caption(position);
                }
            }
            if (r >= applying.size()) {
                EXPECT_EQ(reasons[r], "Se ne ujema: " + missed.join(", ") + ".");
            }
        }
    }
}

// The reasons beside a greater mask, and the rows when nothing holds.
TEST_P(PrecedenceTrace, ReasonsOfEqualMasksAndOfNoWinner)
{
    const qint64 nodeNear = AddValue(cClass, cAttr, {.Mask = "0100", .Tip = "N", .X31 = "ZD.SA", .Text = "ZD.SA"});
    const qint64 nodeFar = AddValue(cClass, cAttr, {.Mask = "0100", .Tip = "N", .X31 = "ZD", .Text = "ZD"});
    const qint64 older = AddValue(cClass, cAttr, {.Mask = "0010", .Station = "P1", .Text = "prva"});
    const qint64 newer = AddValue(cClass, cAttr, {.Mask = "0010", .Station = "p1", .Text = "druga"});
    const qint64 invalid = AddValue(cClass, cAttr, {.Mask = "01x0", .Text = "pokvarjena"});
    AddValue(cClass, cAttr, {.Mask = "1000", .User = "JNO", .Text = "izbrisana", .Status = "0"});
    AddValue(cClass, "DRUG", {.Mask = "0000", .Text = "drug parameter"});

    struct TCase {
        const char* name;
        const char* unit;
        const char* station;
        std::vector<std::pair<qint64, QString>> rows;  // code, reason (order of the trace)
    } cases[] = {
        // Values that do not hold follow in mask order too (an invalid mask compares as text).
        {"NearerNodeWins", "101", "X",
         {{nodeNear, "Najvišja odvisnost med vrednostmi, ki veljajo."},
          {nodeFar, QString("Prednost ima vrednost %1 z bližjim organizacijskim vozliščem.").arg(nodeNear)},
          {invalid, "Neveljavna odvisnost."},
          {older, "Se ne ujema: Postaja."},
          {newer, "Se ne ujema: Postaja."}}},
        {"OlderValueWinsEqualMask", "103", "P1",
         {{older, "Najvišja odvisnost med vrednostmi, ki veljajo."},
          {newer, QString("Prednost ima starejša vrednost %1 z enako odvisnostjo.").arg(older)},
          {invalid, "Neveljavna odvisnost."},
          {nodeNear, "Se ne ujema: Organizacija."},
          {nodeFar, "Se ne ujema: Organizacija."}}},
        {"NothingHolds", "", "X",
         {{invalid, "Neveljavna odvisnost."},
          {nodeNear, "Se ne ujema: Organizacija."},
          {nodeFar, "Se ne ujema: Organizacija."},
          {older, "Se ne ujema: Postaja."},
          {newer, "Se ne ujema: Postaja."}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = Trace(*Context("MKO", c.unit, c.station, "LAB"));
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Sifra107, c.rows[i].first) << i;
            EXPECT_EQ(rows[i].Reason, c.rows[i].second) << i;
        }
        EXPECT_EQ(rows.front().State == TTraceState::Applies, QString(c.name) != "NothingHolds");
    }
    // The node's level shows in the organisation column.
    TTraceModel model;
    model.SetRows(Trace(*Context("MKO", "101", "X", "LAB")));
    EXPECT_EQ(model.data(model.index(0, TTraceModel::Organisation)).toString(), "ujema (vozlišče, raven 2)");
    EXPECT_EQ(model.data(model.index(1, TTraceModel::Organisation)).toString(), "ujema (vozlišče, raven 3)");
}

// The trace's first row is the value the service gives as applying.
TEST_P(PrecedenceTrace, WinnerIsTheServicesApplyingValue)
{
    AddAllSixteen(cClass, cAttr);
    TIVardenParameters service(P());
    for (const auto& ctx : {Context("JNO", "101", "postaja1", "LAB"), Context("MKO", "102", "X", "NUV")}) {
        const auto rows = TraceParamValues(service, cClass, cAttr, *ctx);
        TboParamValue* applying = service.GetBoParamValue(cClass, cAttr, *ctx);
        ASSERT_NE(applying, nullptr);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().Sifra107, applying->Key());
        EXPECT_EQ(rows.size(), 16u);
    }
}

// Values of duplicate definitions (one class and attribute) name their definition.
TEST_P(PrecedenceTrace, EachValueNamesItsDefinition)
{
    const qint64 first = AddValue(cClass, cAttr, {.Mask = "0000", .Text = "prva", .Definition = 7});
    const qint64 second = AddValue(cClass, cAttr, {.Mask = "0010", .Station = "P1", .Text = "druga", .Definition = 8});
    TTraceModel model;
    model.SetRows(Trace(*Context("MKO", "", "P1", "LAB")));
    EXPECT_EQ(model.headerData(TTraceModel::Sifra007, Qt::Horizontal).toString(), QString::fromUtf8("Šifra 007"));
    EXPECT_EQ(ColumnOf(model, TTraceModel::Sifra107), (QStringList{QString::number(second), QString::number(first)}));
    EXPECT_EQ(ColumnOf(model, TTraceModel::Sifra007), (QStringList{"8", "7"}));
}

// The status line: the count and the applying value, and a value the list lacks
// only while its row is the chosen one.
TEST(TraceStatus, CountApplyingValueAndTheMissingOne)
{
    TTraceRow applies;
    applies.Sifra107 = 41;
    applies.State = TTraceState::Applies;
    TTraceRow shadowed;
    shadowed.Sifra107 = 42;
    shadowed.State = TTraceState::Shadowed;
    TTraceRow missing;
    missing.Sifra107 = 43;
    const struct {
        const char* name;
        std::vector<TTraceRow> rows;
        qint64 missing;
        QString text;
    } cases[] = {
        {"Nothing", {}, -1, "Vrednosti: 0. V tem okolju ne velja nobena vrednost."},
        {"OneApplies", {applies, shadowed}, -1, "Vrednosti: 2. Velja vrednost 41."},
        {"NoneApplies", {missing}, -1, "Vrednosti: 1. V tem okolju ne velja nobena vrednost."},
        {"ChosenValueNotListed", {applies, shadowed}, 42,
         "Vrednosti: 2. Velja vrednost 41. Vrednosti 42 ni v seznamu vrednosti."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TraceStatusText(c.rows, c.missing), c.text) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Engines, PrecedenceTrace, AllEngines(), EngineTestName);

} // namespace
