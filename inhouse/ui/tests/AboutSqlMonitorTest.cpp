/*
 * Tests the version history and its about dialog, the SQL monitor window, and the switching of
 * languages. The history tests parse a two-version text, then hand it to the dialog through a
 * static setter, so a guard clears it after each test. The monitor tests run on each engine and
 * compare the window's model with statements executed through a provider, both while it is open
 * and after the provider is gone. The localization test builds its own compiled translation in a
 * temporary folder and switches to it and back.
 */
#include "AboutDialog.h"
#include "IErrors.h"
#include "Localization.h"
#include "MessageDlg.h"
#include "SqlMonitor.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QLibraryInfo>
#include <QDialogButtonBox>
#include <gtest/gtest.h>

#include "TestDatabases.h"

namespace {
// Counted from 0, the lines with "Nap_" are 1 and 5, since the blank line between the versions
// counts too; the search test relies on these numbers.
const char* const cHistory =
    "Version: 17.22.128.0702 (04.11.2026 11:49)\r\n"
    " - Nap_40030: Materiali: AV ob vnosu novega zapisa v katalog\r\n"
    " - Akt_40101: Poročila: nov izpis\r\n"
    "\r\n"
    "Version: 17.22.127.0650 (21.10.2026 8:05)\r\n"
    " - Nap_39990: Prijava: daljša gesla\r\n";

// Supplies the history for one test and takes it away again.
struct THistory {
    // Made before the dialog in each test, it is in place when the form is created and is cleared
    // only after the form is destroyed.
    explicit THistory(const QString& text) { TdlgAboutCool::SetVersionHistory(text); }
    ~THistory() { TdlgAboutCool::SetVersionHistory(QString()); }
};

TEST(VersionHistory, BlocksNewestFirstWithTheirChanges)
{
    const std::vector<TVersionBlock> blocks = ParseVersionHistory(QString::fromUtf8(cHistory));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].Version, "17.22.128.0702");
    EXPECT_EQ(blocks[0].Built, QDateTime(QDate(2026, 11, 4), QTime(11, 49)));
    ASSERT_EQ(blocks[0].Changes.size(), 2u);
    EXPECT_EQ(blocks[0].Changes[0].Kind, "Nap");
    EXPECT_EQ(blocks[0].Changes[0].Ticket, 40030);
    EXPECT_EQ(blocks[0].Changes[0].Text, "Materiali: AV ob vnosu novega zapisa v katalog");
    EXPECT_EQ(blocks[0].Changes[1].Kind, "Akt");
    EXPECT_EQ(blocks[1].Built, QDateTime(QDate(2026, 10, 21), QTime(8, 5)));
    ASSERT_EQ(blocks[1].Changes.size(), 1u);
    EXPECT_TRUE(ParseVersionHistory("").empty());
    // A change needs a version line above it to belong to; without one it is dropped, not put in a
    // block of its own.
    EXPECT_TRUE(ParseVersionHistory(" - Nap_1: a change before any version\r\n").empty());
}

TEST(TdlgAboutCool, ShowsTheVersionHistory)
{
    THistory history(QString::fromUtf8(cHistory));
    TFormPtr<TdlgAboutCool> dlg = ICreateForm<TdlgAboutCool>();
    const QString shown = dlg->meVersionInfo->toPlainText();
    EXPECT_TRUE(shown.startsWith("Version: 17.22.128.0702 (04.11.2026 11:49)\n - Nap_40030"));
    EXPECT_FALSE(shown.contains('\r'));
    EXPECT_TRUE(dlg->meVersionInfo->isReadOnly());
    EXPECT_TRUE(dlg->lblDescription->text().contains("17.22.128.0702"));
    EXPECT_TRUE(dlg->lblVersion->text().contains(QApplication::applicationVersion()));
    EXPECT_GT(dlg->sgTechnical->rowCount(), 3);
    EXPECT_EQ(dlg->btnSearch->text(), QString::fromUtf8("Išči"));
    // The caller adjusts sizes after the base's creation.
    EXPECT_EQ(dlg->height(), 700);
}

TEST(TdlgAboutCool, TheFormsOwnLinesStayWithoutAHistory)
{
    // The constructor writes the text before the creation handlers run, so the test shows that an
    // empty history leaves it alone instead of overwriting it.
    struct TOwnAbout : TdlgAboutCool {
        TOwnAbout() { meVersionInfo->setPlainText(QString::fromUtf8("1.01.00\n- dinamičen link")); }
    };
    THistory none(QString{});
    TFormPtr<TOwnAbout> dlg = ICreateForm<TOwnAbout>();
    EXPECT_EQ(dlg->meVersionInfo->toPlainText(), QString::fromUtf8("1.01.00\n- dinamičen link"));
}

TEST(TdlgAboutCool, SearchForwardAndBack)
{
    THistory history(QString::fromUtf8(cHistory));
    TFormPtr<TdlgAboutCool> dlg = ICreateForm<TdlgAboutCool>();
    dlg->edSearch->setText("Nap_");
    dlg->btnSearch->click();
    EXPECT_EQ(dlg->meVersionInfo->textCursor().blockNumber(), 1);
    dlg->btnSearchNext->click();
    EXPECT_EQ(dlg->meVersionInfo->textCursor().blockNumber(), 5);
    EXPECT_FALSE(dlg->SearchVersionInfo("Nap_", true));  // no third one
    // The failed search left the cursor on the second hit, so going back from block 5 lands on
    // block 1.
    dlg->btnSearchPrev->click();
    EXPECT_EQ(dlg->meVersionInfo->textCursor().blockNumber(), 1);
    EXPECT_FALSE(dlg->SearchVersionInfo("", true));
    EXPECT_FALSE(dlg->SearchVersionInfo("ni v zgodovini", true));
}

class SqlMonitorTest : public TEngineTest {};

TEST_P(SqlMonitorTest, StatementsNewestLastAndLive)
{
    TplDatabaseProvider& p = P();
    // Drops whatever the connection has logged so far, so the row counts below start from one.
    p.Monitor().Clear();
    p.Execute("select 1 as A");
    TFormPtr<TfmSQLMonitor> monitor(new TfmSQLMonitor(&p));
    // Watches the model's signals and indexes as rows come and go, and ends the test run at the
    // first inconsistency.
    QAbstractItemModelTester tester(monitor->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    monitor->show();
    ASSERT_EQ(monitor->Model()->rowCount(), 1);

    // Live: a statement run while the window is open appears at the end and is selected.
    p.Execute("select :SECRET as B", {{":SECRET", QString("skrivnost-123")}});
    ASSERT_EQ(monitor->Model()->rowCount(), 2);
    const QAbstractItemModel* m = monitor->Model();
    EXPECT_EQ(m->index(0, TStatementLogModel::colSql).data().toString(), "select 1 as A");
    EXPECT_EQ(m->index(1, TStatementLogModel::colSql).data().toString(), "select :SECRET as B");
    EXPECT_EQ(m->index(1, TStatementLogModel::colRows).data().toString(), "1");
    EXPECT_LT(m->index(0, TStatementLogModel::colSerial).data().toInt(), m->index(1, TStatementLogModel::colSerial).data().toInt());
    EXPECT_EQ(monitor->dbgStatements->currentIndex().row(), 1);
    EXPECT_TRUE(monitor->meSQL->toPlainText().startsWith("select :SECRET as B"));
    EXPECT_TRUE(monitor->meSQL->toPlainText().contains("1"));
    // Bound values are not recorded, so they cannot show.
    EXPECT_FALSE(monitor->meSQL->toPlainText().contains("skrivnost"));
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            EXPECT_FALSE(m->index(r, c).data().toString().contains("skrivnost"));

    // Selecting an older row shows its text.
    monitor->dbgStatements->setCurrentIndex(m->index(0, 0));
    EXPECT_EQ(monitor->meSQL->toPlainText(), "select 1 as A");

    // A failed statement shows the engine's text.
    EXPECT_THROW(p.Execute("select * from osys.NI_TABELE"), EDatabaseError);
    // A statement that throws is still recorded, as a third row with its error.
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_FALSE(m->index(2, TStatementLogModel::colError).data().toString().isEmpty());

    // Without following, a new row does not move the selection.
    monitor->cbFollowNewest->setChecked(false);
    monitor->dbgStatements->setCurrentIndex(m->index(0, 0));
    p.Execute("select 2 as C");
    EXPECT_EQ(monitor->dbgStatements->currentIndex().row(), 0);

    // Clearing empties the window and the provider's own records, but recording goes on: the next
    // statement makes row one.
    monitor->btnClear->click();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_TRUE(p.Monitor().Records().empty());
    EXPECT_TRUE(monitor->meSQL->toPlainText().isEmpty());
    p.Execute("select 3 as D");
    EXPECT_EQ(m->rowCount(), 1);
}

TEST_P(SqlMonitorTest, OneWindowPerProviderAndTheProviderMayGo)
{
    // A connection of its own, because the test destroys it while the window is open.
    auto provider = Db().Connect();
    TfmSQLMonitor* first = ShowSQLMonitor(provider.get(), true);
    // The second call must neither make a window nor hide the one shown, though its flag is false.
    TfmSQLMonitor* again = ShowSQLMonitor(provider.get(), false);
    EXPECT_EQ(first, again);
    EXPECT_TRUE(first->isVisible());
    QPointer<TfmSQLMonitor> watch(first);
    provider.reset();
    // The window outlives its provider: it lets go of it and shows an empty log instead of reading
    // freed records.
    EXPECT_EQ(watch->Model()->rowCount(), 0);
    EXPECT_EQ(watch->Provider(), nullptr);
    CloseSQLMonitors();
    // Deferred deletes wait for an event loop, and none runs here, so they are delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlMonitorTest, AllEngines(), EngineTestName);

// A compiled Qt translation with one message, written the way lrelease does.
QByteArray CompiledTranslation(const QByteArray& context, const QByteArray& source, const QString& translation)
{
    // Most significant byte first: 12 goes out as 0, 0, 0, 12.
    auto be32 = [](QByteArray& out, quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((v >> shift) & 0xFF));
    };
    // Qt finds a message by this hash of its source text, so it must match Qt's own. The top four
    // bits are folded back and cleared at each step; "AB" gives 0x41 * 16 + 0x42 = 0x452. A result
    // of 0 becomes 1.
    auto elfHash = [](const QByteArray& text) {
        quint32 h = 0;
        for (const char c : text) {
            h = (h << 4) + quint8(c);
            const quint32 g = h & 0xF0000000u;
            if (g)
                h ^= g >> 24;
            h &= ~g;
        }
        return h ? h : 1u;
    };
    QByteArray message;
    message.append(char(3));  // translation, UTF-16 big-endian
    // The length is in bytes, two per UTF-16 unit: "Cancel" has 6 units and gives 12.
    be32(message, quint32(translation.size() * 2));
    for (const QChar c : translation) {
        message.append(char(c.unicode() >> 8));
        message.append(char(c.unicode() & 0xFF));
    }
    message.append(char(6));  // source text
    be32(message, quint32(source.size()));
    message.append(source);
    message.append(char(7));  // context
    be32(message, quint32(context.size()));
    message.append(context);
    message.append(char(1));  // end
    QByteArray hashes;
    // One entry: the hash of the source text and the message's offset, 0 because it is the only
    // one.
    be32(hashes, elfHash(source));
    be32(hashes, 0);
    QByteArray qm = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");
    qm.append(char(0x42));
    be32(qm, quint32(hashes.size()));
    qm.append(hashes);
    qm.append(char(0x69));
    be32(qm, quint32(message.size()));
    qm.append(message);
    return qm;
}

TEST(Localization, LanguageFilesByExtension)
{
    QTemporaryDir dir;
    {
        // Both files live in this inner block, so they are closed and their bytes written out
        // before the localizer reads them.
        QFile f(dir.filePath("qor.ENG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CompiledTranslation("IMessageDlg", QString::fromUtf8("Prekliči").toUtf8(), "Cancel"));
        QFile bad(dir.filePath("qor.DEU"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a translation");
    }
    TILocalizer kit;
    kit.SetTranslatePackages(true);
    kit.Init(dir.path());
    // HRV and DEU each follow a successful switch, so they show that a failed one drops the
    // language loaded before. "eng" must find the file ending in "ENG".
    struct TCase {
        const char* language;
        bool switched;
        const char* cancelCaption;
    } cases[] = {
        {"ENG", true, "Cancel"},
        {"HRV", false, "Prekliči"},  // no such file: the built-in texts come back
        {"eng", true, "Cancel"},
        {"DEU", false, "Prekliči"},  // not a translation
        {"", false, "Prekliči"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(kit.SwitchToLanguage(c.language), c.switched) << c.language;
        EXPECT_EQ(kit.CurrentFile().isEmpty(), !c.switched) << c.language;
        EXPECT_EQ(ButtonCaption(mbCancel), QString::fromUtf8(c.cancelCaption)) << c.language;
        EXPECT_EQ(ButtonCaption(mbOK), "V redu") << c.language;  // untranslated texts stay
    }
    EXPECT_TRUE(kit.TranslatePackages());
    EXPECT_EQ(kit.LanguageFolder(), dir.path());
    // Qt's own Slovenian texts (qt6-translations-l10n); starting twice is harmless.
    ASSERT_TRUE(InitLocalizationLibraries()) << "qt_sl.qm in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    EXPECT_TRUE(InitLocalizationLibraries());
    struct TQtText { const char* context; const char* source; const char* slovenian; } texts[] = {
        {"QPlatformTheme", "Close", "Zapri"},        // standard buttons of a button box
        {"QPlatformTheme", "Cancel", "Prekliči"},
        {"QFileDialog", "Look in:", "Išči v:"},
        {"QPrintPreviewDialog", "Print Preview", "Ogled tiskanja"},
    };
    for (const TQtText& t : texts)
        EXPECT_EQ(QCoreApplication::translate(t.context, t.source), QString::fromUtf8(t.slovenian)) << t.source;
    // Made after the libraries are loaded, as the button takes its text when it is created.
    QDialogButtonBox box(QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), "Zapri");
}
} // namespace
