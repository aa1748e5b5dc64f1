// The window's transfer commands over a database (both engines): the export
// of the listed definitions, and the import's plan window (errors and
// warnings first, filter boxes, copy, "Uvozi" only for a plan without errors,
// warnings confirmed) writing only when accepted.
#include "BusinessObjects.h"
#include "MessageDlg.h"
#include "TransferFixture.h"
#include "TransferStore.h"
#include "TransferWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace {

using namespace Qor::Transfer;

// Stands in for the window that owns the commands. It keeps a reference to the provider, so the
// test's database has to outlive it; Shown is what the window would list, and Done counts the
// reports of a finished import.
class TFakeHost : public TTransferHost {
public:
    explicit TFakeHost(TplDatabaseProvider& p) : FP(p) {}
    TplDatabaseProvider* TransferProvider() override { return &FP; }
    std::vector<std::pair<QString, QString>> TransferShownDefinitions() override { return Shown; }
    void TransferDone() override { ++Done; }
    QWidget* TransferParent() override { return nullptr; }
    std::vector<std::pair<QString, QString>> Shown;
    int Done = 0;

private:
    TplDatabaseProvider& FP;
};

class TransferWindow : public TTransferDbTest {
protected:
    void SetUp() override
    {
        // A skip in the base ends only the base's function, hence the check that follows before
        // the database is used.
        TTransferDbTest::SetUp();
        if (IsSkipped())
            return;
        // Values name a user by USERDEF1, here ABC, and not by the login name UABC.
        P().Execute("insert into osys.ISEC_USERS (USERNAME, USERDEF1) values ('UABC', 'ABC')");
        // Definition() runs first, as the value needs its key. Both parameters have mask 1000,
        // which leaves room for a user's value beside the default.
        for (const char* attr : {"X", "Y"})
            Value(Definition(attr, "1000"), attr, "0000", "", QString("privzeta ") + attr);
        FPath = Db().Folder() + "/parametri.txt";
    }
    QString FPath;
};

TEST_P(TransferWindow, ExportWritesOnlyTheListedDefinitions)
{
    TFakeHost host(P());
    host.Shown = {{"A", "Y"}};
    TTransferCommands commands(host);
    // Takes the place of the file dialog, which would wait for a user.
    commands.ChooseFile = [&](QWidget*, bool saving) {
        EXPECT_TRUE(saving);
        return FPath;
    };
    // Answers message boxes, so that the test doesn't stop at one.
    TMessageResponderGuard answer([](const TMessageRequest&) { return mrOk; });
    commands.ExportShown();
    QFile file(FPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TReadResult read = ReadFile(file.readAll());
    ASSERT_TRUE(read.Ok());
    // This mark keeps a later mirrored import to the definitions in the file; without it A/X would
    // count as missing and be deleted.
    EXPECT_TRUE(read.Content.Header.ListedOnly);
    ASSERT_EQ(read.Content.Definitions.size(), 1u);
    EXPECT_EQ(read.Content.Definitions[0].Attribute, "Y");
    EXPECT_EQ(read.Content.Definitions[0].Values[0].Text, "privzeta Y");
}

TEST_P(TransferWindow, ThePlanWindowListsErrorsAndWarningsFirstAndImportsOnlyWhenAccepted)
{
    TContent content = ExportContent(ReadTarget(P()), {});
    // Definitions[0] is A/X, as the export is sorted by class and attribute.
    content.Definitions[0].Values.push_back({"1000", "ABC", "", "", "", "", "za ABC"});  // warning: shadows the default
    content.Definitions[1].Values[0].Text = "nova";                                      // changed
    // Padded with W, a wide letter, to put the column's width to the test.
    const QString longAttribute = QString("Z_").leftJustified(50, 'W');  // the longest an attribute gets
    content.Definitions.push_back({"B", longAttribute, "0000", "", "", "", {{"0000", "", "", "", "", "", "z"}}});
    QFile out(FPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(WriteFile(content));
    // Closed before the import opens the same path, so that all the bytes are on disk.
    out.close();

    TFakeHost host(P());
    TTransferCommands commands(host);
    commands.ChooseFile = [&](QWidget*, bool) { return FPath; };
    QStringList asked;
    TMessageResponderGuard answer([&](const TMessageRequest& r) {
        asked << r.Message;
        return mrYes;
    });
    // RunPlan below serves both imports, and this flag tells them apart.
    bool declined = true;
    // Called instead of showing the window modally; the return value says whether the plan was
    // accepted.
    commands.RunPlan = [&](TdlgImportPlan& dialog) {
        const TPlanModel& model = dialog.Model();
        // A/X with its default and the new value, A/Y with its changed default, and the new B
        // definition with its default. Unchanged items are listed too.
        EXPECT_EQ(model.Shown().size(), 7u);  // 3 definitions, 4 values
        EXPECT_EQ(model.data(model.index(0, pcSeverity)).toString(), "opozorilo");
        EXPECT_EQ(model.data(model.index(0, pcEnvironment)).toString(), "1000, uporabnik ABC");
        EXPECT_TRUE(dialog.bbImport->isEnabled());
        // The keys show whole; every cell says its whole text as a tip.
        QTableView* grid = dialog.dbgImportPlan;
        // QTableView makes sizeHintForColumn protected, while its base QAbstractItemView has it
        // public, hence the cast.
        for (int column : {int(pcClass), int(pcAttribute)})
            EXPECT_GE(grid->columnWidth(column), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(column)) << column;
        EXPECT_GE(grid->columnWidth(pcAttribute), grid->fontMetrics().horizontalAdvance(longAttribute));
        for (int column = 0; column < pcCount; ++column)
            EXPECT_EQ(model.data(model.index(0, column), Qt::ToolTipRole), model.data(model.index(0, column))) << column;
        // A filter box narrows the list; Kopiraj copies the shown rows.
        dialog.edImportFilters[0]->setText("nova");
        // setText() doesn't emit editingFinished, so the handler is called by hand.
        dialog.FilterEditDone(dialog.edImportFilters[0]);
        // The new value of ABC, the new definition and its default. The changed value of A/Y has
        // the text "nova" but another kind, and this box must not find it.
        EXPECT_EQ(model.Shown().size(), 3u);
        dialog.bbImportCopyClick();
        // The caption row and three rows, each with its line end.
        EXPECT_EQ(QGuiApplication::clipboard()->text().count("\r\n"), 4);
        // Declined the first time: nothing is written.
        if (declined)
            return false;
        // A real click goes through the button's connection and its enabled state; the warning is
        // then confirmed by the mrYes above.
        QTest::mouseClick(dialog.bbImport, Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    };
    const TFingerprint before = ReadFingerprint(P());
    commands.Import();
    EXPECT_EQ(ReadFingerprint(P()), before);
    EXPECT_EQ(host.Done, 0);

    declined = false;
    commands.Import();
    ASSERT_FALSE(asked.isEmpty());
    // The list is never emptied between the two imports, so the first message being this one also
    // shows that the declined import asked nothing.
    EXPECT_TRUE(asked.front().startsWith("Načrt ima 1 opozoril")) << asked.front().toStdString();
    EXPECT_EQ(host.Done, 1);
    const TContent now = ExportContent(ReadTarget(P()), {});
    // Both exports use the same empty header, and the additions above were made in file order, so
    // the bytes can be compared directly.
    EXPECT_EQ(WriteFile(now), WriteFile(content));
}

TEST_P(TransferWindow, APlanWithErrorsOffersNoImport)
{
    TContent content = ExportContent(ReadTarget(P()), {});
    // ZZZ is no user of the database, and that is an error, not a warning.
    content.Definitions[0].Values.push_back({"1000", "ZZZ", "", "", "", "", "neznan"});
    QFile out(FPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(WriteFile(content));
    out.close();
    TFakeHost host(P());
    TTransferCommands commands(host);
    commands.ChooseFile = [&](QWidget*, bool) { return FPath; };
    // Without this flag the test would pass unnoticed if the plan window never came up, as the
    // checks inside would not run.
    bool shown = false;
    commands.RunPlan = [&](TdlgImportPlan& dialog) {
        shown = true;
        EXPECT_FALSE(dialog.bbImport->isEnabled());
        EXPECT_EQ(dialog.Model().data(dialog.Model().index(0, pcSeverity)).toString(), "NAPAKA");
        // Mirroring changes the plan, not its errors.
        dialog.cbImportMirror->click();
        EXPECT_TRUE(dialog.Plan().HasErrors());
        // The handler is called directly, since a disabled button ignores clicks: the handler too
        // has to leave the database as it was.
        dialog.bbImportClick();
        return dialog.result() == QDialog::Accepted;
    };
    const TFingerprint before = ReadFingerprint(P());
    commands.Import();
    EXPECT_TRUE(shown);
    EXPECT_EQ(ReadFingerprint(P()), before);
}

// Runs every TEST_P above once for each engine, with the engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, TransferWindow, AllEngines(), EngineTestName);

} // namespace
