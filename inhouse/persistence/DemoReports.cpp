/*
 * Fills the tables behind the statistics reports with random but repeatable rows, in one
 * transaction. Units and doctors are read first, then fixed catalogues are written, then patients,
 * whose codes are kept in lists of adults, children and women. The later steps draw their patients
 * from those lists, so the patient step has to run before them. A single random engine feeds the
 * draws in sequence, so the order of the steps, and of the draws inside a step, decides what data
 * a seed gives.
 */
#include "DemoReports.h"

#include "DatabaseProvider.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <random>

namespace {

const char* const cFemale[] = {"Ana", "Maja", "Nina", "Eva", "Petra", "Mojca", "Katarina", "Urška", "Tanja", "Mateja",
                               "Špela", "Barbara", "Nataša", "Andreja", "Irena", "Simona", "Alenka", "Tjaša", "Lara", "Zala"};
const char* const cMale[] = {"Janez", "Marko", "Luka", "Matej", "Andrej", "Jure", "Tomaž", "Boštjan", "Gregor", "Rok",
                             "Miha", "Aleš", "Primož", "Uroš", "Žiga", "Blaž", "Anže", "Nejc", "Matjaž", "Črt"};
const char* const cLast[] = {"Novak", "Horvat", "Kovačič", "Krajnc", "Zupančič", "Potočnik", "Kovač", "Mlakar",
                             "Kos", "Vidmar", "Golob", "Turk", "Kralj", "Zupan", "Bizjak", "Hribar", "Korošec",
                             "Rozman", "Kotnik", "Oblak", "Petek", "Žagar", "Kolar", "Košir", "Hočevar", "Koren",
                             "Klemenčič", "Zajc", "Knez", "Medved", "Šuštar", "Cerar", "Pirc", "Kastelic", "Jerič"};
// Code and name pairs. Catalogues() writes both halves, while the data rows draw just the code
// from the same table, so a drawn code has a catalogue entry. Adding or removing an entry changes
// what a seed yields.
const std::pair<const char*, const char*> cPosts[] = {
    {"1000", "Ljubljana"}, {"2000", "Maribor"}, {"3000", "Celje"}, {"4000", "Kranj"}, {"5000", "Nova Gorica"},
    {"6000", "Koper"}, {"8000", "Novo mesto"}, {"9000", "Murska Sobota"}, {"1230", "Domžale"}, {"1290", "Grosuplje"},
    {"4220", "Škofja Loka"}, {"3320", "Velenje"}};
const std::pair<const char*, const char*> cEmployers[] = {
    {"5001", "Krka d.d."}, {"5002", "Petrol d.d."}, {"5003", "Gorenje d.o.o."}, {"5004", "Mercator d.d."},
    {"5005", "Pošta Slovenije d.o.o."}, {"5006", "Slovenske železnice d.o.o."}, {"5007", "Lek d.d."},
    {"5008", "Telekom Slovenije d.d."}, {"5009", "Občina Ljubljana"}, {"5010", "Zavarovalnica Triglav d.d."}};
const std::pair<const char*, const char*> cServices[] = {
    {"G0001", "Prvi ginekološki pregled"}, {"G0002", "Ponovni ginekološki pregled"}, {"G0003", "Odvzem brisa PAP"},
    {"G0004", "Ultrazvok rodil"}, {"G0005", "Preventivni pregled"}, {"K0001", "Kurativni pregled"},
    {"K0002", "Posvet"}, {"K0003", "Predpis terapije"}, {"Z0001", "Zobni pregled"}, {"Z0002", "Zalivka"}};
const std::pair<const char*, const char*> cExamKinds[] = {
    {"SIS", "Sistematski pregled"}, {"KON", "Kontrolni pregled"}, {"PRV", "Prvi pregled"}, {"PON", "Ponovni pregled"}};
const std::pair<const char*, const char*> cGroups[] = {
    {"G000001", "Diabetiki"}, {"G000002", "Hipertoniki"}, {"G000003", "Nosečnice"}, {"G000004", "Športniki"},
    {"G000005", "Šolarji"}, {"G000006", "Upokojenci"}, {"G000007", "Kronični bolniki"}, {"G000008", "Kadilci"}};
const char* const cDiagnoses[] = {"J06.9", "M54.5", "S93.4", "F32.1", "J20.9", "K52.9", "M75.1", "S62.6"};
// Position matters: Schools() gives the first two names a branch school.
const char* const cSchools[] = {"OŠ Prežihovega Voranca", "OŠ Franceta Bevka", "OŠ Toneta Čufarja",
                                "OŠ Ledina", "OŠ Savsko naselje", "OŠ Vič"};

constexpr int cDays = 1080;  // from 2024-01-01 to 2026-12-15
const QDate cStart(2024, 1, 1);

class TReportFiller {
public:
    TReportFiller(TplDatabaseProvider& p, unsigned seed) : P(p), R(seed) {}

    // Both ends are included and lo must not exceed hi, so a pick from an empty list, Int(0, -1),
    // is not allowed. The C++ standard does not fix the algorithm of the distribution, so another
    // standard library may give other data for the same seed.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(R); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <class T, size_t N> const T& Pick(const T (&a)[N]) { return a[size_t(Int(0, int(N) - 1))]; }
    QString Day(int offset) { return cStart.addDays(offset).toString(Qt::ISODate); }

    // 2000 patients give 6000 examinations, 666 sick leaves and 1500 questionnaires. Context()
    // comes first because later steps pick from Units and Doctors, and Commit() last, so that the
    // rows of the whole run are committed together.
    DemoData::TReportSummary Run(int patients)
    {
        TplTransaction t(P);
        Context();
        Catalogues();
        Patients(patients);
        Examinations(patients * 3);
        SickLeaves(patients / 3);
        Questionnaires(patients * 3 / 4);
        Schools();
        t.Commit();
        return S;
    }

private:
    // The "order by" matters: SQL promises no row order without it, and the same seed could then
    // pick other units or doctors.
    void Context()
    {
        P.Execute("select SIFRA131 from osys.PR131SP0 where STAT_131 = '1' order by SIFRA131", {},
                  [&](const QSqlQuery& q) { Units << q.value(0).toString(); });
        P.Execute("select USERDEF1 from osys.ISEC_USERS where USERDEF1 is not null order by USER__ID", {},
                  [&](const QSqlQuery& q) { Doctors << q.value(0).toString(); });
        // When no unit has STAT_131 = '1', two are inserted here. The fallback for doctors below
        // inserts nothing and just uses the code.
        if (Units.isEmpty()) {
            for (const char* u : {"1007", "1014"})
                P.Execute("insert into osys.PR131SP0 (SIFRA131, NAME_131) values (:C, :N)",
                          {{":C", u}, {":N", QStringLiteral("Ambulanta %1").arg(u)}});
            Units = {"1007", "1014"};
        }
        if (Doctors.isEmpty())
            Doctors = {"ADM"};
        // A handful of doctors and units carry the work, as in a real centre.
        while (Units.size() > 6)
            Units.removeLast();
        while (Doctors.size() > 8)
            Doctors.removeLast();
    }

    void Catalogues()
    {
        for (const auto& [c, n] : cPosts)
            P.Execute("insert into osys.KR029PO0 (SIFRA029, NAME_029) values (:C, :N)", {{":C", c}, {":N", QString::fromUtf8(n)}});
        for (const auto& [c, n] : cEmployers)
            P.Execute("insert into osys.PR121RE0 (SIFRA020, NAME_020) values (:C, :N)", {{":C", c}, {":N", QString::fromUtf8(n)}});
        for (const auto& [c, n] : cServices)
            P.Execute("insert into osys.KA011NHC (SIFRA011, NAME_011) values (:C, :N)", {{":C", c}, {":N", QString::fromUtf8(n)}});
        for (const auto& [c, n] : cExamKinds)
            P.Execute("insert into osys.KA021Q21 (SIFRAQ21, NAME_Q21) values (:C, :N)", {{":C", c}, {":N", QString::fromUtf8(n)}});
        // Groups share KR101SOC with the patients and are told apart by TIP__101, 'G' or 'P'.
        // Their codes start with a letter and patient codes are digits, so the two cannot clash.
        for (const auto& [c, n] : cGroups)
            P.Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values (:C, :N, 'G')",
                      {{":C", c}, {":N", QString::fromUtf8(n)}});
        S.Groups = int(std::size(cGroups));
    }

    void Patients(int count)
    {
        for (int i = 1; i <= count; ++i) {
            const bool female = Chance(55);
            // Steps of 13 keep the codes distinct and padding brings them to seven digits: patient
            // 1 gets "0100013", patient 2000 gets "0126000".
            const QString code = QStringLiteral("%1").arg(100000 + i * 13, 7, 10, QLatin1Char('0'));
            // Separate statements keep the draws in a fixed order.
            const QString last = QString::fromUtf8(Pick(cLast));
            const QString first = QString::fromUtf8(female ? Pick(cFemale) : Pick(cMale));
            const QString name = last + ' ' + first;
            // One patient in six is a school child; the rest are adults.
            const bool child = i % 6 == 0;
            const int year = child ? Int(2011, 2019) : Int(1935, 2005);
            const int month = Int(1, 12);
            // Stopping at 28 gives a valid date in every month, February included.
            const int day = Int(1, 28);
            const QDate born(year, month, day);
            P.Execute("insert into osys.KR101SOC (SIFRA101, NAME_101, TIP__101) values (:C, :N, 'P')", {{":C", code}, {":N", name}});
            // Entries in braces are evaluated left to right, so the draws inside this list have a
            // fixed order too; moving an entry changes the data of a seed. A missing group and a
            // child's employer are empty texts, not nulls.
            P.Execute("insert into osys.PA101PAC (SIFRA101, ROJD_101, SPOL_101, SIFRA029, GRUPA101, ZDRAV101, SIFRA131, SIFRA020)"
                      " values (:C, :R, :S, :P, :G, :Z, :U, :E)",
                      {{":C", code}, {":R", born.toString(Qt::ISODate)}, {":S", female ? "Z" : "M"},
                       {":P", Pick(cPosts).first}, {":G", Chance(30) ? QString(Pick(cGroups).first) : QString("")},
                       {":Z", Doctors[Int(0, int(Doctors.size()) - 1)]}, {":U", Units[Int(0, int(Units.size()) - 1)]},
                       {":E", child ? QString("") : QString(Pick(cEmployers).first)}});
            (child ? Children : Adults) << code;
            // Women holds adult women, so its codes are in Adults as well.
            if (female && !child)
                Women << code;
        }
        S.Patients = count;
    }

    // Draws from adults alone. Forty percent of the picks come straight from Women and the rest
    // from Adults, so with 55 percent women about 40 + 0.55 * 60 = 73 percent of the examinations
    // fall on women. Adults must not be empty.
    QString AnyPatient() { return Chance(40) && !Women.isEmpty() ? Women[Int(0, int(Women.size()) - 1)]
                                                                 : Adults[Int(0, int(Adults.size()) - 1)]; }

    void Examinations(int count)
    {
        for (int i = 0; i < count; ++i) {
            const bool prevention = Chance(35);
            P.Execute("insert into osys.PR231PRE (SIFRA101, DATUM231, SIFRA131, IZVAJ231, PREV_231, STOR_231, VRSTA231)"
                      " values (:P, :D, :U, :I, :V, :S, :K)",
                      {{":P", AnyPatient()}, {":D", Day(Int(0, cDays))}, {":U", Units[Int(0, int(Units.size()) - 1)]},
                       {":I", Doctors[Int(0, int(Doctors.size()) - 1)]}, {":V", prevention ? "P" : "K"},
                       {":S", Pick(cServices).first}, {":K", Pick(cExamKinds).first}});
        }
        S.Examinations = count;
    }

    void SickLeaves(int count)
    {
        for (int i = 0; i < count; ++i) {
            const int from = Int(0, cDays);
            const int length = Chance(8) ? Int(200, 500) : Int(2, 40);
            // A leave that would end after the period stays open: day 1070 plus 20 days gives
            // 1090, above 1080. Of the others 5 percent stay open too; that draw is made just for
            // them, because || stops at a true left side.
            const bool open = from + length > cDays || Chance(5);
            // An open leave passes a null QVariant of string type as its end, which is not the
            // same as an empty date text.
            P.Execute("insert into osys.PR120STA (SIFRA101, ODDNE120, DODNE120, SIFRA020, DIAG_120) values (:P, :O, :D, :E, :G)",
                      {{":P", Adults[Int(0, int(Adults.size()) - 1)]}, {":O", Day(from)},
                       {":D", open ? QVariant(QMetaType(QMetaType::QString)) : QVariant(Day(from + length))},
                       {":E", Pick(cEmployers).first}, {":G", Pick(cDiagnoses)}});
        }
        S.SickLeaves = count;
    }

    void Questionnaires(int count)
    {
        auto flag = [this](int percent) { return Chance(percent) ? 1 : 0; };
        for (int i = 0; i < count; ++i) {
            // Keeping 30 days free at the end holds the examination, which follows at most 30 days
            // after sending, within cDays.
            const int sent = Int(0, cDays - 30);
            const bool returned = Chance(75);
            // An examination needs a returned questionnaire: 70 percent of 75 percent, so about 52
            // percent of those sent. Without one DATPR537 gets a null.
            const bool examined = returned && Chance(70);
            P.Execute("insert into osys.PR537VPR (SIFRA101, DATP1537, DATPR537, OCOGR537, VRNJE537, PRENA537, SEKUN537,"
                      " IZVAJ537, SIFRA131, INDEX537, SIST_537, DIAS_537, TVEG_537, HOLES537, SLADK537, TELAK537,"
                      " KAJEN537, PITJE537, DIABE537, OBREM537)"
                      " values (:P, :D1, :D2, :O, :V, :N, :S, :I, :U, :F1, :F2, :F3, :F4, :F5, :F6, :F7, :F8, :F9, :F10, :F11)",
                      {{":P", Adults[Int(0, int(Adults.size()) - 1)]}, {":D1", Day(sent)},
                       {":D2", examined ? QVariant(Day(sent + Int(5, 30))) : QVariant(QMetaType(QMetaType::QString))},
                       {":O", Int(1, 5)}, {":V", returned ? "D" : "N"}, {":N", Chance(15) ? "D" : "N"},
                       {":S", Chance(20) ? "D" : "N"}, {":I", Doctors[Int(0, int(Doctors.size()) - 1)]},
                       {":U", Units[Int(0, int(Units.size()) - 1)]}, {":F1", flag(30)}, {":F2", flag(25)},
                       {":F3", flag(20)}, {":F4", flag(15)}, {":F5", flag(35)}, {":F6", flag(12)}, {":F7", flag(40)},
                       {":F8", flag(22)}, {":F9", flag(10)}, {":F10", flag(9)}, {":F11", flag(28)}});
        }
        S.Questionnaires = count;
    }

    // Six schools and two branches get 6 * 9 + 2 * 3 = 60 classes, numbered R0001 to R0060 across
    // the schools. They have to be collected before the loop over the children, which picks from
    // them.
    void Schools()
    {
        int classNo = 0;
        QStringList classes;
        for (int s = 0; s < int(std::size(cSchools)); ++s) {
            const QString code = QStringLiteral("S%1").arg(s + 1, 3, 10, QLatin1Char('0'));
            P.Execute("insert into osys.KR140SOL (SIFRA140, NAME_140, VRSTA140, MATIC140) values (:C, :N, 'OS', null)",
                      {{":C", code}, {":N", QString::fromUtf8(cSchools[s])}});
            ++S.Schools;
            QStringList owners = {code};
            if (s < 2) {
                const QString branch = QStringLiteral("P%1").arg(s + 1, 3, 10, QLatin1Char('0'));
                P.Execute("insert into osys.KR140SOL (SIFRA140, NAME_140, VRSTA140, MATIC140) values (:C, :N, 'OS', :M)",
                          {{":C", branch}, {":N", QString::fromUtf8(cSchools[s]) + QStringLiteral(", podružnica")}, {":M", code}});
                ++S.Schools;
                owners << branch;
            }
            // The first letter of the code sets the step: a main school has grades 1 to 9, a
            // branch ("P") has grades 1, 5 and 9.
            for (const QString& owner : owners)
                for (int grade = 1; grade <= 9; grade += owner.startsWith('P') ? 4 : 1) {
                    const QString cls = QStringLiteral("R%1").arg(++classNo, 4, 10, QLatin1Char('0'));
                    P.Execute("insert into osys.KR141RAZ (SIFRA141, SIFRA140, NAME_141) values (:C, :S, :N)",
                              {{":C", cls}, {":S", owner}, {":N", QStringLiteral("%1.a").arg(grade)}});
                    classes << cls;
                }
        }
        S.Classes = int(classes.size());
        // The class is drawn once per child, so both examinations name the same one. Their dates
        // are drawn separately, so the second may be the earlier.
        for (const QString& child : Children) {
            const QString cls = classes[Int(0, int(classes.size()) - 1)];
            for (int e = 0; e < 2; ++e) {
                const bool milk = Chance(40);
                P.Execute("insert into osys.PR150ZOB (SIFRA101, SIFRA141, DATUM150, VRSTA150, ZOBJE150, KARIE150, EKSTR150, PLOMB150)"
                          " values (:P, :R, :D, :V, :Z, :K, :E, :F)",
                          {{":P", child}, {":R", cls}, {":D", Day(Int(0, cDays))}, {":V", Pick(cExamKinds).first},
                           {":Z", milk ? "M" : "S"}, {":K", Int(0, 4)}, {":E", Chance(10) ? 1 : 0}, {":F", Int(0, 3)}});
                ++S.DentalExaminations;
            }
        }
    }

    TplDatabaseProvider& P;
    // One engine serves the whole run; an extra draw in one step changes the data of the steps
    // after it.
    std::mt19937 R;
    DemoData::TReportSummary S;
    QStringList Units, Doctors, Adults, Children, Women;
};

} // namespace

// Even a count of 0 makes 12 patients, that is 10 adults and 2 children. Later steps pick from
// Adults without checking that it has entries, so this minimum must stay.
DemoData::TReportSummary DemoData::FillReports(TplDatabaseProvider& provider, unsigned seed, int patients)
{
    return TReportFiller(provider, seed).Run(std::max(patients, 12));
}
