/*
 * Checks the code-list service against a database on each engine, together with the code control
 * and look-up dialog that use it. The fixture fills the unit, organisation and user tables, points
 * a context at that database and installs the service as the shared object returned by Sifranti().
 * The controls are never handed the service, so it has to be installed before a control can show a
 * name or offer a look-up. A code that is typed, set or read from a bound field is turned into a
 * name through the service, and a choice in the dialog comes back as the control's new code.
 */
#include "ControlsFixtures.h"
#include "DatabaseProvider.h"
#include "IErrors.h"
#include "LookupList.h"
#include "Schema.h"
#include "Sifranti.h"
#include "TestDatabases.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class SifrantiTest : public TEngineTest {
protected:
    void SetUp() override
    {
        // The base class prepares the database first. A skip raised there only leaves the base
        // method, so it is checked here before P() is used.
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        P().Execute("insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31) values ('ZD', 'Zdravstveni dom', null)");
        P().Execute("insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31, STAT_031) values ('OE9', 'Ukinjena enota', 'ZD', '0')");
        // Code, name and status, where "0" marks a unit no longer active. The code with an
        // apostrophe shows that codes reach the database as values and not as pieces of the
        // statement.
        const char* units[][3] = {{"1007", "Ambulanta Bežigrad", "1"}, {"1014", "Zobna Šiška", "1"},
                                  {"1021", "Stara ambulanta", "0"}, {"10'28", "Apostrof", "1"}};
        for (const auto& u : units)
            P().Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131, SIFRA031, STAT_131) values (:C, :N, 'ZD', :S)",
                        {{":C", u[0]}, {":N", QString::fromUtf8(u[1])}, {":S", u[2]}});
        // Two users share the code MKR, so that the tests can check which name is shown and that
        // the code is listed once.
        P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2) values ('MARKO', 'MKR', 'Marko Novak')");
        P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2) values ('MARKO2', 'MKR', 'Marko Drugi')");
        FContext.SetDatabaseProvider(&P());
        // The service gets the context by reference, so a test that changes the provider in
        // FContext affects the service already installed.
        auto service = std::make_unique<TdlSifranti>([this]() -> TQ77Context& { return FContext; });
        // The plain pointer is taken before ownership moves to the shared object. It is valid only
        // until the service is replaced or removed.
        FService = service.get();
        SetSifrantiObject(std::move(service));
    }
    void TearDown() override
    {
        // The service is removed before the database is closed down and before FContext, which it
        // refers to, is destroyed.
        SetSifrantiObject(nullptr);
        TEngineTest::TearDown();
    }
    TQ77Context FContext;
    TdlSifranti* FService = nullptr;
};

TEST_P(SifrantiTest, CodeExists)
{
    EXPECT_EQ(Sifranti(), FService);
    // Only active codes exist, and an empty code never does. The list's name ignores case but the
    // code doesn't: "mkr" isn't "MKR". Text with quotes is compared as one whole code, so "1007'
    // or '1'='1" matches nothing.
    struct TCase {
        const char* sifrant;
        QString code;
        bool exists;
    } cases[] = {
        {"PR131SP0", "1007", true},
        {"PR131SP0", "1014", true},
        {"pr131sp0", "1014", true},  // the catalogue's name ignores case
        {"PR131SP0", "1021", false},  // no longer active
        {"PR131SP0", "9999", false},
        {"PR131SP0", "", false},
        {"PR131SP0", "10'28", true},
        {"PR131SP0", "1007' or '1'='1", false},
        {"KR031ORG", "ZD", true},
        {"KR031ORG", "OE9", false},
        {"KR031ORG", "1007", false},
        {"ISEC_USERS", "MKR", true},
        {"ISEC_USERS", "mkr", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FService->CodeExists(c.sifrant, c.code, 0), c.exists) << c.sifrant << " " << c.code.toStdString();
    // An unknown list is an error, not a code that doesn't exist.
    EXPECT_THROW(FService->CodeExists("NEZNAN", "1"), EIError);
}

TEST_P(SifrantiTest, NamesAndEntries)
{
    EXPECT_EQ(FService->NameOf("PR131SP0", "1007"), QString::fromUtf8("Ambulanta Bežigrad"));
    // NameOf also reads inactive codes, which CodeExists refuses and Entries leaves out, so that
    // old records can still show their names.
    EXPECT_EQ(FService->NameOf("PR131SP0", "1021"), "Stara ambulanta");  // a stored old code still reads
    EXPECT_EQ(FService->NameOf("PR131SP0", "9999"), "");
    EXPECT_EQ(FService->NameOf("KR031ORG", "ZD"), "Zdravstveni dom");
    EXPECT_EQ(FService->NameOf("ISEC_USERS", "MKR"), "Marko Novak");  // the first user with the code

    const std::vector<TSifrantEntry> units = FService->Entries("PR131SP0");
    QStringList codes;
    for (const TSifrantEntry& e : units)
        codes << e.Code;
    // The apostrophe sorts before the digits, so "10'28" comes ahead of "1007".
    EXPECT_EQ(codes, QStringList({"10'28", "1007", "1014"}));  // in code order, inactive left out
    EXPECT_EQ(FService->Entries("ISEC_USERS").size(), 1u);
}

TEST_P(SifrantiTest, NamesAreCachedButMissingCodesAskedAgain)
{
    EXPECT_EQ(FService->NameOf("PR131SP0", "1007"), QString::fromUtf8("Ambulanta Bežigrad"));
    // This lookup finds nothing, and the empty answer must not be remembered: the code is added
    // below and has to be found then.
    EXPECT_EQ(FService->NameOf("PR131SP0", "2000"), "");
    P().Execute("update osys.PR131SP0 set NAME_131 = 'Preimenovana' where SIFRA131 = '1007'");
    P().Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131) values ('2000', 'Nova enota')");
    // The monitor counts the statements sent. An unchanged count proves that the old name came
    // from memory and not from a query.
    const quint64 before = P().Monitor().TotalCount();
    EXPECT_EQ(FService->NameOf("PR131SP0", "1007"), QString::fromUtf8("Ambulanta Bežigrad"));
    EXPECT_EQ(P().Monitor().TotalCount(), before);  // from the cache
    EXPECT_EQ(FService->NameOf("PR131SP0", "2000"), "Nova enota");
    // A renamed code shows its new name only after the cache is cleared.
    FService->ClearCache();
    EXPECT_EQ(FService->NameOf("PR131SP0", "1007"), "Preimenovana");
}

TEST_P(SifrantiTest, WithoutConnectionTheServiceRefuses)
{
    FContext.SetDatabaseProvider(nullptr);
    EXPECT_FALSE(FService->Connected());
    EXPECT_THROW(FService->CodeExists("PR131SP0", "1007"), EIError);
    TICustomSifra control;
    control.SetSifrant("PR131SP0");
    control.SetCode("1007");
    EXPECT_EQ(control.Name(), "");  // shows nothing rather than failing
}

// The look-up button is offered only where a look-up can run: an editable
// field whose code list has a table, or a handler of its own.
TEST_P(SifrantiTest, LookupButtonOnlyForCodeListsWithATable)
{
    TICustomSifra known, unknown, handled, readOnly;
    known.SetSifrant("PR131SP0");
    unknown.SetSifrant("ZDT");
    handled.aIOnEditSifrant = [](TICustomSifra*) {};
    handled.SetSifrant("ZDT");
    readOnly.SetSifrant("PR131SP0");
    readOnly.SetReadOnly(true);
    EXPECT_TRUE(known.LookupButton()->isEnabled());
    EXPECT_FALSE(unknown.LookupButton()->isEnabled());
    EXPECT_TRUE(handled.LookupButton()->isEnabled());
    EXPECT_FALSE(readOnly.LookupButton()->isEnabled());
    // Without the service nothing can be looked up.
    SetSifrantiObject(nullptr);
    TICustomSifra early;
    early.SetSifrant("PR131SP0");
    EXPECT_FALSE(early.LookupButton()->isEnabled());
}

TEST_P(SifrantiTest, CodeControlShowsTheNameOfItsCode)
{
    TICustomSifra siWorkingUnit;
    QLabel lWorkingUnit;
    siWorkingUnit.SetSifrant("PR131SP0");
    siWorkingUnit.SetCode("1014");
    EXPECT_EQ(siWorkingUnit.Name(), QString::fromUtf8("Zobna Šiška"));
    EXPECT_EQ(siWorkingUnit.NameLabel()->text(), QString::fromUtf8("Zobna Šiška"));
    EXPECT_TRUE(siWorkingUnit.CodeExists());

    // The new label gets the name at once, without waiting for the code to change.
    siWorkingUnit.SetNameLabel(&lWorkingUnit);
    EXPECT_EQ(lWorkingUnit.text(), QString::fromUtf8("Zobna Šiška"));

    siWorkingUnit.CodeEdit()->clear();
    TypeText(siWorkingUnit.CodeEdit(), "1007");
    EXPECT_EQ(lWorkingUnit.text(), QString::fromUtf8("Ambulanta Bežigrad"));
    // Leaves "100", which is no unit, so the earlier name must disappear and not stay beside a
    // code it doesn't belong to.
    QTest::keyClick(siWorkingUnit.CodeEdit(), Qt::Key_Backspace);
    EXPECT_EQ(lWorkingUnit.text(), "");
    EXPECT_FALSE(siWorkingUnit.CodeExists());

    // The name is shown again on request after the catalogue changed.
    siWorkingUnit.SetCode("3000");
    P().Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131) values ('3000', 'Dodana')");
    siWorkingUnit.RefreshResponse();
    EXPECT_EQ(lWorkingUnit.text(), "Dodana");
}

TEST_P(SifrantiTest, BoundCodeControlWritesTheField)
{
    // The second row holds an organisation code, which isn't in the unit list: the control must
    // show the code but no name.
    auto model = MakeRows({"SIFRA107", "SIFRAX31"}, {{"1", "1007"}, {"2", "ZD"}});
    TDataSource source;
    source.SetModel(model.get());
    TICustomSifra siWorkingUnit;
    siWorkingUnit.SetSifrant("PR131SP0");
    siWorkingUnit.SetDataSource(&source);
    siWorkingUnit.SetDataField("SIFRAX31");
    siWorkingUnit.SetCharCase(TEditCharCase::UpperCase);
    EXPECT_EQ(siWorkingUnit.Code(), "1007");
    EXPECT_EQ(siWorkingUnit.Name(), QString::fromUtf8("Ambulanta Bežigrad"));
    source.DataSet()->SetCurrentRow(1);
    EXPECT_EQ(siWorkingUnit.Code(), "ZD");
    EXPECT_EQ(siWorkingUnit.Name(), "");  // not a working unit
    siWorkingUnit.CodeEdit()->clear();
    TypeText(siWorkingUnit.CodeEdit(), "1014");
    // Typing writes to the row made current above, the second one, and to the bound column.
    EXPECT_EQ(model->item(1, 1)->text(), "1014");
    EXPECT_EQ(siWorkingUnit.Name(), QString::fromUtf8("Zobna Šiška"));
}

TEST_P(SifrantiTest, LookupChoosesACode)
{
    TICustomSifra siWorkingUnit;
    siWorkingUnit.SetSifrant("PR131SP0");
    siWorkingUnit.SetCode("1007");
    // Created after the first SetCode, so it counts only the change made by the look-up.
    QSignalSpy changed(&siWorkingUnit, &TICustomSifra::CodeChanged);
    int shown = 0;
    {
        // The guard answers the dialog that F4 opens, and its block ends before the next guard is
        // set up. The count in shown proves that the dialog really came up.
        TModalRunnerGuard runner([&](TIDialogForm& form) {
            auto& dialog = dynamic_cast<TdlgLookupList&>(form);
            ++shown;
            EXPECT_EQ(dialog.DataSet()->RecordCount(), 3);  // active units only
            EXPECT_EQ(dialog.SelectedRow(), 1);             // on the current code, after "10'28"
            dialog.SetSearchField("Naziv");
            // "zob" finds "Zobna Šiška", so the search ignores case, and Return takes the row
            // found.
            TypeText(dialog.edSearch, "zob");
            QTest::keyClick(dialog.edSearch, Qt::Key_Return);
        });
        QTest::keyClick(siWorkingUnit.CodeEdit(), Qt::Key_F4);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(siWorkingUnit.Code(), "1014");
    EXPECT_EQ(siWorkingUnit.Name(), QString::fromUtf8("Zobna Šiška"));
    EXPECT_EQ(changed.size(), 1);

    {
        // Escape closes the list without a choice: ChooseFromList returns false and the code stays
        // as it was.
        TModalRunnerGuard runner([&](TIDialogForm& form) { QTest::keyClick(static_cast<TdlgLookupList&>(form).edSearch, Qt::Key_Escape); });
        EXPECT_FALSE(siWorkingUnit.ChooseFromList());
    }
    EXPECT_EQ(siWorkingUnit.Code(), "1014");

    // A handler of the look-up request replaces the list.
    int requests = 0;
    siWorkingUnit.aIOnEditSifrant = [&](TICustomSifra* sender) { ++requests; sender->SetCode("1007"); };
    // The button and F2 both go through the handler, which makes two requests. No guard is active
    // here, as no dialog should open.
    siWorkingUnit.LookupButton()->click();
    QTest::keyClick(siWorkingUnit.CodeEdit(), Qt::Key_F2);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(siWorkingUnit.Code(), "1007");
}

// Runs every test above once for each engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Engines, SifrantiTest, AllEngines(), EngineTestName);

} // namespace
