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

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};
