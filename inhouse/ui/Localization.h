#pragma once
// Localisation: Qt's own texts in Slovenian, and the language kit that the
// programs switch with their "LANGUAGE" parameter.
#include <QDir>
#include <QString>
#include <memory>

class QTranslator;

// Installs Qt's base translation for Slovenian (standard buttons and dialogs)
// when the Qt installation carries one; true when installed. Harmless when
// repeated or when there is none.
bool InitLocalizationLibraries();

// The language kit: translations kept as files in a language folder, one per
// language, the language being the file's extension ("languages/qor.ENG").
// A file is a compiled Qt translation; a missing or unreadable file leaves the
// built-in (Slovenian) texts.
class TILocalizer {
public:
    TILocalizer();
    ~TILocalizer();
    TILocalizer(const TILocalizer&) = delete;
    TILocalizer& operator=(const TILocalizer&) = delete;

    // Whether the translation also covers the in-house packages' texts (one
    // translator serves both here, so it only records the choice).
    void SetTranslatePackages(bool on) { FTranslatePackages = on; }
    bool TranslatePackages() const { return FTranslatePackages; }
    // A relative folder is taken from the program's folder (installed: from
    // its data folder, see ProgramPlaces.h).
    void SetLanguageFolder(const QString& folder);
    const QString& LanguageFolder() const { return FFolder; }
    void Init(const QString& folder);
    // Switches to the file whose extension is the language (case ignored);
    // true when its translation is installed. Otherwise the texts go back to
    // the built-in ones.
    bool SwitchToLanguage(const QString& language);
    // The file of the installed language, "" when none.
    const QString& CurrentFile() const { return FCurrentFile; }

private:
    QString ResolvedFolder() const;
    void Uninstall();

    QString FFolder;
    bool FTranslatePackages = false;
    std::unique_ptr<QTranslator> FTranslator;
    QString FCurrentFile;
};

// The process's language kit.
TILocalizer& Localizer();
