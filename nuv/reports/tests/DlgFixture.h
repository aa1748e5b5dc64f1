#pragma once
// The client's report dialog, created as the main window creates it.
#include "dRepWELM.h"
#include "BaseForms.h"

#include <QStringList>
#include <memory>

class QTreeWidgetItem;

struct TDlgReportFixture {
    TDlgReportFixture();
    ~TDlgReportFixture();
    TFormPtr<TdlgReportWELM> Dlg;
    // Finds the node by its path of texts from the top; fails the test when missing.
    QTreeWidgetItem* Node(const QStringList& path) const;
    // Selects the node of the path.
    void Select(const QStringList& path);
};

// Paths of nodes the tests select.
namespace Paths {
inline const QStringList NaDolocenDan = {"Pregledi", "Seznami", "Pacienti v staležu", "Na določen dan"};
inline const QStringList PoRegistrskih = {"Pregledi", "Seznami", "Pacienti v staležu", "Po registrskih številkah"};
inline const QStringList Nedokoncani = {"Pregledi", "Seznami", "Pacienti v staležu", "Nedokončani staleži"};
inline const QStringList BrezObravnave = {"Pregledi", "Seznami", "Pacientke brez obravnave v obdobju"};
inline const QStringList SStoritvijo = {"Pregledi", "Seznami", "Pacienti s storitvijo/brez storitve"};
inline const QStringList OcenaOgrozenosti = {"Pregledi", "Strokovni podatki", "Seznam po oceni ogroženosti"};
inline const QStringList Vabljeni = {"Pregledi", "Strokovni podatki", "Seznam vabljenih brez opravljenega pregleda"};
inline const QStringList NisoVrnili = {"Pregledi", "Strokovni podatki", "Seznam pacientov, ki niso vrnili ankete"};
inline const QStringList Sekundarno = {"Pregledi", "Strokovni podatki", "Seznam pacientov za sekundarno preventivo"};
inline const QStringList Analize = {"Pregledi", "Strokovni podatki", "Analize za zdravnika"};
inline const QStringList Statistika = {"Pregledi", "Strokovni podatki", "Statistika preventive (vprašalniki za dejavnike tveganja)"};
inline const QStringList AnalizaDejavnikov = {"Pregledi", "Strokovni podatki", "Analiza dejavnikov tveganja"};
inline const QStringList DejavnikiObravnave = {"Pregledi", "Strokovni podatki", "Dejavniki tveganja in obravnave"};
inline const QStringList Zapisnik = {"Pregledi", "Strokovni podatki", "Ambulantni zapisnik pacientov"};
inline const QStringList Zakljucek = {"Blagajna", "Zaključek"};
} // namespace Paths
