// A line-preserving INI document: reads values the way the INI readers of the Windows workstations do
// and rewrites one section's keys while every other byte of the file stays as it was.
//
// Why not SimpleIni: its Save() rewrites the whole file from its own model. Checked with
// libsimpleini 4.19 on Debian 12: CR LF line ends become LF, "Key = Value" becomes "Key=Value",
// comments inside a section, lines without "=", blank lines and a trailing comment are dropped, and
// of two equal keys only the last one survives. Other workstations' sections must stay
// byte-identical, so this small rewriter keeps the file as lines.
//
// Reading rules (those of GetPrivateProfileString):
// - a line whose text, blanks trimmed, begins with "[" and holds a "]" opens a section named by the
//   trimmed text between them; names of sections and keys compare ignoring case;
// - a line beginning with ";" or "#" is a comment; a line with "=" holds a key (the trimmed text
//   before the first "=") and its value (the text after it, blanks trimmed, one pair of enclosing
//   double or single quotes removed); any other line is kept and ignored;
// - the first section of a name and the first key of a name in it count; later repeats are kept
//   in the file untouched;
// - values are UTF-8; a value that is not valid UTF-8 is read as Windows-1250 (files written by
//   the Windows program), or Latin-1 where that codec is missing.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class TIniDocument
{
public:
    using TKeyValues = QList<std::pair<QString, QString>>;

    TIniDocument() = default;
    explicit TIniDocument(const QByteArray& content);

    bool HasSection(const QString& section) const;
    // The value of the key in the first section of that name; nothing when either is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // All values of the first section of that name (first occurrence of each key), keyed by the
    // case-folded key (QString::toCaseFolded); empty when the section is missing.
    QHash<QString, QString> SectionValues(const QString& section) const;

    // Writes the keys, in the given order, into the first section of that name, which is appended
    // at the end of the file when there is none. In that section the first line of each key gets
    // "Key=Value" (its line end kept); keys it lacks are inserted after its last key line,
    // with the line end of the section's header. No other line changes.
    void SetValues(const QString& section, const TKeyValues& values);

    QByteArray ToBytes() const;

    // The text of a value as written: line breaks become blanks (a value is one line), and a
    // value with blanks at an end, or enclosed in quotes, is put in double quotes so that reading
    // gives it back unchanged.
    static QByteArray EncodeValue(const QString& value);
    // The value as read from the raw text after "=".
    static QString DecodeValue(const QByteArray& raw);

private:
    enum class TLineKind { Blank, Comment, Section, KeyValue, Other };
    struct TLine {
        QByteArray text;
        QByteArray eol; // "\r\n", "\n", or empty for a last line without a line end
    };
    struct TParsedLine {
        TLineKind kind = TLineKind::Other;
        QString name;        // section name or key
        QByteArray rawValue; // text after "=" of a key line
    };

    TParsedLine ParseLine(qsizetype index) const;
    qsizetype FindSection(const QString& section) const;     // header line index or -1
    qsizetype SectionEnd(qsizetype headerIndex) const;        // index past the section's last line

    QList<TLine> FLines;
    QByteArray FEol = "\n";
};
