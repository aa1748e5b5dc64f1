// The own pages of the client's statistics dialog and their controls.
#include "dRepWELM.h"

#include "ChooseSifrant.h"
#include "Sifranti.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The page must already have a box layout, since the cast below does not check it. The holder is
// appended after whatever the page contains, which lets the same helper add rows under the
// controls of a base page.
QFormLayout* Form(QWidget* page)
{
    // NewPage gives a vertical layout; the controls go into a form inside it.
    auto* holder = new QWidget(page);
    auto* form = new QFormLayout(holder);
    // The page's layout already has margins of its own; a second set would indent these rows
    // against controls placed directly on the page.
    form->setContentsMargins(0, 0, 0, 0);
    // The rows keep their own heights at the top of the page.
    static_cast<QBoxLayout*>(page->layout())->addWidget(holder, 0, Qt::AlignTop);
    return form;
}

// The index refers to the items just added, so it is set after them. Callers that pass none start
// on the first entry.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, int index = 0)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(index);
    return c;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, bool checked = false)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

// The range has to come before the value, because a spin box limits a value to its current range,
// 0 to 99 by default. Set first, 1960 would become 99 and then be raised to 1900 by the range 1900
// to 2010.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// Makes a code entry bound to a catalogue. A maxLength of 0 means that no limit is set here and
// the control keeps its own.
TICustomSifra* Sifra(QWidget* parent, const char* name, const QString& catalogue, const QString& field, int maxLength = 0)
{
    auto* s = new TICustomSifra(parent);
    s->setObjectName(name);
    s->SetSifrant(catalogue);
    // Kept as a Qt property, so code holding only the widget can read the field name back with
    // property("DataField"). Some callers pass an empty name.
    s->setProperty("DataField", field);
    if (maxLength > 0)
        s->SetMaxLength(maxLength);
    return s;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Single selection means that each list contributes at most one item to OrderTextOf, which makes
// one list one sort level.
QListWidget* OrderList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->addItems(items);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setMaximumHeight(80);
    // The column after the blanks of an item stays out of view, as the lists were drawn.
    l->setFixedWidth(165);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Eliding would replace the end of the text with dots; without it the long text is simply cut
    // off at the edge of the list.
    l->setTextElideMode(Qt::ElideNone);
    return l;
}

// Makes a list whose rows are ticked and not selected, so its result is read from the check states
// of the items.
QListWidget* CheckList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    for (const QString& text : items) {
        // Passing the list to the constructor appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(text, l);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The state must be set explicitly: the checkable flag alone does not draw a box until the
        // item has a check state.
        item->setCheckState(Qt::Unchecked);
    }
    l->setMaximumHeight(110);
    return l;
}

// Three order lists of one page side by side, named <prefix>1 to <prefix>3.
QHBoxLayout* OrderLists(QWidget* page, const QString& prefix, const QStringList& items,
                        std::initializer_list<QListWidget**> lists)
{
    // Created without a parent; the form layout that receives the row takes it over.
    auto* row = new QHBoxLayout;
    // Raised before use, so the first name ends in 1: the prefix clbTveganjeOrder gives
    // clbTveganjeOrder1, 2 and 3.
    int n = 0;
    // The caller passes the addresses of its member pointers, so each new list is stored directly
    // in the dialog. The order of the addresses must match the numbers in the names.
    for (QListWidget** list : lists) {
        *list = OrderList(page, (prefix + QString::number(++n)).toLatin1().constData(), items);
        row->addWidget(*list);
    }
    row->addStretch();
    return row;
}

// "Letnica rojstva od" the first year "do" the second, side by side.
QWidget* BirthYearRow(QWidget* parent, QSpinBox* from, QSpinBox* to)
{
    // Both spin boxes arrive as children of the page. Adding them to the layout of this widget
    // makes them its children, so hiding the row would hide them and their labels together.
    auto* row = new QWidget(parent);
    auto* label = new QLabel(QStringLiteral("Letnica rojstva od"), row);
    label->setObjectName("lbLetnik");
    auto* until = new QLabel(QStringLiteral("do"), row);
    until->setObjectName("lbLetnikDo");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(from);
    layout->addWidget(until);
    layout->addWidget(to);
    layout->addStretch(1);
    return row;
}

// Returns a bare layout and not a widget, so such a row cannot be hidden as a whole; only its
// widgets can.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    // The stretch takes the spare width, which keeps the widgets together at the left.
    row->addStretch();
    return row;
}

// Used for both PAP lists of page 63, so their rows always agree. The plain literals are converted
// as UTF-8, so this source has to stay in that encoding.
const QStringList cPapItems = {"1 - PAP I", "2 - PAP II", "3 - PAP III", "4 - PAP IV, V", "A - NEGATIVEN BRIS",
                               "B - REAKTIVNE SPREMEMBE", "C - PATOLOŠKE SPREMEMBE", "N - OCENA BMV NI MOGOČA",
                               "X - NI ODVZEMA", "Z - NI REZULTATA"};
// Used for both invitation-status lists of page 63, in the same way.
const QStringList cStrItems = {"1 - ČAKANJE 3", "2 - ČAKANJE 1", "3 - VABI TAKOJ", "P - POSEBNA OBRAVNAVA",
                               "X - NEUSTREZNA ZA VABLJENJE", "Z - ZAKLJUČENA DOKUMENTACIJA"};

} // namespace

// Creates pages 50 to 58 and then calls BuildPages2 for the rest. The base's own pages must exist
// beforehand, because the second part adds controls to them. Each call would create the widgets
// anew and redirect the member pointers, so it is meant to run once per dialog.
void TdlgReportWELM::BuildPages()
{
    // Patients in a group (50).
    tsPacientiVGrupi = NewPage("tsPacientiVGrupi", 50);
    // This variable is reused for the later pages. It has to be set to the new page's form before
    // rows are added, or they would land on the previous page.
    auto* f = Form(tsPacientiVGrupi);
    siGrupa101 = Sifra(tsPacientiVGrupi, "siGrupa101", "MA101UP0", "SIFRN101", 7);
    siPlacnik = Sifra(tsPacientiVGrupi, "siPlacnik", "KA020PL0", "SIFRA020");
    // No field name is given for this entry, so its DataField property is empty.
    siActKat = Sifra(tsPacientiVGrupi, "siActKat", "KA060AK0", "");
    siActKat->SetCharCase(TEditCharCase::UpperCase);
    f->addRow(QStringLiteral("Grupa"), siGrupa101);
    f->addRow(QStringLiteral("Plačnik"), siPlacnik);
    f->addRow(QStringLiteral("Aktivnost"), siActKat);

    tsPacientiPoVrstahUkrepov = NewPage("tsPacientiPoVrstahUkrepov", 51);

    // Gynaecology patients without treatment, with or without a service (52).
    tsGinekPacientiBrezObravnave = NewPage("tsGinekPacientiBrezObravnave", 52);
    f = Form(tsGinekPacientiBrezObravnave);
    frCSStoritve = new TfrChooseSifrant(tsGinekPacientiBrezObravnave);
    frCSStoritve->setObjectName("frCSStoritve");
    frCSStoritve->SetTitle(QStringLiteral("Storitve: "));
    // A row with a single widget spans both columns of the form, which gives the chooser the full
    // width.
    f->addRow(frCSStoritve);
    // The two years are limited to 1900 to 2010 each on its own; neither box restricts the other.
    // The starting values cover births from 1960 to 1980.
    seLetnikOd = Spin(tsGinekPacientiBrezObravnave, "seLetnikOd", 1900, 2010, 1960);
    seLetnikDo = Spin(tsGinekPacientiBrezObravnave, "seLetnikDo", 1900, 2010, 1980);
    f->addRow(BirthYearRow(tsGinekPacientiBrezObravnave, seLetnikOd, seLetnikDo));
    cbGinekOrder = Combo(tsGinekPacientiBrezObravnave, "cbGinekOrder",
                         {"Po abecedi", "Po matičnem indeksu", "Po rojstnem datumu"});
    f->addRow(QStringLiteral("Urejenost:"), cbGinekOrder);
    // The order of the entries matters: FillReportData takes index 0 as "with the service" and
    // everything else as "without".
    cbGinekStoritev = Combo(tsGinekPacientiBrezObravnave, "cbGinekStoritev", {"Izpis s storitvijo", "Izpis brez storitve"});
    f->addRow(QString(), cbGinekStoritev);
    lbSex52 = Label(tsGinekPacientiBrezObravnave, "lbSex52", QStringLiteral("Za spol:"));
    // The index is copied as iSex, so 0 stands for both, 1 for male and 2 for female.
    cbSex52 = Combo(tsGinekPacientiBrezObravnave, "cbSex52", {"Oba", "Moški", "Ženski"});
    f->addRow(lbSex52, cbSex52);
    siSIFRA029 = Sifra(tsGinekPacientiBrezObravnave, "siSIFRA029", "KR029PO0", "SIFRA029", 4);
    f->addRow(QStringLiteral("Poštna številka"), siSIFRA029);
    lbForPacient = Label(tsGinekPacientiBrezObravnave, "lbForPacient", QStringLiteral("Izpis pacienti:"));
    cbAllPeformer = Combo(tsGinekPacientiBrezObravnave, "cbAllPeformer", {"Vsi", "Opredeljeni"});
    f->addRow(lbForPacient, cbAllPeformer);
    // These controls start hidden and keep their starting values until they are shown. The list
    // type is spelled out because the braces hold pointers to different classes, from which no
    // common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lbSex52, cbSex52, siSIFRA029, cbAllPeformer, lbForPacient})
        w->setVisible(false);

    // Named lists of risk factors (53).
    tsDodatnoDejavnikiTveg = NewPage("tsDodatnoDejavnikiTveg", 53);
    f = Form(tsDodatnoDejavnikiTveg);
    rgPregled = new QGroupBox(tsDodatnoDejavnikiTveg);
    rgPregled->setObjectName("rgPregled");
    // The vertical policy keeps the box from growing beyond the height its buttons need.
    rgPregled->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The group is not a widget; it only keeps the ids and lets one button at a time be checked.
    rgPregledItems = new QButtonGroup(rgPregled);
    auto* rgLayout = new QHBoxLayout(rgPregled);
    const QStringList pregled = {"S pregledom", "Brez pregleda", "Oboje"};
    for (int i = 0; i < pregled.size(); ++i) {
        auto* b = new QRadioButton(pregled[i], rgPregled);
        // The id is the position in the text list, and FillReportData compares it with 0, 1 and 2,
        // so a new choice belongs at the end.
        rgPregledItems->addButton(b, i);
        rgLayout->addWidget(b);
    }
    rgPregledItems->button(0)->setChecked(true);
    f->addRow(rgPregled);
    // Each item is a caption, padding blanks, a comma and a column name, as in "Datum Obiska ...
    // ,DATPR537". OrderTextOf hands over the whole text, so the part behind the comma is data and
    // must not be translated or tidied up.
    const QStringList tveganje = {"Priimek in ime                       ,NAME_101", "Ocena ogroženosti              ,OCOGR537",
                                  "Datum Obiska                     ,DATPR537"};
    f->addRow(QStringLiteral("Urejeno po:"), OrderLists(tsDodatnoDejavnikiTveg, "clbTveganjeOrder", tveganje,
                                                         {&clbTveganjeOrder1, &clbTveganjeOrder2, &clbTveganjeOrder3}));

    // Patients who did not return the questionnaire (54).
    tsPacientiKiNisoVrniliAnkete = NewPage("tsPacientiKiNisoVrniliAnkete", 54);
    f = Form(tsPacientiKiNisoVrniliAnkete);
    cbOnlyReordered = Check(tsPacientiKiNisoVrniliAnkete, "cbOnlyReordered", QStringLiteral("Samo prenaročeni"));
    f->addRow(cbOnlyReordered);
    // The column names here carry a prefix, pac. or prv., unlike the bare names in the lists of
    // pages 53 and 56, so the items cannot be exchanged between the pages.
    const QStringList niso = {"Priimek in ime                       ,pac.NAME_101",
                              "Datum rojstva                      ,pac.ROJD_101",
                              "Mat. indeks                         ,pac.SIFRA101",
                              "Datum vprašalnikov            ,prv.DATP1537  "};
    laUrejeno2 = Label(tsPacientiKiNisoVrniliAnkete, "laUrejeno2", QStringLiteral("Urejeno po:"));
    f->addRow(laUrejeno2, OrderLists(tsPacientiKiNisoVrniliAnkete, "clbNisoVrniliOrder", niso,
                                     {&clbNisoVrniliOrder1, &clbNisoVrniliOrder2, &clbNisoVrniliOrder3}));

    tsStatistikaPreventiveVprasalniki = NewPage("tsStatistikaPreventiveVprasalniki", 55);

    // Patients for secondary prevention (56).
    tsPacZaSekundarnoPreventivo = NewPage("tsPacZaSekundarnoPreventivo", 56);
    f = Form(tsPacZaSekundarnoPreventivo);
    const QStringList sek = {"Priimek in ime                       ,NAME_101", "Matčni index                        ,SIFRA101",
                             "Datum rojstva                      ,ROJD_101"};
    f->addRow(QStringLiteral("Urejeno po:"), OrderLists(tsPacZaSekundarnoPreventivo, "clbSekundarnoOrder", sek,
                                                         {&clbSekundarnoOrder1, &clbSekundarnoOrder2, &clbSekundarnoOrder3}));

    // Analyses for the doctor (57).
    tsAnalizeZaZdravnika = NewPage("tsAnalizeZaZdravnika", 57);
    // The panel holds both check boxes so that they can be shown or hidden with one call.
    paIztrzkiBlagajn = new QWidget(tsAnalizeZaZdravnika);
    paIztrzkiBlagajn->setObjectName("paIztrzkiBlagajn");
    auto* pa = new QVBoxLayout(paIztrzkiBlagajn);
    cbPatients = Check(paIztrzkiBlagajn, "cbPatients", QStringLiteral("Po pacientih"));
    cbWithOperator = Check(paIztrzkiBlagajn, "cbWithOperator", QStringLiteral("Po operaterjih"));
    pa->addWidget(cbPatients);
    pa->addWidget(cbWithOperator);
    // Goes straight into the page's layout without a form, since the check boxes need no label
    // column.
    tsAnalizeZaZdravnika->layout()->addWidget(paIztrzkiBlagajn);
    // Hiding the panel does not touch the boxes in it; they keep their unchecked state.
    paIztrzkiBlagajn->setVisible(false);

    tsAmbZapisnikPac = NewPage("tsAmbZapisnikPac", 58);
    // Called last so that the pages are created in ascending order, from 50 to 64.
    BuildPages2();
}

// Continues BuildPages with pages 59 to 64 and then extends three places of the base dialog: the
// sick-leave page, the risk-factor page and the list of measurements.
void TdlgReportWELM::BuildPages2()
{
    // The therapist's patients (59) and treatments (60), services (61).
    tsPacientiTerapevta = NewPage("tsPacientiTerapevta", 59);
    auto* f = Form(tsPacientiTerapevta);
    cbVrsta59 = Combo(tsPacientiTerapevta, "cbVrsta59", {"Vsi", "Prvi", "Ponovni"});
    f->addRow(QStringLiteral("Vrsta obravnave:"), cbVrsta59);
    cbOrder59 = Combo(tsPacientiTerapevta, "cbOrder59", {"Po abecedi", "Po enoti"});
    f->addRow(QStringLiteral("Urejenost:"), cbOrder59);
    // Starts checked and is hidden two lines below, so it reads as checked until something changes
    // it.
    cbPoimenskiSeznam = Check(tsPacientiTerapevta, "cbPoimenskiSeznam", QStringLiteral("Poimenski seznam"), true);
    f->addRow(cbPoimenskiSeznam);
    cbPoimenskiSeznam->setVisible(false);

    tsObravnaveTerapevta = NewPage("tsObravnaveTerapevta", 60);
    f = Form(tsObravnaveTerapevta);
    cbDetails = Check(tsObravnaveTerapevta, "cbDetails", QStringLiteral("Podrobnosti"));
    f->addRow(cbDetails);
    // Shares the catalogue MA101UP0 with siGrupa101, but takes the field SIFRA101 where that one
    // takes SIFRN101.
    siPacient = Sifra(tsObravnaveTerapevta, "siPacient", "MA101UP0", "SIFRA101", 7);
    f->addRow(QStringLiteral("Pacient"), siPacient);

    tsStoritveTerapevta = NewPage("tsStoritveTerapevta", 61);

    // KEP (62).
    tsKEP = NewPage("tsKEP", 62);
    f = Form(tsKEP);
    // The starting year is also the upper limit, so the user can only go back from 2012.
    // FillReportData passes the year on as text.
    seSolskoLeto = Spin(tsKEP, "seSolskoLeto", 1900, 2012, 2012);
    f->addRow(QStringLiteral("Šolsko leto:"), seSolskoLeto);
    ssVrstaSole = Sifra(tsKEP, "ssVrstaSole", "OO3", "");
    ssVrstaSole->SetCharCase(TEditCharCase::UpperCase);
    f->addRow(QStringLiteral("Vrsta šole"), ssVrstaSole);
    // School, branch and class are set up alike, with the same catalogue, field and length. Only
    // the member tells them apart, so the assignments must not be swapped.
    siSola = Sifra(tsKEP, "siSola", "MA101UP0", "SIFRN101", 7);
    siPodruznica = Sifra(tsKEP, "siPodruznica", "MA101UP0", "SIFRN101", 7);
    siRazred = Sifra(tsKEP, "siRazred", "MA101UP0", "SIFRN101", 7);
    f->addRow(QStringLiteral("Šola"), siSola);
    f->addRow(QStringLiteral("Podružnica"), siPodruznica);
    f->addRow(QStringLiteral("Razred"), siRazred);
    // The index is copied as iContent: 0 for all, 1 for permanent and 2 for milk teeth.
    cbVsebina = Combo(tsKEP, "cbVsebina", {"Vsi", "Stalni", "Mlečni"});
    f->addRow(QStringLiteral("Vsebina:"), cbVsebina);
    frCSQ21 = new TfrChooseSifrant(tsKEP);
    frCSQ21->setObjectName("frCSQ21");
    f->addRow(QStringLiteral("Vrsta pregleda:"), frCSQ21);
    acIzracunajKEP = new QAction(QStringLiteral("&Izračunaj"), this);
    acIzracunajKEP->setObjectName("acIzracunajKEP");
    bbPriprava = new QPushButton(acIzracunajKEP->text(), tsKEP);
    bbPriprava->setObjectName("bbPriprava");
    f->addRow(QString(), bbPriprava);

    // Gynaecology dispensary (63).
    tsJuxaAmb = NewPage("tsJuxaAmb", 63);
    f = Form(tsJuxaAmb);
    // Both boxes start at 2001, so the untouched page describes a single year of birth.
    seYearBornFrom = Spin(tsJuxaAmb, "seYearBornFrom", 1800, 2100, 2001);
    seYearBornTo = Spin(tsJuxaAmb, "seYearBornTo", 1800, 2100, 2001);
    // The label between the boxes has no member; the page owns it and deletes it.
    f->addRow(QStringLiteral("Letnik od:"), Row({seYearBornFrom, new QLabel(QStringLiteral("do:"), tsJuxaAmb), seYearBornTo}));
    // The statistic has its own panel with its own form, so its three entries can be switched as
    // one while the rest of the page stays.
    paJUXAStatistic = new QWidget(tsJuxaAmb);
    paJUXAStatistic->setObjectName("paJUXAStatistic");
    auto* st = new QFormLayout(paJUXAStatistic);
    cbObiskiPac = Combo(paJUXAStatistic, "cbObiskiPac", {"Po pacientih", "Po obiskih"});
    st->addRow(QStringLiteral("Obiski/pac."), cbObiskiPac);
    // Filled from the same constant as cbPapStat further down, yet a separate widget: a tick made
    // here does not appear there.
    cbPapStatSTATISTIC = CheckList(paJUXAStatistic, "cbPapStatSTATISTIC", cPapItems);
    cbStrStatSTATISTIC = CheckList(paJUXAStatistic, "cbStrStatSTATISTIC", cStrItems);
    st->addRow(QStringLiteral("Rezultat po PAP:"), cbPapStatSTATISTIC);
    st->addRow(QStringLiteral("Strokovni status vabljenja:"), cbStrStatSTATISTIC);
    f->addRow(paJUXAStatistic);
    cbPapStat = CheckList(tsJuxaAmb, "cbPapStat", cPapItems);
    cbStrStat = CheckList(tsJuxaAmb, "cbStrStat", cStrItems);
    f->addRow(QStringLiteral("Rezultat po PAP:"), cbPapStat);
    f->addRow(QStringLiteral("Strokovni status vabljenja:"), cbStrStat);
    lbOrderJuxa = new QListWidget(tsJuxaAmb);
    lbOrderJuxa->setObjectName("lbOrderJuxa");
    lbOrderJuxa->addItems({"Priimek", "Ime"});  // replaced at creation
    lbOrderJuxa->setMaximumHeight(90);
    bbUp = new QPushButton(QStringLiteral("Gor"), tsJuxaAmb);
    bbUp->setObjectName("bbUp");
    bbDown = new QPushButton(QStringLiteral("Dol"), tsJuxaAmb);
    bbDown->setObjectName("bbDown");
    // Neither this layout nor orderRow has a parent at first. This one passes to orderRow, and
    // orderRow to the form, which then owns both.
    auto* orderButtons = new QVBoxLayout;
    orderButtons->addWidget(bbUp);
    orderButtons->addWidget(bbDown);
    // Pushes the two buttons to the top, next to the first rows of the list.
    orderButtons->addStretch();
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(lbOrderJuxa);
    orderRow->addLayout(orderButtons);
    f->addRow(QStringLiteral("Vrstni red izpisa"), orderRow);

    // Examinations done (64).
    tsOpravljeniPregledi = NewPage("tsOpravljeniPregledi", 64);
    f = Form(tsOpravljeniPregledi);
    isZ31 = Sifra(tsOpravljeniPregledi, "isZ31", "Z31", "PREV_231");
    f->addRow(QStringLiteral("Preventiva/kurativa:"), isZ31);
    cbPoStarInt = Check(tsOpravljeniPregledi, "cbPoStarInt", QStringLiteral("Po starostnih intervalih"));
    f->addRow(cbPoStarInt);

    // The base's sick-leave page gets the employment controls.
    f = Form(tsSezStalez);
    // This box and the two after it are read when a TISeznamStalez is filled. All three start
    // unchecked, so the plain list is the default.
    cbOlderThanOneYear = Check(tsSezStalez, "cbOlderThanOneYear", QStringLiteral("Dlje od enega leta"));
    cbGroupZaposlitev = Check(tsSezStalez, "cbGroupZaposlitev", QStringLiteral("Grupiraj po zaposlitvi"));
    cbSortPacient = Check(tsSezStalez, "cbSortPacient", QStringLiteral("Vrstni red po imenu in priimku pacienta"));
    f->addRow(cbOlderThanOneYear);
    f->addRow(cbGroupZaposlitev);
    f->addRow(cbSortPacient);
    siZaposlitev = Sifra(tsSezStalez, "siZaposlitev", "PR121RE0", "SIFRA020");
    siZaposlitev->SetCharCase(TEditCharCase::UpperCase);
    // Starts empty and is handed to siZaposlitev as its name label; it gets a form row of its own
    // below the code.
    lZaposlitev = Label(tsSezStalez, "lZaposlitev", QString());
    siZaposlitev->SetNameLabel(lZaposlitev);
    f->addRow(QStringLiteral("Zaposleni v"), siZaposlitev);
    f->addRow(QString(), lZaposlitev);

    // The base's risk-factor page gets the age split and seven factors, in
    // one column below its four check boxes.
    auto* col = tsAnalizaDejavnikov->layout();
    // All eight boxes start checked, so an untouched page asks for the age split and for the seven
    // added factors.
    cbRazbitoPoIntervalih = Check(tsAnalizaDejavnikov, "cbRazbitoPoIntervalih", QStringLiteral("Razbito po starostnih intervalih"), true);
    cbHolesterol = Check(tsAnalizaDejavnikov, "cbHolesterol", QStringLiteral("Holesterol"), true);
    cbSladkor = Check(tsAnalizaDejavnikov, "cbSladkor", QStringLiteral("Sladkor"), true);
    cbTelAktiv = Check(tsAnalizaDejavnikov, "cbTelAktiv", QStringLiteral("Telesna aktivnost"), true);
    cbKajenje = Check(tsAnalizaDejavnikov, "cbKajenje", QStringLiteral("Kajenje"), true);
    cbPitje = Check(tsAnalizaDejavnikov, "cbPitje", QStringLiteral("Tvegano pitje"), true);
    cbDiabetik = Check(tsAnalizaDejavnikov, "cbDiabetik", QStringLiteral("Diabetik"), true);
    cbObremenjenost = Check(tsAnalizaDejavnikov, "cbObremenjenost", QStringLiteral("Družinska obremenjenost"), true);
    // The order here is the order on the page. The age split is created first but added last, so
    // it stands below the factors.
    for (QWidget* w : std::initializer_list<QWidget*>{cbHolesterol, cbSladkor, cbTelAktiv, cbKajenje, cbPitje,
                                                      cbDiabetik, cbObremenjenost, cbRazbitoPoIntervalih})
        col->addWidget(w);

    // The measurements of the base's risk-factor page (44).
    cbVrsta44->clear();
    // The base's entries are cleared first, so only these remain, and filling the empty box
    // selects the first one, QTVIS. Each entry is a code, " - " and a caption. A caption may
    // contain the separator as well, as in "QTOCTV - Ocena tveganja - trenutna", so the code ends
    // at the first one.
    cbVrsta44->addItems({"QTVIS - Višina", "QTITM - Idealna TM", "QTMAS - Telesna masa", "QTRTM - Relativna TM",
                         "QTHRA - Ocena hranjenosti", "QTBMI - BMI", "QTZGT - Zgornji RR", "QTSPT - Spodnji RR",
                         "QTHNU - Holesterol", "QTSLNU - Krvni sladkor", "QTSLAD - Sladkorna bolezen", "QTKAJ - Kajenje",
                         "QTKLET - Kadilski stalež", "QTDRUZ - Koron. bol. v družini", "QTPAS - Obseg pasu (cm)",
                         "QTTELD - Tel. d. 30 min (v tednu)", "QTOCTV - Ocena tveganja - trenutna",
                         "QTBOL - Prebolel bolezni srca"});
}
