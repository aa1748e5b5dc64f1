#pragma once
// Datoteka -> "Izvoz parametrov ..." and "Uvoz parametrov ...": the window's
// side of the transfer. The export writes the definitions the list shows; the
// import shows its plan, and writes only after "Uvozi" (and a confirmation of
// the warnings).
#include "ImportPlanDialog.h"
#include "TransferHost.h"

#include <QString>
#include <functional>

namespace Qor::Transfer {

class TTransferCommands {
public:
    explicit TTransferCommands(TTransferHost& host);

    void ExportShown();
    void Import();

    // How a file is chosen and the plan window shown (tests replace them).
    std::function<QString(QWidget* parent, bool saving)> ChooseFile;
    std::function<bool(TdlgImportPlan& dialog)> RunPlan;

    static QString ExportCaption() { return QStringLiteral("Izvoz parametrov ..."); }
    static QString ImportCaption() { return QStringLiteral("Uvoz parametrov ..."); }

private:
    TTransferHost& FHost;
};

namespace WindowTexts {
inline const QString cNoConnection = QStringLiteral("Baza ni povezana.");
inline const QString cNothingShown = QStringLiteral("Seznam ne kaže nobene definicije; ni kaj izvoziti.");
inline const QString cFileFilter = QStringLiteral("Izvoz parametrov (*.txt);;Vse datoteke (*)");
} // namespace WindowTexts

} // namespace Qor::Transfer
