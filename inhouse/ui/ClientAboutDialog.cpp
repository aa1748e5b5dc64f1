/*
 * Extends the common about box by overriding TechnicalInfo, which takes the base's rows and puts
 * the client's own among them.
 */
#include "ClientAboutDialog.h"

#include "ClientMainForm.h"
#include "CommandLine.h"
#include "UISettings.h"

#include <QCoreApplication>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TdlgNUVAboutDialog", text); }
} // namespace

TdlgNUVAboutDialog::TdlgNUVAboutDialog(QWidget* parent) : TdlgAboutCool(parent)
{
    setObjectName("dlgNUVAboutDialog");
}

std::vector<std::pair<QString, QString>> TdlgNUVAboutDialog::TechnicalInfo() const
{
    std::vector<std::pair<QString, QString>> rows = TdlgAboutCool::TechnicalInfo();
    const std::vector<std::pair<QString, QString>> client{
        {Tr("Aplikacija"), TIUISettings::GetAppName()},
        {Tr("Opis"), TIUISettings::GetAppDesc()},
        {Tr("Šifra programa"), ISystemParameters().GetProgram()},
        {Tr("Tip aplikacije"), fmMainNUV ? fmMainNUV->aiPodporaInfo.ApplicationType : QString()},
    };
    // The client's rows go in after the base's first two. With five base rows they start at index
    // 2; with only one, min gives 1 and they are appended.
    rows.insert(rows.begin() + std::min<size_t>(2, rows.size()), client.begin(), client.end());
    return rows;
}
