// The rows of the report classes, read with bound values from the osys tables.
#include "ReportClasses.h"

#include "DatabaseProvider.h"
#include "ReportTexts.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>

namespace {

using TBinds = std::vector<std::pair<QString, QVariant>>;

// A bound text: never a null string, so that ":X = ''" tests hold on every engine.
QVariant Txt(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// The tables hold dates as yyyy-MM-dd text, so comparing two such texts follows the calendar. A
// date from a form has to pass through here before it is bound, since a display text like
// 05.03.2024 would sort by its day.
QString Iso(const QString& display)
{
    return IsoDateText(display);
}

// Only a complete yyyy-MM-dd value is rewritten: 2024-03-05 becomes 05.03.2024, while a month such
// as 2024-03, a name or a number passes unchanged. A NULL gives an empty cell.
QString Display(const QVariant& v)
{
    // Static, so the pattern is compiled once and not for each cell of a long list.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString s = v.toString();
    const auto m = iso.match(s);
    return m.hasMatch() ? m.captured(3) + '.' + m.captured(2) + '.' + m.captured(1) : s;
}

// Reads the rows, reporting progress every few hundred rows.
TReportRows Select(TplDatabaseProvider& provider, const QStringList& columns, const QString& sql, const TBinds& binds,
                   const TReportProgress& progress)
{
    TReportRows rows;
    rows.Columns = columns;
    // The row callback returns nothing, so a cancel is only noted here. The remaining rows are
    // skipped, and the exception is thrown after Execute has returned, not through it.
    bool cancelled = false;
    provider.Execute(sql, binds, [&](const QSqlQuery& q) {
        if (cancelled)
            return;
        QStringList row;
        // The width of a row comes from the statement, not from the captions, so each caller must
        // keep its caption list equal to its select list in number and order.
        const int n = q.record().count();
        for (int i = 0; i < n; ++i)
            row << Display(q.value(i));
        rows.Rows.push_back(std::move(row));
        // The first call comes at 500 rows, the next at 1000; a shorter result makes none. The
        // total is passed as 0 because it isn't known while rows are still being read. An empty
        // callback is allowed.
        if (progress && rows.Rows.size() % 500 == 0 && !progress(int(rows.Rows.size()), 0))
            cancelled = true;
    });
    // A cancelled read gives no partial result: the rows collected so far are dropped with the
    // exception.
    if (cancelled)
        throw EReportCancelled();
    return rows;
}

// The order text names columns; only known ones become a sort, in the given
// order, so the text can never change the statement.
struct TOrderColumn {
    // This goes into the statement as it stands, so it must be fixed text. Its alias (s, v or p)
    // must exist in the select that is sorted, as it does in cQuestionnaireSelect.
    const char* Sql;
    const char* Caption;
};
const std::map<QString, TOrderColumn>& OrderColumns()
{
    // The keys are in capitals and without an alias, because OrderColumnsOf brings each piece into
    // that form before it looks it up.
    static const std::map<QString, TOrderColumn> known = {
        {"NAME_101", {"s.NAME_101", "Priimek in ime"}},   {"SIFRA101", {"v.SIFRA101", "Mat. indeks"}},
        {"ROJD_101", {"p.ROJD_101", "Datum rojstva"}},    {"OCOGR537", {"v.OCOGR537", "Ocena ogroženosti"}},
        {"DATPR537", {"v.DATPR537", "Datum obiska"}},     {"DATP1537", {"v.DATP1537", "Datum vprašalnika"}}};
    return known;
}

// The known columns of an order text, in order, each once.
std::vector<TOrderColumn> OrderColumnsOf(const QString& orderText)
{
    std::vector<TOrderColumn> columns;
    QStringList seen;
    for (QString piece : orderText.split(',', Qt::SkipEmptyParts)) {
        piece = piece.trimmed().toUpper();
        // Without a dot indexOf gives -1, so mid(0) keeps the whole piece; "s.name_101" and
        // "NAME_101" both end as NAME_101. A piece with a direction, such as "NAME_101 desc",
        // matches no key and is dropped.
        piece = piece.mid(piece.indexOf('.') + 1);
        const auto it = OrderColumns().find(piece);
        // Unknown and repeated names are passed over without an error: "v.DATPR537, x, datpr537"
        // leaves DATPR537 alone.
        if (it != OrderColumns().end() && !seen.contains(piece)) {
            seen << piece;
            columns.push_back(it->second);
        }
    }
    return columns;
}

// The fallback always comes last, so it settles ties and is the whole sort when no known column
// was named. "NAME_101" with the fallback "v.SIFRA101, v.DATP1537" gives " order by s.NAME_101,
// v.SIFRA101, v.DATP1537". The fallback is not checked, so pass only fixed text.
QString OrderBy(const QString& orderText, const QString& fallback)
{
    QStringList parts;
    for (const TOrderColumn& c : OrderColumnsOf(orderText))
        parts << QString::fromLatin1(c.Sql);
    parts << fallback;
    return QStringLiteral(" order by ") + parts.join(QStringLiteral(", "));
}

// The heading's words for the order the rows were sorted by.
QString OrderCaption(const QString& orderText)
{
    // Built from the same OrderColumnsOf as the sort, so heading and rows agree. The fallback is
    // not mentioned: the result is empty when no known column was named.
    QStringList captions;
    for (const TOrderColumn& c : OrderColumnsOf(orderText))
        captions << QString::fromUtf8(c.Caption);
    return captions.join(QStringLiteral(", "));
}

// The position in this array is the factor's number everywhere: in cFactorNames, in bFactors and
// in TQuestionnaire::Factors. A factor added or moved here must be added or moved in all of them.
const char* const cFactorColumns[TIRiskFactorAnalysis::cFactorCount] = {
    "INDEX537", "SIST_537", "DIAS_537", "TVEG_537", "HOLES537", "SLADK537",
    "TELAK537", "KAJEN537", "PITJE537", "DIABE537", "OBREM537"};
const char* const cFactorNames[TIRiskFactorAnalysis::cFactorCount] = {
    "Indeks telesne mase", "Sistolični tlak", "Diastolični tlak", "Ocena tveganja", "Holesterol", "Sladkor",
    "Telesna aktivnost", "Kajenje", "Tvegano pitje", "Diabetik", "Družinska obremenjenost"};

// Gives one decimal with a decimal comma: 3 of 8 is "37,5", 1 of 3 is "33,3". The 100.0 keeps the
// division from being done in integers, and a whole of zero is answered before dividing.
QString Percent(int part, int whole)
{
    return whole == 0 ? QStringLiteral("0,0") : QString::number(100.0 * part / whole, 'f', 1).replace('.', ',');
}

// Questionnaires of the period (and unit) with the factors and the birth year.
struct TQuestionnaire {
    // Stays 0 when the birth date is missing or doesn't start with four digits.
    int BirthYear = 0;
    // Indexed like cFactorColumns. Any value other than 0 counts as present; a NULL is read as 0.
    std::array<int, TIRiskFactorAnalysis::cFactorCount> Factors{};
    QString Patient;
};

// Gives one entry for each questionnaire, not for each patient: someone with two in the period
// counts twice in the reports built on it. The inner join leaves out questionnaires whose patient
// has no row in PA101PAC.
std::vector<TQuestionnaire> Questionnaires(TplDatabaseProvider& provider, const TICommonReportSystem& r)
{
    QStringList cols;
    for (const char* c : cFactorColumns)
        cols << QStringLiteral("v.") + c;
    std::vector<TQuestionnaire> list;
    provider.Execute("select p.ROJD_101, v.SIFRA101, " + cols.join(", ") +
                         " from osys.PR537VPR v join osys.PA101PAC p on p.SIFRA101 = v.SIFRA101"
                         " where v.DATP1537 between :OD and :DO and (:UNIT = '' or v.SIFRA131 = :UNIT)",
                     {{":OD", Txt(Iso(r.DateFrom))}, {":DO", Txt(Iso(r.DateTo))}, {":UNIT", Txt(r.UnitCode)}},
                     [&](const QSqlQuery& q) {
                         TQuestionnaire t;
                         t.BirthYear = q.value(0).toString().left(4).toInt();
                         t.Patient = q.value(1).toString();
                         // Positions 0 and 1 hold the birth date and SIFRA101, so factor i is read
                         // from 2 + i; factor 3, for instance, from position 5.
                         for (int i = 0; i < TIRiskFactorAnalysis::cFactorCount; ++i)
                             t.Factors[size_t(i)] = q.value(2 + i).toInt();
                         list.push_back(t);
                     });
    return list;
}

// Three bounds make four age bands. Both reports that split by age use this list, so a change here
// moves the bands in both.
const QList<int> cAgeBounds = {35, 50, 65};

QString AgeBand(int age)
{
    return ReportTexts::AgeBandText(ReportTexts::AgeBandIndex(age, cAgeBounds), cAgeBounds);
}

} // namespace

// One select serves all the sick leave lists; the dynamic type of the object decides which
// condition and order are appended. A new derived class gets the period list of the last branch
// unless it is given a branch of its own.
TReportRows TISickLeaveList::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    const QStringList columns = {"Mat. indeks", "Priimek in ime", "Od", "Do", "Zaposlitev", "Diagnoza"};
    // The left joins keep a leave whose employer or patient row is missing, and coalesce then
    // shows the employer's code instead of the name. Once a unit is chosen, a leave without a
    // PA101PAC row drops out, as its unit is NULL.
    QString sql = "select s.SIFRA101, p.NAME_101, s.ODDNE120, s.DODNE120, coalesce(e.NAME_020, s.SIFRA020), s.DIAG_120"
                  " from osys.PR120STA s join osys.KR101SOC p on p.SIFRA101 = s.SIFRA101"
                  " left join osys.PR121RE0 e on e.SIFRA020 = s.SIFRA020"
                  " left join osys.PA101PAC u on u.SIFRA101 = s.SIFRA101"
                  " where (:UNIT = '' or u.SIFRA131 = :UNIT)";
    TBinds binds = {{":UNIT", Txt(UnitCode)}};
    if (const auto* day = dynamic_cast<const TISeznamStalez*>(this)) {
        // This list is for a single day, taken from DateFrom; DateTo has no part in it.
        const QDate d = QDate::fromString(DateFrom, QStringLiteral("dd.MM.yyyy"));
        // Takes leaves running on the day, first and last day included; a NULL end means still
        // open. For 15.03.2024 with the older-than-a-year choice, :YEARAGO is 2023-03-15, so only
        // leaves begun on or before that day remain.
        sql += " and s.ODDNE120 <= :DAN and (s.DODNE120 is null or s.DODNE120 >= :DAN)"
               " and (:OLDER = 0 or s.ODDNE120 <= :YEARAGO) and (:EMPL = '' or s.SIFRA020 = :EMPL)";
        binds.insert(binds.end(), {{":DAN", Txt(Iso(DateFrom))}, {":OLDER", day->bOlderThanOneYear ? 1 : 0},
                                   {":YEARAGO", Txt(d.isValid() ? d.addYears(-1).toString(Qt::ISODate) : QString())},
                                   {":EMPL", Txt(day->sEmployer)}});
        QStringList order;
        // Grouping only puts the employer first in the sort, so that its rows stand together; no
        // group rows or totals are added here.
        if (day->bGroupByEmployment)
            order << "s.SIFRA020";
        order << (day->bOrderByPatientName ? "p.NAME_101" : "s.SIFRA101") << "s.ODDNE120";
        sql += " order by " + order.join(", ");
    } else if (dynamic_cast<const TISeznamStalezNedokoncan*>(this)) {
        // Leaves without an end that began by DateTo. DateFrom is not used, so one begun long
        // before the period is listed too.
        sql += " and s.DODNE120 is null and s.ODDNE120 <= :DO order by s.ODDNE120, s.SIFRA101";
        binds.emplace_back(":DO", Txt(Iso(DateTo)));
    } else {
        // Takes each leave that overlaps the period, not only those begun in it. For March 2024 a
        // leave from 20.02. to 05.03. is listed, while one that ended on 29.02. is not.
        sql += " and s.ODDNE120 <= :DO and (s.DODNE120 is null or s.DODNE120 >= :OD) order by s.SIFRA101, s.ODDNE120";
        binds.insert(binds.end(), {{":OD", Txt(Iso(DateFrom))}, {":DO", Txt(Iso(DateTo))}});
    }
    return Select(provider, columns, sql, binds, progress);
}

TReportRows TIRiskFactorAnalysis::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    (void)progress;
    // The questionnaires are read once and then counted in memory for each chosen factor, so more
    // factors cost no further queries.
    const auto list = Questionnaires(provider, *this);
    TReportRows rows;
    rows.Columns = {"Dejavnik tveganja", "Prisoten", "Vprašalnikov", "Delež %"};
    for (int i = 0; i < cFactorCount; ++i) {
        if (!bFactors[size_t(i)])
            continue;
        int present = 0;
        // The comparison adds 1 for any nonzero value, however large. Values 0, 1 and 2 give 2
        // present of 3, which Percent shows as "66,7".
        for (const auto& q : list)
            present += q.Factors[size_t(i)] != 0;
        rows.Rows.push_back({cFactorNames[i], QString::number(present), QString::number(int(list.size())),
                             Percent(present, int(list.size()))});
    }
    return rows;
}

TReportRows TIDejavnikiTveganjaInObravnave::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    // Without the age split the rows and captions are those of the base report, which has one
    // column fewer.
    if (!bSplitByAgeIntervals)
        return TIRiskFactorAnalysis::SelectRows(provider, progress);
    const auto list = Questionnaires(provider, *this);
    // The age here is the year of DateTo less the birth year, whatever the birthday: someone born
    // in 1980 counts as 44 for any DateTo in 2024. TIOpravljeniPregledi instead takes the exact
    // age on the day of the examination.
    const int year = QDate::fromString(DateTo, QStringLiteral("dd.MM.yyyy")).year();
    // Keyed by the band's text, so bands come out in text order and a band without questionnaires
    // has no rows. The pointers lead into list, which must not grow or go away while they are in
    // use.
    std::map<QString, std::vector<const TQuestionnaire*>> bands;
    for (const auto& q : list)
        bands[AgeBand(year - q.BirthYear)].push_back(&q);
    TReportRows rows;
    rows.Columns = {"Starostni interval", "Dejavnik tveganja", "Prisoten", "Vprašalnikov", "Delež %"};
    for (const auto& [band, members] : bands)
        for (int i = 0; i < cFactorCount; ++i) {
            if (!bFactors[size_t(i)])
                continue;
            int present = 0;
            for (const auto* q : members)
                present += q->Factors[size_t(i)] != 0;
            // The share is taken of the questionnaires in this band, not of all in the period.
            rows.Rows.push_back({band, cFactorNames[i], QString::number(present), QString::number(int(members.size())),
                                 Percent(present, int(members.size()))});
        }
    return rows;
}

namespace {
// An index other than 1 or 2 gives the text that the :SEX test in cPatientSelect takes as no
// restriction.
QString SexCode(int index)
{
    return index == 1 ? QStringLiteral("M") : index == 2 ? QStringLiteral("Z") : QStringLiteral("");
}

// Each order ends with SIFRA101, so patients with the same name or birth date keep a fixed order.
// The texts begin with a space because they are appended straight to the statement.
QString PatientOrder(int index)
{
    return index == 1 ? QStringLiteral(" order by p.SIFRA101") : index == 2 ? QStringLiteral(" order by p.ROJD_101, p.SIFRA101")
                                                                          : QStringLiteral(" order by s.NAME_101, p.SIFRA101");
}

// The where is left open for callers to go on with " and ...". Birth years are compared as text,
// so both limits need four digits, and a patient without a birth date is never selected. The five
// columns must match the captions the callers pass.
const char* const cPatientSelect =
    "select p.SIFRA101, s.NAME_101, p.ROJD_101, p.SIFRA029, p.ZDRAV101"
    " from osys.PA101PAC p join osys.KR101SOC s on s.SIFRA101 = p.SIFRA101"
    " where substr(p.ROJD_101, 1, 4) between :LOD and :LDO and (:SEX = '' or p.SPOL_101 = :SEX)";
} // namespace

TReportRows TIGinekPacientkeBrezObravnave::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    // The unit restricts the treatments looked for, not the patients: with a unit chosen, a
    // patient treated only elsewhere in the period is still listed.
    const QString sql = QString(cPatientSelect) +
                        " and not exists (select 1 from osys.PR231PRE e where e.SIFRA101 = p.SIFRA101"
                        " and e.DATUM231 between :OD and :DO and (:UNIT = '' or e.SIFRA131 = :UNIT))" +
                        PatientOrder(iOrder);
    return Select(provider, {"Mat. indeks", "Priimek in ime", "Rojen", "Pošta", "Zdravnik"}, sql,
                  {{":LOD", Txt(sBirthYearFrom)}, {":LDO", Txt(sBirthYearTo)}, {":SEX", SexCode(iSex)},
                   {":OD", Txt(Iso(DateFrom))}, {":DO", Txt(Iso(DateTo))}, {":UNIT", Txt(UnitCode)}},
                  progress);
}

TReportRows TIGinekPacientkeBrezStoritev::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    const QStringList services = ReportTexts::SplitDelimited(sServices);
    // The performer is bound only when bRegisteredOnly is set; otherwise the :ZDR test lets
    // patients of every doctor through.
    TBinds binds = {{":LOD", Txt(sBirthYearFrom)}, {":LDO", Txt(sBirthYearTo)}, {":SEX", SexCode(iSex)},
                    {":OD", Txt(Iso(DateFrom))}, {":DO", Txt(Iso(DateTo))}, {":UNIT", Txt(UnitCode)},
                    {":POSTA", Txt(sPostalCode)}, {":ZDR", Txt(bRegisteredOnly ? PerformerCode : QString())}};
    QStringList marks;
    // Each service gets a placeholder of its own (:S0, :S1 and so on), so the codes are bound as
    // values and never become part of the statement.
    for (int i = 0; i < services.size(); ++i) {
        marks << QStringLiteral(":S%1").arg(i);
        binds.emplace_back(marks.last(), Txt(services[i]));
    }
    // An empty "in ()" is not valid standard SQL, so a literal takes the place of the list when no
    // service was given.
    if (marks.isEmpty())
        marks << QStringLiteral("''");
    // The flag only removes the "not". For services A and B, with the flag a patient needs at
    // least one of them in the period; without it, the patient must have had neither.
    const QString sql = QString(cPatientSelect) + " and (:POSTA = '' or p.SIFRA029 = :POSTA)" +
                        " and (:ZDR = '' or p.ZDRAV101 = :ZDR) and " + (bWithService ? "" : "not ") +
                        "exists (select 1 from osys.PR231PRE e where e.SIFRA101 = p.SIFRA101"
                        " and e.DATUM231 between :OD and :DO and (:UNIT = '' or e.SIFRA131 = :UNIT)"
                        " and e.STOR_231 in (" + marks.join(", ") + "))" + PatientOrder(iOrder);
    return Select(provider, {"Mat. indeks", "Priimek in ime", "Rojen", "Pošta", "Zdravnik"}, sql, binds, progress);
}

namespace {
// Left open at the end, so that callers can add conditions and then an order. Unlike :UNIT, :PERF
// has no way to be switched off: only that performer's questionnaires are ever read. OrderColumns
// relies on the aliases v, s and p.
const char* const cQuestionnaireSelect =
    "select v.SIFRA101, s.NAME_101, p.ROJD_101, v.DATP1537, v.DATPR537, v.OCOGR537"
    " from osys.PR537VPR v join osys.KR101SOC s on s.SIFRA101 = v.SIFRA101"
    " join osys.PA101PAC p on p.SIFRA101 = v.SIFRA101"
    " where v.DATP1537 between :OD and :DO and (:UNIT = '' or v.SIFRA131 = :UNIT) and v.IZVAJ537 = :PERF";
// In the order of the select list above; a change to one needs the same change to the other.
const QStringList cQuestionnaireColumns = {"Mat. indeks", "Priimek in ime", "Rojen", "Vprašalnik", "Pregled", "Ocena"};

// The period of these lists is sPeriodStart to sPeriodEnd, not DateFrom and DateTo. The two
// statistics below use these binds as well, so their statements must keep to the same four names.
TBinds ListBinds(const TIPreventionList& r)
{
    return {{":OD", Txt(Iso(r.sPeriodStart))}, {":DO", Txt(Iso(r.sPeriodEnd))}, {":UNIT", Txt(r.UnitCode)},
            {":PERF", Txt(r.sPerformer)}};
}
} // namespace

TReportRows TIPoimenskiSeznamiDEjavnikovTveganja::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    QString where;
    // The list variant outranks both flags, and "without" wins when both flags are set.
    // AddParameterLines of this class makes the same choice for the heading, so change the two
    // together.
    if (iListVariant == 1 || bWithoutExamination)
        where = " and v.DATPR537 is null";
    else if (bWithExamination)
        where = " and v.DATPR537 is not null";
    return Select(provider, cQuestionnaireColumns,
                  cQuestionnaireSelect + where + OrderBy(sOrderText, "v.SIFRA101, v.DATP1537"), ListBinds(*this), progress);
}

TReportRows TIPacientiKiNisoVrniliAnkete::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    // Only an explicit 'N' is listed; a questionnaire with no value in VRNJE537 is not.
    return Select(provider, cQuestionnaireColumns,
                  cQuestionnaireSelect + QString(" and v.VRNJE537 = 'N'") + OrderBy(sOrderText, "v.SIFRA101, v.DATP1537"),
                  ListBinds(*this), progress);
}

TReportRows TISeznamPacZaSekundarnoPreventivo::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    return Select(provider, cQuestionnaireColumns,
                  cQuestionnaireSelect + QString(" and v.SEKUN537 = 'D'") + OrderBy(sOrderText, "v.SIFRA101, v.DATP1537"),
                  ListBinds(*this), progress);
}

TReportRows TIStatistikaDodatniIzpisiDejTveg::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    // One row for each value of OCOGR537. The else branches count a NULL as 0, so a questionnaire
    // with VRNJE537 unset adds to the total but not to the returned ones.
    return Select(provider, {"Ocena ogroženosti", "Vprašalnikov", "Vrnjenih", "Pregledanih"},
                  "select v.OCOGR537, count(*), sum(case when v.VRNJE537 = 'D' then 1 else 0 end),"
                  " sum(case when v.DATPR537 is null then 0 else 1 end)"
                  " from osys.PR537VPR v where v.DATP1537 between :OD and :DO and (:UNIT = '' or v.SIFRA131 = :UNIT)"
                  " and v.IZVAJ537 = :PERF group by v.OCOGR537 order by v.OCOGR537",
                  ListBinds(*this), progress);
}

TReportRows TIAnalizeZaZdravnika::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    // The first seven characters of the date make the month, 2024-03-05 giving 2024-03, which
    // Display leaves as it is. A month without questionnaires has no row.
    return Select(provider, {"Mesec", "Vprašalnikov", "Vrnjenih", "Pregledanih", "Sekundarna preventiva"},
                  "select substr(v.DATP1537, 1, 7), count(*), sum(case when v.VRNJE537 = 'D' then 1 else 0 end),"
                  " sum(case when v.DATPR537 is null then 0 else 1 end), sum(case when v.SEKUN537 = 'D' then 1 else 0 end)"
                  " from osys.PR537VPR v where v.DATP1537 between :OD and :DO and (:UNIT = '' or v.SIFRA131 = :UNIT)"
                  " and v.IZVAJ537 = :PERF group by substr(v.DATP1537, 1, 7) order by 1",
                  ListBinds(*this), progress);
}

TReportRows TIKEP::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    const int year = sSchoolYear.toInt();
    const QString teeth = iContent == 1 ? QStringLiteral("S") : iContent == 2 ? QStringLiteral("M") : QStringLiteral("");
    // A school year runs from September to August: 2023 gives 2023-09-01 to 2024-08-31. The year
    // is padded to four digits because the dates are compared as text.
    TBinds binds = {{":YOD", QStringLiteral("%1-09-01").arg(year, 4, 10, QLatin1Char('0'))},
                    {":YDO", QStringLiteral("%1-08-31").arg(year + 1, 4, 10, QLatin1Char('0'))},
                    {":VRSTA", Txt(sSchoolType)}, {":SOLA", Txt(sSchool)}, {":POD", Txt(sBranchSchool)},
                    {":RAZ", Txt(sClass)}, {":ZOBJE", teeth}};
    // Used by both statements below, so each must have the aliases s, r and k. A school is matched
    // by its own code or by MATIC140, which also brings in the schools that refer to it; :POD then
    // narrows the rows to a single one.
    const QString schoolWhere = " and (:VRSTA = '' or s.VRSTA140 = :VRSTA) and (:SOLA = '' or r.SIFRA140 = :SOLA or s.MATIC140 = :SOLA)"
                                " and (:POD = '' or r.SIFRA140 = :POD) and (:RAZ = '' or r.SIFRA141 = :RAZ)"
                                " and (:ZOBJE = '' or k.ZOBJE150 = :ZOBJE)";
    const QStringList columns = {"Šola", "Razred", "Zobje", "Pregledanih", "K", "E", "P", "KEP"};
    const QStringList types = ReportTexts::SplitDelimited(sExaminationTypes);
    // Without chosen kinds the figures come ready from ST150KEP, from rows whose whole period lies
    // within the school year.
    if (types.isEmpty())
        return Select(provider, columns,
                      "select s.NAME_140, r.NAME_141, k.ZOBJE150, k.PREGL150, k.KARIE150, k.EKSTR150, k.PLOMB150,"
                      " k.KARIE150 + k.EKSTR150 + k.PLOMB150"
                      " from osys.ST150KEP k join osys.KR141RAZ r on r.SIFRA141 = k.SIFRA141"
                      " join osys.KR140SOL s on s.SIFRA140 = r.SIFRA140"
                      " where k.OD___150 >= :YOD and k.DO___150 <= :YDO" + schoolWhere +
                          " order by s.NAME_140, r.NAME_141, k.ZOBJE150",
                      binds, progress);
    // The prepared statistics hold every kind of examination: chosen kinds
    // are counted from the examinations themselves.
    QStringList marks;
    for (int i = 0; i < types.size(); ++i) {
        marks << QStringLiteral(":T%1").arg(i);
        binds.emplace_back(marks.last(), Txt(types[i]));
    }
    // Has the same eight columns as the prepared statistics, so the captions serve both, but here
    // each examination row counts as one. The last column adds the three before it: 2, 1 and 3
    // give 6.
    return Select(provider, columns,
                  "select s.NAME_140, r.NAME_141, k.ZOBJE150, count(*), sum(k.KARIE150), sum(k.EKSTR150), sum(k.PLOMB150),"
                  " sum(k.KARIE150 + k.EKSTR150 + k.PLOMB150)"
                  " from osys.PR150ZOB k join osys.KR141RAZ r on r.SIFRA141 = k.SIFRA141"
                  " join osys.KR140SOL s on s.SIFRA140 = r.SIFRA140"
                  " where k.DATUM150 between :YOD and :YDO and k.VRSTA150 in (" + marks.join(", ") + ")" + schoolWhere +
                      " group by s.NAME_140, r.NAME_141, k.ZOBJE150 order by s.NAME_140, r.NAME_141, k.ZOBJE150",
                  binds, progress);
}

namespace {
// Shared by the three forms of the report, each of which must call PR231PRE e and bind all of its
// names. They append their grouping or order after it.
const char* const cExaminationWhere =
    " where e.DATUM231 between :OD and :DO and (:UNIT = '' or e.SIFRA131 = :UNIT)"
    " and (:ACTOR = '' or e.IZVAJ231 = :ACTOR) and (:PREV = '' or e.PREV_231 = :PREV)";
} // namespace

TReportRows TIOpravljeniPregledi::SelectRows(TplDatabaseProvider& provider, const TReportProgress& progress)
{
    // The content is trimmed and put in capitals before it is compared, so "p " finds the rows
    // marked 'P'.
    const TBinds binds = {{":OD", Txt(Iso(DateFrom))}, {":DO", Txt(Iso(DateTo))}, {":UNIT", Txt(UnitCode)},
                          {":ACTOR", Txt(PerformerCode)}, {":PREV", Txt(sTreatmentContent.trimmed().toUpper())}};
    // Grouping by service wins when the age split is chosen too. A patient counts once within a
    // service but again under each other one, so the last column can't be added up to a number of
    // patients.
    if (bGroupByStatCode)
        return Select(provider, {"Storitev", "Pregledov", "Pacientov"},
                      QStringLiteral("select e.STOR_231, count(*), count(distinct e.SIFRA101) from osys.PR231PRE e") +
                          cExaminationWhere + " group by e.STOR_231 order by e.STOR_231",
                      binds, progress);
    if (bByAgeIntervals) {
        // The age on the day of the examination.
        std::vector<int> examinations(size_t(cAgeBounds.size() + 1), 0);
        // A set for each band counts a patient once there, however many examinations there were. A
        // patient who moves into the next band during the period counts in both.
        std::vector<QSet<QString>> patients(examinations.size());
        provider.Execute(QStringLiteral("select e.SIFRA101, e.DATUM231, p.ROJD_101 from osys.PR231PRE e"
                                        " join osys.PA101PAC p on p.SIFRA101 = e.SIFRA101") +
                             cExaminationWhere,
                         binds, [&](const QSqlQuery& q) {
                             const QDate day = QDate::fromString(q.value(1).toString(), Qt::ISODate);
                             const QDate birth = QDate::fromString(q.value(2).toString(), Qt::ISODate);
                             // The result indexes both vectors directly, so it must stay within 0
                             // to cAgeBounds.size(), here 0 to 3.
                             const auto band = size_t(ReportTexts::AgeBandIndex(ReportTexts::AgeInYears(birth, day), cAgeBounds));
                             ++examinations[band];
                             patients[band].insert(q.value(0).toString());
                         });
        TReportRows rows;
        rows.Columns = {"Starostni interval", "Pregledov", "Pacientov"};
        // Every band gets a row in the order of the bounds, even one with zeros.
        for (size_t i = 0; i < examinations.size(); ++i)
            rows.Rows.push_back({ReportTexts::AgeBandText(int(i), cAgeBounds), QString::number(examinations[i]),
                                 QString::number(patients[i].size())});
        if (progress && !progress(int(rows.Rows.size()), int(rows.Rows.size())))
            throw EReportCancelled();
        return rows;
    }
    // Every value of PREV_231 other than 'P', NULL included, is shown as "kurativa". SIFRA231 at
    // the end of the order keeps several examinations of one patient on one day in a fixed order.
    return Select(provider, {"Datum", "Mat. indeks", "Priimek in ime", "Enota", "Izvajalec", "Vrsta", "Storitev"},
                  QStringLiteral("select e.DATUM231, e.SIFRA101, s.NAME_101, e.SIFRA131, e.IZVAJ231,"
                                 " case when e.PREV_231 = 'P' then 'preventiva' else 'kurativa' end, e.STOR_231"
                                 " from osys.PR231PRE e join osys.KR101SOC s on s.SIFRA101 = e.SIFRA101") +
                      cExaminationWhere + " order by e.DATUM231, e.SIFRA101, e.SIFRA231",
                  binds, progress);
}

// Parameter lines of the documents.

void TISeznamStalez::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Dlje od enega leta", YesNo(bOlderThanOneYear));
    if (!sEmployer.isEmpty())
        lines.emplace_back("Zaposleni v", sEmployer);
    lines.emplace_back("Grupiraj po zaposlitvi", YesNo(bGroupByEmployment));
    lines.emplace_back("Vrstni red po imenu in priimku", YesNo(bOrderByPatientName));
}

void TIRiskFactorAnalysis::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    // Reads the same flags as SelectRows, so the line names just the factors that have rows.
    QStringList chosen;
    for (int i = 0; i < cFactorCount; ++i)
        if (bFactors[size_t(i)])
            chosen << cFactorNames[i];
    lines.emplace_back("Dejavniki tveganja", chosen.join(", "));
}

void TIDejavnikiTveganjaInObravnave::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    TIRiskFactorAnalysis::AddParameterLines(lines);
    lines.emplace_back("Razbito po starostnih intervalih", YesNo(bSplitByAgeIntervals));
}

void TIGinekPacientkeBrezObravnave::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Letnica rojstva", sBirthYearFrom + " - " + sBirthYearTo);
    // The caption is a field of its own, while the sort follows iOrder; whoever sets one must set
    // the other to match.
    lines.emplace_back("Urejenost", sOrderCaption);
    lines.emplace_back("Spol", ReportTexts::SexText(iSex));
}

void TIGinekPacientkeBrezStoritev::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Letnica rojstva", sBirthYearFrom + " - " + sBirthYearTo);
    lines.emplace_back("Storitve", sServices);
    lines.emplace_back("Izpis", bWithService ? "s storitvijo" : "brez storitve");
    lines.emplace_back("Urejenost", sOrderCaption);
    lines.emplace_back("Spol", ReportTexts::SexText(iSex));
    if (!sPostalCode.isEmpty())
        lines.emplace_back("Poštna številka", sPostalCode);
    // Printed under the same flag that makes SelectRows bind the performer, so the heading tells
    // when that restriction applies.
    if (bRegisteredOnly)
        lines.emplace_back("Samo opredeljeni pri zdravniku", PerformerCode);
}

void TIPreventionList::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    lines.emplace_back("Zdravnik", sPerformer);
}

void TIPreventionList::AddOrderedListLines(std::vector<std::pair<QString, QString>>& lines, const QString& orderText) const
{
    // The class name is needed if the method is virtual: a plain call would reach the derived
    // class's version, which calls this method again without end.
    TIPreventionList::AddParameterLines(lines);
    const QString order = OrderCaption(orderText);
    if (!order.isEmpty())
        lines.emplace_back("Urejeno po", order);
}

void TIPoimenskiSeznamiDEjavnikovTveganja::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    AddOrderedListLines(lines, sOrderText);
    // As the rows choose: the list of the invited is always the one without one.
    lines.emplace_back("Pregled", iListVariant == 1 || bWithoutExamination ? "brez pregleda"
                                  : bWithExamination                      ? "s pregledom"
                                                                          : "s pregledom ali brez");
}

void TIPacientiKiNisoVrniliAnkete::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    AddOrderedListLines(lines, sOrderText);
}

void TISeznamPacZaSekundarnoPreventivo::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    AddOrderedListLines(lines, sOrderText);
}

void TIKEP::AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const
{
    const int year = sSchoolYear.toInt();
    // The year 2023 is printed as 2023/2024, the same span that SelectRows binds.
    lines.emplace_back("Šolsko leto", QStringLiteral("%1/%2").arg(year).arg(year + 1));
    // Only the first pair spells out its type; the others take theirs from it. A filter left empty
    // gets no line.
    for (const auto& [caption, value] : {std::pair<const char*, QString>{"Vrsta šole", sSchoolType}, {"Šola", sSchool},
                                         {"Podružnica", sBranchSchool}, {"Razred", sClass}})
        if (!value.isEmpty())
            lines.emplace_back(QString::fromUtf8(caption), value);
    lines.emplace_back("Vsebina", iContent == 1 ? "stalni zobje" : iContent == 2 ? "mlečni zobje" : "vsi zobje");
    if (!sExaminationTypes.isEmpty())
        lines.emplace_back("Vrsta pregleda", sExaminationTypes);
}
