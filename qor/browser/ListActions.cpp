/*
 * Works out from plain values which actions are enabled, which captions the edit buttons carry and
 * which row a cursor moves to; the caller applies the results. A deleted row can still be opened,
 * under another caption, but not deleted again.
 */
#include "ListActions.h"

TDefinitionActions DefinitionActions(bool hasCurrentDefinition, const QString& STAT_007)
{
    const bool deleted = hasCurrentDefinition && STAT_007 == cStatusDeleted;
    TDefinitionActions a;
    a.acEditDefinition = hasCurrentDefinition;
    a.acDeleteDefinition = hasCurrentDefinition && !deleted;
    a.bbEditDefinitionCaption = deleted ? QStringLiteral("Poglej definicijo") : QStringLiteral("Popravi definicijo");
    return a;
}

TValueActions ValueActions(bool hasCurrentDefinition, const QString& STAT_007, bool hasCurrentValue,
                           const QString& STAT_107)
{
    const bool deleted = hasCurrentValue && STAT_107 == cStatusDeleted;
    TValueActions a;
    a.acEditValue = hasCurrentValue;
    a.acDeleteValue = hasCurrentValue && !deleted;
    // Unlike acDeleteValue, this stays enabled when the current value is already deleted.
    a.acDeleteAllValues = hasCurrentValue;
    // Depends on the definition alone, so a first value can be added while the value list is
    // empty.
    a.acNewValue = hasCurrentDefinition && STAT_007 != cStatusDeleted;
    a.bbEditValueCaption = deleted ? QStringLiteral("Poglej vrednost") : QStringLiteral("Popravi vrednost");
    return a;
}

int ExpandValuesFilterImageIndex(bool paValuesFilterVisible)
{
    return paValuesFilterVisible ? 0 : 1;
}

bool StartsWithIgnoringCase(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

int DefinitionCursorRow(const QStringList& ATTR_007, const QString& edit3Text)
{
    if (ATTR_007.isEmpty())
        return -1;
    // A text that no row begins with ends at row 0, just like an empty text.
    if (!edit3Text.isEmpty())
        for (qsizetype i = 0; i < ATTR_007.size(); ++i)
            if (StartsWithIgnoringCase(ATTR_007[i], edit3Text))
                return int(i);
    return 0;
}

std::optional<int> ValueCursorRow(const std::vector<TValueRowKey>& rows, qint64 bookmarkSIFRA107,
                                  bool bParamList_AutoLocate_Value_For_Computer, const QString& computerName)
{
    if (rows.empty())
        return std::nullopt;
    if (bookmarkSIFRA107 != -1) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].SIFRA107 == bookmarkSIFRA107)
                return int(i);
        // A bookmark that is not listed ends here and does not fall through to auto-locate.
        return 0;
    }
    if (!bParamList_AutoLocate_Value_For_Computer)
        return std::nullopt;
    for (size_t i = 0; i < rows.size(); ++i)
        if (StartsWithIgnoringCase(rows[i].WKSID107, computerName))
            return int(i);
    return 0;
}
