/*
 * Gives each main-window test a demo database, a settings file in a temporary folder and a modal
 * runner that answers the login dialog. A database is built on the first request for its engine
 * and kept in a global test environment until the run ends, so tests of one engine share it. SetUp
 * prepares the alias file, the data module and the message recorder but no window; that takes a
 * later call of CreateWindow, which TAdminWindowTest makes itself. TearDown takes everything apart
 * in a fixed order, the window first.
 */
#include "MainWindowFixture.h"

#include "DBGrid.h"
#include "DataSource.h"
#include "DemoData.h"
#include "FormLogon.h"
#include "Login.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <map>

namespace {
class TDemoDatabases : public ::testing::Environment {
public:
    TTestDatabase& Get(TDbEngine engine)
    {
        // Indexing adds an empty pointer for an engine not asked for before; only then is the
        // database built and filled.
        auto& db = FDatabases[engine];
        if (!db) {
            db = std::make_unique<TTestDatabase>(engine);
            db->FillDemo(cDemoPassword);
            db->CloseProvider();
        }
        return *db;
    }
    void TearDown() override { FDatabases.clear(); }

private:
    std::map<TDbEngine, std::unique_ptr<TTestDatabase>> FDatabases;
};

// GoogleTest takes ownership of the environment, so this pointer is never deleted here.
// Registering during static initialisation puts it in place before the tests run.
TDemoDatabases* gDatabases = static_cast<TDemoDatabases*>(::testing::AddGlobalTestEnvironment(new TDemoDatabases));

void WriteNuvIni(const QString& path, TConnectionAlias alias)
{
    // The alias is a copy, so the database keeps its own name. The name written must equal
    // AliasName().
    alias.Name = "TEST";
    TNuvIni::WriteAlias(path, alias);
}
} // namespace

TTestDatabase& DemoDatabase(TDbEngine engine)
{
    return gDatabases->Get(engine);
}

QString TMainWindowTest::ShownDatabaseName() const
{
    if (GetParam() == TDbEngine::SQLite)
        return AliasName();
    const TConnectionAlias& a = Database().Alias();
    return QString("%1:%2/%3").arg(a.Host).arg(a.Port).arg(a.Database);
}

void TMainWindowTest::SetUp()
{
    if (GetParam() == TDbEngine::PostgreSQL && !PostgresConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured";
    ASSERT_TRUE(FDir.isValid());
    const QString ini = FDir.filePath("NUV.INI");
    // Each test keeps its settings file to itself.
    FPreviousSettingsFile = qgetenv("QOR_SETTINGS_FILE");
    qputenv("QOR_SETTINGS_FILE", FDir.filePath("QOR.ini").toUtf8());
    WriteNuvIni(ini, Database().Alias());
    FDataModule = std::make_unique<TdmDatabase>();
    FDataModule->SetIniPath(ini);
    FResponder = std::make_unique<TMessageResponderGuard>([this](const TMessageRequest& request) {
        FMessages.push_back(request);
        return ModalResultOf(request.EffectiveDefault());
    });
}

void TMainWindowTest::TearDown()
{
    // The window goes while the data module it works on and the responder for its messages still
    // exist.
    FWindow.reset();
    SetModalDialogRunner(nullptr);
    FResponder.reset();
    FDataModule.reset();
    Login::Logout();
    qputenv("QOR_SETTINGS_FILE", FPreviousSettingsFile);
}

void TMainWindowTest::InstallLoginRunner(const QString& user, const QStringList& passwords)
{
    // User and passwords are captured by value because the runner is called after this function
    // has returned. A dialog other than the logon is cancelled.
    SetModalDialogRunner([user, passwords](TIDialogForm& dialog) {
        auto* logon = dynamic_cast<TFormLogon*>(&dialog);
        if (!logon) {
            dialog.reject();
            return;
        }
        for (const QString& password : passwords) {
            logon->edUserName->setText(user);
            logon->edPassword->setText(password);
            if (logon->TryLogin())
                return;
        }
        logon->reject();
    });
}

void TMainWindowTest::CreateWindow(const QString& user, const QStringList& passwords)
{
    InstallLoginRunner(user, passwords);
    FWindow = ICreateForm<TfmMainQOR>();
    SetModalDialogRunner(nullptr);
    WatchGridModels();
    FWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    QApplication::processEvents();
}

void TMainWindowTest::WatchGridModels()
{
    for (const char* name : {"dbgParamDefinitionList", "dbgParamValueList"}) {
        auto* grid = FWindow->findChild<TIDBGrid*>(name);
        ASSERT_NE(grid, nullptr) << name;
        // A rebound grid shows a new model: it gets a tester of its own.
        auto watch = [grid, window = FWindow.get(), last = QPointer<QAbstractItemModel>()]() mutable {
            if (grid->model() && grid->model() != last) {
                last = grid->model();
                new QAbstractItemModelTester(last, QAbstractItemModelTester::FailureReportingMode::Fatal, window);
            }
        };
        watch();
        // The connected copy is made after the first call and already knows the current model, so
        // that model gets no second tester. With the window as context the connection ends with
        // it.
        QObject::connect(grid->DataSource(), &TDataSource::DataChange, FWindow.get(), watch);
    }
}

bool TMainWindowTest::LoginAgain(const QString& user, const QStringList& passwords)
{
    InstallLoginRunner(user, passwords);
    FWindow->Prijavauporabnika1->trigger();
    SetModalDialogRunner(nullptr);
    QApplication::processEvents();
    return ILoginInfo().LoggedIn;
}

int TMainWindowTest::StatementsWith(const QString& fragment)
{
    int count = 0;
    for (const TStatementRecord& record : Provider().Monitor().Records())
        if (record.Sql.contains(fragment, Qt::CaseInsensitive))
            ++count;
    return count;
}

void TAdminWindowTest::SetUp()
{
    TMainWindowTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be checked again
    // before a window is created.
    if (IsSkipped())
        return;
    CreateWindow(QString::fromLatin1(DemoData::cAdminUser), {cDemoPassword});
    ASSERT_NE(W().ParamDefinitionList(), nullptr);
}
