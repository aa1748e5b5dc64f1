// The list page's controls: the critical-filter bar, the pickers on the left,
// the definition list over the value list with the preview, and the wiring of
// their signals.
#include "ReadOnlyLook.h"
#include "ListPage.h"

#include "DBControls.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "ErrorDisplay.h"
#include "GridPresentation.h"
#include "MainQorUi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using MainQorUi::BindAction;
using MainQorUi::MarkButtonBar;
using MainQorUi::Named;

namespace {
constexpr int cPickerPanelWidth = 190;
constexpr int cDescriptionWidth = 260;
// Just enough for the two labels of the preview, which are stacked from pixel 1 to pixel 27.
constexpr int cInitialPreviewHeight = 28;

// The grid's columns from the list page's column table.
template <size_t N> std::vector<TColumn> GridColumns(const std::array<TListColumn, N>& table)
{
    // Hidden columns are copied too, only marked invisible, so a column's index in the grid stays
    // its index in the table and the DefCol and ValCol constants fit both.
    std::vector<TColumn> columns;
    for (const TListColumn& column : table) {
        const Qt::Alignment align = column.Align == TColumnAlign::Center ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                           : Qt::AlignLeft | Qt::AlignVCenter;
        // The captions hold letters such as Š and ž in UTF-8, which fromLatin1 would garble; the
        // field names are plain ASCII.
        columns.push_back({QString::fromLatin1(column.FieldName), QString::fromUtf8(column.Caption), column.Width,
                           !column.Hidden, align, align});
    }
    return columns;
}

template <size_t N> std::vector<TFilterColumn> FilterColumns(const std::array<TFilterColumn, N>& table)
{
    // The two filter tables differ in length and therefore in type; a vector gives both panes the
    // same type.
    return std::vector<TFilterColumn>(table.begin(), table.end());
}

// A row of buttons that follow their actions, left-aligned, each at least `width` wide.
QHBoxLayout* ButtonRow(QFrame* bar, std::initializer_list<std::pair<QPushButton**, std::pair<const char*, QAction*>>> buttons,
                       int width)
{
    // Each entry carries the address of a page member, and the new button is stored through it, so
    // those members stay null until their row is built.
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 6, 0, 0);
    for (const auto& [button, spec] : buttons) {
        *button = Named<QPushButton>(bar, spec.first);
        BindAction(*button, spec.second);
        (*button)->setMinimumWidth(width);
        row->addWidget(*button);
    }
    // The stretch takes the spare width and keeps the buttons on the left. A widget added to the
    // returned row afterwards lands at the right end.
    row->addStretch(1);
    return row;
}
} // namespace

// The page widget is the QObject parent and so owns this object. Both edit actions must be
// non-null, since the double-click handlers use them unchecked. The host is kept by reference and
// has to outlive the page.
TListPage::TListPage(TListPageHost& host, QWidget* page, const TListPageActions& actions,
                     TDataSource* definitionSource)
    : QObject(page), FHost(host), FActions(actions), FDefinitionSource(definitionSource)
{
    // The data sources come first because the two list builders bind their grids to them.
    dsParamDefinitionList = new TDataSource(this);
    dsParamDefinitionList->setObjectName("dsParamDefinitionList");
    dsParamValueList = new TDataSource(this);
    dsParamValueList->setObjectName("dsParamValueList");

    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    BuildFilterPickers(page);
    layout->addWidget(paFilter);

    // The splitter has to exist before the two list boxes, which are created as its children.
    splParamList = Named<QSplitter>(page, "splParamList");
    splParamList->setOrientation(Qt::Vertical);
    // Neither list can be dragged down to nothing.
    splParamList->setChildrenCollapsible(false);
    splParamList->setHandleWidth(5);
    BuildDefinitionListBox();
    BuildValueListBox();
    // The order of adding decides the places: definitions on top, values below.
    splParamList->addWidget(gbParamDefinitionList);
    splParamList->addWidget(gbParamValueList);
    // Design-time heights: the ratio the lists keep until the user moves the splitter.
    gbParamDefinitionList->resize(800, 330);
    gbParamValueList->resize(800, 300);
    splParamList->installEventFilter(this);
    layout->addWidget(splParamList, 1);
    // Comes last, as it dereferences grids, pickers and splitters that the builders above create.
    Connect();
}

TListPage::~TListPage()
{
    // Makes eventFilter return at once if an event still reaches it during destruction.
    FShutdown = true;
}

void TListPage::BuildFilterPickers(QWidget* page)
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
    // Both pickers start with this one entry, so there is a valid choice before the real classes
    // and attributes are filled in.
    cbClass007->addItem("vsi");
    box->addWidget(cbClass007);
    box->addSpacing(6);
    lblAtribut = Named<QLabel>(gbFilter, "lblAtribut");
    lblAtribut->setText("Atribut:");
    box->addWidget(lblAtribut);
    lbFilterAttribute = Named<QListWidget>(gbFilter, "lbFilterAttribute");
    lbFilterAttribute->addItem("vsi");
    // No handler is connected yet, so selecting the row here does not start a filter run.
    lbFilterAttribute->setCurrentRow(0);
    box->addWidget(lbFilterAttribute, 1);
    lblRazred->setBuddy(cbClass007);
    lblAtribut->setBuddy(lbFilterAttribute);
}

// The box is split sideways: filter row, grid and buttons form a column that takes the spare
// width, and the description keeps its fixed width on the right.
void TListPage::BuildDefinitionListBox()
{
    gbParamDefinitionList = Named<QGroupBox>(splParamList, "gbParamDefinitionList");
    gbParamDefinitionList->setTitle(" Seznam definicij parametrov ");
    auto* box = new QHBoxLayout(gbParamDefinitionList);
    box->setContentsMargins(6, 4, 6, 6);
    box->setSpacing(6);

    // Created without a parent; the outer layout takes it over in addLayout below.
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    // The values are matched to the spec's members by position, so their order matters, above all
    // among the neighbouring strings, where the compiler would not notice a swap.
    TListPaneSpec spec{TListGrid::Definitions,
                       "paDefinitionsFilter",
                       "sbParamDefinitions_FilterAndOr",
                       "pmParamDefinitions_FilterAndOr",
                       "miParamDefinitions_FilterAnd",
                       "miParamDefinitions_FilterOr",
                       "dbgParamDefinitionList",
                       GridColumns(DefinitionListColumns()),
                       FilterColumns(DefinitionFilterColumns()),
                       cDefinitionGridMinHeight,
                       FActions.acEditDefinition,
                       FActions.acNewDefinition};
    // The pane gets this page as its host, through which it can call ApplyPaneFilter. Its grid and
    // filter row are fetched from it and placed by the page.
    FDefinitions = new TListPane(*this, spec, gbParamDefinitionList, gbParamDefinitionList);
    dbgParamDefinitionList = FDefinitions->Grid();
    dbgParamDefinitionList->SetDataSource(dsParamDefinitionList);
    listColumn->addWidget(FDefinitions->FilterRow());
    listColumn->addWidget(dbgParamDefinitionList, 1);

    apDefinitionListControlButtons = Named<QFrame>(gbParamDefinitionList, "apDefinitionListControlButtons");
    MarkButtonBar(apDefinitionListControlButtons);
    ButtonRow(apDefinitionListControlButtons,
              {{&bbEditDefinition, {"bbEditDefinition", FActions.acEditDefinition}},
               {&bbNewDefinition, {"bbNewDefinition", FActions.acNewDefinition}},
               {&bbDeleteDefinition, {"bbDeleteDefinition", FActions.acDeleteDefinition}}},
              130);
    listColumn->addWidget(apDefinitionListControlButtons);
    box->addLayout(listColumn, 1);

    gbParamDescription_tsList = Named<QGroupBox>(gbParamDefinitionList, "gbParamDescription_tsList");
    gbParamDescription_tsList->setTitle("Opis, pomen parametra");
    gbParamDescription_tsList->setFixedWidth(cDescriptionWidth);
    auto* description = new QVBoxLayout(gbParamDescription_tsList);
    description->setContentsMargins(4, 4, 4, 4);
    dbmParamDescription_tsList = Named<TIDBMemo>(gbParamDescription_tsList, "dbmParamDescription_tsList");
    ShowReadOnly(dbmParamDescription_tsList, true);
    // The memo shares the grid's data source, so it shows the text of the row the grid stands on.
    // DESCL007 is not one of the grid's columns.
    dbmParamDescription_tsList->SetDataSource(dsParamDefinitionList);
    dbmParamDescription_tsList->SetDataField("DESCL007");
    description->addWidget(dbmParamDescription_tsList);
    box->addWidget(gbParamDescription_tsList);
}

void TListPage::BuildValueListBox()
{
    gbParamValueList = Named<QGroupBox>(splParamList, "gbParamValueList");
    // The blanks leave room for the button that opens the filter row.
    gbParamValueList->setTitle(" Seznam vrednosti parametrov        ");
    auto* box = new QVBoxLayout(gbParamValueList);
    box->setContentsMargins(6, 4, 6, 6);
    box->setSpacing(0);

    sbExpandValuesFilter = Named<QToolButton>(gbParamValueList, "sbExpandValuesFilter");
    sbExpandValuesFilter->setAutoRaise(true);
    sbExpandValuesFilter->setIcon(gbParamValueList->style()->standardIcon(QStyle::SP_ArrowDown));
    sbExpandValuesFilter->setToolTip("Filter vrednosti");
    // Measured without the padding blanks of the real title, so that the button falls into the gap
    // they leave. With a text width of 170 it covers x from 182 to 200. The button is in no layout
    // and keeps this position.
    const int titleWidth = gbParamValueList->fontMetrics().horizontalAdvance(" Seznam vrednosti parametrov ");
    sbExpandValuesFilter->setGeometry(titleWidth + 12, 0, 18, 16);

    TListPaneSpec spec{TListGrid::Values,
                       "paValuesFilter",
                       "sbParamValues_FilterAndOr",
                       "pmParamValues_FilterAndOr",
                       "miParamValues_FilterAnd",
                       "miParamValues_FilterOr",
                       "dbgParamValueList",
                       GridColumns(ValueListColumns()),
                       FilterColumns(ValueFilterColumns()),
                       cValueGridMinHeight,
                       FActions.acEditValue,
                       FActions.acNewValue};
    // The grid moves into the preview splitter; it keeps its place after the
    // filter row in the focus order.
    FValues = new TListPane(*this, spec, gbParamValueList, gbParamValueList);
    paValuesFilter = FValues->FilterRow();
    // The row starts closed; a click on the arrow button runs sbExpandValuesFilterClick. The small
    // spacing below stays even while the row is hidden.
    paValuesFilter->hide();
    box->addSpacing(4);
    box->addWidget(paValuesFilter);

    splParamValuePreview = Named<QSplitter>(gbParamValueList, "splParamValuePreview");
    splParamValuePreview->setOrientation(Qt::Vertical);
    splParamValuePreview->setChildrenCollapsible(false);
    splParamValuePreview->setHandleWidth(5);

    dbgParamValueList = FValues->Grid();
    dbgParamValueList->SetDataSource(dsParamValueList);
    // This makes the splitter the grid's parent. The grid must go in before the preview so that it
    // has index 0, which the stretch factors below rely on.
    splParamValuePreview->addWidget(dbgParamValueList);

    paParamValuePreview = Named<QFrame>(splParamValuePreview, "paParamValuePreview");
    // The preview frame has no layout manager. The labels get fixed places here, while a resize of
    // the frame goes through eventFilter to LayOutValuePreview.
    lblVrednost = Named<QLabel>(paParamValuePreview, "lblVrednost");
    lblVrednost->setText("Vrednost:");
    lblVrednost->setGeometry(2, 1, 96, 13);
    lblValueLength = Named<QLabel>(paParamValuePreview, "lblValueLength");
    lblValueLength->setTextFormat(Qt::PlainText);
    lblValueLength->setText("888 znakov");
    QFont small = lblValueLength->font();
    // A 10 point font becomes 8.5 points.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblValueLength->setFont(small);
    lblValueLength->setGeometry(2, 14, 96, 13);
    memoValuePreview = Named<TValuePreviewMemo>(paParamValuePreview, "memoValuePreview");
    memoValuePreview->setReadOnly(true);
    // Matches the word-wrap box, which starts unchecked: toggled fires only on a change, so
    // nothing would bring the two into line at the start.
    memoValuePreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    cbValuePreviewWordWrap = Named<QCheckBox>(paParamValuePreview, "cbValuePreviewWordWrap");
    cbValuePreviewWordWrap->setText("Pr&elom vrstice");
    // A click on the box leaves the keyboard focus where it was, for instance in the grid, and Tab
    // passes it by.
    cbValuePreviewWordWrap->setFocusPolicy(Qt::NoFocus);
    // No layout sizes the box, so it has to take its size from its text here.
    cbValuePreviewWordWrap->adjustSize();
    paParamValuePreview->installEventFilter(this);
    splParamValuePreview->addWidget(paParamValuePreview);
    splParamValuePreview->installEventFilter(this);
    // When the splitter grows, the grid gets the extra height and the preview keeps its own. Both
    // widgets must already be in the splitter, as the factors go by index.
    splParamValuePreview->setStretchFactor(0, 1);
    splParamValuePreview->setStretchFactor(1, 0);
    box->addWidget(splParamValuePreview, 1);

    apValueListControlButtons = Named<QFrame>(gbParamValueList, "apValueListControlButtons");
    MarkButtonBar(apValueListControlButtons);
    QHBoxLayout* buttons = ButtonRow(apValueListControlButtons,
                                     {{&bbEditValue, {"bbEditValue", FActions.acEditValue}},
                                      {&bbNewValue, {"bbNewValue", FActions.acNewValue}},
                                      {&bbDeleteValue, {"bbDeleteValue", FActions.acDeleteValue}},
                                      {&bbDeleteAllValues, {"bbDeleteAllValues", FActions.acDeleteAllValues}}},
                                     130);
    // Added after the row's stretch, so this button stands apart at the right edge.
    bbExit = Named<QPushButton>(apValueListControlButtons, "bbExit");
    BindAction(bbExit, FActions.acExit);
    bbExit->setMinimumWidth(100);
    buttons->addWidget(bbExit);
    box->addWidget(apValueListControlButtons);
}

// Every list-page signal meets its handler here.
void TListPage::Connect()
{
    // QComboBox emits activated only when the user picks an entry, even the same one again, so
    // filling or setting the picker in code does not come through here.
    connect(cbClass007, &QComboBox::activated, this, [this] { RunGuarded([this] { cbClass007Change(); }); });
    // Mouse or keyboard: every change of the picked attribute filters.
    connect(lbFilterAttribute, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item, as after clearing it, and there is
        // nothing to filter by then. Unlike activated above, this signal also fires for changes
        // made in code.
        if (row >= 0)
            RunGuarded([this] { lbFilterAttributeClick(); });
    });
    cbClass007->installEventFilter(this);

    // Turned off for both grids because the page's own handlers, assigned next, draw the cells.
    dbgParamDefinitionList->SetDefaultDrawing(false);
    dbgParamValueList->SetDefaultDrawing(false);
    dbgParamDefinitionList->OnDrawColumnCell = [this](TIDBGrid* grid, const QRect& rect, int col, const TColumn& column,
                                                      TGridDrawState state) {
        dbgParamDefinitionListDrawColumnCell(grid, rect, col, column, state);
    };
    dbgParamValueList->OnDrawColumnCell = [this](TIDBGrid* grid, const QRect& rect, int col, const TColumn& column,
                                                 TGridDrawState state) {
        dbgParamValueListDrawColumnCell(grid, rect, col, column, state);
    };
    connect(dbgParamDefinitionList, &TIDBGrid::CellClick, this,
            [this] { RunGuarded([this] { dbgParamDefinitionListCellClick(); }); });
    // One loop wires both grids, each to the edit action of its own list. The capture copies the
    // action by name because a structured binding cannot be captured directly before C++20.
    for (auto [grid, action] : {std::pair{dbgParamDefinitionList, FActions.acEditDefinition},
                                std::pair{dbgParamValueList, FActions.acEditValue}})
        connect(grid, &TIDBGrid::DblClick, this, [action = action] {
            // A double click must not get round a disabled action.
            if (action->isEnabled())
                action->trigger();
        });

    // The word-wrap box acts also when the settings set it.
    connect(cbValuePreviewWordWrap, &QCheckBox::toggled, this,
            [this] { RunGuarded([this] { cbValuePreviewWordWrapClick(); }); });
    // QSplitter emits splitterMoved when a handle is moved, not when setSizes is called, so
    // heights set that way do not come back here as user moves.
    connect(splParamValuePreview, &QSplitter::splitterMoved, this,
            [this] { RunGuarded([this] { splParamValuePreviewMoved(); }); });
    connect(splParamList, &QSplitter::splitterMoved, this, [this] { splParamListMoved(); });
    connect(sbExpandValuesFilter, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { sbExpandValuesFilterClick(); }); });
}

// Call once after construction, when both panes and all controls exist. The heights are read
// first, before the steps below can disturb the layout.
void TListPage::FormCreate()
{
    // The design-time heights give the lists' first ratio.
    FgbParamDefinitionList_Height = gbParamDefinitionList->height();
    FgbParamValueList_Height = gbParamValueList->height();
    // The specified widths were made for another font.
    FDefinitions->FitColumnsToTitles();
    // Runs while every column still has its width from the table, so one factor keeps their
    // proportions.
    FValues->FitColumnsToTitles();
    // Columns stay where they are: the filter boxes know them by position.
    dbgParamDefinitionList->SetOption(TGridOption::ColumnMove, false);
    // The loop below runs from SIFRA007 to ATTR_007 and so needs those columns to stay adjacent in
    // ValCol, as 1, 2 and 3.
    dbgParamValueList->SetOption(TGridOption::ColumnMove, false);
    // The value list's definition columns show only for non-consistent values.
    for (int column = ValCol::SIFRA007; column <= ValCol::ATTR_007; ++column)
        dbgParamValueList->SetColumnVisible(column, false);
    // The preview starts low and without scroll bars.
    SetValuePreviewHeight(cInitialPreviewHeight);
    // A later resize of the preview frame runs UpdatePreviewScrollBars.
    memoValuePreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoValuePreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FbookmarkEditValue_SIFRA107 = -1;
}

void TListPage::SetOptions(const TListPageOptions& options)
{
    // Only the title wedge is passed on to the panes at once. The other settings are merely
    // stored, and this method does not re-read the lists for them.
    FOptions = options;
    for (TListPane* pane : {FDefinitions, FValues})
        pane->SetTitleWedge(options.TitleWedge, options.TitleWedgeEndColor);
}

void TListPage::Shutdown()
{
    // Set before the panes are shut down, so that an event they cause on the way finds the page's
    // filter already closed. Nothing is deleted here; ReleaseLists is a separate call.
    FShutdown = true;
    FDefinitions->Shutdown();
    FValues->Shutdown();
}

TListPane* TListPage::PaneOf(const QObject* box) const
{
    // Returns nullptr for an object that belongs to neither pane, so callers have to check the
    // result.
    if (FDefinitions->Owns(box))
        return FDefinitions;
    if (FValues->Owns(box))
        return FValues;
    return nullptr;
}

bool TListPage::eventFilter(QObject* watched, QEvent* event)
{
    // False lets the event go on to its widget; the page merely stops reacting to it.
    if (FShutdown)
        return false;
    const QEvent::Type type = event->type();
    if (watched == cbClass007 && type == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // True swallows the key before the combo box sees it. Arrow keys carry no text, so they
        // fail the length test and still move through the list.
        return text.size() == 1 && ClassPickerSwallows(text.at(0));
    }
    if (type != QEvent::Resize)
        return false;
    // An event filter runs before the widget's own resizeEvent: the splitter already has its new
    // size here, while its children may still have their old ones.
    if (watched == splParamList) {
        IFormResize();
    } else if (watched == splParamValuePreview) {
        ApplyValuePreviewHeight();
    } else if (watched == paParamValuePreview) {
        // The layout goes first, because whether scroll bars are needed depends on the room the
        // memo has.
        LayOutValuePreview();
        UpdatePreviewScrollBars();
    }
    // The resize must still reach the widget, or the splitters would not place their children.
    return false;
}
