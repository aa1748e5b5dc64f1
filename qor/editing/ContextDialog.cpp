/*
 * Asks for a user, working unit, workstation and application and makes a new TIContext of them.
 * ShowContextDialog fills the controls from the current context, runs the dialog and returns the
 * pointer the dialog then holds. OK frees the old context and puts the new one in its place, while
 * Cancel leaves the pointer as it was. The caller therefore has to go on with the returned pointer
 * and forget the one it passed in.
 */
#include "ContextDialog.h"

#include "Brokers.h"
#include "EditorRules.h"
#include "ErrorDisplay.h"
#include "IErrors.h"
#include "ParamService.h"
#include "Q77.h"
#include "Sifranti.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The parent passed to the constructor owns the control, so nothing here deletes it.
template <class T> T* Named(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
} // namespace

TdlgContext::TdlgContext(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName("dlgContext");
    SetCaption("Vnos okolja");
    auto* layout = new QVBoxLayout(this);
    auto* group = Named<QGroupBox>(this, "gbOkolje");
    group->setTitle("Okolje");
    auto* form = new QFormLayout(group);
    edUser = Named<QLineEdit>(group, "edUser");
    edUser->setMaxLength(3);
    edUser->setFixedWidth(60);
    siWorkingUnit = Named<TICustomSifra>(group, "siWorkingUnit");
    siWorkingUnit->SetSifrant("PR131SP0");
    siWorkingUnit->setFixedWidth(120);
    lWorkingUnit = Named<QLabel>(group, "lWorkingUnit");
    lWorkingUnit->setMinimumWidth(260);
    siWorkingUnit->SetNameLabel(lWorkingUnit);
    auto* unit = new QHBoxLayout;
    unit->addWidget(siWorkingUnit);
    unit->addWidget(lWorkingUnit, 1);
    edWorkstation = Named<QLineEdit>(group, "edWorkstation");
    edWorkstation->setMaxLength(50);
    edWorkstation->setMinimumWidth(300);
    edApplication = Named<QLineEdit>(group, "edApplication");
    edApplication->setMaxLength(3);
    edApplication->setFixedWidth(60);
    form->addRow("&Uporabnik:", edUser);
    // The code control is a composite: the caption's mnemonic goes to its code edit.
    auto* unitCaption = Named<QLabel>(group, "lblWorkingUnit");
    unitCaption->setText("&Delovno mesto:");
    unitCaption->setBuddy(siWorkingUnit->CodeEdit());
    form->addRow(unitCaption, unit);
    form->addRow("&Postaja:", edWorkstation);
    form->addRow("&Aplikacija:", edApplication);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bbOK = Named<QPushButton>(this, "bbOK");
    bbOK->setText("&OK");
    bbOK->setDefault(true);
    bbCancel = Named<QPushButton>(this, "bbCancel");
    bbCancel->setText("&Prekliči");
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancel);
    layout->addLayout(buttons);
    // bbOKClick reports bad input by throwing, and an exception must not leave a Qt slot, hence
    // the guard.
    connect(bbOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { bbOKClick(); }); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { bbCancelClick(); });
}

TdlgContext::~TdlgContext() = default;

// Only stores the pointer; a context set earlier is not freed.
void TdlgContext::SetContext(TIContext* context)
{
    FContext = context;
}

void TdlgContext::bbOKClick()
{
    const QString user = edUser->text();
    const QString unitCode = siWorkingUnit->Code();
    // Comes before the code check, so an empty unit code is reported as an empty field and not as
    // an unknown unit.
    if (const std::optional<QString> empty =
            EditorRules::FirstEmptyContextField(user, unitCode, edWorkstation->text(), edApplication->text()))
        throw EValidationError(EditorTexts::cContextFieldEmpty.arg(*empty));
    if (!siWorkingUnit->CodeExists())
        throw EValidationError(EditorTexts::cUnknownWorkingUnit);
    // The unit comes back held for this dialog, so each path from here on has to release it. The
    // lookup can still give null after CodeExists() and is checked on its own.
    TplPerObject* unit = bpWorkingUnit().GetByCode(this, unitCode, 1);
    if (!unit)
        throw EValidationError(EditorTexts::cUnknownWorkingUnit);
    TIContext* created = nullptr;
    try {
        // The lambda looks the TQ77Context up when it is called instead of fixing a reference now.
        created = new TIContext([]() -> TQ77Context& { return TQ77::Context(); }, user, unit, edWorkstation->text(),
                                edApplication->text());
    } catch (...) {
        // Gives the hold back before the error goes on; FContext is still the old context, so the
        // dialog can be corrected and confirmed again.
        unit->ReleaseBy(this);
        throw;
    }
    // The context keeps its own hold on the working unit.
    unit->ReleaseBy(this);
    // Freed only once the new context exists; with no earlier context this deletes null, which
    // does nothing.
    delete FContext;
    FContext = created;
    done(1);
}

void TdlgContext::bbCancelClick()
{
    done(2);
}

TIContext* ShowContextDialog(QWidget* parent, TIContext* context)
{
    TFormPtr<TdlgContext> dialog = ICreateForm<TdlgContext>(parent);
    dialog->SetContext(context);
    if (context) {
        dialog->edUser->setText(context->UserCode());
        // A context may lack a working unit; the code control then keeps its initial state.
        if (context->WorkingUnit())
            dialog->siWorkingUnit->SetCode(context->WorkingUnitCode());
        dialog->edWorkstation->setText(context->Workstation());
        dialog->edApplication->setText(context->Application());
    }
    // Comes after SetCode, so the refresh works with the code already filled in.
    if (Sifranti())
        dialog->siWorkingUnit->RefreshResponse();
    dialog->ShowModal();
    // Read while the dialog still exists; its destructor leaves the context alone, so the pointer
    // outlives it.
    return dialog->Context();
}
