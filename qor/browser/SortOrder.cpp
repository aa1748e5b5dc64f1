/*
 * Works on order texts: field names separated by commas, where a leading "-" means descending. One
 * part derives the next order text from the current one and a clicked field; the other reads the
 * mark of a title back from the start of such a text, so no sort state is kept here.
 */
#include "SortOrder.h"

#include <QStringList>

QString NextSortOrder(const QString& order, const QString& field)
{
    const QString o = order.trimmed().toUpper();
    const QString f = field.trimmed().toUpper();
    const QString descending = "-" + f;
    if (o.isEmpty())
        return f;
    if (o == f)
        return descending;
    if (o == descending)
        return f;

    QStringList keys;
    for (const QString& k : o.split(QChar(',')))
        if (!k.trimmed().isEmpty())  // a stray "," names no column
            keys << k.trimmed();
    if (keys.isEmpty())
        return f;
    if (keys.first() == f) {
        keys.first() = descending;
    } else if (keys.first() == descending) {
        keys.first() = f;
    } else {
        // With "A,-B", a click on B drops "-B" and gives "B,A". Going backwards keeps the indexes
        // still to visit valid after a removal; key 0 was already compared above.
        for (qsizetype i = keys.size() - 1; i >= 1; --i)
            if (keys[i] == f || keys[i] == descending)
                keys.removeAt(i);
        keys.prepend(f);
    }
    return keys.join(QChar(','));
}

QString SortFieldOfTitle(TListGrid grid, const QString& columnField)
{
    if (grid == TListGrid::Values && columnField.compare(QLatin1String("CA_DATUMIPL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CA_DATUMIPL_SORT");
    return columnField;
}

TSortMark SortMarkOfColumn(const QString& orderText, const QString& columnField)
{
    const QString o = orderText.trimmed();
    // An empty field name is a prefix of any text, so without this test it would be marked
    // ascending.
    if (columnField.isEmpty() || o.isEmpty())
        return TSortMark::None;
    if (o.startsWith(columnField, Qt::CaseInsensitive))
        return TSortMark::Ascending;
    if (o.startsWith("-" + columnField, Qt::CaseInsensitive))
        return TSortMark::Descending;
    return TSortMark::None;
}

TSortMark TitleWedgeMark(bool bParamList_TitleGradientOnSortColumn, bool listExists, const QString& orderText,
                         const QString& columnField)
{
    if (!bParamList_TitleGradientOnSortColumn || !listExists)
        return TSortMark::None;
    return SortMarkOfColumn(orderText, columnField);
}
