/*
 * Picks the stored value of a parameter that applies to a given user, working unit, workstation
 * and application. A TContextMatcher, built from one TIContext and the organisation tree, checks a
 * value's mask position by position, and ComparePrecedence orders the values that pass.
 * GetBoParamValue takes the front of RankParamValues, which works on lists cached per class and
 * attribute. ApplyingValuesOfAll bypasses those lists: it runs one query over the active rows and
 * keeps a running winner per context. Both paths share the matcher and the comparison, so a change
 * to either rule reaches both.
 */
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
// The active values with the columns the matching reads, for the one-pass
// ranking. Values whose user or organisation cannot be any of the contexts'
// are left to the engine: the two columns are compared exactly, so the
// narrowing never drops a value the matcher would take.
const char* const cSqlActiveValues =
    "select SIFRA107, CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007,\n"
    "  VAL1_107, CONT_107\n"
    "from osys.PR107PAR\n"
    "where STAT_107 = '1'\n"
    "  and (substr(DEPEN107, 1, 1) <> '1' or USERDEF1 in (%1))\n"
    "  and (substr(DEPEN107, 2, 1) <> '1' or SIFRAX31 in (%2))";

// ":P0, :P1, ..." for the texts, bound into binds; "null" for none.
QString InList(const QString& prefix, const QStringList& texts, std::vector<std::pair<QString, QVariant>>& binds)
{
    QStringList names;
    for (const QString& text : texts) {
        // The number is the count of names so far, so two texts under prefix U become :U0 and :U1.
        names << QString(":%1%2").arg(prefix).arg(names.size());
        binds.emplace_back(names.back(), text);
    }
    // "in (null)" is true for no row, so an empty list keeps the statement valid and leaves only
    // values whose mask does not ask for that column.
    return names.isEmpty() ? QString("null") : names.join(", ");
}
} // namespace

// ---- TIContext --------------------------------------------------------------

TIContext::TIContext(TContextGetter getter, const QString& userCode, TplPerObject* workingUnit,
                     const QString& workstation, const QString& application)
    : FGetter(std::move(getter)), FUserCode(userCode), FWorkingUnit(workingUnit), FWorkstation(workstation),
      FApplication(application)
{
    // The hold is registered under this object and given back under it in the destructor, which is
    // why contexts cannot be copied.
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
    // Without a working unit the code is empty, and an empty code matches no value of type "U".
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
    // A provider given at construction wins. Otherwise the context is asked on each call, so one
    // that is set later is picked up.
    if (FProvider)
        return *FProvider;
    if (FContext && FContext->DatabaseProvider())
        return *FContext->DatabaseProvider();
    throw EDatabaseError(QCoreApplication::translate("ParamService", "Povezave z bazo ni."));
}

void TIVardenParameters::Reload()
{
    // Gives back the hold that ValuesOf took on each list. Value pointers handed out by earlier
    // rankings must not be used after this.
    for (TPlBoList* list : std::as_const(FValues))
        list->ReleaseBy(this);
    FValues.clear();
    FParents.reset();
}

TPlBoList* TIVardenParameters::ValuesOf(const QString& cls, const QString& attribute)
{
    const QPair<QString, QString> key(cls, attribute);
    // A list without values is cached too, so asking again for a parameter that has none costs no
    // second query.
    auto it = FValues.constFind(key);
    if (it != FValues.constEnd())
        return it.value();
    TbpParamValue broker(Provider());
    broker.SetShowDeleted(false);
    // Passing this as the holder keeps the list alive after the local broker is gone, until Reload
    // releases it.
    TPlBoList* list = broker.SelectList(this, cWhereClassAttribute, {{":CLASS007", cls}, {":ATTR_007", attribute}},
                                        "SIFRA107");
    FValues.insert(key, list);
    return list;
}

const QHash<QString, QString>& TIVardenParameters::OrganisationParents()
{
    if (!FParents) {
        // The tree is filled in a local map and stored only when the query has finished. If the
        // query throws, FParents stays empty and the next call reads again.
        auto parents = std::make_unique<QHash<QString, QString>>();
        Provider().Execute(cSqlOrganisationTree, {}, [&](const QSqlQuery& q) {
            parents->insert(q.value(0).toString(), q.value(1).toString());
        });
        FParents = std::move(parents);
    }
    return *FParents;
}

TMatchResult TIVardenParameters::Match(const TplPerObject& value, const TIContext& context)
{
    // Builds a matcher, and so walks the organisation chain, for this one value. To test many
    // values, build one matcher and reuse it as RankParamValues does.
    return TContextMatcher(context, OrganisationParents()).Match(TValueDependency::Of(value));
}

bool TIVardenParameters::Matches(const TplPerObject& value, const TIContext& context, int* organisationDistance)
{
    const TMatchResult m = Match(value, context);
    if (!m.Applies())
        return false;
    // The distance is written only on a match; otherwise the caller's variable keeps its old
    // content.
    if (organisationDistance)
        *organisationDistance = m.OrganisationDistance;
    return true;
}

int TIVardenParameters::ComparePrecedence(const QString& maskA, int distanceA, qint64 keyA, const QString& maskB,
                                          int distanceB, qint64 keyB)
{
    // The sign is turned round because the greater mask must come first: "1000" ranks before
    // "0100" whatever the distances and keys are.
    if (const int c = TDependencyMask::Compare(maskA, maskB))
        return -c;
    // With equal masks, a value set on the working unit itself (0) precedes one on its own node
    // (1), and that one precedes a node higher up (2 or more).
    if (distanceA != distanceB)
        return distanceA < distanceB ? -1 : 1;
    // The keys are compared rather than subtracted, because a qint64 difference may not fit the
    // int result.
    return keyA < keyB ? -1 : (keyA > keyB ? 1 : 0);
}

std::vector<TRankedValue> TIVardenParameters::RankParamValues(const QString& cls, const QString& attribute,
                                                              const TIContext& context, TRankScope scope)
{
    TPlBoList* values = ValuesOf(cls, attribute);
    const TContextMatcher matcher(context, OrganisationParents());
    std::vector<TRankedValue> ranked;
    for (int i = 0; i < values->Count(); ++i) {
        auto* v = static_cast<TboParamValue*>(values->Get(i));
        const TMatchResult m = matcher.Match(TValueDependency::Of(*v));
        if (m.Applies() || scope == TRankScope::All)
            ranked.push_back({v, v->GetFieldText("DEPEN107"), m.OrganisationDistance, m.Applies(), m.MaskValid,
                              m.Positions});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const TRankedValue& a, const TRankedValue& b) {
        // Applying values go first regardless of mask, so under TRankScope::All a "0000" that
        // holds still precedes a "1100" that missed. Within each group the normal precedence
        // decides.
        if (a.Applies != b.Applies)
            return a.Applies;
        return ComparePrecedence(a.Mask, a.OrganisationDistance, a.Value->Key(), b.Mask, b.OrganisationDistance,
                                 b.Value->Key()) < 0;
    });
    return ranked;
}

std::vector<TParameterWinners> TIVardenParameters::ApplyingValuesOfAll(const std::vector<const TIContext*>& contexts)
{
    // Matchers stand in the order of the contexts, and the index c below ties a matcher to its
    // slot in Winners. The pointers must not be null.
    std::vector<TContextMatcher> matchers;
    for (const TIContext* c : contexts)
        matchers.emplace_back(*c, OrganisationParents());
    std::vector<TParameterWinners> result;
    QHash<QPair<QString, QString>, int> index;
    // One object is reused for the rows; each row overwrites all six fields before matching.
    TValueDependency d;
    QStringList users, organisations;
    for (const TContextMatcher& m : matchers) {
        users << m.User();
        organisations << m.OrganisationCodes();
    }
    // Contexts often share a user or part of the organisation chain, and each distinct code needs
    // only one placeholder.
    users.removeDuplicates();
    organisations.removeDuplicates();
    std::vector<std::pair<QString, QVariant>> binds;
    // The prefixes U and O keep the placeholder names of the two lists apart, since both go into
    // the same binds.
    const QString sql = QString(cSqlActiveValues).arg(InList("U", users, binds), InList("O", organisations, binds));
    Provider().Execute(sql, binds, [&](const QSqlQuery& q) {
        // Columns are read by position, so these numbers must follow the select list of
        // cSqlActiveValues.
        d.Mask = q.value(3).toString();
        d.User = q.value(4).toString();
        d.OrgType = q.value(5).toString();
        d.OrgCode = q.value(6).toString();
        d.Workstation = q.value(7).toString();
        d.Application = q.value(8).toString();
        const qint64 key = q.value(0).toLongLong();
        const QPair<QString, QString> parameter(q.value(1).toString(), q.value(2).toString());
        auto it = index.constFind(parameter);
        // The index holds positions, not pointers, because result may reallocate as it grows. A
        // parameter gets its entry with its first row, even if no context ends up with a winner;
        // one whose rows are all narrowed away by the query gets no entry.
        if (it == index.constEnd()) {
            it = index.insert(parameter, int(result.size()));
            result.push_back({parameter.first, parameter.second, std::vector<TApplyingValue>(matchers.size())});
        }
        std::vector<TApplyingValue>& winners = result[size_t(*it)].Winners;
        for (size_t c = 0; c < matchers.size(); ++c) {
            const TMatchResult m = matchers[c].Match(d);
            if (!m.Applies())
                continue;
            TApplyingValue& w = winners[c];
            // The row replaces the held value only when it ranks strictly before it, so the order
            // of rows does not matter. With key 12 and mask "0000" held, key 50 with "0000" is
            // skipped as newer, while key 40 with a matching "1000" takes over.
            if (w.IsSet() && ComparePrecedence(d.Mask, m.OrganisationDistance, key, w.Mask, w.OrganisationDistance,
                                               w.Key) >= 0)
                continue;
            w = {key, d.Mask, m.OrganisationDistance, q.value(9).toString(), q.value(10).toString()};
        }
    });
    return result;
}

// ---- TContextMatcher ----------------------------------------------------------

TValueDependency TValueDependency::Of(const TplPerObject& value)
{
    // The order must follow the fields of TValueDependency, which are filled by position.
    return {value.GetFieldText("DEPEN107"), value.GetFieldText("USERDEF1"), value.GetFieldText("TIP__X31"),
            value.GetFieldText("SIFRAX31"), value.GetFieldText("WKSID107"), value.GetFieldText("APP__007")};
}

TContextMatcher::TContextMatcher(const TIContext& context, const QHash<QString, QString>& parents)
    : FUser(context.UserCode()), FUnit(context.WorkingUnitCode()), FWorkstation(context.Workstation()),
      FWorkstationFolded(Slovenian::Fold(context.Workstation())), FApplication(context.Application()),
      FApplicationFolded(Slovenian::Fold(context.Application()))
{
    // The unit lies under its own node (1 level) and every node above it.
    QString node = context.WorkingUnitOrganisation();
    // For a unit under C, with C under B and B under A, this stores C=1, B=2, A=3. It ends at a
    // node without a parent, and the contains test also ends it if the tree loops back on itself.
    for (int steps = 1; !node.isEmpty() && !FNodeDistance.contains(node); ++steps) {
        FNodeDistance.insert(node, steps);
        node = parents.value(node);
    }
}

QStringList TContextMatcher::OrganisationCodes() const
{
    // Nodes and the unit code go into one list without their type, so the query may let through a
    // row of the wrong type; Match then checks the type.
    QStringList codes = FNodeDistance.keys();
    if (!FUnit.isEmpty())
        codes << FUnit;
    return codes;
}

bool TContextMatcher::SameIgnoringCase(const QString& valueText, const QString& contextText,
                                       const QString& contextFolded) const
{
    // An empty text on the value never matches, even when the context's text is empty as well.
    if (valueText.isEmpty())
        return false;
    return valueText == contextText || Slovenian::Fold(valueText) == contextFolded;
}

TMatchResult TContextMatcher::Match(const TValueDependency& v) const
{
    TMatchResult r;
    const TDependencyMask mask(v.Mask);
    r.MaskValid = mask.IsValid();
    // With an unreadable mask every position counts as missed, so the value never applies but can
    // still be listed under TRankScope::All.
    if (!r.MaskValid) {
        r.Positions.fill(TPositionMatch::Missed);
        return r;
    }
    // A position the mask leaves open is Free whatever the comparison gave, so the calls below may
    // compare unconditionally.
    auto set = [&](TDependencyMask::TPosition p, bool matched) {
        r.Positions[size_t(p)] = !mask.Has(p) ? TPositionMatch::Free
                                              : (matched ? TPositionMatch::Matched : TPositionMatch::Missed);
    };
    set(TDependencyMask::User, !v.User.isEmpty() && v.User == FUser);
    bool organisation = false;
    if (mask.Has(TDependencyMask::Organisation) && !v.OrgCode.isEmpty()) {
        // A match on the unit itself leaves the distance at 0, nearer than any node. A type other
        // than "U" or "N" leaves the position missed.
        if (v.OrgType == "U") {
            organisation = v.OrgCode == FUnit;
        } else if (v.OrgType == "N") {
            // The node matches if it is anywhere in the chain above the unit, and its level
            // becomes the distance used for ranking.
            const auto it = FNodeDistance.constFind(v.OrgCode);
            organisation = it != FNodeDistance.constEnd();
            if (organisation)
                r.OrganisationDistance = *it;
        }
    }
    set(TDependencyMask::Organisation, organisation);
    set(TDependencyMask::Workstation, SameIgnoringCase(v.Workstation, FWorkstation, FWorkstationFolded));
    set(TDependencyMask::Application, SameIgnoringCase(v.Application, FApplication, FApplicationFolded));
    return r;
}

TboParamValue* TIVardenParameters::GetBoParamValue(const QString& cls, const QString& attribute,
                                                   const TIContext& context)
{
    const auto ranked = RankParamValues(cls, attribute, context);
    return ranked.empty() ? nullptr : ranked.front().Value;
}

TIVardenParameters& IVardenParameters()
{
    // Created on the first call and kept by the context, so a held reference ends when the context
    // clears its services.
    return TQ77::Context().Service<TIVardenParameters>();
}
