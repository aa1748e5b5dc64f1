// INI keys of the tool's settings, one named constant per key.
// The section of "QOR.ini" is this computer's name (GetLocalComputerName).
#pragma once

namespace SettingsKeys {

// The 28 fields of TSettingsQOR, in the record's order.
inline constexpr char EscapeShortcut[] = "EscapeShortcut";
inline constexpr char Hide_OpisPomenParametra[] = "Hide_OpisPomenParametra";
inline constexpr char FocusRect[] = "FocusRect";
inline constexpr char ShowDeletedValues[] = "ShowDeletedValues";
inline constexpr char clDeletedValuesColor[] = "clDeletedValuesColor";
inline constexpr char ParamList_noTabStop_Buttons[] = "ParamList_noTabStop_Buttons";
inline constexpr char ParamList_noTabStop_Filters[] = "ParamList_noTabStop_Filters";
inline constexpr char ParamList_Filter_UseShortcut[] = "ParamList_Filter_UseShortcut";
inline constexpr char ParamList_Filter_PopupMRU[] = "ParamList_Filter_PopupMRU";
inline constexpr char ParamList_AutoLocate_Value_For_Computer[] = "ParamList_AutoLocate_Value_For_Computer";
inline constexpr char ParamList_noTabStop_RazredInAtributi[] = "ParamList_noTabStop_RazredInAtributi";
inline constexpr char ParamList_RazredInAtributi_UseShortcut[] = "ParamList_RazredInAtributi_UseShortcut";
// Field bParamList_TitleGradientOnSortColumn; no other key feeds it.
inline constexpr char ParamList_SortGradientOnColumnTitle[] = "ParamList_SortGradientOnColumnTitle";
inline constexpr char clParamList_TitleGradient_EndColor[] = "clParamList_TitleGradient_EndColor";
inline constexpr char ParamList_memoValuePreview_VisibleLines[] = "ParamList_memoValuePreview_VisibleLines";
inline constexpr char ParamList_memoValuePreview_WordWrap[] = "ParamList_memoValuePreview_WordWrap";
inline constexpr char ParamDefinition_noTabStop_Buttons[] = "ParamDefinition_noTabStop_Buttons";
inline constexpr char ParamDefinition_FillApplicationWithDefault[] = "ParamDefinition_FillApplicationWithDefault";
inline constexpr char DefaultApplicationForNewDefinition[] = "DefaultApplicationForNewDefinition";
inline constexpr char ParamValue_noTabStop_Buttons[] = "ParamValue_noTabStop_Buttons";
inline constexpr char ParamValue_FillApplicationWithDefault[] = "ParamValue_FillApplicationWithDefault";
inline constexpr char DefaultApplicationForNewValue[] = "DefaultApplicationForNewValue";
inline constexpr char ParamValue_SelectOrgNodeForOrgType[] = "ParamValue_SelectOrgNodeForOrgType";
inline constexpr char ParamValue_USERDEF2_UppercaseOnly[] = "ParamValue_USERDEF2_UppercaseOnly";
inline constexpr char ParamValue_USERDEF2_FromCatalog[] = "ParamValue_USERDEF2_FromCatalog";
inline constexpr char ParamValue_ConfirmationDialog[] = "ParamValue_ConfirmationDialog";
inline constexpr char FontName[] = "FontName";
inline constexpr char FontSize[] = "FontSize";

// The five filter histories (MRU strings), in the order they are written.
inline constexpr char mruRazred[] = "mruRazred";
inline constexpr char mruAtribut[] = "mruAtribut";
inline constexpr char mruKratekOpis[] = "mruKratekOpis";
inline constexpr char mruEnota[] = "mruEnota";
inline constexpr char mruPostaja[] = "mruPostaja";

} // namespace SettingsKeys

// File name of the settings file, beside the executable.
inline constexpr char kSettingsFileName[] = "QOR.ini";
// Environment variable that overrides the computer name (section of "QOR.ini" and workstation
// identifier): lets tests and multi-process tests pose as different computers.
inline constexpr char kComputerNameEnvVar[] = "QOR_COMPUTER_NAME";
