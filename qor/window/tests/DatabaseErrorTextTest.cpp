// A save the database refuses says in one Slovenian sentence what failed and
// what the user can do, with the engine's text below as the detail; the edit
// stays in the editor and the next OK, once the database lets it, saves it.
#include "EditorFixture.h"

#include "DelimitedTextViewer.h"

#include <QAction>
#include <QPlainTextEdit>
#include <functional>

namespace {

using DatabaseErrorTextTest = EditorWindowTest;

TEST_P(DatabaseErrorTextTest, ARefusedSaveSaysWhatFailedAndWhatToDo)
{
    const bool sqlite = GetParam() == TDbEngine::SQLite;
    const struct {
        const char* name;
        std::function<void(TplDatabaseProvider& window, TplDatabaseProvider& other)> refuse, allow;
        const char* advice;
    } cases[] = {
        // The connection may only read (a read-only file, a read-only session or replica).
        {"ReadOnly",
         [sqlite](TplDatabaseProvider& w, TplDatabaseProvider&) {
             w.Execute(sqlite ? "pragma query_only = 1" : "set session characteristics as transaction read only");
         },
         [sqlite](TplDatabaseProvider& w, TplDatabaseProvider&) {
             w.Execute(sqlite ? "pragma query_only = 0" : "set session characteristics as transaction read write");
         },
         "Baza je samo za branje"},
        // Another program holds the values past the wait (five seconds on both engines).
        {"Busy",
         [sqlite](TplDatabaseProvider&, TplDatabaseProvider& o) {
             o.Execute(sqlite ? "begin immediate" : "begin");
             if (!sqlite)
                 o.Execute("lock table osys.PR107PAR in exclusive mode");
         },
         [](TplDatabaseProvider&, TplDatabaseProvider& o) { o.Execute("rollback"); }, "Baza je zasedena"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint64> keys;
        AddDefinition(QString("NAPAKA_BAZE_%1").arg(++n), "1000", {{"0000"}}, &keys);
        Values().SetCurrentIndex(0);
        W().acEditValue->trigger();
        ASSERT_EQ(ActivePage(), W().tsValue);
        ValEditor().frDelimitedTextViewer->Editor()->setPlainText("po napaki");

        c.refuse(Provider(), Other());
        Answer({});
        W().acOKValue->trigger();
        c.allow(Provider(), Other());
        ASSERT_EQ(Errors().size(), 1u) << AskedTexts().join("\n").toStdString();
        const QString message = Errors().front();
        EXPECT_TRUE(message.startsWith("Shranjevanje vrednosti ni uspelo. " + QString::fromUtf8(c.advice)))
            << message.toStdString();
        EXPECT_TRUE(message.contains("\n\nSporočilo baze: ")) << message.toStdString();
        EXPECT_EQ(ActivePage(), W().tsValue);
        EXPECT_EQ(ValEditor().frDelimitedTextViewer->Editor()->toPlainText(), "po napaki");
        EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "vrednost");

        Answer({});
        W().acOKValue->trigger();
        EXPECT_EQ(AskedTexts(), QStringList{});
        EXPECT_EQ(ActivePage(), W().tsList);
        EXPECT_EQ(StoredValue(keys[0], "VAL1_107"), "po napaki");
    }
}

INSTANTIATE_TEST_SUITE_P(Window, DatabaseErrorTextTest, AllEngines(), EngineTestName);

} // namespace
