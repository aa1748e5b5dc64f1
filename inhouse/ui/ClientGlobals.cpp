/*
 * Holds the client's global settings with their defaults and an ordered list of package
 * initialisers that InitBPLs walks.
 */
#include "ClientGlobals.h"

TDialogClass aiDlgReportClass;
bool aiDefaultParamMultipleInstance = true;
int aiPrintSupplyOrderBillTitleMode = 0;
bool aiMainFormOnTaskBar = true;

namespace {
struct TPackage {
    QString Name;
    TPackageInit Init;
};
std::vector<TPackage>& Packages()
{
    // Created on first use, so registrations made while other globals are being constructed find
    // it ready.
    static std::vector<TPackage> packages;
    return packages;
}
} // namespace

void RegisterPackageInit(const QString& package, TPackageInit init)
{
    Packages().push_back({package, std::move(init)});
}

void InitBPLs()
{
    // An initialiser must not register another package: push_back could move the vector during
    // this loop.
    for (const TPackage& p : Packages())
        if (p.Init)
            p.Init();
}

std::vector<QString> RegisteredPackages()
{
    std::vector<QString> names;
    for (const TPackage& p : Packages())
        names.push_back(p.Name);
    return names;
}

void ClearPackageInits()
{
    Packages().clear();
}
