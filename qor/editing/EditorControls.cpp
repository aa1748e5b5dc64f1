// Controls the editor pages share.
#include "EditorControls.h"

#include "BoList.h"
#include "DBControls.h"
#include "DataSets.h"
#include "DatabaseProvider.h"
#include "MainQorUi.h"
#include "MessageDlg.h"

#include <QSignalBlocker>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using MainQorUi::Named;

namespace EditorControls {

// The order carries meaning: checklists are read and written by index, so item 0 stands for the
// first mask position. Reordering the names would change what existing masks say.
const char* const cDependencyItems[] = {"Uporabnik", "Organizacija", "Postaja", "Aplikacija"};

// The buddy link does more than serve the keyboard: ShowWithCaption and KeepPlaceWhenHidden find a
// caption through it. They search only the direct children of the field's parent, so caption and
// field need the same parent.
QLabel* FieldCaption(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* label = Named<QLabel>(parent, name);
    label->setText(text);
    label->setBuddy(buddy);
    return label;
}

QLabel* DeletedBanner(QWidget* parent, const char* name, const QString& text)
{
    auto* banner = Named<QLabel>(parent, name);
    banner->setText(text);
    QFont font = banner->font();
    font.setBold(true);
    banner->setFont(font);
    // Without this the label would not paint its own background and the red set below would not
    // show.
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(palette);
    banner->setMargin(4);
    banner->hide();
    return banner;
}

QListWidget* DependencyChecklist(QWidget* parent, const char* name)
{
    auto* list = Named<QListWidget>(parent, name);
    for (const char* item : cDependencyItems) {
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto* entry = new QListWidgetItem(QString::fromUtf8(item), list);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Qt draws a check box only for an item that has a check state, so even the unchecked one
        // is set.
        entry->setCheckState(Qt::Unchecked);
    }
    // Must follow the loop, as an empty list has no row to measure. With 18-pixel rows and a
    // 1-pixel frame the height is 18 * 4 + 2 + 4 = 78, enough for the four items without
    // scrolling.
    const int rows = list->sizeHintForRow(0) * 4 + 2 * list->frameWidth() + 4;
    list->setFixedHeight(rows);
    list->setFixedWidth(160);
    return list;
}

QGroupBox* DependencyGroup(QWidget* parent, const char* name, const QString& title, const char* listName,
                           QListWidget*& list)
{
    auto* group = Named<QGroupBox>(parent, name);
    group->setTitle(title);
    auto* layout = new QVBoxLayout(group);
    list = DependencyChecklist(group, listName);
    layout->addWidget(list);
    layout->addStretch(1);
    return group;
}

// A width of 0 or less leaves the edit's width to the caller or the layout.
TIDBEdit* DataEdit(QWidget* parent, const char* name, TDataSource* source, const char* field, int maxLength,
                   int width)
{
    auto* edit = Named<TIDBEdit>(parent, name);
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromLatin1(field));
    edit->setMaxLength(maxLength);
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

int CharactersWidth(const QWidget* edit, int count)
{
    // Mixed letters stand for the texts the edits take.
    const QString sample = QStringLiteral("abcdefghijklmnoprstuvz ABCDEFGHIJKLMNOPRSTUVZ");
    // Scales the sample's average character width and adds 12 pixels. If the 45 characters measure
    // 315 pixels, 50 characters need 315 * 50 / 45 + 12 = 362. Multiplying before the integer
    // division keeps the fraction from being lost early.
    return edit->fontMetrics().horizontalAdvance(sample) * count / int(sample.size()) + 12;
}

QHBoxLayout* FieldWithCounter(QWidget* field, QLabel* counter)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(field);
    row->addWidget(counter);
    row->addStretch(1);
    return row;
}

// The field must have a parent, whose labels are searched for the caption. The room stays reserved
// only if KeepPlaceWhenHidden was applied to the field before; otherwise the layout closes the
// gap.
void ShowWithCaption(QWidget* field, bool visible)
{
    field->setVisible(visible);
    // The caption goes with its field, and both keep their place: the page does not move.
    for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == field)
            label->setVisible(visible);
}

// Call it once the captions exist and have their buddies, since a caption added later is not
// covered.
void KeepPlaceWhenHidden(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        // sizePolicy() returns a copy, so the change counts only after it is set back.
        widget->setSizePolicy(policy);
        for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == widget) {
                QSizePolicy captionPolicy = label->sizePolicy();
                captionPolicy.setRetainSizeWhenHidden(true);
                label->setSizePolicy(captionPolicy);
            }
    }
}

TIDBText* DataText(QWidget* parent, const char* name, TDataSource* source, const char* field)
{
    auto* text = Named<TIDBText>(parent, name);
    text->SetDataSource(source);
    text->SetDataField(QString::fromLatin1(field));
    text->setFrameShape(QFrame::StyledPanel);
    text->setFrameShadow(QFrame::Sunken);
    text->setMinimumWidth(80);
    return text;
}

QHBoxLayout* ButtonRow(QWidget* parent, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge, in the order given.
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(110);
        row->addWidget(button);
    }
    return row;
}
EditorRules::TChecklist ReadChecklist(const QListWidget* list)
{
    EditorRules::TChecklist checklist;
    for (int i = 0; i < 4 && i < list->count(); ++i) {
        // Compared with Qt::Checked, so a partially checked item would count as unchecked.
        checklist.Checked[size_t(i)] = list->item(i)->checkState() == Qt::Checked;
        checklist.Enabled[size_t(i)] = (list->item(i)->flags() & Qt::ItemIsEnabled) != 0;
    }
    return checklist;
}

void WriteChecklist(QListWidget* list, const EditorRules::TChecklist& checklist)
{
    // Setting check states and flags would otherwise signal after each item, and a handler could
    // read a half-written checklist.
    const QSignalBlocker blocker(list);
    for (int i = 0; i < 4 && i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setCheckState(checklist.Checked[size_t(i)] ? Qt::Checked : Qt::Unchecked);
        Qt::ItemFlags flags = item->flags();
        // Changes the enabled bit alone, so the item stays checkable and selectable.
        flags.setFlag(Qt::ItemIsEnabled, checklist.Enabled[size_t(i)]);
        item->setFlags(flags);
    }
    list->viewport()->update();
}

void FollowFocusColour(QWidget* control)
{
    TFocusColorFilter::Install(control);
}

TplPerObject* CurrentObject(TPlBoList* list)
{
    return list ? list->CurrObject() : nullptr;
}

// The objects must share one provider, because the transaction is opened on that of the first. An
// empty list returns early, as front() needs an element.
void DeleteAllOrNone(const std::vector<TplPerObject*>& objects)
{
    if (objects.empty())
        return;
    // Declared outside the try block so that the handler can still reach it.
    TplObjectStates states;
    try {
        TplTransaction transaction(objects.front()->Provider());
        for (TplPerObject* object : objects) {
            // Kept before the delete, so the object whose delete fails is covered too. If the
            // second of three fails, the first two are restored and the third was never touched.
            states.Keep(object);
            object->DeleteObject();
        }
        transaction.Commit();
    } catch (...) {
        // The transaction object has already been destroyed by stack unwinding when the states are
        // put back.
        states.Restore();
        throw;
    }
}

// The flag only chooses the preselected button; any result other than Yes counts as a refusal.
bool AskYes(const QString& question, bool yesIsDefault)
{
    return IMessageDlgDefault(question, mtConfirmation, mbYes | mbNo, 0, yesIsDefault ? mbYes : mbNo) == mrYes;
}

// Remembers the data set rather than the list, so the destructor resumes the one that was
// suspended. That data set must outlive the scope; a null list makes both ends do nothing.
TSuspendedGrid::TSuspendedGrid(TPlBoList* list) : FDataSet(list ? list->GetDataSet() : nullptr)
{
    if (FDataSet)
        FDataSet->DisableControls();
}

TSuspendedGrid::~TSuspendedGrid()
{
    if (FDataSet)
        FDataSet->EnableControls();
}
} // namespace EditorControls
