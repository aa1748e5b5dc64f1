/*
 * Exercises two sets of free helpers: colour functions that work on integers with red in the
 * lowest byte, and string functions that split, join, filter and test text. The table tests print
 * the row's name or input on failure, so a broken case can be told from its neighbours. The system
 * colour checks compare with the running application's palette instead of fixed numbers, so they
 * hold under any theme.
 */
#include "Colors.h"
#include "StrUtils.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {
TEST(Colors, RedIsTheLowByte)
{
    EXPECT_EQ(RGBColor(255, 0, 0), 255);
    EXPECT_EQ(RGBColor(0, 0, 255), 0xFF0000);
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    // 16769486 is 0xFFE1CE, read from the low byte up: red 0xCE = 206, green 0xE1 = 225, blue 0xFF
    // = 255.
    EXPECT_EQ(ColorToQColor(16769486), QColor(206, 225, 255));
    EXPECT_EQ(QColorToColor(QColor(0, 255, 255)), 16776960);
    EXPECT_EQ(QColorToColor(ColorToQColor(9228020)), 9228020);
}

TEST(Colors, TColorToHexIsTheNumberBlueFirst)
{
    struct TCase {
        TColor color;
        const char* hex;
    } cases[] = {
        {clRed, "0000FF"}, {clBlue, "FF0000"}, {clBlack, "000000"}, {clWhite, "FFFFFF"},
        {16769486, "FFE1CE"}, {9228020, "8CCEF4"}, {0x0A0B0C, "0A0B0C"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TColorToHex(c.color), QString(c.hex)) << c.color;
}

TEST(Colors, MixColorsWeighsTheFirstColour)
{
    struct TCase {
        const char* name;
        TColor a, b;
        // The share of the first colour, applied to each channel. With 0.75, red is 200 * 0.75 + 0
        // * 0.25 = 150, green 0 + 50 = 50 and blue 75 + 5 = 80. Half of 255 is 127.5 and rounds up
        // to 128.
        double weight;
        TColor expected;
    } cases[] = {
        {"AllFirst", clRed, clBlue, 1.0, clRed},
        {"AllSecond", clRed, clBlue, 0.0, clBlue},
        {"Half", clWhite, clBlack, 0.5, RGBColor(128, 128, 128)},
        {"ThreeQuarters", RGBColor(200, 0, 100), RGBColor(0, 200, 20), 0.75, RGBColor(150, 50, 80)},
        {"ChannelsStaySeparate", clRed, clLime, 0.5, RGBColor(128, 128, 0)},
        {"WeightAboveOneClamped", clRed, clBlue, 3.0, clRed},
        {"WeightBelowZeroClamped", clRed, clBlue, -1.0, clBlue},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MixColors(c.a, c.b, c.weight), c.expected) << c.name;
}

TEST(Colors, NearColorIsReadableOnTheBackground)
{
    struct TCase {
        const char* name;
        TColor background;
        TColor expected;
    } cases[] = {
        // Light: half the colour, half black.
        {"White", clWhite, RGBColor(128, 128, 128)},
        {"Yellow", clYellow, RGBColor(128, 128, 0)},
        {"AtThreshold", RGBColor(150, 150, 150), RGBColor(75, 75, 75)},
        // Dark: three tenths of the colour, the rest white.
        {"Black", clBlack, RGBColor(179, 179, 179)},
        {"Navy", clNavy, RGBColor(179, 179, 217)},
        {"BelowThreshold", RGBColor(149, 149, 149), RGBColor(223, 223, 223)},
    };
    for (const TCase& c : cases) {
        // Brightness 150 already counts as light and gives 150 * 0.5 = 75. At 149 the dark rule
        // applies: 149 * 0.3 + 255 * 0.7 = 223.2, so 223.
        const TColor text = NearColor(c.background, 150, 0.5, 0.3);
        EXPECT_EQ(text, c.expected) << c.name;
        // At the threshold the two greys differ from their text by 75 and 74, just over this
        // limit.
        EXPECT_GE(std::abs(ColorBrightness(text) - ColorBrightness(c.background)), 70) << c.name;
    }
}

TEST(Colors, SystemColoursFollowThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    EXPECT_TRUE(IsSystemColor(clWindow));
    EXPECT_FALSE(IsSystemColor(clWhite));
    // toRgb() matters because QColor equality also compares the colour model, and a palette colour
    // need not be stored as RGB.
    EXPECT_EQ(ColorToQColor(clWindow), palette.color(QPalette::Active, QPalette::Base).toRgb());
    EXPECT_EQ(ColorToQColor(clBtnFace), palette.color(QPalette::Active, QPalette::Button).toRgb());
    EXPECT_EQ(ColorToQColor(clInfoBk), palette.color(QPalette::Active, QPalette::ToolTipBase).toRgb());
    // The hex text shows the palette's colour, so the system constant has to be resolved before it
    // is formatted.
    EXPECT_EQ(TColorToHex(clWindow), TColorToHex(QColorToColor(palette.color(QPalette::Base))));
}

TEST(Colors, StandardNames)
{
    EXPECT_EQ(StandardColorName(clRed), "clRed");
    EXPECT_EQ(StandardColorName(clAqua), "clAqua");
    EXPECT_EQ(StandardColorName(clBtnFace), "clBtnFace");
    EXPECT_EQ(StandardColorName(9228020), "");
}

TEST(Colors, FocusGlobalsStartAtThePackageDefaults)
{
    // These are globals, so the test holds only as long as nothing earlier in the same process has
    // changed them.
    EXPECT_EQ(aiClFocus, cDefaultClFocus);
    EXPECT_EQ(aiDefaultFocusColor, cDefaultButtonFocusColor);
    EXPECT_EQ(aiDefaultDownColor, cDefaultButtonDownColor);
}

TEST(Colors, BitsPerPixel)
{
    EXPECT_GT(BitsPerPixel(), 0);
    const QImage mono(4, 4, QImage::Format_Mono);
    const QImage rgb(4, 4, QImage::Format_RGB32);
    EXPECT_EQ(BitsPerPixel(&mono), 1);
    EXPECT_EQ(BitsPerPixel(&rgb), 32);
}

TEST(StrUtils, ConcatWithSepSkipsEmptyParts)
{
    struct TCase {
        const char* name;
        QStringList parts;
        const char* expected;
    } cases[] = {
        {"All", {"ADMIN", "Ambulanta 1", "PC01", "QOR"}, "ADMIN, Ambulanta 1, PC01, QOR"},
        {"MiddleEmpty", {"ADMIN", "", "PC01"}, "ADMIN, PC01"},
        {"BlankIsEmpty", {"  ", "PC01", ""}, "PC01"},
        {"AllEmpty", {"", " ", ""}, ""},
        {"None", {}, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ConcatWithSep(c.parts, ", "), QString::fromUtf8(c.expected)) << c.name;
}

TEST(StrUtils, RemoveSpecialChars)
{
    EXPECT_EQ(RemoveSpecialChars("O'Brien", "'"), "OBrien");
    // The second argument is a set of characters: ";," does not occur as a pair in the text, yet
    // both go.
    EXPECT_EQ(RemoveSpecialChars("a;b,c;", ";,"), "abc");
    EXPECT_EQ(RemoveSpecialChars(QString::fromUtf8("čšž"), QString::fromUtf8("š")), QString::fromUtf8("čž"));
    EXPECT_EQ(RemoveSpecialChars("abc", ""), "abc");
    EXPECT_EQ(RemoveSpecialChars("", "x"), "");
}

TEST(StrUtils, StringListSeparators)
{
    struct TCase {
        const char* name;
        const char* text;
        const char* sep;
        QStringList items;
    } cases[] = {
        {"Plain", "a;b;c", ";", {"a", "b", "c"}},
        {"EmptyFieldsKept", "a;;b", ";", {"a", "", "b"}},
        {"TrailingSeparator", "a;", ";", {"a", ""}},
        {"LongSeparator", "x||y", "||", {"x", "y"}},
        {"NoSeparatorInText", "abc", ";", {"abc"}},
        {"EmptyText", "", ";", {}},
    };
    for (const TCase& c : cases) {
        // The leftover entry shows that the list is replaced, not appended to, even when the text
        // is empty.
        QStringList list{"stale"};
        String2StringListSep(c.text, c.sep, list);
        EXPECT_EQ(list, c.items) << c.name;
        EXPECT_EQ(StringList2StringSep(list, c.sep), QString(c.text)) << c.name;
    }
    QStringList whole;
    String2StringListSep("a;b", "", whole);
    EXPECT_EQ(whole, QStringList{"a;b"});
}

TEST(StrUtils, EmptyValues)
{
    // Zero and false are values, not empty; blank text and an invalid date are empty.
    struct TCase {
        const char* name;
        QVariant value;
        bool empty;
    } cases[] = {
        {"Invalid", QVariant(), true},
        {"NullString", QVariant(QMetaType(QMetaType::QString)), true},
        {"EmptyString", QString(""), true},
        {"Blank", QString("  "), true},
        {"Text", QString("x"), false},
        {"Zero", 0, false},
        {"False", false, false},
        {"Date", QDate(2026, 12, 16), false},
        {"InvalidDate", QDate(), true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Empty(c.value), c.empty) << c.name;
}

TEST(StrUtils, DateEmpty)
{
    // The empty cases hold nothing but blanks, dots and zeros. A partly filled date is not empty,
    // and text that is no date at all counts as filled too, so this is no validity check.
    struct TCase {
        const char* text;
        bool empty;
    } cases[] = {
        {"", true}, {"   ", true}, {"  .  .    ", true}, {"00.00.0000", true},
        {"16.12.2026", false}, {"01.01.0001", false}, {"  .12.    ", false}, {"abc", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DateEmpty(c.text), c.empty) << c.text;
}

TEST(StrUtils, SubstrCountsFromOne)
{
    struct TCase {
        const char* text;
        // Both ends are included and count from one: 2 to 4 of abcdef is bcd. A start of 0 acts as
        // 1, an end past the text is cut, and a start after the end or past the text gives an
        // empty string.
        int from, to;
        const char* expected;
    } cases[] = {
        {"abcdef", 2, 4, "bcd"}, {"abcdef", 1, 1, "a"}, {"abcdef", 1, 6, "abcdef"},
        {"abcdef", 4, 99, "def"}, {"abcdef", 0, 2, "ab"}, {"abcdef", 5, 4, ""},
        {"abcdef", 7, 9, ""},     {"", 1, 3, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Substr(c.text, c.from, c.to), QString(c.expected)) << c.text << ' ' << c.from << ' ' << c.to;
}
} // namespace
