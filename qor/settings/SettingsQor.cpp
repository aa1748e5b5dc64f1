/*
 * Converts the settings record to text and back, one field at a time, driven by a table that pairs
 * an INI key with a pointer to the record's member. TSettingsStore walks that table in order,
 * calls SettingsFieldToText when it builds the values to save and SettingsFieldFromText when it
 * loads. Reading numbers, colours and flags goes through ParseSettingsInteger, and whatever does
 * not parse falls back to the record's own initialisers. The computer name and the file path
 * produced at the end are the default arguments of TSettingsStore's constructor.
 */
#include "SettingsQor.h"

#include "SettingsKeys.h"
#include "ProgramPlaces.h"

#include <QSysInfo>

namespace {

using K = TSettingsFieldKind;
using S = TSettingsQOR;

// The compiler rejects more entries than kSettingsFieldCount but not fewer: a forgotten one would
// be left with a null key and a null member pointer. Colours and integers share the qint32 member
// type, so the kind is what tells them apart.
const std::array<TSettingsField, kSettingsFieldCount> kFields = {{
    {SettingsKeys::EscapeShortcut, K::Boolean, &S::bEscapeShortcut},
    {SettingsKeys::Hide_OpisPomenParametra, K::Boolean, &S::bHide_OpisPomenParametra},
    {SettingsKeys::FocusRect, K::Boolean, &S::bFocusRect},
    {SettingsKeys::ShowDeletedValues, K::Boolean, &S::bShowDeletedValues},
    {SettingsKeys::clDeletedValuesColor, K::Colour, &S::clDeletedValuesColor},
    {SettingsKeys::ParamList_noTabStop_Buttons, K::Boolean, &S::bParamList_noTabStop_Buttons},
    {SettingsKeys::ParamList_noTabStop_Filters, K::Boolean, &S::bParamList_noTabStop_Filters},
    {SettingsKeys::ParamList_Filter_UseShortcut, K::Boolean, &S::bParamList_Filter_UseShortcut},
    {SettingsKeys::ParamList_Filter_PopupMRU, K::Boolean, &S::bParamList_Filter_PopupMRU},
    {SettingsKeys::ParamList_AutoLocate_Value_For_Computer, K::Boolean,
     &S::bParamList_AutoLocate_Value_For_Computer},
    {SettingsKeys::ParamList_noTabStop_RazredInAtributi, K::Boolean,
     &S::bParamList_noTabStop_RazredInAtributi},
    {SettingsKeys::ParamList_RazredInAtributi_UseShortcut, K::Boolean,
     &S::bParamList_RazredInAtributi_UseShortcut},
    {SettingsKeys::ParamList_SortGradientOnColumnTitle, K::Boolean,
     &S::bParamList_TitleGradientOnSortColumn},
    {SettingsKeys::clParamList_TitleGradient_EndColor, K::Colour,
     &S::clParamList_TitleGradient_EndColor},
    {SettingsKeys::ParamList_memoValuePreview_VisibleLines, K::Integer,
     &S::iParamList_memoValuePreview_VisibleLines},
    {SettingsKeys::ParamList_memoValuePreview_WordWrap, K::Boolean,
     &S::bParamList_memoValuePreview_WordWrap},
    {SettingsKeys::ParamDefinition_noTabStop_Buttons, K::Boolean,
     &S::bParamDefinition_noTabStop_Buttons},
    {SettingsKeys::ParamDefinition_FillApplicationWithDefault, K::Boolean,
     &S::bParamDefinition_FillApplicationWithDefault},
    {SettingsKeys::DefaultApplicationForNewDefinition, K::Text,
     &S::sDefaultApplicationForNewDefinition},
    {SettingsKeys::ParamValue_noTabStop_Buttons, K::Boolean, &S::bParamValue_noTabStop_Buttons},
    {SettingsKeys::ParamValue_FillApplicationWithDefault, K::Boolean,
     &S::bParamValue_FillApplicationWithDefault},
    {SettingsKeys::DefaultApplicationForNewValue, K::Text, &S::sDefaultApplicationForNewValue},
    {SettingsKeys::ParamValue_SelectOrgNodeForOrgType, K::Boolean,
     &S::bParamValue_SelectOrgNodeForOrgType},
    {SettingsKeys::ParamValue_USERDEF2_UppercaseOnly, K::Boolean,
     &S::bParamValue_USERDEF2_UppercaseOnly},
    {SettingsKeys::ParamValue_USERDEF2_FromCatalog, K::Boolean,
     &S::bParamValue_USERDEF2_FromCatalog},
    {SettingsKeys::ParamValue_ConfirmationDialog, K::Boolean, &S::bParamValue_ConfirmationDialog},
    {SettingsKeys::FontName, K::Text, &S::sFontName},
    {SettingsKeys::FontSize, K::Integer, &S::iFontSize},
}};

// MRUKey indexes this array with the enum's value, so the order here must follow TMRUList;
// swapping two entries would store one history under another's key.
constexpr std::array<const char*, kMRUListCount> kMRUKeys = {
    SettingsKeys::mruRazred, SettingsKeys::mruAtribut, SettingsKeys::mruKratekOpis,
    SettingsKeys::mruEnota, SettingsKeys::mruPostaja};

// Only space and tab count as blanks; a line break or a no-break space makes the number invalid.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

const std::array<TSettingsField, kSettingsFieldCount>& SettingsFields() { return kFields; }

const char* MRUKey(TMRUList list) { return kMRUKeys[size_t(list)]; }

// Works inwards: blanks are cut from both ends, then one sign, then the prefix that picks the
// base, and every remaining character must be a digit. So " -12 " gives -12 and "+$1F" gives 31,
// while "- 5" and "1 2" give no number.
std::optional<qint32> ParseSettingsInteger(const QString& text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && IsBlank(text[i]))
        ++i;
    while (end > i && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < end && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (end - i > 2 && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        // The length test above asks for at least one character after the prefix. A bare "0x" is
        // therefore read as decimal and fails at the "x".
        base = 16;
        i += 2;
    }
    // Reached with nothing left to read: an empty or blank text, a lone sign, or a "$" without
    // digits.
    if (i >= end)
        return std::nullopt;
    qint64 value = 0;
    for (; i < end; ++i) {
        const char16_t ch = text[i].unicode();
        int digit = -1;
        if (ch >= u'0' && ch <= u'9')
            digit = ch - u'0';
        else if (base == 16 && ch >= u'a' && ch <= u'f')
            digit = ch - u'a' + 10;
        else if (base == 16 && ch >= u'A' && ch <= u'F')
            digit = ch - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checking after each digit keeps value below 2^32 before the next multiplication, so even
        // a very long row of digits cannot overflow the 64-bit value.
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    if (base == 10) {
        if (negative)
            value = -value;
        // The sign is applied before the range check, because the negative side reaches one
        // further: "-2147483648" is accepted, "2147483648" is not.
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return qint32(value);
    }
    // Hexadecimal numbers cover the 32 bits, as colour numbers do ($FF000005 is negative).
    qint32 result = qint32(quint32(value));
    // Widened to 64 bits because the lowest qint32 has no positive counterpart. For "-$FF000005"
    // the result is -16777211 before the sign and 16777211 after it.
    return negative ? qint32(-qint64(result)) : result;
}

QString SettingsFieldToText(const TSettingsQOR& settings, const TSettingsField& field)
{
    // The type of the member pointer held in the variant picks the branch, not field.kind, so a
    // colour is written as a plain decimal such as "8421504".
    return std::visit(
        [&](auto member) -> QString {
            using T = std::decay_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<T, bool>)
                return settings.*member ? QStringLiteral("1") : QStringLiteral("0");
            else if constexpr (std::is_same_v<T, qint32>)
                return QString::number(settings.*member);
            else
                return settings.*member;
        },
        field.member);
}

void SettingsFieldFromText(TSettingsQOR& settings, const TSettingsField& field,
                           const std::optional<QString>& text)
{
    // A default-constructed record, built once on the first call, so the defaults are stated only
    // in the struct's initialisers.
    static const TSettingsQOR defaults;
    std::visit(
        [&](auto member) {
            using T = std::decay_t<decltype(settings.*member)>;
            // A missing key differs from an empty value: an empty text is kept as it is in a text
            // field, but gives the default in a numeric or Boolean one.
            if (!text) {
                settings.*member = defaults.*member;
                return;
            }
            if constexpr (std::is_same_v<T, QString>) {
                settings.*member = *text;
            } else {
                // Booleans are parsed as integers too: "-1" and "$2" both mean true, while the
                // word "true" is no integer and gives the default.
                const std::optional<qint32> number = ParseSettingsInteger(*text);
                if (!number)
                    settings.*member = defaults.*member;
                else if constexpr (std::is_same_v<T, bool>)
                    settings.*member = *number != 0;
                else
                    settings.*member = *number;
            }
        },
        field.member);
}

QString GetLocalComputerName()
{
    QString name = qEnvironmentVariable(kComputerNameEnvVar);
    // Decided before the clean-up below: a variable holding only dropped characters, such as "[]",
    // ends as "localhost" and not as the host name.
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    QString clean;
    for (QChar c : name) {
        if (c == u'[' || c == u']' || c.category() == QChar::Other_Control)
            continue;
        clean.append(c);
    }
    // Trimming comes after the filter, since dropping a bracket can expose a blank at either end:
    // "[ PC1 ]" becomes "PC1".
    clean = clean.trimmed().left(kMaxComputerNameLength);
    return clean.isEmpty() ? QStringLiteral("localhost") : clean;
}

QString DefaultSettingsFilePath()
{
    return UserSettingsPath(QString::fromLatin1(kSettingsFileName));
}
