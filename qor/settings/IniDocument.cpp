/*
 * Holds the content as lines with their own line ends and classifies a line anew whenever it is
 * asked about, so no index can go stale after an edit. Lookups share one path: FindSection gives
 * the header, SectionEnd the limit, and ParseLine finds the keys between them. Names and values
 * are decoded piece by piece on reading, while the stored bytes stay raw. SetValues changes or
 * inserts lines in that same range, and ToBytes joins the lines again.
 */
#include "IniDocument.h"

#include <QStringDecoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool IsAsciiSpace(char c)
{
    // The same set that QByteArray::trimmed strips; EncodeValue must quote for exactly these, or
    // reading would lose them.
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString DecodeText(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error, so the fallback is tried.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1250");
    if (ansi.isValid()) {
        text = ansi.decode(bytes);
        if (!ansi.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

TIniDocument::TIniDocument(const QByteArray& content)
{
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype newline = content.indexOf('\n', start);
        if (newline < 0) {
            FLines.append({content.mid(start), QByteArray()});
            break;
        }
        // The first test keeps an empty first line from reading before the content. Line ends are
        // stored per line, so a file that mixes them survives.
        const bool crlf = newline > start && content[newline - 1] == '\r';
        const qsizetype textEnd = crlf ? newline - 1 : newline;
        FLines.append({content.mid(start, textEnd - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = newline + 1;
    }
    for (const TLine& line : std::as_const(FLines)) {
        if (!line.eol.isEmpty()) {
            FEol = line.eol;
            break;
        }
    }
}

TIniDocument::TParsedLine TIniDocument::ParseLine(qsizetype index) const
{
    QByteArray text = FLines[index].text;
    // Stripped from a copy, so the mark stays in the file while a header on the first line is
    // still recognised.
    if (index == 0 && text.startsWith(kUtf8Bom))
        text.remove(0, kUtf8Bom.size());
    const QByteArray trimmed = text.trimmed();
    TParsedLine parsed;
    if (trimmed.isEmpty()) {
        parsed.kind = TLineKind::Blank;
    } else if (trimmed.startsWith(';') || trimmed.startsWith('#')) {
        // Tested before "=", so ";a=1" is no key. A line "[a=b" without "]" falls through to a key
        // named "[a".
        parsed.kind = TLineKind::Comment;
    } else if (trimmed.startsWith('[') && trimmed.indexOf(']') > 0) {
        parsed.kind = TLineKind::Section;
        parsed.name = DecodeText(trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed());
    } else if (const qsizetype equals = text.indexOf('='); equals >= 0) {
        parsed.kind = TLineKind::KeyValue;
        parsed.name = DecodeText(text.left(equals).trimmed());
        parsed.rawValue = text.mid(equals + 1);
    }
    return parsed;
}

qsizetype TIniDocument::FindSection(const QString& section) const
{
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        const TParsedLine parsed = ParseLine(i);
        if (parsed.kind == TLineKind::Section && SameName(parsed.name, section))
            return i;
    }
    return -1;
}

qsizetype TIniDocument::SectionEnd(qsizetype headerIndex) const
{
    qsizetype i = headerIndex + 1;
    while (i < FLines.size() && ParseLine(i).kind != TLineKind::Section)
        ++i;
    return i;
}

bool TIniDocument::HasSection(const QString& section) const { return FindSection(section) >= 0; }

std::optional<QString> TIniDocument::Value(const QString& section, const QString& key) const
{
    const qsizetype header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const TParsedLine parsed = ParseLine(i);
        // "Key=" gives an empty string, which differs from the nullopt of a missing key.
        if (parsed.kind == TLineKind::KeyValue && SameName(parsed.name, key))
            return DecodeValue(parsed.rawValue);
    }
    return std::nullopt;
}

QHash<QString, QString> TIniDocument::SectionValues(const QString& section) const
{
    QHash<QString, QString> values;
    const qsizetype header = FindSection(section);
    if (header < 0)
        return values;
    const qsizetype end = SectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const TParsedLine parsed = ParseLine(i);
        if (parsed.kind != TLineKind::KeyValue)
            continue;
        const QString key = parsed.name.toCaseFolded();
        // A plain insert would replace the earlier value, and the first key has to win.
        if (!values.contains(key))
            values.insert(key, DecodeValue(parsed.rawValue));
    }
    return values;
}

void TIniDocument::SetValues(const QString& section, const TKeyValues& values)
{
    qsizetype header = FindSection(section);
    if (header < 0) {
        if (!FLines.isEmpty()) {
            // "a=1" without a line end becomes "a=1", a blank line and the header; otherwise the
            // blank line's end would merely finish "a=1".
            if (FLines.last().eol.isEmpty())
                FLines.last().eol = FEol;
            if (ParseLine(FLines.size() - 1).kind != TLineKind::Blank)
                FLines.append({QByteArray(), FEol});
        }
        FLines.append({'[' + section.toUtf8() + ']', FEol});
        header = FLines.size() - 1;
    }
    // Inserted lines end like the section's header line.
    const QByteArray eol = FLines[header].eol.isEmpty() ? FEol : FLines[header].eol;
    qsizetype end = SectionEnd(header);
    // Starts at the header, so keys of a section without any go right below it. Blank lines and
    // comments that close a section stay after the new keys.
    qsizetype lastKeyLine = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (ParseLine(i).kind == TLineKind::KeyValue)
            lastKeyLine = i;
    }
    for (const auto& [key, value] : values) {
        const QByteArray text = key.toUtf8() + '=' + EncodeValue(value);
        qsizetype found = -1;
        // The range grows with insertions, so a key given twice overwrites its first line instead
        // of adding another.
        for (qsizetype i = header + 1; i < end && found < 0; ++i) {
            const TParsedLine parsed = ParseLine(i);
            if (parsed.kind == TLineKind::KeyValue && SameName(parsed.name, key))
                found = i;
        }
        if (found >= 0) {
            FLines[found].text = text;
            continue;
        }
        // Otherwise the new line would be joined to a last line that has no line end.
        if (FLines[lastKeyLine].eol.isEmpty())
            FLines[lastKeyLine].eol = eol;
        FLines.insert(lastKeyLine + 1, {text, eol});
        ++lastKeyLine;
        ++end;
    }
}

QByteArray TIniDocument::ToBytes() const
{
    QByteArray out;
    for (const TLine& line : FLines)
        out += line.text + line.eol;
    return out;
}

QByteArray TIniDocument::EncodeValue(const QString& value)
{
    QString text = value;
    // Done before the blank test, so a value ending in a line break gets quotes.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    QByteArray bytes = text.toUtf8();
    const bool blankAtEnd = !bytes.isEmpty() && (IsAsciiSpace(bytes.front()) || IsAsciiSpace(bytes.back()));
    const bool quoted = bytes.size() >= 2 && bytes.front() == bytes.back() &&
                        (bytes.front() == '"' || bytes.front() == '\'');
    // A value "a" that includes its quotes is written as ""a""; DecodeValue removes one pair and
    // gives back "a" with its quotes.
    if (blankAtEnd || quoted)
        bytes = '"' + bytes + '"';
    return bytes;
}

QString TIniDocument::DecodeValue(const QByteArray& raw)
{
    QByteArray value = raw.trimmed();
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
        value = value.mid(1, value.size() - 2);
    return DecodeText(value);
}
