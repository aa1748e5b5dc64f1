/*
 * Maps the identifiers of the string table to Slovene texts and translates them on request.
 */
#include "NuvStrings.h"

#include <QCoreApplication>
#include <map>

QString LoadResString(int id)
{
    // The first five are the report dialog's messages.
    static const std::map<int, const char*> table = {
        {sIzberiteEnoto, QT_TRANSLATE_NOOP("NuvStrings", "Izberite enoto!")},
        {sIzberiteZdravnika, QT_TRANSLATE_NOOP("NuvStrings", "Izberite zdravnika!")},
        {sVnesiteObdobje, QT_TRANSLATE_NOOP("NuvStrings", "Vnesite obdobje!")},
        {sVnesiteStoritev, QT_TRANSLATE_NOOP("NuvStrings", "Vnesite storitev!")},
        {sNisteIzbraliGrupe, QT_TRANSLATE_NOOP("NuvStrings", "Niste izbrali grupe!")},
        {sAppName, QT_TRANSLATE_NOOP("NuvStrings", "WELM77")},
        {sAppDesc, QT_TRANSLATE_NOOP("NuvStrings", "ordinacijski program Welm")},
    };
    const auto it = table.find(id);
    // The table holds the source texts, and translation happens at each call, so a translator
    // installed later still takes effect. An unknown identifier gives a null QString.
    return it == table.end() ? QString() : QCoreApplication::translate("NuvStrings", it->second);
}
