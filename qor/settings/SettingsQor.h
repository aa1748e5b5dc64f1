// The tool's settings record TSettingsQOR: its 28 typed fields with their defaults, the
// table that ties each field to its INI key, the five filter histories, and this computer's name.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <variant>

// A colour number: red in the low byte, then green, then blue (255 is pure red).
using TColor = qint32;

inline constexpr TColor kDefaultDeletedValuesColor = 8421504;        // hex 808080, gray
inline constexpr TColor kDefaultTitleGradientEndColor = 9228020;     // hex 8CCEF4, light orange
inline constexpr int kMaxComputerNameLength = 255;

// The settings record, fields in the order; the initialisers are the defaults.
struct TSettingsQOR {
    bool bEscapeShortcut = false;
    bool bHide_OpisPomenParametra = false;
    bool bFocusRect = false;
    bool bShowDeletedValues = false;
    TColor clDeletedValuesColor = kDefaultDeletedValuesColor;
    bool bParamList_noTabStop_Buttons = false;
    bool bParamList_noTabStop_Filters = false;
    bool bParamList_Filter_UseShortcut = false;
    bool bParamList_Filter_PopupMRU = false;
    bool bParamList_AutoLocate_Value_For_Computer = false;
    bool bParamList_noTabStop_RazredInAtributi = false;
    bool bParamList_RazredInAtributi_UseShortcut = false;
    bool bParamList_TitleGradientOnSortColumn = true;
    TColor clParamList_TitleGradient_EndColor = kDefaultTitleGradientEndColor;
    qint32 iParamList_memoValuePreview_VisibleLines = 3;
    bool bParamList_memoValuePreview_WordWrap = true;
    bool bParamDefinition_noTabStop_Buttons = false;
    bool bParamDefinition_FillApplicationWithDefault = false;
    QString sDefaultApplicationForNewDefinition = QStringLiteral("NUV");
    bool bParamValue_noTabStop_Buttons = false;
    bool bParamValue_FillApplicationWithDefault = false;
    QString sDefaultApplicationForNewValue = QStringLiteral("NUV");
    bool bParamValue_SelectOrgNodeForOrgType = false;
    bool bParamValue_USERDEF2_UppercaseOnly = false;
    bool bParamValue_USERDEF2_FromCatalog = false;
    bool bParamValue_ConfirmationDialog = false;
    QString sFontName = QStringLiteral("MS Sans Serif");
    qint32 iFontSize = 8;

    friend bool operator==(const TSettingsQOR&, const TSettingsQOR&) = default;
};

// How a field is written: Boolean "0"/"1", integer and colour as decimals, text unchanged.
enum class TSettingsFieldKind { Boolean, Colour, Integer, Text };

struct TSettingsField {
    const char* key;
    TSettingsFieldKind kind;
    std::variant<bool TSettingsQOR::*, qint32 TSettingsQOR::*, QString TSettingsQOR::*> member;
};

inline constexpr int kSettingsFieldCount = 28;

// The 28 fields in the record's order (the order they are read and written).
const std::array<TSettingsField, kSettingsFieldCount>& SettingsFields();

// The text a field is written as.
QString SettingsFieldToText(const TSettingsQOR& settings, const TSettingsField& field);
// Stores a text read from the file into the field; a missing text, or one that is not an integer
// where one is expected, gives the field's default.
void SettingsFieldFromText(TSettingsQOR& settings, const TSettingsField& field,
                           const std::optional<QString>& text);

// Integer reading as the Windows workstations' INI reader does: optional blanks and sign, decimal digits, or
// hexadecimal after "$" or "0x"; anything else (a word, an overflow) is no integer.
std::optional<qint32> ParseSettingsInteger(const QString& text);

// The five filter histories (MRU strings), in the order they are read and written.
enum class TMRUList { Razred, Atribut, KratekOpis, Enota, Postaja };
inline constexpr int kMRUListCount = 5;
using TMRUStrings = std::array<QString, kMRUListCount>;

inline constexpr std::array<TMRUList, kMRUListCount> kAllMRULists = {
    TMRUList::Razred, TMRUList::Atribut, TMRUList::KratekOpis, TMRUList::Enota, TMRUList::Postaja};

const char* MRUKey(TMRUList list);
inline QString& MRUString(TMRUStrings& strings, TMRUList list) { return strings[size_t(list)]; }
inline const QString& MRUString(const TMRUStrings& strings, TMRUList list) { return strings[size_t(list)]; }

// Everything the settings file keeps for one computer.
struct TSettingsData {
    TSettingsQOR settings;
    TMRUStrings mru;
    friend bool operator==(const TSettingsData&, const TSettingsData&) = default;
};

// This computer's name: the environment variable QOR_COMPUTER_NAME when it is set and not empty,
// otherwise the host name the operating system reports. At most 255 characters; characters that
// cannot stand in an INI section name ("[", "]", control characters) are left out; "localhost"
// when no name remains.
QString GetLocalComputerName();

// "QOR.ini" in the folder of the running executable; for an installed program without a
// writable one there, in the user's configuration folder (ProgramPlaces.h).
QString DefaultSettingsFilePath();
