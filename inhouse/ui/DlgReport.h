#pragma once
// The report dialog base: the report tree with its search box, the common
// parameter fields (period, working unit, performer), the parameter pages and
// registered frames of the selected report, the print options and the
// preview, print and PDF paths. A client's dialog fills the tree, adds its
// pages and overrides the class choice and the parameter transfer.
#include "BaseForms.h"
#include "ReportSystem.h"

#include <QPointer>
#include <map>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TReportDocument;
class QTreeWidget;
class QTreeWidgetItem;
class TICustomSifra;
class TfrBaseReportFrame;

enum class TReportOutput { Preview, Print, Pdf };

// Where finished documents go. Unless a handler is set, the preview dialog,
// the print dialog or a file dialog for the PDF file is shown.
using TReportOutputHandler = std::function<void(const TICommonReportSystem& report, const TReportDocument& document,
                                                TReportOutput output)>;
class TReportOutputGuard {
public:
    explicit TReportOutputGuard(TReportOutputHandler handler);
    ~TReportOutputGuard();
    TReportOutputGuard(const TReportOutputGuard&) = delete;
    TReportOutputGuard& operator=(const TReportOutputGuard&) = delete;

private:
    TReportOutputHandler FPrevious;
};

class TdlgReport : public TIDialogForm {
    Q_OBJECT
public:
    explicit TdlgReport(QWidget* parent = nullptr);
    ~TdlgReport() override;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;

    // Prepares the tree for use: expands nothing, selects the first report.
    virtual void ActivateTreeView();
    int DeleteNodesWithImageIndex(int imageIndex, int selectedIndex);
    virtual void tvPrintReportChange(QObject* Sender, QTreeWidgetItem* Node);
    void EnablePrint(bool enabled);
    bool PrintEnabled() const;
    virtual void acPrintExecute(QObject* Sender);
    virtual void btOKClick(QObject* Sender);
    virtual void acPdfExecute(QObject* Sender);
    // The outpatient record: printed (true) or previewed (false).
    virtual void PrintZapisnik(bool print);
    // The outpatient record onto any output (its PDF is the document of its preview).
    bool ProduceZapisnik(TReportOutput output);
    virtual void FillReportData(TICommonReportSystem& report, int number);
    virtual TReportClass GetReportClassFromTreeIndex(int imageIndex);

    // The selected node's key and variant (-1 and 0 without a selection).
    int SelectedKey() const;
    int SelectedVariant() const;
    QTreeWidgetItem* SelectedNode() const;
    // Selects the node (and runs the selection change).
    void SelectNode(QTreeWidgetItem* node);

    // Builds and fills the selected report, reads its rows and hands the document on.
    // False when nothing was produced (no class, a failed check, cancelled).
    bool RunReport(TReportOutput output);
    // The page of a key; none when the key has no page.
    QWidget* PageOfKey(int key) const;
    QWidget* CurrentPage() const;

    // Controls.
    QLineEdit* edSearch;
    QTreeWidget* tvPrintReport;
    QLineEdit* DatumOd;
    QLineEdit* DatumDo;
    TICustomSifra* siEnota;
    TICustomSifra* siIzvajalec;
    QStackedWidget* pcReport;
    QTabWidget* pcPrint;
    QPushButton* btOK;
    QPushButton* btPrint;
    QPushButton* btPdf;
    QPushButton* btClose;
    QAction* acPrint;
    QAction* acPdf;
    // Base pages: none chosen, sick leaves (11), risk-factor analysis (49),
    // risk-factor measurements (44).
    QWidget* tsEmpty;
    QWidget* tsSezStalez;
    QWidget* tsAnalizaDejavnikov;
    QWidget* tsDejavnikiTveganja;
    QCheckBox* cbAnalizaIndex;
    QCheckBox* cbAnalizaSis;
    QCheckBox* cbAnalizaDis;
    QCheckBox* cbAnalizaTveg;
    QComboBox* cbVrsta44;
    // Print options: copies and orientation; the cash-register page.
    QWidget* tsPrintOptions;
    QWidget* tsBlagajna;
    QCheckBox* cbLandscape;
    QCheckBox* cbBlagajnaPoDnevih;
    QCheckBox* cbBlagajnaPoBlagajnah;
    QCheckBox* cbBlagajnaStorno;
    QCheckBox* cbBlagajnaPredracuni;

protected:
    // Reports read patient data: raises EIError when nobody is logged in.
    static void RequireLogin();
    // Adds a page for a key (its image index).
    void AddPage(QWidget* page, int key);
    // Shows or hides a control together with its label in a form layout.
    static void SetControlVisible(QWidget* control, bool visible);
    // A page with a vertical layout, ready for controls.
    QWidget* NewPage(const QString& name, int key);
    TfrBaseReportFrame* FrameOfKey(int key);
    // Shared click handler of the base's check boxes (kept for pages that use it).
    void cbLetnikRojstvaClick(QObject* Sender) { (void)Sender; }
    void seLetoChange(QObject* Sender) { (void)Sender; }

private:
    void BuildLayout();
    void ShowPageFor(QTreeWidgetItem* node);
    bool Produce(TICommonReportSystem& report, TReportOutput output);

    std::map<int, QPointer<TfrBaseReportFrame>> FFrames;
};
