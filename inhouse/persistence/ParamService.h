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

// One competing value and why it ranks where it does.
struct TRankedValue {
    TboParamValue* Value = nullptr;
    QString Mask;             // DEPEN107
    int OrganisationDistance = 0;  // 0 direct working unit or no organisation; n: node n levels up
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
    // Every value that matches the context, winner first.
    std::vector<TRankedValue> RankParamValues(const QString& cls, const QString& attribute, const TIContext& context);
    // Forgets what was read; the next questions read the stored data again.
    void Reload();

    // Whether a value with these columns holds in the context; the distance
    // of its organisation node when it does (see TRankedValue).
    bool Matches(const TplPerObject& value, const TIContext& context, int* organisationDistance);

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
