#pragma once
// The layout check of the windows: plain rules over shown widgets. Each rule
// looks at widgets as the user sees them (their geometry, font and style) and
// names what it finds by window, objectName and text.
#include <QString>
#include <vector>

class QWidget;

namespace LayoutCheck {

enum class TRule {
    TextCut,            // a text wider than the room its widget gives it
    Overlap,            // two shown widgets of one parent cover each other
    HiddenFieldCaption, // a shown caption beside a hidden field
    CaptionAway,        // a caption (or counter) far from the field it belongs to
    EditTooNarrow,      // an edit that cannot show as many characters as it takes
    MidSentenceBreak,   // a text broken onto a new line inside a sentence
    QtLogo,             // a window without an icon of its own shows Qt's logo
    TitleTwice,         // the platform adds the program's name to a title that names it already
    ReadOnlyLooksEditable, // a read-only field on the white of an editable one
    Floating,           // controls that float in the middle of a mostly empty page
    LargerThanScreen,   // a window that cannot be made small enough for the reference screen
};

// The smallest screen the windows are made for.
inline constexpr int cScreenWidth = 1400;
inline constexpr int cScreenHeight = 900;

struct TFinding {
    TRule Rule;
    QString Window;
    QString Object;
    QString Text;
    QString Detail;
};

QString RuleName(TRule rule);
// One line: "window | objectName | rule | text | detail".
QString Describe(const TFinding& finding);

// The rules, each over one widget (its own texts, or its direct children).
// A text that is elided on purpose fits when the widget's tooltip holds the
// whole text.
std::vector<TFinding> TextCuts(const QWidget* widget);
std::vector<TFinding> Overlaps(const QWidget* parent);
// Captions: a label's buddy, and a caption paired with a field in a layout row.
std::vector<TFinding> CaptionFindings(const QWidget* parent);
// An edit of a stored field limited to N characters is wide enough for N
// average characters; any other edit for a name (20, or its limit when lower).
std::vector<TFinding> NarrowEdits(const QWidget* widget);
// The texts of a tree's expanded items fit their column.
std::vector<TFinding> ItemCuts(const QWidget* widget);
// A line break in a label's text stands after a sentence, a colon or a list item.
std::vector<TFinding> MidSentenceBreaks(const QWidget* widget);
// A read-only edit or memo does not wear the background of an editable one.
std::vector<TFinding> ReadOnlyLooks(const QWidget* widget);
// A column of controls with no stretch stands in the middle of a page much
// higher than it needs instead of at its top.
std::vector<TFinding> FloatingControls(const QWidget* widget);
// The window's own look: its title as the platform shows it, the icons of its
// MDI children.
std::vector<TFinding> WindowFindings(const QWidget* window);

// Every rule over a window and its shown descendants (and the menus of its
// menu bar); the findings carry the window's name.
std::vector<TFinding> CheckWindow(const QWidget* window, const QString& windowName = {});

} // namespace LayoutCheck
