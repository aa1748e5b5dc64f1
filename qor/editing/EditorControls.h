#pragma once
// Controls the editor pages share: captions, the deleted-row banner, the
// dependency checklist, data-aware fields and the row of buttons.
#include "EditorRules.h"

#include <QString>
#include <initializer_list>
#include <vector>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TDataSource;
class TIDBEdit;
class TIDBText;
class TPlBoList;
class TplDataSet;
class TplPerObject;

namespace EditorControls {
QLabel* FieldCaption(QWidget* parent, const char* name, const QString& text, QWidget* buddy);
// A red banner across the page, hidden until the edited row is deleted.
QLabel* DeletedBanner(QWidget* parent, const char* name, const QString& text);
// The four-item dependency checklist (mask positions 1 to 4).
QListWidget* DependencyChecklist(QWidget* parent, const char* name);
// A titled group box holding a dependency checklist; `list` receives the checklist.
QGroupBox* DependencyGroup(QWidget* parent, const char* name, const QString& title, const char* listName,
                           QListWidget*& list);
TIDBEdit* DataEdit(QWidget* parent, const char* name, TDataSource* source, const char* field, int maxLength,
                   int width);
// The width an edit needs to show `count` characters of ordinary text.
int CharactersWidth(const QWidget* edit, int count);
// A field with its length counter right beside it.
QHBoxLayout* FieldWithCounter(QWidget* field, QLabel* counter);
// Shows or hides a field together with its caption (the label whose buddy it is).
void ShowWithCaption(QWidget* field, bool visible);
// The fields and their captions keep their room while hidden.
void KeepPlaceWhenHidden(std::initializer_list<QWidget*> widgets);
TIDBText* DataText(QWidget* parent, const char* name, TDataSource* source, const char* field);
QHBoxLayout* ButtonRow(QWidget* parent, std::initializer_list<QPushButton*> buttons);

// The checklist's items as checked and enabled; writing it sends no change signal.
EditorRules::TChecklist ReadChecklist(const QListWidget* list);
void WriteChecklist(QListWidget* list, const EditorRules::TChecklist& checklist);
// The background of a checklist or combo follows the focus (the in-house focus colour).
void FollowFocusColour(QWidget* control);

// The object under a list's cursor; nullptr for no row or a list that was never read.
TplPerObject* CurrentObject(TPlBoList* list);

// Deletes the objects in one transaction: all of them or, when a write fails,
// none (the objects are put back as they were and the error goes on).
void DeleteAllOrNone(const std::vector<TplPerObject*>& objects);

// A confirmation with Yes and No; true for Yes.
bool AskYes(const QString& question, bool yesIsDefault);

// Suspends a list's grid updating for a scope (resumed also after a failure).
class TSuspendedGrid {
public:
    explicit TSuspendedGrid(TPlBoList* list);
    ~TSuspendedGrid();
    TSuspendedGrid(const TSuspendedGrid&) = delete;
    TSuspendedGrid& operator=(const TSuspendedGrid&) = delete;

private:
    TplDataSet* FDataSet = nullptr;
};
} // namespace EditorControls
