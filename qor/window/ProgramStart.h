#pragma once
// What the program sets up before its window exists: the language of the
// texts and the formats of dates, times and numbers.
#include <QChar>
#include <QString>

class TILocalizer;

// The program parameter "LANGUAGE", upper-cased; "" when it is not given.
QString LanguageParameter();

// The folder of the language files, beside the executable.
inline const QString cLanguagesFolder = QStringLiteral("languages");

// Sets the language kit up for the language: packages translated too, the
// folder as its language folder, switched to the file whose extension is the
// language. An empty language leaves the kit alone; an empty language or a
// missing or unreadable file keeps the built-in texts (false).
bool SetUpLanguage(TILocalizer& kit, const QString& folder, const QString& language);

// The formats the program shows and parses dates, times and numbers in,
// whatever the machine's locale says.
struct TLocalFormats {
    QChar DateSeparator = '.';
    QString ShortDateFormat = "dd.MM.yyyy";
    QString LongDateFormat = "dd.MM.yyyy";
    QChar TimeSeparator = ':';
    QString ShortTimeFormat = "HH:mm";
    QString LongTimeFormat = "HH:mm";
    QChar DecimalSeparator = ',';
};
const TLocalFormats& LocalFormats();
// Fixes the formats above for the process (also the decimal separator of
// Qt's number conversions).
void SetLocalFormats();
