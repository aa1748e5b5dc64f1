// The controls over the platform's own datasets: a list of business objects
// in a grid and in the look-up list, one object in data-aware edits.
#include "BoList.h"
#include "Brokers.h"
#include "BusinessObjects.h"
#include "ControlsFixtures.h"
#include "DBControls.h"
#include "DBGrid.h"
#include "DataSets.h"
#include "LookupList.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PlatformDataSetTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        const char* users[][3] = {{"ZALA", "ZAL", "Zala Horvat"}, {"ADMIN", "ADM", "Administrator"},
                                  {"MARKO", "MKR", "Marko Novak"}, {"MAJA", "MAJ", "Maja Kos"}};
        for (const auto& u : users)
            P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2) values (:N, :D1, :D2)",
                        {{":N", u[0]}, {":D1", u[1]}, {":D2", u[2]}});
        FBroker = std::make_unique<TbpCUser>(P());
        FList = FBroker->SelectList(this, "1=1", "USERNAME");
    }
    void TearDown() override
    {
        if (FList)
            FList->ReleaseBy(this);
        FBroker.reset();
        TEngineTest::TearDown();
    }
    std::unique_ptr<TbpCUser> FBroker;
    TPlBoList* FList = nullptr;
};

TEST_P(PlatformDataSetTest, GridAndListCursorFollowEachOther)
{
    TDataSource source;
    source.SetDataSet(FList->GetDataSet());
    TIVardenDBGrid grid;
    grid.SetDataSource(&source);
    grid.SetColumns({{"USERNAME", "Ime", 100}, {"USERDEF2", "Dolgo ime", 150}});
    grid.resize(400, 200);
    grid.show();
    ASSERT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(grid.model()->index(0, FList->FieldIndex("USERNAME")).data().toString(), "ADMIN");
    // The grid's model keeps the item-model contract through painting, cursor moves,
    // sorting and the list going away; a breach ends the test program.
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // While a row is painted, the list's current object is that row's object.
    int painted = 0;
    grid.OnDrawColumnCell = [&](TIDBGrid* g, const QRect& r, int col, const TColumn& c, TGridDrawState s) {
        ++painted;
        EXPECT_EQ(FList->CurrObject()->GetFieldText("USERNAME"),
                  g->model()->index(s.Row, FList->FieldIndex("USERNAME")).data().toString());
        g->DefaultDrawColumnCell(r, col, c, s);
    };
    grid.grab();
    EXPECT_GE(painted, 8);  // four rows, two columns
    EXPECT_EQ(FList->CurrObject(), FList->Get(0));  // and the cursor's object again afterwards
    grid.OnDrawColumnCell = nullptr;

    FList->SetCurrentIndex(2);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(FList->CurrentIndex(), 3);
    EXPECT_EQ(FList->CurrObject()->GetFieldText("USERNAME"), "ZALA");

    // Sorting the list moves the rows; the grid shows the new order.
    FList->OrderBy("-USERNAME");
    EXPECT_EQ(grid.model()->index(0, FList->FieldIndex("USERNAME")).data().toString(), "ZALA");
    EXPECT_EQ(grid.currentIndex().row(), FList->CurrentIndex());

    // The list goes away: the grid lets go of it.
    FList->ReleaseBy(this);
    FList = nullptr;
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(grid.model(), nullptr);
}

TEST_P(PlatformDataSetTest, LookupListPicksAnObjectOfTheList)
{
    auto dialog = ICreateForm<TdlgLookupList>();
    dialog->AddSearchField("Ime", "USERNAME");
    dialog->SetSearchField("Ime");
    dialog->SetBoList(FList);
    EXPECT_TRUE(dialog->bbOK->isEnabled());
    TModalRunnerGuard runner([&](TIDialogForm&) {
        TypeText(dialog->edSearch, "mar");
        QTest::keyClick(dialog->edSearch, Qt::Key_Return);
    });
    EXPECT_EQ(dialog->ShowModal(), 1);
    ASSERT_NE(FList->CurrObject(), nullptr);
    EXPECT_EQ(FList->CurrObject()->GetFieldText("USERDEF1"), "MKR");
    EXPECT_EQ(dialog->SelectedRow(), FList->CurrentIndex());

    TPlBoList* empty = FBroker->EmptyList(this);
    dialog->SetBoList(empty);
    EXPECT_FALSE(dialog->bbOK->isEnabled());
    dialog->SetBoList(FList);  // before the empty list goes
    empty->ReleaseBy(this);
}

TEST_P(PlatformDataSetTest, EditsWriteTheObjectAndFollowIt)
{
    TplPerObject* user = FList->Get(1);
    TDataSource source;
    source.SetDataSet(user->GetDataSet());
    TIDBEdit dbeUSERDEF1;
    dbeUSERDEF1.SetDataSource(&source);
    dbeUSERDEF1.SetDataField("USERDEF1");
    dbeUSERDEF1.SetCharCase(TEditCharCase::UpperCase);
    dbeUSERDEF1.setMaxLength(3);
    TIDBText dbtName;
    dbtName.SetDataSource(&source);
    dbtName.SetDataField("USERNAME");
    EXPECT_EQ(dbtName.text(), user->GetFieldText("USERNAME"));
    EXPECT_EQ(dbeUSERDEF1.text(), user->GetFieldText("USERDEF1"));

    dbeUSERDEF1.clear();
    TypeText(&dbeUSERDEF1, QString::fromUtf8("čbx9"));
    EXPECT_EQ(user->GetFieldText("USERDEF1"), QString::fromUtf8("ČBX"));
    EXPECT_TRUE(user->IsModified());

    user->SetFieldText("USERDEF1", "ABC");  // a program's own write shows at once
    EXPECT_EQ(dbeUSERDEF1.text(), "ABC");
    user->CancelData();
    EXPECT_EQ(dbeUSERDEF1.text(), user->GetFieldText("USERDEF1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PlatformDataSetTest, AllEngines(), EngineTestName);

} // namespace
