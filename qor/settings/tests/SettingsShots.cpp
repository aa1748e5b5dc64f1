// Screenshots of a filter popup and of the popup-items editor, for a look at the real thing:
//
//   xvfb-run -s "-screen 0 1024x768x24" qor_settings_shots popup|editor FILE.png
//
// Shows a small window with a filter box that has a popup of remembered texts, opens the popup
// (or its editor), grabs the whole screen into FILE.png and quits. See shots.sh.
#include "FilterPopups.h"
#include "dEditPopupItems.h"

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
    TFilterPopups popups{*this};
};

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
        std::fprintf(stderr, "usage: %s popup|editor FILE.png\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    TShotsWindow window;
    window.move(40, 40);
    window.show();
    window.Edit3->setFocus();

    if (mode == u"popup") {
        QTimer::singleShot(500, [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), window.Edit3->mapToGlobal(QPoint(20, 20)));
            QApplication::sendEvent(window.Edit3, &event);
        });
        QTimer::singleShot(1500, [&] {
            GrabScreen(file);
            window.pmAtribut->close();
            app.quit();
        });
    } else {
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
