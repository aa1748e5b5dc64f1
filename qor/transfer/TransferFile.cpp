#include "TransferFile.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>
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

void Line(QString& out, const QString& name, const QString& text)
{
    out += name;
    out += ':';
    if (!text.isEmpty()) {
        out += ' ';
        out += Escape(text);
    }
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

// A field's text; a text like the same field's last one shares it, so the
// masks and codes that repeat down a file are held once.
QString FieldText(QStringView raw, bool* ok, QString& last)
{
    if (raw.contains(u'\\'))
        return UnescapeView(raw, ok);
    *ok = true;
    if (raw != last)
        last = raw.toString();
    return last;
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
    int n = 0;
    for (const TDefinitionRecord& d : Definitions)
        n += int(d.Values.size());
    return n;
}

void SortForFile(std::vector<TDefinitionRecord>& definitions)
{
    for (TDefinitionRecord& d : definitions)
        std::sort(d.Values.begin(), d.Values.end(),
                  [](const TValueRecord& a, const TValueRecord& b) { return ValueOrder(a) < ValueOrder(b); });
    std::stable_sort(definitions.begin(), definitions.end(), [](const TDefinitionRecord& a, const TDefinitionRecord& b) {
        return std::tie(a.Class, a.Attribute) < std::tie(b.Class, b.Attribute);
    });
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
    QString out;
    out += QLatin1String(cMagic) + '\n';
    const THeader& h = content.Header;
    Line(out, cHeaderSource, h.Source);
    Line(out, cHeaderTime, h.Time);
    Line(out, cHeaderVersion, h.Version);
    Line(out, cHeaderClass, h.ClassMask);
    Line(out, cHeaderAttribute, h.AttributeMask);
    Line(out, cHeaderScope, h.ListedOnly ? QString(cScopeListed) : QString());
    for (const TDefinitionRecord& d : content.Definitions) {
        out += '\n';
        out += QLatin1String(cSectionDefinition) + '\n';
        const QString defTexts[] = {d.Class, d.Attribute, d.Mask, d.Application, d.Description, d.LongDescription};
        for (int i = 0; i < DefinitionFields().size(); ++i)
            Line(out, DefinitionFields()[i], defTexts[i]);
        for (const TValueRecord& v : d.Values) {
            out += '\n';
            out += QLatin1String(cSectionValue) + '\n';
            const QString valueTexts[] = {v.Mask, v.User, v.OrgType, v.OrgCode, v.Workstation, v.Application, v.Text};
            for (int i = 0; i < ValueFields().size(); ++i)
                Line(out, ValueFields()[i], valueTexts[i]);
        }
    }
    out += '\n';
    out += QLatin1String(cSectionEnd) + '\n';
    Line(out, cEndDefinitions, QString::number(content.Definitions.size()));
    Line(out, cEndValues, QString::number(content.ValueCount()));
    return out.toUtf8();
}

// The lines are read one by one into the sections; a section becomes its
// record when the next begins. A line that is no field of its section fails
// at once; what is wrong with a whole section (a field missing, the counts)
// is kept and told only when every line is well formed, as before.
TReadResult ReadFile(const QByteArray& bytes)
{
    TReadResult r;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        r.Error = FileTexts::cNotUtf8;
        return r;
    }
    const QStringView all(text);
    const int lineCount = int(all.count(u'\n')) + 1;
    qsizetype at = all.indexOf(u'\n');
    if (all.left(at < 0 ? all.size() : at) != QLatin1StringView(cMagic)) {
        r.Error = FileTexts::cNotExport;
        r.ErrorLine = 1;
        return r;
    }
    // A last line without its line end was cut: whatever it fails on, the file is cut short.
    const bool whole = text.endsWith('\n');
    const auto fail = [&](int line, const QString& message) {
        r.Error = !whole && line >= lineCount ? FileTexts::cCutShort : message;
        r.ErrorLine = line;
        r.Content = {};
        return r;
    };

    TSection s;
    int wrongLine = 0;  // the first whole section that is wrong, and why
    QString wrong;
    bool ended = false;
    std::array<std::array<QString, 7>, 4> last;  // per kind of section
    for (auto& kind : last)
        kind.fill(QStringView(u"").toString());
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
            r.Content.Definitions.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2]), std::move(f[3]),
                                             std::move(f[4]), std::move(f[5]), {}});
        } else if (s.Kind == TSectionKind::Value) {
            if (r.Content.Definitions.empty())
                return failLater(s.Line, FileTexts::cBadLine.arg(s.Line).arg(s.Name));
            r.Content.Definitions.back().Values.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2]),
                                                           std::move(f[3]), std::move(f[4]), std::move(f[5]),
                                                           std::move(f[6])});
        } else {
            ended = true;
            const int haveDefs = int(r.Content.Definitions.size());
            const int haveValues = r.Content.ValueCount();
            if (f[0] != QString::number(haveDefs) || f[1] != QString::number(haveValues))
                return failLater(s.Line, FileTexts::cCountsDiffer.arg(f[0], f[1]).arg(haveDefs).arg(haveValues));
        }
    };

    for (int i = 1; at >= 0; ++i) {
        const qsizetype from = at + 1;
        at = all.indexOf(u'\n', from);
        const QStringView l = all.mid(from, (at < 0 ? all.size() : at) - from);
        if (l.isEmpty())
            continue;
        if (l.startsWith(u'[')) {
            const TSectionKind kind = l == QLatin1StringView(cSectionDefinition) ? TSectionKind::Definition
                                      : l == QLatin1StringView(cSectionValue)    ? TSectionKind::Value
                                      : l == QLatin1StringView(cSectionEnd)      ? TSectionKind::End
                                                                                 : TSectionKind::Header;
            if (kind == TSectionKind::Header)
                return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
            finish();
            s = TSection{kind, l.toString(), i + 1, {}, 0};
            continue;
        }
        const qsizetype colon = l.indexOf(u':');
        if (colon <= 0)
            return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
        const QStringView name = l.left(colon);
        QStringView raw = l.mid(colon + 1);
        if (raw.startsWith(u' '))
            raw = raw.mid(1);
        else if (!raw.isEmpty())
            return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
        const QStringList& allowed = FieldsOf(s.Kind);
        int k = 0;
        while (k < allowed.size() && allowed[k] != name)
            ++k;
        bool ok = false;
        QString value = k < allowed.size() ? FieldText(raw, &ok, last[size_t(s.Kind)][size_t(k)]) : QString();
        if (!ok || (s.Named & (1u << k)))
            return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
        s.Fields[size_t(k)] = std::move(value);
        s.Named |= 1u << k;
    }
    finish();
    if (wrongLine > 0)
        return fail(wrongLine, wrong);
    if (!ended)
        return fail(lineCount, FileTexts::cCutShort);
    // The writer ends the file with a line end; without it the last line may be cut.
    if (!whole)
        return fail(lineCount, FileTexts::cCutShort);
    return r;
}

} // namespace Qor::Transfer
