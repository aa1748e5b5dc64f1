/*
 * Installs translators into the running application in two independent ways.
 * InitLocalizationLibraries loads Qt's own Slovenian texts once, while TILocalizer holds at most
 * one program translation and replaces it on each switch. Both need the application object to
 * exist before a translator can be installed.
 */
#include "Localization.h"

#include "ProgramPlaces.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Debian ships Qt's Slovenian texts as the one catalogue qt_sl.qm (there is no
// qtbase_sl.qm), made before Qt 6 asked the platform theme for the standard
// buttons' texts: those are looked up under the button box's context.
class TQtSlovenianTranslator : public QTranslator {
public:
    // An empty result means "not found", and only then is the same text tried under the older
    // context.
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        return text;
    }
};
} // namespace

bool InitLocalizationLibraries()
{
    static QTranslator* installed = nullptr;
    // A repeated call succeeds without installing a second copy.
    if (installed)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<TQtSlovenianTranslator>();
    const QLocale slovenian(QLocale::Slovenian, QLocale::Slovenia);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The separate base catalogue is preferred; the single older one is tried only when that fails
    // to load.
    if (!translator->load(slovenian, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
        !translator->load(slovenian, QStringLiteral("qt"), QStringLiteral("_"), folder))
        return false;
    installed = translator.release();
    // From here the application object owns the translator.
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
    return true;
}

TILocalizer::TILocalizer() = default;

TILocalizer::~TILocalizer()
{
    Uninstall();
}

void TILocalizer::SetLanguageFolder(const QString& folder)
{
    FFolder = folder;
}

void TILocalizer::Init(const QString& folder)
{
    Uninstall();
    SetLanguageFolder(folder);
}

QString TILocalizer::ResolvedFolder() const
{
    return DataFolderPath(FFolder);
}

void TILocalizer::Uninstall()
{
    // The object behind Localizer() is static and is destroyed after main ends, when the
    // application object may already be gone.
    if (FTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(FTranslator.get());
    FTranslator.reset();
    FCurrentFile.clear();
}

bool TILocalizer::SwitchToLanguage(const QString& language)
{
    // The old translation goes first, so every failure below ends with the built-in texts.
    Uninstall();
    const QString wanted = language.trimmed();
    if (wanted.isEmpty() || ResolvedFolder().isEmpty())
        return false;
    const QDir dir(ResolvedFolder());
    // Files are tried in name order and one that fails to load is skipped, so with a.ENG
    // unreadable, b.eng is used.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (file.suffix().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(file.absoluteFilePath()))
            continue;
        FTranslator = std::move(translator);
        FCurrentFile = file.absoluteFilePath();
        if (QCoreApplication::instance())
            QCoreApplication::installTranslator(FTranslator.get());
        return true;
    }
    return false;
}

TILocalizer& Localizer()
{
    static TILocalizer localizer;
    return localizer;
}
