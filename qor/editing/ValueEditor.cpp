// The value editor's page.
#include "ReadOnlyLook.h"
#include "ValueEditor.h"

#include "DBControls.h"
#include "DelimitedTextViewer.h"
#include "EditorControls.h"
#include "MainQorUi.h"
#include "Sifranti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace EditorControls;
using MainQorUi::BindAction;
using MainQorUi::Named;

// The page is the QObject parent, so the editor is deleted with it. Build has to run before
// Connect, which attaches handlers to the controls Build creates.
TValueEditor::TValueEditor(TEditorHost& host, QWidget* page, TDataSource* dsParamDefinition,
                           TDataSource* dsParamValue, const TValueEditorActions& actions)
    : QObject(page), FHost(host), FActions(actions), FPage(page), FDefinitionSource(dsParamDefinition),
      FValueSource(dsParamValue)
{
    Build(page, dsParamDefinition, dsParamValue, actions);
    Connect();
}

// An existing value starts in its text. A new one starts in the first control its mask asks for:
// "0010" gives the workstation edit. The array follows the mask's positions, so the two must keep
// the same order. A mask without a "1", or an empty one, gives nullptr, which the caller has to
// expect.
QWidget* TValueEditor::FirstControl(bool newValue, const QString& dependencyMask) const
{
    if (!newValue)
        return frDelimitedTextViewer->Editor();
    QWidget* const fields[] = {dbeUSERDEF1, cbOrganization, dbeWKSID107, dbeValueAPP__007};
    for (int position = 0; position < 4; ++position)
        if (dependencyMask.mid(position, 1) == "1")
            return fields[position];
    return nullptr;
}

// Lays the page out from top to bottom: the two warnings, the definition, the value's fields with
// the checklist, the text and the buttons. The controls are only tied to the data sources here;
// the data sets arrive in ShowValueEditor each time a value is opened.
void TValueEditor::Build(QWidget* tsValue, TDataSource* dsParamDefinition, TDataSource* dsParamValue,
                         const TValueEditorActions& actions)
{
    auto* page = new QVBoxLayout(tsValue);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);

    paNekonsistentnaDefinicija = Named<QFrame>(tsValue, "paNekonsistentnaDefinicija");
    // A child widget does not paint its palette's background by itself, so without this the yellow
    // would not show.
    paNekonsistentnaDefinicija->setAutoFillBackground(true);
    QPalette yellow = paNekonsistentnaDefinicija->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    paNekonsistentnaDefinicija->setPalette(yellow);
    auto* inconsistent = new QHBoxLayout(paNekonsistentnaDefinicija);
    inconsistent->setContentsMargins(6, 3, 6, 3);
    laNekonsistentnaDefinicija = Named<QLabel>(paNekonsistentnaDefinicija, "laNekonsistentnaDefinicija");
    // ShowValueEditor replaces this text with the value's own definition code before it shows the
    // panel.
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
        DeletedBanner(tsValue, "lblParameterValueIsDeleted", EditorTexts::cValueDeleted);
    page->addWidget(lblParameterValueIsDeleted);

    // The definition the value belongs to, read only.
    auto* definition = new QHBoxLayout;
    auto* definitionFields = new QGridLayout;
    definitionFields->setVerticalSpacing(6);
    dbtValSIFRA007 = DataText(tsValue, "dbtValSIFRA007", dsParamDefinition, "SIFRA007");
    dbtCLASS007 = DataText(tsValue, "dbtCLASS007", dsParamDefinition, "CLASS007");
    dbtATTR_007 = DataText(tsValue, "dbtATTR_007", dsParamDefinition, "ATTR_007");
    dbtDEPEN007 = DataText(tsValue, "dbtDEPEN007", dsParamDefinition, "DEPEN007");
    dbtCLASS007->setMinimumWidth(240);
    dbtATTR_007->setMinimumWidth(240);
    // The caption uses the row and the field beside it moves it on, so each pair shares one row:
    // the first takes row 0, the next row 1. A new pair can be put between them without
    // renumbering.
    int row = 0;
    definitionFields->addWidget(FieldCaption(tsValue, "lblValSIFRA007", "Šifra 007:", dbtValSIFRA007), row, 0);
    definitionFields->addWidget(dbtValSIFRA007, row++, 1, Qt::AlignLeft);
    definitionFields->addWidget(FieldCaption(tsValue, "lblValCLASS007", "Razred:", dbtCLASS007), row, 0);
    definitionFields->addWidget(dbtCLASS007, row++, 1, Qt::AlignLeft);
    definitionFields->addWidget(FieldCaption(tsValue, "lblValATTR_007", "Atribut:", dbtATTR_007), row, 0);
    definitionFields->addWidget(dbtATTR_007, row++, 1, Qt::AlignLeft);
    definitionFields->addWidget(FieldCaption(tsValue, "lblValDEPEN007", "Odv. 007:", dbtDEPEN007), row, 0);
    definitionFields->addWidget(dbtDEPEN007, row++, 1, Qt::AlignLeft);
    // After the four pairs the row is 4, an empty one. It takes the spare height, so the fields
    // stay together at the top beside the taller description.
    definitionFields->setRowStretch(row, 1);
    definition->addLayout(definitionFields);
    gbParamDescription_tsValues = Named<QGroupBox>(tsValue, "gbParamDescription_tsValues");
    gbParamDescription_tsValues->setTitle(" Opis, pomen parametra ");
    auto* description = new QVBoxLayout(gbParamDescription_tsValues);
    dbmParamDescription_tsValues = Named<TIDBMemo>(gbParamDescription_tsValues, "dbmParamDescription_tsValues");
    ShowReadOnly(dbmParamDescription_tsValues, true);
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
    // Without focus of its own the button can be clicked while the user code keeps the focus, so
    // the click does not run dbeUSERDEF1Exit. The button still has its place in the focus chain,
    // from which btnLookupUserClick starts its search.
    btnLookupUser->setFocusPolicy(Qt::NoFocus);
    btnLookupUser->hide();
    lblZaUporabnika = Named<QLabel>(tsValue, "lblZaUporabnika");
    lblZaUporabnika->setMinimumWidth(220);
    lOrgType = Named<QLabel>(tsValue, "lOrgType");
    lOrgType->setText("Tip org.:");
    cbOrganization = Named<QComboBox>(tsValue, "cbOrganization");
    // The order is fixed: cbOrganizationChange and the functions that turn an item into a type and
    // back go by the index.
    cbOrganization->addItems({"<nedoločen>", "Working Unit", "Organization Node"});
    cbOrganization->setFixedWidth(160);
    lOrgType->setBuddy(cbOrganization);
    // This field and siOrganizationNode write the same SIFRAX31 and differ in the code list they
    // offer. Both start hidden, and cbOrganizationChange shows at most one, along with its name
    // label.
    siWorkingUnit = Named<TICustomSifra>(tsValue, "siWorkingUnit");
    siWorkingUnit->SetSifrant("PR131SP0");
    siWorkingUnit->SetDataSource(dsParamValue);
    siWorkingUnit->SetDataField("SIFRAX31");
    siWorkingUnit->setFixedWidth(120);
    siWorkingUnit->hide();
    lWorkingUnit = Named<QLabel>(tsValue, "lWorkingUnit");
    siWorkingUnit->SetNameLabel(lWorkingUnit);
    siOrganizationNode = Named<TICustomSifra>(tsValue, "siOrganizationNode");
    siOrganizationNode->SetSifrant("KR031ORG");
    siOrganizationNode->SetDataSource(dsParamValue);
    siOrganizationNode->SetDataField("SIFRAX31");
    siOrganizationNode->setFixedWidth(120);
    siOrganizationNode->hide();
    lOrganizationNode = Named<QLabel>(tsValue, "lOrganizationNode");
    siOrganizationNode->SetNameLabel(lOrganizationNode);
    dbeWKSID107 = DataEdit(tsValue, "dbeWKSID107", dsParamValue, "WKSID107", 50, 0);
    dbeWKSID107->setFixedWidth(CharactersWidth(dbeWKSID107, 50));
    dbeValueAPP__007 = DataEdit(tsValue, "dbeValueAPP__007", dsParamValue, "APP__007", 3, 60);
    // The application is always in capitals; the letter case of the user code depends on an option
    // and is set at each opening.
    dbeValueAPP__007->SetCharCase(TEditCharCase::UpperCase);

    // The value's fields have a grid of their own, so the count starts again.
    row = 0;
    valueFields->addWidget(FieldCaption(tsValue, "lblSIFRA107", "Šifra 107:", dbtSIFRA107), row, 0);
    valueFields->addWidget(dbtSIFRA107, row++, 1, Qt::AlignLeft);
    valueFields->addWidget(FieldCaption(tsValue, "lblUSERDEF1", "&Uporabnik:", dbeUSERDEF1), row, 0);
    auto* user = new QHBoxLayout;
    // Without spacing the button sits right against the edit; the 12 pixels added after it set the
    // name apart.
    user->setSpacing(0);
    user->addWidget(dbeUSERDEF1);
    user->addWidget(btnLookupUser);
    user->addSpacing(12);
    user->addWidget(lblZaUporabnika);
    user->addStretch(1);
    valueFields->addLayout(user, row++, 1);
    valueFields->addWidget(lOrgType, row, 0);
    // Both code fields share this row with the combo. A hidden widget takes no room in the layout,
    // so whichever is shown stands next to the combo.
    auto* organisation = new QHBoxLayout;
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
    valueFields->setColumnStretch(1, 1);
    value->addLayout(valueFields, 1);

    // The call also fills in clbDEPEN107, which Connect uses right after the page is built.
    gbDEPEN107 = DependencyGroup(tsValue, "gbDEPEN107", "Odvisnost obravnavane vrednosti", "clbDEPEN107", clbDEPEN107);
    value->addWidget(gbDEPEN107, 0, Qt::AlignTop);
    page->addLayout(value);

    gbParamValueText = Named<QGroupBox>(tsValue, "gbParamValueText");
    gbParamValueText->setTitle(" Vrednost parametra ");
    auto* text = new QVBoxLayout(gbParamValueText);
    // Unlike the edits above, the frame is not tied to a data source. The opening code puts the
    // text in and WriteValue takes it out, so an edited text does not reach the value until it is
    // saved.
    frDelimitedTextViewer = Named<TfrDelimitedTextViewer>(gbParamValueText, "frDelimitedTextViewer");
    text->addWidget(frDelimitedTextViewer);
    // The text is the one part with a stretch, so it takes the height left over when the page
    // grows.
    page->addWidget(gbParamValueText, 1);

    bbValueOK = Named<QPushButton>(tsValue, "bbValueOK");
    // The buttons work through the actions, and UpdateValueFieldsByMask switches those, not the
    // buttons, for a deleted value.
    BindAction(bbValueOK, actions.acOKValue);
    bbValueSaveAsDefault = Named<QPushButton>(tsValue, "bbValueSaveAsDefault");
    BindAction(bbValueSaveAsDefault, actions.acSaveValueAsDefault);
    // dbeUSERDEF1Exit recognises a cancel by this very button receiving the focus.
    bbValueCancel = Named<QPushButton>(tsValue, "bbValueCancel");
    BindAction(bbValueCancel, actions.acCancelValue);
    page->addLayout(ButtonRow(tsValue, {bbValueOK, bbValueSaveAsDefault, bbValueCancel}));
    // The mask shows and hides these; the page keeps its shape as items are checked.
    KeepPlaceWhenHidden({dbeUSERDEF1, lblZaUporabnika, lOrgType, cbOrganization, dbeWKSID107, dbeValueAPP__007});
}
