// Screenshots of a filter popup, the popup-items editor, the settings dialog and the about
// dialog, for a look at the real thing:
//
//   xvfb-run -s "-screen 0 1280x900x24" qor_settings_shots popup|editor|settings|about FILE.png
//
// Shows a small window with a filter box that has a popup of remembered texts, opens the popup
// (or its editor, or one of the dialogs), grabs the whole screen (the dialog alone for the two
// dialogs) into FILE.png and quits. See shots.sh.
#include "FilterPopups.h"
#include "dEditPopupItems.h"
#include "dQorAboutDialog.h"
#include "dSettingsQor.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Puts real widgets on screen, lets timers open the requested popup or dialog, saves a picture of
// it and ends the event loop. main shows this window, arms the timers for the chosen mode and then
// enters app.exec; the later steps run from timer callbacks, which use main's locals by reference
// and so depend on main staying in exec. The window is also the host that TFilterPopups calls
// back: it answers with its single filter box and its own settings, and its save and clean-up
// hooks do nothing.
class TShotsWindow : public QWidget, public TFilterPopupHost
{
public:
    TShotsWindow()
    {
        setWindowTitle(QStringLiteral("Qorvant - filter"));
        resize(640, 420);
        auto* label = new QLabel(QStringLiteral("Atribut:"), this);
        label->move(20, 24);
        Edit3 = new QLineEdit(this);
        Edit3->setObjectName(QStringLiteral("Edit3"));
        Edit3->setGeometry(90, 20, 220, 24);
        pmAtribut = new QMenu(this);
        pmAtribut->setObjectName(QStringLiteral("pmAtribut"));
        popups.RegisterPopup(TMRUList::Atribut, pmAtribut, Edit3);
        popups.BuildFilterPopup(pmAtribut, QStringLiteral(
            "ČAKALNA_VRSTA;šifrant R&D;POT_DO_DATOTEK;Številka kartice;tiskalnik;"
            "zelo dolga vrednost filtra za atribut parametra"));
        TFilterPopups::SetFilterPopup(Edit3, pmAtribut);
        settings.sFontName = QStringLiteral("DejaVu Sans");
        settings.iFontSize = 9;
    }

    QWidget* PopupHostWindow() override { return this; }
    QLineEdit* FocusedFilterBox() override { return Edit3; }
    void CleanFilterText(QLineEdit*) override {}
    void FilterEditDone(QLineEdit* box) override { popups.RememberFilterText(box); }
    void Settings_Save() override {}
    const TSettingsQOR& Settings() const override { return settings; }

    QLineEdit* Edit3 = nullptr;
    QMenu* pmAtribut = nullptr;
    TSettingsQOR settings;
    // Declared after the box, the menu and the settings, so those members are initialized before
    // it is handed the host and are still there when it is destroyed.
    TFilterPopups popups{*this};
};

// Window id 0 stands for the whole screen, which is needed here because an open menu is a
// top-level window of its own and would be absent from a grab of the main window.
void GrabScreen(const QString& file)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!shot.save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s popup|editor|settings|about FILE.png\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    TShotsWindow window;
    window.move(40, 40);
    window.show();
    window.Edit3->setFocus();

    // Grabs the modal dialog that is open a second later, then closes it.
    auto grabModalDialog = [&] {
        // Must be armed before the dialog is opened: a modal dialog runs its own event loop and
        // holds up the caller until it is closed, and this timer is what closes it.
        QTimer::singleShot(1000, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                if (!dialog->grab().save(file))
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                // Closing the dialog lets the blocked call that opened it return before the
                // program ends. The cast relies on the active modal widget being a QDialog.
                static_cast<QDialog*>(dialog)->reject();
            } else {
                std::fprintf(stderr, "no dialog open\n");
            }
            app.quit();
        });
    };
    if (mode == u"settings") {
        QTimer::singleShot(500, [&] {
            grabModalDialog();
            TSettingsQOR settings;
            settings.bParamList_Filter_PopupMRU = true;
            settings.bParamValue_FillApplicationWithDefault = true;
            settings.sDefaultApplicationForNewValue = QStringLiteral("NUV");
            ShowSettingsDialog(&window, settings, {});
        });
    } else if (mode == u"about") {
        QApplication::setApplicationDisplayName(QStringLiteral("Qorvant"));
        QApplication::setApplicationVersion(QStringLiteral(QOR_VERSION_TEXT));
        QTimer::singleShot(500, [&] {
            grabModalDialog();
            TFormPtr<TIDialogForm> dialog(CreateQorAboutDialog(&window));
            dialog->DoFormCreate();
            dialog->ShowModal();
        });
    } else if (mode == u"popup") {
        QTimer::singleShot(500, [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), window.Edit3->mapToGlobal(QPoint(20, 20)));
            QApplication::sendEvent(window.Edit3, &event);
        });
        // Armed up front and not after the event is sent, so it can still fire if the menu runs a
        // nested event loop. The popup opens at 500 ms and is grabbed at 1500 ms, which leaves it
        // a second to be drawn.
        QTimer::singleShot(1500, [&] {
            GrabScreen(file);
            window.pmAtribut->close();
            app.quit();
        });
    } else {
        // Any mode other than the three above ends up here. The inner timer starts before the
        // action is triggered, so the grab comes about 1000 ms after the editor opens, from within
        // the editor's own event loop.
        QTimer::singleShot(500, [&] {
            QTimer::singleShot(1000, [&] {
                GrabScreen(file);
                if (QWidget* dialog = QApplication::activeModalWidget())
                    static_cast<QDialog*>(dialog)->reject();
                app.quit();
            });
            window.pmAtribut->actions().first()->trigger(); // "Uredi seznam"
        });
    }
    return app.exec();
}
