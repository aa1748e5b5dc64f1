#include "Schema.h"

#include "DatabaseProvider.h"
#include "IErrors.h"
#include "SchemaReports.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace {

using TStep = std::function<void(TplDatabaseProvider&)>;

void Run(TplDatabaseProvider& p, const QString& sql)
{
    p.Execute(sql);
}

// Whether a table of the osys schema has the column; engine-independent, so a
// step that adds a column can run again (the names come from the steps, never from outside).
bool HasColumn(TplDatabaseProvider& p, const QString& table, const QString& column)
{
    bool has = false;
    p.Execute("select * from osys." + table + " where 1 = 0", {}, {},
              [&](const QSqlRecord& record) { has = record.contains(column); });
    return has;
}

// Version 1: the parameter tables, users and rights, the catalogues.
void Version1(TplDatabaseProvider& p)
{
    const TSqlDialect& d = p.Dialect();
    const QString key = d.KeyColumn();
    const QString dt = d.DateTimeType();
    const QString text = d.TextType();

    Run(p, "create table if not exists osys.KA007PAR (\n"
           "  SIFRA007 " + key + ",\n"
           "  CLASS007 varchar(100),\n"
           "  ATTR_007 varchar(50),\n"
           "  DEPEN007 varchar(4),\n"
           "  DESC_007 varchar(100),\n"
           "  DESCL007 varchar(2000),\n"
           "  STAT_007 varchar(1) default '1' not null,\n"
           "  APP__007 varchar(3),\n"
           "  USER_IPL varchar(30),\n"
           "  DATUMIPL " + dt + "\n"
           ")");
    Run(p, "create table if not exists osys.PR107PAR (\n"
           "  SIFRA107 " + key + ",\n"
           "  SIFRA007 integer,\n"
           "  CLASS007 varchar(100),\n"
           "  ATTR_007 varchar(50),\n"
           "  DEPEN107 varchar(4),\n"
           "  USERDEF1 varchar(3),\n"
           "  TIP__X31 varchar(1),\n"
           "  SIFRAX31 varchar(20),\n"
           "  WKSID107 varchar(50),\n"
           "  APP__007 varchar(3),\n"
           "  VAL1_107 varchar(2000),\n"
           "  CONT_107 varchar(1),\n"
           "  STAT_107 varchar(1) default '1' not null\n"
           ")");
    // The rest of a value text beyond VAL1_107 (CONT_107 = 'D' marks that it exists).
    Run(p, "create table if not exists osys.PR107TXT (\n"
           "  SIFRA107 integer primary key,\n"
           "  REST_107 " + text + " not null\n"
           ")");
    // Who changed a value last and when; the value list shows it as CA_USER_IPL and CA_DATUMIPL.
    Run(p, "create table if not exists osys.PR107AUD (\n"
           "  SIFRA107 integer primary key,\n"
           "  USER_IPL varchar(30),\n"
           "  DATUMIPL " + dt + "\n"
           ")");
    Run(p, "create table if not exists osys.ISEC_USERS (\n"
           "  USER__ID " + key + ",\n"
           "  USERNAME varchar(30) not null,\n"
           "  USERDEF1 varchar(3),\n"
           "  USERDEF2 varchar(100),\n"
           "  USERPSWD varchar(255),\n"
           "  USERACCC varchar(20),\n"
           "  USERENAB varchar(1) default '1',\n"
           "  USERADMI varchar(1) default '0',\n"
           "  USERLACC " + dt + "\n"
           ")");
    // Rights of a user: numbered rights ('101') and named ones ('CanChangeDate').
    Run(p, "create table if not exists osys.ISEC_RIGHTS (\n"
           "  USER__ID integer not null,\n"
           "  RIGHT_ID varchar(60) not null,\n"
           "  primary key (USER__ID, RIGHT_ID)\n"
           ")");
    Run(p, "create table if not exists osys.KR031ORG (\n"
           "  SIFRA031 varchar(10) primary key,\n"
           "  NAME_031 varchar(100),\n"
           "  PARENT31 varchar(10),\n"
           "  STAT_031 varchar(1) default '1' not null\n"
           ")");
    Run(p, "create table if not exists osys.PR131SP0 (\n"
           "  SIFRA131 varchar(10) primary key,\n"
           "  NAME_131 varchar(100),\n"
           "  SIFRA031 varchar(10),\n"
           "  STAT_131 varchar(1) default '1' not null\n"
           ")");

    struct TIndex { const char* name; const char* table; const char* columns; bool unique; };
    static const TIndex indexes[] = {
        // definition list, duplicate counts and check 1
        {"IX_KA007PAR_CLATT", "KA007PAR", "CLASS007, ATTR_007, STAT_007", false},
        {"IX_KA007PAR_ATTR", "KA007PAR", "ATTR_007", false},
        {"IX_KA007PAR_STAT", "KA007PAR", "STAT_007", false},
        // one definition's values, deleted definitions with active values
        {"IX_PR107PAR_DEF", "PR107PAR", "SIFRA007, STAT_107", false},
        // values by class and attribute: non-consistent values, parameter service
        {"IX_PR107PAR_CLATT", "PR107PAR", "CLASS007, ATTR_007, STAT_107", false},
        // duplicate-value search and check 2
        {"IX_PR107PAR_DUP", "PR107PAR", "ATTR_007, CLASS007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007", false},
        {"IX_PR107PAR_USER", "PR107PAR", "USERDEF1", false},
        {"IX_PR107PAR_STAT", "PR107PAR", "STAT_107", false},
        // user look-ups and check 3
        {"IX_ISEC_USERS_NAME", "ISEC_USERS", "USERNAME", true},
        {"IX_ISEC_USERS_DEF1", "ISEC_USERS", "USERDEF1", false},
        {"IX_PR131SP0_ORG", "PR131SP0", "SIFRA031", false},
        {"IX_KR031ORG_PARENT", "KR031ORG", "PARENT31", false},
    };
    for (const TIndex& ix : indexes)
        Run(p, d.CreateIndex(ix.name, ix.table, ix.columns, ix.unique));
}

// Version 2: the catalogues that reports read through brokers: the social
// register (persons and patient groups) and the additional report elements.
void Version2(TplDatabaseProvider& p)
{
    const TSqlDialect& d = p.Dialect();
    Run(p, "create table if not exists osys.KR101SOC (\n"
           "  SIFRA101 varchar(20) primary key,\n"
           "  NAME_101 varchar(100),\n"
           "  TIP__101 varchar(1),\n"
           "  STAT_101 varchar(1) default '1' not null\n"
           ")");
    Run(p, "create table if not exists osys.KA008DOD (\n"
           "  SIFRA008 " + d.KeyColumn() + ",\n"
           "  OPOM_008 varchar(1),\n"
           "  INTER008 integer,\n"
           "  NAME_008 varchar(100),\n"
           "  STAT_008 varchar(1) default '1' not null\n"
           ")");
    Run(p, d.CreateIndex("IX_KA008DOD_OPOM", "KA008DOD", "OPOM_008", false));
}

// Version 3: the numbered system parameters of the client (a plain parameter
// has the entry '', a multiple-values parameter one row per named entry) and
// the catalogue of named rights that ISEC_RIGHTS grants.
void Version3(TplDatabaseProvider& p)
{
    Run(p, "create table if not exists osys.KA009SYS (\n"
           "  SIFRA009 integer not null,\n"
           "  KEY__009 varchar(60) default '' not null,\n"
           "  VALUE009 varchar(2000),\n"
           "  DESC_009 varchar(200),\n"
           "  primary key (SIFRA009, KEY__009)\n"
           ")");
    Run(p, "create table if not exists osys.ISEC_RIGHTDEF (\n"
           "  RIGHT_ID varchar(60) primary key,\n"
           "  DESC_RDF varchar(200)\n"
           ")");
}

// Version 4: indexes that keep the consistency counts on short plans. The
// active values come first and then in the grouping order of the duplicate
// values, so both engines group them along the index and find the values by
// attribute and class without reading the table; the definitions in the same
// order feed the join of the non-consistent values. Where the engine keeps
// statistics of combined columns, those of the grouping tell the planner how
// many groups there are: guessing far too few, PostgreSQL preferred sorting
// the whole table in parallel to reading the index in order.
void Version4(TplDatabaseProvider& p)
{
    const TSqlDialect& d = p.Dialect();
    Run(p, d.CreateIndex("IX_PR107PAR_CHECK", "PR107PAR",
                         "STAT_107, ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107, APP__007"));
    Run(p, d.CreateIndex("IX_KA007PAR_CHECK", "KA007PAR", "ATTR_007, CLASS007, SIFRA007, STAT_007"));
    const QString statistics = d.CreateDistinctStatistics(
        "ST_PR107PAR_CHECK", "PR107PAR", "ATTR_007, CLASS007, SIFRA007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31, WKSID107");
    if (!statistics.isEmpty()) {
        Run(p, statistics);
        Run(p, "analyze osys.PR107PAR");
    }
}

// Version 5: the tables of the statistics reports.
void Version5(TplDatabaseProvider& p)
{
    Schema::CreateReportTables(p);
}

// Version 6: the change history of the recorded business classes. One row
// per write: the table and key of the row, the kind ('I', 'U', 'D'), who and
// when, and the changed columns' old and new texts as one JSON text of any
// length. The history of one row is read through the index.
void Version6(TplDatabaseProvider& p)
{
    const TSqlDialect& d = p.Dialect();
    Run(p, "create table if not exists osys.QOR_HISTORY (\n"
           "  SIFRAHIS " + d.KeyColumn() + ",\n"
           "  TABLEHIS varchar(60) not null,\n"
           "  KEY__HIS varchar(60) not null,\n"
           "  KIND_HIS varchar(1) not null,\n"
           "  USER_IPL varchar(30),\n"
           "  DATUMIPL " + d.DateTimeType() + ",\n"
           "  CHNG_HIS " + d.TextType() + " not null\n"
           ")");
    Run(p, d.CreateIndex("IX_QOR_HISTORY_ROW", "QOR_HISTORY", "TABLEHIS, KEY__HIS"));
}

// Version 7: a row version in the parameter tables. Every update and logical
// delete checks it and adds one, so that no save overwrites a row that another
// connection changed since it was read.
void Version7(TplDatabaseProvider& p)
{
    for (const auto& [table, column] : {std::pair{"KA007PAR", "VER__007"}, std::pair{"PR107PAR", "VER__107"}})
        if (!HasColumn(p, table, column))
            Run(p, QString("alter table osys.%1 add column %2 integer default 0 not null")
                       .arg(QString::fromLatin1(table), QString::fromLatin1(column)));
}

// Version 8: a note on a history row that says where a change came from (an
// import names its file), beside who made it.
void Version8(TplDatabaseProvider& p)
{
    if (!HasColumn(p, "QOR_HISTORY", "NOTE_HIS"))
        Run(p, "alter table osys.QOR_HISTORY add column NOTE_HIS varchar(300)");
}

const std::vector<TStep>& Steps()
{
    static const std::vector<TStep> steps = {Version1, Version2, Version3, Version4, Version5, Version6,
                                                 Version7, Version8};
    return steps;
}

// Every table the steps create, but the version table.
const char* const cDataTables[] = {"KA007PAR", "PR107PAR", "PR107TXT", "PR107AUD", "ISEC_USERS",
                                   "ISEC_RIGHTS", "KR031ORG", "PR131SP0", "KR101SOC", "KA008DOD",
                                   "KA009SYS", "ISEC_RIGHTDEF", "PA101PAC", "KR029PO0", "PR121RE0",
                                   "KA011NHC", "KA021Q21", "PR231PRE", "PR120STA", "PR537VPR",
                                   "KR140SOL", "KR141RAZ", "PR150ZOB", "ST150KEP", "QOR_HISTORY"};

QString Tr(const char* text) { return QCoreApplication::translate("Schema", text); }

} // namespace

int Schema::LatestVersion()
{
    return int(Steps().size());
}

int Schema::CurrentVersion(TplDatabaseProvider& provider)
{
    QSqlDatabase db = provider.Database();
    if (!provider.Dialect().TableExists(db, "QOR_SCHEMA"))
        return 0;
    int version = 0;
    provider.Execute("select max(VERSION) from osys.QOR_SCHEMA", {},
                     [&](const QSqlQuery& q) { version = q.value(0).toInt(); });
    return version;
}

void Schema::Ensure(TplDatabaseProvider& provider)
{
    // A schema that is up to date needs no DDL, so a user who may only read
    // and write the tables can connect.
    if (CurrentVersion(provider) == LatestVersion())
        return;
    const QString ddl = provider.Dialect().CreateSchema();
    if (!ddl.isEmpty())
        provider.Execute(ddl);
    provider.Execute("create table if not exists osys.QOR_SCHEMA (VERSION integer not null)");
    const int current = CurrentVersion(provider);
    if (current > LatestVersion())
        throw EDatabaseError(Tr("Baza ima shemo različice %1, ta program pozna le različice do %2.")
                                 .arg(current)
                                 .arg(LatestVersion()));
    for (int v = current + 1; v <= LatestVersion(); ++v) {
        TplTransaction t(provider);
        Steps()[size_t(v - 1)](provider);
        provider.Execute("insert into osys.QOR_SCHEMA (VERSION) values (:V)", {{":V", v}});
        t.Commit();
    }
}

void Schema::RequireReadable(TplDatabaseProvider& provider)
{
    const int current = CurrentVersion(provider);
    if (current == 0)
        throw EDatabaseError(Tr("Baza \"%1\" nima sheme osys informacijskega sistema.").arg(provider.DatabaseName()));
    if (current > LatestVersion())
        throw EDatabaseError(Tr("Baza ima shemo različice %1, ta program pozna le različice do %2.")
                                 .arg(current)
                                 .arg(LatestVersion()));
}

bool Schema::HoldsData(TplDatabaseProvider& provider)
{
    QSqlDatabase db = provider.Database();
    for (const char* table : cDataTables) {
        if (!provider.Dialect().TableExists(db, table))
            continue;
        // The name comes from the list above, never from outside.
        if (provider.Execute(QString("select 1 from osys.%1 limit 1").arg(table)) > 0)
            return true;
    }
    return false;
}
