// Datoteka -> export and import of parameters: the window makes the transfer's
// commands and answers what they ask of it.
#include "fMainQor.h"

#include "BoList.h"
#include "DataSets.h"
#include "TransferWindow.h"

// Makes the export and import commands on first use, with this window as the one they work for,
// and keeps them for later calls, so both actions share one object.
Qor::Transfer::TTransferCommands& TfmMainQOR::TransferCommands()
{
    if (!FTransferCommands)
        FTransferCommands = std::make_shared<Qor::Transfer::TTransferCommands>(*this);
    return *FTransferCommands;
}

void TfmMainQOR::acExportParametersExecute(QObject*)
{
    TransferCommands().ExportShown();
}

void TfmMainQOR::acImportParametersExecute(QObject*)
{
    TransferCommands().Import();
}

std::vector<std::pair<QString, QString>> TfmMainQOR::TransferShownDefinitions()
{
    std::vector<std::pair<QString, QString>> shown;
    TPlBoList* definitions = ParamDefinitionList();
    if (!definitions)
        return shown;
    // Columns are looked up once here, since CellText takes an index.
    const int cls = definitions->FieldIndex("CLASS007");
    const int attribute = definitions->FieldIndex("ATTR_007");
    // Rows go out in list order as class and attribute pairs; without a definition list the result
    // is empty.
    for (int i = 0; i < definitions->Count(); ++i)
        shown.emplace_back(definitions->CellText(i, cls), definitions->CellText(i, attribute));
    return shown;
}

void TfmMainQOR::TransferDone()
{
    ReloadParameterService();
    RefreshDefinitionList();
}
