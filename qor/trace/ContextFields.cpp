/*
 * Lets the user type an environment into four edits and turns them into a TIContext. Fill copies a
 * context into the edits, MakeContext builds a new one from their trimmed texts, and DisplayText
 * joins the same texts for display. The edits hold the only state, and each built context belongs
 * to the caller. The working unit is the one part looked up through the provider, so it is the
 * part that can be refused as unknown.
 */
#include "ContextFields.h"

#include "Brokers.h"
#include "IErrors.h"
#include "ParamService.h"
#include "Q77.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TContextFields::TContextFields(const QString& title, const QString& namePrefix, QWidget* parent, int columns)
    : QGroupBox(title, parent)
{
    // Two rows of two fields keep the list below them tall; two environments
    // side by side take one column each, so the window fits a small screen.
    auto* grid = new QGridLayout(this);
    int position = 0;
    // Creation order is also the default tab order, so the calls below set both the grid places
    // and the path of the Tab key.
    auto add = [&](const char* name, const QString& caption, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(namePrefix + QString::fromLatin1(name));
        // Applies to text set by Fill as well: QLineEdit cuts what is longer.
        edit->setMaxLength(maxLength);
        // Room for the characters it takes (up to a name), at any window size.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(qMin(maxLength, 20), QLatin1Char('N'))) + 16);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        // Each field takes two grid columns, label and edit. With two columns, position 3 lands in
        // row 1, label in grid column 2 and edit in 3. `columns` must not be 0, as it divides
        // here.
        grid->addWidget(label, position / columns, (position % columns) * 2);
        grid->addWidget(edit, position / columns, (position % columns) * 2 + 1);
        ++position;
        return edit;
    };
    edUser = add("User", "Uporabnik (koda)", 3);
    edUnit = add("Unit", "Delovna enota (šifra)", 20);
    edWorkstation = add("Workstation", "Postaja", 50);
    edApplication = add("Application", "Aplikacija", 3);
}

void TContextFields::Fill(const TIContext* context)
{
    edUser->setText(context ? context->UserCode() : QString());
    edUnit->setText(context ? context->WorkingUnitCode() : QString());
    edWorkstation->setText(context ? context->Workstation() : QString());
    edApplication->setText(context ? context->Application() : QString());
}

std::unique_ptr<TIContext> TContextFields::MakeContext(TplDatabaseProvider& provider) const
{
    const QString unitCode = edUnit->text().trimmed();
    TplPerObject* unit = nullptr;
    // An empty code is allowed and gives a context without a unit; only a typed code that finds
    // nothing is an error.
    if (!unitCode.isEmpty()) {
        TbpWorkingUnit units(provider);
        unit = units.GetByCode(this, unitCode, 1);
        if (!unit)
            throw EIError(QString("Delovna enota %1 ne obstaja.").arg(unitCode));
    }
    auto context = std::make_unique<TIContext>([]() -> TQ77Context& { return TQ77::Context(); },
                                               edUser->text().trimmed(), unit,
                                               edWorkstation->text().trimmed(), edApplication->text().trimmed());
    // Must come after the context is built, because until then the hold taken under `this` is the
    // one that covers the unit.
    if (unit)
        unit->ReleaseBy(this);  // the context keeps its own hold
    return context;
}

QString TContextFields::DisplayText() const
{
    // Empty parts keep their place, so only a workstation P2 reads ", , P2, ".
    return QStringList{edUser->text().trimmed(), edUnit->text().trimmed(), edWorkstation->text().trimmed(),
                       edApplication->text().trimmed()}
        .join(", ");
}
