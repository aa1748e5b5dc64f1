#include "DlgFixture.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

TDlgReportFixture::TDlgReportFixture() : Dlg(new TdlgReportWELM())
{
    Dlg->DoFormCreate();
}

TDlgReportFixture::~TDlgReportFixture() = default;

QTreeWidgetItem* TDlgReportFixture::Node(const QStringList& path) const
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& text : path) {
        QTreeWidgetItem* next = nullptr;
        const int n = item ? item->childCount() : Dlg->tvPrintReport->topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem* c = item ? item->child(i) : Dlg->tvPrintReport->topLevelItem(i);
            if (c->text(0) == text)
                next = c;
        }
        if (!next) {
            ADD_FAILURE() << "no node " << path.join(" > ").toStdString();
            return nullptr;
        }
        item = next;
    }
    return item;
}

void TDlgReportFixture::Select(const QStringList& path)
{
    if (QTreeWidgetItem* node = Node(path))
        Dlg->SelectNode(node);
}
