#pragma once
// The conditions and orders the list page hands to the brokers' SelectList.
#include <QString>

inline const QString cDefinitionListOrder = QStringLiteral("CLASS007,ATTR_007");
// With the blank, as the value list has always started.
inline const QString cValueListDefaultOrder = QStringLiteral("DEPEN107, WKSID107");

// The where-condition of the definition list. With bShowDeletedValues on the
// critical check boxes are not consulted. The text may end in a line comment,
// so whatever follows it must start on a new line.
QString BuildDefinitionWhere(bool bShowDeletedValues, bool cbPodvojeneDefinicije, bool cbPodvojeneVrednosti,
                             bool cbBrisaneDefinicije, bool cbNekonsistentneVrednosti);

// The where-condition of the value list of one definition; with the
// non-consistent option also the values filed under the definition's class
// and attribute with another SIFRA007. Values enter as SQL string literals.
QString BuildValueListCondition(const QString& SIFRA007, const QString& CLASS007, const QString& ATTR_007,
                                bool cbShowNonconsistentValues);

// A re-read value list keeps the previous list's order; a new one starts
// with the default.
QString ValueListOrder(const QString& rememberedOrder);
