#include "ParamService.h"

#include "Brokers.h"
#include "DatabaseProvider.h"
#include "DependencyMask.h"
#include "IErrors.h"
#include "Q77.h"
#include "SlovenianCollation.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <algorithm>

namespace {
const char* const cWhereClassAttribute = "CLASS007 = :CLASS007 and ATTR_007 = :ATTR_007";
const char* const cSqlOrganisationTree = "select SIFRA031, PARENT31 from osys.KR031ORG";

bool SameIgnoringCase(const QString& a, const QString& b)
{
    return !a.isEmpty() && Slovenian::Fold(a) == Slovenian::Fold(b);
}
} // namespace

// ---- TIContext --------------------------------------------------------------

TIContext::TIContext(TContextGetter getter, const QString& userCode, TplPerObject* workingUnit,
                     const QString& workstation, const QString& application)
    : FGetter(std::move(getter)), FUserCode(userCode), FWorkingUnit(workingUnit), FWorkstation(workstation),
      FApplication(application)
{
    if (FWorkingUnit)
        FWorkingUnit->AddHolder(this);
}

TIContext::~TIContext()
{
    if (FWorkingUnit)
        FWorkingUnit->ReleaseBy(this);
}

QString TIContext::WorkingUnitCode() const
{
    return FWorkingUnit ? FWorkingUnit->GetFieldText("SIFRA131") : QString();
}

QString TIContext::WorkingUnitOrganisation() const
{
    return FWorkingUnit ? FWorkingUnit->GetFieldText("SIFRA031") : QString();
}

// ---- TIVardenParameters -----------------------------------------------------

TIVardenParameters::TIVardenParameters(TQ77Context& context) : FContext(&context) {}
TIVardenParameters::TIVardenParameters(TplDatabaseProvider& provider) : FProvider(&provider) {}

TIVardenParameters::~TIVardenParameters()
{
    Reload();
}

TplDatabaseProvider& TIVardenParameters::Provider() const
{
    if (FProvider)
        return *FProvider;
    if (FContext && FContext->DatabaseProvider())
        return *FContext->DatabaseProvider();
    throw EDatabaseError(QCoreApplication::translate("ParamService", "Povezave z bazo ni."));
}

void TIVardenParameters::Reload()
{
    for (TPlBoList* list : std::as_const(FValues))
        list->ReleaseBy(this);
    FValues.clear();
    FParents.reset();
}

TPlBoList* TIVardenParameters::ValuesOf(const QString& cls, const QString& attribute)
{
    const QPair<QString, QString> key(cls, attribute);
    auto it = FValues.constFind(key);
    if (it != FValues.constEnd())
        return it.value();
    TbpParamValue broker(Provider());
    broker.SetShowDeleted(false);
    TPlBoList* list = broker.SelectList(this, cWhereClassAttribute, {{":CLASS007", cls}, {":ATTR_007", attribute}},
                                        "SIFRA107");
    FValues.insert(key, list);
    return list;
}

const QHash<QString, QString>& TIVardenParameters::OrganisationParents()
{
    if (!FParents) {
        auto parents = std::make_unique<QHash<QString, QString>>();
        Provider().Execute(cSqlOrganisationTree, {}, [&](const QSqlQuery& q) {
            parents->insert(q.value(0).toString(), q.value(1).toString());
        });
        FParents = std::move(parents);
    }
    return *FParents;
}

bool TIVardenParameters::Matches(const TplPerObject& value, const TIContext& context, int* organisationDistance)
{
    const TDependencyMask mask(value.GetFieldText("DEPEN107"));
    if (!mask.IsValid())
        return false;
    int distance = 0;
    if (mask.Has(TDependencyMask::User)) {
        const QString user = value.GetFieldText("USERDEF1");
        if (user.isEmpty() || user != context.UserCode())
            return false;
    }
    if (mask.Has(TDependencyMask::Organisation)) {
        const QString type = value.GetFieldText("TIP__X31");
        const QString code = value.GetFieldText("SIFRAX31");
        if (code.isEmpty())
            return false;
        if (type == "U") {
            if (code != context.WorkingUnitCode())
                return false;
        } else if (type == "N") {
            // The unit lies under the node: walk up from the unit's own node.
            const auto& parents = OrganisationParents();
            QString node = context.WorkingUnitOrganisation();
            int steps = 1;
            bool found = false;
            for (; !node.isEmpty() && steps <= parents.size() + 1; ++steps) {
                if (node == code) {
                    found = true;
                    break;
                }
                node = parents.value(node);
            }
            if (!found)
                return false;
            distance = steps;
        } else {
            return false;
        }
    }
    if (mask.Has(TDependencyMask::Workstation) &&
        !SameIgnoringCase(value.GetFieldText("WKSID107"), context.Workstation()))
        return false;
    if (mask.Has(TDependencyMask::Application) &&
        !SameIgnoringCase(value.GetFieldText("APP__007"), context.Application()))
        return false;
    if (organisationDistance)
        *organisationDistance = distance;
    return true;
}

std::vector<TRankedValue> TIVardenParameters::RankParamValues(const QString& cls, const QString& attribute,
                                                              const TIContext& context)
{
    TPlBoList* values = ValuesOf(cls, attribute);
    std::vector<TRankedValue> ranked;
    for (int i = 0; i < values->Count(); ++i) {
        auto* v = static_cast<TboParamValue*>(values->Get(i));
        int distance = 0;
        if (Matches(*v, context, &distance))
            ranked.push_back({v, v->GetFieldText("DEPEN107"), distance});
    }
    // Greatest mask first; between equal masks the nearer organisation, then the older value.
    std::stable_sort(ranked.begin(), ranked.end(), [](const TRankedValue& a, const TRankedValue& b) {
        const int c = TDependencyMask::Compare(a.Mask, b.Mask);
        if (c != 0)
            return c > 0;
        if (a.OrganisationDistance != b.OrganisationDistance)
            return a.OrganisationDistance < b.OrganisationDistance;
        return a.Value->Key() < b.Value->Key();
    });
    return ranked;
}

TboParamValue* TIVardenParameters::GetBoParamValue(const QString& cls, const QString& attribute,
                                                   const TIContext& context)
{
    const auto ranked = RankParamValues(cls, attribute, context);
    return ranked.empty() ? nullptr : ranked.front().Value;
}

TIVardenParameters& IVardenParameters()
{
    return TQ77::Context().Service<TIVardenParameters>();
}
