#include "TransferFile.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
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

// A section being read: its fields by name and the line it began on.
struct TSection {
    QString Name;
    int Line = 0;
    QHash<QString, QString> Fields;
};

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
    if (!text.contains('\\'))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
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
            const QString digits = text.mid(i + 1, 2);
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

TReadResult ReadFile(const QByteArray& bytes)
{
    TReadResult r;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        r.Error = FileTexts::cNotUtf8;
        return r;
    }
    QStringList lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != QLatin1String(cMagic)) {
        r.Error = FileTexts::cNotExport;
        r.ErrorLine = 1;
        return r;
    }
    // A last line without its line end was cut: whatever it fails on, the file is cut short.
    const bool whole = text.endsWith('\n');
    const auto fail = [&](int line, const QString& message) {
        r.Error = !whole && line >= int(lines.size()) ? FileTexts::cCutShort : message;
        r.ErrorLine = line;
        r.Content = {};
        return r;
    };

    // Sections: the header (no name), then definitions, values and the end.
    std::vector<TSection> sections(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (l.isEmpty())
            continue;
        if (l.startsWith('[')) {
            if (l != cSectionDefinition && l != cSectionValue && l != cSectionEnd)
                return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
            sections.push_back({l, i + 1, {}});
            continue;
        }
        const int colon = l.indexOf(':');
        if (colon <= 0)
            return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
        const QString name = l.left(colon);
        QString raw = l.mid(colon + 1);
        if (raw.startsWith(' '))
            raw.remove(0, 1);
        else if (!raw.isEmpty())
            return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
        bool ok = false;
        const QString value = Unescape(raw, &ok);
        TSection& s = sections.back();
        const QStringList& allowed = s.Name.isEmpty()               ? HeaderFields()
                                     : s.Name == cSectionDefinition ? DefinitionFields()
                                     : s.Name == cSectionValue      ? ValueFields()
                                                                    : QStringList{cEndDefinitions, cEndValues};
        if (!ok || !allowed.contains(name) || s.Fields.contains(name))
            return fail(i + 1, FileTexts::cBadLine.arg(i + 1).arg(l));
        s.Fields.insert(name, value);
    }

    const TSection& head = sections.front();
    r.Content.Header = {head.Fields.value(cHeaderSource), head.Fields.value(cHeaderTime),
                        head.Fields.value(cHeaderVersion), head.Fields.value(cHeaderClass),
                        head.Fields.value(cHeaderAttribute), head.Fields.value(cHeaderScope) == cScopeListed};
    bool ended = false;
    for (size_t i = 1; i < sections.size(); ++i) {
        const TSection& s = sections[i];
        if (ended)
            return fail(s.Line, FileTexts::cBadLine.arg(s.Line).arg(s.Name));
        const auto field = [&](const QString& name) { return s.Fields.value(name); };
        const QStringList& required = s.Name == cSectionDefinition ? DefinitionFields()
                                      : s.Name == cSectionValue    ? ValueFields()
                                                                   : QStringList{cEndDefinitions, cEndValues};
        for (const QString& name : required)
            if (!s.Fields.contains(name))
                return fail(s.Line, s.Name == cSectionEnd ? FileTexts::cCutShort
                                                          : FileTexts::cBadLine.arg(s.Line).arg(s.Name + " brez " + name));
        if (s.Name == cSectionDefinition) {
            r.Content.Definitions.push_back({field("CLASS007"), field("ATTR_007"), field("DEPEN007"),
                                             field("APP__007"), field("DESC_007"), field("DESCL007"), {}});
        } else if (s.Name == cSectionValue) {
            if (r.Content.Definitions.empty())
                return fail(s.Line, FileTexts::cBadLine.arg(s.Line).arg(s.Name));
            r.Content.Definitions.back().Values.push_back({field("DEPEN107"), field("USERDEF1"), field("TIP__X31"),
                                                           field("SIFRAX31"), field("WKSID107"), field("APP__007"),
                                                           field(cWholeText)});
        } else {
            ended = true;
            const QString defs = field(cEndDefinitions);
            const QString values = field(cEndValues);
            const int haveDefs = int(r.Content.Definitions.size());
            const int haveValues = r.Content.ValueCount();
            if (defs != QString::number(haveDefs) || values != QString::number(haveValues))
                return fail(s.Line, FileTexts::cCountsDiffer.arg(defs, values).arg(haveDefs).arg(haveValues));
        }
    }
    if (!ended)
        return fail(int(lines.size()), FileTexts::cCutShort);
    // The writer ends the file with a line end; without it the last line may be cut.
    if (!text.endsWith('\n'))
        return fail(int(lines.size()), FileTexts::cCutShort);
    return r;
}

} // namespace Qor::Transfer
