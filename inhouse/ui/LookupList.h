#pragma once
// The look-up list: a modal dialog that lists rows (business objects of a
// list, or catalogue codes) to pick one from. Typing searches incrementally
// in the chosen search field; Enter or a double click takes the current row
// (result 1), Escape cancels. Derived dialogs adjust it in FormCreate and in
// their SetBoList.
#include "BaseForms.h"
#include "DBGrid.h"
#include "DataSource.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class TPlCustomBoList;

class TdlgLookupList : public TIDialogForm {
    Q_OBJECT
public:
    explicit TdlgLookupList(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender) override;

    // Shows the list's rows (its dataset; the cursor is the list's cursor).
    virtual void SetBoList(TPlCustomBoList* List);
    // Shows the rows of a plain model whose header texts are field names.
    void SetModelList(QAbstractItemModel* model, const std::vector<TColumn>& columns = {});
    IDataSetView* DataSet() const { return dsList->DataSet(); }

    // The row taken: the current row (-1 when the list is empty).
    int SelectedRow() const;

    // Search fields: a caption in the combo and the field it searches. A
    // caption without a field searches the column of that title, or else the
    // field of that name.
    void ClearSearchFields();
    void AddSearchField(const QString& caption, const QString& fieldName = {});
    void RemoveSearchField(const QString& caption);
    bool HasSearchField(const QString& caption) const;
    void SetSearchField(const QString& caption);
    // Moves the cursor to the first row whose search field begins with the
    // text, ignoring case; false (cursor unchanged) when none does.
    bool Search(const QString& text);

    // Takes the current row when there is one (OK enabled).
    void AcceptCurrent();

    QComboBox* cbSearchField;
    QLineEdit* edSearch;
    TIVardenDBGrid* dbgList;
    QPushButton* bbOK;
    QPushButton* bbCancel;
    TDataSource* dsList;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListChanged();
    QString SearchFieldName() const;
};
