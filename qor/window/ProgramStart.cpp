/*
 * Prepares the language kit from the program parameter and keeps one process-wide set of formats,
 * which SetLocalFormats resets and LocalFormats hands out by reference.
 */
#include "ProgramStart.h"

#include "CommandLine.h"
#include "Localization.h"

#include <QLocale>

QString LanguageParameter()
{
    return ParamValue("LANGUAGE").trimmed().toUpper();
}

bool SetUpLanguage(TILocalizer& kit, const QString& folder, const QString& language)
{
    if (language.isEmpty())
        return false;
    kit.SetTranslatePackages(true);
    kit.SetLanguageFolder(folder);
    kit.Init(folder);
    return kit.SwitchToLanguage(language);
}

namespace {
TLocalFormats& Formats()
{
    static TLocalFormats formats;
    return formats;
}
} // namespace

const TLocalFormats& LocalFormats()
{
    return Formats();
}

void SetLocalFormats()
{
    Formats() = TLocalFormats{};
    // Slovenian conventions give the decimal comma for QLocale's conversions.
    QLocale locale(QLocale::Slovenian, QLocale::Slovenia);
    // Without this option 1234,5 would be written with a group separator after the 1.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}
