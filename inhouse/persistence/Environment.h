#pragma once
// The global environment of the healthcare client: numbered system parameters
// (osys.KA009SYS), the rights check of the logged-in user, the application
// type and the context getter of the healthcare validation objects.
//
// A system parameter is a row per number; a multiple-values parameter has one
// row per named entry (KEY__009), a plain one the entry "". Values are read
// from the connected database of the global context at every call, so a
// changed parameter holds at once.
#include "Q77.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;
class TplDatabaseProvider;

// The text of one entry of a multiple-values parameter.
class TMultipleValues {
public:
    TMultipleValues() = default;
    explicit TMultipleValues(QString text) : FText(std::move(text)) {}
    const QString& GetAsString() const { return FText; }
    bool IsEmpty() const { return FText.isEmpty(); }

private:
    QString FText;
};

// True for the texts that stored Boolean parameters use for "yes":
// 1, T, TRUE, D, DA, Y, YES (any case, blanks around ignored).
bool SystemParamTextIsTrue(const QString& text);

class TIVardenEnvironmentContext {
public:
    using TProviderGetter = std::function<TplDatabaseProvider*()>;
    // The provider of the global context unless another getter is given.
    explicit TIVardenEnvironmentContext(TProviderGetter provider = {});

    // False when the parameter is missing or no database is connected.
    bool GetBoolParam(int number) const;
    // "" when the parameter is missing or no database is connected.
    QString GetStringParam(int number) const;
    // The entry of a multiple-values parameter; empty when it is missing.
    TMultipleValues GetMultipleValues(const QString& key, int number) const;

private:
    std::optional<QString> Read(int number, const QString& key) const;
    TProviderGetter FProvider;
};

class TIGlobalEnvironment {
public:
    TIVardenEnvironmentContext& GetContext() { return FContext; }

private:
    TIVardenEnvironmentContext FContext;
};
TIGlobalEnvironment& IGlobalEnvironment();

// Named rights of the logged-in user ("CanChangeDate"); rights are not tied to
// objects here, so the object may be none.
class TAuthManager {
public:
    bool HasObjectActionRight(const QObject* object, const QString& rightName) const;
};
TAuthManager& AuthManager();

// The kind of client the process is (0 for the healthcare client).
extern int aiApplicationType;

// The healthcare validation objects get their context through this getter
// whenever they need it, so they always see the current global context.
using TValidationContextGetter = std::function<TQ77Context&()>;
void InitializeHCOthersValidationObjects(TValidationContextGetter getter);
// The context the validation objects use; none before the initialisation.
TQ77Context* HCOthersValidationContext();
