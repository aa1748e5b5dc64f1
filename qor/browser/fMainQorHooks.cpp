// Operations of the window that the lists, the editors, the diagnostics and
// the settings fill in. Until their work is done they do nothing, or only the
// least the window needs to be usable (the first listing of definitions).
#include "fMainQor.h"

#include "Brokers.h"
#include "DataModule.h"
#include "DBGrid.h"
#include "DataSource.h"
#include "ErrorDisplay.h"
#include "ListQueries.h"
#include "Login.h"
#include "MessageDlg.h"
#include "ParamService.h"
#include "Q77.h"
#include "SqlMonitor.h"
#include "SettingsStore.h"
#include "dQorAboutDialog.h"
#include "dSettingsQor.h"

#include <QApplication>
#include <QFrame>
#include <QStyle>
#include <QToolButton>

// ---- Settings (record and QOR.ini) ----

QString TfmMainQOR::SettingsFilePath()
{
    const QString file = qEnvironmentVariable("QOR_SETTINGS_FILE");
    return file.isEmpty() ? DefaultSettingsFilePath() : file;
}

// The record and the five history strings of this computer's section; a
// missing file or key gives the defaults.
void TfmMainQOR::Settings_Load()
{
    const TSettingsData data = TSettingsStore(SettingsFilePath()).Load();
    FSettingsQOR = data.settings;
    FFilterPopups->BuildAllFilterPopups(data.mru);
}

// Rewrites only this computer's section; a file that cannot be written gives
// one warning and the settings stay in memory. The histories are the popups'.
void TfmMainQOR::Settings_Save()
{
    TSettingsData data;
    data.settings = FSettingsQOR;
    data.mru = FFilterPopups->AllMRUStrings();
    static bool warned = false;
    TSettingsStore store(SettingsFilePath());
    store.SetWarningSink([](const QString& message) {
        if (!warned)
            IMessageDlg(message, mtWarning, mbOK, 0);
        warned = true;
    });
    if (store.Save(data))
        warned = false;
}

void TfmMainQOR::miNastavitveQORClick(QObject*)
{
    ShowSettingsDialog(this, FSettingsQOR,
                       {[this] { Settings_Save(); }, [this] { Settings_Apply(); },
                        [this] {
                            dbgParamDefinitionList->viewport()->update();
                            dbgParamValueList->viewport()->update();
                        }});
}


// ---- Diagnostics ----

void TfmMainQOR::RunConsistencyDiagnostics()
{
}

// ---- Lists ----

void TfmMainQOR::ReleaseLists()
{
    QObject::disconnect(FDefinitionListDataChange);
    QObject::disconnect(FValueListDataChange);
    dsParamDefinitionList->SetDataSet(static_cast<IDataSetView*>(nullptr));
    dsParamValueList->SetDataSet(static_cast<IDataSetView*>(nullptr));
    FboCurrParamDefinition = nullptr;
    if (FboParamDefinitionList)
        FboParamDefinitionList->ReleaseBy(this);
    FboParamDefinitionList = nullptr;
    if (FboParamValueList)
        FboParamValueList->ReleaseBy(this);
    FboParamValueList = nullptr;
}

// ---- Editors ----

void TfmMainQOR::acDeleteDefinitionExecute(QObject* Sender)
{
}

void TfmMainQOR::acDeleteValueExecute(QObject* Sender)
{
}

void TfmMainQOR::acCancelDefinitionExecute(QObject* Sender)
{
}

void TfmMainQOR::acCancelValueExecute(QObject* Sender)
{
}

// ---- Environment context ----

TIContext* TfmMainQOR::ShowContextDialog(TIContext* context)
{
    return context;
}

void TfmMainQOR::FreeContext()
{
    delete FContext;
    FContext = nullptr;
}

QString TfmMainQOR::ContextDisplayText() const
{
    if (!FContext)
        return NoContextText();
    const QString unitName = FContext->WorkingUnit() ? FContext->WorkingUnit()->GetFieldText("NAME_131") : QString();
    return QStringList{FContext->UserCode(), unitName, FContext->Workstation(), FContext->Application()}.join(", ");
}

// ---- Tools ----

// The statements of the connection the whole program works on.
void TfmMainQOR::acSQLMonitorExecute(QObject* Sender)
{
    TplDatabaseProvider* provider = TQ77::Context().DatabaseProvider();
    if (!provider) {
        IMessageDlg("Baza ni povezana.", mtWarning, mbOK, 0);
        return;
    }
    ShowSQLMonitor(provider, true);
}

// ---- Services of the login ----

void TfmMainQOR::InitParameterService()
{
    if (TdmDatabase* dataModule = MainDatabase())
        dataModule->InitParam(ILoginInfo().UserString(), true);
    CatalogueProperties();
}

void TfmMainQOR::CatalogueProperties()
{
}

void TfmMainQOR::SetAboutDialogClass()
{
    IAboutDialog1->SetDialogClass(CreateQorAboutDialog);
}
