#pragma once
// The client's string table and the texts that make up its identity.
#include <QString>

enum : int {
    sIzberiteEnoto = 65520,
    sIzberiteZdravnika = 65521,
    sVnesiteObdobje = 65522,
    sVnesiteStoritev = 65523,
    sNisteIzbraliGrupe = 65524,
    sAppName = 65525,
    sAppDesc = 65526,
};

// The text of a string-table entry; "" for an identifier the table lacks.
QString LoadResString(int id);

namespace NuvIdentity {
inline const QString cTitle = QStringLiteral("WELM 77");           // application title, product name
inline const QString cProgramCode = QStringLiteral("NUV");
inline constexpr int cApplicationType = 0;
inline const QString cApplicationTypeText = QStringLiteral("WELM77");
inline const QString cDefTableOwner = QStringLiteral("OSYS.");
inline constexpr int cSupplyOrderBillTitleMode = 3;
inline const QString cTaskBarSwitch = QStringLiteral("MAINFORMONTASKBAROFF");
inline const QString cVersion = QStringLiteral(QOR_VERSION_TEXT);  // 17.22.128.0702
inline const QString cCompanyName = QStringLiteral("Qorvant d.o.o.");
inline const QString cExecutable = QStringLiteral("nuv");
} // namespace NuvIdentity
