// The list page: the class and attribute pickers on the left, the definition
// list over the value list, each with its filter row, and the value preview.
#include "DBControls.h"
#include "DBGrid.h"
#include "GridPresentation.h"
#include "ListColumns.h"
#include "MainQorUi.h"
#include "fMainQor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using MainQorUi::BindAction;
using MainQorUi::Named;

namespace {
// Filter boxes lie over their columns: 4 pixels from the row's top, 21 high.
constexpr int cFilterTop = cFilterEditTop;
constexpr int cFilterHeight = cFilterEditHeight;
// The same gap is left under the boxes as above them: with a top of 4 and a height of 21 the row
// is 29 pixels high.
constexpr int cFilterRowHeight = cFilterTop + cFilterHeight + 4;
constexpr int cPickerPanelWidth = 190;
constexpr int cDescriptionWidth = 260;
const char* const cFilterHint = "(beseda%beseda) najde record, kjer se pojavita obe besedi";

// The grid's columns from the list page's column table.
template <size_t N> std::vector<TColumn> GridColumns(const std::array<TListColumn, N>& table)
{
    std::vector<TColumn> columns;
    for (const TListColumn& column : table) {
        // Only Center is told apart; every other alignment in the table ends up left-aligned. The
        // one result is passed for both alignment fields of the column.
        const Qt::Alignment align = column.Align == TColumnAlign::Center ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                           : Qt::AlignLeft | Qt::AlignVCenter;
        // Field names are read as Latin-1 and captions as UTF-8, so letters outside ASCII belong
        // only in captions. A hidden column is still pushed, with its visible flag off, so the
        // columns keep the index they have in the table; the column indexes of the filter boxes
        // count on that.
        columns.push_back({QString::fromLatin1(column.FieldName), QString::fromUtf8(column.Caption), column.Width,
                           !column.Hidden, align, align});
    }
    return columns;
}

// Shared by both lists. PlaceOverColumns reads the Indicator and ColLines options back from the
// grid, so a change to them here also shifts the filter boxes.
void SetUpListGrid(TIVardenDBGrid* grid, const std::vector<TColumn>& columns, int minimumHeight)
{
    grid->SetOptions(TGridOption::Indicator | TGridOption::ColLines | TGridOption::RowLines | TGridOption::Titles |
                     TGridOption::TitleClick | TGridOption::ColumnResize);
    grid->SetColumns(columns);
    grid->setMinimumHeight(minimumHeight);
}

QLineEdit* NewFilterEdit(QWidget* row, const char* name)
{
    auto* edit = Named<QLineEdit>(row, name);
    edit->setToolTip(QString::fromUtf8(cFilterHint));
    // A provisional place at the left edge. The row has no layout, so the boxes lie on top of each
    // other until PlaceOverColumns gives each one the x and width of its column.
    edit->setGeometry(0, cFilterTop, 64, cFilterHeight);
    return edit;
}

// The AND/OR switch of a filter row: a small button over the grid's indicator
// column that opens a popup with the two items.
QToolButton* NewAndOrButton(QWidget* row, const char* name, QMenu*& popup, const char* popupName, QAction*& andItem,
                            const char* andName, QAction*& orItem, const char* orName)
{
    // The menu and the two actions are handed back through the reference parameters, so the
    // caller's members are set by this call. The button belongs to the row, the menu to the button
    // and the actions to the menu; deleting the row deletes them all.
    auto* button = Named<QToolButton>(row, name);
    button->setText("A");
    button->setGeometry(0, cFilterTop, 14, cFilterHeight);
    popup = Named<QMenu>(button, popupName);
    andItem = popup->addAction("AND");
    andItem->setObjectName(andName);
    // The items are checkable but not in an action group, and neither starts checked here. The
    // click handlers set both check marks themselves, so that one excludes the other.
    andItem->setCheckable(true);
    orItem = popup->addAction("OR");
    orItem->setObjectName(orName);
    orItem->setCheckable(true);
    return button;
}

// Places the boxes over the columns of a grid as laid out at design time: the
// filter row and the grid start at the same x, the grid's cells inside its frame.
void PlaceOverColumns(const std::vector<TFilter>& filters, TIDBGrid* grid)
{
    // Hidden columns are copied too, with their flag, because a filter's ColumnIndex counts the
    // grid's columns and not just the visible ones.
    TGridGeometry geometry;
    for (const TColumn& column : grid->Columns()) {
        geometry.ColumnWidths.push_back(column.Width);
        geometry.ColumnVisible.push_back(column.Visible);
    }
    geometry.Indicator = grid->HasOption(TGridOption::Indicator);
    geometry.ColLines = grid->HasOption(TGridOption::ColLines);
    // The grid's client origin as seen from the boxes' row.
    QWidget* row = filters.empty() ? nullptr : filters.front().EditComponent->parentWidget();
    // The fallback when there is no box, or when row and grid are not in the same window: both are
    // then taken to start at the same x, and only the grid's frame is added.
    geometry.OriginX = grid->frameWidth();
    // Neither widget is the parent of the other, so both are mapped to the window they share and
    // the positions subtracted. With the grid at x 215, a frame of 1 and the row at 210, the
    // origin is 216 - 210 = 6.
    if (row && row->window() == grid->window())
        geometry.OriginX = grid->mapTo(grid->window(), QPoint(grid->frameWidth(), 0)).x() -
                           row->mapTo(row->window(), QPoint(0, 0)).x();
    for (const TFilter& filter : filters) {
        // Without a place for the column the box is left alone, with both its old geometry and its
        // old visibility.
        if (const std::optional<TFilterEditPlace> place = PlaceFilterEdit(geometry, filter.ColumnIndex)) {
            filter.EditComponent->setGeometry(place->Bounds);
            filter.EditComponent->setVisible(place->Visible);
        }
    }
}
} // namespace

// The order matters: the two box builders use splParamList as the parent of their group boxes, so
// the splitter has to exist first. They also use the data sources and actions of the form, which
// are not created here and must be there before the call.
void TfmMainQOR::BuildListPage()
{
    auto* page = new QHBoxLayout(tsList);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(4);

    BuildFilterPickers(tsList);
    page->addWidget(paFilter);

    splParamList = Named<QSplitter>(tsList, "splParamList");
    splParamList->setOrientation(Qt::Vertical);
    splParamList->setChildrenCollapsible(false);
    splParamList->setHandleWidth(5);
    BuildDefinitionListBox();
    BuildValueListBox();
    // The order of these two calls puts the definitions above the values.
    splParamList->addWidget(gbParamDefinitionList);
    splParamList->addWidget(gbParamValueList);
    // Design-time heights: the ratio the lists keep until the user moves the splitter.
    gbParamDefinitionList->resize(800, 330);
    gbParamValueList->resize(800, 300);
    // The form itself is the filter object, so its eventFilter sees the splitter's events before
    // the splitter does.
    splParamList->installEventFilter(this);
    // Only the splitter has a stretch factor; the picker panel keeps its fixed width, and extra
    // window width goes to the lists.
    page->addWidget(splParamList, 1);
}

// The pickers get only their "vsi" entry here. The real classes and attributes come with
// RefreshDefinitionList, which refills both through FillClassFilter.
void TfmMainQOR::BuildFilterPickers(QWidget* page)
{
    paFilter = Named<QFrame>(page, "paFilter");
    paFilter->setFixedWidth(cPickerPanelWidth);
    auto* panel = new QVBoxLayout(paFilter);
    panel->setContentsMargins(0, 0, 0, 0);
    gbFilter = Named<QGroupBox>(paFilter, "gbFilter");
    gbFilter->setTitle(" Filter ");
    panel->addWidget(gbFilter);

    auto* box = new QVBoxLayout(gbFilter);
    box->setContentsMargins(6, 6, 6, 6);
    box->setSpacing(3);
    lblRazred = Named<QLabel>(gbFilter, "lblRazred");
    lblRazred->setText("Razred:");
    box->addWidget(lblRazred);
    cbClass007 = Named<QComboBox>(gbFilter, "cbClass007");
    cbClass007->setMaxVisibleItems(30);
    cbClass007->addItem("vsi");
    box->addWidget(cbClass007);
    box->addSpacing(6);
    lblAtribut = Named<QLabel>(gbFilter, "lblAtribut");
    lblAtribut->setText("Atribut:");
    box->addWidget(lblAtribut);
    lbFilterAttribute = Named<QListWidget>(gbFilter, "lbFilterAttribute");
    lbFilterAttribute->addItem("vsi");
    // A combo box picks its first item by itself, a list widget does not. Without a current row
    // PickedText would return an empty text instead of "vsi".
    lbFilterAttribute->setCurrentRow(0);
    box->addWidget(lbFilterAttribute, 1);
    lblRazred->setBuddy(cbClass007);
    lblAtribut->setBuddy(lbFilterAttribute);
}

// Builds two columns side by side: filter row, grid and buttons on the left, taking the spare
// width, and the description of the current definition on the right at a fixed width.
void TfmMainQOR::BuildDefinitionListBox()
{
    gbParamDefinitionList = Named<QGroupBox>(splParamList, "gbParamDefinitionList");
    gbParamDefinitionList->setTitle(" Seznam definicij parametrov ");
    auto* box = new QHBoxLayout(gbParamDefinitionList);
    box->setContentsMargins(6, 4, 6, 6);
    box->setSpacing(6);

    auto* listColumn = new QVBoxLayout;
    // No spacing, so the filter row lies directly on the grid and the boxes appear to be part of
    // its titles.
    listColumn->setSpacing(0);
    paDefinitionsFilter = Named<QFrame>(gbParamDefinitionList, "paDefinitionsFilter");
    // The boxes are placed by hand and give the frame no size hint, so its height has to be fixed.
    paDefinitionsFilter->setFixedHeight(cFilterRowHeight);
    sbParamDefinitions_FilterAndOr = NewAndOrButton(
        paDefinitionsFilter, "sbParamDefinitions_FilterAndOr", pmParamDefinitions_FilterAndOr,
        "pmParamDefinitions_FilterAndOr", miParamDefinitions_FilterAnd, "miParamDefinitions_FilterAnd",
        miParamDefinitions_FilterOr, "miParamDefinitions_FilterOr");
    // The box numbers do not run on within a row: this one has 1 to 5 and 10 to 12, the value row
    // has 6 to 9 and 13 to 17. Edit3 has an extra role: ApplyDefinitionFilter moves the cursor to
    // the attribute typed there. Creation order is also the default tab order.
    Edit1 = NewFilterEdit(paDefinitionsFilter, "Edit1");
    Edit2 = NewFilterEdit(paDefinitionsFilter, "Edit2");
    Edit3 = NewFilterEdit(paDefinitionsFilter, "Edit3");
    Edit4 = NewFilterEdit(paDefinitionsFilter, "Edit4");
    Edit5 = NewFilterEdit(paDefinitionsFilter, "Edit5");
    Edit10 = NewFilterEdit(paDefinitionsFilter, "Edit10");
    Edit11 = NewFilterEdit(paDefinitionsFilter, "Edit11");
    Edit12 = NewFilterEdit(paDefinitionsFilter, "Edit12");
    listColumn->addWidget(paDefinitionsFilter);

    dbgParamDefinitionList = Named<TIVardenDBGrid>(gbParamDefinitionList, "dbgParamDefinitionList");
    SetUpListGrid(dbgParamDefinitionList, GridColumns(DefinitionListColumns()), cDefinitionGridMinHeight);
    dbgParamDefinitionList->SetDataSource(dsParamDefinitionList);
    listColumn->addWidget(dbgParamDefinitionList, 1);

    apDefinitionListControlButtons = Named<QFrame>(gbParamDefinitionList, "apDefinitionListControlButtons");
    auto* buttons = new QHBoxLayout(apDefinitionListControlButtons);
    buttons->setContentsMargins(0, 6, 0, 0);
    bbEditDefinition = Named<QPushButton>(apDefinitionListControlButtons, "bbEditDefinition");
    // The enabled state and the caption are set on the action in dsParamDefinitionListDataChange,
    // so change them there and not on the button.
    BindAction(bbEditDefinition, acEditDefinition);
    bbNewDefinition = Named<QPushButton>(apDefinitionListControlButtons, "bbNewDefinition");
    BindAction(bbNewDefinition, acNewDefinition);
    bbDeleteDefinition = Named<QPushButton>(apDefinitionListControlButtons, "bbDeleteDefinition");
    BindAction(bbDeleteDefinition, acDeleteDefinition);
    for (QPushButton* button : {bbEditDefinition, bbNewDefinition, bbDeleteDefinition}) {
        button->setMinimumWidth(130);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    listColumn->addWidget(apDefinitionListControlButtons);
    box->addLayout(listColumn, 1);

    gbParamDescription_tsList = Named<QGroupBox>(gbParamDefinitionList, "gbParamDescription_tsList");
    gbParamDescription_tsList->setTitle("Opis, pomen parametra");
    gbParamDescription_tsList->setFixedWidth(cDescriptionWidth);
    auto* description = new QVBoxLayout(gbParamDescription_tsList);
    description->setContentsMargins(4, 4, 4, 4);
    dbmParamDescription_tsList = Named<TIDBMemo>(gbParamDescription_tsList, "dbmParamDescription_tsList");
    dbmParamDescription_tsList->setReadOnly(true);
    // The memo uses the same data source as the grid, so it follows the definition cursor without
    // a handler of its own.
    dbmParamDescription_tsList->SetDataSource(dsParamDefinitionList);
    dbmParamDescription_tsList->SetDataField("DESCL007");
    description->addWidget(dbmParamDescription_tsList);
    box->addWidget(gbParamDescription_tsList);

    // These menus are created empty and belong to the form, not to the group box.
    pmRazred = Named<QMenu>(this, "pmRazred");
    pmAtribut = Named<QMenu>(this, "pmAtribut");
    pmKratekOpis = Named<QMenu>(this, "pmKratekOpis");
}

// From top to bottom: the filter row, hidden at first, then a splitter with the grid over the
// preview panel, then the buttons. The button that opens the filter row is in no layout, as it
// sits on the group box title.
void TfmMainQOR::BuildValueListBox()
{
    gbParamValueList = Named<QGroupBox>(splParamList, "gbParamValueList");
    // The blanks leave room for the button that opens the filter row.
    gbParamValueList->setTitle(" Seznam vrednosti parametrov        ");
    auto* box = new QVBoxLayout(gbParamValueList);
    box->setContentsMargins(6, 4, 6, 6);
    box->setSpacing(0);

    sbExpandValuesFilter = Named<QToolButton>(gbParamValueList, "sbExpandValuesFilter");
    sbExpandValuesFilter->setAutoRaise(true);
    sbExpandValuesFilter->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    sbExpandValuesFilter->setToolTip("Filter vrednosti");
    // Measured with a single trailing blank, unlike the title itself, so the button lands in the
    // reserved blanks. If the text is 170 pixels wide, the button covers x 182 to 200. A change to
    // the title has to be made in both texts.
    const int titleWidth = gbParamValueList->fontMetrics().horizontalAdvance(" Seznam vrednosti parametrov ");
    sbExpandValuesFilter->setGeometry(titleWidth + 12, 0, 18, 16);

    paValuesFilter = Named<QFrame>(gbParamValueList, "paValuesFilter");
    paValuesFilter->setFixedHeight(cFilterRowHeight);
    sbParamValues_FilterAndOr = NewAndOrButton(paValuesFilter, "sbParamValues_FilterAndOr", pmParamValues_FilterAndOr,
                                               "pmParamValues_FilterAndOr", miParamValues_FilterAnd,
                                               "miParamValues_FilterAnd", miParamValues_FilterOr,
                                               "miParamValues_FilterOr");
    Edit6 = NewFilterEdit(paValuesFilter, "Edit6");
    Edit7 = NewFilterEdit(paValuesFilter, "Edit7");
    Edit8 = NewFilterEdit(paValuesFilter, "Edit8");
    Edit9 = NewFilterEdit(paValuesFilter, "Edit9");
    Edit13 = NewFilterEdit(paValuesFilter, "Edit13");
    Edit14 = NewFilterEdit(paValuesFilter, "Edit14");
    Edit15 = NewFilterEdit(paValuesFilter, "Edit15");
    Edit16 = NewFilterEdit(paValuesFilter, "Edit16");
    Edit17 = NewFilterEdit(paValuesFilter, "Edit17");
    // Hidden to match the down arrow set above; sbExpandValuesFilterClick changes the two
    // together.
    paValuesFilter->hide();
    box->addSpacing(4);
    box->addWidget(paValuesFilter);

    splParamValuePreview = Named<QSplitter>(gbParamValueList, "splParamValuePreview");
    splParamValuePreview->setOrientation(Qt::Vertical);
    splParamValuePreview->setChildrenCollapsible(false);
    splParamValuePreview->setHandleWidth(5);
    dbgParamValueList = Named<TIVardenDBGrid>(splParamValuePreview, "dbgParamValueList");
    SetUpListGrid(dbgParamValueList, GridColumns(ValueListColumns()), cValueGridMinHeight);
    dbgParamValueList->SetDataSource(dsParamValueList);
    splParamValuePreview->addWidget(dbgParamValueList);

    paParamValuePreview = Named<QFrame>(splParamValuePreview, "paParamValuePreview");
    lblVrednost = Named<QLabel>(paParamValuePreview, "lblVrednost");
    lblVrednost->setText("Vrednost:");
    lblVrednost->setGeometry(2, 1, 96, 13);
    lblValueLength = Named<QLabel>(paParamValuePreview, "lblValueLength");
    lblValueLength->setText("888 znakov");
    QFont small = lblValueLength->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblValueLength->setFont(small);
    lblValueLength->setGeometry(2, 14, 96, 13);
    memoValuePreview = Named<QPlainTextEdit>(paParamValuePreview, "memoValuePreview");
    memoValuePreview->setReadOnly(true);
    // Matches the check box below, which starts unchecked.
    memoValuePreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    cbValuePreviewWordWrap = Named<QCheckBox>(paParamValuePreview, "cbValuePreviewWordWrap");
    cbValuePreviewWordWrap->setText("Pr&elom vrstice");
    // A click on the check box leaves the keyboard focus where it was, and the Tab key passes it
    // by.
    cbValuePreviewWordWrap->setFocusPolicy(Qt::NoFocus);
    // No layout sizes the check box, and LayOutValuePreview needs its real height to set it at the
    // bottom of the panel.
    cbValuePreviewWordWrap->adjustSize();
    paParamValuePreview->installEventFilter(this);
    splParamValuePreview->addWidget(paParamValuePreview);
    splParamValuePreview->installEventFilter(this);
    // When the splitter changes height, the grid takes the difference and the preview keeps its
    // height.
    splParamValuePreview->setStretchFactor(0, 1);
    splParamValuePreview->setStretchFactor(1, 0);
    box->addWidget(splParamValuePreview, 1);

    apValueListControlButtons = Named<QFrame>(gbParamValueList, "apValueListControlButtons");
    auto* buttons = new QHBoxLayout(apValueListControlButtons);
    buttons->setContentsMargins(0, 6, 0, 0);
    bbEditValue = Named<QPushButton>(apValueListControlButtons, "bbEditValue");
    BindAction(bbEditValue, acEditValue);
    bbNewValue = Named<QPushButton>(apValueListControlButtons, "bbNewValue");
    BindAction(bbNewValue, acNewValue);
    bbDeleteValue = Named<QPushButton>(apValueListControlButtons, "bbDeleteValue");
    BindAction(bbDeleteValue, acDeleteValue);
    bbDeleteAllValues = Named<QPushButton>(apValueListControlButtons, "bbDeleteAllValues");
    BindAction(bbDeleteAllValues, acDeleteAllValues);
    for (QPushButton* button : {bbEditValue, bbNewValue, bbDeleteValue, bbDeleteAllValues}) {
        button->setMinimumWidth(130);
        buttons->addWidget(button);
    }
    // The stretch pushes the exit button to the right edge, apart from the buttons that act on
    // values.
    buttons->addStretch(1);
    bbExit = Named<QPushButton>(apValueListControlButtons, "bbExit");
    BindAction(bbExit, acExit);
    bbExit->setMinimumWidth(100);
    buttons->addWidget(bbExit);
    box->addWidget(apValueListControlButtons);

    pmEnota = Named<QMenu>(this, "pmEnota");
    pmPostaja = Named<QMenu>(this, "pmPostaja");
}

// The preview panel lies under the value grid in their splitter; its height
// is set through the splitter so the grid takes the rest. Before the splitter
// has its size the height waits for it.
void TfmMainQOR::SetValuePreviewHeight(int height)
{
    // A newer height replaces one that is still waiting, and a negative height cancels it.
    FPendingPreviewHeight = height;
    ApplyValuePreviewHeight();
}

// May be called at any time and as often as needed: with nothing pending it does nothing, and when
// the splitter is not ready the height stays pending for the next call.
void TfmMainQOR::ApplyValuePreviewHeight()
{
    if (FPendingPreviewHeight < 0)
        return;
    // The handle takes part of the height. With a splitter of 405, a handle of 5 and a pending
    // height of 100, the grid gets 300 and the preview 100.
    const int total = splParamValuePreview->height() - splParamValuePreview->handleWidth();
    // The total must exceed the pending height, or the grid would be left with no room.
    if (!splParamValuePreview->isVisible() || total <= FPendingPreviewHeight)
        return;
    splParamValuePreview->setSizes({total - FPendingPreviewHeight, FPendingPreviewHeight});
    // Cleared only once applied, so later calls do not undo a height the user has set with the
    // splitter.
    FPendingPreviewHeight = -1;
}

void MainQorUi::LayOutValuePreview(QFrame* panel, QPlainTextEdit* memo, QCheckBox* wordWrap)
{
    const int memoLeft = 100;
    // The labels on the left end at x 98, so the memo starts clear of them at 100. A panel 700
    // wide gives a memo of 600; one narrower than 100 gives a width of 0 and not a negative one.
    memo->setGeometry(memoLeft, 0, qMax(0, panel->width() - memoLeft), panel->height());
    // The check box sits at the bottom but never higher than 28, because the length label ends at
    // 27. With a check box 20 high, a panel of 100 puts it at 80 and a panel of 40 at 28, where
    // its lower part is cut off.
    wordWrap->move(2, qMax(28, panel->height() - wordWrap->height()));
}

// Makes the file-local placing available to the form. The places are worked out from the grid as
// it is at the call, so it has to be called again when columns are resized or the grid moves.
void MainQorUi::PlaceFilterRow(const std::vector<TFilter>& filters, TIDBGrid* grid)
{
    PlaceOverColumns(filters, grid);
}
