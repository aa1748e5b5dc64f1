#pragma once
// The main window logged in as the demo administrator, with helpers to use
// the list page as a user would.
#include "MainWindowFixture.h"
#include "WindowControls.h"

#include "BoList.h"
#include "Colors.h"
#include "DBGrid.h"
#include "DemoData.h"
#include "GridPresentation.h"
#include "SettingsKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <map>

inline const QString cAdmin = QString::fromLatin1(DemoData::cAdminUser);

class ListPageTest : public TAdminWindowTest {
protected:
    // The window's event filter, as the watched control's events reach it.
    bool Filter(QObject* watched, QEvent* event) { return static_cast<QObject&>(W()).eventFilter(watched, event); }
    // The list page watches its own controls.
    bool PageFilter(QObject* watched, QEvent* event)
    {
        return static_cast<QObject&>(W().ListPage()).eventFilter(watched, event);
    }

    TPlBoList& Definitions() { return *W().ParamDefinitionList(); }
    TPlBoList& Values() { return *W().ParamValueList(); }

    static QStringList Column(TPlBoList& list, const char* field)
    {
        QStringList texts;
        for (int row = 0; row < list.Count(); ++row)
            texts.append(list.CellText(row, list.FieldIndex(field)));
        return texts;
    }

    // Types a text into a filter box as a user would and leaves it with Enter.
    void TypeAndEnter(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void ApplySettings(const std::function<void(TSettingsQOR&)>& change)
    {
        TSettingsQOR settings = W().SettingsQOR();
        change(settings);
        W().SetSettingsQOR(settings);
        W().Settings_Apply();
    }

    // The colours the draw handler leaves for each painted row of a grid.
    std::map<int, TCellColors> PaintedColours(TIDBGrid* grid)
    {
        std::map<int, TCellColors> colours;
        const TIDBGrid::TDrawColumnCellEvent original = grid->OnDrawColumnCell;
        grid->OnDrawColumnCell = [&](TIDBGrid* sender, const QRect& rect, int col, const TColumn& column,
                                     TGridDrawState state) {
            original(sender, rect, col, column, state);
            colours[state.Row] = {QColorToColor(sender->Canvas().BrushColor),
                                  QColorToColor(sender->Canvas().FontColor)};
        };
        grid->grab();
        grid->OnDrawColumnCell = original;
        return colours;
    }
};

