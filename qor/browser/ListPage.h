#pragma once
// The list page: the class and attribute pickers, the definition list over
// the value list (one TListPane each) and the value preview. The window
// creates it on its first page and forwards its handlers to it; the critical
// filters that narrow the lists are the diagnostics banner's, read through the host.
#include "Colors.h"
#include "ListPane.h"
#include "ValuePreviewMemo.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class TDataSource;
class TIContext;
class TIDBMemo;
class TboParamDefinition;

// What the list page takes from the tool's settings.
struct TListPageOptions {
    bool ShowDeletedValues = false;
    TColor DeletedValuesColor = 8421504;
    bool TitleWedge = true;
    TColor TitleWedgeEndColor = 9228020;
    bool AutoLocateValueForComputer = false;
    // This computer's name: its value is the one the cursor goes to.
    QString ComputerName;
};

// The window's actions the page's buttons, grids and keys run.
struct TListPageActions {
    QAction* acEditDefinition = nullptr;
    QAction* acNewDefinition = nullptr;
    QAction* acDeleteDefinition = nullptr;
    QAction* acEditValue = nullptr;
    QAction* acNewValue = nullptr;
    QAction* acDeleteValue = nullptr;
    QAction* acDeleteAllValues = nullptr;
    QAction* acExit = nullptr;
};

// The critical filters' check boxes as the list queries read them.
struct TCriticalFilterChoice {
    bool PodvojeneDefinicije = false;
    bool PodvojeneVrednosti = false;
    bool BrisaneDefinicije = false;
    bool NekonsistentneVrednosti = false;
    // The values of the definition's class and attribute under another code too.
    bool ShowNonconsistentValues = false;
};

// What the page needs from the window.
class TListPageHost {
public:
    virtual ~TListPageHost() = default;
    // The chosen environment, or nullptr: the value that applies to it is marked.
    virtual const TIContext* ListContext() const = 0;
    // The critical filters as they are checked now.
    virtual TCriticalFilterChoice CriticalFilterChoice() const = 0;
};

class TListPage : public QObject, public TListPaneHost {
    Q_OBJECT
public:
    // The page's controls go on `page`. `definitionSource` is the definition
    // editor's data source (a click on a definition binds it).
    TListPage(TListPageHost& host, QWidget* page, const TListPageActions& actions, TDataSource* definitionSource);
    ~TListPage() override;

    // After the window's creation: starting states and first layout.
    void FormCreate();
    void SetOptions(const TListPageOptions& options);
    const TListPageOptions& Options() const { return FOptions; }
    // Ends the page's event handling and lets the lists go (the window is going).
    void Shutdown();
    void ReleaseLists();

    TListPane& Definitions() const { return *FDefinitions; }
    TListPane& Values() const { return *FValues; }
    TListPane* PaneOf(const QObject* box) const;
    TPlBoList* ParamDefinitionList() const { return FboParamDefinitionList; }
    TPlBoList* ParamValueList() const { return FboParamValueList; }
    TboParamDefinition* CurrParamDefinition() const { return FboCurrParamDefinition; }
    const QString& SIFRA107ForContext() const { return FSIFRA107ForContext; }
    qint32 bookmarkEditValue_SIFRA107() const { return FbookmarkEditValue_SIFRA107; }
    void SetbookmarkEditValue_SIFRA107(qint32 value) { FbookmarkEditValue_SIFRA107 = value; }
    int gbParamDefinitionList_Height() const { return FgbParamDefinitionList_Height; }
    int gbParamValueList_Height() const { return FgbParamValueList_Height; }

    // ---- Lists, filters, sorting (ListPageLists.cpp) ----
    void RefreshDefinitionList();
    void FillClassFilter(const QString& classText);
    void cbClass007Change();
    void lbFilterAttributeClick();
    void ApplyDefinitionFilter();
    void ApplyValueFilter();
    void ApplyPaneFilter(TListPane& pane) override;
    void dsParamDefinitionListDataChange(QObject* Sender);
    void RefreshValueList();
    void dsParamValueListDataChange();
    void sbExpandValuesFilterClick();
    // Shows or hides the value grid's definition columns, lines the value
    // filter boxes up again and re-reads the values.
    void ShowNonconsistentValueColumns(bool show);

    // ---- Cells, preview, splitters (ListPageView.cpp) ----
    void dbgParamDefinitionListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol, const TColumn& Column,
                                              TGridDrawState State);
    void dbgParamValueListDrawColumnCell(TIDBGrid* Sender, const QRect& Rect, int DataCol, const TColumn& Column,
                                         TGridDrawState State);
    void dbgParamDefinitionListCellClick();
    void UpdateValuePreview();
    void UpdatePreviewScrollBars();
    void cbValuePreviewWordWrapClick();
    bool splParamValuePreviewCanResize(int newPreviewHeight) const;
    void splParamValuePreviewMoved();
    void ArrangeValuePreview();
    void SetValuePreviewHeight(int height);
    void IFormResize();
    void splParamListMoved();
    // Ctrl+digit (Ctrl+keypad digit for the values) focuses a filter box,
    // Ctrl+R the class picker, Ctrl+T the attribute picker; true when taken.
    bool HandleShortcut(QKeyEvent* Key, bool filterShortcuts, bool pickerShortcuts);

    // ---- Controls, named as the form names them ----
    TDataSource* dsParamDefinitionList = nullptr;
    TDataSource* dsParamValueList = nullptr;
    // Pickers.
    QFrame* paFilter = nullptr;
    QGroupBox* gbFilter = nullptr;
    QLabel* lblRazred = nullptr;
    QComboBox* cbClass007 = nullptr;
    QLabel* lblAtribut = nullptr;
    QListWidget* lbFilterAttribute = nullptr;
    // The two lists.
    QSplitter* splParamList = nullptr;
    QGroupBox* gbParamDefinitionList = nullptr;
    TIVardenDBGrid* dbgParamDefinitionList = nullptr;
    QGroupBox* gbParamDescription_tsList = nullptr;
    TIDBMemo* dbmParamDescription_tsList = nullptr;
    QFrame* apDefinitionListControlButtons = nullptr;
    QPushButton* bbEditDefinition = nullptr;
    QPushButton* bbNewDefinition = nullptr;
    QPushButton* bbDeleteDefinition = nullptr;
    QGroupBox* gbParamValueList = nullptr;
    QToolButton* sbExpandValuesFilter = nullptr;
    QFrame* paValuesFilter = nullptr;
    QSplitter* splParamValuePreview = nullptr;
    TIVardenDBGrid* dbgParamValueList = nullptr;
    QFrame* paParamValuePreview = nullptr;
    QLabel* lblVrednost = nullptr;
    QLabel* lblValueLength = nullptr;
    TValuePreviewMemo* memoValuePreview = nullptr;
    QCheckBox* cbValuePreviewWordWrap = nullptr;
    QFrame* apValueListControlButtons = nullptr;
    QPushButton* bbEditValue = nullptr;
    QPushButton* bbNewValue = nullptr;
    QPushButton* bbDeleteValue = nullptr;
    QPushButton* bbDeleteAllValues = nullptr;
    QPushButton* bbExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (ListPageLayout.cpp).
    void BuildFilterPickers(QWidget* page);
    void BuildDefinitionListBox();
    void BuildValueListBox();
    void ApplyValuePreviewHeight();
    void LayOutValuePreview();
    void Connect();
    // Lists (ListPageLists.cpp).
    QString ValueListKey();
    void BindValueList();

    TListPageHost& FHost;
    TListPageActions FActions;
    TDataSource* FDefinitionSource = nullptr;
    TListPageOptions FOptions;
    TListPane* FDefinitions = nullptr;
    TListPane* FValues = nullptr;
    TPlBoList* FboParamDefinitionList = nullptr;
    TPlBoList* FboParamValueList = nullptr;
    TboParamDefinition* FboCurrParamDefinition = nullptr;
    QString FSIFRA107ForContext;
    qint32 FbookmarkEditValue_SIFRA107 = -1;
    qint32 FgbParamDefinitionList_Height = 0;
    qint32 FgbParamValueList_Height = 0;
    bool FShutdown = false;
    bool FResizing = false;
    int FPendingPreviewHeight = -1;
    QMetaObject::Connection FDefinitionListDataChange;
    QMetaObject::Connection FValueListDataChange;
    bool FHoldDefinitionDataChange = false;
    QString FValueListKey;  // what the value list was read for
};
