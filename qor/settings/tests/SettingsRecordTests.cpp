// The settings record: its fields, keys, defaults and the text of each value.
#include "SettingsKeys.h"
#include "SettingsQor.h"
#include "SettingsTestUtil.h"

#include <QSet>
#include <QSysInfo>

#include <gtest/gtest.h>

using namespace SettingsTestUtil;

namespace {

// Sets and clears an environment variable for one test.
class TEnvGuard
{
public:
    // The old value and the flag are read in the initializers, before the body overwrites the
    // variable. The flag is needed because qgetenv returns an empty array both for an unset and
    // for an empty variable.
    TEnvGuard(const char* name, const QByteArray& value) : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name))
    {
        qputenv(FName, value);
    }
    // Puts back the old value, or removes the variable if it did not exist, so later tests see the
    // environment unchanged.
    ~TEnvGuard()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; a constant or literal does.
    const char* FName;
    QByteArray FOld;
    bool FHad;
};

TEST(SettingsRecord, FieldTableHasTheKeysAndDefaultsOfPart41InOrder)
{
    const auto expected = DefaultSectionLines();
    const TSettingsQOR defaults;
    // Stops the test on a wrong count, since the loop below indexes the expected lines by field
    // and the history keys are looked for from index 28 on.
    ASSERT_EQ(SettingsFields().size(), 28u);
    for (size_t i = 0; i < SettingsFields().size(); ++i) {
        SCOPED_TRACE(expected[qsizetype(i)].first.constData());
        EXPECT_EQ(QByteArray(SettingsFields()[i].key), expected[qsizetype(i)].first);
        EXPECT_EQ(SettingsFieldToText(defaults, SettingsFields()[i]).toUtf8(), expected[qsizetype(i)].second);
    }
    // The expected lines hold the 28 fields first and then one line for each history list, so list
    // i is at 28 + i.
    for (int i = 0; i < kMRUListCount; ++i)
        EXPECT_EQ(QByteArray(MRUKey(kAllMRULists[size_t(i)])), expected[28 + i].first);
}

TEST(SettingsRecord, DefaultsAreThoseOfTheSpecification)
{
    const TSettingsQOR s;
    EXPECT_TRUE(s.bParamList_TitleGradientOnSortColumn);
    EXPECT_EQ(s.clParamList_TitleGradient_EndColor, 9228020);
    EXPECT_EQ(s.iParamList_memoValuePreview_VisibleLines, 3);
    EXPECT_TRUE(s.bParamList_memoValuePreview_WordWrap);
    EXPECT_EQ(s.sDefaultApplicationForNewDefinition, QStringLiteral("NUV"));
    EXPECT_EQ(s.sDefaultApplicationForNewValue, QStringLiteral("NUV"));
    EXPECT_EQ(s.sFontName, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(s.iFontSize, 8);
    EXPECT_EQ(s.clDeletedValuesColor, 8421504);
    // Every other Boolean is off.
    int booleansOn = 0;
    // Two Booleans were checked as on above, so a count of exactly 2 proves that the rest are off
    // without naming them.
    for (const TSettingsField& field : SettingsFields()) {
        if (field.kind == TSettingsFieldKind::Boolean && SettingsFieldToText(s, field) == u"1")
            ++booleansOn;
    }
    EXPECT_EQ(booleansOn, 2);
}

TEST(SettingsRecord, EachFieldHasItsOwnMember)
{
    // Changing one field through the table changes that key's text and no other.
    QSet<QByteArray> keys;
    for (const TSettingsField& field : SettingsFields()) {
        SCOPED_TRACE(field.key);
        EXPECT_FALSE(keys.contains(field.key));
        keys.insert(field.key);
        TSettingsQOR changed;
        // The new text must differ from the default, or no change would be seen: a Boolean is
        // flipped from its current text, a text becomes "x" and the other kinds become -7.
        SettingsFieldFromText(changed, field, field.kind == TSettingsFieldKind::Text ? QStringLiteral("x")
                                              : field.kind == TSettingsFieldKind::Boolean
                                                  ? (SettingsFieldToText(changed, field) == u"1" ? QStringLiteral("0") : QStringLiteral("1"))
                                                  : QStringLiteral("-7"));
        int differing = 0;
        for (const TSettingsField& other : SettingsFields()) {
            if (SettingsFieldToText(changed, other) != SettingsFieldToText(TSettingsQOR(), other))
                ++differing;
        }
        // Two table rows pointing at the same member would give 2 here, and a row whose value is
        // not stored would give 0.
        EXPECT_EQ(differing, 1);
    }
}

// An expected value of nullopt means that the text must be refused, which is different from being
// read as 0.
struct TIntegerRow {
    const char* name;
    QString text;
    std::optional<qint32> expected;
};

TEST(SettingsRecord, IntegerTexts)
{
    // Decimal text must fit a signed 32-bit number, while hexadecimal text may fill all 32 bits
    // and is then read as signed: $FF000005 is 4278190085, less 4294967296 gives -16777211.
    // $100000000 needs a 33rd bit and is refused. Blanks are accepted around the number but not
    // inside it.
    const TIntegerRow rows[] = {
        {"zero", "0", 0},
        {"one", "1", 1},
        {"negative", "-1", -1},
        {"plus sign", "+5", 5},
        {"blanks around", " 12 ", 12},
        {"colour", "9228020", 9228020},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", INT32_MIN},
        {"overflow", "2147483648", std::nullopt},
        {"hexadecimal with $", "$C", 12},
        {"hexadecimal with 0x", "0x8CCEF4", 9228020},
        {"system colour in hexadecimal", "$FF000005", -16777211},
        {"hexadecimal overflow", "$100000000", std::nullopt},
        {"word true", "true", std::nullopt},
        {"word yes", "yes", std::nullopt},
        {"empty", "", std::nullopt},
        {"sign only", "-", std::nullopt},
        {"decimal fraction", "1.5", std::nullopt},
        {"digits and letters", "12abc", std::nullopt},
        {"blank inside", "1 2", std::nullopt},
        {"non-ASCII digit", QStringLiteral("\u0663"), std::nullopt},
    };
    for (const TIntegerRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseSettingsInteger(row.text), row.expected);
    }
}

// A text of nullopt stands for a key that is absent from the file; an empty string stands for a
// key that is present with nothing after it.
struct TReadRow {
    const char* name;
    const char* key;
    std::optional<QString> text;
    QString expected; // SettingsFieldToText after reading
};

TEST(SettingsRecord, ReadingATextIntoAField)
{
    // Booleans are read as integers, so 2 and -1 turn on and are written back as "1", while the
    // words "true" and "false" are refused and leave the default, whichever it is. Numbers are
    // kept without limiting them to the dialog's range. An empty font name replaces the default,
    // but a missing key keeps it.
    const TReadRow rows[] = {
        {"Boolean 1", SettingsKeys::FocusRect, QStringLiteral("1"), "1"},
        {"Boolean 0", SettingsKeys::ParamList_SortGradientOnColumnTitle, QStringLiteral("0"), "0"},
        {"Boolean: any other integer is true", SettingsKeys::FocusRect, QStringLiteral("2"), "1"},
        {"Boolean: negative is true", SettingsKeys::FocusRect, QStringLiteral("-1"), "1"},
        {"Boolean written as a word: default off", SettingsKeys::ShowDeletedValues, QStringLiteral("true"), "0"},
        {"Boolean written as a word: default on", SettingsKeys::ParamList_SortGradientOnColumnTitle, QStringLiteral("false"), "1"},
        {"Boolean missing", SettingsKeys::ParamList_memoValuePreview_WordWrap, std::nullopt, "1"},
        {"colour", SettingsKeys::clDeletedValuesColor, QStringLiteral("255"), "255"},
        {"colour as a word", SettingsKeys::clDeletedValuesColor, QStringLiteral("clRed"), "8421504"},
        {"integer out of the dialog's range", SettingsKeys::ParamList_memoValuePreview_VisibleLines, QStringLiteral("12"), "12"},
        {"integer not a number", SettingsKeys::FontSize, QStringLiteral("abc"), "8"},
        {"text unchanged", SettingsKeys::FontName, QStringLiteral(" Tahoma; x,y "), " Tahoma; x,y "},
        {"empty text", SettingsKeys::FontName, QString(), ""},
        {"text missing", SettingsKeys::DefaultApplicationForNewValue, std::nullopt, "NUV"},
    };
    for (const TReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        const TSettingsField* field = nullptr;
        for (const TSettingsField& candidate : SettingsFields()) {
            // One side is wrapped in QByteArray so that the characters are compared; two char
            // pointers would compare addresses.
            if (QByteArray(candidate.key) == row.key)
                field = &candidate;
        }
        ASSERT_NE(field, nullptr);
        // A fresh record for each row, so that a refused or missing text shows the default and not
        // the value of the row before.
        TSettingsQOR settings;
        SettingsFieldFromText(settings, *field, row.text);
        EXPECT_EQ(SettingsFieldToText(settings, *field), row.expected);
    }
}

struct TComputerNameRow {
    const char* name;
    QByteArray environment;
    QString expected;
};

TEST(SettingsRecord, ComputerNameFromTheEnvironment)
{
    // The name becomes a section header in the file, where square brackets are the delimiters, so
    // they are dropped. The 300 letters are cut to 255, and "[]" leaves nothing, so the fallback
    // "localhost" is used.
    const TComputerNameRow rows[] = {
        {"plain", "POSTAJA-7", QStringLiteral("POSTAJA-7")},
        {"Slovenian letters", "RAČUNALNIK-Ž", QStringLiteral("RAČUNALNIK-Ž")},
        {"brackets left out", "[PC]", QStringLiteral("PC")},
        {"blanks trimmed", "  PC 1 ", QStringLiteral("PC 1")},
        {"at most 255 characters", QByteArray(300, 'A'), QString(255, u'A')},
        {"nothing left", "[]", QStringLiteral("localhost")},
    };
    for (const TComputerNameRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Lives for one pass of the loop, so the variable is restored before the next row sets it.
        TEnvGuard guard(kComputerNameEnvVar, row.environment);
        EXPECT_EQ(GetLocalComputerName(), row.expected);
    }
}

TEST(SettingsRecord, ComputerNameFromTheSystem)
{
    // An empty value counts as no value, so the name must come from the system even on a machine
    // where the variable is set.
    TEnvGuard guard(kComputerNameEnvVar, QByteArray());
    const QString name = GetLocalComputerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 255);
    // The system may report no host name; then only the two general checks above apply, because
    // the result cannot be predicted here. Otherwise the name is cut to 255 characters first and
    // trimmed afterwards.
    if (!QSysInfo::machineHostName().isEmpty()) {
        EXPECT_EQ(name, QSysInfo::machineHostName().left(255).trimmed());
    }
}

} // namespace
