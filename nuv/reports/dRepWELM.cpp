/*
 * Runs the statistics dialog: it fills the report tree, drops the nodes that the configuration
 * rules out, and adapts the controls to the selected report. The constructor builds tree, pages
 * and connections, and FormCreate then sets the starting values and prunes. On each selection the
 * node's key and variant go to the RepWelm rules, whose effects are laid over what the base dialog
 * did. Key 58 takes its own way through print, OK and PDF, while other keys go to the base class.
 */
#include "dRepWELM.h"

#include "Brokers.h"
#include "BusyCursor.h"
#include "BusinessObjects.h"
#include "ChooseSifrant.h"
#include "Environment.h"
#include "ErrorDisplay.h"
#include "Finders.h"
#include "IErrors.h"
#include "MessageDlg.h"
#include "NuvStrings.h"
#include "PacObrPrint.h"
#include "Q77.h"
#include "RepWelmRules.h"
#include "ReportClasses.h"
#include "ReportTexts.h"
#include "Sifranti.h"
#include "StoredProcs.h"
#include "StrUtils.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A date text in the short date format; a malformed text raises.
QDate StrToDate(const QString& text)
{
    // Day and month need two digits and the year four. "31.02.2024" has the right form but is no
    // date, so it raises as well.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw EIError(QStringLiteral("'%1' ni veljaven datum.").arg(text));
    return d;
}
} // namespace

TdlgReportWELM::TdlgReportWELM(QWidget* parent) : TdlgReport(parent)
{
    setObjectName("dlgReportWELM");
    // The report tree is data of this form.
    ReportTree::Build(*tvPrintReport, RepWelm::TreeRows());
    BuildPages();
    // Connecting dereferences the controls, so they must exist by now.
    ConnectHandlers();
}

TIDialogForm* CreateDlgReportWELM(QWidget* parent)
{
    return new TdlgReportWELM(parent);
}

void TdlgReportWELM::ConnectHandlers()
{
    // Runs a handler through RunGuarded, because Qt does not support exceptions that leave a slot
    // and acIzracunajKEPExecute can raise EIError.
    auto guarded = [](auto f) { return [f] { RunGuarded(f); }; };
    siGrupa101->aIOnEditSifrant = [this](TICustomSifra* s) { siGrupa101aIOnEditSifrant(s); };
    siPacient->aIOnEditSifrant = [this](TICustomSifra* s) { siPacientaIOnEditSifrant(s); };
    siSola->aIOnEditSifrant = [this](TICustomSifra* s) { siSolaaIOnEditSifrant(s); };
    siPodruznica->aIOnEditSifrant = [this](TICustomSifra* s) { siPodruznicaaIOnEditSifrant(s); };
    siRazred->aIOnEditSifrant = [this](TICustomSifra* s) { siRazredaIOnEditSifrant(s); };
    connect(siGrupa101, &TICustomSifra::Exit, this, guarded([this] { siGrupa101Exit(siGrupa101); }));
    connect(acIzracunajKEP, &QAction::triggered, this, guarded([this] { acIzracunajKEPExecute(acIzracunajKEP); }));
    // The button triggers the action instead of calling the handler, so a disabled action also
    // stops the button.
    connect(bbPriprava, &QPushButton::clicked, acIzracunajKEP, &QAction::trigger);
    // activated is sent only for a choice by the user; setting the index from code does not run
    // the handler.
    connect(cbOrder59, &QComboBox::activated, this, [this] { cbOrder59Click(cbOrder59); });
    connect(cbObiskiPac, &QComboBox::activated, this, [this] { cbOrder59Click(cbObiskiPac); });
    connect(cbPapStat, &QListWidget::itemDoubleClicked, this, [this] { cbPapStatDblClick(cbPapStat); });
    connect(cbStrStat, &QListWidget::itemDoubleClicked, this, [this] { cbStrStatDblClick(cbStrStat); });
    connect(cbPapStatSTATISTIC, &QListWidget::itemDoubleClicked, this,
            [this] { cbPapStatSTATISTICDblClick(cbPapStatSTATISTIC); });
    connect(cbStrStatSTATISTIC, &QListWidget::itemDoubleClicked, this,
            [this] { cbStrStatSTATISTICDblClick(cbStrStatSTATISTIC); });
    connect(bbUp, &QPushButton::clicked, this, [this] { bbUpClick(bbUp); });
    connect(bbDown, &QPushButton::clicked, this, [this] { bbDownClick(bbDown); });
    connect(pcReport, &QStackedWidget::currentChanged, this, [this] {
        if (pcReport->currentWidget() == tsAmbZapisnikPac)
            tsAmbZapisnikPacShow(tsAmbZapisnikPac);
    });
    // The filter sees key presses before the spin box does; eventFilter picks them out.
    seYearBornFrom->installEventFilter(this);
}

bool TdlgReportWELM::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == seYearBornFrom && event->type() == QEvent::KeyPress)
        return seYearBornFromKeyDown(seYearBornFrom, static_cast<QKeyEvent*>(event));
    return TdlgReport::eventFilter(watched, event);
}

void TdlgReportWELM::FormCreate(QObject* Sender)
{
    TdlgReport::FormCreate(Sender);
    lbOrderJuxa->clear();
    lbOrderJuxa->addItems({"Ime pac.", "Mat.ind", "Datum brisa", "Predv.vablj."});
    // Null marks the frame as not yet made; tsAmbZapisnikPacShow tests this.
    FPacObrPrint = nullptr;
    // The inversion comes first, as it would turn items 8 and 9 on again if they were unchecked
    // before it. The list needs at least ten items, since item() gives null past the end.
    InvertChecks(cbPapStat);
    cbPapStat->item(8)->setCheckState(Qt::Unchecked);
    cbPapStat->item(9)->setCheckState(Qt::Unchecked);
    InvertChecks(cbStrStat);
    InvertChecks(cbPapStatSTATISTIC);
    InvertChecks(cbStrStatSTATISTIC);
    frCSQ21->aiShowNames = true;
    frCSQ21->SetSifrant("Q21");
    frCSStoritve->SetSifrant("KA011NHC");
    frCSStoritve->aiSorted = true;
    // Ten years ahead of today: in 2025 the limit is 2035.
    seSolskoLeto->setMaximum(QDate::currentDate().year() + 10);
    ActivateTreeView();
    Prune();
}

void TdlgReportWELM::Prune()
{
    TIVardenEnvironmentContext& env = IGlobalEnvironment().GetContext();
    RepWelm::TPruneInput in;
    in.Param710 = env.GetStringParam(710);
    in.Param683 = env.GetStringParam(683);
    in.Enabled1695 = env.GetMultipleValues(QStringLiteral("Enabled"), 1695).GetAsString();
    in.Enabled1725 = env.GetMultipleValues(QStringLiteral("Enabled"), 1725).GetAsString();
    // With all four texts empty, keys 288 and 274 go in every variant, key 474 in variant 2 and
    // key 514 in variant 0.
    for (const RepWelm::TNodeRemoval& r : RepWelm::PruneRemovals(in))
        DeleteNodesWithImageIndex(r.Key, r.Variant);
}

void TdlgReportWELM::FormDestroy(QObject* Sender)
{
    TdlgReport::FormDestroy(Sender);
}

void TdlgReportWELM::tvPrintReportChange(QObject* Sender, QTreeWidgetItem* Node)
{
    // The base class goes first so that the settings below overrule its own.
    TdlgReport::tvPrintReportChange(Sender, Node);
    // Hidden at each change; only key 57 with variant 1 shows it again through the effects.
    paIztrzkiBlagajn->setVisible(false);
    const RepWelm::TSelectionEffect effect = RepWelm::SelectionEffect(ReportTree::Key(Node), ReportTree::Variant(Node));
    // Applied in order, so for key 11 variant 0 the later "show" entries win. A name without a
    // matching widget is passed over.
    for (const auto& [name, visible] : effect.Visibility)
        if (auto* w = findChild<QWidget*>(name))
            SetControlVisible(w, visible);
    if (effect.CashRegisterPage) {
        // All tabs are hidden before the second one is shown, which leaves the cash register
        // options as the only page to choose.
        for (int i = 0; i < pcPrint->count(); ++i)
            pcPrint->setTabVisible(i, false);
        pcPrint->setTabVisible(1, true);
        pcPrint->setCurrentIndex(1);
        cbBlagajnaPoDnevih->setVisible(true);
        cbBlagajnaPoBlagajnah->setVisible(true);
        cbBlagajnaStorno->setVisible(false);
        cbBlagajnaPredracuni->setVisible(false);
    }
    // A node with children and a negative key is a mere heading, so nothing can be printed from
    // it. This stands last to overrule the base class.
    if (Node && Node->childCount() > 0 && ReportTree::Key(Node) < 0)
        EnablePrint(false);
}

void TdlgReportWELM::tsAmbZapisnikPacShow(QObject* Sender)
{
    (void)Sender;
    // The frame is made when the page is first shown and kept afterwards, so its contents survive
    // leaving the page.
    if (FPacObrPrint)
        return;
    FPacObrPrint = new TfrPacObrPrint(this);
    // The page becomes the owner in place of the dialog. Changing the parent hides a widget, hence
    // the show() below.
    FPacObrPrint->setParent(tsAmbZapisnikPac);
    tsAmbZapisnikPac->layout()->addWidget(FPacObrPrint);
    FPacObrPrint->show();
}

void TdlgReportWELM::acPrintExecute(QObject* Sender)
{
    // Key 58 is printed by PrintZapisnik, with true here and false from btOKClick.
    if (SelectedKey() == 58)
        PrintZapisnik(true);
    else
        TdlgReport::acPrintExecute(Sender);
}

void TdlgReportWELM::btOKClick(QObject* Sender)
{
    if (SelectedKey() == 58)
        PrintZapisnik(false);
    else
        TdlgReport::btOKClick(Sender);
}

void TdlgReportWELM::acPdfExecute(QObject* Sender)
{
    // The outpatient record's PDF is the document its preview shows.
    if (SelectedKey() == 58)
        ProduceZapisnik(TReportOutput::Pdf);
    else
        TdlgReport::acPdfExecute(Sender);
}

void TdlgReportWELM::acIzracunajKEPExecute(QObject* Sender)
{
    (void)Sender;
    // The preparation reads patient data too: nobody, nothing; an impossible period is refused first.
    RequireLogin();
    // Both texts are tested together before either is converted, so a refused period never reaches
    // the server.
    if (const QString error = ReportTexts::PeriodError(DatumOd->text(), DatumDo->text()); !error.isEmpty())
        throw EIError(error);
    const QDate from = StrToDate(DatumOd->text());
    const QDate to = StrToDate(DatumDo->text());
    {
        // The preparation runs on the server until it returns.
        TBusyCursor busy;
        TStoredProcs& procs = TQ77::Context().Service<TStoredProcs>();
        procs.KEP(from, to);
    }
    // The busy cursor's scope has closed by now, so it does not cover the message. If KEP raises,
    // the message is not shown.
    IMessageDlg(QStringLiteral("KEP statistika je pripravljena!"), mtInformation, mbOK, 0);
}

void TdlgReportWELM::cbOrder59Click(QObject* Sender)
{
    (void)Sender;
    // Index 1 alone shows the check box; any other index, or no selection (-1), leaves it hidden.
    cbPoimenskiSeznam->setVisible(false);
    if (cbOrder59->currentIndex() == 1)
        cbPoimenskiSeznam->setVisible(true);
}

void TdlgReportWELM::siGrupa101aIOnEditSifrant(QObject* Sender)
{
    (void)Sender;
    siGrupa101->SetCode(FindPatientCode(siGrupa101->Code()));
}

// The current code goes to the finder and its result is put back in the field; the school, branch
// and class handlers below follow the same pattern.
void TdlgReportWELM::siPacientaIOnEditSifrant(QObject* Sender)
{
    (void)Sender;
    siPacient->SetCode(FindPatientCode(siPacient->Code()));
}

void TdlgReportWELM::siSolaaIOnEditSifrant(QObject* Sender)
{
    (void)Sender;
    siSola->SetCode(FindSchoolCode(siSola->Code(), false));
}

void TdlgReportWELM::siPodruznicaaIOnEditSifrant(QObject* Sender)
{
    (void)Sender;
    siPodruznica->SetCode(FindBranchSchoolCode(siPodruznica->Code()));
}

void TdlgReportWELM::siRazredaIOnEditSifrant(QObject* Sender)
{
    (void)Sender;
    siRazred->SetCode(FindSchoolRoomCode(siRazred->Code()));
}

void TdlgReportWELM::siGrupa101Exit(QObject* Sender)
{
    (void)Sender;
    QString code = siGrupa101->Code();
    // The field is rewritten only when CheckIfOnlyOne returns true, but the lookup below uses the
    // local code in either case.
    if (CheckIfOnlyOne(code, QString()))
        siGrupa101->SetCode(code);
    // Without a database there is nothing to look up, and the code set above stays.
    if (!TQ77::Context().DatabaseProvider())
        return;
    TplPerObject* object = bpSOC().GetByCode(this, code, 1);
    // An object of another kind only brings a warning; the code remains in the field. An unknown
    // code gives null and no message.
    if (object && !dynamic_cast<TboPatientGroup*>(object))
        IMessageDlg(LoadResString(sNisteIzbraliGrupe), mtWarning, mbOK, 0);
    // Released under the same holder, this, that was passed to GetByCode, whatever the type test
    // said.
    if (object)
        object->ReleaseBy(this);
}

// Flips the whole list, whichever item was double-clicked. A partly checked item becomes checked.
void TdlgReportWELM::InvertChecks(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TdlgReportWELM::cbPapStatDblClick(QObject* Sender) { (void)Sender; InvertChecks(cbPapStat); }
void TdlgReportWELM::cbStrStatDblClick(QObject* Sender) { (void)Sender; InvertChecks(cbStrStat); }
void TdlgReportWELM::cbPapStatSTATISTICDblClick(QObject* Sender) { (void)Sender; InvertChecks(cbPapStatSTATISTIC); }
void TdlgReportWELM::cbStrStatSTATISTICDblClick(QObject* Sender) { (void)Sender; InvertChecks(cbStrStatSTATISTIC); }

void TdlgReportWELM::bbUpClick(QObject* Sender)
{
    (void)Sender;
    const int i = lbOrderJuxa->currentRow();
    // A list can have a current row that is not selected; such a row is not moved.
    if (i < 0 || !lbOrderJuxa->currentItem()->isSelected())
        return;
    // The first row stays where it is. takeItem hands the item over and insertItem gives it back
    // to the list; row 2 goes to 1.
    const int to = std::max(0, i - 1);
    lbOrderJuxa->insertItem(to, lbOrderJuxa->takeItem(i));
    lbOrderJuxa->setCurrentRow(to);
}

void TdlgReportWELM::bbDownClick(QObject* Sender)
{
    (void)Sender;
    const int i = lbOrderJuxa->currentRow();
    if (i < 0 || !lbOrderJuxa->currentItem()->isSelected())
        return;
    // The target is computed while the item is still counted. With four rows, row 1 is taken out
    // and put in at 2, behind its former successor; row 3 stays at 3.
    const int to = std::min(lbOrderJuxa->count() - 1, i + 1);
    lbOrderJuxa->insertItem(to, lbOrderJuxa->takeItem(i));
    // The selection follows the moved item, so repeated clicks carry the same one further.
    lbOrderJuxa->setCurrentRow(to);
}

bool TdlgReportWELM::seYearBornFromKeyDown(QObject* Sender, QKeyEvent* Key)
{
    (void)Sender;
    // Key_Return is the main key and Key_Enter the one on the keypad. For other keys, false lets
    // the spin box handle the press.
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter)
        return false;
    seYearBornTo->setFocus();
    // True consumes the press, so it cannot go on to the dialog and set off its default button.
    return true;
}
