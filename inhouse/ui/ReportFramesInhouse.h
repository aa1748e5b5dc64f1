#pragma once
// The in-house report frames a client uses or builds on: basic services (7),
// visits and patients (92) and the consumption by warehouse (443).
#include "ReportFrameBases.h"

class QGroupBox;

class TfrReportWithImageIndex007 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 7;
    explicit TfrReportWithImageIndex007(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;

    // The two option panels whose tab order a client may change.
    QGroupBox* paStoritve;
    QGroupBox* paIzpis;
    QCheckBox* cbPoIzvajalcih;
    QCheckBox* cbSamoSkupaj;
};

class TfrReportWithImageIndex092 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 92;
    explicit TfrReportWithImageIndex092(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    // Writes the options into a visits report.
    void DoFillReportData(TICommonReportSystem& report) override;

    virtual void cbUnitClick(QObject* Sender);
    virtual void cbActorClick(QObject* Sender) { (void)Sender; }
    virtual void cbShortPrintClick(QObject* Sender) { (void)Sender; }

    QCheckBox* cbUnit;
    QCheckBox* cbActor;
    QCheckBox* cbShortPrint;
    QCheckBox* cbDiagnoze;
    QCheckBox* cbDejavnosti;
};

class TfrReportWithImageIndex443 : public TfrBaseReportServicePointActor {
    Q_OBJECT
public:
    static constexpr int cCode = 443;
    explicit TfrReportWithImageIndex443(QWidget* parent = nullptr);
    int GetCode() const override { return cCode; }
    TReportClass GetReportClass(int variant) const override;
    void DoFillReportData(TICommonReportSystem& report) override;

    TICustomSifra* siSkladisce;
};

// The frames the in-house package registers itself (7, 92); frame 443 is
// registered by the client that offers it.
std::vector<TReportFrameClass> InhouseReportFrameClasses();
// Registers them; a client's registration for the same key replaces one.
void RegisterInhouseReportFrames();
