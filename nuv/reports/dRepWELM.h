/*
 * Extends the base report dialog with pages of its own, whose controls are kept as plain member
 * pointers. BuildPages and BuildPages2 create the widgets and assign those pointers, so they have
 * to run before anything reads an entry. GetReportClassFromTreeIndex turns a tree node into a
 * report class, and FillReportData copies the page entries into the report object it is handed.
 * The two meet only through the concrete type of that object, which decides which entries are
 * checked and copied.
 */
#pragma once
// The client's statistics report dialog: its report tree, pruned by
// configuration, its own parameter pages, the rules that show and hide their
// controls, the outpatient-record print path, the KEP preparation, the code
// look-ups and the small list handlers; the report class of a node and the
// transfer of the entries into the report object.
#include "DlgReport.h"
#include "PacObrPrint.h"

#include <QPointer>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;
class TfrChooseSifrant;

class TdlgReportWELM : public TdlgReport {
    Q_OBJECT
public:
    explicit TdlgReportWELM(QWidget* parent = nullptr);

    // Throws EIError when an entry the report needs is missing. The base part has been transferred
    // by then, so a caller must not use the report after an exception.
    void FillReportData(TICommonReportSystem& report, int number) override;
    TReportClass GetReportClassFromTreeIndex(int imageIndex) override;

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void siGrupa101aIOnEditSifrant(QObject* Sender);
    void siGrupa101Exit(QObject* Sender);
    void tvPrintReportChange(QObject* Sender, QTreeWidgetItem* Node) override;
    void tsAmbZapisnikPacShow(QObject* Sender);
    void acPrintExecute(QObject* Sender) override;
    void btOKClick(QObject* Sender) override;
    void acPdfExecute(QObject* Sender) override;
    void acIzracunajKEPExecute(QObject* Sender);
    void cbOrder59Click(QObject* Sender);
    void siRazredaIOnEditSifrant(QObject* Sender);
    void siSolaaIOnEditSifrant(QObject* Sender);
    void cbPapStatDblClick(QObject* Sender);
    void cbStrStatDblClick(QObject* Sender);
    void cbPapStatSTATISTICDblClick(QObject* Sender);
    void cbStrStatSTATISTICDblClick(QObject* Sender);
    void bbUpClick(QObject* Sender);
    void bbDownClick(QObject* Sender);
    void siPodruznicaaIOnEditSifrant(QObject* Sender);
    // True when the key was consumed.
    bool seYearBornFromKeyDown(QObject* Sender, QKeyEvent* Key);
    void siPacientaIOnEditSifrant(QObject* Sender);

    // The result is null until a frame is assigned and again after the frame is destroyed, so test
    // it before use.
    TfrPacObrPrint* PrintFrame() const { return FPacObrPrint; }

    // Pages and their controls.
    QWidget* tsPacientiVGrupi;
    TICustomSifra* siGrupa101;
    TICustomSifra* siPlacnik;
    TICustomSifra* siActKat;
    QWidget* tsPacientiPoVrstahUkrepov;
    QWidget* tsGinekPacientiBrezObravnave;
    // At least one code is demanded from this frame, but only while it is not hidden in the
    // dialog.
    TfrChooseSifrant* frCSStoritve;
    QSpinBox* seLetnikOd;
    QSpinBox* seLetnikDo;
    // Both the index and the caption of the chosen entry go into the report, so reordering the
    // entries changes the meaning of the number.
    QComboBox* cbGinekOrder;
    QComboBox* cbGinekStoritev;
    QLabel* lbSex52;
    QComboBox* cbSex52;
    TICustomSifra* siSIFRA029;
    QLabel* lbForPacient;
    // Index 1 limits the report to registered patients and makes the performer a required entry
    // while the box is shown.
    QComboBox* cbAllPeformer;
    QWidget* tsDodatnoDejavnikiTveg;
    QGroupBox* rgPregled;
    // Holds the radio buttons of rgPregled under the ids 0 to 2; FillReportData reads the choice
    // here and not from the group box.
    QButtonGroup* rgPregledItems;
    QListWidget* clbTveganjeOrder1;
    QListWidget* clbTveganjeOrder2;
    QListWidget* clbTveganjeOrder3;
    QWidget* tsPacientiKiNisoVrniliAnkete;
    QCheckBox* cbOnlyReordered;
    QLabel* laUrejeno2;
    QListWidget* clbNisoVrniliOrder1;
    QListWidget* clbNisoVrniliOrder2;
    QListWidget* clbNisoVrniliOrder3;
    QWidget* tsStatistikaPreventiveVprasalniki;
    QWidget* tsPacZaSekundarnoPreventivo;
    QListWidget* clbSekundarnoOrder1;
    QListWidget* clbSekundarnoOrder2;
    QListWidget* clbSekundarnoOrder3;
    QWidget* tsAnalizeZaZdravnika;
    QWidget* paIztrzkiBlagajn;
    QCheckBox* cbPatients;
    QCheckBox* cbWithOperator;
    QWidget* tsAmbZapisnikPac;
    QWidget* tsPacientiTerapevta;
    QComboBox* cbVrsta59;
    QComboBox* cbOrder59;
    QCheckBox* cbPoimenskiSeznam;
    QWidget* tsObravnaveTerapevta;
    QCheckBox* cbDetails;
    TICustomSifra* siPacient;
    QWidget* tsStoritveTerapevta;
    QWidget* tsKEP;
    QSpinBox* seSolskoLeto;
    TICustomSifra* ssVrstaSole;
    TICustomSifra* siSola;
    TICustomSifra* siPodruznica;
    TICustomSifra* siRazred;
    QComboBox* cbVsebina;
    TfrChooseSifrant* frCSQ21;
    QPushButton* bbPriprava;
    // Belongs to the dialog, while bbPriprava belongs to the page and takes over only the action's
    // text.
    QAction* acIzracunajKEP;
    QWidget* tsJuxaAmb;
    QSpinBox* seYearBornFrom;
    QSpinBox* seYearBornTo;
    QWidget* paJUXAStatistic;
    QComboBox* cbObiskiPac;
    // This pair sits inside paJUXAStatistic. The pair below it offers the same rows directly on
    // the page, and the ticks of the two pairs are independent.
    QListWidget* cbPapStatSTATISTIC;
    QListWidget* cbStrStatSTATISTIC;
    QListWidget* cbPapStat;
    QListWidget* cbStrStat;
    QListWidget* lbOrderJuxa;
    QPushButton* bbUp;
    QPushButton* bbDown;
    QWidget* tsOpravljeniPregledi;
    TICustomSifra* isZ31;
    QCheckBox* cbPoStarInt;
    // Added to the base's pages.
    QCheckBox* cbOlderThanOneYear;
    QCheckBox* cbGroupZaposlitev;
    QCheckBox* cbSortPacient;
    TICustomSifra* siZaposlitev;
    QLabel* lZaposlitev;
    QCheckBox* cbRazbitoPoIntervalih;
    QCheckBox* cbHolesterol;
    QCheckBox* cbSladkor;
    QCheckBox* cbTelAktiv;
    QCheckBox* cbKajenje;
    QCheckBox* cbPitje;
    QCheckBox* cbDiabetik;
    QCheckBox* cbObremenjenost;

protected:
    // Qt calls this only for objects that have the dialog installed as their event filter;
    // returning true keeps the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPages();
    void BuildPages2();
    void ConnectHandlers();
    void Prune();
    static void InvertChecks(QListWidget* list);
    // The lists are read in the order given, so the caller passes the list for the first sort
    // level first.
    static QString OrderTextOf(std::initializer_list<QListWidget*> lists);

    // QPointer resets itself to null when the frame is deleted, for instance by its Qt parent, so
    // no stale address remains here.
    QPointer<TfrPacObrPrint> FPacObrPrint;
};

// Creates the dialog (the class installed as the statistics dialog).
TIDialogForm* CreateDlgReportWELM(QWidget* parent);
