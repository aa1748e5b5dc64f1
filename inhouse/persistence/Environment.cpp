/*
 * Reads system parameters with one query per call and gives shared access to the rights check and
 * the validation context. The parameter getters go through Read(), which returns an empty optional
 * when there is no database or no row, and they turn that into false or an empty text. The shared
 * objects are local statics, made on first use, so they do not depend on the order of static
 * initialisation.
 */
#include "Environment.h"

#include "DatabaseProvider.h"
#include "Login.h"

#include <QSqlQuery>

int aiApplicationType = 0;

namespace {
const char* const cSqlParam =
    "select VALUE009 from osys.KA009SYS where SIFRA009 = :N and KEY__009 = :K";

TValidationContextGetter& ValidationGetter()
{
    static TValidationContextGetter getter;
    return getter;
}
} // namespace

bool SystemParamTextIsTrue(const QString& text)
{
    static const QStringList yes{"1", "T", "TRUE", "D", "DA", "Y", "YES"};
    return yes.contains(text.trimmed().toUpper());
}

TIVardenEnvironmentContext::TIVardenEnvironmentContext(TProviderGetter provider) : FProvider(std::move(provider))
{
    // The default getter asks the global context at each read, so a provider set there later is
    // picked up.
    if (!FProvider)
        FProvider = [] { return TQ77::Context().DatabaseProvider(); };
}

std::optional<QString> TIVardenEnvironmentContext::Read(int number, const QString& key) const
{
    TplDatabaseProvider* provider = FProvider();
    if (!provider)
        return std::nullopt;
    std::optional<QString> value;
    // A plain parameter's entry is '' (a null text would bind as null).
    provider->Execute(cSqlParam, {{":N", number}, {":K", key.isNull() ? QStringLiteral("") : key}},
                      [&](const QSqlQuery& q) { value = q.value(0).toString(); });
    return value;
}

bool TIVardenEnvironmentContext::GetBoolParam(int number) const
{
    return SystemParamTextIsTrue(Read(number, QString()).value_or(QString()));
}

QString TIVardenEnvironmentContext::GetStringParam(int number) const
{
    return Read(number, QString()).value_or(QString());
}

TMultipleValues TIVardenEnvironmentContext::GetMultipleValues(const QString& key, int number) const
{
    return TMultipleValues(Read(number, key).value_or(QString()));
}

TIGlobalEnvironment& IGlobalEnvironment()
{
    static TIGlobalEnvironment environment;
    return environment;
}

// The object is ignored; the name alone decides.
bool TAuthManager::HasObjectActionRight(const QObject* object, const QString& rightName) const
{
    return Login::HasObjectActionRight(rightName);
}

TAuthManager& AuthManager()
{
    static TAuthManager manager;
    return manager;
}

void InitializeHCOthersValidationObjects(TValidationContextGetter getter)
{
    ValidationGetter() = std::move(getter);
}

// The getter runs anew at each request. The result is null until a non-empty getter has been set.
TQ77Context* HCOthersValidationContext()
{
    return ValidationGetter() ? &ValidationGetter()() : nullptr;
}
