/*
 * Answers catalogue list requests from memory while counting who holds each list, and fills the
 * frame class registry around each registry test.
 */
#include "FramesFixture.h"

#include "ReportFramesInhouse.h"
#include "ReportFramesWELM.h"

TCatalogueFixture::TCatalogueFixture()
    : FGuard([this](TOwner owner, const TListRequest& request) -> TPlBoList* {
          Requests.push_back(request);
          if (!Values)
              return nullptr;
          auto* list = new TPlBoList(TboCAdditionalElement::Info(), nullptr);
          const int column = list->FieldIndex("INTER008");
          for (const QString& v : *Values) {
              QString* row = list->AppendRow();
              row[column] = v;
              row[list->FieldIndex("OPOM_008")] = "P";
          }
          list->FinishLoading(QString());
          // The request's owner and the fixture each hold the list. The fixture's own hold lets
          // the destructor still ask for the holder count after the owner has let go.
          list->AddHolder(owner);
          list->AddHolder(this);
          Lists.push_back(list);
          return list;
      })
{
}

TCatalogueFixture::~TCatalogueFixture()
{
    // Any hold left beside the fixture's fails the test here.
    for (TPlBoList* list : Lists) {
        EXPECT_TRUE(OnlyFixtureHolds(list)) << "a list is still held after the test";
        list->ReleaseBy(this);
    }
}

bool TCatalogueFixture::OnlyFixtureHolds(const TPlBoList* list) const
{
    return list->IsHeldBy(this) && list->HolderCount() == 1;
}

void TRegisteredFramesTest::SetUp()
{
    // Clearing first keeps classes registered by earlier code out of this test.
    TIReportRegistration::Clear();
    RegisterInhouseReportFrames();
    TIReportRegistration::Register(ReportFrameClassesWELM());
}

void TRegisteredFramesTest::TearDown()
{
    TIReportRegistration::Clear();
}
