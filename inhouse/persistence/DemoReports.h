#pragma once
// The demo data of the statistics reports: patients with their details and
// groups, examinations, sick leaves, schools with classes and dental
// examinations, risk-factor questionnaires and the catalogues they use.
// Deterministic for a seed; dates lie between 2024-01-01 and 2026-12-15.
class TplDatabaseProvider;

namespace DemoData {
struct TReportSummary {
    int Patients = 0;
    int Groups = 0;
    int Examinations = 0;
    int SickLeaves = 0;
    int Questionnaires = 0;
    int Schools = 0;
    int Classes = 0;
    int DentalExaminations = 0;
};

// Fills the report tables of an ensured schema. Working units and users'
// short codes already in the database are used; without them a few are made.
// `patients` sets the size; the other tables grow with it.
TReportSummary FillReports(TplDatabaseProvider& provider, unsigned seed = 20261216, int patients = 2000);
} // namespace DemoData
