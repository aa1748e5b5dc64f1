// The precedence trace and the comparison as the window opens them: the
// Tools menu's commands, the window's context, the value grid's cursor.
#include "ListPageFixture.h"

#include "CompareDialog.h"
#include "ContextFields.h"
#include "ParamService.h"
#include "Q77.h"
#include "TraceDialog.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace {

class TraceWindowTest : public ListPageTest {
protected:
    static TIContext* StationContext(const QString& station)
    {
        return new TIContext([]() -> TQ77Context& { return TQ77::Context(); }, cAdmin, nullptr, station, "NUV");
    }
    // Puts the cursor on a definition with several values, one of them for a workstation.
    QString DefinitionWithStationValue()
    {
        for (int row = 0; row < Definitions().Count(); ++row) {
            Definitions().SetCurrentIndex(row);
            if (Values().Count() < 2)
                continue;
            for (const QString& station : Column(Values(), "WKSID107"))
                if (!station.isEmpty())
                    return station;
        }
        return {};
    }
};

TEST_P(TraceWindowTest, TraceListsTheWindowsDefinitionAndMovesTheValueCursor)
{
    EXPECT_TRUE(W().Orodja1->actions().contains(W().acPrecedenceTrace));
    EXPECT_TRUE(W().Orodja1->actions().contains(W().acCompareContexts));
    const QString station = DefinitionWithStationValue();
    ASSERT_FALSE(station.isEmpty()) << "the demo needs a value for a workstation";
    W().SetContext(StationContext(station), W().acContext);

    W().acPrecedenceTrace->trigger();
    TdlgPrecedenceTrace* trace = W().PrecedenceTrace();
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->isVisible());
    EXPECT_EQ(trace->gbTraceContext->edWorkstation->text(), station);
    const auto& rows = trace->Model().Rows();
    ASSERT_FALSE(rows.empty());
    // The winner is the value the list marks as applying.
    EXPECT_EQ(rows.front().State, TTraceState::Applies);
    EXPECT_EQ(QString::number(rows.front().Sifra107), W().SIFRA107ForContext());

    // Each listed value row puts the grid's cursor on its value.
    const QStringList codes = Column(Values(), "SIFRA107");
    for (int r = int(rows.size()) - 1; r >= 0; --r) {
        const QString code = QString::number(rows[size_t(r)].Sifra107);
        if (!codes.contains(code))
            continue;
        trace->dbgTrace->selectionModel()->setCurrentIndex(trace->dbgTrace->model()->index(r, 0),
                                                            QItemSelectionModel::ClearAndSelect);
        ASSERT_NE(Values().CurrObject(), nullptr);
        EXPECT_EQ(Values().CurrObject()->GetFieldText("SIFRA107"), code) << r;
    }
    // A second command reuses the window.
    W().acPrecedenceTrace->trigger();
    EXPECT_EQ(W().PrecedenceTrace(), trace);
    // The next user may lack the right to see the values: logging out closes it.
    W().AfterLogout(nullptr);
    EXPECT_EQ(W().PrecedenceTrace(), nullptr);
}

TEST_P(TraceWindowTest, ComparisonStartsFromTheWindowsContext)
{
    const QString station = DefinitionWithStationValue();
    ASSERT_FALSE(station.isEmpty());
    const QString cls = Definitions().CurrObject()->GetFieldText("CLASS007");
    const QString attr = Definitions().CurrObject()->GetFieldText("ATTR_007");
    W().SetContext(StationContext(station), W().acContext);
    W().acCompareContexts->trigger();
    TdlgCompareContexts* compare = W().CompareContexts();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->gbCompareA->edWorkstation->text(), station);
    compare->gbCompareB->edUser->setText(cAdmin);
    compare->gbCompareB->edWorkstation->setText("NI-TAKE-POSTAJE");
    compare->gbCompareB->edApplication->setText("NUV");
    compare->bbCompareClick();

    // The current definition is listed exactly when its applying value differs.
    const std::unique_ptr<TIContext> a(StationContext(station)), b(StationContext("NI-TAKE-POSTAJE"));
    IVardenParameters().Reload();
    TboParamValue* va = IVardenParameters().GetBoParamValue(cls, attr, *a);
    TboParamValue* vb = IVardenParameters().GetBoParamValue(cls, attr, *b);
    const bool differs = (va ? va->GetParamValue() : "-") != (vb ? vb->GetParamValue() : "-") || (!va != !vb);
    const auto& rows = compare->Model().Rows();
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [&](const TComparisonRow& r) { return r.Class == cls && r.Attribute == attr; });
    EXPECT_EQ(listed, differs);
    EXPECT_FALSE(rows.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TraceWindowTest, AllEngines(), EngineTestName);

} // namespace
