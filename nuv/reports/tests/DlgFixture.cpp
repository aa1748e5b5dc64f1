/*
 * Gives the tests a logged-in user and a created dialog, and finds tree nodes by the texts on
 * their path. Selecting goes through the same search, so a wrong path fails the test and leaves
 * the selection as it was.
 */
#include "DlgFixture.h"

#include "Login.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

TDlgReportFixture::TDlgReportFixture() : Dlg(new TdlgReportWELM())
{
    // Reports run only for a logged-in user.
    TLoginRecord user;
    user.UserName = QStringLiteral("ADMIN");
    user.LoggedIn = true;
    Login::SetCurrent(user);
    Dlg->DoFormCreate();
}

TDlgReportFixture::~TDlgReportFixture()
{
    Login::Logout();
}

// Goes down one level for each text and takes the first child that matches exactly; an empty path
// gives null without a failure.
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
