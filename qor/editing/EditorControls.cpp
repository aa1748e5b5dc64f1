// Controls the editor pages share.
#include "EditorControls.h"

#include "DBControls.h"
#include "MainQorUi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using MainQorUi::Named;

namespace EditorControls {

const char* const cDependencyItems[] = {"Uporabnik", "Organizacija", "Postaja", "Aplikacija"};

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
        auto* entry = new QListWidgetItem(QString::fromUtf8(item), list);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        entry->setCheckState(Qt::Unchecked);
    }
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

TIDBEdit* DataEdit(QWidget* parent, const char* name, TDataSource* source, const char* field, int maxLength,
                   int width)
{
    auto* edit = Named<TIDBEdit>(parent, name);
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromLatin1(field));
    edit->setMaxLength(maxLength);
    edit->setFixedWidth(width);
    return edit;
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
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(110);
        row->addWidget(button);
    }
    return row;
}
} // namespace EditorControls
