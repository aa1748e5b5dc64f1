#pragma once
// The database data module: reads the connection aliases, connects, and hands
// the provider to the global context. One instance, "dmDatabase", is created
// before a program's main window.
#include "DatabaseProvider.h"
#include "NuvIni.h"

#include <QObject>
#include <memory>
#include <optional>

class TdmDatabase : public QObject {
    Q_OBJECT
public:
    explicit TdmDatabase(QObject* parent = nullptr);
    ~TdmDatabase() override;

    // The aliases of NUV.INI; reading is deferred to the first call so that a
    // missing file is reported where the user can see it (the login dialog).
    const TNuvIni& Ini();
    void SetIniPath(const QString& path);
    QString IniPath() const { return FIniPath; }

    // Opens the alias and creates or upgrades the schema; raises EIError.
    // Never creates a data file (see RequireDataFile) and never touches a
    // SQLite file without our schema. ReadOnly writes nothing on either
    // engine: the schema must be there already.
    void Connect(const QString& alias, TOpenMode mode = TOpenMode::Existing);
    // Raises EConfigError, naming the alias and the path, when a SQLite
    // alias's data file is missing or empty.
    static void RequireDataFile(const TConnectionAlias& alias);
    void Disconnect();
    bool Connected() const { return FProvider != nullptr; }

    TplDatabaseProvider* Provider() const { return FProvider.get(); }
    // The database component the main form logs in against, and the security
    // database: both are the one connection here.
    TplDatabaseProvider* MainDatabase() const { return FProvider.get(); }
    TplDatabaseProvider* GetSecureDatabase() const { return FProvider.get(); }
    // The name of the connected database (status bar, diagnostics heading).
    QString DatabaseName() const;

    // Initialises the parameter service for the logged-in user.
    void InitParam(const QString& userString, bool reload);
    QString ParamUser() const { return FParamUser; }

Q_SIGNALS:
    void ConnectionChanged();

private:
    QString FIniPath;
    std::optional<TNuvIni> FIni;
    std::unique_ptr<TplDatabaseProvider> FProvider;
    QString FParamUser;
};

// The process-wide data module (nullptr before it is created).
extern TdmDatabase* dmDatabase;
