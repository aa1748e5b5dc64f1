/*
 * Declares the parameters of the statistics reports and how each report fits into
 * TICommonReportSystem. The public fields hold the choices and have to be set before the rows are
 * read; CommonFields tells which shared parameters apply, SelectRows reads the rows and
 * AddParameterLines adds the report's own choices to its parameter lines. Classes in between hold
 * the fields or the row selection that several reports share, and the classes derived from them
 * add a name and whatever differs.
 */
#pragma once
// The report classes of the statistics reports with their parameter fields.
// Rows are read in ReportQueries.cpp from the osys tables.
#include "ReportSystem.h"

#include <array>

// Sick-leave lists: on a given day, by registration number, unfinished.
// The unit is the patient's (sick leaves carry none of their own).
class TISickLeaveList : public TICommonReportSystem {
public:
    // The three lists below do not override this, so a change to the selection reaches all of
    // them.
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
    // The three values are the kind of period, whether the unit applies and whether the performer
    // applies. Here the unit counts and the performer does not.
    TCommonFields CommonFields() const override { return {TCommonFields::Period, true, false}; }
};

// The list for one day: CommonFields replaces the base's Period with OnDay and keeps the unit. The
// other choices start switched off or empty.
class TISeznamStalez : public TISickLeaveList {
public:
    // The constant gives the name without an object, the virtual ClassName gives it through a base
    // pointer. Both use the one text, so they cannot drift apart; the other reports follow the
    // same pattern.
    static constexpr const char* cClassName = "TISeznamStalez";
    const char* ClassName() const override { return cClassName; }
    bool bOlderThanOneYear = false;
    QString sEmployer;
    bool bGroupByEmployment = false;
    bool bOrderByPatientName = false;
    TCommonFields CommonFields() const override { return {TCommonFields::OnDay, true, false}; }

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Only the name is new; the selection, the period and the unit are those of TISickLeaveList.
class TISeznamStalezPoRegistrskih : public TISickLeaveList {
public:
    static constexpr const char* cClassName = "TISeznamStalezPoRegistrskih";
    const char* ClassName() const override { return cClassName; }
};

// Differs from TISickLeaveList in its name and in asking for UpTo instead of Period.
class TISeznamStalezNedokoncan : public TISickLeaveList {
public:
    static constexpr const char* cClassName = "TISeznamStalezNedokoncan";
    const char* ClassName() const override { return cClassName; }
    TCommonFields CommonFields() const override { return {TCommonFields::UpTo, true, false}; }
};

// Risk-factor analyses: eleven flags choose the factors counted.
class TIRiskFactorAnalysis : public TICommonReportSystem {
public:
    // Sizes bFactors, so its valid indexes run from 0 to 10. Code that fills or reads the flags
    // has to agree on what each position means.
    static constexpr int cFactorCount = 11;
    // The empty braces set every flag to false, so a new report has no factor chosen until its
    // user sets some.
    std::array<bool, cFactorCount> bFactors{};
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
    TCommonFields CommonFields() const override { return {TCommonFields::Period, true, false}; }

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Rows, parameter lines and common fields all come from TIRiskFactorAnalysis, so a change there
// changes this report too.
class TIStatistikaPreventivaDejavniki : public TIRiskFactorAnalysis {
public:
    static constexpr const char* cClassName = "TIStatistikaPreventivaDejavniki";
    const char* ClassName() const override { return cClassName; }
};

// Inherits the eleven flags and the common fields but selects its own rows, so a change to the
// base's SelectRows does not by itself carry over to this report.
class TIDejavnikiTveganjaInObravnave : public TIRiskFactorAnalysis {
public:
    static constexpr const char* cClassName = "TIDejavnikiTveganjaInObravnave";
    const char* ClassName() const override { return cClassName; }
    bool bSplitByAgeIntervals = false;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

class TIPacientiPoVrstahUkrepov : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIPacientiPoVrstahUkrepov";
    const char* ClassName() const override { return cClassName; }
    // The order is held as a number and again as a text, with nothing here to tie the two
    // together. Code that changes one has to change the other.
    int iOrder = 0;
    QString sOrderCaption;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Gynaecology patients without a treatment, or with or without a service.
class TIGinekPacientkeBrezObravnave : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIGinekPacientkeBrezObravnave";
    const char* ClassName() const override { return cClassName; }
    // The years are texts, so a bound starts empty and needs no special number to mean that it is
    // not set.
    QString sBirthYearFrom;
    QString sBirthYearTo;
    int iOrder = 0;
    QString sOrderCaption;
    int iSex = 0;  // 0 both, 1 male, 2 female
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
    TCommonFields CommonFields() const override { return {TCommonFields::Period, true, false}; }

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Repeats the birth-year, order and sex fields of TIGinekPacientkeBrezObravnave without deriving
// from it. A change to the meaning of a shared field has to be made in both classes.
class TIGinekPacientkeBrezStoritev : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIGinekPacientkeBrezStoritev";
    const char* ClassName() const override { return cClassName; }
    QString sBirthYearFrom;
    QString sBirthYearTo;
    QString sServices;
    // Starts as true, unlike the other flags here, so a report left at its defaults looks for
    // patients with the service.
    bool bWithService = true;
    int iOrder = 0;
    QString sOrderCaption;
    int iSex = 0;  // 0 both, 1 male, 2 female
    QString sPostalCode;
    bool bRegisteredOnly = false;  // the performer is the patients' chosen doctor
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
    // The performer is printed with the choice of registered patients only.
    TCommonFields CommonFields() const override { return {TCommonFields::Period, true, false}; }

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Prevention lists share the period and performer texts.
class TIPreventionList : public TICommonReportSystem {
public:
    // These texts stand apart from the DateFrom and DateTo that report classes inherit; setting
    // one pair does not set the other.
    QString sPeriodStart;
    QString sPeriodEnd;
    QString sPerformer;
    // The performer is the list's own "Zdravnik" line.
    TCommonFields CommonFields() const override { return {TCommonFields::Period, true, false}; }

protected:
    // A list with more choices overrides this. The helper below takes the order text as an
    // argument because sOrderText is declared in three of the derived lists and not in this class.
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
    // The performer and the order text of a list.
    void AddOrderedListLines(std::vector<std::pair<QString, QString>>& lines, const QString& orderText) const;
};

class TIPoimenskiSeznamiDEjavnikovTveganja : public TIPreventionList {
public:
    static constexpr const char* cClassName = "TIPoimenskiSeznamiDEjavnikovTveganja";
    const char* ClassName() const override { return cClassName; }
    QString sOrderText;
    // Three separate flags, all false at the start. The class does not tie them to each other, so
    // whoever sets them has to keep the combination consistent.
    bool bWithExamination = false;
    bool bWithoutExamination = false;
    bool bBoth = false;
    int iListVariant = 0;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Adds the order text to the shared prevention fields and selects its own rows.
// TISeznamPacZaSekundarnoPreventivo is built the same way but does not share this selection.
class TIPacientiKiNisoVrniliAnkete : public TIPreventionList {
public:
    static constexpr const char* cClassName = "TIPacientiKiNisoVrniliAnkete";
    const char* ClassName() const override { return cClassName; }
    QString sOrderText;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Only the selection is its own; the parameter lines are those of TIPreventionList, so lines added
// there show up here as well.
class TIStatistikaDodatniIzpisiDejTveg : public TIPreventionList {
public:
    static constexpr const char* cClassName = "TIStatistikaDodatniIzpisiDejTveg";
    const char* ClassName() const override { return cClassName; }
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
};

class TISeznamPacZaSekundarnoPreventivo : public TIPreventionList {
public:
    static constexpr const char* cClassName = "TISeznamPacZaSekundarnoPreventivo";
    const char* ClassName() const override { return cClassName; }
    QString sOrderText;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Like TIStatistikaDodatniIzpisiDejTveg, it has no fields of its own and relies on the period and
// performer texts of TIPreventionList.
class TIAnalizeZaZdravnika : public TIPreventionList {
public:
    static constexpr const char* cClassName = "TIAnalizeZaZdravnika";
    const char* ClassName() const override { return cClassName; }
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
};

// Dental caries statistics (what the KEP preparation computed).
class TIKEP : public TICommonReportSystem {
public:
    static constexpr const char* cClassName = "TIKEP";
    const char* ClassName() const override { return cClassName; }
    QString sSchoolYear;
    QString sSchoolType;
    QString sSchool;
    QString sBranchSchool;
    QString sClass;
    int iContent = 0;  // 0 all, 1 permanent, 2 milk teeth
    QString sExaminationTypes;  // codes of PR150ZOB.VRSTA150; none: the prepared statistics
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;
    // The school year is the period; the unit and performer do not apply.
    TCommonFields CommonFields() const override { return {TCommonFields::NoPeriod, false, false}; }

protected:
    // CommonFields switches off the period, the unit and the performer, so the school choices
    // reach the parameter lines only through this override.
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// The treatment content code is one field shared by the reports that take it.
class TITreatmentContentReport : public TICommonReportSystem {
public:
    QString sTreatmentContent;  // P prevention, K cure; empty: both

protected:
    // An override in a derived report replaces this one, so it has to call it if the line for the
    // treatment content is to stay.
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};

// Takes the content code from TITreatmentContentReport and adds two independent flags, both off at
// the start. CommonFields is not overridden here or in that base, so the default of
// TICommonReportSystem applies.
class TIOpravljeniPregledi : public TITreatmentContentReport {
public:
    static constexpr const char* cClassName = "TIOpravljeniPregledi";
    const char* ClassName() const override { return cClassName; }
    bool bByAgeIntervals = false;
    bool bGroupByStatCode = false;
    TReportRows SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress) override;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override;
};
