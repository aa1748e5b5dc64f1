/*
 * Converts dependency masks to texts, columns and captions, and takes snapshots of a value's
 * dependency columns so that a later change can be found. A mask is plain text whose positions are
 * string indexes. FromValue() makes the snapshot, and DiffersFrom() makes a second one from the
 * current value and compares the two.
 */
#include "DependencyMask.h"

#include "BusinessObjects.h"

#include <QCoreApplication>

bool TDependencyMask::IsValid() const
{
    if (FText.size() != cLength)
        return false;
    for (QChar c : FText)
        if (c != '0' && c != '1')
            return false;
    return true;
}

// Bits above the fourth are dropped: 5 gives "0101", and so does 21.
QString TDependencyMask::FromBits(int bits)
{
    QString mask;
    for (int p = 0; p < cLength; ++p)
        mask += (bits & (1 << (cLength - 1 - p))) ? '1' : '0';
    return mask;
}

// "1000" ranks above "0111", so a mask with one position set can outrank one with three.
int TDependencyMask::Compare(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseSensitive) < 0 ? -1 : (a == b ? 0 : 1);
}

QStringList TDependencyMask::GovernedColumns(TPosition position)
{
    switch (position) {
    case User: return {"USERDEF1"};
    case Organisation: return {"TIP__X31", "SIFRAX31"};
    case Workstation: return {"WKSID107"};
    case Application: return {"APP__007"};
    }
    return {};
}

QString TDependencyMask::Caption(TPosition position)
{
    switch (position) {
    case User: return QCoreApplication::translate("DependencyMask", "Uporabnik");
    case Organisation: return QCoreApplication::translate("DependencyMask", "Organizacija");
    case Workstation: return QCoreApplication::translate("DependencyMask", "Postaja");
    case Application: return QCoreApplication::translate("DependencyMask", "Aplikacija");
    }
    return {};
}

const QStringList& TCurrValueParameters::FieldNames()
{
    static const QStringList names = {"DEPEN107", "USERDEF1", "TIP__X31", "SIFRAX31", "WKSID107", "APP__007"};
    return names;
}

// The braces fill the members in declaration order, so FieldNames() must list the columns in that
// same order.
TCurrValueParameters TCurrValueParameters::FromValue(const TplPerObject& value)
{
    const QStringList& n = FieldNames();
    return {value.GetFieldText(n[0]), value.GetFieldText(n[1]), value.GetFieldText(n[2]),
            value.GetFieldText(n[3]), value.GetFieldText(n[4]), value.GetFieldText(n[5])};
}

bool TCurrValueParameters::DiffersFrom(const TplPerObject& value) const
{
    return !(FromValue(value) == *this);
}
