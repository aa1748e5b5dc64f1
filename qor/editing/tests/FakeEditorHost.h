/*
 * Stands in for the host window with public fields: a test sets Grid, Classes or Options, hands
 * the object to an editor, and then reads what the editor left behind. Both lists are null, and
 * the calls that refresh lists, filters or the parameter service do nothing.
 */
#pragma once
// A window for the editors without lists: pages, bookmarks and options are
// recorded, so a test sees what an editor asked of its host.
#include "EditorHost.h"

#include <QStringList>
#include <QWidget>

class TFakeEditorHost : public TEditorHost {
public:
    TPlBoList* EditorDefinitionList() const override { return nullptr; }
    TPlBoList* EditorValueList() const override { return nullptr; }
    QWidget* DefinitionGrid() const override { return Grid; }
    QWidget* ValueGrid() const override { return Grid; }
    void FocusGridAndRemember(QWidget*) override {}
    // Clearing ShownPage lets a test tell the list page from an editor page; the counter also
    // shows repeated returns to it.
    void ShowListPage() override { ShownPage = nullptr; ++ListPageShown; }
    void ShowEditorPage(QWidget* page) override { ShownPage = page; }
    QStringList ClassFilterItems() const override { return Classes; }
    void FillClassFilter(const QString&) override {}
    void RefreshDefinitionList() override {}
    void DefinitionListDataChange() override {}
    qint32 ValueBookmark() const override { return Bookmark; }
    void SetValueBookmark(qint32 SIFRA107) override { Bookmark = SIFRA107; }
    void ReloadParameterService() override {}
    const TEditorOptions& EditorOptions() const override { return Options; }

    QWidget* Grid = nullptr;
    QWidget* ShownPage = nullptr;
    int ListPageShown = 0;
    QStringList Classes{"vsi"};
    // Differs from bookmark 0, so a test can see whether SetValueBookmark was called with a key
    // from 0 up.
    qint32 Bookmark = -1;
    TEditorOptions Options;
};
