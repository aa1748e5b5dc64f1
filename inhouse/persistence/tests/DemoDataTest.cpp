#include "DatabaseProvider.h"
#include "DemoData.h"
#include "Environment.h"
#include "IErrors.h"
#include "Login.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

int Count(TplDatabaseProvider& p, const QString& sql)
{
    int n = -1;
    p.Execute(sql, {}, [&](const QSqlQuery& q) { n = q.value(0).toInt(); });
    return n;
}

class DemoDatabase : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        FSummary = DemoData::Fill(P(), "demo-geslo");
    }
    DemoData::TSummary FSummary;
};

TEST_P(DemoDatabase, HasRealisticSizes)
{
    EXPECT_GE(Count(P(), "select count(*) from osys.KA007PAR"), 2000);
    EXPECT_GE(Count(P(), "select count(distinct CLASS007) from osys.KA007PAR"), 40);
    EXPECT_GE(Count(P(), "select count(*) from osys.PR107PAR"), 20000);
    EXPECT_EQ(Count(P(), "select count(*) from osys.ISEC_USERS"), 200);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR131SP0"), 50);
    EXPECT_EQ(Count(P(), "select count(*) from osys.KR031ORG"), 20);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR"), FSummary.Values);
    EXPECT_EQ(Count(P(), "select count(*) from osys.KA007PAR"), FSummary.Definitions);
    // Every value has its audit row.
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107AUD"), FSummary.Values);
}

TEST_P(DemoDatabase, ValuesUseAllSixteenMasksAndKeepTheRules)
{
    EXPECT_EQ(Count(P(), "select count(distinct DEPEN107) from osys.PR107PAR"), 16);
    // Columns that a mask position does not govern are null; governed ones are filled.
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 1, 1) = '0' and USERDEF1 is not null"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 1, 1) = '1' and USERDEF1 is null"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 2, 1) = '0' and (TIP__X31 is not null or SIFRAX31 is not null)"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 3, 1) = '0' and WKSID107 is not null"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where substr(DEPEN107, 4, 1) = '0' and APP__007 is not null"), 0);
    // Both organisation types occur, and some texts continue beyond the first column.
    EXPECT_GT(Count(P(), "select count(*) from osys.PR107PAR where TIP__X31 = 'U'"), 0);
    EXPECT_GT(Count(P(), "select count(*) from osys.PR107PAR where TIP__X31 = 'N'"), 0);
    EXPECT_GT(Count(P(), "select count(*) from osys.PR107PAR where CONT_107 = 'D'"), 0);
    EXPECT_EQ(Count(P(), "select count(*) from osys.PR107PAR where CONT_107 = 'D'"),
              Count(P(), "select count(*) from osys.PR107TXT"));
}

TEST_P(DemoDatabase, HasDeliberateInconsistencies)
{
    EXPECT_GT(Count(P(), "select count(*) from (select CLASS007, ATTR_007 from osys.KA007PAR where STAT_007 = '1' "
                         "group by CLASS007, ATTR_007 having count(*) > 1) x"), 0);
    EXPECT_GT(Count(P(), "select count(*) from osys.ISEC_USERS where USERDEF1 is null"), 1);
    EXPECT_GT(Count(P(), "select count(*) from (select USERDEF1 from osys.ISEC_USERS where USERDEF1 is not null "
                         "group by USERDEF1 having count(*) > 1) x"), 0);
}

TEST_P(DemoDatabase, AdministratorHasRight101AndThePlainUserHasNot)
{
    TLoginRecord admin, plain;
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cAdminUser, "demo-geslo", &admin), TLoginResult::Ok);
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cPlainUser, "demo-geslo", &plain), TLoginResult::Ok);
    EXPECT_TRUE(admin.Rights.Has(DemoData::cRightUpdateParameters));
    EXPECT_FALSE(plain.Rights.Has(DemoData::cRightUpdateParameters));
    // Nobody else can log in: the other demo users have no password.
    EXPECT_EQ(Count(P(), "select count(*) from osys.ISEC_USERS where USERPSWD is not null"), 2);
}

TEST_P(DemoDatabase, ClientParametersAndTheDateRight)
{
    const TIVardenEnvironmentContext context([this] { return &P(); });
    EXPECT_TRUE(context.GetBoolParam(446)) << "the date right matters in the demo";
    for (int number : {358, 683, 710})
        EXPECT_FALSE(context.GetStringParam(number).isEmpty()) << number;
    for (int number : {1695, 1725})
        EXPECT_FALSE(context.GetMultipleValues("Enabled", number).IsEmpty()) << number;
    TLoginRecord admin, plain;
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cAdminUser, "demo-geslo", &admin), TLoginResult::Ok);
    ASSERT_EQ(Login::Authenticate(P(), DemoData::cPlainUser, "demo-geslo", &plain), TLoginResult::Ok);
    EXPECT_TRUE(admin.Rights.Has(QString(DemoData::cRightChangeDate)));
    EXPECT_FALSE(plain.Rights.Has(QString(DemoData::cRightChangeDate)));
    EXPECT_EQ(Count(P(), "select count(*) from osys.ISEC_RIGHTDEF where RIGHT_ID = 'CanChangeDate'"), 1);
}

TEST_P(DemoDatabase, RefusesToFillTwice)
{
    EXPECT_THROW(DemoData::Fill(P(), "x"), EIError);
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoDatabase, AllEngines(), EngineTestName);

TEST(DemoFile, CreatesAFileAndRefusesAnExistingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("demo.db");
    const DemoData::TSummary s = DemoData::CreateFile(path, "geslo");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_GE(s.Definitions, 2000);
    EXPECT_THROW(DemoData::CreateFile(path, "geslo"), EIError);
    EXPECT_THROW(DemoData::CreateFile(dir.filePath("other.db"), ""), EIError);
}
} // namespace
