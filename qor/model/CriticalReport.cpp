/*
 * Builds the report by walking a table of sections, each pairing a counter with its heading, the
 * function that fills the SQL and the function that writes the rows. One query object passes
 * through the sections in turn and is cleared, filled, opened, read and closed for each. The
 * headings use the counts handed in while the rows are read afresh, so the two can differ when the
 * data changed in between.
 */
#include "CriticalReport.h"

#include "CheckQueries.h"
#include "DatabaseProvider.h"

#include <initializer_list>

void AddDuplicatedUserCodesSql(TplQuery& query);

namespace {
const QString cCrLf = QStringLiteral("\r\n");
const QChar cTab = '\t';

// The separator goes before every field but the first, so a line has no trailing TAB and an empty
// field still keeps its column. Values A, 10 and 2 give A TAB 10 TAB 2.
QString Columns(const TplQuery& q, std::initializer_list<const char*> names)
{
    QString line;
    bool first = true;
    for (const char* name : names) {
        if (!first)
            line += cTab;
        line += q.FieldAsString(QString::fromLatin1(name));
        first = false;
    }
    return line;
}

const std::initializer_list<const char*> cValueColumns = {"ATTR_007", "CLASS007", "SIFRA007", "DEPEN107", "USERDEF1",
                                                          "TIP__X31", "SIFRAX31", "WKSID107", "APP__007"};

QString ValueColumnsWithCount(const TplQuery& q)
{
    return Columns(q, {"ATTR_007", "CLASS007", "SIFRA007", "DEPEN107", "USERDEF1", "TIP__X31", "SIFRAX31",
                       "WKSID107", "APP__007", "C"});
}

// Sections 4 and 5 group their rows under the definition line; a line is
// written only when it differs from the one before.
class TDefinitionLines {
public:
    // Compares with the last written line only, so rows of one definition must arrive together:
    // D1, D1, D2 gives two lines, D1, D2, D1 gives three. The first row is always written, because
    // its line holds two TABs even when the fields are empty and so differs from the empty
    // FPrevious.
    void Append(QString& text, const TplQuery& q)
    {
        const QString line = Columns(q, {"def_SIFRA007", "def_CLASS007", "def_ATTR_007"});
        if (line == FPrevious)
            return;
        text += cCrLf + line;
        FPrevious = line;
    }

private:
    QString FPrevious;
};

struct TSection {
    qint32 TConsistencyCounters::*Counter;
    const char* Heading;
    void (*SetSql)(TplQuery&);
    void (*AppendRows)(QString& text, TplQuery& q);
};

template <class F> void EachRow(TplQuery& q, F&& f)
{
    for (q.First(); !q.Eof(); q.Next())
        f();
}

// The order here is the order of the sections in the report. The lambdas capture nothing, which
// lets them convert to the plain function pointers of TSection.
const TSection cSections[] = {
    {&TConsistencyCounters::FMultipleDefinitions, cReportMultipleDefinitions,
     [](TplQuery& q) { Add_SQL_PodvojeneDefinicijeParametrov("", &q); },
     [](QString& text, TplQuery& q) { EachRow(q, [&] { text += cCrLf + Columns(q, {"ATTR_007", "CLASS007", "C"}); }); }},
    {&TConsistencyCounters::FMultipleValues, cReportMultipleValues,
     [](TplQuery& q) { Add_SQL_PodvojeneVrednostiParametrov("", &q); },
     [](QString& text, TplQuery& q) { EachRow(q, [&] { text += cCrLf + ValueColumnsWithCount(q); }); }},
    {&TConsistencyCounters::FMultipleUsers, cReportMultipleUsers,
     [](TplQuery& q) { AddDuplicatedUserCodesSql(q); },
     [](QString& text, TplQuery& q) {
         EachRow(q, [&] { text += cCrLf + Columns(q, {"USER__ID", "USERNAME", "USERDEF1", "USERDEF2"}); });
     }},
    {&TConsistencyCounters::FDeletedDefinitions, cReportDeletedDefinitions,
     [](TplQuery& q) { Add_SQL_BrisaneDefinicijeParametrov("", &q); },
     [](QString& text, TplQuery& q) {
         TDefinitionLines definitions;
         EachRow(q, [&] { definitions.Append(text, q); });
     }},
    {&TConsistencyCounters::FNonconsistentValues, cReportNonconsistentValues,
     [](TplQuery& q) { Add_SQL_NekonsistentneVrednostiParametrov("", &q); },
     [](QString& text, TplQuery& q) {
         TDefinitionLines definitions;
         EachRow(q, [&] {
             definitions.Append(text, q);
             text += cCrLf + cTab + cTab + Columns(q, cValueColumns);
         });
     }},
};
} // namespace

void AddDuplicatedUserCodesSql(TplQuery& query)
{
    query.SQL() << "select USER__ID, USERNAME, U.USERDEF1, USERDEF2" << "from osys.ISEC_USERS U," << "(";
    // The duplicated codes become the derived table D, and the join brings back each user who
    // holds one. USERDEF1 needs its prefix because both sides have that column.
    Add_SQL_PodvojeneKratkeOznakeUporabnikov("  ", &query);
    query.SQL() << ") D" << "where (U.USERDEF1 = D.USERDEF1)" << "order by U.USERDEF1, USERDEF2";
}

QString BuildCriticalParametersReport(TplDatabaseProvider& provider, const QString& databaseName,
                                      const TConsistencyCounters& counters)
{
    QString text = QStringLiteral("Baza:") + cTab + databaseName;
    // One query object for every section; closed and freed also when a section fails.
    const std::unique_ptr<TplQuery> query = provider.CreateQuery();
    for (const TSection& section : cSections) {
        const qint32 count = counters.*section.Counter;
        if (count <= 0)
            continue;
        // The heading ends in an open bracket, so a count of 3 gives "Podvojene definicije
        // parametrov (3)" after one blank line.
        text += cCrLf + cCrLf + QString::fromUtf8(section.Heading) + QString::number(count) + ')';
        query->SQL().clear();
        section.SetSql(*query);
        query->Open();
        section.AppendRows(text, *query);
        query->Close();
    }
    return text + cCrLf;
}
