/*
 * Decides from plain values how the statistics dialog behaves: which tree nodes the configuration
 * removes, which controls a selected node shows or hides, and which report class it uses. The
 * functions change nothing themselves; they return lists and choices that the caller applies.
 * Selection effects must be applied in list order, because a later entry may overrule an earlier
 * one.
 */
#include "RepWelmRules.h"

#include "ReportClasses.h"

namespace RepWelm {

std::vector<TNodeRemoval> PruneRemovals(const TPruneInput& input)
{
    std::vector<TNodeRemoval> removals;
    // The text is searched for the setting in any case, and a missing setting removes the node, so
    // an empty parameter removes it too.
    if (!input.Param710.toUpper().contains(QStringLiteral("OPRAVLJENODELOPOSTROKOVNOMESTO=TRUE")))
        removals.push_back({288, -1});
    // This test keeps the case of both texts.
    if (!input.Param683.contains(QStringLiteral("CashRegisterEnabled=TRUE")))
        removals.push_back({274, -1});
    // Here the whole value has to be TRUE, in any case: "true" keeps variant 2 of key 474, while
    // an empty text removes it.
    if (input.Enabled1695.toUpper() != QStringLiteral("TRUE"))
        removals.push_back({474, 2});
    if (input.Enabled1725.toUpper() != QStringLiteral("TRUE"))
        removals.push_back({514, 0});
    return removals;
}

TSelectionEffect SelectionEffect(int key, int variant)
{
    TSelectionEffect e;
    // Appends entries and never replaces one, so the same control can occur twice in the list.
    auto set = [&e](std::initializer_list<const char*> names, bool visible) {
        for (const char* n : names)
            e.Visibility.emplace_back(QString::fromLatin1(n), visible);
    };
    switch (key) {
    case 11:
        set({"siZaposlitev", "lZaposlitev", "cbGroupZaposlitev", "cbSortPacient"}, false);
        set({"cbOlderThanOneYear"}, variant == 0);
        // For variant 0 the four controls hidden above get a second entry that shows them, and
        // that one wins. Variants other than 0, 1 and 2 add no entry for DatumDo, which leaves it
        // as it was.
        if (variant == 0) {
            set({"DatumDo"}, false);
            set({"siZaposlitev", "lZaposlitev", "cbGroupZaposlitev", "cbSortPacient"}, true);
        } else if (variant == 1 || variant == 2) {
            set({"DatumDo"}, true);
        }
        break;
    case 49:
        if (variant == 0 || variant == 1)
            set({"cbRazbitoPoIntervalih"}, variant == 1);
        break;
    case 50: {
        // payer, group, activity
        static const bool table[4][3] = {{false, true, false}, {true, false, true}, {false, true, true}, {true, true, false}};
        // The range test protects the table index, as a variant may be -1. Variant 2, for example,
        // hides siPlacnik and shows siGrupa101 and siActKat.
        if (variant >= 0 && variant < 4) {
            set({"siPlacnik"}, table[variant][0]);
            set({"siGrupa101"}, table[variant][1]);
            set({"siActKat"}, table[variant][2]);
        }
        break;
    }
    case 52:
        // Variant 0 shows only the two controls for sex and hides the service controls; variant 1
        // shows both sets.
        if (variant == 0) {
            set({"frCSStoritve", "cbGinekStoritev", "siSIFRA029", "cbAllPeformer", "lbForPacient"}, false);
            set({"cbSex52", "lbSex52"}, true);
        } else if (variant == 1) {
            set({"frCSStoritve", "cbGinekStoritev", "siSIFRA029", "cbAllPeformer", "lbForPacient", "cbSex52", "lbSex52"},
                true);
        }
        break;
    case 53:
        if (variant == 0 || variant == 1)
            set({"rgPregled"}, variant == 0);
        break;
    case 54:
        set({"cbOnlyReordered"}, variant == 1);
        set({"laUrejeno2", "clbNisoVrniliOrder1", "clbNisoVrniliOrder2", "clbNisoVrniliOrder3"}, variant == 2);
        break;
    case 57:
        if (variant == 1) {
            e.CashRegisterPage = true;
            set({"cbWithOperator", "paIztrzkiBlagajn"}, true);
        }
        break;
    default:
        break;
    }
    return e;
}

TClassChoice ReportClassFor(int key, int variant)
{
    // Wraps a class with Inherited false, so a null class means that the node has none and the
    // base dialog is not asked.
    auto cls = [](TReportClass c) { return TClassChoice{false, c}; };
    switch (key) {
    case 11:
        if (variant == 0) return cls(ReportClassOf<TISeznamStalez>());
        if (variant == 1) return cls(ReportClassOf<TISeznamStalezPoRegistrskih>());
        if (variant == 2) return cls(ReportClassOf<TISeznamStalezNedokoncan>());
        return cls(nullptr);
    case 49:
        if (variant == 0) return cls(ReportClassOf<TIStatistikaPreventivaDejavniki>());
        if (variant == 1) return cls(ReportClassOf<TIDejavnikiTveganjaInObravnave>());
        return cls(nullptr);
    case 51: return cls(ReportClassOf<TIPacientiPoVrstahUkrepov>());
    case 52:
        // Every variant except 0 takes the second class, -1 included.
        return cls(variant == 0 ? ReportClassOf<TIGinekPacientkeBrezObravnave>()
                                : ReportClassOf<TIGinekPacientkeBrezStoritev>());
    case 53: return cls(ReportClassOf<TIPoimenskiSeznamiDEjavnikovTveganja>());
    case 54: return cls(variant == 2 ? ReportClassOf<TIPacientiKiNisoVrniliAnkete>() : nullptr);
    case 55: return cls(ReportClassOf<TIStatistikaDodatniIzpisiDejTveg>());
    case 56: return cls(ReportClassOf<TISeznamPacZaSekundarnoPreventivo>());
    case 57: return cls(variant == 0 ? ReportClassOf<TIAnalizeZaZdravnika>() : nullptr);
    case 62: return cls(ReportClassOf<TIKEP>());
    case 64: return cls(ReportClassOf<TIOpravljeniPregledi>());
    // Listed with a null class on purpose of the result: falling to default would let the base
    // dialog decide for key 100.
    case 100: return cls(nullptr);
    default: return TClassChoice{true, nullptr};
    }
}

} // namespace RepWelm
