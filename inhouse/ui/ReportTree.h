#pragma once
// The report tree of the report dialog: every node carries its report key
// (image index, -1 for a pure group), its variant (selected index), a state
// index and a data value. The rules here work on the tree widget only.
#include <QString>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

struct TReportNodeData {
    int Depth = 0;       // 0 for a top-level group
    QString Text;
    int ImageIndex = -1; // the report key
    int SelectedIndex = 0;
    int StateIndex = -1;
    int Data = 0;
};

namespace ReportTree {
// Item data roles of the node values.
inline constexpr int cImageIndexRole = 0x0100 + 1;
inline constexpr int cSelectedIndexRole = 0x0100 + 2;
inline constexpr int cStateIndexRole = 0x0100 + 3;
inline constexpr int cDataRole = 0x0100 + 4;

// Replaces the tree's nodes by the rows, given in tree order with their depth.
void Build(QTreeWidget& tree, const std::vector<TReportNodeData>& rows);
TReportNodeData NodeData(const QTreeWidgetItem& item);
int Key(const QTreeWidgetItem* item);      // -1 for no item
int Variant(const QTreeWidgetItem* item);  // 0 for no item
int CountNodes(const QTreeWidget& tree);
// Removes the nodes with that key and variant (with their children); a
// variant of -1 stands for every variant. Returns how many nodes were removed.
int DeleteNodesWithImageIndex(QTreeWidget& tree, int imageIndex, int selectedIndex);
// Shows only the nodes whose text, with the texts of their groups, contains
// the words of the search text (ignoring case and accents; a word of five or
// more letters without its last letter, for the changing endings), with their
// ancestors expanded; an empty text shows every node. Returns the report node
// whose own text holds every word (the shortest such text, the first of
// equals), else the first that matches through its groups, or none.
QTreeWidgetItem* Filter(QTreeWidget& tree, const QString& text);
// True when the item and all its groups are shown (false for none).
bool Shown(const QTreeWidgetItem* item);
// The text folded for searching: lower case, without diacritics.
QString SearchFold(const QString& text);
} // namespace ReportTree
