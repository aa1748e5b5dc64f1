/*
 * Pins down how TModelDataSet lays a current row and named fields over a Qt item model, and how
 * TFieldDataLink reads and writes through a TDataSource that can switch models. The tests keep
 * ownership of the model and hand over a raw pointer, then change the model directly and expect
 * the cursor to follow. QSignalSpy counts the signals, because how often listeners are told
 * matters as much as the final row.
 */
#include "ControlsFixtures.h"
#include "DataSource.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Row positions are part of the tests: "Ma" begins both Marko (row 1) and Maja (row 3), row 2
// holds non-ASCII letters, and row 4 gives a search for empty text something to find.
std::unique_ptr<QStandardItemModel> Users()
{
    return MakeRows({"USERDEF1", "USERNAME"},
                    {{"ADM", "ADMIN"}, {"MKR", "Marko"}, {"čeb", "Čebelar"}, {"MAJ", "Maja"}, {"", ""}});
}

TEST(ModelDataSet, FieldsByNameIgnoringCase)
{
    auto model = Users();
    TModelDataSet ds(model.get());
    EXPECT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(ds.FieldIndex("username"), 1);
    EXPECT_EQ(ds.FieldIndex("NIMA"), -1);
    EXPECT_EQ(ds.FieldName(0), "USERDEF1");
    EXPECT_EQ(ds.FieldName(5), "");
    EXPECT_EQ(ds.CurrentRow(), 0);
    EXPECT_EQ(ds.FieldText("USERNAME"), "ADMIN");
    EXPECT_EQ(ds.FieldText(9, 0), "");
    EXPECT_EQ(ds.FieldText(0, 9), "");
}

TEST(ModelDataSet, Locate)
{
    struct TCase {
        const char* name;
        const char* field;
        QString value;
        bool caseInsensitive;
        bool partial;
        int row;  // -1: not found, cursor stays
    } cases[] = {
        {"Exact", "USERNAME", "Maja", false, false, 3},
        {"ExactWrongCase", "USERNAME", "maja", false, false, -1},
        {"IgnoringCase", "USERNAME", "maja", true, false, 3},
        {"PartialNeedsOption", "USERNAME", "Ma", false, false, -1},
        {"PartialFirstMatch", "USERNAME", "Ma", false, true, 1},
        {"SlovenianLettersIgnoringCase", "USERNAME", QString::fromUtf8("čEB"), true, true, 2},
        {"UnknownField", "NIMA", "x", true, true, -1},
        {"EmptyValueMatchesEmptyField", "USERDEF1", "", false, false, 4},
    };
    for (const TCase& c : cases) {
        auto model = Users();
        TModelDataSet ds(model.get());
        // Starting at row 1 and not 0 shows that a failed search leaves the cursor alone instead
        // of resetting it. PartialFirstMatch also expects row 1, so the search may not start below
        // the current row, where it would stop at Maja.
        ds.SetCurrentRow(1);
        TLocateOptions options;
        options.CaseInsensitive = c.caseInsensitive;
        options.PartialKey = c.partial;
        EXPECT_EQ(ds.Locate(c.field, c.value, options), c.row >= 0) << c.name;
        EXPECT_EQ(ds.CurrentRow(), c.row >= 0 ? c.row : 1) << c.name;
    }
}

TEST(ModelDataSet, CursorStaysOnItsRecordWhenRowsComeAndGo)
{
    auto model = Users();
    TModelDataSet ds(model.get());
    QSignalSpy moved(&ds, &IDataSetView::CurrentChanged);
    ds.SetCurrentRow(2);
    ds.SetCurrentRow(2);  // no move, no signal
    EXPECT_EQ(moved.size(), 1);
    // The row number changes with the model while the record stays: the insert moves it from 2 to
    // 3, and removing two rows above it brings it to 1.
    model->insertRow(0);
    EXPECT_EQ(ds.CurrentRow(), 3);
    EXPECT_EQ(ds.FieldText("USERDEF1"), QString::fromUtf8("čeb"));
    model->removeRows(0, 2);
    EXPECT_EQ(ds.CurrentRow(), 1);
    EXPECT_EQ(ds.FieldText("USERDEF1"), QString::fromUtf8("čeb"));
    model->removeRows(1, 1);  // the current record itself: the next one becomes current
    EXPECT_EQ(ds.FieldText("USERDEF1"), "MAJ");
    model->removeRows(0, model->rowCount());
    EXPECT_EQ(ds.CurrentRow(), -1);
    EXPECT_TRUE(ds.IsEmpty());
    model->appendRow({new QStandardItem("NOV"), new QStandardItem("Nov")});
    EXPECT_EQ(ds.CurrentRow(), 0);
    ds.SetCurrentRow(7);  // out of range: ignored
    EXPECT_EQ(ds.CurrentRow(), 0);
}

TEST(ModelDataSet, DisabledControlsHearOnceWhenEnabledAgain)
{
    auto model = Users();
    TModelDataSet ds(model.get());
    QSignalSpy moved(&ds, &IDataSetView::CurrentChanged);
    QSignalSpy data(&ds, &IDataSetView::DataChanged);
    ds.DisableControls();
    ds.DisableControls();
    // The cursor starts at 0, so this makes four real moves. They and the edit below are held back
    // and end as one CurrentChanged with the last row, 4, and one DataChanged.
    for (int row = 0; row < 5; ++row)
        ds.SetCurrentRow(row);
    model->item(0, 1)->setText("X");
    ds.EnableControls();
    EXPECT_EQ(moved.size(), 0);  // still disabled once
    ds.EnableControls();
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 4);
    EXPECT_EQ(data.size(), 1);
    ds.EnableControls();  // unbalanced: harmless
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST(DataSource, RebindingAndLinks)
{
    auto a = Users();
    auto b = MakeRows({"USERNAME"}, {{"Drugi"}});
    TDataSource source;
    TFieldDataLink link;
    link.SetDataSource(&source);
    link.SetDataField("USERNAME");
    QSignalSpy refreshed(&link, &TFieldDataLink::Refresh);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.FieldText(), "");
    EXPECT_FALSE(link.SetFieldText("x"));

    source.SetModel(a.get());
    EXPECT_EQ(link.FieldText(), "ADMIN");
    source.DataSet()->SetCurrentRow(1);
    EXPECT_EQ(link.FieldText(), "Marko");
    EXPECT_TRUE(link.SetFieldText("Marko Novak"));
    EXPECT_EQ(a->item(1, 1)->text(), "Marko Novak");

    source.SetModel(b.get());
    EXPECT_EQ(link.FieldText(), "Drugi");
    // Counted after the switch, so refreshes caused by the switch itself are left out.
    const int before = int(refreshed.size());
    a->item(0, 1)->setText("ni več vezan");
    EXPECT_EQ(refreshed.size(), before);  // the old model no longer reaches the link
    // The bound model is destroyed without a SetModel call; the source must notice and drop its
    // data set instead of keeping a dangling pointer.
    b.reset();
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
}

} // namespace
