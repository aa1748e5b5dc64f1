/*
 * Turns a refused save or delete into the message the administrator reads and, for a save, into a
 * choice the caller has to carry out. The table of the refused row selects a list of fields; each
 * newer text is compared with the editor's own, which comes through a callback, and the
 * differences go into the message. The edit and delete paths share all this and differ in the
 * closing lines and the buttons.
 */
#include "ConcurrentChange.h"

#include "BusinessObjects.h"
#include "MessageDlg.h"

namespace {
// Field is plain ASCII and read as Latin-1; Caption holds Slovene letters and has to be read as
// UTF-8.
struct TCompared {
    const char* Field;
    const char* Caption;
};
// The page's fields in the page's order; audit, version and status columns
// are not the administrator's texts (a deleted row says so in the first line).
const TCompared cDefinitionFields[] = {{"APP__007", "Aplikacija"}, {"CLASS007", "Razred"},
                                       {"ATTR_007", "Atribut"},    {"DESC_007", "Kratek opis"},
                                       {"DEPEN007", "Najvišja možna odvisnost"}, {"DESCL007", "Opis"}};
// The last entry stands for the whole value text, which OwnTextOf answers from GetParamValue()
// instead of a column.
const TCompared cValueFields[] = {{"CLASS007", "Razred"},        {"ATTR_007", "Atribut"},
                                  {"DEPEN107", "Odvisnost"},     {"USERDEF1", "Uporabnik"},
                                  {"TIP__X31", "Tip organizacije"}, {"SIFRAX31", "Šifra organizacije"},
                                  {"WKSID107", "Postaja"},       {"APP__007", "Aplikacija"},
                                  {TboParamValue::cWholeTextField, "Vrednost"}};

// Longer texts show their beginning: a message box is no place for pages.
constexpr int cShownLength = 300;

// Any table other than that of the values is treated as the definitions' table.
bool IsValueRow(const EConcurrentChange& change)
{
    return change.Row().Table == TboParamValue::Info().Table;
}
} // namespace

std::vector<std::pair<QString, QString>> ConflictRules::DifferingFields(const EConcurrentChange& change,
                                                                        const TOwnText& own)
{
    std::vector<std::pair<QString, QString>> differing;
    // Generic because the two lists have 6 and 9 entries and are therefore different array types.
    const auto add = [&](const auto& fields) {
        for (const TCompared& f : fields) {
            const QString field = QString::fromLatin1(f.Field);
            // A field the change does not carry is skipped. Where the own text is empty, each
            // non-empty newer text counts as different, while an empty one does not.
            if (change.Has(field) && change.Text(field) != own(field))
                differing.emplace_back(QString::fromUtf8(f.Caption), change.Text(field));
        }
    };
    if (IsValueRow(change))
        add(cValueFields);
    else
        add(cDefinitionFields);
    return differing;
}

QString ConflictRules::ConflictMessage(const EConcurrentChange& change,
                                       const std::vector<std::pair<QString, QString>>& differing, bool deleting)
{
    const EConcurrentChange::TRow& row = change.Row();
    QStringList lines;
    lines << (row.Deleted ? EditorTexts::cConflictDeleted : EditorTexts::cConflictChanged).arg(BoText::ChangedBy(row));
    lines << (IsValueRow(change) ? EditorTexts::cConflictValueRow : EditorTexts::cConflictDefinitionRow).arg(row.Key);
    lines << QString();
    if (differing.empty()) {
        lines << EditorTexts::cConflictSameTexts;
    } else {
        lines << EditorTexts::cConflictNewerTexts;
        for (const auto& [caption, text] : differing) {
            // A text of 450 characters shows its first 300 and a note with the full 450; one of
            // exactly 300 is shown whole.
            const QString shown = text.size() > cShownLength
                                      ? text.left(cShownLength) + EditorTexts::cConflictLongText.arg(text.size())
                                      : text;
            lines << "  " + caption + ": \"" + shown + "\"";
        }
    }
    lines << QString();
    lines << (deleting ? EditorTexts::cConflictDeleteRefused : EditorTexts::cConflictEditChoices);
    return lines.join("\r\n");
}

QString ConflictRules::OwnTextOf(TplPerObject& object, const QString& field)
{
    if (field == QLatin1String(TboParamValue::cWholeTextField))
        if (auto* value = dynamic_cast<TboParamValue*>(&object))
            return value->GetParamValue();
    // A field the object does not have gives an empty text, so GetFieldText is not asked for an
    // unknown name.
    return object.FieldIndex(field) < 0 ? QString() : object.GetFieldText(field);
}

TConflictChoice AskAboutConcurrentChange(const EConcurrentChange& change, const ConflictRules::TOwnText& own)
{
    const QString message = ConflictRules::ConflictMessage(change, ConflictRules::DifferingFields(change, own), false);
    // Cancel is the default: Enter alone never writes over nor drops anything.
    switch (IMessageDlgDefault(message, mtConfirmation, mbYes | mbNo | mbCancel, 0, mbCancel)) {
    case mrYes:
        return TConflictChoice::ReapplyOwnEdits;
    case mrNo:
        return TConflictChoice::DropOwnEdits;
    // Any other answer lands here too, on the choice that changes nothing.
    default:
        return TConflictChoice::KeepEditing;
    }
}

void TellDeleteRefused(const EConcurrentChange& change, const std::vector<TplPerObject*>& objects)
{
    // Stays null when none of the objects is the refused row; the own texts are then empty and the
    // message lists every newer text that is not.
    TplPerObject* own = nullptr;
    for (TplPerObject* object : objects)
        if (object->IsRowOf(change))
            own = object;
    const auto ownText = [own](const QString& field) {
        return own ? ConflictRules::OwnTextOf(*own, field) : QString();
    };
    IMessageDlg(ConflictRules::ConflictMessage(change, ConflictRules::DifferingFields(change, ownText), true),
                mtWarning, mbOK, 0);
}
