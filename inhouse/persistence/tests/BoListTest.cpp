/*
 * Checks business-object lists on each engine, from loading through a broker to sorting,
 * filtering, locating and notifying a grid. SetUp adds seven definitions, five active and two
 * deleted, and the expected counts and orders follow from those rows and the order they are added
 * in. Each test takes its lists from a broker with Window() as holder and releases them with the
 * same holder. The engines share one set of expected values, so a difference between them shows as
 * a failure.
 */
#include "Brokers.h"
#include "DataSets.h"
#include "DomainFixture.h"
#include "IErrors.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The rows of a list as compact text: the given fields joined by "|", rows by "; ".
QString Rows(TPlCustomBoList& list, const QStringList& fields)
{
    // An empty field still leaves its bar, so columns stay countable. An empty list gives an empty
    // text, as does a single row whose only field is empty.
    QStringList rows;
    for (int i = 0; i < list.Count(); ++i) {
        QStringList cells;
        for (const QString& f : fields)
            cells << list.CellText(i, list.FieldIndex(f));
        rows << cells.join('|');
    }
    return rows.join("; ");
}

// The closing parenthesis needs its own line, because the comment before it runs to the line's
// end.
const char* const cActiveOnly = "(\r\n  (STAT_007 = '1')  -- ShowDeletedValues = FALSE\r\n)";

class BoLists : public TDomainTest {
protected:
    void SetUp() override
    {
        TDomainTest::SetUp();
        // A skip inside the base SetUp only returns from that method; without this test the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // Definitions, in an order that no ordering keeps by accident.
        FKopij = AddDefinition("NUV.RECEPTI", "ST_KOPIJ", "1111", QString::fromUtf8("Število kopij"), "1", "JNOVAK",
                               "2026-12-16 10:51:07");
        // Added before NUV.CAKALNE, which must nevertheless sort ahead of it, as c comes before č.
        AddDefinition(QString::fromUtf8("NUV.ČAKALNE"), "ZADNJA", "0100", "Zadnja številka", "1", "ADMIN",
                      "2025-02-01 08:00:00");
        AddDefinition("NUV.CAKALNE", "PRVA", "1000", "Prva", "1", "ZCUK", "2024-12-20 12:00:00");
        // Same class, attribute and mask as the first definition, with neither user nor time: it
        // makes the pair a duplicate and tests empty cells.
        AddDefinition("NUV.RECEPTI", "ST_KOPIJ", "1111", "Dvojnik", "1", "", "");
        AddDefinition("NUV.ZOBNA", "STARO", "1111", "Izbrisana", "0", "ADMIN", "2020-01-01 00:00:00");
        // Third row of the duplicated pair, but deleted: lists of active rows show two of them,
        // while counts over the pair give three.
        AddDefinition("NUV.RECEPTI", "ST_KOPIJ", "1111", "Izbrisan dvojnik", "0", "", "");
        AddDefinition("NUV.ŠOLSKA", "ATTR", "0001", "O'Brien", "1", "MKOS", "2026-12-16 09:00:00");
    }
    qint64 FKopij = 0;
};

TEST_P(BoLists, DefinitionListWithItsListColumnsAndDuplicateCounts)
{
    TbpParamDefinition broker(P());
    // With deleted rows allowed by the broker, only the where text keeps them out here.
    broker.SetShowDeleted(true);
    TPlBoList* list = broker.SelectList(Window(), cActiveOnly, "CLASS007,ATTR_007", true, false);
    // The user code appears as a full name and the time without its seconds. The two NUV.RECEPTI
    // rows tie on both sort keys and come in the order they were added.
    EXPECT_EQ(Rows(*list, {"CLASS007", "ATTR_007", "DESC_007", "UPDATEDBYUSER", "DATUMIPL"}),
              QString::fromUtf8("NUV.CAKALNE|PRVA|Prva|Žiga Čuk|20.12.2024 12:00; "
                                "NUV.ČAKALNE|ZADNJA|Zadnja številka|Ana Admin|01.02.2025 08:00; "
                                "NUV.RECEPTI|ST_KOPIJ|Število kopij|Janez Novak|16.12.2026 10:51; "
                                "NUV.RECEPTI|ST_KOPIJ|Dvojnik||; "
                                "NUV.ŠOLSKA|ATTR|O'Brien|Marija Kos|16.12.2026 09:00"));
    // Duplicates count every definition of the pair (the deleted one too), with no query per call.
    P().Monitor().Clear();
    std::vector<int> counts;
    for (int i = 0; i < list->Count(); ++i)
        counts.push_back(static_cast<TboParamDefinition*>(list->Get(i))->GetCountDistinctSIFRA007());
    // The pair NUV.RECEPTI and ST_KOPIJ has two active rows and a deleted one, so both of its
    // shown rows answer 3.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 3, 3, 1}));
    EXPECT_EQ(P().Monitor().Records().size(), 0u);
    list->ReleaseBy(Window());
}

TEST_P(BoLists, WhereTextsAndShowDeleted)
{
    // The base numbers are 7 rows in all and 5 active. A where text ending in a comment must not
    // swallow what is put after it. The subselect finds the one pair with two active rows, and the
    // outer query then also returns its deleted row, hence 3.
    struct TCase {
        const char* name;
        const char* where;
        bool showDeleted;
        int expected;
    } cases[] = {
        {"ActiveByCondition", cActiveOnly, true, 5},
        {"AllEndingInComment", "1=1  -- ShowDeletedValues = TRUE", true, 7},
        {"ShowDeletedOffHidesDeleted", "1=1  -- ShowDeletedValues = TRUE", false, 5},
        {"Empty", "", true, 7},
        {"SubselectOnOsys",
         "(ATTR_007 || ' / ' || CLASS007) in (\n"
         "  select (ATTR_007 || ' / ' || CLASS007) AC from osys.KA007PAR where STAT_007 = '1'\n"
         "  group by ATTR_007, CLASS007 having count(*) > 1\n"
         ")  -- duplicates",
         true, 3},
        {"LiteralWithApostrophe", "DESC_007 = 'O''Brien'", false, 1},
    };
    TbpParamDefinition broker(P());
    for (const TCase& c : cases) {
        broker.SetShowDeleted(c.showDeleted);
        TPlBoList* list = broker.SelectList(Window(), c.where, "SIFRA007", true, false);
        EXPECT_EQ(list->Count(), c.expected) << c.name;
        list->ReleaseBy(Window());
    }
    // Both calls throw, so there is no list to release.
    EXPECT_THROW(broker.SelectList(Window(), "NO_SUCH_COLUMN = 1", "SIFRA007", true, false), EDatabaseError);
    EXPECT_THROW(broker.SelectList(Window(), "1=1", "SIFRA007", true, true), EIError);
}

// A request carries its own show-deleted switch: the broker's flag, left on
// the opposite setting, changes nothing, and the flag is not touched.
TEST_P(BoLists, RequestCarriesWhereBindsOrderAndShowDeleted)
{
    // BoundValue passes O'Brien with a single apostrophe, since a bound value is not part of the
    // SQL text; a where written as text has to double it.
    struct TCase {
        const char* name;
        TListRequest request;
        bool brokerFlag;
        int expected;
    } cases[] = {
        {"DeletedShownAgainstTheFlag", {"1=1", {}, "-SIFRA007", true}, false, 7},
        {"DeletedHiddenAgainstTheFlag", {"1=1", {}, "SIFRA007", false}, true, 5},
        {"BoundValue", {"DESC_007 = :DESC", {{":DESC", "O'Brien"}}, "SIFRA007", false}, true, 1},
        {"CommentEndsTheWhere", {"1=1  -- any", {}, "SIFRA007", true}, false, 7},
    };
    TbpParamDefinition broker(P());
    for (const TCase& c : cases) {
        broker.SetShowDeleted(c.brokerFlag);
        TPlBoList* list = broker.SelectList(Window(), c.request);
        EXPECT_EQ(list->Count(), c.expected) << c.name;
        EXPECT_EQ(list->OrderText(), c.request.Order) << c.name;
        const int sifra = list->FieldIndex("SIFRA007");
        const bool descending = c.request.Order.startsWith('-');
        // The codes are distinct, so one comparison covers both directions: it must hold for each
        // neighbouring pair when descending and for none when ascending. With a single row there
        // is no pair to compare.
        for (int row = 1; row < list->Count(); ++row)
            EXPECT_EQ(list->CellText(row - 1, sifra).toInt() > list->CellText(row, sifra).toInt(), descending)
                << c.name << " row " << row;
        EXPECT_EQ(broker.ShowDeleted(), c.brokerFlag) << c.name;
        list->ReleaseBy(Window());
    }
}

TEST_P(BoLists, OrderTexts)
{
    // DATUMIPL shows why the sortable form matters: as shown text, 01.02.2025 would come before
    // 20.12.2024, yet PRVA (2024) must precede ZADNJA (2025), with the undated row first. In
    // DESC_007, Število kopij must come before Zadnja številka, although Š has a higher character
    // code than Z.
    struct TCase {
        const char* name;
        const char* order;
        const char* expected;  // ATTR_007 in order
    } cases[] = {
        {"ClassThenAttribute", "CLASS007,ATTR_007", "PRVA ZADNJA ST_KOPIJ ST_KOPIJ ATTR"},
        {"DescendingFirstKey", "-CLASS007,ATTR_007", "ATTR ST_KOPIJ ST_KOPIJ ZADNJA PRVA"},
        {"BlanksAfterCommas", "DEPEN007, ATTR_007", "ATTR ZADNJA PRVA ST_KOPIJ ST_KOPIJ"},
        {"NumbersAsNumbers", "-SIFRA007", "ATTR ST_KOPIJ PRVA ZADNJA ST_KOPIJ"},
        {"DateByItsSortForm", "DATUMIPL", "ST_KOPIJ PRVA ZADNJA ATTR ST_KOPIJ"},
        {"SlovenianText", "DESC_007", "ST_KOPIJ ATTR PRVA ST_KOPIJ ZADNJA"},
        {"LowerCaseNames", "attr_007, -sifra007", "ATTR PRVA ST_KOPIJ ST_KOPIJ ZADNJA"},
    };
    TbpParamDefinition broker(P());
    TPlBoList* list = broker.SelectList(Window(), cActiveOnly, "CLASS007,ATTR_007", true, false);
    for (const TCase& c : cases) {
        // Each case re-sorts the list as the previous one left it, so the result must not depend
        // on the earlier order.
        list->OrderBy(c.order);
        // The order text comes back exactly as given, with its blanks and lower case.
        EXPECT_EQ(list->OrderText(), c.order) << c.name;
        EXPECT_EQ(Rows(*list, {"ATTR_007"}).replace("; ", " "), c.expected) << c.name;
    }
    // An unknown field leaves the list as it was.
    const QString before = Rows(*list, {"SIFRA007"});
    // The first key is valid and the second is not, so this also shows that no part of a refused
    // order is applied.
    EXPECT_THROW(list->OrderBy("CLASS007,NO_SUCH"), EIError);
    EXPECT_EQ(list->OrderText(), "attr_007, -sifra007");
    EXPECT_EQ(Rows(*list, {"SIFRA007"}), before);
    list->ReleaseBy(Window());
}

TEST_P(BoLists, FilterTextsOverListColumns)
{
    // Filters see the list's columns as shown, including the updater's name and the formatted
    // date. '%čakalne%' finds NUV.ČAKALNE but not NUV.CAKALNE: case is ignored, the accent is not.
    // Code expects one row because, of the active keys 1, 2, 3, 4 and 7, only the first contains
    // the digit 1.
    struct TCase {
        const char* name;
        const char* filter;
        const char* expected;  // DESC_007 in order
    } cases[] = {
        {"None", "", "Prva|Zadnja številka|Število kopij|Dvojnik|O'Brien"},
        {"ClassPicker", "(CLASS007 = 'NUV.RECEPTI')", "Število kopij|Dvojnik"},
        {"ClassBoxIgnoresCase", "(CLASS007 like '%čakalne%')", "Zadnja številka"},
        {"NameOfUpdater", "(UPDATEDBYUSER like '%novak%')", "Število kopij"},
        {"Date", "(DATUMIPL like '%16.12.2026%')", "Število kopij|O'Brien"},
        {"Code", "(SIFRA007 like '%1%')", "Število kopij"},
        {"And", "(CLASS007 like '%NUV%')  and  (DEPEN007 like '%1111%')", "Število kopij|Dvojnik"},
        {"Or", "(DEPEN007 like '%0001%')  or  (ATTR_007 like '%PRV%')", "Prva|O'Brien"},
        {"Apostrophe", "(DESC_007 = 'O''Brien')", "O'Brien"},
        {"Nothing", "(DESC_007 like '%nič takega%')", ""},
    };
    TbpParamDefinition broker(P());
    TPlBoList* list = broker.SelectList(Window(), cActiveOnly, "CLASS007,ATTR_007", true, false);
    for (const TCase& c : cases) {
        list->SetFilterText(QString::fromUtf8(c.filter));
        EXPECT_EQ(Rows(*list, {"DESC_007"}).replace("; ", "|"), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(list->FilterText(), QString::fromUtf8(c.filter)) << c.name;
    }
    // The filter survives a re-order, and a bad filter changes nothing.
    list->SetFilterText("(CLASS007 = 'NUV.RECEPTI')");
    // Descending order puts Število kopij before Dvojnik, while the three rows outside the filter
    // stay hidden.
    list->OrderBy("-DESC_007");
    EXPECT_EQ(Rows(*list, {"DESC_007"}), QString::fromUtf8("Število kopij; Dvojnik"));
    // The literal and the parenthesis are both left open, so the text cannot be read; the previous
    // filter must stay in force, with its text and its two rows.
    EXPECT_THROW(list->SetFilterText("(CLASS007 like '%x"), EFilterError);
    EXPECT_EQ(list->FilterText(), "(CLASS007 = 'NUV.RECEPTI')");
    EXPECT_EQ(list->Count(), 2);
    list->ReleaseBy(Window());
}

TEST_P(BoLists, HostileFilterTextsNeverCrashOrMatchWrongly)
{
    // A million percent signs still mean "anything" and match all 5 rows. The doubled apostrophe
    // stands for one and finds O'Brien. The others expect 0, because no active description holds a
    // backslash, a NUL or an unpaired surrogate, or is 100000 characters long.
    struct TCase {
        const char* name;
        QString like;  // the text between the apostrophes, already with doubled apostrophes
        int expected;
    } cases[] = {
        {"MegabyteOfPercent", QString(1 << 20, '%'), 5},
        {"Apostrophe", "%''%", 1},
        {"Backslash", "%\\%", 0},
        {"BackslashBeforeApostrophe", "%\\''%", 0},
        {"Nul", QString("%") + QChar(0) + "%", 0},
        {"UnpairedHighSurrogate", QString("%") + QChar(0xD800) + "%", 0},
        {"UnpairedLowSurrogate", QString("%") + QChar(0xDC00), 0},
        {"OnlyUnderscores", QString(100000, '_'), 0},
    };
    TbpParamDefinition broker(P());
    TPlBoList* list = broker.SelectList(Window(), cActiveOnly, "CLASS007,ATTR_007", true, false);
    for (const TCase& c : cases) {
        list->SetFilterText("(DESC_007 like '" + c.like + "')");
        EXPECT_EQ(list->Count(), c.expected) << c.name;
    }
    // Unreadable text leaves the list as the last good filter made it.
    list->SetFilterText("(DESC_007 like '%''%')");
    // The texts end inside a literal, nest a million parentheses, and hide a NUL after a complete
    // condition. Reading the last one only up to the NUL would accept it and show 5 rows, so the
    // count of 1 proves that the apostrophe filter still applies.
    for (const QString& bad : {QString("(DESC_007 like '") + QChar(0xD800), QString(1 << 20, '('),
                               QString("(DESC_007 like '%') ") + QChar(0) + " or (1=1)"}) {
        EXPECT_THROW(list->SetFilterText(bad), EFilterError);
        EXPECT_EQ(list->Count(), 1);
    }
    list->ReleaseBy(Window());
}

TEST_P(BoLists, ValueListColumns)
{
    const qint64 def = FKopij;
    AddValue(def, "NUV.RECEPTI", "ST_KOPIJ", {.Mask = "0000", .Text = "1"});
    // The key is kept because the audit row below refers to this value; it is the only one to get
    // an audit row.
    const qint64 u = AddValue(def, "NUV.RECEPTI", "ST_KOPIJ", {.Mask = "1100", .User = "JNO", .Tip = "U", .X31 = "101", .Text = "2"});
    AddValue(def, "NUV.RECEPTI", "ST_KOPIJ", {.Mask = "0100", .Tip = "N", .X31 = "ZD.SA", .Text = "3"});
    // Deleted by its status, so it is missing from the first list and makes the second one four
    // rows long.
    AddValue(def, "NUV.RECEPTI", "ST_KOPIJ", {.Mask = "0010", .Station = "POSTAJA1", .Text = "4", .Status = "0"});
    // Belongs to another definition, numbered past the seeded ones, and must not appear in either
    // list.
    AddValue(def + 100, "NUV.RECEPTI", "ST_KOPIJ", {.Mask = "0001", .App = "NUV", .Text = "tuj"});
    // The time goes through the dialect, so each engine receives it in its own storage form.
    P().Execute("insert into osys.PR107AUD (SIFRA107, USER_IPL, DATUMIPL) values (:K, 'MKOS', :W)",
                {{":K", u}, {":W", P().Dialect().DateTimeToDb(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)))}});
    TbpParamValue broker(P());
    broker.SetShowDeleted(false);
    TPlBoList* list = broker.SelectList(Window(), "SIFRA007 = " + QString::number(def), "DEPEN107, WKSID107", true, false);
    // Sorted by mask: 0000, 0100, 1100. The same column X31 gives a different kind of name
    // depending on Tip, and cells without a matching user or audit row stay empty. The sort column
    // keeps the seconds that the shown time leaves out.
    EXPECT_EQ(Rows(*list, {"DEPEN107", "FORUSER", "TIP__X31", "KODASPWU", "NAZIVSPWU", "CA_USER_IPL", "UPDATEDBYUSER",
                          "CA_DATUMIPL", "CA_DATUMIPL_SORT", "VAL1_107"}),
              QString::fromUtf8("0000|||||||||1; "
                                "0100||N|ZD.SA|Splošne ambulante|||||3; "
                                "1100|Janez Novak|U|101|Splošna ambulanta Center|MKOS|Marija Kos|04.03.2026 05:06|"
                                "2026-03-04 05:06:07|2"));
    list->ReleaseBy(Window());
    broker.SetShowDeleted(true);
    list = broker.SelectList(Window(), "SIFRA007 = " + QString::number(def), "DEPEN107", true, false);
    EXPECT_EQ(list->Count(), 4);
    // Ordering by the shown date sorts by its sortable form.
    list->OrderBy("-CA_DATUMIPL");
    // Only the value "2" has an audit time, so in descending order it comes before the rows with
    // none.
    EXPECT_EQ(list->CellText(0, list->FieldIndex("VAL1_107")), "2");
    list->ReleaseBy(Window());
}

TEST_P(BoLists, CursorLocateAddAndDeleteAt)
{
    TbpParamDefinition broker(P());
    TPlBoList* list = broker.SelectList(Window(), cActiveOnly, "CLASS007,ATTR_007", true, false);
    TplDataSet* ds = list->GetDataSet();
    // In Fatal mode the tester aborts the run as soon as the model breaks a rule of Qt's item
    // models, so it watches all the steps below.
    QAbstractItemModelTester tester(ds, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list->CurrentIndex(), 0);
    // The cases share one cursor and must run in this order: a failed search has to leave the row
    // where the case before it put it, as with row 1 after "zadnja" and row 2 after "NIC". The
    // options are ignoring case, then matching a prefix. "nuv.č" must pass over NUV.CAKALNE in row
    // 0.
    struct TCase {
        const char* name;
        const char* field;
        const char* value;
        TLocateOptions options;
        bool found;
        int row;
    } cases[] = {
        {"Exact", "ATTR_007", "ZADNJA", {}, true, 1},
        {"ExactNeedsCase", "ATTR_007", "zadnja", {}, false, 1},
        {"CaseInsensitive", "ATTR_007", "zadnja", {true, false}, true, 1},
        {"Prefix", "ATTR_007", "st_", {true, true}, true, 2},
        {"SlovenianPrefix", "CLASS007", "nuv.č", {true, true}, true, 1},
        {"Number", "SIFRA007", "", {}, true, 2},
        {"NotFoundKeepsCursor", "ATTR_007", "NIC", {true, true}, false, 2},
        {"UnknownField", "NO_SUCH", "x", {}, false, 2},
    };
    const QString kopij = QString::number(FKopij);
    for (const TCase& c : cases) {
        // The key is known only at run time, so the table leaves the value of the Number case
        // empty and it is filled in here.
        const QString value = QString(c.name) == "Number" ? kopij : QString::fromUtf8(c.value);
        EXPECT_EQ(ds->Locate(c.field, value, c.options), c.found) << c.name;
        EXPECT_EQ(ds->CurrentRow(), c.row) << c.name;
    }
    EXPECT_EQ(list->CurrObject()->GetFieldText("SIFRA007"), kopij);

    // While a grid paints a row, CurrObject is that row's object.
    {
        // The painted row counts only while this object lives; the closing brace ends it, and
        // CurrObject is again the cursor's row.
        TPlCustomBoList::TPaintingRow painting(*list, 4);
        EXPECT_EQ(list->CurrObject()->GetFieldText("ATTR_007"), "ATTR");
    }
    EXPECT_EQ(list->CurrObject()->GetFieldText("SIFRA007"), kopij);

    // Add shows a freshly saved object as the last row; DeleteAt removes it from the list only.
    TboParamDefinition* d = broker.NewObject(Window());
    d->SetFieldText("CLASS007", "NUV.NOVI");
    d->SetFieldText("ATTR_007", "NOV");
    // Saved before it is added, since Add itself only concerns the list; this is the eighth row
    // counted in the table below.
    d->SaveData();
    list->Add(d);
    // The window gives up its hold at once, and the list must still return the same object, so it
    // needs a hold of its own.
    d->ReleaseBy(Window());
    ASSERT_EQ(list->Count(), 6);
    EXPECT_EQ(list->Get(5), d);
    EXPECT_EQ(ds->rowCount(), 6);
    list->DeleteAt(0);
    EXPECT_EQ(list->Count(), 5);
    EXPECT_EQ(Rows(*list, {"ATTR_007"}), "ZADNJA; ST_KOPIJ; ST_KOPIJ; ATTR; NOV");
    // Seven seeded rows and the saved one: DeleteAt took PRVA out of the list but left its row in
    // the table.
    EXPECT_EQ(Scalar("select count(*) from osys.KA007PAR").toInt(), 8);
    list->First();
    EXPECT_EQ(list->CurrentIndex(), 0);
    list->ReleaseBy(Window());
}

TEST_P(BoLists, DataSetNotifiesAndSuspends)
{
    TbpParamDefinition broker(P());
    TPlBoList* list = broker.SelectList(Window(), cActiveOnly, "CLASS007,ATTR_007", true, false);
    TplDataSet* ds = list->GetDataSet();
    QAbstractItemModelTester tester(ds, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(ds->FieldName(0), "SIFRA007");
    EXPECT_EQ(ds->headerData(1, Qt::Horizontal).toString(), "CLASS007");
    EXPECT_EQ(ds->Text(0, "DATUMIPL"), "20.12.2024 12:00");
    EXPECT_FALSE(ds->flags(ds->index(0, 0)).testFlag(Qt::ItemIsEditable));

    // The spies are created after loading, so they count only what the steps below cause.
    QSignalSpy current(ds, &TplDataSet::CurrentChanged);
    QSignalSpy data(ds, &TplDataSet::DataChanged);
    QSignalSpy resets(ds, &QAbstractItemModel::modelReset);
    ds->SetCurrentRow(3);
    EXPECT_EQ(current.count(), 1);
    // Taking the record out also empties the spy, so a later count would start from zero again.
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 3);
    EXPECT_EQ(data.count(), 1);

    // Suspended: many changes, one reset and one notification at the end.
    data.clear();
    // Four changes follow while the model is silent. The filter leaves two rows, descending keys
    // put Dvojnik first, and the search lands on row 0. After EnableControls the cursor must show
    // that result, although nothing was announced on the way.
    ds->DisableControls();
    list->SetFilterText("(CLASS007 like '%RECEPTI%')");
    list->OrderBy("-SIFRA007");
    ds->First();
    ds->Locate("DESC_007", "Dvojnik");
    EXPECT_EQ(data.count(), 0);
    ds->EnableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(data.count(), 1);
    EXPECT_EQ(ds->rowCount(), 2);
    EXPECT_EQ(ds->CurrentRow(), 0);
    EXPECT_EQ(ds->CurrObject()->GetFieldText("DESC_007"), "Dvojnik");

    // An edit of a listed object shows in the grid's row.
    QSignalSpy cells(ds, &QAbstractItemModel::dataChanged);
    // Row 1 is Število kopij after the descending sort. One changed field must give one cell
    // notification, not a reset of the model.
    list->Get(1)->SetFieldText("DESC_007", "Spremenjen");
    EXPECT_EQ(cells.count(), 1);
    EXPECT_EQ(ds->data(ds->index(1, ds->FieldIndex("DESC_007"))).toString(), "Spremenjen");
    list->ReleaseBy(Window());
}

TEST_P(BoLists, EmptyListAndCatalogueBrokers)
{
    TbpParamValue values(P());
    TPlBoList* empty = values.EmptyList(Window());
    // An empty list has no current row: the index is -1 and the object null, so callers have to
    // test before they use it.
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->CurrObject(), nullptr);
    EXPECT_EQ(empty->CurrentIndex(), -1);
    QAbstractItemModelTester tester(empty->GetDataSet(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_FALSE(empty->GetDataSet()->Locate("SIFRA107", "1"));
    empty->ReleaseBy(Window());

    TbpWorkingUnit units(P());
    TplPerObject* unit = units.GetByCode(Window(), "101", 1);
    // Stops the test on null, as the next line reads through the pointer.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetFieldText("NAME_131"), QString::fromUtf8("Splošna ambulanta Center"));
    // An unknown code gives null rather than an exception, and leaves nothing to release.
    EXPECT_EQ(units.GetByCode(Window(), "999", 1), nullptr);
    unit->ReleaseBy(Window());

    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('G1', 'Diabetiki', 'G')");
    P().Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values ('P1', 'Pacient', 'P')");
    TbpSOC soc(P());
    TplPerObject* group = soc.GetByCode(Window(), "G1", 1);
    TplPerObject* person = soc.GetByCode(Window(), "P1", 1);
    // The row's TIP__101 decides the class of the object: 'G' gives a TboPatientGroup, 'P' a
    // TboSoc that is not one.
    EXPECT_NE(dynamic_cast<TboPatientGroup*>(group), nullptr);
    EXPECT_EQ(dynamic_cast<TboPatientGroup*>(person), nullptr);
    EXPECT_NE(dynamic_cast<TboSoc*>(person), nullptr);
    group->ReleaseBy(Window());
    person->ReleaseBy(Window());

    // Added out of order and with different lengths: as text they would sort 15, 6, 65, so the
    // expected 6, 15, 65 shows that they compare as numbers. The 'X' row must be kept out by the
    // where text.
    for (int bound : {65, 6, 15})
        P().Execute("insert into osys.KA008DOD (OPOM_008, INTER008) values ('P', :I)", {{":I", bound}});
    P().Execute("insert into osys.KA008DOD (OPOM_008, INTER008) values ('X', 1)");
    TbpCAdditionalElements elements(P());
    TPlBoList* intervals = elements.SelectList(Window(), "OPOM_008='P'", "INTER008", true, false);
    EXPECT_EQ(Rows(*intervals, {"INTER008"}), "6; 15; 65");
    intervals->ReleaseBy(Window());
}

// Repeats each TEST_P above for every engine that AllEngines returns, with the engine in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Engines, BoLists, AllEngines(), EngineTestName);

} // namespace
