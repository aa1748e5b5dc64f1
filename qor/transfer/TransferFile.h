#pragma once
// The parameter transfer file: the active definitions of a database and their
// active values as one UTF-8 text that reads well in a diff. One field a line,
// "NAME: text" (backslash, line breaks, tabs and other control characters
// escaped), definitions in the order of class and attribute, each followed by
// its values in the order of their environment. A closing section counts
// what the file holds, so a file cut short is told from a whole one.
#include <QByteArray>
#include <QString>
#include <future>
#include <vector>

namespace Qor::Transfer {

// A value: its environment (the duplicate search's key without class and
// attribute) and its whole text.
struct TValueRecord {
    QString Mask;         // DEPEN107
    QString User;         // USERDEF1
    QString OrgType;      // TIP__X31
    QString OrgCode;      // SIFRAX31
    QString Workstation;  // WKSID107
    QString Application;  // APP__007
    QString Text;         // the whole value text
    // The environment as one text, for matching and ordering.
    QString EnvironmentKey() const;
    // "1000 uporabnik ABC" and the like, for plans and messages.
    QString EnvironmentText() const;
    bool operator==(const TValueRecord&) const = default;
};

struct TDefinitionRecord {
    QString Class;            // CLASS007
    QString Attribute;        // ATTR_007
    QString Mask;             // DEPEN007
    QString Application;      // APP__007
    QString Description;      // DESC_007
    QString LongDescription;  // DESCL007
    std::vector<TValueRecord> Values;
    bool SameFields(const TDefinitionRecord& other) const;  // everything but the values
    bool operator==(const TDefinitionRecord&) const = default;
};

struct THeader {
    QString Source;         // host:port/database or the data file
    QString Time;           // UTC, "yyyy-MM-ddTHH:mm:ssZ"
    QString Version;        // the program's version
    QString ClassMask;      // the export's class filter ("" all)
    QString AttributeMask;  // the export's attribute filter ("" all)
    // The file holds the definitions a list showed: its scope is those
    // definitions only, whatever the masks say.
    bool ListedOnly = false;
    bool operator==(const THeader&) const = default;
};

struct TContent {
    THeader Header;
    std::vector<TDefinitionRecord> Definitions;
    int ValueCount() const;
};

// Puts definitions and their values into the file's order (plain code-point
// order, the same on every machine and engine).
void SortForFile(std::vector<TDefinitionRecord>& definitions);

// The file's bytes for content already in the file's order.
QByteArray WriteFile(const TContent& content);

struct TReadResult {
    TContent Content;
    QString Error;  // why the bytes are no transfer file, "" when they are one
    int ErrorLine = 0;
    bool Ok() const { return Error.isEmpty(); }
};
TReadResult ReadFile(const QByteArray& bytes);
// The same on a thread of its own, while the caller reads the target: the
// result's get() waits for it.
std::future<TReadResult> ReadFileMeanwhile(QByteArray bytes);

// One field's text on its line and back.
QString Escape(const QString& text);
QString Unescape(const QString& text, bool* ok);

namespace FileTexts {
inline const QString cNotExport = QStringLiteral("Datoteka ni izvoz parametrov programa Qorvant.");
inline const QString cCutShort = QStringLiteral("Datoteka je prekratka: manjka zaključek izvoza (ni celotna).");
inline const QString cCountsDiffer =
    QStringLiteral("Datoteka ni celotna: zaključek navaja %1 definicij in %2 vrednosti, v datoteki jih je %3 in %4.");
inline const QString cBadLine = QStringLiteral("Vrstica %1 ni v obliki izvoza: %2");
inline const QString cNotUtf8 = QStringLiteral("Datoteka ni v kodiranju UTF-8.");
} // namespace FileTexts

} // namespace Qor::Transfer
