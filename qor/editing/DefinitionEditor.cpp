// The definition editor's page.
#include "DefinitionEditor.h"

#include "DBControls.h"
#include "EditorControls.h"
#include "MainQorUi.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace EditorControls;
using MainQorUi::BindAction;
using MainQorUi::Named;

// The page becomes the editor's QObject parent, so destroying the page destroys the editor too.
// The host is held by reference and must outlive the editor, while the action pointers are copied
// into FActions.
TDefinitionEditor::TDefinitionEditor(TEditorHost& host, QWidget* page, TDataSource* dsParamDefinition,
                                     const TDefinitionEditorActions& actions)
    : QObject(page), FHost(host), FActions(actions), FPage(page), FSource(dsParamDefinition)
{
    // Build has to come first: the control members are null until it assigns them, so nothing may
    // be wired to them earlier.
    Build(page, dsParamDefinition, actions);
    Connect();
}

// Returns the application edit, because the code shown above it is a display text that takes no
// input. Build runs in the constructor, so the pointer is already set when a caller can ask.
QWidget* TDefinitionEditor::FirstControl() const
{
    return dbeDefAPP__007;
}

// Stacks the page from top to bottom: banner, fields beside the dependency group, long
// description, buttons. The page must arrive without a layout, since a widget accepts only one.
void TDefinitionEditor::Build(QWidget* tsDefinition, TDataSource* dsParamDefinition,
                              const TDefinitionEditorActions& actions)
{
    auto* page = new QVBoxLayout(tsDefinition);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);

    lblParameterDefinitionIsDeleted = DeletedBanner(
        tsDefinition, "lblParameterDefinitionIsDeleted",
        EditorTexts::cDefinitionDeleted);
    page->addWidget(lblParameterDefinitionIsDeleted);

    auto* top = new QHBoxLayout;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    dbtDefSIFRA007 = DataText(tsDefinition, "dbtDefSIFRA007", dsParamDefinition, "SIFRA007");
    // The application is limited to 3 characters, and 60 is the fixed width in pixels.
    dbeDefAPP__007 = DataEdit(tsDefinition, "dbeDefAPP__007", dsParamDefinition, "APP__007", 3, 60);
    dbeDefAPP__007->SetCharCase(TEditCharCase::UpperCase);
    dbcbCLASS007 = Named<TIDBComboBox>(tsDefinition, "dbcbCLASS007");
    dbcbCLASS007->SetEditable(true);
    dbcbCLASS007->SetDataSource(dsParamDefinition);
    dbcbCLASS007->SetDataField("CLASS007");
    dbcbCLASS007->setMaxVisibleItems(30);
    dbcbCLASS007->setFixedWidth(260);
    // An attribute and a short description of the greatest length fit their edits.
    dbeATTR_007 = DataEdit(tsDefinition, "dbeATTR_007", dsParamDefinition, "ATTR_007", 50, 0);
    // DataEdit got width 0 and left the width open, because measuring 50 characters needs the font
    // of an edit that already exists.
    dbeATTR_007->setFixedWidth(CharactersWidth(dbeATTR_007, 50));
    labelAtributMaxCharsLeft = Named<QLabel>(tsDefinition, "labelAtributMaxCharsLeft");
    // Start text for an empty field. Its 50, like the 100 of the short description, repeats the
    // length limit given to DataEdit, so change the two together.
    labelAtributMaxCharsLeft->setText("(še maks. 50 znakov)");
    dbeDESC_007 = DataEdit(tsDefinition, "dbeDESC_007", dsParamDefinition, "DESC_007", 100, 0);
    dbeDESC_007->setFixedWidth(CharactersWidth(dbeDESC_007, 100));
    labelShortDescMaxCharsLeft = Named<QLabel>(tsDefinition, "labelShortDescMaxCharsLeft");
    labelShortDescMaxCharsLeft->setText("(še maks. 100 znakov)");

    // Each caption is added at the current row and the field after it advances the row; adding the
    // field first would push its caption one row down.
    int row = 0;
    fields->addWidget(FieldCaption(tsDefinition, "lblDefSIFRA007", "Šifra 007:", dbtDefSIFRA007), row, 0);
    fields->addWidget(dbtDefSIFRA007, row++, 1, Qt::AlignLeft);
    // The ampersand makes Alt+A jump to the caption's buddy, so the marked letters must differ
    // within the page.
    fields->addWidget(FieldCaption(tsDefinition, "lblDefAPP__007", "&Aplikacija:", dbeDefAPP__007), row, 0);
    fields->addWidget(dbeDefAPP__007, row++, 1, Qt::AlignLeft);
    fields->addWidget(FieldCaption(tsDefinition, "lblDefCLASS007", "&Razred:", dbcbCLASS007), row, 0);
    fields->addWidget(dbcbCLASS007, row++, 1, Qt::AlignLeft);
    fields->addWidget(FieldCaption(tsDefinition, "lblDefATTR_007", "A&tribut:", dbeATTR_007), row, 0);
    fields->addLayout(FieldWithCounter(dbeATTR_007, labelAtributMaxCharsLeft), row++, 1, 1, 2);
    fields->addWidget(FieldCaption(tsDefinition, "lblDefDESC_007", "&Kratek opis:", dbeDESC_007), row, 0);
    fields->addLayout(FieldWithCounter(dbeDESC_007, labelShortDescMaxCharsLeft), row++, 1, 1, 2);
    // Column 3 holds no control and takes the spare width, which keeps the fields and counters
    // together on the left.
    fields->setColumnStretch(3, 1);
    top->addLayout(fields, 1);

    // The checklist comes back through the last argument, so clbDEPEN007 is null before this call.
    gbDEPEN007 = DependencyGroup(tsDefinition, "gbDEPEN007", "Najvišja možna odvisnost parametra", "clbDEPEN007",
                                 clbDEPEN007);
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
    // Long lines stay unbroken and are reached by scrolling sideways.
    dbmDefinitionDescription->setLineWrapMode(QPlainTextEdit::NoWrap);
    description->addWidget(dbmDefinitionDescription);
    // The only item here with a stretch factor, so extra page height goes to the description.
    page->addWidget(gbDefinitionDescription, 1);

    bbDefinitionOK = Named<QPushButton>(tsDefinition, "bbDefinitionOK");
    BindAction(bbDefinitionOK, actions.acOKDefinition);
    bbDefinitionCancel = Named<QPushButton>(tsDefinition, "bbDefinitionCancel");
    BindAction(bbDefinitionCancel, actions.acCancelDefinition);
    page->addLayout(ButtonRow(tsDefinition, {bbDefinitionOK, bbDefinitionCancel}));
}
