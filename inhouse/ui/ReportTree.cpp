#include "ReportTree.h"

#include <QTreeWidget>
#include <functional>

namespace ReportTree {

void Build(QTreeWidget& tree, const std::vector<TReportNodeData>& rows)
{
    tree.clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const TReportNodeData& row : rows) {
        parents.resize(size_t(row.Depth));
        auto* item = parents.empty() ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, row.Text);
        // The tree is narrow beside the parameter pages: a long name reads whole in its tooltip.
        item->setToolTip(0, row.Text);
        item->setData(0, cImageIndexRole, row.ImageIndex);
        item->setData(0, cSelectedIndexRole, row.SelectedIndex);
        item->setData(0, cStateIndexRole, row.StateIndex);
        item->setData(0, cDataRole, row.Data);
        parents.push_back(item);
    }
}

TReportNodeData NodeData(const QTreeWidgetItem& item)
{
    TReportNodeData d;
    for (const QTreeWidgetItem* p = item.parent(); p; p = p->parent())
        ++d.Depth;
    d.Text = item.text(0);
    d.ImageIndex = item.data(0, cImageIndexRole).toInt();
    d.SelectedIndex = item.data(0, cSelectedIndexRole).toInt();
    d.StateIndex = item.data(0, cStateIndexRole).toInt();
    d.Data = item.data(0, cDataRole).toInt();
    return d;
}

int Key(const QTreeWidgetItem* item)
{
    return item ? item->data(0, cImageIndexRole).toInt() : -1;
}

int Variant(const QTreeWidgetItem* item)
{
    return item ? item->data(0, cSelectedIndexRole).toInt() : 0;
}

namespace {
void ForEach(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& f)
{
    f(item);
    for (int i = 0; i < item->childCount(); ++i)
        ForEach(item->child(i), f);
}

int CountBelow(const QTreeWidgetItem* item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += CountBelow(item->child(i));
    return n;
}
} // namespace

int CountNodes(const QTreeWidget& tree)
{
    int n = 0;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        n += CountBelow(tree.topLevelItem(i));
    return n;
}

int DeleteNodesWithImageIndex(QTreeWidget& tree, int imageIndex, int selectedIndex)
{
    std::vector<QTreeWidgetItem*> doomed;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        ForEach(tree.topLevelItem(i), [&](QTreeWidgetItem* item) {
            if (Key(item) == imageIndex && (selectedIndex == -1 || Variant(item) == selectedIndex))
                doomed.push_back(item);
        });
    int removed = 0;
    // Children come after their parents: delete from the end so that no
    // deleted parent's child is touched again.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        removed += CountBelow(*it);
        delete *it;
    }
    return removed;
}

QString SearchFold(const QString& text)
{
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded;
}

namespace {
bool HoldsEvery(const QString& text, const QStringList& words)
{
    for (const QString& w : words)
        if (!text.contains(w))
            return false;
    return !words.isEmpty();
}

// The report nodes found: the one with the shortest own text that holds every
// word, and the first that matches only with the texts of its groups.
struct TFirstMatches {
    QTreeWidgetItem* Own = nullptr;
    QTreeWidgetItem* ThroughGroups = nullptr;
};

// A node matches when every word is in its text or in a text of its groups,
// so "staleži dan" finds "Na določen dan" under "Pacienti v staležu". Shows
// the item when it or a descendant matches; returns whether it is shown.
bool FilterItem(QTreeWidgetItem* item, const QString& path, const QStringList& words, TFirstMatches& first)
{
    const QString own = SearchFold(item->text(0));
    const QString text = path + QLatin1Char(' ') + own;
    const bool matches = HoldsEvery(text, words);
    if (matches && item->childCount() == 0) {
        // Of the nodes named by the words the closest, the shortest name, wins.
        if (HoldsEvery(own, words)) {
            if (!first.Own || own.size() < SearchFold(first.Own->text(0)).size())
                first.Own = item;
        } else if (!first.ThroughGroups) {
            first.ThroughGroups = item;
        }
    }
    bool childShown = false;
    for (int i = 0; i < item->childCount(); ++i)
        childShown = FilterItem(item->child(i), text, words, first) || childShown;
    const bool shown = words.isEmpty() || matches || childShown;
    item->setHidden(!shown);
    if (!words.isEmpty())
        item->setExpanded(childShown);
    return shown;
}
} // namespace

QTreeWidgetItem* Filter(QTreeWidget& tree, const QString& text)
{
    QStringList words = SearchFold(text).split(' ', Qt::SkipEmptyParts);
    // Slovenian words change their ending ("staleži", "staležu"): a longer
    // word is looked for without its last letter.
    for (QString& w : words)
        if (w.size() >= 5)
            w.chop(1);
    TFirstMatches first;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        FilterItem(tree.topLevelItem(i), QString(), words, first);
    if (words.isEmpty())
        tree.collapseAll();
    // A node named by the words goes before one found through its groups.
    return first.Own ? first.Own : first.ThroughGroups;
}

bool Shown(const QTreeWidgetItem* item)
{
    for (const QTreeWidgetItem* i = item; i; i = i->parent())
        if (i->isHidden())
            return false;
    return item != nullptr;
}

} // namespace ReportTree
