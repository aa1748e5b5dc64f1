// The line-preserving INI document: reading rules, value round trip, and rewriting one section
// while every other byte stays.
#include "IniDocument.h"

#include <gtest/gtest.h>

namespace {

// No value in expected means the key was not found. That differs from a key with nothing after the
// equals sign, which gives an empty string.
struct TReadRow {
    const char* name;
    QByteArray content;
    QString section;
    QString key;
    std::optional<QString> expected;
};

// Names are trimmed and compared without case; values are trimmed and then lose one pair of
// matching quotes, so quoted blanks survive. The first section and first key of a name win.
// Nothing in the file marks the encoding of the two rows with Slovenian letters, so the reader has
// to tell it from the bytes.
TEST(IniDocument, Reading)
{
    const TReadRow rows[] = {
        {"plain", "[PC]\nKey=v\n", "PC", "Key", QStringLiteral("v")},
        {"blanks around the equals sign", "[PC]\nKey = v \n", "PC", "Key", QStringLiteral("v")},
        {"blanks around the section name", "  [ PC ]  \nKey=v\n", "PC", "Key", QStringLiteral("v")},
        {"section and key ignore case", "[pc]\nkEY=v\n", "PC", "Key", QStringLiteral("v")},
        {"CR LF line ends", "[PC]\r\nKey=v\r\n", "PC", "Key", QStringLiteral("v")},
        {"no line end at the end", "[PC]\nKey=v", "PC", "Key", QStringLiteral("v")},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF[PC]\nKey=v\n", "PC", "Key", QStringLiteral("v")},
        {"double quotes removed", "[PC]\nKey=\" v \"\n", "PC", "Key", QStringLiteral(" v ")},
        {"single quotes removed", "[PC]\nKey=' v '\n", "PC", "Key", QStringLiteral(" v ")},
        {"unpaired quote kept", "[PC]\nKey=\"v\n", "PC", "Key", QStringLiteral("\"v")},
        {"equals sign in the value", "[PC]\nKey=a=b\n", "PC", "Key", QStringLiteral("a=b")},
        {"semicolon in the value", "[PC]\nKey=a;b ; c\n", "PC", "Key", QStringLiteral("a;b ; c")},
        {"empty value", "[PC]\nKey=\n", "PC", "Key", QString()},
        {"UTF-8 letters", "[PC]\nKey=\xC4\x8C\xC5\xBD\xC5\xA0\n", "PC", "Key", QStringLiteral("ČŽŠ")},
        {"Windows-1250 letters", "[PC]\nKey=\xC8\x8E\x8A\xE8\x9E\x9A\n", "PC", "Key", QStringLiteral("ČŽŠčžš")},
        {"first section of a name counts", "[PC]\nKey=1\n[Other]\nKey=2\n[PC]\nKey=3\n", "PC", "Key", QStringLiteral("1")},
        {"first key of a name counts", "[PC]\nKey=1\nKey=2\n", "PC", "Key", QStringLiteral("1")},
        {"commented key ignored", "[PC]\n;Key=1\n#Key=2\nKey=3\n", "PC", "Key", QStringLiteral("3")},
        {"key of another section", "[Other]\nKey=1\n[PC]\n", "PC", "Key", std::nullopt},
        {"key before any section", "Key=1\n[PC]\n", "PC", "Key", std::nullopt},
        {"section named like this one", "[PC1]\nKey=1\n[XPC]\nKey=2\n", "PC", "Key", std::nullopt},
        {"missing section", "[Other]\nKey=1\n", "PC", "Key", std::nullopt},
        {"empty file", "", "PC", "Key", std::nullopt},
        {"line without equals sign", "[PC]\nKey\n", "PC", "Key", std::nullopt},
        {"bracket without end is no section", "[PC\nKey=1\n", "PC", "Key", std::nullopt},
    };
    for (const TReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TIniDocument(row.content).Value(row.section, row.key), row.expected);
    }
}

TEST(IniDocument, SectionValuesTakeTheFirstOfEachKey)
{
    const TIniDocument document("[PC]\nA=1\na=2\nB = x \n[PC]\nC=3\n");
    // The keys of the result are in lower case, so callers must look them up that way.
    const QHash<QString, QString> values = document.SectionValues(QStringLiteral("pc"));
    // Two, not three: "a=2" repeats A and is skipped, and C stands in a second [PC], which is not
    // read.
    EXPECT_EQ(values.size(), 2);
    EXPECT_EQ(values.value(QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_EQ(values.value(QStringLiteral("b")), QStringLiteral("x"));
    // A missing section gives an empty hash, the same as a section without keys.
    EXPECT_TRUE(document.SectionValues(QStringLiteral("none")).isEmpty());
}

// Reading trims blanks and strips a pair of quotes, so the writer must protect values that begin
// or end with them: "  leading" written bare would come back as "leading", and a quoted text
// without its quotes. Brackets, semicolons and hash signs need care only at the start of a line,
// and a value never stands there.
TEST(IniDocument, ValuesComeBackAsWritten)
{
    const QString values[] = {
        QString(),
        QStringLiteral("NUV"),
        QStringLiteral("a;b"),
        QStringLiteral(" a ; ;b "),
        QStringLiteral("a,b"),
        QStringLiteral("C:\\Program Files\\QOR\\"),
        QStringLiteral("\\\\server\\share"),
        QStringLiteral("ČŽŠćđ čžš ĆĐ"),
        QStringLiteral("  leading"),
        QStringLiteral("trailing\t"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("\""),
        QStringLiteral("'"),
        QStringLiteral("\"half"),
        QStringLiteral("a=b"),
        QStringLiteral("[Other]"),
        QStringLiteral(";not a comment"),
        QStringLiteral("#not a comment"),
        QStringLiteral("100%"),
        QStringLiteral("tab\tinside"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        TIniDocument document;
        document.SetValues(QStringLiteral("PC"), {{QStringLiteral("Key"), value}});
        // A second document reads the bytes, so the value really passes through the file format
        // and not just through memory.
        EXPECT_EQ(TIniDocument(document.ToBytes()).Value(QStringLiteral("PC"), QStringLiteral("Key")), value);
    }
}

// Each CR and each LF becomes one blank, so CR LF leaves two: "a", two blanks, "[Other]", one
// blank, "X=1". If the breaks were written, the value would open a section of its own in the file.
TEST(IniDocument, ALineBreakInAValueBecomesABlank)
{
    TIniDocument document;
    document.SetValues(QStringLiteral("PC"), {{QStringLiteral("Key"), QStringLiteral("a\r\n[Other]\nX=1")}});
    EXPECT_EQ(document.ToBytes(), QByteArray("[PC]\nKey=a  [Other] X=1\n"));
    EXPECT_FALSE(TIniDocument(document.ToBytes()).HasSection(QStringLiteral("Other")));
}

struct TRewriteRow {
    const char* name;
    QByteArray before;   // the file before the save
    TIniDocument::TKeyValues values;
    QByteArray expected; // the file after it
};

// A key already in the section is replaced on its own line, with the given spelling and no blanks
// around the equals sign: "B = old " becomes "B=2". A missing key goes after the section's last
// key line, even when that is a repeat, so B lands below "A=older". New lines take the line end of
// the section's header. A new section at the end gets one blank line before it, unless the file is
// empty or already ends with one.
TEST(IniDocument, RewritingOneSection)
{
    const TIniDocument::TKeyValues ab = {{"A", "1"}, {"B", "2"}};
    // Where the byte order mark comes right before "A=top" it is a literal of its own, because a
    // C++ hex escape would take the A as a further digit.
    const TRewriteRow rows[] = {
        {"new file", "", ab, "[PC]\nA=1\nB=2\n"},
        {"appended after other sections with a blank line", "[X]\nA=9\n", ab, "[X]\nA=9\n\n[PC]\nA=1\nB=2\n"},
        {"no second blank line", "[X]\nA=9\n\n", ab, "[X]\nA=9\n\n[PC]\nA=1\nB=2\n"},
        {"last line without line end gets one", "[X]\nA=9", ab, "[X]\nA=9\n\n[PC]\nA=1\nB=2\n"},
        {"CR LF file gets CR LF lines", "[X]\r\nA=9\r\n", ab, "[X]\r\nA=9\r\n\r\n[PC]\r\nA=1\r\nB=2\r\n"},
        {"values replaced in place, other lines kept",
         "[PC]\r\n; my comment\r\nB = old \r\nOdd line\r\nOther=keep\r\nA=old\r\n",
         ab,
         "[PC]\r\n; my comment\r\nB=2\r\nOdd line\r\nOther=keep\r\nA=1\r\n"},
        {"key of another case replaced", "[pc]\na=old\n", ab, "[pc]\nA=1\nB=2\n"},
        {"missing keys after the last key line, before trailing blanks and comments",
         "[PC]\nA=old\n\n; about X\n[X]\nB=9\n",
         ab,
         "[PC]\nA=1\nB=2\n\n; about X\n[X]\nB=9\n"},
        {"section without keys", "[PC]\n[X]\nA=9\n", ab, "[PC]\nA=1\nB=2\n[X]\nA=9\n"},
        {"last section without line end", "[X]\nA=9\n[PC]\nA=old", ab, "[X]\nA=9\n[PC]\nA=1\nB=2\n"},
        {"second key of a name left alone", "[PC]\nA=old\nA=older\n", ab, "[PC]\nA=1\nA=older\nB=2\n"},
        {"inserted lines end like the section's header", "[X]\r\nA=9\r\n[PC]\nA=old\n", ab,
         "[X]\r\nA=9\r\n[PC]\nA=1\nB=2\n"},
        {"second section of the name left alone", "[PC]\nA=old\n[PC]\nA=older\n", ab, "[PC]\nA=1\nB=2\n[PC]\nA=older\n"},
        {"byte order mark and keys before any section kept", "\xEF\xBB\xBF" "A=top\n[PC]\n", ab,
         "\xEF\xBB\xBF" "A=top\n[PC]\nA=1\nB=2\n"},
        {"section on the first line after a byte order mark", "\xEF\xBB\xBF[PC]\nA=old\n", ab,
         "\xEF\xBB\xBF[PC]\nA=1\nB=2\n"},
    };
    for (const TRewriteRow& row : rows) {
        SCOPED_TRACE(row.name);
        TIniDocument document(row.before);
        document.SetValues(QStringLiteral("PC"), row.values);
        // Whole files are compared as bytes, so a changed line end or a lost blank fails the row
        // too.
        EXPECT_EQ(document.ToBytes(), row.expected);
    }
}

TEST(IniDocument, OtherSectionsStayByteIdentical)
{
    // Everything a person or another program may have put into other sections.
    const QByteArray before =
        "\xEF\xBB\xBF; QOR settings, shared by the workstations\r\n"
        "Global=before any section\r\n"
        "\r\n"
        "[POSTAJA-1]\r\n"
        "FontName = Tahoma \r\n"
        "FontSize=10\r\n"
        "FontSize=11\r\n"
        "  ; indented comment\r\n"
        "odd line without equals sign\r\n"
        "mruRazred=a;b;\xC8" "asovni\r\n"   // Windows-1250 byte
        "\r\n"
        "\r\n"
        "[PC]\n"
        "FontSize=9\n"
        "[POSTAJA-2]\n"
        "# hash comment\n"
        "Key=\"quoted\"\n"
        "\t\n"
        "Key=value with trailing blanks   \n"
        "[PC1]\n"
        "FontSize=12";
    // The content mixes line ends, odd lines, repeated keys and a Windows-1250 byte. Decoding the
    // file and encoding it again as a whole would change some of it, so untouched lines must be
    // kept as raw bytes.
    TIniDocument document(before);
    document.SetValues(QStringLiteral("PC"), {{QStringLiteral("FontSize"), QStringLiteral("14")},
                                              {QStringLiteral("FontName"), QStringLiteral("Arial")}});
    const QByteArray after = document.ToBytes();
    // The closing bracket in the search keeps it from matching [PC1], and start is where the part
    // that may change begins.
    const qsizetype start = before.indexOf("[PC]\n");
    const qsizetype end = before.indexOf("[POSTAJA-2]");
    EXPECT_EQ(after.left(start), before.left(start));
    // The rewritten section is longer than before, so its end is counted from the back: the size
    // of the result less the part in front and the unchanged tail. FontSize is replaced in place
    // and FontName added below it, both with LF like the [PC] header, although the file starts
    // with CR LF.
    EXPECT_EQ(after.mid(start, after.size() - start - (before.size() - end)), QByteArray("[PC]\nFontSize=14\nFontName=Arial\n"));
    // The tail ends without a line end, and none may be added, because the last line belongs to
    // another section.
    EXPECT_TRUE(after.endsWith(before.mid(end)));
}

} // namespace
