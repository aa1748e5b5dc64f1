#include "SchemaReports.h"

#include "DatabaseProvider.h"

namespace Schema {

namespace {
// Dates are stored as "yyyy-MM-dd" texts: they compare in date order on
// both engines.
const char* const cTables[] = {
    // Details of the persons of KR101SOC (patients): birth date, sex, post
    // office, patient group, chosen doctor (a user's short code), unit, employer.
    "create table if not exists osys.PA101PAC (\n"
    "  SIFRA101 varchar(20) primary key,\n"
    "  ROJD_101 varchar(10) not null,\n"
    "  SPOL_101 varchar(1) not null,\n"
    "  SIFRA029 varchar(4),\n"
    "  GRUPA101 varchar(20),\n"
    "  ZDRAV101 varchar(3),\n"
    "  SIFRA131 varchar(10),\n"
    "  SIFRA020 varchar(20)\n"
    ")",
    "create table if not exists osys.KR029PO0 (SIFRA029 varchar(4) primary key, NAME_029 varchar(60))",
    "create table if not exists osys.PR121RE0 (SIFRA020 varchar(20) primary key, NAME_020 varchar(100))",
    "create table if not exists osys.KA011NHC (SIFRA011 varchar(10) primary key, NAME_011 varchar(100))",
    "create table if not exists osys.KA021Q21 (SIFRAQ21 varchar(5) primary key, NAME_Q21 varchar(100))",
    // Examinations: date, unit, performer, prevention (P) or cure (K), service, kind.
    "create table if not exists osys.PR231PRE (\n"
    "  SIFRA231 %KEY%,\n"
    "  SIFRA101 varchar(20) not null,\n"
    "  DATUM231 varchar(10) not null,\n"
    "  SIFRA131 varchar(10),\n"
    "  IZVAJ231 varchar(3),\n"
    "  PREV_231 varchar(1),\n"
    "  STOR_231 varchar(10),\n"
    "  VRSTA231 varchar(5)\n"
    ")",
    // Sick leaves; an open one has no end date.
    "create table if not exists osys.PR120STA (\n"
    "  SIFRA120 %KEY%,\n"
    "  SIFRA101 varchar(20) not null,\n"
    "  ODDNE120 varchar(10) not null,\n"
    "  DODNE120 varchar(10),\n"
    "  SIFRA020 varchar(20),\n"
    "  DIAG_120 varchar(10)\n"
    ")",
    // Risk-factor questionnaires: sent, returned, examined, risk score, the factors.
    "create table if not exists osys.PR537VPR (\n"
    "  SIFRA537 %KEY%,\n"
    "  SIFRA101 varchar(20) not null,\n"
    "  DATP1537 varchar(10) not null,\n"
    "  DATPR537 varchar(10),\n"
    "  OCOGR537 integer,\n"
    "  VRNJE537 varchar(1) not null,\n"
    "  PRENA537 varchar(1) not null,\n"
    "  SEKUN537 varchar(1) not null,\n"
    "  IZVAJ537 varchar(3),\n"
    "  SIFRA131 varchar(10),\n"
    "  INDEX537 integer, SIST_537 integer, DIAS_537 integer, TVEG_537 integer,\n"
    "  HOLES537 integer, SLADK537 integer, TELAK537 integer, KAJEN537 integer,\n"
    "  PITJE537 integer, DIABE537 integer, OBREM537 integer\n"
    ")",
    // Schools (a branch names its main school) and classes.
    "create table if not exists osys.KR140SOL (\n"
    "  SIFRA140 varchar(7) primary key,\n"
    "  NAME_140 varchar(100),\n"
    "  VRSTA140 varchar(3),\n"
    "  MATIC140 varchar(7)\n"
    ")",
    "create table if not exists osys.KR141RAZ (\n"
    "  SIFRA141 varchar(7) primary key,\n"
    "  SIFRA140 varchar(7) not null,\n"
    "  NAME_141 varchar(20)\n"
    ")",
    // Dental examinations of pupils: permanent (S) or milk (M) teeth, decayed,
    // extracted and filled teeth.
    "create table if not exists osys.PR150ZOB (\n"
    "  SIFRA150 %KEY%,\n"
    "  SIFRA101 varchar(20) not null,\n"
    "  SIFRA141 varchar(7) not null,\n"
    "  DATUM150 varchar(10) not null,\n"
    "  VRSTA150 varchar(5),\n"
    "  ZOBJE150 varchar(1) not null,\n"
    "  KARIE150 integer not null,\n"
    "  EKSTR150 integer not null,\n"
    "  PLOMB150 integer not null\n"
    ")",
    // The KEP statistics of a period, per class and kind of teeth.
    "create table if not exists osys.ST150KEP (\n"
    "  OD___150 varchar(10) not null,\n"
    "  DO___150 varchar(10) not null,\n"
    "  SIFRA140 varchar(7) not null,\n"
    "  SIFRA141 varchar(7) not null,\n"
    "  ZOBJE150 varchar(1) not null,\n"
    "  PREGL150 integer not null,\n"
    "  KARIE150 integer not null,\n"
    "  EKSTR150 integer not null,\n"
    "  PLOMB150 integer not null\n"
    ")",
};

// The server-side preparation: the statistics of the period replace earlier
// ones of the same period.
const char* const cKepProcedure =
    "create or replace function osys.KEP(p_od varchar, p_do varchar) returns integer\n"
    "language plpgsql as $$\n"
    "declare n integer;\n"
    "begin\n"
    "  delete from osys.ST150KEP where OD___150 = p_od and DO___150 = p_do;\n"
    "  insert into osys.ST150KEP (OD___150, DO___150, SIFRA140, SIFRA141, ZOBJE150, PREGL150, KARIE150, EKSTR150, PLOMB150)\n"
    "  select p_od, p_do, r.SIFRA140, z.SIFRA141, z.ZOBJE150, count(*), sum(z.KARIE150), sum(z.EKSTR150), sum(z.PLOMB150)\n"
    "  from osys.PR150ZOB z join osys.KR141RAZ r on r.SIFRA141 = z.SIFRA141\n"
    "  where z.DATUM150 between p_od and p_do\n"
    "  group by r.SIFRA140, z.SIFRA141, z.ZOBJE150;\n"
    "  get diagnostics n = row_count;\n"
    "  return n;\n"
    "end $$";
} // namespace

void CreateReportTables(TplDatabaseProvider& provider)
{
    const TSqlDialect& d = provider.Dialect();
    for (const char* table : cTables)
        provider.Execute(QString::fromUtf8(table).replace(QStringLiteral("%KEY%"), d.KeyColumn()));
    provider.Execute(d.CreateIndex("IX_PR231PRE_DATUM", "PR231PRE", "DATUM231, SIFRA131", false));
    provider.Execute(d.CreateIndex("IX_PR231PRE_PAC", "PR231PRE", "SIFRA101", false));
    provider.Execute(d.CreateIndex("IX_PR120STA_OD", "PR120STA", "ODDNE120", false));
    provider.Execute(d.CreateIndex("IX_PR537VPR_DAT", "PR537VPR", "DATP1537", false));
    provider.Execute(d.CreateIndex("IX_PR150ZOB_DAT", "PR150ZOB", "DATUM150", false));
    provider.Execute(d.CreateIndex("IX_ST150KEP_OBD", "ST150KEP", "OD___150, DO___150", false));
    if (d.HasStoredProcedures())
        provider.Execute(QString::fromUtf8(cKepProcedure));
}

} // namespace Schema
