// The change histories as the window opens them: the Tools menu's commands,
// the editors' saves listed newest first, taking a change back after the
// confirmation (No leaves everything as it was), the lists read again.
#include "EditorFixture.h"

#include "DBControls.h"
#include "DelimitedTextViewer.h"
#include "HistoryDialog.h"
#include "TakeBack.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>

namespace {

using Qor::History::TdlgChangeHistory;
using Qor::History::THistoryModel;

class HistoryWindowTest : public EditorWindowTest {
protected:
    void EditValueText(qint64 key, const QString& text)
    {
        ASSERT_GE(ValueRow(key), 0) << key;
        Values().SetCurrentIndex(ValueRow(key));
        W().acEditValue->trigger();
        ASSERT_EQ(ActivePage(), W().tsValue);
        ValEditor().frDelimitedTextViewer->Editor()->setPlainText(text);
        W().acOKValue->trigger();
        ASSERT_EQ(ActivePage(), W().tsList);
    }
    // The grid's column as shown, top to bottom.
    static QStringList Shown(const TdlgChangeHistory& window, int column)
    {
        QStringList cells;
        const THistoryModel& model = window.Model();
        for (int r = 0; r < model.rowCount(); ++r)
            cells << model.data(model.index(r, column)).toString();
        return cells;
    }
    static void Select(TdlgChangeHistory& window, int row)
    {
        window.dbgHistory->selectionModel()->setCurrentIndex(window.dbgHistory->model()->index(row, 0),
                                                             QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    }
    QString ListedValueText(qint64 key)
    {
        const int row = ValueRow(key);
        return row < 0 ? QString() : Values().CellText(row, Values().FieldIndex("VAL1_107"));
    }
};

TEST_P(HistoryWindowTest, ValueHistoryListsTheSavesAndTakesOneBackAfterYes)
{
    const QList<QAction*> tools = W().Orodja1->actions();
    EXPECT_TRUE(tools.contains(W().acDefinitionHistory));
    EXPECT_TRUE(tools.contains(W().acValueHistory));
    EXPECT_EQ(W().acDefinitionHistory->text(), "Zgodovina sprememb &definicije");
    EXPECT_EQ(W().acValueHistory->text(), "&Zgodovina sprememb vrednosti");
    // Each command of the menu keeps a mnemonic of its own.
    QStringList mnemonics;
    for (const QAction* action : tools) {
        const qsizetype amp = action->text().indexOf('&');
        if (action->isVisible() && amp >= 0 && amp + 1 < action->text().size())
            mnemonics << action->text().mid(amp + 1, 1).toLower();
    }
    EXPECT_EQ(QSet<QString>(mnemonics.begin(), mnemonics.end()).size(), mnemonics.size()) << mnemonics.join(' ').toStdString();

    std::vector<qint64> keys;
    TValueRow row;
    row.Mask = "0010";
    row.Station = "AMB-001";
    row.Text = "prva";
    AddDefinition("ZGODOVINA_VREDNOSTI", "0010", {row}, &keys);
    const qint64 key = keys.front();
    Answer({});
    EditValueText(key, "druga");
    const QString third = "tretja " + QString(3000, 'x');
    EditValueText(key, third);
    Values().SetCurrentIndex(ValueRow(key));

    W().acValueHistory->trigger();
    TdlgChangeHistory* history = W().ValueHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->windowTitle(), "Zgodovina sprememb");
    EXPECT_EQ(history->ShownKey(), key);
    EXPECT_TRUE(history->lblHistorySubject->text().contains(QString::number(key)));
    // Newest first: the two saves of the text, then the insert's columns.
    const QStringList kinds = Shown(*history, THistoryModel::Kind);
    ASSERT_GE(kinds.size(), 3);
    EXPECT_EQ(kinds.mid(0, 2), (QStringList{"sprememba", "sprememba"}));
    EXPECT_EQ(kinds.mid(2), QStringList(kinds.size() - 2, "vnos"));
    EXPECT_EQ(Shown(*history, THistoryModel::Column).mid(0, 2), (QStringList{"VREDNOST", "VREDNOST"}));
    EXPECT_EQ(Shown(*history, THistoryModel::New).front(), Qor::History::ShortText(third));
    EXPECT_EQ(Shown(*history, THistoryModel::Who).front(), cAdmin);
    // The selected row's texts stand whole in the panes.
    EXPECT_EQ(history->memoHistoryNew->toPlainText(), third);
    Select(*history, 1);
    EXPECT_EQ(history->memoHistoryOld->toPlainText(), "prva");
    EXPECT_EQ(history->memoHistoryNew->toPlainText(), "druga");

    // No: nothing is written.
    const int rows = history->Model().rowCount();
    Answer({mrNo});
    history->bbHistoryTakeBack->click();
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked().front().Type, mtConfirmation);
    EXPECT_EQ(Asked().front().DefaultButton, mbNo);
    EXPECT_TRUE(Asked().front().Message.contains("VREDNOST"));
    EXPECT_TRUE(StoredValue(key, "VAL1_107").startsWith("tretja"));
    EXPECT_EQ(history->Model().rowCount(), rows);

    // Yes: the older text is written as a new change; the lists and the history are read again.
    Answer({mrYes});
    history->bbHistoryTakeBack->click();
    EXPECT_EQ(StoredValue(key, "VAL1_107"), "prva");
    EXPECT_EQ(StoredValue(key, "CONT_107"), "");
    ASSERT_NE(Values().CurrObject(), nullptr);
    EXPECT_EQ(Values().CurrObject()->KeyText(), QString::number(key));
    EXPECT_EQ(ListedValueText(key), "prva");
    EXPECT_EQ(history->Model().rowCount(), rows + 1);
    EXPECT_EQ(Shown(*history, THistoryModel::Old).front(), Qor::History::ShortText(third));
    EXPECT_EQ(Shown(*history, THistoryModel::New).front(), "prva");
    EXPECT_EQ(Shown(*history, THistoryModel::Kind).front(), "razveljavitev");

    // A second command reuses the window; logging out closes it.
    W().acValueHistory->trigger();
    EXPECT_EQ(W().ValueHistory(), history);
    W().AfterLogout(nullptr);
    EXPECT_EQ(W().ValueHistory(), nullptr);
}

TEST_P(HistoryWindowTest, DefinitionHistoryTakesTheEditorsChangeBack)
{
    const qint64 definition = AddDefinition("ZGODOVINA_DEFINICIJE", "1000", {});
    W().acEditDefinition->trigger();
    ASSERT_EQ(ActivePage(), W().tsDefinition);
    TypeInto(DefEditor().dbeDESC_007, "Popravljen opis");
    Answer({});
    W().acOKDefinition->trigger();
    ASSERT_EQ(ActivePage(), W().tsList);
    ASSERT_EQ(StoredDefinition(definition, "DESC_007"), "Popravljen opis");

    W().acDefinitionHistory->trigger();
    TdlgChangeHistory* history = W().DefinitionHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->ShownKey(), definition);
    EXPECT_EQ(Shown(*history, THistoryModel::Column).front(), "DESC_007");
    EXPECT_EQ(Shown(*history, THistoryModel::Old).front(), "Preizkusni parameter");

    Answer({mrYes});
    history->bbHistoryTakeBack->click();
    EXPECT_EQ(StoredDefinition(definition, "DESC_007"), "Preizkusni parameter");
    ASSERT_NE(Definitions().CurrObject(), nullptr);
    EXPECT_EQ(Definitions().CurrObject()->KeyText(), QString::number(definition));
    EXPECT_EQ(Definitions().CurrObject()->GetFieldText("DESC_007"), "Preizkusni parameter");
    EXPECT_EQ(Shown(*history, THistoryModel::New).front(), "Preizkusni parameter");
    EXPECT_EQ(Shown(*history, THistoryModel::Kind).front(), "razveljavitev");
}

// An insert taken back deletes the value: the list drops it, the history
// window keeps showing its changes, and a second take-back is refused.
TEST_P(HistoryWindowTest, TakingBackAnInsertDeletesTheValue)
{
    std::vector<qint64> keys;
    TValueRow row;
    row.Mask = "0010";
    row.Station = "AMB-002";
    AddDefinition("ZGODOVINA_VNOSA", "0010", {row}, &keys);
    const qint64 key = keys.front();
    Values().SetCurrentIndex(ValueRow(key));
    W().acValueHistory->trigger();
    TdlgChangeHistory* history = W().ValueHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(Shown(*history, THistoryModel::Kind).front(), "vnos");
    const qint64 insert = history->Model().Rows().front().EntryId;

    Answer({mrYes});
    history->bbHistoryTakeBack->click();
    EXPECT_EQ(StoredValue(key, "STAT_107"), "0");
    EXPECT_EQ(ValueRow(key), -1);
    EXPECT_EQ(history->ShownKey(), key);
    // The delete is recorded as the take-back of the insert, and says which.
    EXPECT_EQ(Shown(*history, THistoryModel::Kind).front(), "razveljavitev");
    EXPECT_EQ(Shown(*history, THistoryModel::Who).front(),
              cAdmin + " (" + Qor::History::TakeBackNote(insert) + ")");

    // The insert again: the row is deleted already, which is said, not asked.
    Select(*history, history->Model().rowCount() - 1);
    Answer({mrYes});
    history->bbHistoryTakeBack->click();
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked().front().Type, mtInformation);
    EXPECT_EQ(Asked().front().Message, Qor::History::TakeBackTexts::cAlreadyDeleted);
    EXPECT_EQ(StoredValue(key, "STAT_107"), "0");
}

// A take-back refused because the row changed meanwhile: the lists and the
// history are read again, so the next question starts from the stored text.
TEST_P(HistoryWindowTest, ARefusedTakeBackReadsTheListsAgain)
{
    std::vector<qint64> keys;
    TValueRow row;
    row.Mask = "0010";
    row.Station = "AMB-003";
    row.Text = "prva";
    AddDefinition("ZGODOVINA_ZAVRNJENA", "0010", {row}, &keys);
    const qint64 key = keys.front();
    Answer({});
    EditValueText(key, "druga");
    Values().SetCurrentIndex(ValueRow(key));
    W().acValueHistory->trigger();
    TdlgChangeHistory* history = W().ValueHistory();
    ASSERT_NE(history, nullptr);

    // Another workstation writes the value while the question is open.
    QStringList asked;
    {
        TMessageResponderGuard responder([&](const TMessageRequest& request) {
            asked << request.Message;
            if (request.Type != mtConfirmation)
                return mrOk;
            Provider().Execute("update osys.PR107PAR set VAL1_107 = 'tuja', VER__107 = VER__107 + 1 where SIFRA107 = :K",
                               {{":K", key}});
            return mrYes;
        });
        history->bbHistoryTakeBack->click();
    }
    ASSERT_EQ(asked.size(), 2) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked.front().contains(QString::fromUtf8("»druga« postane »prva«"))) << asked.front().toStdString();
    EXPECT_EQ(StoredValue(key, "VAL1_107"), "tuja");
    EXPECT_EQ(ListedValueText(key), "tuja");

    // Asked again, the question names the text that is there now.
    Answer({mrNo});
    history->bbHistoryTakeBack->click();
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_TRUE(Asked().front().Message.contains(QString::fromUtf8("»tuja« postane »prva«")))
        << Asked().front().Message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, HistoryWindowTest, AllEngines(), EngineTestName);

} // namespace
