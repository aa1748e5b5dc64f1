/*
 * Lets the user pick one row of a dataset by searching, moving the cursor or double-clicking.
 * SetBoList or SetModelList supplies the rows, and the dataset's own cursor is the selection, so
 * nothing has to be copied back on OK. Keys typed in the search box or the grid pass through
 * eventFilter, which turns them into a search, a cursor move or an acceptance. ListChanged keeps
 * OK enabled only while there are rows, and AcceptCurrent relies on that.
 */
#include "LookupList.h"

#include "BoList.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The item data role under which the combo box keeps the field name of each caption.
constexpr int cFieldRole = Qt::UserRole + 1;
}

TdlgLookupList::TdlgLookupList(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName("dlgLookupList");
    dsList = new TDataSource(this);
    dsList->setObjectName("dsList");

    auto* lblSearch = new QLabel(tr("Iskanje po:"), this);
    cbSearchField = new QComboBox(this);
    cbSearchField->setObjectName("cbSearchField");
    edSearch = new QLineEdit(this);
    edSearch->setObjectName("edSearch");
    edSearch->installEventFilter(this);

    dbgList = new TIVardenDBGrid(this);
    dbgList->setObjectName("dbgList");
    dbgList->SetDataSource(dsList);
    dbgList->SetOption(TGridOption::ColumnMove, false);
    dbgList->installEventFilter(this);

    bbOK = new QPushButton(tr("&OK"), this);
    bbOK->setObjectName("bbOK");
    bbCancel = new QPushButton(tr("&Prekliči"), this);
    bbCancel->setObjectName("bbCancel");
    // Result 1 must match the done(1) in AcceptCurrent, so that button, Enter and double click
    // look the same to the caller.
    BindModalResult(bbOK, 1);
    BindModalResult(bbCancel, 2);

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(cbSearchField);
    search->addWidget(edSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(dbgList, 1);
    layout->addLayout(buttons);
    resize(480, 400);

    // textEdited reports only the user's own typing, not setText, which is why eventFilter calls
    // Search itself after changing the text.
    connect(edSearch, &QLineEdit::textEdited, this, [this](const QString& text) { Search(text); });
    // Choosing another field repeats the present search in it. While fields are being set up the
    // search box is normally empty and nothing moves.
    connect(cbSearchField, &QComboBox::currentIndexChanged, this, [this] {
        if (!edSearch->text().isEmpty())
            Search(edSearch->text());
    });
    connect(dbgList, &TIDBGrid::DblClick, this, &TdlgLookupList::AcceptCurrent);
    connect(dsList, &TDataSource::DataChange, this, &TdlgLookupList::ListChanged);
    ListChanged();
}

void TdlgLookupList::FormCreate(QObject* Sender)
{
    TIDialogForm::FormCreate(Sender);
    if (Caption().isEmpty())
        SetCaption(tr("Izbira"));
    // Fields added before this point are kept. The two defaults carry no field name, so
    // SearchFieldName has to resolve them from the column titles.
    if (cbSearchField->count() == 0) {
        AddSearchField(tr("Šifra"));
        AddSearchField(tr("Opis"));
        cbSearchField->setCurrentIndex(0);
    }
    edSearch->setFocus();
}

void TdlgLookupList::SetBoList(TPlCustomBoList* List)
{
    // The columns of the previous list are dropped first, since they name fields the new dataset
    // may not have. A null List detaches the grid and disables OK.
    dbgList->SetColumns({});
    dsList->SetDataSet(List ? List->GetDataSet() : nullptr);
    ListChanged();
}

void TdlgLookupList::SetModelList(QAbstractItemModel* model, const std::vector<TColumn>& columns)
{
    dsList->SetModel(model);
    // Without given columns the grid keeps those it has, unlike SetBoList, which clears them.
    if (!columns.empty())
        dbgList->SetColumns(columns);
    ListChanged();
}

void TdlgLookupList::ListChanged()
{
    IDataSetView* ds = dsList->DataSet();
    bbOK->setEnabled(ds && !ds->IsEmpty());
}

int TdlgLookupList::SelectedRow() const
{
    IDataSetView* ds = dsList->DataSet();
    return ds ? ds->CurrentRow() : -1;
}

void TdlgLookupList::ClearSearchFields()
{
    cbSearchField->clear();
}

void TdlgLookupList::AddSearchField(const QString& caption, const QString& fieldName)
{
    // Captions are unique without regard to case: after "Opis", adding "opis" does nothing and the
    // first field name stands.
    if (HasSearchField(caption))
        return;
    cbSearchField->addItem(caption, fieldName);
    // addItem stores the name under Qt::UserRole, but SearchFieldName reads cFieldRole.
    cbSearchField->setItemData(cbSearchField->count() - 1, fieldName, cFieldRole);
}

void TdlgLookupList::RemoveSearchField(const QString& caption)
{
    const int index = cbSearchField->findText(caption, Qt::MatchFixedString);
    if (index >= 0)
        cbSearchField->removeItem(index);
}

bool TdlgLookupList::HasSearchField(const QString& caption) const
{
    return cbSearchField->findText(caption, Qt::MatchFixedString) >= 0;
}

void TdlgLookupList::SetSearchField(const QString& caption)
{
    const int index = cbSearchField->findText(caption, Qt::MatchFixedString);
    if (index >= 0)
        cbSearchField->setCurrentIndex(index);
}

// Resolves the chosen caption in steps: its own field name, a column with that title, a dataset
// field of that name, the first visible column. For "Opis" without a field, a column titled "Opis"
// over field NAME gives NAME. An empty result means there is no dataset or no visible column.
QString TdlgLookupList::SearchFieldName() const
{
    IDataSetView* ds = dsList->DataSet();
    if (!ds)
        return {};
    const QString field = cbSearchField->currentData(cFieldRole).toString();
    if (!field.isEmpty())
        return field;
    const QString caption = cbSearchField->currentText();
    for (const TColumn& c : dbgList->Columns())
        if (c.Title.compare(caption, Qt::CaseInsensitive) == 0)
            return c.FieldName;
    if (ds->FieldIndex(caption) >= 0)
        return caption;
    // Nothing matches: the first column shown.
    for (const TColumn& c : dbgList->Columns())
        if (c.Visible)
            return c.FieldName;
    return {};
}

bool TdlgLookupList::Search(const QString& text)
{
    IDataSetView* ds = dsList->DataSet();
    // An empty text leaves the cursor where it is, for instance after Backspace removed the last
    // character.
    if (!ds || text.isEmpty())
        return false;
    TLocateOptions options;
    options.CaseInsensitive = true;
    options.PartialKey = true;
    return ds->Locate(SearchFieldName(), text, options);
}

void TdlgLookupList::AcceptCurrent()
{
    if (bbOK->isEnabled() && SelectedRow() >= 0)
        done(1);
}

bool TdlgLookupList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TIDialogForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter is consumed even when there is no row to take, so the dialog then simply stays open.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        AcceptCurrent();
        return true;
    }
    if (watched == edSearch) {
        // The arrows and page keys move the list while the search text stays.
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The focus stays in the search box. The event passes this filter again for dbgList,
            // where an arrow or page key has no printable text and goes on to the grid.
            QCoreApplication::sendEvent(dbgList, event);
            return true;
        default:
            break;
        }
    } else if (watched == dbgList) {
        // Typing in the list goes on with the search.
        const QString text = key->text();
        // Combinations with Ctrl or Alt are left to the grid, so its shortcuts keep working.
        const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (printable) {
            // Typing "v" in the grid with "No" in the box searches for "Nov".
            edSearch->setText(edSearch->text() + text);
            Search(edSearch->text());
            return true;
        }
        // Backspace shortens the search only while there is text; otherwise the grid receives it.
        if (key->key() == Qt::Key_Backspace && !edSearch->text().isEmpty()) {
            edSearch->setText(edSearch->text().chopped(1));
            Search(edSearch->text());
            return true;
        }
    }
    return TIDialogForm::eventFilter(watched, event);
}
