// The parameter definition's and the parameter value's own behaviour: the
// duplicate count of a definition, a value's whole text over its two tables.
// Their class descriptions stand with the others in BusinessObjects.cpp.
#include "BusinessObjects.h"
#include "DatabaseProvider.h"
#include "ValueText.h"

#include <QSqlQuery>

// ---- TboParamDefinition -----------------------------------------------------

int TboParamDefinition::GetCountDistinctSIFRA007()
{
    const int i = FieldIndex(cCountField);
    const QString& text = FieldText(i);
    if (text.isEmpty() && !IsNewObject()) {
        // Not from a list query (a single object): counted once and kept.
        int count = 0;
        Provider().Execute("select count(distinct SIFRA007) from osys.KA007PAR\n"
                           "where CLASS007 = :C and ATTR_007 = :A",
                           {{":C", GetFieldText("CLASS007")}, {":A", GetFieldText("ATTR_007")}},
                           [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
        SetLoadedField(i, QString::number(count));
        return count;
    }
    return text.toInt();
}

// ---- TboParamValue ----------------------------------------------------------

QString TboParamValue::GetParamValue()
{
    if (!FTextLoaded) {
        const QString first = GetFieldText("VAL1_107");
        const QString cont = GetFieldText("CONT_107");
        FText = IsNewObject() ? first : ValueText::Read(Provider(), Key(), first, cont);
        FTextLoaded = true;
    }
    return FText;
}

void TboParamValue::SetParamValue(const QString& text)
{
    // Compared with the stored text, so the same text is no edit.
    if (!FTextLoaded && !IsNewObject())
        GetParamValue();
    if (FTextLoaded && text == FText)
        return;
    if (FTextLoaded && !FTextChanged && !IsNewObject()) {
        FStoredText = FText;
        FStoredTextKnown = true;
    }
    FText = text;
    FTextLoaded = true;
    FTextChanged = true;
    const auto [first, rest] = ValueText::Split(text);
    SetFieldText("CONT_107", rest.isEmpty() ? QString() : QString(ValueText::cContinues));
    SetFieldText("VAL1_107", first);
}

QString TboParamValue::StoredWholeText()
{
    // Called inside the write, before AfterWrite replaces the stored rest.
    if (FStoredTextKnown)
        return FStoredText;
    const int key = FieldIndex("SIFRA107");
    return ValueText::Read(Provider(), SavedFieldText(key).toLongLong(), SavedFieldText(FieldIndex("VAL1_107")),
                           SavedFieldText(FieldIndex("CONT_107")));
}

void TboParamValue::AfterWrite(TplDatabaseProvider& provider, qint64 key, bool inserted)
{
    // The columns already hold the first part; the rest goes to its own table.
    if (FTextChanged || inserted)
        ValueText::Write(provider, key, GetParamValue());
}

void TboParamValue::ExtraCancel()
{
    FStoredTextKnown = false;
    FTextChanged = false;
    FTextLoaded = false;
    FText.clear();
}

void TboParamValue::ExtraLoaded()
{
    FStoredTextKnown = false;
    FTextChanged = false;
    FTextLoaded = false;
    FText.clear();
}

void TboParamValue::ExtraGetState(TState& state) const
{
    state.ExtraText = FText;
    state.ExtraFlags[0] = FTextLoaded;
    state.ExtraFlags[1] = FTextChanged;
}

void TboParamValue::ExtraRestoreState(const TState& state)
{
    FStoredTextKnown = false;
    FText = state.ExtraText;
    FTextLoaded = state.ExtraFlags[0];
    FTextChanged = state.ExtraFlags[1];
}
