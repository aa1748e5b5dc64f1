#include "TransferFile.h"

#include "Runs.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <tuple>

namespace Qor::Transfer {
namespace {

const char* const cMagic = "QORVANT IZVOZ PARAMETROV 1";
const char* const cSectionDefinition = "[definicija]";
const char* const cSectionValue = "[vrednost]";
const char* const cSectionEnd = "[konec]";
const char* const cHeaderSource = "vir";
const char* const cHeaderTime = "cas";
const char* const cHeaderVersion = "verzija";
const char* const cHeaderClass = "razred";
const char* const cHeaderAttribute = "atribut";
const char* const cHeaderScope = "obseg";
const char* const cScopeListed = "seznam";
const char* const cEndDefinitions = "definicij";
const char* const cEndValues = "vrednosti";
const char* const cWholeText = "VREDNOST";

// The fields of a section in the order they are written.
const QStringList& DefinitionFields()
{
    static const QStringList f{"CLASS007", "ATTR_007", "DEPEN007", "APP__007", "DESC_007", "DESCL007"};
    return f;
}
const QStringList& ValueFields()
{
    static const QStringList f{"DEPEN107", "USERDEF1", "TIP__X31", "SIFRAX31", "WKSID107", "APP__007", cWholeText};
    return f;
}
const QStringList& HeaderFields()
{
    static const QStringList f{cHeaderSource, cHeaderTime, cHeaderVersion, cHeaderClass, cHeaderAttribute, cHeaderScope};
    return f;
}

// Appends a field's line as UTF-8; the texts that need no escape (nearly
// all of them) go straight into the buffer.
void Line(QByteArray& out, const char* name, const QString& text)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype plain = 0;
    while (plain < n && p[plain] >= 0x20 && p[plain] < 0x7f && p[plain] != '\\')
        ++plain;
    const qsizetype nameLength = qsizetype(std::strlen(name));
    if (plain == n) {
        // "NAME: text\n" in one step.
        const qsizetype at = out.size();
        out.resize(at + nameLength + (n > 0 ? 2 : 1) + n + 1);
        char* to = out.data() + at;
        std::memcpy(to, name, size_t(nameLength));
        to += nameLength;
        *to++ = ':';
        if (n > 0) {
            *to++ = ' ';
            for (qsizetype i = 0; i < n; ++i)
                *to++ = char(p[i]);
        }
        *to = '\n';
        return;
    }
    out += name;
    out += ": ";
    out += Escape(text).toUtf8();
    out += '\n';
}

auto ValueOrder(const TValueRecord& v)
{
    return std::tie(v.Mask, v.User, v.OrgType, v.OrgCode, v.Workstation, v.Application, v.Text);
}

const QStringList& EndFields()
{
    static const QStringList f{cEndDefinitions, cEndValues};
    return f;
}

enum class TSectionKind { Header, Definition, Value, End };

const QStringList& FieldsOf(TSectionKind kind)
{
    switch (kind) {
    case TSectionKind::Header: return HeaderFields();
    case TSectionKind::Definition: return DefinitionFields();
    case TSectionKind::Value: return ValueFields();
    case TSectionKind::End: break;
    }
    return EndFields();
}

// A section being read: the line it began on and its fields in the order
// FieldsOf lists them, with a bit for each field the section named.
struct TSection {
    TSectionKind Kind = TSectionKind::Header;
    QString Name;
    int Line = 0;
    std::array<QString, 7> Fields;
    unsigned Named = 0;
};

QString UnescapeView(QStringView text, bool* ok)
{
    *ok = true;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            *ok = false;
            return {};
        }
        switch (text.at(i).unicode()) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            bool hex = false;
            const QStringView digits = text.mid(i + 1).left(2);
            const uint code = digits.toUInt(&hex, 16);
            if (!hex || digits.size() != 2) {
                *ok = false;
                return {};
            }
            out += QChar(char16_t(code));
            i += 2;
            break;
        }
        default:
            *ok = false;
            return {};
        }
    }
    return out;
}

// The names of a section's fields as the file spells them, in FieldsOf's order.
std::array<QByteArray, 7> FieldNamesOf(TSectionKind kind)
{
    std::array<QByteArray, 7> names;
    const QStringList& fields = FieldsOf(kind);
    for (int k = 0; k < fields.size(); ++k)
        names[size_t(k)] = fields[k].toLatin1();
    return names;
}

// A field's text from its UTF-8 bytes; a text like the same field's last one
// shares it, so the masks and codes that repeat down a file are decoded and
// held once.
struct TLastText {
    QByteArrayView Raw{"", 0};
    QString Text = QStringView(u"").toString();
};
// The codes and masks of a file, by their bytes (views into the file): each
// is decoded and held once however often the file names it.
using TCodeTexts = std::unordered_map<std::string_view, QString>;
QString FieldText(QByteArrayView raw, bool* ok, TLastText& last, TCodeTexts* codes)
{
    if (raw.contains('\\'))
        return UnescapeView(QString::fromUtf8(raw), ok);
    *ok = true;
    if (raw != last.Raw) {
        last.Raw = raw;
        if (codes && raw.size() <= 40) {
            QString& shared = (*codes)[std::string_view(raw.data(), size_t(raw.size()))];
            if (shared.isNull())
                shared = QString::fromUtf8(raw);
            last.Text = shared;
        } else {
            last.Text = QString::fromUtf8(raw);
        }
    }
    return last.Text;
}

// Below this many records a file is written and sorted on one thread.
constexpr qint64 cRecordsPerRun = 100000;

qint64 ValueCountOf(const std::vector<TDefinitionRecord>& definitions)
{
    qint64 n = 0;
    for (const TDefinitionRecord& d : definitions)
        n += qint64(d.Values.size());
    return n;
}

// The sections of definitions and their values.
void WriteDefinitions(QByteArray& out, const TDefinitionRecord* from, const TDefinitionRecord* to)
{
    static const char* const defNames[] = {"CLASS007", "ATTR_007", "DEPEN007", "APP__007", "DESC_007", "DESCL007"};
    static const char* const valueNames[] = {"DEPEN107", "USERDEF1", "TIP__X31", "SIFRAX31", "WKSID107", "APP__007",
                                             cWholeText};
    for (const TDefinitionRecord* d = from; d != to; ++d) {
        out += '\n';
        out += cSectionDefinition;
        out += '\n';
        const QString* defTexts[] = {&d->Class, &d->Attribute, &d->Mask, &d->Application, &d->Description,
                                     &d->LongDescription};
        for (int i = 0; i < 6; ++i)
            Line(out, defNames[i], *defTexts[i]);
        for (const TValueRecord& v : d->Values) {
            out += '\n';
            out += cSectionValue;
            out += '\n';
            const QString* valueTexts[] = {&v.Mask, &v.User, &v.OrgType, &v.OrgCode, &v.Workstation, &v.Application, &v.Text};
            for (int i = 0; i < 7; ++i)
                Line(out, valueNames[i], *valueTexts[i]);
        }
    }
}

} // namespace

QString TValueRecord::EnvironmentKey() const
{
    // The unit separator cannot occur in a stored code.
    const QChar sep(0x1f);
    return Mask + sep + User + sep + OrgType + sep + OrgCode + sep + Workstation + sep + Application;
}

QString TValueRecord::EnvironmentText() const
{
    QStringList parts{Mask};
    if (!User.isEmpty())
        parts << QStringLiteral("uporabnik %1").arg(User);
    if (!OrgCode.isEmpty() || !OrgType.isEmpty())
        parts << QStringLiteral("%1 %2").arg(OrgType == "N" ? QStringLiteral("org. enota") : QStringLiteral("del. enota"),
                                            OrgCode);
    if (!Workstation.isEmpty())
        parts << QStringLiteral("postaja %1").arg(Workstation);
    if (!Application.isEmpty())
        parts << QStringLiteral("aplikacija %1").arg(Application);
    return parts.join(", ");
}

bool TDefinitionRecord::SameFields(const TDefinitionRecord& o) const
{
    return Class == o.Class && Attribute == o.Attribute && Mask == o.Mask && Application == o.Application &&
           Description == o.Description && LongDescription == o.LongDescription;
}

int TContent::ValueCount() const
{
    return int(ValueCountOf(Definitions));
}

void SortForFile(std::vector<TDefinitionRecord>& definitions)
{
    // Rows read in the file's order already are only checked; the
    // definitions' values are sorted on threads at once.
    const auto valueLess = [](const TValueRecord& a, const TValueRecord& b) { return ValueOrder(a) < ValueOrder(b); };
    const auto weightOf = [&](int d) { return qint64(definitions[size_t(d)].Values.size()) + 1; };
    const int count = int(definitions.size());
    const int runs = RunsFor(qint64(count) + qint64(ValueCountOf(definitions)), cRecordsPerRun);
    OnThreads(RunStarts(count, runs, weightOf), [&](int, int from, int to) {
        for (int d = from; d < to; ++d) {
            std::vector<TValueRecord>& values = definitions[size_t(d)].Values;
            if (!std::is_sorted(values.begin(), values.end(), valueLess))
                std::sort(values.begin(), values.end(), valueLess);
        }
    });
    const auto definitionLess = [](const TDefinitionRecord& a, const TDefinitionRecord& b) {
        return std::tie(a.Class, a.Attribute) < std::tie(b.Class, b.Attribute);
    };
    if (!std::is_sorted(definitions.begin(), definitions.end(), definitionLess))
        std::stable_sort(definitions.begin(), definitions.end(), definitionLess);
}

QString Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString Unescape(const QString& text, bool* ok)
{
    *ok = true;
    return text.contains('\\') ? UnescapeView(text, ok) : text;
}

QByteArray WriteFile(const TContent& content)
{
    const int valueCount = content.ValueCount();
    QByteArray out;
    // About what a value's section takes, so a large export seldom regrows.
    out.reserve(qsizetype(valueCount) * 120 + qsizetype(content.Definitions.size()) * 120 + 1024);
    out += cMagic;
    out += '\n';
    const THeader& h = content.Header;
    Line(out, cHeaderSource, h.Source);
    Line(out, cHeaderTime, h.Time);
    Line(out, cHeaderVersion, h.Version);
    Line(out, cHeaderClass, h.ClassMask);
    Line(out, cHeaderAttribute, h.AttributeMask);
    Line(out, cHeaderScope, h.ListedOnly ? QString(cScopeListed) : QString());
    // A large file is written in runs of definitions at once, then joined in order.
    const int count = int(content.Definitions.size());
    const std::vector<int> starts = RunStarts(count, RunsFor(qint64(count) + valueCount, cRecordsPerRun), [&](int d) {
        return qint64(content.Definitions[size_t(d)].Values.size()) + 1;
    });
    std::vector<QByteArray> parts(starts.size() - 1);
    OnThreads(starts, [&](int run, int from, int to) {
        QByteArray& part = run == 0 ? out : parts[size_t(run)];
        if (run > 0)
            part.reserve(qsizetype(to - from) * 120 + 1024 + (qsizetype(valueCount) * 120) / qsizetype(parts.size()));
        WriteDefinitions(part, content.Definitions.data() + from, content.Definitions.data() + to);
    });
    for (size_t run = 1; run < parts.size(); ++run) {
        out += parts[run];
        parts[run] = {};
    }
    out += '\n';
    out += cSectionEnd;
    out += '\n';
    Line(out, cEndDefinitions, QString::number(content.Definitions.size()));
    Line(out, cEndValues, QString::number(valueCount));
    out.squeeze();
    return out;
}

// The lines are read one by one into the sections; a section becomes its
// record when the next begins. A line that is no field of its section fails
// at once; what is wrong with a whole section (a field missing, the counts)
// is kept and told only when every line is well formed, as before.
TReadResult ReadFile(const QByteArray& bytes)
{
    TReadResult r;
    // The bytes are read as they are, line by line; only the fields' texts are
    // decoded. A byte order mark is passed over, as a decoder would.
    QByteArrayView all(bytes);
    if (all.startsWith("\xEF\xBB\xBF"))
        all = all.sliced(3);
    if (!all.isValidUtf8()) {
        r.Error = FileTexts::cNotUtf8;
        return r;
    }
    // Counted only for a file that is refused.
    const auto lineCount = [&] { return int(all.count('\n')) + 1; };
    qsizetype at = all.indexOf('\n');
    if (all.first(at < 0 ? all.size() : at) != QByteArrayView(cMagic)) {
        r.Error = FileTexts::cNotExport;
        r.ErrorLine = 1;
        return r;
    }
    // A last line without its line end was cut: whatever it fails on, the file is cut short.
    const bool whole = all.endsWith('\n');
    const auto fail = [&](int line, const QString& message) {
        r.Error = !whole && line >= lineCount() ? FileTexts::cCutShort : message;
        r.ErrorLine = line;
        r.Content = {};
        return r;
    };
    const auto badLine = [&](int line, QByteArrayView l) {
        return fail(line, FileTexts::cBadLine.arg(line).arg(QString::fromUtf8(l)));
    };

    TSection s;
    int wrongLine = 0;  // the first whole section that is wrong, and why
    QString wrong;
    bool ended = false;
    std::array<std::array<TLastText, 7>, 4> last;  // per kind of section
    TCodeTexts codes;
    const std::array<std::array<QByteArray, 7>, 4> names = {
        FieldNamesOf(TSectionKind::Header), FieldNamesOf(TSectionKind::Definition),
        FieldNamesOf(TSectionKind::Value), FieldNamesOf(TSectionKind::End)};
    // The last definition's values, moved into it at once when it is whole:
    // its vector is allocated once instead of regrown value by value.
    std::vector<TValueRecord> pending;
    const auto flush = [&] {
        if (pending.empty())
            return;
        std::vector<TValueRecord>& values = r.Content.Definitions.back().Values;
        values.reserve(values.size() + pending.size());
        std::move(pending.begin(), pending.end(), std::back_inserter(values));
        pending.clear();
    };
    const auto finish = [&] {
        if (s.Kind == TSectionKind::Header) {
            const auto& f = s.Fields;
            r.Content.Header = {f[0], f[1], f[2], f[3], f[4], f[5] == QLatin1StringView(cScopeListed)};
            return;
        }
        if (wrongLine > 0)
            return;
        const auto failLater = [&](int line, const QString& message) {
            wrongLine = line;
            wrong = message;
        };
        if (ended)
            return failLater(s.Line, FileTexts::cBadLine.arg(s.Line).arg(s.Name));
        const QStringList& required = FieldsOf(s.Kind);
        for (int k = 0; k < required.size(); ++k)
            if (!(s.Named & (1u << k)))
                return failLater(s.Line, s.Kind == TSectionKind::End
                                             ? FileTexts::cCutShort
                                             : FileTexts::cBadLine.arg(s.Line).arg(s.Name + " brez " + required[k]));
        auto& f = s.Fields;
        if (s.Kind == TSectionKind::Definition) {
            flush();
            r.Content.Definitions.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]),
                                             std::move(f[4]), std::move(f[5]), {}});
        } else if (s.Kind == TSectionKind::Value) {
            if (r.Content.Definitions.empty())
                return failLater(s.Line, FileTexts::cBadLine.arg(s.Line).arg(s.Name));
            pending.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]), std::move(f[4]),
                               std::move(f[5]), std::move(f[6])});
        } else {
            ended = true;
            flush();
            const int haveDefs = int(r.Content.Definitions.size());
            const int haveValues = r.Content.ValueCount();
            if (f[0] != QString::number(haveDefs) || f[1] != QString::number(haveValues))
                return failLater(s.Line, FileTexts::cCountsDiffer.arg(f[0], f[1]).arg(haveDefs).arg(haveValues));
        }
    };

    int expected = 0;  // the field that usually comes next
    for (int i = 1; at >= 0; ++i) {
        const qsizetype from = at + 1;
        at = all.indexOf('\n', from);
        const QByteArrayView l = all.sliced(from, (at < 0 ? all.size() : at) - from);
        if (l.isEmpty())
            continue;
        if (l.startsWith('[')) {
            const TSectionKind kind = l == QByteArrayView(cSectionDefinition) ? TSectionKind::Definition
                                      : l == QByteArrayView(cSectionValue)    ? TSectionKind::Value
                                      : l == QByteArrayView(cSectionEnd)      ? TSectionKind::End
                                                                              : TSectionKind::Header;
            if (kind == TSectionKind::Header)
                return badLine(i + 1, l);
            finish();
            // The section's name is one of three: shared, not made for each section.
            static const QString sectionNames[] = {{}, QString(cSectionDefinition), QString(cSectionValue),
                                                   QString(cSectionEnd)};
            s.Kind = kind;
            s.Name = sectionNames[int(kind)];
            s.Line = i + 1;
            s.Fields = {};
            s.Named = 0;
            expected = 0;
            continue;
        }
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            return badLine(i + 1, l);
        const QByteArrayView name = l.first(colon);
        QByteArrayView raw = l.sliced(colon + 1);
        if (raw.startsWith(' '))
            raw = raw.sliced(1);
        else if (!raw.isEmpty())
            return badLine(i + 1, l);
        const auto& allowed = names[size_t(s.Kind)];
        const int fieldCount = int(FieldsOf(s.Kind).size());
        // The fields mostly come in the order they are written.
        int k = expected;
        if (k >= fieldCount || QByteArrayView(allowed[size_t(k)]) != name) {
            k = 0;
            while (k < fieldCount && QByteArrayView(allowed[size_t(k)]) != name)
                ++k;
        }
        expected = k + 1;
        bool ok = false;
        // Codes and masks are shared; texts and descriptions mostly differ.
        const bool code = (s.Kind == TSectionKind::Value && k < 6) || (s.Kind == TSectionKind::Definition && k < 4);
        QString value = k < fieldCount ? FieldText(raw, &ok, last[size_t(s.Kind)][size_t(k)], code ? &codes : nullptr)
                                       : QString();
        if (!ok || (s.Named & (1u << k)))
            return badLine(i + 1, l);
        s.Fields[size_t(k)] = std::move(value);
        s.Named |= 1u << k;
    }
    finish();
    flush();
    if (wrongLine > 0)
        return fail(wrongLine, wrong);
    if (!ended)
        return fail(lineCount(), FileTexts::cCutShort);
    // The writer ends the file with a line end; without it the last line may be cut.
    if (!whole)
        return fail(lineCount(), FileTexts::cCutShort);
    return r;
}

std::future<TReadResult> ReadFileMeanwhile(QByteArray bytes)
{
    return std::async(std::launch::async, [bytes = std::move(bytes)] { return ReadFile(bytes); });
}

} // namespace Qor::Transfer
