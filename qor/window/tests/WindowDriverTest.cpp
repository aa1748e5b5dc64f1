// The window driven by text commands (qor --drive): each command works the
// window as a user would and answers with the page and the messages shown.
#include "EditorFixture.h"

#include "WindowDriver.h"

namespace {

// The tests feed text commands to a TWindowDriver on the fixture's window and compare each answer
// literally. An answer is made of parts separated by tabs: ok or error, then the page or the
// requested text, then any message shown. The commands of a test share one window, so each depends
// on the state the earlier ones left; the database is checked at the end.
class WindowDriverTest : public EditorWindowTest {};

TEST_P(WindowDriverTest, CommandsWorkTheWindowAndReportTheMessages)
{
    std::vector<qint64> keys;
    const qint64 definition =
        AddDefinition("VODENJE", "0010", {{"0010", "", "", "", "AMB-001", "", "izvorna"}}, &keys);
    const QString value = QString::number(keys[0]);
    TWindowDriver driver(W());
    // One blank ends the command word and the rest is text: the second blank in the append command
    // belongs to the value, giving "izvorna +1", and the two blanks in "nov  opis" are kept. A
    // failed command leaves the page alone, so the walk goes on from the list. The reply to a
    // question is set in advance by the answer command. After "answer no" the delete asks and the
    // value stays, so the same delete can ask again after "answer yes".
    struct TStep {
        QString command;
        QString answer;
    } steps[] = {
        {"open value " + value, "ok\tvalue"},
        {"text", "ok\tizvorna"},
        {"append text  +1", "ok\tvalue"},
        {"field WKSID107", "ok\tAMB-001"},
        {"ok", "ok\tlist"},
        {"open value 987654321", "error\tno such row"},
        {"answer perhaps", "error\tunknown answer perhaps"},
        {"ok", "error\tno editor is open"},
        {"frobnicate", "error\tunknown command (help lists them)"},
        {"open definition " + QString::number(definition), "ok\tdefinition"},
        {"set field DESC_007 nov  opis", "ok\tdefinition"},
        {"ok", "ok\tlist"},
        {"answer no", "ok\tlist"},
        {"delete value " + value, "ok\tlist\tconfirmation: " + QString(EditorTexts::cDeleteValue)},
        {"answer yes", "ok\tlist"},
        {"delete value " + value, "ok\tlist\tconfirmation: " + QString(EditorTexts::cDeleteValue)},
        {"quit", "ok\tlist"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.command.toStdString());
        // EXPECT lets the walk continue after a wrong answer, but later steps may then fail just
        // because of it; look at the first failure.
        EXPECT_EQ(driver.Execute(step.command), step.answer);
    }
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "izvorna +1");
    EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "nov  opis");
    // The second delete, answered with yes, marked the row as deleted.
    EXPECT_EQ(StoredValue(keys[0], "STAT_107"), "0");
}

// The list commands a scripted walk needs: pick a class and an attribute,
// move the cursor, set the environment and read which value applies there.
TEST_P(WindowDriverTest, ListCommandsPickMoveAndMark)
{
    // keys[0] is the default with the mask 0000, keys[1] the value for the workstation AMB-001.
    std::vector<qint64> keys;
    const qint64 definition = AddDefinition("VODENJE_SEZNAMA", "0010",
                                            {{"0000"}, {"0010", "", "", "", "AMB-001", "", "postaja"}}, &keys);
    TWindowDriver driver(W());
    const QString d = QString::number(definition);
    // The mark follows the environment: for AMB-001 the workstation's own value keys[1] applies,
    // for AMB-002 nothing matches and the default keys[0] does, and with no environment the mark
    // is empty. Unknown names and keys answer with an error and do not move the cursor.
    struct TStep {
        QString command;
        QString answer;
    } steps[] = {
        {"class TEST.UREJANJE", "ok\tlist"},
        {"class NI.TAKEGA", "error\tno class NI.TAKEGA"},
        {"attribute VODENJE_SEZNAMA", "ok\tlist"},
        {"attribute NI_TAKEGA", "error\tno attribute NI_TAKEGA"},
        {"cursor definition " + d, "ok\tlist"},
        {"cursor definition 987654321", "error\tdefinition 987654321 is not shown"},
        {"cursor value " + QString::number(keys[1]), "ok\tlist"},
        {"context - - AMB-001 NUV", "ok\tlist"},
        {"mark", "ok\tlist\tmark: " + QString::number(keys[1])},
        {"context - - AMB-002 NUV", "ok\tlist"},
        {"mark", "ok\tlist\tmark: " + QString::number(keys[0])},
        {"context none", "ok\tlist"},
        {"mark", "ok\tlist\tmark: "},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.command.toStdString());
        EXPECT_EQ(driver.Execute(step.command), step.answer);
    }
    // The cursor stands where the commands put it; no environment is shown.
    EXPECT_EQ(Definitions().CurrObject() ? Definitions().CurrObject()->KeyText() : QString(), d);
    // The last context command removed the environment, so the panel must have lost the AMB-002
    // one.
    EXPECT_EQ(W().StatusPanelText(6), TfmMainQOR::NoContextText());
}

INSTANTIATE_TEST_SUITE_P(Window, WindowDriverTest, AllEngines(), EngineTestName);

} // namespace
