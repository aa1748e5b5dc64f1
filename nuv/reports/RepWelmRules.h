#pragma once
// The rules of the client's statistics dialog that need no widgets: its report
// tree, the pruning by configuration, which controls a selected report shows
// and hides, and which report class a node selects.
#include "ReportSystem.h"
#include "ReportTree.h"

#include <QString>
#include <utility>
#include <vector>

namespace RepWelm {

// The shipped report tree, in tree order.
const std::vector<TReportNodeData>& TreeRows();

// The configuration texts the pruning reads.
struct TPruneInput {
    QString Param710;         // string parameter 710
    QString Param683;         // string parameter 683
    QString Enabled1695;      // entry "Enabled" of multiple-values parameter 1695
    QString Enabled1725;      // entry "Enabled" of multiple-values parameter 1725
};
struct TNodeRemoval {
    int Key;
    int Variant;  // -1: every variant
    bool operator==(const TNodeRemoval&) const = default;
};
// The removals, in the order the rules are tested.
std::vector<TNodeRemoval> PruneRemovals(const TPruneInput& input);

// What selecting a node does to the dialog's own controls, in order.
struct TSelectionEffect {
    std::vector<std::pair<QString, bool>> Visibility;  // control name, visible
    bool CashRegisterPage = false;  // key 57 variant 1: the print options' second page
};
TSelectionEffect SelectionEffect(int key, int variant);

// The class a node selects: Inherited means the base dialog decides; otherwise
// Class is the class or none.
struct TClassChoice {
    bool Inherited = false;
    TReportClass Class = nullptr;
};
TClassChoice ReportClassFor(int key, int variant);

} // namespace RepWelm
