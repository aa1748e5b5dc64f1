/*
 * Lays out the print frame of the outpatient record and reads the rows of its report. SelectRows
 * runs one query through the provider and turns each record into five texts, while
 * AddParameterLines states the patient and the choice of all treatments for the printout.
 */
#include "PacObrPrint.h"

#include "DatabaseProvider.h"
#include "Sifranti.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QSqlQuery>

TfrPacObrPrint::TfrPacObrPrint(QWidget* parent) : QWidget(parent)
{
    setObjectName("frPacObrPrint");
    siPacient = new TICustomSifra(this);
    siPacient->setObjectName("siPacientZapisnik");
    siPacient->SetSifrant("MA101UP0");
    cbVseObravnave = new QCheckBox(QStringLiteral("Vse obravnave pacienta"), this);
    cbVseObravnave->setObjectName("cbVseObravnave");
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Pacient"), siPacient);
    form->addRow(QString(), cbVseObravnave);
}

TReportRows TIAmbulantniZapisnik::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    (void)progress;
    TReportRows rows;
    rows.Columns = {"Datum", "Enota", "Izvajalec", "Vrsta", "Storitev"};
    // With :ALL = 1 the date test passes for every row of the patient; with 0 only the dates from
    // :OD to :DO remain, both ends included. A PREV_231 other than P, null too, prints as
    // kurativa. The select list must keep the order of rows.Columns, because the values are read
    // by position.
    provider.Execute("select e.DATUM231, e.SIFRA131, e.IZVAJ231,"
                     " case when e.PREV_231 = 'P' then 'preventiva' else 'kurativa' end, e.STOR_231"
                     " from osys.PR231PRE e where e.SIFRA101 = :PAC"
                     " and (:ALL = 1 or e.DATUM231 between :OD and :DO) order by e.DATUM231, e.SIFRA231",
                     {{":PAC", sPatient.isNull() ? QStringLiteral("") : sPatient}, {":ALL", bAllTreatments ? 1 : 0},
                      {":OD", IsoDateText(DateFrom)}, {":DO", IsoDateText(DateTo)}},
                     [&](const QSqlQuery& q) {
                         // The date is expected as ISO text and is turned into day, month and
                         // year. A value that does not parse makes an invalid QDate, which prints
                         // as empty text, and the row is still listed.
                         const QDate d = QDate::fromString(q.value(0).toString(), Qt::ISODate);
                         rows.Rows.push_back({d.toString(QStringLiteral("dd.MM.yyyy")), q.value(1).toString(),
                                              q.value(2).toString(), q.value(3).toString(), q.value(4).toString()});
                     });
    return rows;
}

void TIAmbulantniZapisnik::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back(QStringLiteral("Pacient"), sPatient);
    lines.emplace_back(QStringLiteral("Vse obravnave"), YesNo(bAllTreatments));
}
