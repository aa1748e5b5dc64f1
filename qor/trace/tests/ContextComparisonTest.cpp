/*
 * Tests the comparison, its filter and the two windows built on the trace and the comparison. The
 * ContextComparison and TraceWindows suites store values through the fixture and run once for each
 * engine; the ComparisonFilter tests work on fixed rows and need no database. TraceWindows is
 * itself the host of the dialogs, so a test sets the window's context and definition in its fields
 * and reads back which values were located. The dialog handlers are mostly called directly, which
 * lets an EIError reach the test.
 */
#include "CompareDialog.h"
#include "ContextComparison.h"
#include "ContextFields.h"
#include "TraceDialog.h"
#include "TraceFixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ContextComparison : public TTraceTest {
protected:
    // Each call makes a new service, so values must be added before it. The first context becomes
    // side A, the second side B.
    std::vector<TComparisonRow> Compare(const TIContext& a, const TIContext& b)
    {
        TIVardenParameters service(P());
        return CompareContexts(service, P(), a, b);
    }
};

// Two workstations: only the parameters whose applying value differs are listed.
TEST_P(ContextComparison, OnlyDifferingParametersWithBothValuesAndMasks)
{
    // Both texts have 2001 characters and differ only in the last, so a comparison that stops at a
    // first part would call them equal.
    const QString longA = QString("x").repeated(2000) + "A";
    const QString longB = QString("x").repeated(2000) + "B";
    // One case per parameter; texts and masks count only where `listed` is true, and a null textA
    // marks the long texts checked separately. The cases include equal texts in two different
    // stored values, which is no difference, a station written "p2" that must match P2, and a
    // value with status "0" that must not win on P1.
    struct TParam {
        const char* attr;
        std::vector<TValue> values;
        bool listed;
        const char* textA;
        const char* maskA;
        const char* textB;
        const char* maskB;
    } params[] = {
        {"ENAKA_PRIVZETA", {{.Mask = "0000", .Text = "v"}}, false, "", "", "", ""},
        {"RAZLICNA_POSTAJA",
         {{.Mask = "0000", .Text = "privzeta"}, {.Mask = "0010", .Station = "P1", .Text = "za P1"}},
         true, "za P1", "0010", "privzeta", "0000"},
        {"ENAK_TEKST_DRUGA_VRSTICA",
         {{.Mask = "0010", .Station = "P1", .Text = "isto"}, {.Mask = "0010", .Station = "P2", .Text = "isto"}},
         false, "", "", "", ""},
        {"SAMO_NA_P2", {{.Mask = "0010", .Station = "p2", .Text = "le P2"}}, true, "<ni vrednosti>", "", "le P2", "0010"},
        {"NI_NIKJER", {{.Mask = "0010", .Station = "P3", .Text = "P3"}}, false, "", "", "", ""},
        {"DOLGA_RAZLIKA_ZA_PRVIM_DELOM",
         {{.Mask = "0010", .Station = "P1", .Text = longA}, {.Mask = "0010", .Station = "P2", .Text = longB}},
         true, nullptr, "0010", nullptr, "0010"},
        {"DOLGA_ENAKA",
         {{.Mask = "0010", .Station = "P1", .Text = longA}, {.Mask = "0010", .Station = "P2", .Text = longA}},
         false, "", "", "", ""},
        {"IZBRISANA_NE_STEJE",
         {{.Mask = "0000", .Text = "v"}, {.Mask = "0010", .Station = "P1", .Text = "izbrisana", .Status = "0"}},
         false, "", "", "", ""},
        {"UPORABNIK_ENAK", {{.Mask = "1000", .User = "JNO", .Text = "jno"}}, false, "", "", "", ""},
    };
    for (const TParam& p : params)
        for (const TValue& v : p.values)
            AddValue("NUV.TEST", p.attr, v);

    // Only the workstation differs, so a value bound to user JNO wins on both sides and is not
    // listed.
    const auto rows = Compare(*Context("JNO", "101", "P1", "NUV"), *Context("JNO", "101", "P2", "NUV"));
    QStringList listed;
    for (const auto& r : rows)
        listed << r.Attribute;
    QStringList expected;
    for (const TParam& p : params)
        if (p.listed)
            expected << p.attr;
    // Rows arrive in Slovenian order, this sort goes by character code. The listed names begin
    // with D, R and S under one class, so both orders agree.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    TComparisonModel model;
    // Created before SetRows so that it watches the reset too; Fatal ends the run at the first
    // broken model rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.SetRows(rows);
    for (int r = 0; r < model.rowCount(); ++r) {
        // Finds the case by attribute, because the rows are sorted and the table above is not.
        const auto& p = *std::find_if(std::begin(params), std::end(params), [&](const TParam& x) {
            return model.data(model.index(r, TComparisonModel::Attribute)).toString() == x.attr;
        });
        SCOPED_TRACE(p.attr);
        EXPECT_EQ(model.data(model.index(r, TComparisonModel::MaskA)).toString(), p.maskA);
        EXPECT_EQ(model.data(model.index(r, TComparisonModel::MaskB)).toString(), p.maskB);
        if (p.textA) {
            EXPECT_EQ(model.data(model.index(r, TComparisonModel::ValueA)).toString(), p.textA);
            EXPECT_EQ(model.data(model.index(r, TComparisonModel::ValueB)).toString(), p.textB);
        } else {
            // Long texts come whole.
            EXPECT_EQ(rows[size_t(r)].TextA, longA);
            // Checked on the row itself and up to the last character, where the two texts differ.
            EXPECT_EQ(rows[size_t(r)].TextB, longB);
        }
    }
}

// The one-pass ranking agrees with the service's answer for every parameter.
TEST_P(ContextComparison, OnePassAgreesWithTheServiceForEveryContext)
{
    AddAllSixteen("NUV.A", "X");
    AddAllSixteen("NUV.B", "Y");
    // A second value with mask 0100 for this parameter, so the mask alone no longer settles the
    // winner and the tie-break is compared as well.
    AddValue("NUV.B", "Y", {.Mask = "0100", .Tip = "N", .X31 = "ZD", .Text = "vozlisce"});
    TIVardenParameters service(P());
    // The sixteen values of `bits` cover each combination of the four mask positions.
    for (int bits = 0; bits < 16; ++bits) {
        std::vector<std::unique_ptr<TIContext>> contexts;
        contexts.push_back(ContextFor(TDependencyMask(MaskOf(bits))));
        // The same in each round: another user and unit, and the application in lower case, so the
        // pass always ranks two unlike contexts together.
        contexts.push_back(Context("MKO", "102", "x", "nuv"));
        // The service gets bare pointers; the vector owns the contexts and keeps them alive for
        // the whole round.
        const auto all = service.ApplyingValuesOfAll({contexts[0].get(), contexts[1].get()});
        ASSERT_EQ(all.size(), 2u);
        for (const auto& p : all)
            for (size_t c = 0; c < contexts.size(); ++c) {
                // The single-parameter lookup is the reference. Null means that no value applies,
                // which the pass reports as key -1.
                TboParamValue* expected = service.GetBoParamValue(p.Class, p.Attribute, *contexts[c]);
                EXPECT_EQ(p.Winners[c].Key, expected ? expected->Key() : -1) << bits << p.Class.toStdString() << c;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ContextComparison, AllEngines(), EngineTestName);

std::vector<TComparisonRow> SomeRows()
{
    // Fields in order: class, attribute, keys A and B, texts A and B, masks A and B. The second
    // row has key -1 on side B, so its value there reads "<ni vrednosti>" although the text is
    // empty. The rows are not sorted, and the filter must keep them in this order.
    return {{"NUV.TISKANJE", "TISKALNIK", 1, 2, "HP'Laser", "Canon", "0010", "0000"},
            {"NUV.TISKANJE", "PISAVA", 3, -1, "Čas", "", "0001", ""},
            {"LAB.IZVID", "GLAVA", 4, 5, "Zdravstveni dom", "ZD Center", "0100", "0110"}};
}

TEST(ComparisonFilter, BoxesFilterByTheListRules)
{
    // Each case gives the box texts, the filter text they must produce and the indices of the rows
    // it must let through. With "lab" or "pis", row 2 passes by its class and row 1 by its
    // attribute, giving {1, 2}. "HP'L" becomes HPL, which the stored "HP'Laser" does not contain,
    // so nothing is shown. A percent sign typed inside a box acts as a wildcard: "zdr%dom" finds
    // "Zdravstveni dom".
    struct TCase {
        const char* name;
        std::array<QString, cComparisonFilterCount> boxes;
        bool andChecked;
        QString text;
        std::vector<int> shown;
    } cases[] = {
        {"Empty", {}, true, "", {0, 1, 2}},
        {"ClassLike", {"tisk"}, true, "(CLASS007 like '%tisk%')", {0, 1}},
        {"FoldsSlovenianCase", {"", "", "čas"}, true, "(VALUE_A like '%čas%')", {1}},
        {"ApostropheRemoved", {"", "", "HP'L"}, true, "(VALUE_A like '%HPL%')", {}},
        {"Wildcards", {"", "", "zdr%dom"}, true, "(VALUE_A like '%zdr%dom%')", {2}},
        {"NoValueSideIsItsText", {"", "", "", "<ni"}, true, "(VALUE_B like '%<ni%')", {1}},
        {"And", {"tisk", "pis"}, true, "(CLASS007 like '%tisk%')  and  (ATTR_007 like '%pis%')", {1}},
        {"Or", {"lab", "pis"}, false, "(CLASS007 like '%lab%')  or  (ATTR_007 like '%pis%')", {1, 2}},
    };
    const auto rows = SomeRows();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = ComparisonFilterText(c.boxes, c.andChecked);
        EXPECT_EQ(text, c.text);
        // Filters with the text just produced, so building and parsing are tested as a pair.
        EXPECT_EQ(FilterComparison(rows, text), c.shown);
    }
}

TEST(ComparisonFilter, TextHasTitlesAndTheShownRows)
{
    const auto rows = SomeRows();
    // Index 2 is left out and must not appear. The last line ends in a tab because mask B of row 1
    // is empty.
    const QString text = ComparisonText(rows, {0, 1}, "JNO, 101, P1, NUV", "JNO, 101, P2, NUV");
    EXPECT_EQ(text, QString("Okolje A: JNO, 101, P1, NUV\n"
                            "Okolje B: JNO, 101, P2, NUV\n"
                            "Razred\tAtribut\tVrednost A\tOdv. A\tVrednost B\tOdv. B\n"
                            "NUV.TISKANJE\tTISKALNIK\tHP'Laser\t0010\tCanon\t0000\n"
                            "NUV.TISKANJE\tPISAVA\tČas\t0001\t<ni vrednosti>\t\n"));
}

// The windows over a host that records what they ask of it.
class TraceWindows : public TTraceTest, public TTraceHost {
protected:
    TplDatabaseProvider* TraceProvider() override { return &P(); }
    // Null until a test sets FContext, which stands for a window without an environment.
    const TIContext* TraceWindowContext() const override { return FContext.get(); }
    QString TraceClass() const override { return FClass; }
    QString TraceAttribute() const override { return FAttribute; }
    bool TraceLocateValue(qint64 sifra107) override
    {
        FLocated.push_back(sifra107);
        // With FUnlisted at -1 each stored value counts as listed; a test sets it to a key to play
        // a value the grid lacks.
        return sifra107 != FUnlisted;
    }
    std::unique_ptr<TIContext> FContext;
    QString FClass = "NUV.A";
    QString FAttribute = "X";
    std::vector<qint64> FLocated;
    qint64 FUnlisted = -1;
};

TEST_P(TraceWindows, TraceTakesTheWindowContextAndSelectingARowLocatesTheValue)
{
    AddAllSixteen("NUV.A", "X");
    FContext = Context("JNO", "101", "X", "NUV");
    TdlgPrecedenceTrace dialog(*this, nullptr);
    dialog.TakeWindowContext();
    EXPECT_EQ(dialog.gbTraceContext->edUser->text(), "JNO");
    EXPECT_EQ(dialog.gbTraceContext->edUnit->text(), "101");
    EXPECT_EQ(dialog.lblTraceParameter->text(), "Parameter: NUV.A / X");
    // A reference to the model's own vector. The next trace replaces its contents, so it is used
    // only until the workstation changes below.
    const auto& rows = dialog.Model().Rows();
    ASSERT_EQ(rows.size(), 16u);
    // No value is bound to workstation X, so the best match has user, organisation and application
    // but not the third position. With postaja1 further down that position matches too and 1111
    // leads.
    EXPECT_EQ(rows.front().Mask, "1101");
    // Setting the current index fires currentRowChanged, the same path as a click by the user.
    dialog.dbgTrace->selectionModel()->setCurrentIndex(dialog.dbgTrace->model()->index(2, 0),
                                                        QItemSelectionModel::ClearAndSelect);
    ASSERT_FALSE(FLocated.empty());
    EXPECT_EQ(FLocated.back(), rows[2].Sifra107);
    // A value the grid does not list says so.
    FUnlisted = rows[3].Sifra107;
    dialog.dbgTrace->selectionModel()->setCurrentIndex(dialog.dbgTrace->model()->index(3, 0),
                                                        QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(dialog.lblTraceStatus->text(), TraceStatusText(rows, FUnlisted));
    EXPECT_TRUE(dialog.lblTraceStatus->text().endsWith(QString("Vrednosti %1 ni v seznamu vrednosti.").arg(FUnlisted)));
    // Another row chosen: the message goes.
    dialog.dbgTrace->selectionModel()->setCurrentIndex(dialog.dbgTrace->model()->index(2, 0),
                                                        QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(dialog.lblTraceStatus->text(), TraceStatusText(rows));

    // Typed in place: another workstation; an unknown unit is refused.
    dialog.gbTraceContext->edWorkstation->setText("postaja1");
    dialog.bbTraceShowClick();
    EXPECT_EQ(dialog.Model().Rows().front().Mask, "1111");
    dialog.gbTraceContext->edUnit->setText("999");
    // Called directly, without the button's guard, so the error arrives here; the rows of the
    // former trace must be gone all the same.
    EXPECT_THROW(dialog.bbTraceShowClick(), EIError);
    EXPECT_EQ(dialog.Model().rowCount(), 0);
    EXPECT_EQ(dialog.lblTraceStatus->text(), "");
    // Without a current definition the list is empty.
    FClass.clear();
    // A known unit again, so that the missing definition is the only reason for the empty list.
    dialog.gbTraceContext->edUnit->setText("101");
    dialog.bbTraceShowClick();
    EXPECT_EQ(dialog.Model().rowCount(), 0);
    EXPECT_EQ(dialog.lblTraceParameter->text(), "Ni izbrane definicije.");
}

TEST_P(TraceWindows, ComparisonFiltersOnEnterAndCopiesTheShownRows)
{
    // The first two values hold only on P1, so they differ from P2; the third is a default that
    // both sides share and must not be listed.
    AddValue("NUV.A", "X", {.Mask = "0010", .Station = "P1", .Text = "prva"});
    AddValue("NUV.B", "Y", {.Mask = "0010", .Station = "P1", .Text = "druga"});
    AddValue("NUV.C", "Z", {.Mask = "0000", .Text = "enaka"});
    FContext = Context("JNO", "", "P1", "NUV");
    TdlgCompareContexts dialog(*this, nullptr);
    dialog.TakeWindowContext();
    EXPECT_EQ(dialog.gbCompareA->edWorkstation->text(), "P1");
    dialog.gbCompareB->edWorkstation->setText("P2");
    dialog.bbCompareClick();
    EXPECT_EQ(dialog.Model().rowCount(), 2);
    EXPECT_EQ(dialog.lblCompareStatus->text(), "Različnih parametrov: 2 (prikazanih 2).");

    // Shown first because a widget in a hidden window cannot take the keyboard focus.
    dialog.show();
    QLineEdit* box = dialog.edCompareFilters[0];
    box->setFocus();
    // The apostrophe must vanish from the box on Enter, and the lower-case text must still find
    // class NUV.B.
    QTest::keyClicks(box, "nuv.'b");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "nuv.b");
    EXPECT_EQ(dialog.Model().rowCount(), 1);
    // A known text beforehand proves that the copy replaced the clipboard.
    QGuiApplication::clipboard()->setText("prej");
    dialog.bbCompareCopyClick();
    // Only the filtered row is copied. Side B has just a workstation typed, so its title keeps the
    // commas of the empty parts.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Okolje A: JNO, , P1, NUV\nOkolje B: , , P2, \n"
              "Razred\tAtribut\tVrednost A\tOdv. A\tVrednost B\tOdv. B\n"
              "NUV.B\tY\tdruga\t0010\t<ni vrednosti>\t\n");
    // OR with a second box widens again.
    dialog.sbCompareAndOrClick();
    EXPECT_EQ(dialog.sbCompareAndOr->text(), "O");
    dialog.edCompareFilters[1]->setFocus();
    QTest::keyClicks(dialog.edCompareFilters[1], "x");
    QTest::keyClick(dialog.edCompareFilters[1], Qt::Key_Return);
    // NUV.B passes by its class and NUV.A by its attribute X; under "and" no row would satisfy
    // both boxes.
    EXPECT_EQ(dialog.Model().rowCount(), 2);
}

// Both windows open whole at their own size: nothing they hold asks for more.
TEST_P(TraceWindows, WindowsFitTheirDefaultSize)
{
    TdlgCompareContexts compare(*this, nullptr);
    TdlgPrecedenceTrace trace(*this, nullptr);
    // The casts give the list one element type, which the loop needs to deduce it.
    for (QDialog* dialog : {static_cast<QDialog*>(&compare), static_cast<QDialog*>(&trace)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        // The least size the layout asks for. The dialogs are not shown, so width and height are
        // still those set by their constructors, 1100 by 520 for the trace.
        const QSize hint = dialog->minimumSizeHint();
        EXPECT_LE(hint.width(), dialog->width());
        EXPECT_LE(hint.height(), dialog->height());
    }
}

// The columns that tell rows apart (class and attribute of the comparison,
// the trace's reason) show their texts whole, however long the key.
TEST_P(TraceWindows, KeyAndReasonColumnsShowTheirTextsWhole)
{
    const QString cls = "NUV.RAZRED_Z_DOLGIM_IMENOM_ZA_PREIZKUS";
    // Padded with X to 50 characters, far wider than a usual column.
    const QString attribute = QString("ATRIBUT_").leftJustified(50, 'X');
    AddValue(cls, attribute, {.Mask = "0010", .Station = "P1", .Text = "prva"});
    // Side P1 gets its own value and P2 falls back to this default, which makes exactly one
    // differing row. In the trace the default is the shadowed value and carries a long reason.
    AddValue(cls, attribute, {.Mask = "0000", .Text = "privzeta"});
    const auto fits = [](QTableView* view, int column) {
        // A column must hold both its widest cell and its header. The cast is needed because
        // QTableView makes sizeHintForColumn protected, while it is public in the base class.
        return view->columnWidth(column) >= static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column) &&
               view->columnWidth(column) >= view->horizontalHeader()->sectionSizeHint(column);
    };

    TdlgCompareContexts compare(*this, nullptr);
    compare.show();
    compare.gbCompareA->edWorkstation->setText("P1");
    compare.gbCompareB->edWorkstation->setText("P2");
    compare.bbCompareClick();
    ASSERT_EQ(compare.Model().rowCount(), 1);
    // Lets pending layout and resize events finish before the widths are measured.
    QApplication::processEvents();
    for (int column : {0, 1})
        EXPECT_TRUE(fits(compare.dbgCompare, column)) << column << ": " << compare.dbgCompare->columnWidth(column);

    FContext = Context("", "", "P1", "");
    FClass = cls;
    FAttribute = attribute;
    TdlgPrecedenceTrace trace(*this, nullptr);
    trace.show();
    trace.TakeWindowContext();
    ASSERT_EQ(trace.Model().Rows().size(), 2u);
    QApplication::processEvents();
    // The reason is taken to be the last column; the caption check below fails if another column
    // is added after it.
    const int reason = trace.Model().columnCount() - 1;
    EXPECT_EQ(trace.Model().headerData(reason, Qt::Horizontal).toString(), "Razlog");
    EXPECT_TRUE(fits(trace.dbgTrace, reason)) << trace.dbgTrace->columnWidth(reason);
}

// A refused environment (an unknown unit on either side) clears the rows of
// the comparison before; nothing is copied from them.
TEST_P(TraceWindows, ARefusedComparisonLeavesNoOldRows)
{
    AddValue("NUV.A", "X", {.Mask = "0010", .Station = "P1", .Text = "prva"});
    // The unknown unit is tried on each side in turn, with a new dialog, since a context is made
    // for both.
    for (const char* side : {"A", "B"}) {
        SCOPED_TRACE(side);
        TdlgCompareContexts dialog(*this, nullptr);
        dialog.gbCompareA->edWorkstation->setText("P1");
        dialog.bbCompareClick();
        // Side B is left empty, so the value of P1 applies only on A. This row must exist first,
        // or the later check for no rows would prove nothing.
        ASSERT_EQ(dialog.Model().rowCount(), 1);
        (QString(side) == "A" ? dialog.gbCompareA : dialog.gbCompareB)->edUnit->setText("999");
        EXPECT_THROW(dialog.bbCompareClick(), EIError);
        EXPECT_EQ(dialog.Model().rowCount(), 0);
        EXPECT_EQ(dialog.lblCompareStatus->text(), "");
        QGuiApplication::clipboard()->setText("prej");
        dialog.bbCompareCopyClick();
        // Holds whether the copy leaves the clipboard alone or writes only titles; what counts is
        // that no old value gets out.
        EXPECT_FALSE(QGuiApplication::clipboard()->text().contains("prva"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TraceWindows, AllEngines(), EngineTestName);

} // namespace
