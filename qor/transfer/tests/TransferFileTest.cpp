// The transfer file: its exact text, reading back what was written, and the
// files that are refused (not an export, cut short anywhere, edited badly);
// the command line's words.
#include "TransferCommands.h"
#include "TransferFile.h"

#include <gtest/gtest.h>

#include <ostream>

// Pins the transfer file's text format and the reading of the command line's words. Small builds a
// tiny content and cSmallText is its expected text: WriteFile must turn the one into the other,
// and ReadFile must give back what was written. The damaged files are cut or edited from the same
// text, so the line numbers in their expected errors are those of cSmallText and shift when it
// changes. The printer for QString stands outside the namespaces because googletest looks it up by
// the argument's type.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace Qor::Transfer;

// Definitions and values are listed out of order on purpose, B before A and 1000 before 0000;
// SortForFile brings them into the order cSmallText shows.
TContent Small()
{
    TContent c;
    c.Header = {"127.0.0.1:5432/nuv", "2026-12-17T03:00:00Z", "17.22.128.0702", "SYS%", "", false};
    c.Definitions = {
        {"SYS", "B", "1000", "", "kratko", "dolgo\nv dveh vrsticah", {{"0000", "", "", "", "", "", "x"}}},
        {"SYS", "A", "1100", "NUV", "", "", {{"1000", "ABC", "", "", "", "", " presledek\\ in\ttab"}, {"0000", "", "", "", "", "", ""}}},
    };
    SortForFile(c.Definitions);
    return c;
}

// An empty field ends at its colon; otherwise one space follows and the rest of the line is the
// text. The value that starts with a space therefore shows two after the colon. The closing
// section counts two definitions and three values.
const char* const cSmallText =
    "QORVANT IZVOZ PARAMETROV 1\n"
    "vir: 127.0.0.1:5432/nuv\n"
    "cas: 2026-12-17T03:00:00Z\n"
    "verzija: 17.22.128.0702\n"
    "razred: SYS%\n"
    "atribut:\n"
    "obseg:\n"
    "\n[definicija]\nCLASS007: SYS\nATTR_007: A\nDEPEN007: 1100\nAPP__007: NUV\nDESC_007:\nDESCL007:\n"
    "\n[vrednost]\nDEPEN107: 0000\nUSERDEF1:\nTIP__X31:\nSIFRAX31:\nWKSID107:\nAPP__007:\nVREDNOST:\n"
    "\n[vrednost]\nDEPEN107: 1000\nUSERDEF1: ABC\nTIP__X31:\nSIFRAX31:\nWKSID107:\nAPP__007:\n"
    "VREDNOST:  presledek\\\\ in\\ttab\n"
    "\n[definicija]\nCLASS007: SYS\nATTR_007: B\nDEPEN007: 1000\nAPP__007:\nDESC_007: kratko\n"
    "DESCL007: dolgo\\nv dveh vrsticah\n"
    "\n[vrednost]\nDEPEN107: 0000\nUSERDEF1:\nTIP__X31:\nSIFRAX31:\nWKSID107:\nAPP__007:\nVREDNOST: x\n"
    "\n[konec]\ndefinicij: 2\nvrednosti: 3\n";

TEST(TransferFile, WritesOneFieldALineInTheFilesOrder)
{
    EXPECT_EQ(QString::fromUtf8(WriteFile(Small())), QString::fromUtf8(cSmallText));
}

TEST(TransferFile, ReadsBackWhatItWrote)
{
    // Adds what a line-based text could lose: letters outside ASCII, a long text, line ends,
    // control characters, and a literal backslash followed by x, which must not come back as the
    // start of a hex escape.
    TContent c = Small();
    c.Definitions.push_back({QString::fromUtf8("Č"), QString::fromUtf8("šifra ž"), "0001", "", "", "",
                             {{"0001", "", "", "", "", "WEL", QString(5000, QChar(0x017E)) + "\r\n\x01\x7f\\x"}}});
    const TReadResult r = ReadFile(WriteFile(c));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    EXPECT_EQ(r.Content.Header, c.Header);
    EXPECT_EQ(r.Content.Definitions, c.Definitions);
}

TEST(TransferFile, EscapesRoundTripAndBadEscapesAreRefused)
{
    // The raw column is the file's text after C++ has halved the backslashes. Good rows are
    // checked in both directions; for refused ones, such as a lone backslash at the end or \x with
    // one digit, the text column is not used.
    const struct {
        const char* raw;
        const char* text;
        bool ok;
    } cases[] = {
        {"plain", "plain", true},       {"a\\\\b", "a\\b", true}, {"\\n\\r\\t", "\n\r\t", true},
        {"\\x1f", "\x1f", true},        {"end\\", "", false},     {"\\q", "", false},
        {"\\x1", "", false},            {"\\xzz", "", false},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const QString text = Unescape(QString::fromUtf8(c.raw), &ok);
        EXPECT_EQ(ok, c.ok) << c.raw;
        if (c.ok) {
            EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.raw;
            EXPECT_EQ(Escape(text), QString::fromUtf8(c.raw)) << c.raw;
        }
    }
}

TEST(TransferFile, AFileCutShortAnywhereIsRefused)
{
    const QByteArray whole = WriteFile(Small());
    ASSERT_TRUE(ReadFile(whole).Ok());
    // The longest cut drops just the final line end, leaving "vrednosti: 3" with the right counts,
    // and even that must be refused.
    for (int length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(ReadFile(whole.left(length)).Ok()) << "cut at " << length;
}

TEST(TransferFile, FilesThatAreNoExportAreRefusedWithTheirReason)
{
    const QByteArray whole = WriteFile(Small());
    // Works on a copy and replaces every occurrence of the fragment, so a fragment has to be
    // unique in the text: "DEPEN007: 1000" is, since the other definition has 1100.
    const auto edited = [&](const char* from, const char* to) { return QByteArray(whole).replace(from, to); };
    const struct {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"Empty", "", FileTexts::cNotExport},
        {"AnotherFile", "[Database]\nDefaultAlias=DEMO\n", FileTexts::cNotExport},
        {"NotUtf8", QByteArray(cSmallText).replace("kratko", "kr\xe8tko"), FileTexts::cNotUtf8},
        {"UnknownField", edited("DESC_007: kratko", "OPIS: kratko"), FileTexts::cBadLine.arg(40).arg("OPIS: kratko")},
        {"RepeatedField", edited("DEPEN007: 1000\n", "DEPEN007: 1000\nDEPEN007: 1000\n"),
         FileTexts::cBadLine.arg(39).arg("DEPEN007: 1000")},
        {"NoSpaceAfterColon", edited("ATTR_007: A", "ATTR_007:A"), FileTexts::cBadLine.arg(11).arg("ATTR_007:A")},
        {"UnknownSection", edited("[konec]", "[konc]"), FileTexts::cBadLine.arg(52).arg("[konc]")},
        {"CountsEdited", edited("vrednosti: 3", "vrednosti: 4"), FileTexts::cCountsDiffer.arg("2", "4").arg(2).arg(3)},
        {"ValueRemovedByHand", edited("\n[vrednost]\nDEPEN107: 0000\nUSERDEF1:\nTIP__X31:\nSIFRAX31:\nWKSID107:\nAPP__007:\nVREDNOST: x\n", ""),
         FileTexts::cCountsDiffer.arg("2", "3").arg(2).arg(2)},
        {"MissingField", edited("WKSID107:\nAPP__007:\nVREDNOST: x\n", "APP__007:\nVREDNOST: x\n"),
         FileTexts::cBadLine.arg(43).arg("[vrednost] brez WKSID107")},
    };
    for (const auto& c : cases) {
        const TReadResult r = ReadFile(c.bytes);
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_EQ(r.Error, c.error) << c.name;
        // A refused file hands over no definitions, not even those read before the bad line.
        EXPECT_TRUE(r.Content.Definitions.empty()) << c.name;
    }
}

TEST(TransferCommandWords, ExportAndImportArguments)
{
    const struct {
        QStringList words;
        QString alias, cls, attr, file, error;
    } exports[] = {
        {{"DEMO", "out.txt"}, "DEMO", "", "", "out.txt", ""},
        {{"DEMO", "--class", "SYS%", "--attribute", "A_", "out.txt"}, "DEMO", "SYS%", "A_", "out.txt", ""},
        {{"--class", "SYS", "DEMO", "out.txt"}, "DEMO", "SYS", "", "out.txt", ""},
        {{"DEMO"}, "", "", "", "", CommandTexts::cExportUsage},
        {{"DEMO", "out.txt", "--class"}, "", "", "", "", CommandTexts::cExportUsage},
        {{"DEMO", "out.txt", "--mirror"}, "", "", "", "", CommandTexts::cExportUsage},
    };
    // Options may stand before or after the two plain words. On an error the other fields stay
    // empty too, since the whole set is compared; for the imports below a refused line is checked
    // by its error alone.
    for (const auto& c : exports) {
        const TExportArguments a = ParseExportArguments(c.words);
        EXPECT_EQ(QStringList({a.Alias, a.ClassMask, a.AttributeMask, a.File, a.Error}),
                  QStringList({c.alias, c.cls, c.attr, c.file, c.error}))
            << c.words.join(' ').toStdString();
    }
    const struct {
        QStringList words;
        QString file, alias;
        bool dry, mirror, yes;
        QString error;
    } imports[] = {
        {{"in.txt", "PROD"}, "in.txt", "PROD", false, false, false, ""},
        {{"in.txt", "PROD", "--dry-run", "--mirror", "--yes"}, "in.txt", "PROD", true, true, true, ""},
        {{"in.txt"}, "", "", false, false, false, CommandTexts::cImportUsage},
        {{"in.txt", "PROD", "--force"}, "", "", false, false, false, CommandTexts::cImportUsage},
    };
    for (const auto& c : imports) {
        const TImportArguments a = ParseImportArguments(c.words);
        EXPECT_EQ(a.Error, c.error) << c.words.join(' ').toStdString();
        if (c.error.isEmpty()) {
            EXPECT_EQ(std::make_tuple(a.File, a.Alias, a.DryRun, a.Mirror, a.Yes),
                      std::make_tuple(c.file, c.alias, c.dry, c.mirror, c.yes));
        }
    }
    // The autologin option is dropped from the words, so it is not taken for an unknown option of
    // the import; --yes stays.
    EXPECT_EQ(WordsAfter({"--import", "a", "--autologin-password-file=/x", "B", "--yes"}, "--import"),
              QStringList({"a", "B", "--yes"}));
}

} // namespace
