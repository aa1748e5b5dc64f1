/*
 * Checks the rule behind UseThemes, namely both function cells filled, application themed and
 * theme active, along with the platform value and the assertion exception. The theme tests change
 * the cells and the state behind them directly. Both are process-wide, so the fixture resets them
 * before and after each test.
 */
#include "SysUtils.h"
#include "UxTheme.h"

#include <gtest/gtest.h>

namespace {

class InhouseRtlUxTheme : public ::testing::Test {
protected:
    void SetUp() override { ResetThemeLibrary(); }
    void TearDown() override { ResetThemeLibrary(); }
};

TEST_F(InhouseRtlUxTheme, StartsWithTheThemeLibraryPresentThemedAndAllPropertiesAllowed)
{
    ASSERT_NE(IsAppThemed, nullptr);
    ASSERT_NE(IsThemeActive, nullptr);
    ASSERT_NE(GetThemeAppProperties, nullptr);
    ASSERT_NE(SetThemeAppProperties, nullptr);
    EXPECT_NE(IsAppThemed(), 0);
    EXPECT_NE(IsThemeActive(), 0);
    EXPECT_EQ(GetThemeAppProperties(), 7u);
    EXPECT_TRUE(UseThemes());
}

// Goes through all four combinations of the two states; only true with true gives a themed answer.
TEST_F(InhouseRtlUxTheme, UseThemesNeedsAThemedApplicationAndAnActiveTheme)
{
    SetThemeLibraryState(true, true);
    EXPECT_TRUE(UseThemes());
    SetThemeLibraryState(false, true);
    EXPECT_FALSE(UseThemes());
    SetThemeLibraryState(true, false);
    EXPECT_FALSE(UseThemes());
    SetThemeLibraryState(false, false);
    EXPECT_FALSE(UseThemes());
}

TEST_F(InhouseRtlUxTheme, UseThemesIgnoresTheApplicationsThemeProperties)
{
    // Clearing all flags must not change the answer. The full set is 1 + 2 + 4 = 7.
    SetThemeAppProperties(0);
    EXPECT_EQ(GetThemeAppProperties(), 0u);
    EXPECT_TRUE(UseThemes());
    SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT);
    EXPECT_EQ(GetThemeAppProperties(), 7u);
    EXPECT_TRUE(UseThemes());
}

TEST_F(InhouseRtlUxTheme, UseThemesAnswersFalseWhenACellIsEmpty)
{
    IsAppThemed = nullptr;
    EXPECT_FALSE(UseThemes());
    // Refills the first cell, so that the next false answer comes from the empty IsThemeActive
    // cell alone.
    ResetThemeLibrary();
    IsThemeActive = nullptr;
    EXPECT_FALSE(UseThemes());
    UnloadThemeLibrary();
    EXPECT_EQ(GetThemeAppProperties, nullptr);
    EXPECT_EQ(SetThemeAppProperties, nullptr);
    EXPECT_FALSE(UseThemes());
    LoadThemeLibrary();
    // Unloading empties the cells but leaves the themed and active states as they were, so
    // refilling the cells is enough to get true again.
    EXPECT_TRUE(UseThemes());
}

TEST(InhouseRtlSysUtils, Win32PlatformIsTheNtFamily)
{
    EXPECT_EQ(Win32Platform, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(Win32Platform, 2);
}

TEST(InhouseRtlSysUtils, AssertionFailureNamesSourceAndLine)
{
    try {
        // Caught through its base class, the exception must still give the full message, and the
        // cast back must find the source and line as separate values.
        throw EAssertionFailed("PatchUxTheme", 60);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Assertion failure (PatchUxTheme, line 60)");
        const auto* failure = dynamic_cast<const EAssertionFailed*>(&e);
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(failure->source(), "PatchUxTheme");
        EXPECT_EQ(failure->line(), 60);
    }
}

} // namespace
