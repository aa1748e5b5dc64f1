/*
 * Builds the report dialog and turns the selected tree node into the page, buttons and parameters
 * that a report run uses. BuildLayout creates and connects the controls; after that a change of
 * the tree's current item goes through tvPrintReportChange, which resets the print tabs, lets
 * ShowPageFor choose a plain page, a registered frame or the empty page, and switches printing on
 * or off. The node's key ties the parts together: pages carry it as the ImageIndex property and
 * FFrames is indexed by it. GetReportClassFromTreeIndex and FillReportData later read the same
 * selection and the current page, so the page must have been switched before a report runs.
 */
#include "DlgReport.h"

#include "ErrorDisplay.h"
#include "IErrors.h"
#include "Login.h"
#include "ReportFrame.h"
#include "ReportFrameBases.h"
#include "ReportRegistration.h"
#include "ReportTexts.h"
#include "ReportTree.h"
#include "Sifranti.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The catalogues of the report pages, known to the catalogue service once a
// report dialog has been created.
void RegisterReportCatalogues()
{
    // A service that is already installed is kept and only added to. The context is passed as a
    // function, so it is looked up when the service asks for it and not while the service is being
    // built.
    if (!Sifranti())
        SetSifrantiObject(std::make_unique<TdlSifranti>([]() -> TQ77Context& { return TQ77::Context(); }));
    TdlSifranti* s = Sifranti();
    const std::vector<TSifrantDef> defs = {
        {.Name = "MA101UP0", .Table = "KR101SOC", .CodeField = "SIFRA101", .NameField = "NAME_101",
         .ActiveCondition = "STAT_101 = '1'"},
        {.Name = "KR029PO0", .Table = "KR029PO0", .CodeField = "SIFRA029", .NameField = "NAME_029"},
        {.Name = "PR121RE0", .Table = "PR121RE0", .CodeField = "SIFRA020", .NameField = "NAME_020"},
        {.Name = "KA011NHC", .Table = "KA011NHC", .CodeField = "SIFRA011", .NameField = "NAME_011"},
        {.Name = "Q21", .Table = "KA021Q21", .CodeField = "SIFRAQ21", .NameField = "NAME_Q21"},
        {.Name = "KR140SOL", .Table = "KR140SOL", .CodeField = "SIFRA140", .NameField = "NAME_140"},
        {.Name = "KR141RAZ", .Table = "KR141RAZ", .CodeField = "SIFRA141", .NameField = "NAME_141"},
    };
    // A name that already has a definition keeps it, so opening a second dialog changes nothing
    // and an earlier registration under the same name wins.
    for (const TSifrantDef& d : defs)
        if (!s->Definition(d.Name))
            s->RegisterSifrant(d);
}

// The parent must already have a layout, because the box is added to it without a check.
QCheckBox* NewCheck(QWidget* parent, const QString& name, const QString& text, bool checked = false)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    parent->layout()->addWidget(c);
    return c;
}


// A page whose column of controls has nothing to grow keeps them at its top
// instead of in its middle.
void KeepAtTop(QWidget* page)
{
    // A null page, a page without a box layout, one with another direction and one examined before
    // are all left alone.
    auto* column = qobject_cast<QBoxLayout*>(page ? page->layout() : nullptr);
    if (!column || column->direction() != QBoxLayout::TopToBottom || page->property("keptAtTop").toBool())
        return;
    // The mark is set before the scan, so a page found to need no stretch is not examined again
    // either.
    page->setProperty("keptAtTop", true);
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        // A spacer, a nested layout or a stretch factor means the column already has something
        // that can take up the spare height.
        if (item->spacerItem() || item->layout() || column->stretch(i) > 0)
            return;
        // ExpandFlag is one bit of the policy, so both Expanding and MinimumExpanding match, while
        // Preferred and Fixed do not.
        if (item->widget() && (item->widget()->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag))
            return;
    }
    // A widget appended to the column after this would land below the stretch, at the bottom of
    // the page, so controls have to be in place first.
    column->addStretch(1);
}
} // namespace

// The mask supplies the dots and lets digits stay blank, so text() can return an incomplete date
// and its readers must expect that. A date of 5 March 2024 is shown as 05.03.2024, in the same
// order as the mask.
QLineEdit* NewReportDateEdit(QWidget* parent, const QString& name, const QDate& date)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask(QStringLiteral("99.99.9999"));
    e->setText(date.toString(QStringLiteral("dd.MM.yyyy")));
    e->setMaximumWidth(100);
    return e;
}

TdlgReport::TdlgReport(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName("dlgReport");
    SetCaption(QStringLiteral("Statistična poročila"));
    // The controls exist once this constructor ends, so the constructor of a derived dialog can
    // already add its pages to pcReport.
    BuildLayout();
}

TdlgReport::~TdlgReport() = default;

// Containers are created before their contents, because NewPage needs pcReport and NewCheck needs
// the layout of its page. The signals are connected last, so setting initial values here runs no
// handler.
void TdlgReport::BuildLayout()
{
    resize(1100, 720);
    edSearch = new QLineEdit(this);
    edSearch->setObjectName("edSearch");
    edSearch->setPlaceholderText(QStringLiteral("Iskanje poročila ..."));
    edSearch->setClearButtonEnabled(true);
    tvPrintReport = new QTreeWidget(this);
    tvPrintReport->setObjectName("tvPrintReport");
    tvPrintReport->setHeaderHidden(true);
    tvPrintReport->setColumnCount(1);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(edSearch);
    leftLayout->addWidget(tvPrintReport);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* common = new QGroupBox(QStringLiteral("Parametri"), right);
    common->setObjectName("gbParametri");
    auto* form = new QFormLayout(common);
    // The default period runs from the first of the current month to today: on 17 May the fields
    // hold 01.05. and 17.05. of that year.
    const QDate today = QDate::currentDate();
    DatumOd = NewReportDateEdit(common, "DatumOd", QDate(today.year(), today.month(), 1));
    DatumDo = NewReportDateEdit(common, "DatumDo", today);
    auto* period = new QHBoxLayout;
    period->addWidget(DatumOd);
    auto* lbDatumDo = new QLabel(QStringLiteral("do"), common);
    lbDatumDo->setObjectName("lbDatumDo");
    // The buddy link lets SetControlVisible find this label. Both sit in a nested row, so the form
    // layout itself knows no label for DatumDo.
    lbDatumDo->setBuddy(DatumDo);
    period->addWidget(lbDatumDo);
    period->addWidget(DatumDo);
    period->addStretch();
    form->addRow(QStringLiteral("Obdobje od"), period);
    siEnota = new TICustomSifra(common);
    siEnota->setObjectName("siEnota");
    siEnota->SetSifrant("PR131SP0");
    form->addRow(QStringLiteral("Enota"), siEnota);
    siIzvajalec = new TICustomSifra(common);
    siIzvajalec->setObjectName("siIzvajalec");
    siIzvajalec->SetSifrant("ISEC_USERS");
    form->addRow(QStringLiteral("Zdravnik"), siIzvajalec);
    rightLayout->addWidget(common);

    pcReport = new QStackedWidget(right);
    pcReport->setObjectName("pcReport");
    rightLayout->addWidget(pcReport, 1);
    // The key -1 keeps this page out of PageOfKey, which accepts keys from 0 only; ShowPageFor
    // falls back to it directly. As the first page in the stack it is also the one shown before
    // anything is selected.
    tsEmpty = NewPage("tsEmpty", -1);
    tsEmpty->layout()->addWidget(new QLabel(QStringLiteral("Izbrano poročilo nima dodatnih parametrov."), tsEmpty));
    tsSezStalez = NewPage("tsSezStalez", 11);
    tsAnalizaDejavnikov = NewPage("tsAnalizaDejavnikov", 49);
    cbAnalizaIndex = NewCheck(tsAnalizaDejavnikov, "cbAnalizaIndex", QStringLiteral("Indeks telesne mase"), true);
    cbAnalizaSis = NewCheck(tsAnalizaDejavnikov, "cbAnalizaSis", QStringLiteral("Sistolični tlak"), true);
    cbAnalizaDis = NewCheck(tsAnalizaDejavnikov, "cbAnalizaDis", QStringLiteral("Diastolični tlak"), true);
    cbAnalizaTveg = NewCheck(tsAnalizaDejavnikov, "cbAnalizaTveg", QStringLiteral("Ocena tveganja"), true);
    tsDejavnikiTveganja = NewPage("tsDejavnikiTveganja", 44);
    cbVrsta44 = new QComboBox(tsDejavnikiTveganja);
    cbVrsta44->setObjectName("cbVrsta44");
    tsDejavnikiTveganja->layout()->addWidget(new QLabel(QStringLiteral("Meritev:"), tsDejavnikiTveganja));
    tsDejavnikiTveganja->layout()->addWidget(cbVrsta44);

    pcPrint = new QTabWidget(right);
    pcPrint->setObjectName("pcPrint");
    tsPrintOptions = new QWidget(pcPrint);
    tsPrintOptions->setObjectName("tsPrintOptions");
    // The layout attaches itself to the widget through its parent argument; NewCheck depends on
    // it.
    new QVBoxLayout(tsPrintOptions);
    cbLandscape = NewCheck(tsPrintOptions, "cbLandscape", QStringLiteral("Ležeče"));
    tsBlagajna = new QWidget(pcPrint);
    tsBlagajna->setObjectName("tsBlagajna");
    new QVBoxLayout(tsBlagajna);
    cbBlagajnaPoDnevih = NewCheck(tsBlagajna, "cbBlagajnaPoDnevih", QStringLiteral("Po dnevih"));
    cbBlagajnaPoBlagajnah = NewCheck(tsBlagajna, "cbBlagajnaPoBlagajnah", QStringLiteral("Po blagajnah"));
    cbBlagajnaStorno = NewCheck(tsBlagajna, "cbBlagajnaStorno", QStringLiteral("S storniranimi računi"));
    cbBlagajnaPredracuni = NewCheck(tsBlagajna, "cbBlagajnaPredracuni", QStringLiteral("S predračuni"));
    // These two pages belong to pcPrint, so the loops over pcReport in FormCreate and ShowPageFor
    // do not reach them.
    for (QWidget* page : {tsPrintOptions, tsBlagajna})
        KeepAtTop(page);
    pcPrint->addTab(tsPrintOptions, QStringLiteral("Izpis"));
    pcPrint->addTab(tsBlagajna, QStringLiteral("Blagajna"));
    // tvPrintReportChange also hides this tab on each selection, so a dialog that needs it has to
    // show it after the base method has run.
    pcPrint->setTabVisible(1, false);
    pcPrint->setMaximumHeight(150);
    rightLayout->addWidget(pcPrint);

    auto* buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("&Predogled"), this);
    btOK->setObjectName("btOK");
    btPrint = new QPushButton(QStringLiteral("&Tiskaj"), this);
    btPrint->setObjectName("btPrint");
    btPdf = new QPushButton(QStringLiteral("Shrani P&DF"), this);
    btPdf->setObjectName("btPdf");
    btClose = new QPushButton(QStringLiteral("&Zapri"), this);
    btClose->setObjectName("btClose");
    acPrint = new QAction(QStringLiteral("Tiskaj"), this);
    acPrint->setObjectName("acPrint");
    acPdf = new QAction(QStringLiteral("Shrani PDF"), this);
    acPdf->setObjectName("acPdf");
    buttons->addStretch();
    for (QPushButton* b : {btOK, btPrint, btPdf, btClose})
        buttons->addWidget(b);
    rightLayout->addLayout(buttons);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    auto* main = new QVBoxLayout(this);
    main->addWidget(splitter);

    // Making the found node current runs the normal selection change, so page and buttons follow
    // the search text. When nothing is found, the current node stays selected only while the
    // filter leaves it visible.
    connect(edSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (QTreeWidgetItem* first = ReportTree::Filter(*tvPrintReport, text))
            tvPrintReport->setCurrentItem(first);
        else if (!ReportTree::Shown(tvPrintReport->currentItem()))
            tvPrintReport->setCurrentItem(nullptr);  // nothing hidden stays selected for printing
    });
    // RunGuarded shows an exception as a message, so it does not travel out through Qt's signal
    // code. The handlers called here and below for preview, print and PDF are virtual, so an
    // override takes effect without a new connection.
    connect(tvPrintReport, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node, QTreeWidgetItem*) { RunGuarded([&] { tvPrintReportChange(tvPrintReport, node); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btOKClick(btOK); }); });
    // The button triggers the action instead of calling the handler, so a click and any other
    // trigger of acPrint take the same path; PDF works the same way.
    connect(btPrint, &QPushButton::clicked, acPrint, &QAction::trigger);
    connect(acPrint, &QAction::triggered, this, [this] { RunGuarded([this] { acPrintExecute(acPrint); }); });
    connect(btPdf, &QPushButton::clicked, acPdf, &QAction::trigger);
    connect(acPdf, &QAction::triggered, this, [this] { RunGuarded([this] { acPdfExecute(acPdf); }); });
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The page joins the stack while still empty, and the caller adds controls to its layout
// afterwards. pcReport is its parent and deletes it.
QWidget* TdlgReport::NewPage(const QString& name, int key)
{
    auto* page = new QWidget(pcReport);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    AddPage(page, key);
    return page;
}

// A page added here takes precedence over a registered frame with the same key, since ShowPageFor
// asks PageOfKey first. If two pages share a key, the one added earlier is found.
void TdlgReport::AddPage(QWidget* page, int key)
{
    page->setProperty("ImageIndex", key);
    pcReport->addWidget(page);
}

// Frames carry the same property but are skipped, because ShowPageFor must reach them through
// FrameOfKey to set up their components. A plain page placed in pcReport without the property
// counts as key 0, since an invalid value converts to 0.
QWidget* TdlgReport::PageOfKey(int key) const
{
    for (int i = 0; i < pcReport->count(); ++i) {
        QWidget* page = pcReport->widget(i);
        if (!qobject_cast<TfrBaseReportFrame*>(page) && page->property("ImageIndex").toInt() == key && key >= 0)
            return page;
    }
    return nullptr;
}

QWidget* TdlgReport::CurrentPage() const
{
    return pcReport->currentWidget();
}

// A frame is created on the first selection of its key and then reused, so its inputs survive a
// visit to another report. The QPointer turns null if the frame is deleted, in which case a new
// one is created and replaces the entry. The result is null when the key has no registered class,
// the class has no creator, or the created object is not a report frame.
TfrBaseReportFrame* TdlgReport::FrameOfKey(int key)
{
    auto it = FFrames.find(key);
    if (it != FFrames.end() && it->second)
        return it->second;
    const TReportFrameClass* cls = TIReportRegistration::Find(key);
    if (!cls || !cls->Create)
        return nullptr;
    auto* frame = qobject_cast<TfrBaseReportFrame*>(cls->Create(pcReport));
    if (!frame)
        return nullptr;
    frame->setProperty("ImageIndex", key);
    pcReport->addWidget(frame);
    FFrames[key] = frame;
    return frame;
}

void TdlgReport::FormCreate(QObject* Sender)
{
    TIDialogForm::FormCreate(Sender);
    // This covers the pages present so far; pages added later are caught by the same loop in
    // ShowPageFor, and the mark on each page prevents a second stretch.
    for (int i = 0; i < pcReport->count(); ++i)
        KeepAtTop(pcReport->widget(i));
    RegisterReportCatalogues();
}

void TdlgReport::FormDestroy(QObject* Sender)
{
    TIDialogForm::FormDestroy(Sender);
}

// An empty tree is left without a selection. If the first node is already current, Qt reports no
// change and the selection handler does not run; SelectNode covers that case.
void TdlgReport::ActivateTreeView()
{
    tvPrintReport->collapseAll();
    if (tvPrintReport->topLevelItemCount() > 0)
        tvPrintReport->setCurrentItem(tvPrintReport->topLevelItem(0));
}

int TdlgReport::DeleteNodesWithImageIndex(int imageIndex, int selectedIndex)
{
    return ReportTree::DeleteNodesWithImageIndex(*tvPrintReport, imageIndex, selectedIndex);
}

QTreeWidgetItem* TdlgReport::SelectedNode() const
{
    return tvPrintReport->currentItem();
}

int TdlgReport::SelectedKey() const
{
    return ReportTree::Key(SelectedNode());
}

int TdlgReport::SelectedVariant() const
{
    return ReportTree::Variant(SelectedNode());
}

// Qt emits no signal when the node is already current, so the handler is then called directly and
// the page is refreshed either way. The direct call is not guarded: its exception reaches the
// caller, while one raised through the signal is shown and swallowed.
void TdlgReport::SelectNode(QTreeWidgetItem* node)
{
    if (tvPrintReport->currentItem() == node)
        tvPrintReportChange(tvPrintReport, node);
    else
        tvPrintReport->setCurrentItem(node);
}

// The label is searched for in two ways, because a control can be a form field itself or sit in a
// nested row. siEnota is found through the form layout, DatumDo only through the buddy of
// lbDatumDo. The control must not be null, but it may lack a parent.
void TdlgReport::SetControlVisible(QWidget* control, bool visible)
{
    control->setVisible(visible);
    QWidget* parent = control->parentWidget();
    if (auto* form = parent ? qobject_cast<QFormLayout*>(parent->layout()) : nullptr)
        if (QWidget* label = form->labelForField(control))
            label->setVisible(visible);
    // A label that names the control as its buddy goes with it.
    if (parent)
        for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == control)
                label->setVisible(visible);
}

// First puts back what the previous node may have changed: the end date is shown and only the
// first print tab stays visible. An override should therefore call this before making its own
// adjustments, or they are undone.
void TdlgReport::tvPrintReportChange(QObject* Sender, QTreeWidgetItem* Node)
{
    (void)Sender;
    SetControlVisible(DatumDo, true);
    for (int i = 0; i < pcPrint->count(); ++i)
        pcPrint->setTabVisible(i, i == 0);
    pcPrint->setCurrentIndex(0);
    ShowPageFor(Node);
    // A node with a negative key has no report to run, and one hidden by the search must not be
    // printed unseen.
    EnablePrint(ReportTree::Shown(Node) && ReportTree::Key(Node) >= 0);
}

// Tries a plain page first, then a registered frame, and ends at the empty page, which a negative
// key reaches directly.
void TdlgReport::ShowPageFor(QTreeWidgetItem* node)
{
    const int key = ReportTree::Key(node);
    for (int i = 0; i < pcReport->count(); ++i)
        KeepAtTop(pcReport->widget(i));
    if (QWidget* page = PageOfKey(key)) {
        // A frame selected earlier may have hidden the common fields, so they are shown again for
        // a plain page.
        if (auto* common = findChild<QGroupBox*>("gbParametri"))
            common->setVisible(true);
        pcReport->setCurrentWidget(page);
        return;
    }
    TfrBaseReportFrame* frame = key >= 0 ? FrameOfKey(key) : nullptr;
    // A frame with its own period, unit and performer replaces the common ones.
    if (auto* common = findChild<QGroupBox*>("gbParametri"))
        common->setVisible(!qobject_cast<TfrBaseReportDateFromToServicePoint*>(frame));
    if (frame) {
        // The frame is adjusted to the node before it becomes current, so it appears in its final
        // state. The node can be dereferenced here because a frame is looked up only for a key
        // from 0, which a missing selection does not give.
        frame->SetVisibleComponents(node->text(0), node->text(0), ReportTree::Variant(node),
                                    ReportTree::NodeData(*node).StateIndex);
        pcReport->setCurrentWidget(frame);
        return;
    }
    pcReport->setCurrentWidget(tsEmpty);
}

// Buttons and actions are switched together, which lets PrintEnabled answer for all of them by
// reading btOK alone.
void TdlgReport::EnablePrint(bool enabled)
{
    for (QPushButton* b : {btOK, btPrint, btPdf})
        b->setEnabled(enabled);
    acPrint->setEnabled(enabled);
    acPdf->setEnabled(enabled);
}

bool TdlgReport::PrintEnabled() const
{
    return btOK->isEnabled();
}

void TdlgReport::acPrintExecute(QObject* Sender)
{
    (void)Sender;
    RunReport(TReportOutput::Print);
}

void TdlgReport::btOKClick(QObject* Sender)
{
    (void)Sender;
    RunReport(TReportOutput::Preview);
}

void TdlgReport::acPdfExecute(QObject* Sender)
{
    (void)Sender;
    RunReport(TReportOutput::Pdf);
}

// The current frame decides only if its code equals the requested index; any other index from 0
// gets the general report. So while a frame with code 7 is shown, asking for 11 yields
// TIGeneralReport. Null means a negative index or a frame that offers no class, and RunReport
// answers it with a message.
TReportClass TdlgReport::GetReportClassFromTreeIndex(int imageIndex)
{
    if (imageIndex < 0)
        return nullptr;
    if (auto* frame = qobject_cast<TfrBaseReportFrame*>(CurrentPage()); frame && frame->GetCode() == imageIndex)
        return frame->GetReportClass(SelectedVariant());
    return ReportClassOf<TIGeneralReport>();
}

void TdlgReport::RequireLogin()
{
    // The login state is read at each call, so a logout while the dialog is open takes effect with
    // the next report.
    if (!ILoginInfo().LoggedIn)
        throw EIError(QStringLiteral("Ni prijavljenega uporabnika. Poročila so na voljo po prijavi."));
}

void TdlgReport::FillReportData(TICommonReportSystem& report, int number)
{
    (void)number;
    // Every report reads patient data: nothing runs for nobody.
    RequireLogin();
    QTreeWidgetItem* node = SelectedNode();
    report.ReportTitle = node ? node->text(0) : QString();
    report.ReportKey = SelectedKey();
    report.ReportVariant = SelectedVariant();
    report.DateFrom = DatumOd->text();
    // A hidden end date is passed as empty, so a value the user cannot see does not limit the
    // report. isVisibleTo ignores whether the dialog itself is on screen, but does notice a hidden
    // parameter group.
    report.DateTo = DatumDo->isVisibleTo(this) ? DatumDo->text() : QString();
    report.UnitCode = siEnota->Code();
    report.PerformerCode = siIzvajalec->Code();
    report.UnitName = siEnota->Name();
    report.PerformerName = siIzvajalec->Name();
    // The frame writes after the common fields and can replace them, so the period check below
    // sees the final dates.
    if (auto* frame = qobject_cast<TfrBaseReportFrame*>(CurrentPage()); frame && frame->GetCode() == report.ReportKey)
        frame->DoFillReportData(report);
    // An impossible period is refused before anything is read.
    const QString periodError = ReportTexts::PeriodError(report.DateFrom, report.DateTo);
    if (!periodError.isEmpty())
        throw EIError(periodError);
}
