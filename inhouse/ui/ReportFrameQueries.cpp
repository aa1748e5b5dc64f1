// Rows and parameter lines of the report classes that report frames choose.
#include "ReportFrameClasses.h"

#include "BoList.h"
#include "DatabaseProvider.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using TBinds = std::vector<std::pair<QString, QVariant>>;

// The period as stored ("yyyy-MM-dd"); "" for a text that is no date, so the
// query finds nothing rather than everything.
QVariant StoredDate(const QString& display)
{
    const QDate d = QDate::fromString(display.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("");
}

QVariant Bound(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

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
    if (progress && !progress(int(rows.Rows.size()), int(rows.Rows.size())))
        throw EReportCancelled();
    return rows;
}

TBinds PeriodUnitBinds(const TICommonReportSystem& r)
{
    return {{":OD", StoredDate(r.DateFrom)}, {":DO", StoredDate(r.DateTo)}, {":UNIT", Bound(r.UnitCode)},
            {":ACTOR", Bound(r.PerformerCode)}};
}

const char* const cPeriodUnitWhere = " where e.DATUM231 between :OD and :DO and (:UNIT = '' or e.SIFRA131 = :UNIT)"
                                     " and (:ACTOR = '' or e.IZVAJ231 = :ACTOR)";

} // namespace

TReportRows TIStoritveOsnovni::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    return Read(provider, {"Storitev", "Število"},
                QStringLiteral("select e.STOR_231, count(*) from osys.PR231PRE e") + cPeriodUnitWhere +
                    " group by e.STOR_231 order by e.STOR_231",
                PeriodUnitBinds(*this), progress);
}

TReportRows TIObiskiInPacienti::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    if (bShortPrint)
        return Read(provider, {"Pacienti", "Obiski"},
                    QStringLiteral("select count(distinct e.SIFRA101), count(*) from osys.PR231PRE e") + cPeriodUnitWhere,
                    PeriodUnitBinds(*this), progress);
    return Read(provider, {"Mat. indeks", "Priimek in ime", "Obiski"},
                QStringLiteral("select e.SIFRA101, s.NAME_101, count(*) from osys.PR231PRE e"
                               " join osys.KR101SOC s on s.SIFRA101 = e.SIFRA101") +
                    cPeriodUnitWhere + " group by e.SIFRA101, s.NAME_101 order by e.SIFRA101",
                PeriodUnitBinds(*this), progress);
}

void TIObiskiInPacienti::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Po enotah", YesNo(bByUnit));
    lines.emplace_back("Po izvajalcih", YesNo(bByActor));
    lines.emplace_back("Kratek izpis", YesNo(bShortPrint));
    lines.emplace_back("Po diagnozah", YesNo(bByDiagnosis));
    if (const auto bounds = AgeIntervalBounds.lock())
        lines.emplace_back("Starostni intervali", bounds->Bounds.join(", "));
}

void TIPoKartonih::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Status", sChartStatus);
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
    lines.emplace_back("Urejenost", QString::number(iOrder));
}

void TISeznamStalezStDniVObdobju::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Tip plačnika", sPayerType);
    lines.emplace_back("Razlog zadržanosti", sAbsenceReason);
    lines.emplace_back("Vrsta delovnega časa", QString::number(iWorkingTimeType));
}

void TITreatmentContentReport::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    // Only when set: reports of other dialogs' pages do not carry it.
    if (!sTreatmentContent.isEmpty())
        lines.emplace_back("Vsebina obravnave", sTreatmentContent);
}

void TIOpravljeniPregledi::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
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
