#include "DataModule.h"

#include "IErrors.h"
#include "ParamService.h"
#include "Q77.h"
#include "Schema.h"

TdmDatabase* dmDatabase = nullptr;

TdmDatabase::TdmDatabase(QObject* parent) : QObject(parent), FIniPath(TNuvIni::DefaultPath())
{
    setObjectName("dmDatabase");
    if (!dmDatabase)
        dmDatabase = this;
}

TdmDatabase::~TdmDatabase()
{
    Disconnect();
    if (dmDatabase == this)
        dmDatabase = nullptr;
}

const TNuvIni& TdmDatabase::Ini()
{
    if (!FIni)
        FIni = TNuvIni::Load(FIniPath);
    return *FIni;
}

void TdmDatabase::SetIniPath(const QString& path)
{
    FIniPath = path;
    FIni.reset();
}

void TdmDatabase::Connect(const QString& alias)
{
    const TConnectionAlias a = Ini().Alias(alias);
    auto provider = std::make_unique<TplDatabaseProvider>(a);
    Schema::Ensure(*provider);
    Disconnect();
    FProvider = std::move(provider);
    TQ77::Context().SetDatabaseProvider(FProvider.get());
    Q_EMIT ConnectionChanged();
}

void TdmDatabase::Disconnect()
{
    if (!FProvider)
        return;
    TQ77::Context().ClearServices();
    if (TQ77::Context().DatabaseProvider() == FProvider.get())
        TQ77::Context().SetDatabaseProvider(nullptr);
    FProvider.reset();
    FParamUser.clear();
    Q_EMIT ConnectionChanged();
}

QString TdmDatabase::DatabaseName() const
{
    return FProvider ? FProvider->DatabaseName() : QString();
}

void TdmDatabase::InitParam(const QString& userString, bool reload)
{
    FParamUser = userString;
    TIVardenParameters& service = IVardenParameters();
    service.SetUser(userString);
    if (reload)
        service.Reload();
}
