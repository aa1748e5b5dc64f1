#pragma once
// What the editors need of the window: the lists of the list page, the
// pages, the bookmarks, the environment and the settings they read.
#include <QString>
#include <QStringList>

class QWidget;
class TPlBoList;
class TboParamDefinition;

// The settings the editors read (the window pushes them).
struct TEditorOptions {
    bool ParamDefinition_FillApplicationWithDefault = false;
    QString DefaultApplicationForNewDefinition;
    bool ParamValue_FillApplicationWithDefault = false;
    QString DefaultApplicationForNewValue;
    bool ParamValue_SelectOrgNodeForOrgType = false;
    bool ParamValue_USERDEF2_UppercaseOnly = false;
    bool ParamValue_USERDEF2_FromCatalog = false;
    bool ParamValue_ConfirmationDialog = false;
};

class TEditorHost {
public:
    virtual ~TEditorHost() = default;
    // The lists of the list page (nullptr while none was read).
    virtual TPlBoList* EditorDefinitionList() const = 0;
    virtual TPlBoList* EditorValueList() const = 0;
    virtual QWidget* DefinitionGrid() const = 0;
    virtual QWidget* ValueGrid() const = 0;
    // Focuses the grid and remembers the control that had the focus before it.
    virtual void FocusGridAndRemember(QWidget* grid) = 0;
    // Makes a page the active one: the list page or an editor's.
    virtual void ShowListPage() = 0;
    virtual void ShowEditorPage(QWidget* page) = 0;
    // The class picker's items ("vsi" first) and its refill with a class chosen.
    virtual QStringList ClassFilterItems() const = 0;
    virtual void FillClassFilter(const QString& classText) = 0;
    // Reads the definitions again (duplicate counts and the class picker follow).
    virtual void RefreshDefinitionList() = 0;
    // Re-reads the values of the current definition; the value cursor goes to the bookmark.
    virtual void DefinitionListDataChange() = 0;
    virtual qint32 ValueBookmark() const = 0;
    virtual void SetValueBookmark(qint32 SIFRA107) = 0;
    // Reloads the parameter service when an environment is set.
    virtual void ReloadParameterService() = 0;
    virtual const TEditorOptions& EditorOptions() const = 0;
};
