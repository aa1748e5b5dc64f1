/*
 * Fills an empty osys schema with made-up healthcare parameter data: organisation, users, rights,
 * definitions and values, and at the end a set of deliberate inconsistencies for the diagnostics
 * to find. Target() turns a name into an alias, CreateOn() sends a SQLite alias through
 * CreateFile() and any other straight to Seed(), and both paths end in Fill(), which runs one
 * TFiller and then FillReports(). The filler's steps share the lists they build (nodes, units,
 * stations, users, definitions), so each step may draw only on lists that earlier steps have
 * filled. All random choices come from one seeded generator, while the time stamps are counted
 * back from the clock at the start of the run.
 */
#include "DemoData.h"
#include "DemoReports.h"

#include "DatabaseProvider.h"
#include "IErrors.h"
#include "NewFile.h"
#include "NuvIni.h"
#include "Passwords.h"
#include "Schema.h"
#include "ValueText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSet>
#include <random>

namespace {

// One class of parameters, unpacked by Definitions(). Both `what` and the phrases after the colons
// are placed behind the Slovene "za", so they have to be in the accusative: "ambulanto", not
// "ambulanta".
struct TArea {
    const char* cls;    // class code
    const char* what;   // what the class configures, for descriptions
    // What the class's parameters are about: "ATTRIBUTE_PREFIX:phrase|...".
    // Each class names its parameters after its own subjects.
    const char* subjects;
};

// Classes of parameters, as the healthcare client groups them.
const TArea cAreas[] = {
    {"NUV.AMBULANTA", "ambulanto",
     "PREGLED:pregled|KARTON:karton pacienta|TERMIN:termin ambulante"},
    {"NUV.RECEPTI", "recepte",
     "RECEPT:recept|ZDRAVILO:predpisano zdravilo|OBRAZEC:obrazec recepta"},
    {"NUV.NAPOTNICE", "napotnice",
     "NAPOTNICA:napotnico|SPECIALIST:napotitev k specialistu|NUJNOST:stopnjo nujnosti"},
    {"NUV.IZVIDI", "izvide",
     "IZVID:izvid|PRILOGA:prilogo izvida|PODPIS:podpis izvida"},
    {"NUV.NAROCANJE", "naročanje pacientov",
     "NAROCILO:naročilo|PROSTI_TERMIN:prosti termin|OPOMNIK:opomnik pacientu"},
    {"NUV.CAKALNE_VRSTE", "čakalne vrste",
     "VRSTA:čakalno vrsto|ZASLON:zaslon v čakalnici|KLIC:klic pacienta"},
    {"NUV.ZAVAROVANJE", "preverjanje zavarovanja",
     "ZZZS:preverjanje pri ZZZS|DOPOLNILNO:dopolnilno zavarovanje|POLICA:zavarovalno polico"},
    {"NUV.KARTICA", "kartico zdravstvenega zavarovanja",
     "KZZ:kartico zdravstvenega zavarovanja|CITALEC:čitalec kartic|PIN:PIN kartice"},
    {"NUV.LABORATORIJ", "laboratorij",
     "ANALIZA:laboratorijsko analizo|NAROCILNICA:naročilnico laboratorija|REZULTAT:laboratorijski rezultat"},
    {"NUV.RENTGEN", "rentgen",
     "SLIKANJE:rentgensko slikanje|POSNETEK:rentgenski posnetek|PACS:arhiv PACS"},
    {"NUV.ZOBOZDRAVSTVO", "zobozdravstvo",
     "ZOBNI_KARTON:zobni karton|PROTETIKA:protetiko|PLOMBA:zalivko"},
    {"NUV.PATRONAZA", "patronažo",
     "OBISK:patronažni obisk|NOVOROJENCEK:obisk novorojenčka|POTNI_NALOG:potni nalog"},
    {"NUV.REHABILITACIJA", "rehabilitacijo",
     "TERAPIJA:terapijo|FIZIOTERAPIJA:fizioterapijo|PROGRAM:rehabilitacijski program"},
    {"NUV.CEPLJENJE", "cepljenje",
     "CEPIVO:cepivo|CEPLJENJE:cepljenje|ODMEREK:odmerek cepiva"},
    {"NUV.BOLNISKI_STALEZ", "bolniški stalež",
     "STALEZ:bolniški stalež|EBOL:eBOL|POTRDILO:potrdilo o zadržanosti"},
    {"NUV.OBRACUN", "obračun storitev",
     "STORITEV:storitev|TOCKE:točkovanje storitev|OBDOBJE:obračunsko obdobje"},
    {"NUV.FAKTURIRANJE", "fakturiranje",
     "RACUN:račun|FAKTURA:fakturo|DOBROPIS:dobropis"},
    {"NUV.STATISTIKA", "statistična poročila",
     "POROCILO:statistično poročilo|OBRAZEC_NIJZ:obrazec NIJZ|IZVOZ:statistični izvoz"},
    {"NUV.KEP", "KEP statistiko",
     "KEP:KEP statistiko|POSTOPEK:strežniški postopek KEP|SKLOP:sklop KEP"},
    {"NUV.TISKANJE", "tiskanje",
     "TISKALNIK:tiskalnik|NALEPKA:nalepko|PREDOGLED:predogled tiskanja"},
    {"NUV.IZPISI", "izpise",
     "IZPIS:izpis|SEZNAM:seznam za izpis|GLAVA:glavo izpisa"},
    {"NUV.EPOSTA", "elektronsko pošto",
     "SMTP:strežnik SMTP|SPOROCILO:elektronsko sporočilo|PRIPONKA:priponko sporočila"},
    {"NUV.SMS", "obveščanje s SMS",
     "SMS:sporočilo SMS|PONUDNIK:ponudnika SMS|SMS_OPOMNIK:opomnik SMS"},
    {"NUV.ARHIV", "arhiv dokumentacije",
     "ARHIV:arhiv dokumentacije|SKEN:skeniran dokument|HRAMBA:rok hrambe"},
    {"NUV.VARNOST", "varnost in dostop",
     "GESLO:geslo|SEJA:sejo uporabnika|REVIZIJA:revizijsko sled"},
    {"NUV.PRIJAVA", "prijavo uporabnikov",
     "PRIJAVA:prijavo|DOMENA:prijavo v domeno|ZAKLEP:zaklep računa"},
    {"NUV.DIAGNOZE", "šifrant diagnoz",
     "MKB:šifrant MKB|DIAGNOZA:diagnozo|ISKANJE:iskanje diagnoz"},
    {"NUV.ZDRAVILA", "šifrant zdravil",
     "CBZ:centralno bazo zdravil|INTERAKCIJA:interakcije zdravil|SEZNAM_ZDRAVIL:seznam zdravil"},
    {"NUV.MEDICINA_DELA", "medicino dela",
     "PREDHODNI:predhodni pregled|OBDOBNI:obdobni pregled|OCENA:oceno delazmožnosti"},
    {"NUV.SOLSKA", "šolsko medicino",
     "SISTEMATSKI:sistematski pregled|RAZRED:šolski razred|ZOBNA_PREVENTIVA:zobno preventivo"},
    {"NUV.GINEKOLOGIJA", "ginekologijo",
     "NOSECNOST:vodenje nosečnosti|BRIS:ginekološki bris|ZORA:program ZORA"},
    {"NUV.PEDIATRIJA", "pediatrijo",
     "RAST:krivuljo rasti|RAZVOJ:razvojni pregled|CEPILNI_KOLEDAR:cepilni koledar"},
    {"NUV.NUJNA_POMOC", "nujno medicinsko pomoč",
     "INTERVENCIJA:intervencijo|TRIAZA:triažo|RESEVALNO_VOZILO:reševalno vozilo"},
    {"NUV.DISPANZER", "dispanzer",
     "DISPANZERSKI:dispanzerski pregled|SVETOVANJE:svetovanje|SKUPINA:skupinsko obravnavo"},
    {"NUV.REFERENCNA", "referenčno ambulanto",
     "PRESEJANJE:presejanje|KRONICNI:kroničnega bolnika|DIPLOMIRANA_SESTRA:delo diplomirane sestre"},
    {"NUV.TELEMEDICINA", "telemedicino",
     "VIDEO:video posvet|MERITEV:meritev na daljavo|NAPRAVA:napravo za spremljanje"},
    {"NUV.EZDRAVJE", "povezavo z eZdravjem",
     "EZDRAVJE:povezavo z eZdravjem|CERTIFIKAT:certifikat|ZVEZA:zvezo s strežnikom"},
    {"NUV.CRPP", "centralni register podatkov o pacientih",
     "CRPP:register CRPP|POVZETEK:povzetek pacienta|SOGLASJE:soglasje pacienta"},
    {"NUV.ERECEPT", "eRecept",
     "ERECEPT:eRecept|EPODPIS:elektronski podpis recepta|STORNO:storno eRecepta"},
    {"NUV.ENAPOTNICA", "eNapotnico",
     "ENAPOTNICA:eNapotnico|ECAKALNI:eČakalni seznam|ENAROCANJE:eNaročanje"},
    {"NUV.PRIPOMOCKI", "medicinske pripomočke",
     "PRIPOMOCEK:medicinski pripomoček|NAROCILNICA_PRIPOMOCKA:naročilnico pripomočka|IZPOSOJA:izposojo pripomočka"},
    {"QOR.PRIKAZ", "prikaz orodja QOR",
     "SEZNAM_PARAMETROV:seznam parametrov|MREZA:mrežo|OKNO:okno orodja"},
    {"LAB.VZORCI", "laboratorijske vzorce",
     "VZOREC:vzorec|EPRUVETA:epruveto|ODVZEM:odvzem vzorca"},
    {"LAB.APARATI", "laboratorijske aparate",
     "APARAT:laboratorijski aparat|VMESNIK:vmesnik aparata|KALIBRACIJA:kalibracijo"},
    {"ADM.SISTEM", "sistemske nastavitve",
     "STREZNIK:strežnik|VARNOSTNA_KOPIJA:varnostno kopijo|POSODOBITEV:posodobitev"},
};

// One kind of setting that any class can have. Definitions() joins it to a subject:
// "PREGLED:pregled" with ST_KOPIJ gives the attribute PREGLED_ST_KOPIJ and the description
// "Število kopij izpisa za pregled". `kind` has to be a word that ValueFor() tests for; any other
// word gets its closing notice text, as "text" does.
struct TStem {
    const char* attr;
    const char* desc;   // short description; "%1" is the class's subject
    const char* kind;   // what kind of value it holds
};

// Definitions() draws between 45 and the size of this table for each class, so the table must keep
// at least 45 entries; with fewer, the lower bound of the draw would exceed the upper one.
const TStem cStems[] = {
    {"PRIVZETI_TISKALNIK", "Privzeti tiskalnik za %1", "printer"},
    {"ST_KOPIJ", "Število kopij izpisa za %1", "count"},
    {"OMOGOCENO", "Ali je modul za %1 omogočen", "bool"},
    {"POT_IZVOZA", "Mapa za izvoz podatkov za %1", "path"},
    {"POT_UVOZA", "Mapa za uvoz podatkov za %1", "path"},
    {"CASOVNA_OMEJITEV", "Časovna omejitev v sekundah za %1", "seconds"},
    {"OBVESTILO_UPORABNIKU", "Besedilo obvestila uporabniku za %1", "text"},
    {"ZADNJA_STEVILKA", "Zadnja uporabljena številka dokumenta za %1", "number"},
    {"PREDPONA_DOKUMENTA", "Predpona številke dokumenta za %1", "prefix"},
    {"PRIKAZI_OPOZORILA", "Prikaz opozoril pri delu za %1", "bool"},
    {"BARVA_OZADJA", "Barva ozadja obrazca za %1", "colour"},
    {"PISAVA", "Pisava na obrazcih za %1", "font"},
    {"VELIKOST_PISAVE", "Velikost pisave za %1", "fontsize"},
    {"URL_STORITVE", "Naslov spletne storitve za %1", "url"},
    {"ST_PONOVITEV", "Število ponovitev klica za %1", "count"},
    {"DNEVNIK", "Beleženje dogodkov za %1", "bool"},
    {"NIVO_DNEVNIKA", "Nivo beleženja dogodkov za %1", "level"},
    {"PREDLOGA_IZPISA", "Predloga izpisa za %1", "template"},
    {"GLAVA_IZPISA", "Glava izpisa za %1", "header"},
    {"NOGA_IZPISA", "Noga izpisa za %1", "footer"},
    {"ZAMIK_LEVO", "Levi rob izpisa v milimetrih za %1", "mm"},
    {"ZAMIK_ZGORAJ", "Zgornji rob izpisa v milimetrih za %1", "mm"},
    {"OSVEZEVANJE", "Interval osveževanja seznama za %1", "seconds"},
    {"MAKS_ZAPISOV", "Največje število prikazanih zapisov za %1", "number"},
    {"PRIVZETA_ENOTA", "Privzeta organizacijska enota za %1", "unit"},
    {"PRIVZETI_ZDRAVNIK", "Privzeti zdravnik za %1", "doctor"},
    {"KONTROLA_ZAVAROVANJA", "Preverjanje zavarovanja pred vnosom za %1", "bool"},
    {"SQL_FILTER", "Dodatni pogoj poizvedbe za %1", "sql"},
    {"EPOSTA_POSILJATELJ", "Elektronski naslov pošiljatelja za %1", "email"},
    {"EPOSTA_PREJEMNIK", "Elektronski naslov prejemnika za %1", "email"},
    {"FORMAT_DATUMA", "Oblika datuma na izpisih za %1", "dateformat"},
    {"JEZIK", "Jezik uporabniškega vmesnika za %1", "language"},
    {"ZACETNI_ZAVIHEK", "Začetni zavihek obrazca za %1", "count"},
    {"SAMODEJNO_SHRANI", "Samodejno shranjevanje za %1", "bool"},
    {"ARHIVIRAJ_PO_DNEH", "Arhiviranje po toliko dneh za %1", "number"},
    {"OPOMNIK_UR", "Opomnik toliko ur vnaprej za %1", "number"},
    {"DOVOLI_BRISANJE", "Dovoljeno brisanje zapisov za %1", "bool"},
    {"VRSTNI_RED", "Vrstni red razvrščanja seznama za %1", "order"},
    {"STOLPCI_SEZNAMA", "Vidni stolpci seznama za %1", "columns"},
    {"SIFRA_IZVAJALCA", "Šifra izvajalca za %1", "provider"},
    {"TELEFON_KONTAKT", "Kontaktna telefonska številka za %1", "phone"},
    {"NAVODILO_PACIENTU", "Navodilo pacientu za %1", "longtext"},
    {"PORT_NAPRAVE", "Vrata naprave za %1", "port"},
    {"CITALEC_KARTIC", "Čitalec kartic za %1", "reader"},
    {"MAKS_DOLZINA", "Največja dolžina besedila za %1", "number"},
    {"OPOZORILO_STAROST", "Starost pacienta za opozorilo za %1", "number"},
    {"POVZETEK_NA_ZACETKU", "Prikaz povzetka ob odprtju za %1", "bool"},
    {"ZVOK_OPOZORILA", "Zvočno opozorilo za %1", "bool"},
};

// First and last names are paired at random. UpperAscii() turns them into logins and codes, and it
// replaces only Č, Š and Ž, so a name with another accented letter would carry that letter into
// the login.
const char* const cFirstNames[] = {"Janez", "Marija", "Franc", "Ana", "Ivan", "Maja", "Anton", "Irena", "Jože", "Mojca",
                                   "Marko", "Nina", "Andrej", "Eva", "Tomaž", "Katja", "Boštjan", "Petra", "Matej", "Špela",
                                   "Luka", "Urška", "Gregor", "Tanja", "Primož", "Barbara", "Žiga", "Nataša", "Rok", "Tjaša"};
const char* const cLastNames[] = {"Novak", "Horvat", "Kovačič", "Krajnc", "Zupančič", "Potočnik", "Kovač", "Mlakar",
                                  "Kos", "Vidmar", "Golob", "Turk", "Božič", "Kralj", "Korošec", "Zupan", "Bizjak",
                                  "Hribar", "Kotnik", "Kavčič", "Rozman", "Kastelic", "Oblak", "Žagar", "Petek",
                                  "Hočevar", "Kolar", "Košir", "Koren", "Klemenčič", "Šinkovec", "Čuk", "Jereb", "Erjavec"};
// Organisation() indexes this table modulo 10 and cPlaces modulo 20, with the numbers written out
// there. An entry taken away from either needs the matching change in those expressions, or the
// index runs past the end.
const char* const cUnitKinds[] = {"Splošna ambulanta", "Otroški dispanzer", "Šolski dispanzer", "Zobna ambulanta",
                                  "Ginekološki dispanzer", "Patronažna služba", "Laboratorij", "Fizioterapija",
                                  "Referenčna ambulanta", "Nujna medicinska pomoč"};
const char* const cPlaces[] = {"Center", "Bežigrad", "Šiška", "Moste", "Vič", "Rudnik", "Polje", "Črnuče", "Šentvid",
                               "Medvode", "Vrhnika", "Grosuplje", "Kamnik", "Domžale", "Litija", "Logatec", "Ig",
                               "Brezovica", "Dobrova", "Škofljica"};
const char* const cApps[] = {"NUV", "QOR", "LAB", "REC", "ADM", "STA"};

// The one source of randomness for the filler. Every call advances the same engine, so adding,
// removing or reordering a draw changes all data generated after it, even with an unchanged seed.
class TGen {
public:
    explicit TGen(unsigned seed) : FRng(seed) {}
    // Both ends are included, and lo must not exceed hi, or the distribution's behaviour is
    // undefined.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRng); }
    // True with probability p: the draw lies in the range from 0 up to but not including 1, so
    // Chance(0) is never true.
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(FRng) < p; }
    template <class T, size_t N> const T& Pick(const T (&a)[N]) { return a[size_t(Int(0, int(N) - 1))]; }
    // The container must not be empty, since the draw would then be from 0 to -1. The result is a
    // reference into the vector and lasts only until the vector is changed.
    template <class T> const T& Pick(const std::vector<T>& v) { return v[size_t(Int(0, int(v.size()) - 1))]; }
    const QString& Pick(const QStringList& v) { return v[Int(0, int(v.size()) - 1)]; }

private:
    std::mt19937 FRng;
};

// Writes the low four bits as digits, highest first: Mask(5) is "0101" and Mask(8) is "1000". The
// fixed length of four is what lets masks be compared as text in Values() and be read by position
// in RandomColumns().
QString Mask(int bits)
{
    QString m;
    for (int i = 3; i >= 0; --i)
        m += (bits >> i & 1) ? '1' : '0';
    return m;
}

// Upper-cases first, so that only the capital forms of the three letters need replacing: "ŠŽagar"
// becomes "SZAGAR".
QString UpperAscii(QString s)
{
    s = s.toUpper();
    s.replace(QChar(0x010C), 'C').replace(QChar(0x0160), 'S').replace(QChar(0x017D), 'Z');
    return s;
}

// A stored user as the later steps need it. Code is empty for a user whose short code is null in
// the database.
struct TUser {
    qint64 Id;
    QString Name;
    QString Code;
};

// A stored definition, kept in memory so that values can be made for it without reading the table
// back. Mask is the highest dependency a value may have; Kind lives only here, as it is not
// written to the database and merely steers ValueFor().
struct TDef {
    qint64 Key;
    QString Cls;
    QString Attr;
    QString Mask;
    QString Kind;
    QString App;
};

// Does one complete fill. The lists, the summary and the set of used combinations grow during
// Run() and are not cleared, so an instance serves a single run, and the provider has to outlive
// it.
class TFiller {
public:
    TFiller(TplDatabaseProvider& p, unsigned seed) : P(p), G(seed), Now(QDateTime::currentDateTime()) {}

    DemoData::TSummary Run(const QString& password)
    {
        // One transaction spans all steps: an exception in any of them leaves this scope without
        // Commit(), and the guard then rolls everything back.
        TplTransaction t(P);
        // The order matters. Users() must come before Definitions(), which signs each row with a
        // random user; Values() draws on the organisation, the users and the definitions;
        // Inconsistencies() picks definitions by index and adds rows that the normal path would
        // refuse.
        Organisation();
        Users(password);
        SystemParameters();
        Definitions();
        Values();
        Inconsistencies();
        t.Commit();
        return S;
    }

private:
    // A moment between one minute and three years of 365 days before the start of the run, so no
    // stamp lies in the future. The upper bound of 94,608,000 seconds still fits an int. The
    // dialect converts the time into the form its engine stores.
    QVariant Stamp()
    {
        return P.Dialect().DateTimeToDb(Now.addSecs(-qint64(G.Int(60, 3 * 365 * 24 * 3600))));
    }

    void Organisation()
    {
        // A small tree: the health centre, its units and their departments.
        P.Execute("insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31) values ('ZD', 'Zdravstveni dom Ljubljana', null)");
        // The root is node 0. The working units below rely on that position to leave it out.
        Nodes << "ZD";
        // Units OE01 to OE06 hang under ZD and the rest hang under one of those six. For i = 7 the
        // parent is 7 % 6 + 1 = 2, so OE07 belongs to OE02; for i = 12 it is OE01. A parent's row
        // is therefore always written before the rows of its children.
        for (int i = 1; i < 20; ++i) {
            const QString code = QString("OE%1").arg(i, 2, 10, QChar('0'));
            const QString parent = i <= 6 ? QString("ZD") : QString("OE%1").arg((i % 6) + 1, 2, 10, QChar('0'));
            const QString name = i <= 6 ? QString("Enota %1").arg(cPlaces[i - 1])
                                        : QString("Oddelek %1 %2").arg(cUnitKinds[i % 10]).arg(cPlaces[i % 20]);
            P.Execute("insert into osys.KR031ORG (SIFRA031, NAME_031, PARENT31) values (:C, :N, :P)",
                      {{":C", code}, {":N", name}, {":P", parent}});
            Nodes << code;
        }
        // The codes run from 1007 to 1350 in steps of 7. The index 1 + i % 19 lies between 1 and
        // 19, so each working unit belongs to an OE node and none directly to the root.
        for (int i = 1; i <= 50; ++i) {
            const QString code = QString("%1").arg(1000 + i * 7);
            const QString name = QString("%1 %2").arg(cUnitKinds[i % 10]).arg(cPlaces[(i * 3) % 20]);
            P.Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131, SIFRA031) values (:C, :N, :O)",
                      {{":C", code}, {":N", name}, {":O", Nodes[1 + (i % 19)]}});
            Units << code;
        }
        S.OrganisationNodes = int(Nodes.size());
        S.WorkingUnits = int(Units.size());
        // Workstation names exist only in this list and in the values that use them. Divisibility
        // by 4 is tested before divisibility by 3, so 12 gives LAB-012, 9 gives SESTRA-009 and 10
        // gives AMB-010.
        for (int i = 1; i <= 40; ++i)
            Stations << QString("%1-%2").arg(i % 4 == 0 ? "LAB" : i % 3 == 0 ? "SESTRA" : "AMB").arg(i, 3, 10, QChar('0'));
    }

    // Inserts an enabled user without administrator rights and returns its key. `code` is a
    // QVariant so that the caller can pass a null; an empty hash is stored as a null of string
    // type rather than as empty text.
    qint64 AddUser(const QString& login, const QVariant& code, const QString& full, const QString& hash)
    {
        return P.InsertReturningKey(
            "insert into osys.ISEC_USERS (USERNAME, USERDEF1, USERDEF2, USERPSWD, USERACCC, USERENAB, USERADMI)\n"
            "values (:N, :C, :F, :H, 'STD', '1', '0') returning USER__ID",
            {{":N", login}, {":C", code}, {":F", full}, {":H", hash.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(hash)}});
    }

    void Users(const QString& password)
    {
        // Hashed once and used for the two named accounts. The generated users are passed an empty
        // hash and so get a null in the password column.
        const QString hash = Passwords::Hash(password);
        const qint64 admin = AddUser(DemoData::cAdminUser, "ADM", "Administrator sistema", hash);
        // The administrator receives the two rights that SystemParameters() describes, this one
        // and the right to change the date.
        P.Execute("insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID) values (:U, '101')", {{":U", admin}});
        P.Execute("insert into osys.ISEC_RIGHTS (USER__ID, RIGHT_ID) values (:U, :R)",
                  {{":U", admin}, {":R", DemoData::cRightChangeDate}});
        // AddUser() writes '0' into USERADMI for everyone, so the administrator's flag has to be
        // set by a statement of its own.
        P.Execute("update osys.ISEC_USERS set USERADMI = '1' where USER__ID = :U", {{":U", admin}});
        UserList.push_back({admin, DemoData::cAdminUser, "ADM"});
        // An account with the same password but no rights, for trying out what a restricted user
        // sees.
        const qint64 plain = AddUser(DemoData::cPlainUser, "UPO", "Uporabnik brez pravic", hash);
        UserList.push_back({plain, DemoData::cPlainUser, "UPO"});

        // Seeded with the two accounts above, so that a generated login or code is checked against
        // them as well.
        QSet<QString> logins{DemoData::cAdminUser, DemoData::cPlainUser};
        QSet<QString> codes{"ADM", "UPO"};
        int nulls = 0;
        // The count includes the two named accounts, so 198 users are generated here.
        while (UserList.size() < 200) {
            const QString first = QString::fromUtf8(G.Pick(cFirstNames));
            const QString last = QString::fromUtf8(G.Pick(cLastNames));
            // First initial and surname: Janez Novak becomes JNOVAK. Further users with the same
            // result become JNOVAK2, JNOVAK3 and so on, as the number starts at 2.
            QString login = UpperAscii(first.left(1) + last);
            for (int n = 2; logins.contains(login); ++n)
                login = UpperAscii(first.left(1) + last) + QString::number(n);
            logins.insert(login);
            // First initial and two letters of the surname, so Janez Novak gets JNO. Short codes
            // collide far more often than logins do, which the branch below makes use of.
            QString code = UpperAscii(first.left(1) + last.left(2));
            QVariant codeValue = code;
            if (codes.contains(code)) {
                // Most clashes get another code, as an administrator would
                // give; a few are left clashing for the diagnostics.
                if (Clashes < 4) {
                    // codeValue keeps the code that is already taken, so two users end up sharing
                    // it. Only the first four clashes are treated this way.
                    ++Clashes;
                } else {
                    // Tries both initials and a letter from A on: when JNO is taken, JNA, then
                    // JNB. The loop ends only on a free code, so one of the 26 codes for a pair of
                    // initials has to be unused; keep that in mind when raising the number of
                    // users.
                    for (int k = 0; codes.contains(code); ++k)
                        code = UpperAscii(first.left(1) + last.left(1)) + QChar('A' + (k % 26));
                    codeValue = code;
                }
            }
            // Each pass adds one user, so each size occurs once and the condition holds at 7, 57
            // and 107; the limit of three keeps it from holding again at 157. The code made above
            // is then dropped and stays free for a later user.
            if (nulls < 3 && UserList.size() % 50 == 7) {
                codeValue = QVariant(QMetaType(QMetaType::QString));  // users without a short code
                ++nulls;
            } else {
                codes.insert(code);
            }
            const qint64 id = AddUser(login, codeValue, first + " " + last, QString());
            // A null code becomes an empty string here, which is what RandomColumns() tests for.
            UserList.push_back({id, login, codeValue.toString()});
        }
        S.Users = int(UserList.size());
    }

    // Inserts a definition and returns its key. The texts are cut to 100 and 2000 characters
    // before they are bound, and the signature is a random user, so UserList must not be empty. It
    // does not add to Defs; the caller decides whether the definition takes part in later steps.
    qint64 AddDefinition(const QString& cls, const QString& attr, const QString& mask, const QString& desc,
                         const QString& longDesc, const QString& status, const QString& app)
    {
        return P.InsertReturningKey(
            "insert into osys.KA007PAR (CLASS007, ATTR_007, DEPEN007, DESC_007, DESCL007, STAT_007, APP__007, USER_IPL, DATUMIPL)\n"
            "values (:C, :A, :D, :S, :L, :T, :P, :U, :W) returning SIFRA007",
            {{":C", cls}, {":A", attr}, {":D", mask}, {":S", desc.left(100)}, {":L", longDesc.left(2000)},
             {":T", status}, {":P", app}, {":U", G.Pick(UserList).Name}, {":W", Stamp()}});
    }

    // Gives each class a run of neighbouring stems from a random starting point, wrapping at the
    // end of the table. As the run is not longer than the table, a class does not get the same
    // stem twice.
    void Definitions()
    {
        QSet<QString> classes;
        for (const TArea& area : cAreas) {
            const QString cls = QString::fromUtf8(area.cls);
            const QString what = QString::fromUtf8(area.what);
            classes.insert(cls);
            // Splits into entries such as "PREGLED:pregled". The part before the colon goes into
            // attribute names, the part after it into descriptions.
            const QStringList subjects = QString::fromUtf8(area.subjects).split('|');
            const int n = G.Int(45, int(std::size(cStems)));
            const int offset = G.Int(0, int(std::size(cStems)) - 1);
            for (int i = 0; i < n; ++i) {
                // With an offset of 47 in the table of 48 stems, the first stem is the last entry
                // and the next one is entry 0.
                const TStem& stem = cStems[size_t((offset + i) % int(std::size(cStems)))];
                // The class's own subject in front of what the parameter sets.
                const QString subject = subjects[i % subjects.size()];
                // Subjects take turns with i, so with three subjects the stems 0, 3 and 6 of the
                // run share the first one. The cut at 50 characters is applied to the joined name.
                const QString attr = (subject.section(':', 0, 0) + "_" + QString::fromUtf8(stem.attr)).left(50);
                // Highest dependency: often everything, else a random mask.
                const QString mask = G.Chance(0.35) ? QString("1111") : Mask(G.Int(0, 15));
                const QString desc = QString::fromUtf8(stem.desc).arg(subject.section(':', 1));
                // The arg() call binds to the second string only, so `what` is filled in there and
                // the finished description in front of it is not searched for place markers.
                const QString longDesc = desc + QString(". Parameter velja za %1; vrednost je lahko odvisna od "
                                                        "uporabnika, organizacijske enote, delovne postaje in aplikacije, "
                                                        "kolikor dovoljuje najvišja možna odvisnost.")
                                                    .arg(what);
                // The part of the class before the dot, at most three characters: "NUV.AMBULANTA"
                // gives NUV.
                const QString app = cls.section('.', 0, 0).left(3);
                const qint64 key = AddDefinition(cls, attr, mask, desc, longDesc, "1", app);
                Defs.push_back({key, cls, attr, mask, QString::fromUtf8(stem.kind), app});
            }
        }
        // Counts the distinct classes of the table above; the class for deleted definitions is
        // added later and is not part of this number.
        S.Classes = int(classes.size());
    }

    // Makes a plausible text for the kind of the definition. Besides the generator it reads Units
    // and UserList, so both must be filled. The class's own part appears in several texts in lower
    // case: "NUV.AMBULANTA" gives "ambulanta" in paths and addresses.
    QString ValueFor(const TDef& d)
    {
        const QString& k = d.Kind;
        if (k == "bool") return G.Chance(0.5) ? "DA" : "NE";
        if (k == "count") return QString::number(G.Int(1, 5));
        if (k == "number") return QString::number(G.Int(0, 100000));
        // Multiples of five, from 5 to 600 seconds.
        if (k == "seconds") return QString::number(G.Int(1, 120) * 5);
        if (k == "mm" || k == "fontsize") return QString::number(G.Int(6, 25));
        if (k == "path") return QString("\\\\streznik\\nuv\\%1\\%2").arg(d.Cls.section('.', 1).toLower(), G.Chance(0.5) ? "izvoz" : "arhiv");
        if (k == "printer") return QString("\\\\tisk%1\\HP LaserJet %2").arg(G.Int(1, 9)).arg(G.Int(400, 600));
        if (k == "colour") return QString::number(G.Int(0, 0xFFFFFF));
        if (k == "font") return G.Chance(0.5) ? "Tahoma" : "Segoe UI";
        if (k == "url") return QString("https://storitve.zdravje.si/%1/v%2").arg(d.Cls.section('.', 1).toLower()).arg(G.Int(1, 3));
        if (k == "level") return QString::number(G.Int(0, 4));
        if (k == "email") return QString("%1@zd-lj.si").arg(d.Cls.section('.', 1).toLower());
        if (k == "dateformat") return G.Chance(0.7) ? "DD.MM.YYYY" : "D. M. YYYY";
        if (k == "language") return G.Chance(0.8) ? "SLO" : "ENG";
        if (k == "prefix") return QString("%1-%2/").arg(d.App).arg(G.Int(2020, 2026));
        if (k == "unit") return G.Pick(Units);
        if (k == "doctor") return G.Pick(UserList).Name;
        if (k == "order") return G.Chance(0.5) ? "PRIIMEK, IME" : "-DATUM, PRIIMEK";
        if (k == "columns") return "SIFRA;IME;PRIIMEK;DATUM_ROJSTVA;ZZZS";
        if (k == "provider") return QString::number(G.Int(10000, 99999));
        // The second group is 100 times a number from 10 to 99 plus a number from 0 to 99, so it
        // lies between 1000 and 9999 and has four digits without any padding.
        if (k == "phone") return QString("01 %1 %2").arg(G.Int(200, 599)).arg(G.Int(10, 99) * 100 + G.Int(0, 99));
        if (k == "port") return QString("COM%1").arg(G.Int(1, 8));
        if (k == "reader") return G.Chance(0.5) ? "Omnikey 3121" : "Gemalto PC Twin";
        if (k == "sql") return QString("STATUS = 'A' and DATUM >= trunc(sysdate) - %1").arg(G.Int(1, 90));
        if (k == "template") return QString("predloge\\%1_%2.rtf").arg(d.Cls.section('.', 1).toLower()).arg(G.Int(1, 4));
        if (k == "header") return "Zdravstveni dom Ljubljana\r\nMetelkova 9\r\n1000 Ljubljana";
        if (k == "footer") return "Dokument je izdelan elektronsko in je veljaven brez podpisa.";
        if (k == "longtext") {
            QString t = "Spoštovani,\r\n\r\npred pregledom prinesite kartico zdravstvenega zavarovanja, "
                        "seznam zdravil, ki jih jemljete, in izvide zadnjih pregledov.\r\n";
            const int reps = G.Chance(0.1) ? 40 : 2;  // a few texts longer than one column holds
            for (int i = 0; i < reps; ++i)
                t += QString("%1.\tNavodilo za pripravo na poseg: tešče, brez kave in cigaret; "
                             "čas prihoda 15 minut pred terminom.\r\n").arg(i + 1);
            return t;
        }
        // Reached by the kind "text" and by any kind not tested above.
        return QString("Obvestilo: ambulanta za %1 ne dela ob praznikih.").arg(d.Cls.section('.', 1).toLower());
    }

    // The columns that say for whom a value holds. A field stays empty where the mask has a 0, and
    // AddValue() stores an empty field as null.
    struct TVal {
        QString Mask, User, TipX31, SifraX31, Station, App;
    };

    // Fills exactly the columns that the mask switches on. The digits stand, from the left, for
    // user, organisation, workstation and application: "1001" sets User and App and leaves the
    // others empty. The lists drawn from must already be filled.
    TVal RandomColumns(const QString& mask)
    {
        TVal v;
        v.Mask = mask;
        if (mask[0] == '1') {
            const TUser& u = G.Pick(UserList);
            // Some users have no short code. The administrator's code stands in for it, because a
            // value whose mask says "by user" would otherwise have an empty user column.
            v.User = u.Code.isEmpty() ? QString("ADM") : u.Code;
        }
        if (mask[1] == '1') {
            // The organisation part takes two columns that belong together: type "U" goes with a
            // working unit's code, type "N" with the code of a node in the tree. About seven in
            // ten are working units.
            if (G.Chance(0.7)) { v.TipX31 = "U"; v.SifraX31 = G.Pick(Units); }
            else { v.TipX31 = "N"; v.SifraX31 = G.Pick(Nodes); }
        }
        if (mask[2] == '1') v.Station = G.Pick(Stations);
        if (mask[3] == '1') v.App = QString::fromUtf8(G.Pick(cApps));
        return v;
    }

    // Identifies a value by what it configures and for whom, without its text, status or
    // definition key. The separator character keeps neighbouring fields apart: "AB" and "C" must
    // not give the same key as "A" and "BC".
    static QString ComboKey(const TDef& d, const TVal& v)
    {
        return QStringList{d.Attr, d.Cls, v.Mask, v.User, v.TipX31, v.SifraX31, v.Station, v.App}.join(QChar(1));
    }

    // Writes a value without looking at Combos, which lets Inconsistencies() store duplicates. A
    // `key` of 0 or more replaces the definition's key while class and attribute still come from
    // `d`; that is how a value ends up under a foreign definition.
    qint64 AddValue(const TDef& d, const TVal& v, const QString& text, const QString& status, qint64 key = -1)
    {
        auto null = [](const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
        // `first` goes into the value's own row. A non-empty `rest` sets the continuation mark
        // there and is stored in PR107TXT, so the mark and the second row have to be written
        // together.
        const auto [first, rest] = ValueText::Split(text);
        const qint64 id = P.InsertReturningKey(
            "insert into osys.PR107PAR (SIFRA007, CLASS007, ATTR_007, DEPEN107, USERDEF1, TIP__X31, SIFRAX31,\n"
            "  WKSID107, APP__007, VAL1_107, CONT_107, STAT_107)\n"
            "values (:K, :C, :A, :D, :U, :T, :X, :W, :P, :V, :N, :S) returning SIFRA107",
            {{":K", key < 0 ? d.Key : key}, {":C", d.Cls}, {":A", d.Attr}, {":D", v.Mask}, {":U", null(v.User)},
             {":T", null(v.TipX31)}, {":X", null(v.SifraX31)}, {":W", null(v.Station)}, {":P", null(v.App)},
             {":V", null(first)}, {":N", rest.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(ValueText::cContinues)},
             {":S", status}});
        // Both this row and the audit row carry the key that the insert above returned, so the
        // value itself has to be stored first.
        if (!rest.isEmpty())
            P.Execute("insert into osys.PR107TXT (SIFRA107, REST_107) values (:K, :R)", {{":K", id}, {":R", rest}});
        P.Execute("insert into osys.PR107AUD (SIFRA107, USER_IPL, DATUMIPL) values (:K, :U, :W)",
                  {{":K", id}, {":U", G.Pick(UserList).Name}, {":W", Stamp()}});
        ++S.Values;
        return id;
    }

    void Values()
    {
        // Every definition gets a default value; the rest spread over the masks
        // that the definition allows, so all 16 masks occur.
        const int target = 20400;
        // Mask "0000" means the value holds for everyone. About one definition in ten is left
        // without such a default.
        for (const TDef& d : Defs)
            if (G.Chance(0.9))
                Add(d, RandomColumns("0000"));
        std::vector<QString> allowedFor[16];
        // Rounds that draw an unsuitable mask or an already used combination add nothing, so the
        // number of rounds is bounded as well as the number of values. The target counts the
        // defaults from above, and Inconsistencies() later adds 22 values on top.
        for (int guard = 0; S.Values < target && guard < 200000; ++guard) {
            // The reference stays valid for the whole round because nothing is added to Defs while
            // values are made.
            const TDef& d = G.Pick(Defs);
            std::vector<QString> allowed;
            // Masks are compared as text, which for four digits each gives the same order as their
            // numbers. A definition with "0101" thus admits 0001, 0010, 0011, 0100 and 0101. One
            // with "0000" admits none of them and has at most its default.
            for (int b = 1; b < 16; ++b)
                if (Mask(b) <= d.Mask)
                    allowed.push_back(Mask(b));
            if (allowed.empty())
                continue;
            // Walk through the masks in turn first, so rare ones are not missed.
            const QString mask = guard < 15 * 40 ? Mask(1 + guard % 15) : G.Pick(allowed);
            if (mask > d.Mask)
                continue;
            // About three in a hundred of these values are stored as inactive, with status "0".
            Add(d, RandomColumns(mask), G.Chance(0.03) ? "0" : "1");
        }
    }

    // Adds a value unless an active one for the same combination exists, so the regular data holds
    // no accidental duplicates. Inactive values are neither checked nor remembered and may repeat
    // an active one.
    void Add(const TDef& d, const TVal& v, const QString& status = "1")
    {
        const QString key = ComboKey(d, v);
        if (status == "1" && Combos.contains(key))
            return;
        if (status == "1")
            Combos.insert(key);
        AddValue(d, v, ValueFor(d), status);
    }

    // Breaks the data's rules on purpose, in numbered groups. It has to run after Values(), whose
    // regular values would otherwise also be drawn for the twin definitions. The fixed indexes
    // reach up to 950; 45 classes with at least 45 definitions each give 2025 or more, so
    // shortening the tables above means checking them again.
    void Inconsistencies()
    {
        // 1. Duplicate definitions: the same class and attribute defined again.
        //    Their values then also count as non-consistent with the twin (5).
        for (int i = 0; i < 3; ++i) {
            const TDef& d = Defs[size_t(100 + i * 211)];
            const qint64 twin = AddDefinition(d.Cls, d.Attr, d.Mask, "Podvojena definicija - ne uporabljaj",
                                              "Ta definicija je bila po pomoti vnesena dvakrat.", "1", d.App);
            // A copy rather than the reference, because push_back() may move the vector's elements
            // and leave `d` dangling. The twin differs from the original only in its key.
            TDef t = d;
            t.Key = twin;
            Defs.push_back(t);
            AddValue(t, RandomColumns("0000"), "podvojeno", "1");
        }
        // 2. Duplicate values: the same value stored twice for one definition.
        for (int i = 0; i < 4; ++i) {
            // Definitions 300, 397, 494 and 591 each get two active values with identical columns
            // but different texts.
            const TDef& d = Defs[size_t(300 + i * 97)];
            TVal v = RandomColumns(d.Mask == "0000" ? QString("0000") : d.Mask);
            // The stations AMB-90 to AMB-93 do not occur in Stations, so where the mask includes a
            // station the pair cannot coincide with a regular value.
            v.Station = v.Mask[2] == '1' ? QString("AMB-9%1").arg(i) : v.Station;
            AddValue(d, v, "prva", "1");
            AddValue(d, v, "druga", "1");
        }
        // 4. Deleted definitions that still have active values.
        for (int i = 0; i < 3; ++i) {
            // Status "0" marks the definition as deleted, while its values below are stored with
            // status "1". It is not added to Defs.
            const qint64 key = AddDefinition("NUV.OPUSCENO", QString("STARI_PARAMETER_%1").arg(i + 1), "1111",
                                             "Opuščen parameter", "Parameter ni več v uporabi.", "0", "NUV");
            TDef d{key, "NUV.OPUSCENO", QString("STARI_PARAMETER_%1").arg(i + 1), "1111", "text", "NUV"};
            // For k = 0, 1 and 2 the masks are 0000, 1000 and 0100: one value for everyone, one
            // for a user and one for an organisation.
            for (int k = 0; k < 3; ++k)
                AddValue(d, RandomColumns(Mask(k == 0 ? 0 : 8 >> (k - 1))), "ostanek", "1");
        }
        // 5. Values that carry the class and attribute of another definition.
        for (int i = 0; i < 2; ++i) {
            // The value takes class and attribute from `other` but is stored under the key of
            // `owner`: definition 500 with the names of 900, and 550 with those of 950.
            const TDef& owner = Defs[size_t(500 + i * 50)];
            const TDef& other = Defs[size_t(900 + i * 50)];
            TDef mixed = other;
            AddValue(mixed, RandomColumns("0001"), "napačna definicija", "1", owner.Key);
        }
        // The three twins were added to Defs and are counted there; the three deleted definitions
        // were not, hence the addition.
        S.Definitions = int(Defs.size()) + 3;
    }

    // The client's system parameters: 446 on, so that only a user holding the
    // date right may change the working date.
    void SystemParameters()
    {
        struct TParam {
            int Number;
            const char* Key;
            const char* Value;
            const char* Description;
        };
        // A number may occur several times with different keys, as 1695 does with Enabled and
        // Mode, so it takes number and key together to tell the rows apart.
        static const TParam params[] = {
            {358, "", "1", "Privzeta skupina pacientov za statistiko"},
            {446, "", "1", "Sprememba delovnega datuma samo s pravico CanChangeDate"},
            {683, "", "CashRegisterEnabled=TRUE;Port=COM3", "Nastavitve davčne blagajne"},
            {710, "", "OpravljenoDeloPoStrokovnoMesto=True", "Opravljeno delo po strokovnem mestu"},
            {1695, "Enabled", "true", "Opravljeno delo po dodatnih izvajalcih"},
            {1695, "Mode", "1", "Opravljeno delo po dodatnih izvajalcih"},
            {1725, "Enabled", "false", "Poročilo o cepljenjih"},
        };
        for (const TParam& p : params) {
            P.Execute("insert into osys.KA009SYS (SIFRA009, KEY__009, VALUE009, DESC_009) values (:N, :K, :V, :D)",
                      {{":N", p.Number}, {":K", QString::fromLatin1(p.Key)}, {":V", QString::fromUtf8(p.Value)},
                       {":D", QString::fromUtf8(p.Description)}});
        }
        // Describes the rights that Users() grants to the administrator. Both places use the same
        // code for the date right, cRightChangeDate.
        static const std::pair<const char*, const char*> rights[] = {
            {"101", "Urejanje parametrov"},
            {DemoData::cRightChangeDate, "Sprememba delovnega datuma"},
        };
        for (const auto& [right, description] : rights)
            P.Execute("insert into osys.ISEC_RIGHTDEF (RIGHT_ID, DESC_RDF) values (:R, :D)",
                      {{":R", QString::fromLatin1(right)}, {":D", QString::fromUtf8(description)}});
    }

    TplDatabaseProvider& P;
    TGen G;
    // Taken once on construction, so that all stamps of a run are counted back from the same
    // moment. It makes the stamps differ between runs with the same seed.
    QDateTime Now;
    DemoData::TSummary S;
    // Codes and names that values may refer to. Nodes and Units hold what Organisation() has
    // stored; Stations has no table behind it here.
    QStringList Nodes, Units, Stations;
    std::vector<TUser> UserList;
    std::vector<TDef> Defs;
    // Combinations of the active values stored through Add(); see ComboKey() for what counts as
    // the same.
    QSet<QString> Combos;
    int Clashes = 0;
};

// Describes a SQLite file by its absolute path, so a later change of the working directory does
// not alter which file is meant. The file itself need not exist.
TConnectionAlias FileAlias(const QString& path)
{
    TConnectionAlias alias;
    alias.Name = "DEMO";
    alias.Engine = TDbEngine::SQLite;
    alias.File = QFileInfo(path).absoluteFilePath();
    return alias;
}

void RequirePassword(const QString& password)
{
    if (password.isEmpty())
        throw EIError(QCoreApplication::translate("DemoData", "Geslo za demo bazo ne sme biti prazno."));
}

// Raises when the osys schema already contains data, so demo rows are not mixed with real ones.
// Seed() calls this before Schema::Ensure(), that is, possibly on a database that has no schema
// yet.
void RefuseData(TplDatabaseProvider& provider)
{
    if (Schema::HoldsData(provider))
        throw EIError(QCoreApplication::translate("DemoData", "Shema osys v bazi \"%1\" že vsebuje podatke; demo podatkov ne dodajam.")
                          .arg(DemoData::PlaceOf(provider.Alias())));
}

// Connects, then creates or upgrades the schema and fills it. The password
// and the data are checked before anything is written, so a refused run
// leaves no new file and changes no schema.
DemoData::TSummary Seed(const TConnectionAlias& alias, const QString& password)
{
    // Fill() makes both checks again, since it can also be called directly on an open provider.
    RequirePassword(password);
    TplDatabaseProvider provider(alias);
    RefuseData(provider);
    Schema::Ensure(provider);
    return DemoData::Fill(provider, password);
}

} // namespace

// Expects the schema to be in place, as it creates nothing itself. The filler's own transaction
// has ended before FillReports() starts, and both get the same seed.
DemoData::TSummary DemoData::Fill(TplDatabaseProvider& provider, const QString& password, unsigned seed)
{
    RequirePassword(password);
    RefuseData(provider);
    const TSummary summary = TFiller(provider, seed).Run(password);
    FillReports(provider, seed);
    return summary;
}

// Creates a demo file, or raises and cleans up after itself. Name and password are checked first,
// before anything touches the disk.
DemoData::TSummary DemoData::CreateFile(const QString& path, const QString& password)
{
    if (path.trimmed().isEmpty())
        throw EIError(QCoreApplication::translate("DemoData", "Ime datoteke za demo bazo je prazno."));
    RequirePassword(password);
    // Has to be constructed before Seed(), which opens the connection in the mode that may create
    // the file.
    const TNewFile file(FileAlias(path).File);
    try {
        return Seed(FileAlias(path), password);
    } catch (...) {
        // By now the exception has left Seed(), so the provider it held is already destroyed and
        // its connection no longer stands in the way of removing the file.
        file.Remove();
        throw;
    }
}

namespace {
// A connection file without any alias section (the installed example, every alias
// commented out) names no alias, so a demo name is a file; any other fault is reported.
bool DeclaresNoAlias(const QString& iniPath)
{
    QFile file(iniPath);
    // Anything that is not a readable regular file of at most 1 MiB counts as "cannot tell" and
    // gives false, so Target() then reports the original error instead of quietly treating the
    // name as a file.
    if (!QFileInfo(iniPath).isFile() || file.size() > (1 << 20) || !file.open(QIODevice::ReadOnly))
        return false;
    // The multi-line option lets ^ match at each line. Only white space may stand before the
    // bracket, so a section line with a comment sign in front of it is not taken for an alias.
    static const QRegularExpression section(QStringLiteral(R"(^\s*\[\s*Alias:)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return !QString::fromUtf8(file.readAll()).contains(section);
}
} // namespace

// Decides whether a name means an alias or a file. An alias of that name wins, whatever its case;
// a name the connection file does not list, or a connection file that does not exist, makes the
// name a path.
TConnectionAlias DemoData::Target(const QString& name, const QString& iniPath)
{
    if (QFileInfo::exists(iniPath)) {
        try {
            const TNuvIni ini = TNuvIni::Load(iniPath);
            if (ini.AliasNames().contains(name, Qt::CaseInsensitive))
                return ini.Alias(name);
        } catch (const EConfigError&) {
            // The error is swallowed only when the file has no alias section at all. With a faulty
            // section present it is passed on, or a mistake in the file would silently turn an
            // intended alias into a new demo file.
            if (!DeclaresNoAlias(iniPath))
                throw;
        }
    }
    return FileAlias(name);
}

// For SQLite only the alias's path is used, and a failed run removes what it created. On a server
// there is no file to clean up, so Seed() is called directly.
DemoData::TSummary DemoData::CreateOn(const TConnectionAlias& alias, const QString& password)
{
    if (alias.Engine == TDbEngine::SQLite)
        return CreateFile(alias.File, password);
    return Seed(alias, password);
}

// How messages name the target: the path for a SQLite file, the alias's display name for a server.
QString DemoData::PlaceOf(const TConnectionAlias& alias)
{
    return alias.Engine == TDbEngine::SQLite ? alias.File : alias.DisplayName();
}
