#pragma once
// The parameter service: which value of a parameter applies in an environment.
// Among the active values of a class and attribute, those whose every "1"
// position matches the context compete; the greatest DEPEN107 in ordinal order
// wins, so the default value "0000" applies only when nothing more specific
// does. All candidates are ranked (winner first), so that a caller can show
// the whole precedence.
#include "BoList.h"
#include "BusinessObjects.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TQ77Context;

// An environment: user short code, working unit, workstation, application.
class TIContext {
public:
    using TContextGetter = std::function<TQ77Context&()>;
    // The context keeps its own hold on the working unit (may be nullptr).
    TIContext(TContextGetter getter, const QString& userCode, TplPerObject* workingUnit, const QString& workstation,
              const QString& application);
    ~TIContext();
    TIContext(const TIContext&) = delete;
    TIContext& operator=(const TIContext&) = delete;

    const QString& UserCode() const { return FUserCode; }
    TplPerObject* WorkingUnit() const { return FWorkingUnit; }
    QString WorkingUnitCode() const;            // SIFRA131
    QString WorkingUnitOrganisation() const;    // SIFRA031: the node the unit lies under
    const QString& Workstation() const { return FWorkstation; }
    const QString& Application() const { return FApplication; }
    TQ77Context* Context() const { return FGetter ? &FGetter() : nullptr; }

private:
    TContextGetter FGetter;
    QString FUserCode;
    TplPerObject* FWorkingUnit;
    QString FWorkstation;
    QString FApplication;
};

// How one position of a value's mask fared against a context.
enum class TPositionMatch {
    Free,     // the mask's position is "0": the value holds whatever the context has there
    Matched,  // "1" and the context has the value's user, unit, workstation or application
    Missed,   // "1" and the context has another (or none)
};

// The dependency columns of a value, as the matching reads them.
struct TValueDependency {
    QString Mask;         // DEPEN107
    QString User;         // USERDEF1
    QString OrgType;      // TIP__X31
    QString OrgCode;      // SIFRAX31
    QString Workstation;  // WKSID107
    QString Application;  // APP__007
    static TValueDependency Of(const TplPerObject& value);
};

// Whether a value holds in a context, position by position.
struct TMatchResult {
    bool MaskValid = false;
    std::array<TPositionMatch, 4> Positions{};  // user, organisation, workstation, application
    int OrganisationDistance = 0;               // see TRankedValue
    bool Applies() const
    {
        return MaskValid && std::none_of(Positions.begin(), Positions.end(),
                                         [](TPositionMatch m) { return m == TPositionMatch::Missed; });
    }
};

// One competing value and why it ranks where it does.
struct TRankedValue {
    TboParamValue* Value = nullptr;
    QString Mask;             // DEPEN107
    int OrganisationDistance = 0;  // 0 direct working unit or no organisation; n: node n levels up
    // Why: which positions matched; a value that does not apply ranks after every one that does.
    bool Applies = true;
    bool MaskValid = true;
    std::array<TPositionMatch, 4> Positions{};
};

// Which values a ranking lists.
enum class TRankScope {
    Applying,  // only the values that hold in the context
    All,       // every active value of the parameter, those that do not hold after the others
};

// The value of a parameter that applies in one context, as the one-pass
// ranking of every parameter gives it; Key -1 when none applies.
struct TApplyingValue {
    qint64 Key = -1;
    QString Mask;
    int OrganisationDistance = 0;
    QString FirstText;  // VAL1_107
    QString Continues;  // CONT_107
    bool IsSet() const { return Key >= 0; }
};
struct TParameterWinners {
    QString Class;
    QString Attribute;
    std::vector<TApplyingValue> Winners;  // one per context, in the order asked
};

// A context prepared for matching many values: its organisation chain and
// its case-folded texts are worked out once.
class TContextMatcher {
public:
    TContextMatcher(const TIContext& context, const QHash<QString, QString>& organisationParents);
    TMatchResult Match(const TValueDependency& value) const;
    // What a value's user or organisation code must be to match (exactly).
    const QString& User() const { return FUser; }
    QStringList OrganisationCodes() const;

private:
    bool SameIgnoringCase(const QString& valueText, const QString& contextText, const QString& contextFolded) const;
    QString FUser;
    QString FUnit;
    QString FWorkstation, FWorkstationFolded;
    QString FApplication, FApplicationFolded;
    QHash<QString, int> FNodeDistance;  // organisation node -> levels above the unit (1 its own node)
};

class TIVardenParameters {
public:
    explicit TIVardenParameters(TQ77Context& context);
    explicit TIVardenParameters(TplDatabaseProvider& provider);
    ~TIVardenParameters();
    TIVardenParameters(const TIVardenParameters&) = delete;
    TIVardenParameters& operator=(const TIVardenParameters&) = delete;

    // The logged-in user the service works for.
    void SetUser(const QString& userString) { FUser = userString; }
    const QString& User() const { return FUser; }

    // The value that applies, or nullptr. The service owns it until Reload.
    TboParamValue* GetBoParamValue(const QString& cls, const QString& attribute, const TIContext& context);
    // Every value that matches the context, winner first; with TRankScope::All
    // the values that do not match follow, each with the positions that missed.
    std::vector<TRankedValue> RankParamValues(const QString& cls, const QString& attribute, const TIContext& context,
                                              TRankScope scope = TRankScope::Applying);
    // The applying value of every parameter in each context, in one pass over
    // the stored active values (not through the cache); parameters in no
    // particular order.
    std::vector<TParameterWinners> ApplyingValuesOfAll(const std::vector<const TIContext*>& contexts);
    // The precedence: <0 when the first value ranks before the second. The
    // greater mask first, between equal masks the nearer organisation, then the older value.
    static int ComparePrecedence(const QString& maskA, int distanceA, qint64 keyA, const QString& maskB, int distanceB,
                                 qint64 keyB);
    // Forgets what was read; the next questions read the stored data again.
    void Reload();

    // Whether a value with these columns holds in the context; the distance
    // of its organisation node when it does (see TRankedValue).
    bool Matches(const TplPerObject& value, const TIContext& context, int* organisationDistance);
    // The same, position by position.
    TMatchResult Match(const TplPerObject& value, const TIContext& context);

private:
    TplDatabaseProvider& Provider() const;
    TPlBoList* ValuesOf(const QString& cls, const QString& attribute);
    const QHash<QString, QString>& OrganisationParents();

    TQ77Context* FContext = nullptr;
    TplDatabaseProvider* FProvider = nullptr;
    QString FUser;
    QHash<QPair<QString, QString>, TPlBoList*> FValues;
    std::unique_ptr<QHash<QString, QString>> FParents;
};

// The process-wide service on TQ77::Context().
TIVardenParameters& IVardenParameters();
