// The editor pages: the definition page and the value page, their fields,
// checklists, banners and buttons. Their behaviour lives with the editors.
#include "DBControls.h"
#include "DelimitedTextViewer.h"
#include "Sifranti.h"
#include "MainQorUi.h"
#include "fMainQor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using MainQorUi::BindAction;
using MainQorUi::Named;

namespace {
// The order is that of the mask positions and must match the field array in tsValueShow: user,
// organisation, workstation, application. Reordering one without the other would tie a caption to
// the wrong dependency.
const char* const cDependencyItems[] = {"Uporabnik", "Organizacija", "Postaja", "Aplikacija"};

// The buddy makes an ampersand in the text work as a shortcut: with "&Razred:" Alt+R moves the
// focus to the buddy. The buddy has to be created before its caption, as it is passed in here.
QLabel* FieldCaption(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* label = Named<QLabel>(parent, name);
    label->setText(text);
    label->setBuddy(buddy);
    return label;
}

// A red banner across the page, hidden until the edited row is deleted.
QLabel* DeletedBanner(QWidget* parent, const char* name, const QString& text)
{
    auto* banner = Named<QLabel>(parent, name);
    banner->setText(text);
    QFont font = banner->font();
    font.setBold(true);
    banner->setFont(font);
    // A label does not paint its own background by default, so without this the red of the palette
    // would not show.
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(palette);
    banner->setMargin(4);
    // Hidden explicitly, so showing the page does not reveal the banner. While hidden it takes no
    // room in the page layout.
    banner->hide();
    return banner;
}

// The four-item dependency checklist (mask positions 1 to 4).
QListWidget* DependencyChecklist(QWidget* parent, const char* name)
{
    auto* list = Named<QListWidget>(parent, name);
    for (const char* item : cDependencyItems) {
        // Passing the list to the constructor appends the item and hands its ownership to the
        // list.
        auto* entry = new QListWidgetItem(QString::fromUtf8(item), list);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // The check box is drawn only once an item has a check state, so the state is set even
        // though it is the unchecked one.
        entry->setCheckState(Qt::Unchecked);
    }
    // Measured after the items are added, because an empty list has no row to give a height. With
    // rows of 18 pixels and a frame of 1 the height is 72 + 2 + 4 = 78. The factor 4 is the number
    // of entries in cDependencyItems and has to change with it.
    const int rows = list->sizeHintForRow(0) * 4 + 2 * list->frameWidth() + 4;
    list->setFixedHeight(rows);
    list->setFixedWidth(160);
    return list;
}

// Builds an edit bound to one field of the given source. maxLength limits the characters that can
// be typed, while width is in pixels and independent of it.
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
    // Keeps a visible box on the page even when the field is empty.
    text->setMinimumWidth(80);
    return text;
}

QHBoxLayout* ButtonRow(QWidget* parent, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch comes before the buttons and takes up the spare width, which pushes them to the
    // right edge in the order of the list.
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(110);
        row->addWidget(button);
    }
    // The row has no parent yet; the caller must add it to a layout, which then owns it.
    return row;
}
} // namespace

// Creates the controls first and places them afterwards, since captions and rows refer to existing
// controls. The page, dsParamDefinition and the two definition actions must exist before the call,
// and it is meant for a single run because a widget can hold only one layout.
void TfmMainQOR::BuildDefinitionPage()
{
    auto* page = new QVBoxLayout(tsDefinition);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);

    lblParameterDefinitionIsDeleted = DeletedBanner(
        tsDefinition, "lblParameterDefinitionIsDeleted",
        "               !!! Definicija parametra je BRISANA, zato je ni dovoljeno shraniti !!!");
    page->addWidget(lblParameterDefinitionIsDeleted);

    auto* top = new QHBoxLayout;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    dbtDefSIFRA007 = DataText(tsDefinition, "dbtDefSIFRA007", dsParamDefinition, "SIFRA007");
    dbeDefAPP__007 = DataEdit(tsDefinition, "dbeDefAPP__007", dsParamDefinition, "APP__007", 3, 60);
    dbeDefAPP__007->SetCharCase(TEditCharCase::UpperCase);
    dbcbCLASS007 = Named<TIDBComboBox>(tsDefinition, "dbcbCLASS007");
    dbcbCLASS007->SetEditable(true);
    dbcbCLASS007->SetDataSource(dsParamDefinition);
    dbcbCLASS007->SetDataField("CLASS007");
    dbcbCLASS007->setMaxVisibleItems(30);
    dbcbCLASS007->setFixedWidth(260);
    dbeATTR_007 = DataEdit(tsDefinition, "dbeATTR_007", dsParamDefinition, "ATTR_007", 50, 360);
    labelAtributMaxCharsLeft = Named<QLabel>(tsDefinition, "labelAtributMaxCharsLeft");
    // The starting text repeats the limit of 50 given to dbeATTR_007, which is right for an empty
    // field. The pair below does the same with 100, so a changed limit needs its label changed
    // too.
    labelAtributMaxCharsLeft->setText("(še maks. 50 znakov)");
    dbeDESC_007 = DataEdit(tsDefinition, "dbeDESC_007", dsParamDefinition, "DESC_007", 100, 560);
    labelShortDescMaxCharsLeft = Named<QLabel>(tsDefinition, "labelShortDescMaxCharsLeft");
    labelShortDescMaxCharsLeft->setText("(še maks. 100 znakov)");

    // The counter is raised by the last control placed in each row, so a caption and its field
    // share a number. The attribute row, for example, puts caption, edit and counter label in
    // columns 0, 1 and 2 of row 3 and only then moves to row 4.
    int row = 0;
    fields->addWidget(FieldCaption(tsDefinition, "lblDefSIFRA007", "Šifra 007:", dbtDefSIFRA007), row, 0);
    fields->addWidget(dbtDefSIFRA007, row++, 1, Qt::AlignLeft);
    fields->addWidget(FieldCaption(tsDefinition, "lblDefAPP__007", "&Aplikacija:", dbeDefAPP__007), row, 0);
    fields->addWidget(dbeDefAPP__007, row++, 1, Qt::AlignLeft);
    fields->addWidget(FieldCaption(tsDefinition, "lblDefCLASS007", "&Razred:", dbcbCLASS007), row, 0);
    fields->addWidget(dbcbCLASS007, row++, 1, Qt::AlignLeft);
    fields->addWidget(FieldCaption(tsDefinition, "lblDefATTR_007", "A&tribut:", dbeATTR_007), row, 0);
    fields->addWidget(dbeATTR_007, row, 1, Qt::AlignLeft);
    fields->addWidget(labelAtributMaxCharsLeft, row++, 2);
    fields->addWidget(FieldCaption(tsDefinition, "lblDefDESC_007", "&Kratek opis:", dbeDESC_007), row, 0);
    fields->addWidget(dbeDESC_007, row, 1, Qt::AlignLeft);
    fields->addWidget(labelShortDescMaxCharsLeft, row++, 2);
    // Column 3 holds nothing; it absorbs the spare width so that the fields stay together on the
    // left.
    fields->setColumnStretch(3, 1);
    top->addLayout(fields, 1);

    gbDEPEN007 = Named<QGroupBox>(tsDefinition, "gbDEPEN007");
    gbDEPEN007->setTitle("Najvišja možna odvisnost parametra");
    auto* dependency = new QVBoxLayout(gbDEPEN007);
    clbDEPEN007 = DependencyChecklist(gbDEPEN007, "clbDEPEN007");
    dependency->addWidget(clbDEPEN007);
    dependency->addStretch(1);
    // Top alignment keeps the group at its own height instead of stretching it to that of the
    // fields beside it.
    top->addWidget(gbDEPEN007, 0, Qt::AlignTop);
    page->addLayout(top);

    gbDefinitionDescription = Named<QGroupBox>(tsDefinition, "gbDefinitionDescription");
    gbDefinitionDescription->setTitle(" Opis, pomen parametra ");
    auto* description = new QVBoxLayout(gbDefinitionDescription);
    dbmDefinitionDescription = Named<TIDBMemo>(gbDefinitionDescription, "dbmDefinitionDescription");
    dbmDefinitionDescription->SetDataSource(dsParamDefinition);
    dbmDefinitionDescription->SetDataField("DESCL007");
    dbmDefinitionDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbmDefinitionDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines are shown as they were entered, so a long one is reached with the horizontal bar.
    dbmDefinitionDescription->setLineWrapMode(QPlainTextEdit::NoWrap);
    description->addWidget(dbmDefinitionDescription);
    // The only part of the page with a stretch factor, so extra window height goes to the
    // description.
    page->addWidget(gbDefinitionDescription, 1);

    bbDefinitionOK = Named<QPushButton>(tsDefinition, "bbDefinitionOK");
    BindAction(bbDefinitionOK, acOKDefinition);
    bbDefinitionCancel = Named<QPushButton>(tsDefinition, "bbDefinitionCancel");
    BindAction(bbDefinitionCancel, acCancelDefinition);
    page->addLayout(ButtonRow(tsDefinition, {bbDefinitionOK, bbDefinitionCancel}));
}

// Stacks the warnings, the read-only definition, the value's dependency fields, the value text and
// the buttons from top to bottom. The upper fields read dsParamDefinition and the lower ones
// dsParamValue; both sources, the page and the three value actions must exist before the call.
void TfmMainQOR::BuildValuePage()
{
    auto* page = new QVBoxLayout(tsValue);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);

    paNekonsistentnaDefinicija = Named<QFrame>(tsValue, "paNekonsistentnaDefinicija");
    // Needed for the yellow of the palette to be painted; the label inside changes only its text
    // colour and lets the yellow show through.
    paNekonsistentnaDefinicija->setAutoFillBackground(true);
    QPalette yellow = paNekonsistentnaDefinicija->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    paNekonsistentnaDefinicija->setPalette(yellow);
    auto* inconsistent = new QHBoxLayout(paNekonsistentnaDefinicija);
    inconsistent->setContentsMargins(6, 3, 6, 3);
    laNekonsistentnaDefinicija = Named<QLabel>(paNekonsistentnaDefinicija, "laNekonsistentnaDefinicija");
    laNekonsistentnaDefinicija->setText("NEKONSISTENDNA DEFINICIJA");
    QFont bold = laNekonsistentnaDefinicija->font();
    bold.setBold(true);
    laNekonsistentnaDefinicija->setFont(bold);
    QPalette red = laNekonsistentnaDefinicija->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    laNekonsistentnaDefinicija->setPalette(red);
    inconsistent->addWidget(laNekonsistentnaDefinicija);
    paNekonsistentnaDefinicija->hide();
    page->addWidget(paNekonsistentnaDefinicija);

    lblParameterValueIsDeleted =
        DeletedBanner(tsValue, "lblParameterValueIsDeleted",
                      "               !!! Vrednost parametra je BRISANA, zato je ni dovoljeno shraniti !!!");
    page->addWidget(lblParameterValueIsDeleted);

    // The definition the value belongs to, read only.
    auto* definition = new QHBoxLayout;
    auto* definitionFields = new QGridLayout;
    definitionFields->setVerticalSpacing(6);
    // These texts use the same source as the definition page, so both pages follow one current
    // definition and nothing has to be copied between them.
    dbtValSIFRA007 = DataText(tsValue, "dbtValSIFRA007", dsParamDefinition, "SIFRA007");
    dbtCLASS007 = DataText(tsValue, "dbtCLASS007", dsParamDefinition, "CLASS007");
    dbtATTR_007 = DataText(tsValue, "dbtATTR_007", dsParamDefinition, "ATTR_007");
    dbtDEPEN007 = DataText(tsValue, "dbtDEPEN007", dsParamDefinition, "DEPEN007");
    // Raises the minimum of 80 set by DataText, as class and attribute are longer than the code
    // fields.
    dbtCLASS007->setMinimumWidth(240);
    dbtATTR_007->setMinimumWidth(240);
    int row = 0;
    definitionFields->addWidget(FieldCaption(tsValue, "lblValSIFRA007", "Šifra 007:", dbtValSIFRA007), row, 0);
    definitionFields->addWidget(dbtValSIFRA007, row++, 1, Qt::AlignLeft);
    definitionFields->addWidget(FieldCaption(tsValue, "lblValCLASS007", "Razred:", dbtCLASS007), row, 0);
    definitionFields->addWidget(dbtCLASS007, row++, 1, Qt::AlignLeft);
    definitionFields->addWidget(FieldCaption(tsValue, "lblValATTR_007", "Atribut:", dbtATTR_007), row, 0);
    definitionFields->addWidget(dbtATTR_007, row++, 1, Qt::AlignLeft);
    definitionFields->addWidget(FieldCaption(tsValue, "lblValDEPEN007", "Odv. 007:", dbtDEPEN007), row, 0);
    definitionFields->addWidget(dbtDEPEN007, row++, 1, Qt::AlignLeft);
    // After four rows the counter is 4, an empty row that takes the spare height. Without it the
    // rows would spread out to match the taller description group.
    definitionFields->setRowStretch(row, 1);
    definition->addLayout(definitionFields);
    gbParamDescription_tsValues = Named<QGroupBox>(tsValue, "gbParamDescription_tsValues");
    gbParamDescription_tsValues->setTitle(" Opis, pomen parametra ");
    auto* description = new QVBoxLayout(gbParamDescription_tsValues);
    dbmParamDescription_tsValues = Named<TIDBMemo>(gbParamDescription_tsValues, "dbmParamDescription_tsValues");
    dbmParamDescription_tsValues->setReadOnly(true);
    dbmParamDescription_tsValues->SetDataSource(dsParamDefinition);
    dbmParamDescription_tsValues->SetDataField("DESCL007");
    dbmParamDescription_tsValues->setFixedHeight(90);
    description->addWidget(dbmParamDescription_tsValues);
    definition->addWidget(gbParamDescription_tsValues, 1);
    page->addLayout(definition);

    // The value's own dependency fields.
    auto* value = new QHBoxLayout;
    auto* valueFields = new QGridLayout;
    valueFields->setHorizontalSpacing(8);
    valueFields->setVerticalSpacing(6);
    dbtSIFRA107 = DataText(tsValue, "dbtSIFRA107", dsParamValue, "SIFRA107");
    dbeUSERDEF1 = DataEdit(tsValue, "dbeUSERDEF1", dsParamValue, "USERDEF1", 3, 60);
    btnLookupUser = Named<QToolButton>(tsValue, "btnLookupUser");
    btnLookupUser->setText("...");
    // A click on the button leaves the focus in the edit it belongs to, and Tab passes over it.
    btnLookupUser->setFocusPolicy(Qt::NoFocus);
    btnLookupUser->hide();
    lblZaUporabnika = Named<QLabel>(tsValue, "lblZaUporabnika");
    lblZaUporabnika->setMinimumWidth(220);
    lOrgType = Named<QLabel>(tsValue, "lOrgType");
    lOrgType->setText("Tip org.:");
    cbOrganization = Named<QComboBox>(tsValue, "cbOrganization");
    // The first entry, index 0, stands for no chosen kind and is the initial selection, which
    // agrees with both pickers below starting hidden.
    cbOrganization->addItems({"<nedoločen>", "Working Unit", "Organization Node"});
    cbOrganization->setFixedWidth(160);
    lOrgType->setBuddy(cbOrganization);
    siWorkingUnit = Named<TICustomSifra>(tsValue, "siWorkingUnit");
    siWorkingUnit->SetSifrant("PR131SP0");
    siWorkingUnit->SetDataSource(dsParamValue);
    // Both pickers are bound to the same field, SIFRAX31, and differ in the code list they use.
    // The field alone therefore does not tell which kind of organisation it holds.
    siWorkingUnit->SetDataField("SIFRAX31");
    siWorkingUnit->setFixedWidth(120);
    siWorkingUnit->hide();
    lWorkingUnit = Named<QLabel>(tsValue, "lWorkingUnit");
    // The label is created just before this call because the picker needs an existing one.
    siWorkingUnit->SetNameLabel(lWorkingUnit);
    siOrganizationNode = Named<TICustomSifra>(tsValue, "siOrganizationNode");
    siOrganizationNode->SetSifrant("KR031ORG");
    siOrganizationNode->SetDataSource(dsParamValue);
    siOrganizationNode->SetDataField("SIFRAX31");
    siOrganizationNode->setFixedWidth(120);
    siOrganizationNode->hide();
    lOrganizationNode = Named<QLabel>(tsValue, "lOrganizationNode");
    siOrganizationNode->SetNameLabel(lOrganizationNode);
    dbeWKSID107 = DataEdit(tsValue, "dbeWKSID107", dsParamValue, "WKSID107", 50, 360);
    dbeValueAPP__007 = DataEdit(tsValue, "dbeValueAPP__007", dsParamValue, "APP__007", 3, 60);
    dbeValueAPP__007->SetCharCase(TEditCharCase::UpperCase);

    // Restarts the counter for the second grid; the rows of the first one are already placed.
    row = 0;
    valueFields->addWidget(FieldCaption(tsValue, "lblSIFRA107", "Šifra 107:", dbtSIFRA107), row, 0);
    valueFields->addWidget(dbtSIFRA107, row++, 1, Qt::AlignLeft);
    valueFields->addWidget(FieldCaption(tsValue, "lblUSERDEF1", "&Uporabnik:", dbeUSERDEF1), row, 0);
    auto* user = new QHBoxLayout;
    // Zero spacing puts the lookup button right against the edit; the gap before the name label is
    // then added by hand.
    user->setSpacing(0);
    user->addWidget(dbeUSERDEF1);
    user->addWidget(btnLookupUser);
    user->addSpacing(12);
    user->addWidget(lblZaUporabnika);
    user->addStretch(1);
    valueFields->addLayout(user, row++, 1);
    // This caption was made without FieldCaption and already has its buddy, so it is placed
    // directly.
    valueFields->addWidget(lOrgType, row, 0);
    auto* organisation = new QHBoxLayout;
    // Both pickers and their labels share this row. A hidden widget takes no space, so whichever
    // picker is shown stands next to the combo box.
    organisation->setSpacing(6);
    organisation->addWidget(cbOrganization);
    organisation->addWidget(siWorkingUnit);
    organisation->addWidget(lWorkingUnit);
    organisation->addWidget(siOrganizationNode);
    organisation->addWidget(lOrganizationNode);
    organisation->addStretch(1);
    valueFields->addLayout(organisation, row++, 1);
    valueFields->addWidget(FieldCaption(tsValue, "lblWKSID107", "&Postaja:", dbeWKSID107), row, 0);
    valueFields->addWidget(dbeWKSID107, row++, 1, Qt::AlignLeft);
    valueFields->addWidget(FieldCaption(tsValue, "lblValueAPP__007", "&Aplikacija:", dbeValueAPP__007), row, 0);
    valueFields->addWidget(dbeValueAPP__007, row++, 1, Qt::AlignLeft);
    // The field column takes the spare width, and the stretches inside its two nested rows keep
    // their controls on the left.
    valueFields->setColumnStretch(1, 1);
    value->addLayout(valueFields, 1);

    gbDEPEN107 = Named<QGroupBox>(tsValue, "gbDEPEN107");
    gbDEPEN107->setTitle("Odvisnost obravnavane vrednosti");
    auto* dependency = new QVBoxLayout(gbDEPEN107);
    // Built by the same helper as the checklist of the definition page, so a row number means the
    // same dependency in both.
    clbDEPEN107 = DependencyChecklist(gbDEPEN107, "clbDEPEN107");
    dependency->addWidget(clbDEPEN107);
    dependency->addStretch(1);
    value->addWidget(gbDEPEN107, 0, Qt::AlignTop);
    page->addLayout(value);

    gbParamValueText = Named<QGroupBox>(tsValue, "gbParamValueText");
    gbParamValueText->setTitle(" Vrednost parametra ");
    auto* text = new QVBoxLayout(gbParamValueText);
    // For an existing value tsValueShow sends the focus to the editor inside this viewer.
    // HandleDeferredFocus finds the page by climbing from there through this group.
    frDelimitedTextViewer = Named<TfrDelimitedTextViewer>(gbParamValueText, "frDelimitedTextViewer");
    text->addWidget(frDelimitedTextViewer);
    // As on the definition page, the large text gets the extra window height while the rest keeps
    // its size.
    page->addWidget(gbParamValueText, 1);

    bbValueOK = Named<QPushButton>(tsValue, "bbValueOK");
    BindAction(bbValueOK, acOKValue);
    bbValueSaveAsDefault = Named<QPushButton>(tsValue, "bbValueSaveAsDefault");
    BindAction(bbValueSaveAsDefault, acSaveValueAsDefault);
    bbValueCancel = Named<QPushButton>(tsValue, "bbValueCancel");
    BindAction(bbValueCancel, acCancelValue);
    // The list sets the order from left to right, with Cancel at the far right as on the
    // definition page.
    page->addLayout(ButtonRow(tsValue, {bbValueOK, bbValueSaveAsDefault, bbValueCancel}));
}
