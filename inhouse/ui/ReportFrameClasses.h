#pragma once
// The report classes that report frames choose, with their parameter fields.
// Lists a frame hands to a report stay the frame's: the report keeps a weak
// reference, so a report that outlives its frame finds nothing instead of a
// freed list.
#include "ReportClasses.h"

#include <QStringList>
#include <memory>

class TPlBoList;

// Age-interval bounds of the visits report, with the memo lines they came from.
struct TAgeIntervalBounds {
    QStringList Bounds;
    QStringList MemoLines;
};

// Basic service reports (key 7).
class TIStoritveOsnovni : public TICommonReportSystem {
public:
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
};
#define QOR_REPORT_CLASS(Name, Base)                                   \
    class Name : public Base {                                        \
    public:                                                           \
        static constexpr const char* cClassName = #Name;              \
        const char* ClassName() const override { return cClassName; } \
    }
QOR_REPORT_CLASS(TIStoritveOsnovniSQLReport, TIStoritveOsnovni);
QOR_REPORT_CLASS(TIStoritveOsnovniPoObracunskemObdobju, TIStoritveOsnovni);
QOR_REPORT_CLASS(TIStoritveOsnovniZEvidencnimZneskom, TIStoritveOsnovni);
QOR_REPORT_CLASS(TIStoritveOsnovniPoKontih, TIStoritveOsnovni);
QOR_REPORT_CLASS(TIPrintMamographie, TIStoritveOsnovni);

// Visits and patients (key 92): the in-house options and the age-interval bounds.
class TIObiskiInPacienti : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIObiskiInPacienti";
    const char* ClassName() const override { return cClassName; }
    bool bByUnit = false;
    bool bByActor = false;
    bool bShortPrint = false;
    bool bByDiagnosis = false;
    std::weak_ptr<const TAgeIntervalBounds> AgeIntervalBounds;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};
QOR_REPORT_CLASS(TIObiskiInPacientiPoObcinah, TIObiskiInPacienti);
QOR_REPORT_CLASS(TIPoimenskoObiskiInPacientiWELM, TIObiskiInPacienti);
QOR_REPORT_CLASS(TIPoimenskoObiskiInPacientiShortPrintWELM, TIObiskiInPacienti);
QOR_REPORT_CLASS(TIPoimenskoObiskiInPacientiPoObcinahWELM, TIObiskiInPacienti);

// Patients by chart (key 81).
class TIPoKartonih : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIPoKartonih";
    const char* ClassName() const override { return cClassName; }
    QString sChartStatus;
    std::weak_ptr<TPlBoList> AgeIntervals;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Patients by patient group (key 82).
class TIPoGrupahPacientov : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIPoGrupahPacientov";
    const char* ClassName() const override { return cClassName; }
    QString sPatientGroup;
    int iOrder = 0;
    QString sOrderCaption;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Sick leaves with their days in the period (key 212).
class TISeznamStalezStDniVObdobju : public TISickLeaveList {
public:
    static constexpr const char* cClassName = "TISeznamStalezStDniVObdobju";
    const char* ClassName() const override { return cClassName; }
    QString sPayerType;
    QString sAbsenceReason;
    int iWorkingTimeType = 0;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Home care by kind of patient (key 227).
class TIHomeCareForKindOfPatient : public TITreatmentContentReport {
public:
    static constexpr const char* cClassName = "TIHomeCareForKindOfPatient";
    const char* ClassName() const override { return cClassName; }
};

// Diagnoses by gender (key 241).
class TIDiagnoseByGender : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIDiagnoseByGender";
    const char* ClassName() const override { return cClassName; }
    bool bGroupByUnitActor = true;
    QString sDiagnosisType;
    QString sDiagnosisMeaning;
    QString sDiagnosisValidity;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Consumption of medicines and material by warehouse (key 443).
class TIPorabaZdravilInMaterialaPoSkladiscih : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIPorabaZdravilInMaterialaPoSkladiscih";
    const char* ClassName() const override { return cClassName; }
    QString sWarehouse;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};
#undef QOR_REPORT_CLASS
