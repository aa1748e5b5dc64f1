#pragma once
// The additional-elements catalogue as lists in memory: each request is
// recorded and answered with a new list of the given INTER008 texts, which
// the fixture holds too, so a test can see who still holds it.
#include "BoList.h"
#include "ReportFrameBases.h"

#include <gtest/gtest.h>
#include <optional>

struct TCatalogueFixture {
    TCatalogueFixture();
    ~TCatalogueFixture();
    // The INTER008 texts of the next lists; nullopt answers with no list.
    std::optional<QStringList> Values = QStringList{};
    std::vector<TListRequest> Requests;
    std::vector<TPlBoList*> Lists;
    // True when the list is held by no one but the fixture.
    bool OnlyFixtureHolds(const TPlBoList* list) const;

private:
    TAdditionalElementsSourceGuard FGuard;
};

// A frame class registry filled for one test and emptied after it.
class TRegisteredFramesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
