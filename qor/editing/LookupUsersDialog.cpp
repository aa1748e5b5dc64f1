/*
 * Turns the general look-up list into a picker of users. Creating the form swaps the search
 * fields, and attaching a list then hides, titles and sizes the grid's columns, first by field
 * name and then by position. ShowLookupUsersDialog runs it modally and returns an object the
 * caller's list still holds, so the result must be used before that list is released.
 */
#include "LookupUsersDialog.h"

#include "BoList.h"
#include "DBGrid.h"
#include "EditorRules.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QPushButton>

namespace {
// Columns the user list holds but the dialog never shows.
const char* const cHiddenFields[] = {"USERPSWD", "USERACCC", "USERENAB", "USERADMI", "USERLACC"};

struct TSearchField {
    const char* Caption;
    const char* Field;
};
const TSearchField cSearchFields[] = {{"Ime", "USERNAME"}, {"Kratko ime", "USERDEF1"}, {"Dolgo ime", "USERDEF2"}};
} // namespace

// Measures in the header's own font and adds the style's margin on both sides plus 4 pixels: a
// text 50 wide with a margin of 4 needs 50 + 8 + 4 = 62.
int TILookupUsersDialog::TitleWidth(const QString& title) const
{
    const QHeaderView* titles = dbgList->TitleHeader();
    return titles->fontMetrics().horizontalAdvance(title) +
           2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles) + 4;
}

TILookupUsersDialog::TILookupUsersDialog(QWidget* parent) : TdlgLookupList(parent)
{
    setObjectName("TILookupUsersDialog");
}

void TILookupUsersDialog::FormCreate(QObject* Sender)
{
    TdlgLookupList::FormCreate(Sender);
    // The fields are looked for before each change, so a repeated call adds none twice.
    if (HasSearchField("Opis"))
        RemoveSearchField("Opis");
    for (const TSearchField& field : cSearchFields)
        if (!HasSearchField(QString::fromUtf8(field.Caption)))
            AddSearchField(QString::fromUtf8(field.Caption), QString::fromLatin1(field.Field));
    SetSearchField("Ime");
}

void TILookupUsersDialog::SetBoList(TPlCustomBoList* List)
{
    TdlgLookupList::SetBoList(List);
    SetCaption(EditorTexts::cLookupUsersCaption);
    bbOK->setEnabled(List && List->Count() > 0);
    for (int column = 0; column < dbgList->ColumnCount(); ++column) {
        const QString field = dbgList->Column(column).FieldName;
        for (const char* hidden : cHiddenFields)
            if (field.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0)
                dbgList->SetColumnVisible(column, false);
        for (const TSearchField& search : cSearchFields)
            if (field.compare(QLatin1String(search.Field), Qt::CaseInsensitive) == 0)
                dbgList->SetColumnTitle(column, QString::fromUtf8(search.Caption));
    }
    SetWindowCode(EditorTexts::cLookupUsersWindowCode);
    // Widths go by position, so each index is checked against the column count first.
    if (dbgList->ColumnCount() > 1)
        dbgList->SetColumnWidth(1, 100);
    // The short name's column is narrow, but its title reads whole.
    if (dbgList->ColumnCount() > 2)
        dbgList->SetColumnWidth(2, qMax(60, TitleWidth(dbgList->Column(2).Title)));
    // The full name takes the room the narrow columns leave.
    if (dbgList->ColumnCount() > 3)
        dbgList->SetColumnWidth(3, 220);
    if (dbgList->ColumnCount() > 0 && dbgList->Column(0).FieldName.compare("USER__ID", Qt::CaseInsensitive) == 0)
        dbgList->SetColumnWidth(0, 0);
    if (dbgList->ColumnCount() > 4)
        dbgList->SetColumnVisible(4, false);
}

TplPerObject* ShowLookupUsersDialog(QWidget* parent, TPlCustomBoList* users)
{
    TFormPtr<TILookupUsersDialog> dialog = ICreateForm<TILookupUsersDialog>(parent);
    dialog->SetBoList(users);
    if (dialog->ShowModal() != 1)
        return nullptr;
    // The row is checked against the list, so no selection or a row past its end gives nullptr.
    const int row = dialog->SelectedRow();
    return row >= 0 && users && row < users->Count() ? users->Get(row) : nullptr;
}
