/*
 * Holds the program's database connection: opens an alias from the ini file, has the schema
 * checked or brought up, and lends the provider to the shared TQ77 context. Listeners learn of
 * each change through ConnectionChanged.
 */
#include "DataModule.h"

#include "IErrors.h"
#include "ParamService.h"
#include "Q77.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TdmDatabase* dmDatabase = nullptr;

TdmDatabase::TdmDatabase(QObject* parent) : QObject(parent), FIniPath(TNuvIni::DefaultPath())
{
    setObjectName("dmDatabase");
    // The first instance becomes dmDatabase; a later one does not replace it, and the destructor
    // clears the pointer only for its own instance.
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
    // Loaded at first use and kept. SetIniPath drops it, which ends the life of references
    // returned earlier.
    if (!FIni)
        FIni = TNuvIni::Load(FIniPath);
    return *FIni;
}

void TdmDatabase::SetIniPath(const QString& path)
{
    FIniPath = path;
    FIni.reset();
}

void TdmDatabase::RequireDataFile(const TConnectionAlias& alias)
{
    if (alias.Engine != TDbEngine::SQLite)
        return;
    // SQLite would create a missing file, and the schema step would fill an
    // empty one, so a mistyped File= would end as a new empty database.
    const QFileInfo file(alias.File);
    const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.exists())
        throw EConfigError(QCoreApplication::translate("DataModule", "Datoteke baze za alias \"%1\" ni: %2")
                               .arg(alias.Name, path));
    if (file.isFile() && file.size() == 0)
        throw EConfigError(QCoreApplication::translate("DataModule", "Datoteka baze za alias \"%1\" je prazna: %2")
                               .arg(alias.Name, path));
}

void TdmDatabase::Connect(const QString& alias, TOpenMode mode)
{
    const TConnectionAlias a = Ini().Alias(alias);
    RequireDataFile(a);
    // Creating belongs to the explicit commands, never to opening an alias.
    if (mode == TOpenMode::Create)
        mode = TOpenMode::Existing;
    // The new provider stays local until its schema step has passed, so an exception up to there
    // frees it and leaves the present connection in place.
    auto provider = std::make_unique<TplDatabaseProvider>(a, mode);
    if (mode == TOpenMode::ReadOnly)
        Schema::RequireReadable(*provider);
    else
        Schema::Ensure(*provider);
    // With a connection open this emits ConnectionChanged too, so listeners hear twice: first
    // without a provider, then with the new one.
    Disconnect();
    FProvider = std::move(provider);
    TQ77::Context().SetDatabaseProvider(FProvider.get());
    Q_EMIT ConnectionChanged();
}

void TdmDatabase::Disconnect()
{
    if (!FProvider)
        return;
    // The context has only a raw pointer, so services and pointer are cleared while the provider
    // still exists.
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
    // The user is set first, so that a reload already runs with it.
    service.SetUser(userString);
    if (reload)
        service.Reload();
}
