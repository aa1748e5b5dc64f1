#pragma once
// The print frame of the outpatient record: which patient's treatments to
// print, and whether all of them or only those of the period.
#include "ReportSystem.h"

#include <QWidget>

class QCheckBox;
class TICustomSifra;

class TfrPacObrPrint : public QWidget {
    Q_OBJECT
public:
    explicit TfrPacObrPrint(QWidget* parent = nullptr);
    TICustomSifra* siPacient;
    QCheckBox* cbVseObravnave;
};

// The outpatient record of one patient: the treatments with date, unit,
// performer, kind and service.
class TIAmbulantniZapisnik : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIAmbulantniZapisnik";
    const char* ClassName() const override { return cClassName; }
    QString sPatient;
    bool bAllTreatments = false;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
    // Every unit's and performer's treatments; all of them without a period.
    TCommonFields CommonFields() const override
    {
        return {bAllTreatments ? TCommonFields::NoPeriod : TCommonFields::Period, false, false};
    }

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};
