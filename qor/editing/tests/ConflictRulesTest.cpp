// The message of a save or delete refused for a row changed meanwhile: who
// and when, which row, the newer texts where they differ from the editor's,
// and the choices or the refusal.
#include "BusinessObjects.h"
#include "ConcurrentChange.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using TTexts = std::map<QString, QString>;

// Builds the refusal as a failed write would carry it. `value` picks the table and key column
// together, and the key is 42 for both, so messages name "SIFRA107 = 42" for a value and "SIFRA007
// = 42" for a definition. The defaults describe a known writer; an empty `who` means the writer is
// unknown.
EConcurrentChange Change(bool value, const TTexts& newer, const QString& who = "JNOVAK",
                         const QString& name = "Janez Novak", const QString& when = "16.12.2026 23:40",
                         bool deleted = false)
{
    EConcurrentChange::TRow row;
    row.Table = value ? "osys.PR107PAR" : "osys.KA007PAR";
    row.KeyField = value ? "SIFRA107" : "SIFRA007";
    row.Key = "42";
    row.ChangedBy = who;
    row.ChangedByName = name;
    row.ChangedAt = when;
    row.Deleted = deleted;
    // The map yields its fields sorted by name, so PARAMVALUE comes before WKSID107. The expected
    // lists start with "Postaja" (WKSID107), so their order can't come from the row.
    for (const auto& [field, text] : newer)
        row.Fields.push_back({field, text});
    return EConcurrentChange("refused", row);
}

// The editor's side of the comparison. The lambda keeps its own copy of the texts, and a field
// missing from the map reads as an empty string, exactly like a field the user left empty.
ConflictRules::TOwnText Own(const TTexts& texts)
{
    return [texts](const QString& field) {
        const auto it = texts.find(field);
        return it == texts.end() ? QString() : it->second;
    };
}

using TDiffering = std::vector<std::pair<QString, QString>>;

TEST(ConflictRules, DifferingFieldsAreTheComparedOnesThatDifferInThePagesOrder)
{
    // `expected` pairs a caption with the newer text, never with the editor's own. USER_IPL,
    // VER__007 and VAL1_107 differ in some cases yet are not reported, so the value text appears
    // once. A field the other user emptied still counts: "" against "NUV" gives "Aplikacija" with
    // an empty text.
    struct TCase {
        const char* name;
        bool value;
        TTexts newer, own;
        TDiffering expected;
    } cases[] = {
        {"DefinitionDescriptions", false,
         {{"DESC_007", "nov"}, {"DESCL007", "dolg"}, {"APP__007", "NUV"}, {"USER_IPL", "JNOVAK"}, {"VER__007", "3"}},
         {{"DESC_007", "moj"}, {"DESCL007", ""}, {"APP__007", "NUV"}, {"USER_IPL", "ADMIN"}, {"VER__007", "2"}},
         {{"Kratek opis", "nov"}, {"Opis", "dolg"}}},
        {"ValueTextAndStation", true,
         {{"WKSID107", "LAB-004"}, {"PARAMVALUE", "tuja"}, {"VAL1_107", "tuja"}, {"STAT_107", "1"}},
         {{"WKSID107", "AMB-001"}, {"PARAMVALUE", "moja"}, {"VAL1_107", "moja"}, {"STAT_107", "1"}},
         {{"Postaja", "LAB-004"}, {"Vrednost", "tuja"}}},
        {"NothingDiffers", true, {{"PARAMVALUE", "ista"}, {"DEPEN107", "0010"}},
         {{"PARAMVALUE", "ista"}, {"DEPEN107", "0010"}}, {}},
        {"AFieldEmptiedByTheOther", false, {{"APP__007", ""}}, {{"APP__007", "NUV"}}, {{"Aplikacija", ""}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConflictRules::DifferingFields(Change(c.value, c.newer), Own(c.own)), c.expected);
    }
}

TEST(ConflictRules, MessageNamesWhoWhenTheRowAndTheNewerTexts)
{
    // The closing paragraphs come from the constants, so rewording them leaves this test valid;
    // the rest of each message is spelled out, with its \r\n breaks.
    const QString edit = EditorTexts::cConflictEditChoices;
    const QString refused = EditorTexts::cConflictDeleteRefused;
    // Over the length that is quoted whole: the message keeps the first 300 characters and states
    // the full count of 400.
    const QString longText = QString(400, 'a');
    // The differing fields are given directly, so the row needs no newer texts here. An empty list
    // gives the sentence that nothing differs, an empty user code gives "drug uporabnik" without a
    // time, and an empty full name drops the dash. `deleting` selects the refusal instead of the
    // choices.
    struct TCase {
        const char* name;
        EConcurrentChange change;
        TDiffering differing;
        bool deleting;
        QString expected;
    } cases[] = {
        {"ChangedValue", Change(true, {}), {{"Vrednost", "tuja"}, {"Postaja", "LAB-004"}}, false,
         "Zapis je medtem spremenil uporabnik JNOVAK - Janez Novak (16.12.2026 23:40).\r\n"
         "Vrednost parametra, SIFRA107 = 42.\r\n\r\n"
         "Novejša besedila v bazi:\r\n  Vrednost: \"tuja\"\r\n  Postaja: \"LAB-004\"\r\n\r\n" + edit},
        {"DeletedDefinition", Change(false, {}, "JNOVAK", "Janez Novak", "16.12.2026 23:40", true), {}, false,
         "Zapis je medtem pobrisal uporabnik JNOVAK - Janez Novak (16.12.2026 23:40).\r\n"
         "Definicija parametra, SIFRA007 = 42.\r\n\r\n"
         "Besedila v bazi se ne razlikujejo od vaših.\r\n\r\n" + edit},
        {"UnknownWriterAndADelete", Change(true, {}, "", "", ""), {{"Odvisnost", "1000"}}, true,
         "Zapis je medtem spremenil drug uporabnik.\r\nVrednost parametra, SIFRA107 = 42.\r\n\r\n"
         "Novejša besedila v bazi:\r\n  Odvisnost: \"1000\"\r\n\r\n" + refused},
        {"NameWithoutFullName", Change(false, {}, "ADMIN", "", "01.02.2026 08:05"), {}, true,
         "Zapis je medtem spremenil uporabnik ADMIN (01.02.2026 08:05).\r\nDefinicija parametra, SIFRA007 = 42.\r\n\r\n"
         "Besedila v bazi se ne razlikujejo od vaših.\r\n\r\n" + refused},
        {"LongTextShortened", Change(true, {}), {{"Vrednost", longText}}, false,
         "Zapis je medtem spremenil uporabnik JNOVAK - Janez Novak (16.12.2026 23:40).\r\n"
         "Vrednost parametra, SIFRA107 = 42.\r\n\r\nNovejša besedila v bazi:\r\n  Vrednost: \"" + QString(300, 'a') +
             " ... (skupaj 400 znakov)\"\r\n\r\n" + edit},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConflictRules::ConflictMessage(c.change, c.differing, c.deleting), c.expected);
    }
}

} // namespace
