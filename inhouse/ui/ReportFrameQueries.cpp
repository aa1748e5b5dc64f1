// Rows and parameter lines of the report classes that report frames choose.
#include "ReportFrameClasses.h"

#include "BoList.h"
#include "DatabaseProvider.h"
#include "IErrors.h"
#include "ReportTexts.h"

#include <QDate>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <map>

namespace {

using TBinds = std::vector<std::pair<QString, QVariant>>;

// The period as stored ("yyyy-MM-dd"); "" for a text that is no date, so the
// query finds nothing rather than everything.
QVariant StoredDate(const QString& display)
{
    // Trims first and accepts only the full day.month.year form, so " 05.03.2024 " becomes
    // "2024-03-05". In that form text order equals date order, which the "between" in
    // cPeriodUnitWhere relies on.
    const QDate d = QDate::fromString(display.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("");
}

// Replaces a null string before it is bound. A null QString would reach the database as SQL NULL,
// and since a comparison with NULL is never true, the unit and performer conditions would drop
// every row.
QVariant Bound(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// Runs the query and copies each record's fields as text, in select order. The captions are not
// checked against the query, so they must be given in the same order and number as the selected
// columns.
TReportRows Read(TplDatabaseProvider& provider, const QStringList& columns, const QString& sql, const TBinds& binds,
                 const TReportProgress& progress)
{
    TReportRows rows{columns, {}};
    provider.Execute(sql, binds, [&](const QSqlQuery& q) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        rows.Rows.push_back(std::move(row));
    });
    // Progress is called once, after the last record, with done equal to total. A cancel therefore
    // takes effect only when the whole result has been read, and the rows are then dropped by the
    // exception.
    if (progress && !progress(int(rows.Rows.size()), int(rows.Rows.size())))
        throw EReportCancelled();
    return rows;
}

// Supplies exactly the four names that cPeriodUnitWhere uses. Change the two together, or a query
// is left with a placeholder that has no value.
TBinds PeriodUnitBinds(const TICommonReportSystem& r)
{
    return {{":OD", StoredDate(r.DateFrom)}, {":DO", StoredDate(r.DateTo)}, {":UNIT", Bound(r.UnitCode)},
            {":ACTOR", Bound(r.PerformerCode)}};
}

// The table that holds these columns must have the alias e in the query this is appended to. Both
// ends of the period are included, and a unit or performer that was not chosen switches its own
// condition off.
const char* const cPeriodUnitWhere = " where e.DATUM231 between :OD and :DO and (:UNIT = '' or e.SIFRA131 = :UNIT)"
                                     " and (:ACTOR = '' or e.IZVAJ231 = :ACTOR)";

} // namespace

// One row per STOR_231 value with its number of records: three records of one value and one of
// another give two rows, 3 and 1. Values without a record in the period do not appear.
TReportRows TIStoritveOsnovni::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    return Read(provider, {"Storitev", "Število"},
                QStringLiteral("select e.STOR_231, count(*) from osys.PR231PRE e") + cPeriodUnitWhere +
                    " group by e.STOR_231 order by e.STOR_231",
                PeriodUnitBinds(*this), progress);
}

namespace {
// The ascending age bounds of the visits report (texts that are no age above 0 drop out).
QList<int> AgeBounds(const std::weak_ptr<const TAgeIntervalBounds>& bounds)
{
    // Bounds "18", " 6", "x" and "18" give 6, 18: toInt returns 0 for a text that is no number, so
    // the test for above 0 drops it, and contains drops the repeat. If the shared bounds are
    // already gone, the list is empty and the caller groups without ages.
    QList<int> ages;
    if (const auto b = bounds.lock())
        for (const QString& text : b->Bounds)
            if (const int age = text.trimmed().toInt(); age > 0 && !ages.contains(age))
                ages << age;
    std::sort(ages.begin(), ages.end());
    return ages;
}
} // namespace

// Reads single visits and groups them here instead of in SQL, because the key depends on the
// options and on an age worked out per visit. A choice by diagnosis is refused before the query
// runs.
TReportRows TIObiskiInPacienti::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    if (bByDiagnosis)
        throw EIError(QStringLiteral("Obiski nimajo zapisanih diagnoz: izpisa po diagnozah ni mogoče pripraviti."));
    const QList<int> bounds = AgeBounds(AgeIntervalBounds);
    // Each row's group: the unit and performer when chosen, then the age band
    // or (in the long print) the patient.
    struct TGroup {
        QStringList Texts;
        QSet<QString> Patients;
        int Visits = 0;
    };
    // The map keeps its keys sorted, and this alone orders the printed rows: by unit and performer
    // where chosen, then by band or patient code.
    std::map<QStringList, TGroup> groups;
    // The inner join leaves out visits whose patient has no KR101SOC record. The left join keeps
    // those without a PA101PAC record, with an empty birth date.
    provider.Execute(QStringLiteral("select e.SIFRA131, e.IZVAJ231, e.SIFRA101, s.NAME_101, e.DATUM231, p.ROJD_101"
                                    " from osys.PR231PRE e join osys.KR101SOC s on s.SIFRA101 = e.SIFRA101"
                                    " left join osys.PA101PAC p on p.SIFRA101 = e.SIFRA101") +
                         cPeriodUnitWhere,
                     PeriodUnitBinds(*this), [&](const QSqlQuery& q) {
                         // key decides which group a visit belongs to and where it sorts; texts is
                         // what the row prints. They start equal and part at the band or patient.
                         QStringList key, texts;
                         if (bByUnit)
                             key << q.value(0).toString();
                         if (bByActor)
                             key << q.value(1).toString();
                         texts = key;
                         if (!bounds.isEmpty()) {
                             // The age is worked out for the day of the visit, not for today. A
                             // patient whose visits fall into two bands is counted as a patient in
                             // both.
                             const QDate day = QDate::fromString(q.value(4).toString(), Qt::ISODate);
                             const QDate birth = QDate::fromString(q.value(5).toString(), Qt::ISODate);
                             const int band = ReportTexts::AgeBandIndex(ReportTexts::AgeInYears(birth, day), bounds);
                             // Padding to three digits makes text order follow band order: "002"
                             // sorts before "010", while "10" would sort before "2".
                             key << QStringLiteral("%1").arg(band, 3, 10, QLatin1Char('0'));
                             texts << ReportTexts::AgeBandText(band, bounds);
                         } else if (!bShortPrint) {
                             // Only the code goes into the key, so two patients with the same name
                             // stay apart.
                             key << q.value(2).toString();
                             texts << q.value(2).toString() << q.value(3).toString();
                         }
                         TGroup& g = groups[key];
                         g.Texts = texts;
                         // The set holds a patient once however many visits there are: three
                         // visits by one patient give 1 patient and 3 visits.
                         g.Patients.insert(q.value(2).toString());
                         ++g.Visits;
                     });
    TReportRows rows;
    if (bByUnit)
        rows.Columns << QStringLiteral("Enota");
    if (bByActor)
        rows.Columns << QStringLiteral("Izvajalec");
    // Must repeat the choice made while reading the visits (bands first, then patients unless
    // short), otherwise the captions no longer match the cells in g.Texts.
    const bool perPatient = bounds.isEmpty() && !bShortPrint;
    if (!bounds.isEmpty())
        rows.Columns << QStringLiteral("Starostni interval");
    rows.Columns << (perPatient ? QStringList{"Mat. indeks", "Priimek in ime", "Obiski"} : QStringList{"Pacienti", "Obiski"});
    for (const auto& [key, g] : groups) {
        QStringList row = g.Texts;
        // A patient's own row already holds code and name, so the number of patients is added only
        // to the other rows.
        if (!perPatient)
            row << QString::number(g.Patients.size());
        row << QString::number(g.Visits);
        rows.Rows.push_back(row);
    }
    // The short print of a period without visits still says so in its one row.
    if (groups.empty() && bShortPrint && !bByUnit && !bByActor && bounds.isEmpty())
        rows.Rows.push_back({QStringLiteral("0"), QStringLiteral("0")});
    if (progress && !progress(int(rows.Rows.size()), int(rows.Rows.size())))
        throw EReportCancelled();
    return rows;
}

TReportRows TISeznamStalezStDniVObdobju::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    // Sick leaves hold neither payer, reason nor working time: a choice of
    // one would be printed and silently ignored.
    if (!sPayerType.trimmed().isEmpty() || !sAbsenceReason.trimmed().isEmpty() || iWorkingTimeType != 0)
        throw EIError(QStringLiteral("Podatki o staležih nimajo tipa plačnika, razloga zadržanosti in vrste delovnega "
                                     "časa: pustite ta polja prazna oz. na \"Vse\"."));
    // The rows of the base class must hold the start of the leave in cell 2 and its end in cell 3,
    // both as dd.MM.yyyy, since the days are worked out from those texts.
    TReportRows rows = TISickLeaveList::SelectRows(provider, progress);
    // The days of each sick leave that fall into the period (an open one runs to its end).
    const QDate from = QDate::fromString(DateFrom.trimmed(), QStringLiteral("dd.MM.yyyy"));
    const QDate to = QDate::fromString(DateTo.trimmed(), QStringLiteral("dd.MM.yyyy"));
    rows.Columns << QStringLiteral("Dni v obdobju");
    for (QStringList& row : rows.Rows) {
        const QDate start = std::max(from, QDate::fromString(row.value(2), QStringLiteral("dd.MM.yyyy")));
        const QDate leaveEnd = QDate::fromString(row.value(3), QStringLiteral("dd.MM.yyyy"));
        // An invalid QDate sorts before every valid one, so std::min would choose it; an open
        // leave has to be tested for first.
        const QDate end = leaveEnd.isValid() ? std::min(to, leaveEnd) : to;
        // Both end days count, hence the + 1: a leave from 28.01. to 05.02. in a period from
        // 01.02. to 29.02. is cut to 01.02.–05.02. and gives 5. A leave that does not touch the
        // period gives 0.
        row << QString::number(start.isValid() && end.isValid() && end >= start ? start.daysTo(end) + 1 : 0);
    }
    return rows;
}

// Prints the bounds as AgeBounds cleaned and sorted them, so the line shows the same bounds that
// SelectRows groups by.
void TIObiskiInPacienti::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Po enotah", YesNo(bByUnit));
    lines.emplace_back("Po izvajalcih", YesNo(bByActor));
    lines.emplace_back("Kratek izpis", YesNo(bShortPrint));
    const QList<int> bounds = AgeBounds(AgeIntervalBounds);
    if (!bounds.isEmpty()) {
        QStringList ages;
        for (int age : bounds)
            ages << QString::number(age);
        lines.emplace_back("Starostni intervali", ages.join(", "));
    }
}

void TIPoKartonih::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Status", sChartStatus);
    // If the intervals no longer exist, the line is left out. Otherwise the bounds are printed in
    // their stored order, without the cleaning that AgeBounds does.
    if (const auto intervals = AgeIntervals.lock()) {
        QStringList bounds;
        const int column = intervals->FieldIndex("INTER008");
        for (int i = 0; i < intervals->Count(); ++i)
            bounds << intervals->CellText(i, column);
        lines.emplace_back("Starostni intervali", bounds.join(", "));
    }
}

void TIPoGrupahPacientov::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Grupa pacientov", sPatientGroup);
    // Without a caption the number of the order is printed, so the line is not left without a
    // value.
    lines.emplace_back("Urejenost", sOrderCaption.isEmpty() ? QString::number(iOrder) : sOrderCaption);
}

void TISeznamStalezStDniVObdobju::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    // Payer, reason and working time are refused unless left open (SelectRows).
    (void)lines;
}

void TITreatmentContentReport::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    // Only when set: reports of other dialogs' pages do not carry it.
    if (!sTreatmentContent.isEmpty())
        lines.emplace_back("Vsebina obravnave", ReportTexts::TreatmentContentText(sTreatmentContent));
}

void TIOpravljeniPregledi::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    // The base class goes first, so the treatment content, when set, stands above these options.
    // The two flags get a line only when they are on.
    TITreatmentContentReport::AddParameterLines(lines);
    if (bByAgeIntervals)
        lines.emplace_back("Po starostnih intervalih", YesNo(true));
    if (bGroupByStatCode)
        lines.emplace_back("Grupiranje po kodi za statistiko", YesNo(true));
}

void TIPacientiPoVrstahUkrepov::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    if (!sOrderCaption.isEmpty())
        lines.emplace_back("Urejenost", sOrderCaption);
}

void TIDiagnoseByGender::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Grupirano po enoti in izvajalcu", YesNo(bGroupByUnitActor));
    lines.emplace_back("Tip diagnoze", sDiagnosisType);
    lines.emplace_back("Pomen diagnoze", sDiagnosisMeaning);
    lines.emplace_back("Veljavnost diagnoze", sDiagnosisValidity);
}

void TIPorabaZdravilInMaterialaPoSkladiscih::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Skladišče", sWarehouse);
}
