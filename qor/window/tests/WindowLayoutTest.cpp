// The layout check over every window of qor, each opened as the program opens
// it on the demo database: the main window's pages in their states, every
// command of its menus, the dialogs and messages they bring up.
#include "EditorFixture.h"
#include "WindowSweep.h"

#include "FormLogon.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <iostream>

namespace {

class WindowLayoutTest : public EditorWindowTest {
protected:
    void CheckMain(const QString& state) { FSweep->Check(W(), "QOR / " + state); }
    void Trigger(QAction* action, const QString& opener)
    {
        const QSet<QWidget*> before = TWindowSweep::ShownWindows();
        action->trigger();
        QApplication::processEvents();
        FSweep->CheckNewWindows(before, opener);
    }
    std::unique_ptr<TWindowSweep> FSweep;
};

// Commands that end the session or the program are not part of a sweep.
bool EndsTheSession(const QAction& action)
{
    static const QStringList names = {"FileExitItem", "acExit", "Prijavauporabnika1", "Odjavauporabnika1"};
    return names.contains(action.objectName());
}

TEST_P(WindowLayoutTest, EveryWindowReadsWhole)
{
    FSweep = std::make_unique<TWindowSweep>();
    // The list page as it opens, and with the popups of the filter boxes.
    CheckMain("Seznam");
    ApplySettings([](TSettingsQOR& s) {
        s.bParamList_Filter_PopupMRU = true;
        s.bParamValue_USERDEF2_FromCatalog = true;  // the user look-up button shows
    });
    if (auto* popup = W().findChild<QMenu*>("pmRazred"); popup && !popup->actions().isEmpty())
        Trigger(popup->actions().first(), "pmRazred");

    // The definition editor: an existing definition and a new one.
    Trigger(W().acEditDefinition, "Popravi definicijo");
    CheckMain("Definicija");
    W().acCancelDefinition->trigger();
    Trigger(W().acNewDefinition, "Nova definicija");
    CheckMain("Nova definicija");
    W().acCancelDefinition->trigger();

    // The value editor on definitions whose masks hide some of the fields.
    for (const char* mask : {"1111", "0100", "1010"}) {
        // The first value is a user's: its editor shows the user look-up.
        const bool user = QString(mask) == "1111";
        AddDefinition(QString("LAYOUT_%1").arg(mask), mask, {{.Mask = user ? "1000" : "0000", .User = user ? "ADM" : ""}});
        Trigger(W().acEditValue, "Popravi vrednost");
        CheckMain(QString("Vrednost, maska %1").arg(mask));
        if (auto* lookup = W().findChild<QToolButton*>("btnLookupUser"); lookup && lookup->isVisible())
            lookup->click();
        if (user) {
            // The user unchecked and the workstation checked: fields and captions follow the mask.
            auto* checks = W().findChild<QListWidget*>("clbDEPEN107");
            for (int item : {0, 2})
                Toggle(checks, item);
            CheckMain("Vrednost, maska 0010 odkljukana");
            // Cancel drops the change (the question is answered No, unchecked).
            TMessageResponderGuard no([](const TMessageRequest&) { return mrNo; });
            W().acCancelValue->trigger();
            continue;
        }
        W().acCancelValue->trigger();
    }
    // A deleted value opened for viewing: its fields look read-only.
    ApplySettings([](TSettingsQOR& s) { s.bShowDeletedValues = true; });
    std::vector<qint64> deleted;
    const qint64 withDeleted = AddDefinition("LAYOUT_BRISANA", "0010", {{.Mask = "0010", .Station = "AMB-001"}}, &deleted);
    Provider().Execute("update osys.PR107PAR set STAT_107 = '0' where SIFRA107 = :K", {{":K", deleted[0]}});
    ShowDefinition(withDeleted);
    Values().SetCurrentIndex(ValueRow(deleted[0]));
    Trigger(W().acEditValue, "Popravi vrednost");
    CheckMain("Vrednost, brisana");
    W().acCancelValue->trigger();

    // The questions of deleting (answered No).
    W().acDeleteValue->trigger();
    W().acDeleteDefinition->trigger();

    // Every command of the menus: the environment, the trace and comparison
    // windows, both histories, the SQL monitor, the settings.
    FSweep->SweepMenus(*W().menuBar(), EndsTheSession);

    // The login dialog, as the File menu opens it; the user logs in again.
    FSweep->SetDialogHandler([](TIDialogForm& dialog) {
        if (auto* logon = dynamic_cast<TFormLogon*>(&dialog)) {
            logon->edUserName->setText(cAdmin);
            logon->edPassword->setText(cDemoPassword);
            if (logon->TryLogin())
                return;
        }
        dialog.reject();
    });
    W().Prijavauporabnika1->trigger();
    QApplication::processEvents();

    for (const char* window : {"QOR / Seznam", "QOR / Definicija", "QOR / Vrednost, maska 0100", "Prijava",
                               "Sled prednosti", "Primerjava", "Zgodovina", "QOR nastavitve", "Seznam uporabnikov"})
        EXPECT_TRUE(FSweep->Windows().filter(window).size() > 0) << "not checked: " << window;
    const QStringList lines = FSweep->Lines();
    std::cout << "Checked " << FSweep->Windows().size() << " window states.\n";
    EXPECT_TRUE(lines.isEmpty()) << lines.size() << " findings:\n" << lines.join('\n').toStdString();
}

// The layout does not depend on the engine: SQLite only.
INSTANTIATE_TEST_SUITE_P(Layout, WindowLayoutTest, ::testing::Values(TDbEngine::SQLite),
                         [](const auto&) { return std::string("SQLite"); });
} // namespace
