// The driver's commands that move around the list page and the tools:
// filter boxes, the class and attribute pickers, the cursors, the
// environment, the history's take-back, new rows and save as default.
#include "WindowDriver.h"

#include "BoList.h"
#include "Brokers.h"
#include "BusinessObjects.h"
#include "DataSets.h"
#include "HistoryDialog.h"
#include "ListPage.h"
#include "ParamService.h"
#include "Q77.h"
#include "fMainQor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

namespace {
// A key pressed and let go on a control, as the keyboard would send it.
void PressKey(QWidget* control, int key)
{
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the control has handled both when this returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QApplication::sendEvent(control, &release);
}
} // namespace

QStringList TWindowDriver::MoreHelp()
{
    return {"filter BOX TEXT (BOX: a filter box's name, Edit1 ... Edit17)", "class TEXT", "attribute TEXT",
            "cursor definition SIFRA007", "cursor value SIFRA107", "new definition", "new value",
            "context USER UNIT|- STATION APP", "context none", "mark", "default", "delete all",
            "takeback definition|value [ROW]"};
}

QString TWindowDriver::RunMore(const QStringList& words, const QString& rest)
{
    const QString command = words.value(0);
    const QString what = words.value(1);
    QWidget* page = FWindow.pcParameters->currentWidget();
    const bool onList = page == FWindow.tsList;
    if (command == "filter" && words.size() >= 2) {
        // The search covers every line edit below the window by object name; the prefix test keeps
        // other edits from being driven as filters.
        auto* box = FWindow.findChild<QLineEdit*>(what);
        if (!box || !box->objectName().startsWith("Edit"))
            return "no filter box " + what;
        if (!onList)
            return "not on the list page";
        // The value boxes sit in a row that may be folded away.
        if (!box->isVisible() && FWindow.ListPage().paValuesFilter->isHidden())
            FWindow.ListPage().sbExpandValuesFilterClick();
        box->setFocus(Qt::OtherFocusReason);
        // Naming a box without a text empties it. The Return key sent next lets the box react as
        // it would to a user who finished typing.
        box->setText(words.size() > 2 ? rest : QString());
        PressKey(box, Qt::Key_Return);
        return {};
    }
    if ((command == "class" || command == "attribute") && onList) {
        // A name may contain blanks, but rest begins after the second word, so the first part is
        // put back: "class Two words" gives "Two" and "words", joined to "Two words".
        const QString text = words.size() > 1 ? rest.isEmpty() ? what : what + " " + rest : QString();
        if (command == "class") {
            QComboBox* picker = FWindow.ListPage().cbClass007;
            const int index = picker->findText(text);
            if (index < 0)
                return "no class " + text;
            picker->setCurrentIndex(index);
            // Choosing an entry from code does not emit the signals of a user's choice, so the
            // page's handler is called directly. The attribute list below needs the same.
            FWindow.ListPage().cbClass007Change();
        } else {
            QListWidget* picker = FWindow.ListPage().lbFilterAttribute;
            const QList<QListWidgetItem*> items = picker->findItems(text, Qt::MatchExactly);
            if (items.isEmpty())
                return "no attribute " + text;
            picker->setCurrentItem(items.front());
            FWindow.ListPage().lbFilterAttributeClick();
        }
        return {};
    }
    if (command == "cursor" && words.size() == 3) {
        if (!onList)
            return "not on the list page";
        TPlBoList* list = what == "definition" ? FWindow.ParamDefinitionList() : FWindow.ParamValueList();
        const char* field = what == "definition" ? "SIFRA007" : "SIFRA107";
        // Only the rows now loaded are searched. Unlike LocateDefinition, this neither refreshes
        // the list nor has the values read again.
        if (!list || !list->GetDataSet()->Locate(field, words[2]))
            return what + " " + words[2] + " is not shown";
        return {};
    }
    if (command == "new" && onList) {
        (what == "definition" ? FWindow.acNewDefinition : FWindow.acNewValue)->trigger();
        return {};
    }
    if (command == "default") {
        if (page != FWindow.tsValue)
            return "no value editor is open";
        FWindow.acSaveValueAsDefault->trigger();
        return {};
    }
    if (command == "delete" && what == "all") {
        if (!onList)
            return "not on the list page";
        FWindow.acDeleteAllValues->trigger();
        return {};
    }
    if (command == "context") {
        if (what == "none") {
            FWindow.SetContext(nullptr);
            return {};
        }
        if (words.size() != 5)
            return "context USER UNIT STATION APP";
        TplPerObject* unit = nullptr;
        if (words[2] != "-") {
            // The unit is obtained with this driver as its holder, and the matching ReleaseBy may
            // come only after the context has been built from it. A "-" leaves unit null, for a
            // context without a working unit.
            unit = bpWorkingUnit().GetByCode(this, words[2]);
            if (!unit)
                return "no working unit " + words[2];
        }
        // The context receives a function instead of the object, so TQ77::Context() is called when
        // that function is used and not here.
        FWindow.SetContext(new TIContext([]() -> TQ77Context& { return TQ77::Context(); }, words[1], unit, words[3],
                                         words[4]));
        if (unit)
            unit->ReleaseBy(this);
        return {};
    }
    if (command == "mark") {
        // Run's result can only report failure, so the value travels as a message, after the page
        // name in the answer.
        FMessages << "mark: " + FWindow.SIFRA107ForContext();
        return {};
    }
    if (command == "takeback" && (what == "definition" || what == "value")) {
        if (!onList)
            return "not on the list page";
        const bool definition = what == "definition";
        (definition ? FWindow.acDefinitionHistory : FWindow.acValueHistory)->trigger();
        // Read only after the action was triggered, since that is what opens the window; null
        // means that none was opened.
        Qor::History::TdlgChangeHistory* window = definition ? FWindow.DefinitionHistory() : FWindow.ValueHistory();
        if (!window)
            return "no history window";
        // Rows count from 0, so "takeback value 2" means the third row. Without a number, or with
        // a text that is not one, row 0 is taken; in an empty history even that is refused.
        const int row = words.size() > 2 ? words[2].toInt() : 0;
        if (row < 0 || row >= window->dbgHistory->model()->rowCount())
            return "no history row " + QString::number(row);
        // The row is made current first, because the take-back handler is given no row of its own.
        window->dbgHistory->setCurrentIndex(window->dbgHistory->model()->index(row, 0));
        window->bbHistoryTakeBackClick();
        return {};
    }
    return "unknown command (help lists them)";
}
