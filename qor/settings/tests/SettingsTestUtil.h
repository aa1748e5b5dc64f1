// Helpers shared by the settings tests and the saver helper program.
#pragma once

#include "SettingsQor.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace SettingsTestUtil {

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// The section lines a save of the default record writes, in order: written out by hand from the
// table, independent of the code under test.
inline QList<std::pair<QByteArray, QByteArray>> DefaultSectionLines()
{
    return {
        {"EscapeShortcut", "0"},
        {"Hide_OpisPomenParametra", "0"},
        {"FocusRect", "0"},
        {"ShowDeletedValues", "0"},
        {"clDeletedValuesColor", "8421504"},
        {"ParamList_noTabStop_Buttons", "0"},
        {"ParamList_noTabStop_Filters", "0"},
        {"ParamList_Filter_UseShortcut", "0"},
        {"ParamList_Filter_PopupMRU", "0"},
        {"ParamList_AutoLocate_Value_For_Computer", "0"},
        {"ParamList_noTabStop_RazredInAtributi", "0"},
        {"ParamList_RazredInAtributi_UseShortcut", "0"},
        {"ParamList_SortGradientOnColumnTitle", "1"},
        {"clParamList_TitleGradient_EndColor", "9228020"},
        {"ParamList_memoValuePreview_VisibleLines", "3"},
        {"ParamList_memoValuePreview_WordWrap", "1"},
        {"ParamDefinition_noTabStop_Buttons", "0"},
        {"ParamDefinition_FillApplicationWithDefault", "0"},
        {"DefaultApplicationForNewDefinition", "NUV"},
        {"ParamValue_noTabStop_Buttons", "0"},
        {"ParamValue_FillApplicationWithDefault", "0"},
        {"DefaultApplicationForNewValue", "NUV"},
        {"ParamValue_SelectOrgNodeForOrgType", "0"},
        {"ParamValue_USERDEF2_UppercaseOnly", "0"},
        {"ParamValue_USERDEF2_FromCatalog", "0"},
        {"ParamValue_ConfirmationDialog", "0"},
        {"FontName", "MS Sans Serif"},
        {"FontSize", "8"},
        {"mruRazred", ""},
        {"mruAtribut", ""},
        {"mruKratekOpis", ""},
        {"mruEnota", ""},
        {"mruPostaja", ""},
    };
}

// "[section]" and the default lines, with some values replaced, each line ended by eol.
inline QByteArray SectionText(const QByteArray& section,
                              const QList<std::pair<QByteArray, QByteArray>>& replaced = {},
                              const QByteArray& eol = "\n")
{
    QByteArray text = '[' + section + ']' + eol;
    for (auto [key, value] : DefaultSectionLines()) {
        for (const auto& [replacedKey, replacedValue] : replaced) {
            if (replacedKey == key)
                value = replacedValue;
        }
        text += key + '=' + value + eol;
    }
    return text;
}

// Version v of the record that the process tests save: a few fields and a long class history
// change with the version.
inline QStringList VersionItems(int version, int items)
{
    QStringList list;
    for (int i = 0; i < items; ++i)
        list.append(QStringLiteral("razred-%1-%2").arg(version).arg(i));
    return list;
}

inline TSettingsData VersionData(int version, int items)
{
    TSettingsData data;
    data.settings.bFocusRect = version % 2 == 1;
    data.settings.sFontName = QStringLiteral("Pisava čšž %1").arg(version);
    data.settings.iFontSize = 1000 + version;
    MRUString(data.mru, TMRUList::Razred) = VersionItems(version, items).join(u';');
    return data;
}

// The section text a save of VersionData(version, items) must leave, written independently.
inline QByteArray VersionSectionText(const QByteArray& section, int version, int items,
                                     const QByteArray& eol = "\n")
{
    return SectionText(section,
                       {{"FocusRect", version % 2 == 1 ? "1" : "0"},
                        {"FontName", QStringLiteral("Pisava čšž %1").arg(version).toUtf8()},
                        {"FontSize", QByteArray::number(1000 + version)},
                        {"mruRazred", VersionItems(version, items).join(u';').toUtf8()}},
                       eol);
}

} // namespace SettingsTestUtil
