/*
 * Measures the widgets of a shown window against the room they have been given and reports text,
 * captions and controls that do not fit or look wrong. CheckWindow is the entry point: it judges
 * the window itself, lets Walk apply the widget rules down the tree of visible children, then goes
 * through the drop-down menus. The rules share no state; each hands back findings or appends them
 * to a vector passed along. Findings are built without a window name, which CheckWindow fills in
 * at the end. The window must be visible and laid out beforehand, because hidden widgets are
 * skipped and the rules read actual geometry.
 */
#include "LayoutCheck.h"

#include "DBGrid.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTreeView>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace LayoutCheck {

namespace {
// Slack for rounding between the metrics and the style's own drawing.
constexpr int cSlack = 1;
// A caption closer than this to its field touches it; farther than the
// largest gap no longer reads as belonging to it.
constexpr int cTouchingGap = 3;
// Also used doubled in FloatingControls, where more than 48 px of spare height counts as an empty
// page.
constexpr int cLargestGap = 24;
// A line up to this many characters is one sentence or two, not a paragraph.
constexpr int cShortLine = 120;
// Edits: a stored field up to this length shows it whole; other edits show
// at least the shorter of their limit and this many characters.
constexpr int cLongestStoredField = 100;
constexpr int cShortestEdit = 20;

// Gives the text as drawn on screen, without mnemonic markers, so that widths are not measured
// with characters nobody sees. "Save && &Exit" becomes "Save & Exit".
QString Shown(const QString& text)
{
    QString shown = text;
    // "&&" is an ampersand, a single "&" marks the mnemonic.
    shown.replace(QLatin1String("&&"), QString(QChar(0x1)));
    // The doubled ampersands must already be parked as 0x1 here; otherwise this line would remove
    // them along with the mnemonics.
    shown.remove(QLatin1Char('&'));
    shown.replace(QChar(0x1), QLatin1Char('&'));
    return shown;
}

// Width of the widest line, as lines stand below each other and do not add up. An empty text gives
// 0.
int LinesWidth(const QFontMetrics& fm, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = qMax(width, fm.horizontalAdvance(line));
    return width;
}

// Elided on purpose: the widget shows a shortened text and its tooltip the whole.
bool ElidedWithTooltip(const QString& shown, const QString& toolTip)
{
    if (toolTip.isEmpty())
        return false;
    // The ellipsis is chopped off and the rest must begin the tooltip: "Annual rep…" with the
    // tooltip "Annual report" passes.
    if (shown.endsWith(QChar(0x2026)))
        return toolTip.startsWith(shown.chopped(1).trimmed());
    // Without a trailing ellipsis it is enough that the tooltip contains the text somewhere. The
    // tab, header and tree rules are stricter and want an equal tooltip.
    return toolTip.contains(shown);
}

// Leaves the window name empty, since a rule knows just its widget; CheckWindow sets it. The
// widget must not be null.
TFinding Finding(TRule rule, const QWidget* widget, const QString& text, const QString& detail)
{
    return {rule, QString(), widget->objectName(), text, detail};
}

// Order matters to the reader of the finding: first the pixels needed, then those available.
QString Room(int needed, int room)
{
    return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room);
}

// With AutoText the label guesses from its content whether it holds markup, so the same Qt guess
// is made here. Otherwise tags would be measured as visible text.
bool IsRichText(const QLabel* label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Works out the width and height the text needs, by way of a QTextDocument for rich text and font
// metrics for plain text, and compares them with the inner room. Gives at most one finding per
// label.
void LabelCut(const QLabel* label, std::vector<TFinding>& out)
{
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return;
    // QLabel's own margin lies inside the contents rectangle on all four sides, so it comes off
    // twice in each direction.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
    QString text = label->text();
    int needW = 0;
    int needH = 0;
    if (IsRichText(label)) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // QTextDocument has a margin of its own by default, which the label does not draw; left
        // in, it would inflate both sizes.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        // From here on the text is what the user reads, so the tooltip and ellipsis checks below
        // do not compare against tags.
        text = doc.toPlainText();
        // With the width fixed, the document wraps as the label does and its height grows. Its
        // ideal width then exceeds the room if something, such as a long word, cannot be broken.
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        needW = int(doc.idealWidth());
        needH = int(doc.size().height());
    } else {
        // QLabel treats "&" as a mnemonic marker just when it has a buddy; without one the
        // ampersand is drawn and must be measured.
        if (label->buddy())
            text = Shown(text);
        const QFontMetrics fm(label->font());
        if (label->wordWrap()) {
            // The very tall rectangle leaves the height free, so the result is the height the
            // wrapped text wants at the label's real width.
            const QRect bound = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
            needW = bound.width();
            needH = bound.height();
        } else {
            needW = LinesWidth(fm, text);
            // Line breaks separate lines, so there is one line more than breaks: "a\nb" needs two
            // line heights.
            needH = int(text.count(QLatin1Char('\n')) + 1) * fm.height();
        }
    }
    // Stands before the size checks on purpose: a label whose whole text can be read in the
    // tooltip is let go even if it does not fit.
    if (ElidedWithTooltip(text, label->toolTip()))
        return;
    // Shortened with "…" and the whole text nowhere to be read.
    if (text.endsWith(QChar(0x2026)) && label->toolTip().isEmpty()) {
        out.push_back(Finding(TRule::TextCut, label, text, QStringLiteral("elided without a tooltip")));
        return;
    }
    // Width is tested first and height just when the width fits, so a label short of both is
    // reported once, for its width.
    if (needW > room.width() + cSlack)
        out.push_back(Finding(TRule::TextCut, label, text, Room(needW, room.width())));
    else if (needH > room.height() + cSlack)
        out.push_back(Finding(TRule::TextCut, label, text, QStringLiteral("needs %1 px high, has %2").arg(needH).arg(room.height())));
}

// Adds up what the button draws side by side, text, icon and indicator or frame, and compares the
// sum with the button's full width.
void ButtonCut(const QAbstractButton* button, std::vector<TFinding>& out)
{
    const QString text = Shown(button->text());
    if (text.isEmpty())
        return;
    // An icon-only tool button does not draw its text. Without an icon the check goes on, since
    // the text is then all there is to show.
    if (auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                                                                !tool->icon().isNull())
        return;
    const QStyle* style = button->style();
    const QFontMetrics fm(button->font());
    int needed = LinesWidth(fm, text);
    // An icon beside the text takes room from it; one above it does not.
    auto* tool = qobject_cast<const QToolButton*>(button);
    // Buttons other than tool buttons count as having the icon beside the text.
    const bool iconBeside = !tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    if (!button->icon().isNull() && iconBeside)
        needed += button->iconSize().width() + 4;
    // Check boxes and radio buttons give room to an indicator and the space after it. Other
    // buttons pay for a frame on both sides plus 4 px: with a frame of 2 px that is 2 * 2 + 4 = 8.
    if (qobject_cast<const QCheckBox*>(button))
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                  style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    else if (qobject_cast<const QRadioButton*>(button))
        needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                  style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    else
        needed += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 4;
    if (needed > button->width() + cSlack && !ElidedWithTooltip(text, button->toolTip()))
        out.push_back(Finding(TRule::TextCut, button, text, Room(needed, button->width())));
}

// Allows 12 px beside the title, and the indicator plus 6 px when the box can be checked. Unlike
// labels and buttons, a tooltip does not excuse a cut title.
void GroupTitleCut(const QGroupBox* group, std::vector<TFinding>& out)
{
    const QString text = Shown(group->title());
    if (text.isEmpty())
        return;
    int needed = QFontMetrics(group->font()).horizontalAdvance(text) + 12;
    if (group->isCheckable())
        needed += group->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, group) + 6;
    if (needed > group->width() + cSlack)
        out.push_back(Finding(TRule::TextCut, group, text, Room(needed, group->width())));
}

// A tab fails in two ways: its rectangle is too narrow for its text and icon, or it runs past the
// end of the bar.
void TabCuts(const QTabBar* bar, std::vector<TFinding>& out)
{
    const QFontMetrics fm(bar->font());
    const int frame = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = Shown(bar->tabText(i));
        if (text.isEmpty())
            continue;
        const QRect rect = bar->tabRect(i);
        const int needed = fm.horizontalAdvance(text) + frame + (bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width());
        // With scroll buttons a tab beyond the edge can still be brought into view, so it counts
        // as outside just when the bar has none.
        const bool outside = !bar->usesScrollButtons() && rect.right() > bar->width();
        // For a tab outside the bar the room is what remains up to the bar's edge: one starting at
        // 280 in a bar of 300 px has 20. The figure turns negative if the tab starts beyond the
        // edge.
        if ((needed > rect.width() + cSlack || outside) && bar->tabToolTip(i) != text)
            out.push_back(Finding(TRule::TextCut, bar, text, Room(needed, outside ? bar->width() - rect.left() : rect.width())));
    }
}

// Goes through the sections by logical index, the same index the model uses, so columns the user
// has moved still get their own text and width.
void HeaderCuts(const QHeaderView* header, std::vector<TFinding>& out)
{
    const QAbstractItemModel* model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        // A section of no more than its column line is a hidden column.
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 2)
            continue;
        // Fallback text: it stays if the header does not belong to a TIDBGrid or no column's field
        // name matches.
        QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        // The in-house grid shows its columns' titles over the model's field names.
        if (auto* grid = qobject_cast<const TIDBGrid*>(header->parentWidget()))
            for (int column = 0; column < grid->ColumnCount(); ++column)
                if (grid->Column(column).FieldName.compare(text, Qt::CaseInsensitive) == 0) {
                    // The first column whose field name matches, ignoring case, supplies the
                    // title. An empty title means there is nothing to measure, and the section is
                    // skipped below.
                    text = grid->Column(column).Title;
                    break;
                }
        if (text.isEmpty())
            continue;
        // A model may give a section its own font, for example bold, which is wider than the
        // header's; measuring with the wrong one would miss a cut.
        const QVariant fontData = model->headerData(section, Qt::Horizontal, Qt::FontRole);
        const QFont font = fontData.isValid() ? fontData.value<QFont>() : header->font();
        int needed = LinesWidth(QFontMetrics(font), text) + 2 * margin;
        // The sort arrow takes room from the text in the sorted section alone.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
            needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
        const int room = header->sectionSize(section);
        // Compared with the title shown, not the field name: a tooltip that repeats the field name
        // does not excuse a cut title.
        if (needed > room + cSlack &&
            model->headerData(section, Qt::Horizontal, Qt::ToolTipRole).toString() != text)
            out.push_back(Finding(TRule::TextCut, header, text, Room(needed, room)));
    }
}

void MenuBarCuts(const QMenuBar* bar, std::vector<TFinding>& out)
{
    const QFontMetrics fm(bar->font());
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QString text = Shown(action->text());
        const QRect rect = bar->actionGeometry(action);
        // An action with an empty rectangle has no place in the bar to measure against; without
        // this test it would be reported as having no room.
        if (rect.isEmpty())
            continue;
        // Bare text width without padding, so a finding means the text is wider than the whole
        // menu item.
        const int needed = fm.horizontalAdvance(text);
        if (needed > rect.width() + cSlack)
            out.push_back(Finding(TRule::TextCut, bar, text, Room(needed, rect.width())));
    }
}

// Measures a menu that may never have been opened, then goes down into the submenus of its visible
// actions. The menu is not const because laying it out changes it.
void MenuCuts(QMenu* menu, std::vector<TFinding>& out)
{
    // Polishing comes first so that the style's font is in place before the size is adjusted and
    // the metrics are taken; the action rectangles read below depend on both.
    menu->ensurePolished();
    menu->adjustSize();
    const QFontMetrics fm(menu->font());
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QString text = Shown(action->text());
        const QRect rect = menu->actionGeometry(action);
        const int needed = fm.horizontalAdvance(text);
        if (needed > rect.width() + cSlack)
            out.push_back({TRule::TextCut, QString(), menu->objectName(), text, Room(needed, rect.width())});
        if (action->menu())
            MenuCuts(action->menu(), out);
    }
}

// Is the widget a field a caption can stand for (an input or a shown value)?
bool IsField(const QWidget* widget)
{
    // Buttons and group boxes carry their own text and need no caption.
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QGroupBox*>(widget))
        return false;
    // The frame tells the two kinds of label apart: framed ones show a value, frameless ones are
    // captions. IsCaption tests the opposite, so no label is both.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->frameShape() != QFrame::NoFrame;
    return true;
}

// A label without text, such as one showing a picture, is not a caption.
bool IsCaption(const QWidget* widget)
{
    auto* label = qobject_cast<const QLabel*>(widget);
    return label && label->frameShape() == QFrame::NoFrame && !label->text().isEmpty();
}

// Pairs (caption, field) of one layout row, in either order, neighbours in the row.
void RowPairs(const QLayout* layout, std::vector<std::pair<QWidget*, QWidget*>>& pairs)
{
    if (auto* grid = qobject_cast<const QGridLayout*>(layout)) {
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column + 1 < grid->columnCount(); ++column) {
                QLayoutItem* a = grid->itemAtPosition(row, column);
                QLayoutItem* b = grid->itemAtPosition(row, column + 1);
                // An item spanning both columns is returned for both positions, so without the
                // last test a widget would be paired with itself.
                if (a && b && a->widget() && b->widget() && a != b)
                    pairs.emplace_back(a->widget(), b->widget());
            }
    } else if (auto* form = qobject_cast<const QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* a = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* b = form->itemAt(row, QFormLayout::FieldRole);
            // A row lacking a label or a field widget gives no pair.
            if (a && b && a->widget() && b->widget())
                pairs.emplace_back(a->widget(), b->widget());
        }
    } else if (auto* box = qobject_cast<const QBoxLayout*>(layout);
               box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft)) {
        // Takes each item with its successor, so A, B, C gives (A, B) and (B, C). A spacer or
        // inner layout in between has no widget and breaks the pairing.
        for (int i = 0; i + 1 < box->count(); ++i) {
            QWidget* a = box->itemAt(i)->widget();
            QWidget* b = box->itemAt(i + 1)->widget();
            if (a && b)
                pairs.emplace_back(a, b);
        }
    }
    // Inner layouts are searched for pairs of their own, also below vertical boxes, which give
    // none themselves. No pair crosses the border between two layouts.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            RowPairs(inner, pairs);
}

// Free pixels between two widgets side by side, whichever comes first; negative if they overlap.
// QRect::right() is the last pixel inside, hence the -1: from 49 to 60 there are 10 px. Both must
// share a parent, or their coordinates do not compare.
int Gap(const QWidget* a, const QWidget* b)
{
    const QRect ra = a->geometry();
    const QRect rb = b->geometry();
    return ra.left() <= rb.left() ? rb.left() - ra.right() - 1 : ra.left() - rb.right() - 1;
}

// The caption must be a QLabel, which both callers in CaptionFindings ensure; the cast below is
// relied on without a test.
void CaptionPair(const QWidget* caption, const QWidget* field, std::vector<TFinding>& out, bool buddy)
{
    if (!caption->isVisible())
        return;
    auto* label = qobject_cast<const QLabel*>(caption);
    const QString text = Shown(label->text());
    // Comes before the buddy test, so a hidden field is reported for layout neighbours and buddies
    // alike. The distance to a hidden field would mean nothing.
    if (!field->isVisible()) {
        out.push_back(Finding(TRule::HiddenFieldCaption, caption, text,
                              QStringLiteral("field %1 is hidden").arg(field->objectName())));
        return;
    }
    // Different parents mean different coordinates, and a buddy need not be a neighbour in the
    // layout, so distance is judged for layout pairs with a common parent.
    if (caption->parentWidget() != field->parentWidget() || buddy)
        return;
    // The caption's text, not its cell, measures the distance to the field.
    const QRect rect = caption->contentsRect();
    const int textWidth = QFontMetrics(caption->font()).horizontalAdvance(text);
    int gap = Gap(caption, field);
    // A left-aligned caption leaves the unused part of its cell next to the field: a 70 px text in
    // a 120 px cell adds 50 px to the gap.
    if (caption->x() < field->x() && !(label->alignment() & Qt::AlignRight))
        gap += qMax(0, rect.width() - textWidth);
    // The mirrored case: a right-aligned label after its field has its empty part on the field's
    // side.
    if (caption->x() > field->x() && (label->alignment() & Qt::AlignRight))
        gap += qMax(0, rect.width() - textWidth);
    // Captions in a column left of their fields line up with each other; a
    // label after its field (a counter, a unit) belongs to it only close by.
    const bool after = caption->x() > field->x();
    // A gap of 2 px is reported on either side. A gap of 30 px is reported for a label after its
    // field but accepted for a caption before it.
    if (gap < cTouchingGap || (after && gap > cLargestGap))
        out.push_back(Finding(TRule::CaptionAway, caption, text,
                              QStringLiteral("%1 px from %2").arg(gap).arg(field->objectName())));
}
} // namespace

QString RuleName(TRule rule)
{
    // There is no default branch, so a compiler can warn when a new rule lacks a name. A value
    // outside the list gives an empty string.
    switch (rule) {
    case TRule::TextCut: return QStringLiteral("text cut");
    case TRule::Overlap: return QStringLiteral("overlap");
    case TRule::HiddenFieldCaption: return QStringLiteral("caption of a hidden field");
    case TRule::CaptionAway: return QStringLiteral("caption away from its field");
    case TRule::EditTooNarrow: return QStringLiteral("edit too narrow");
    case TRule::MidSentenceBreak: return QStringLiteral("line break inside a sentence");
    case TRule::QtLogo: return QStringLiteral("Qt's logo for want of an icon");
    case TRule::TitleTwice: return QStringLiteral("program named twice in the title");
    case TRule::ReadOnlyLooksEditable: return QStringLiteral("read-only field looks editable");
    case TRule::Floating: return QStringLiteral("controls float in an empty page");
    case TRule::LargerThanScreen: return QStringLiteral("larger than the screen");
    }
    return {};
}

// All five parts go into one arg() call, which replaces them in a single pass. Chained calls would
// also replace a "%1" that happens to stand in a widget's text.
QString Describe(const TFinding& finding)
{
    return QStringLiteral("%1 | %2 | %3 | \"%4\" | %5")
        .arg(finding.Window, finding.Object, RuleName(finding.Rule), finding.Text, finding.Detail);
}

// Picks the check by widget type; other types give no findings. Drop-down menus and tree items are
// measured elsewhere, by MenuCuts and ItemCuts.
std::vector<TFinding> TextCuts(const QWidget* widget)
{
    std::vector<TFinding> out;
    if (!widget->isVisible())
        return out;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        LabelCut(label, out);
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        ButtonCut(button, out);
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        GroupTitleCut(group, out);
    else if (auto* bar = qobject_cast<const QTabBar*>(widget))
        TabCuts(bar, out);
    else if (auto* header = qobject_cast<const QHeaderView*>(widget))
        HeaderCuts(header, out);
    else if (auto* menuBar = qobject_cast<const QMenuBar*>(widget))
        MenuBarCuts(menuBar, out);
    return out;
}

// Compares the visible direct children of one parent, whose geometries share a coordinate system.
// Child windows are left out, as they float above the parent.
std::vector<TFinding> Overlaps(const QWidget* parent)
{
    std::vector<const QWidget*> shown;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible() && !widget->geometry().isEmpty())
            shown.push_back(widget);
    }
    std::vector<TFinding> out;
    // Starting at i + 1 tests each pair once and no widget against itself.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            // Frames that share a border line (one pixel) do not cover each other.
            const QRect common = shown[i]->geometry() & shown[j]->geometry();
            // Both sides must exceed one pixel: a shared strip of 1 x 200 passes, a patch of 2 x 2
            // is reported. The second widget's name goes into the finding's text.
            if (common.width() > 1 && common.height() > 1)
                out.push_back(Finding(TRule::Overlap, shown[i], shown[j]->objectName(),
                                      QStringLiteral("%1 x %2 px in common").arg(common.width()).arg(common.height())));
        }
    return out;
}

// Finds captions in two ways, first as neighbours in the parent's layout, then through buddies. A
// parent without a layout gets just the second pass.
std::vector<TFinding> CaptionFindings(const QWidget* parent)
{
    std::vector<TFinding> out;
    std::vector<const QWidget*> paired;
    if (parent->layout()) {
        std::vector<std::pair<QWidget*, QWidget*>> pairs;
        RowPairs(parent->layout(), pairs);
        for (auto [a, b] : pairs) {
            if (IsCaption(a) && IsField(b)) {
                CaptionPair(a, b, out, false);
                // Remembered even if nothing was found, so the buddy pass below does not judge the
                // same label again.
                paired.push_back(a);
            } else if (IsField(a) && IsCaption(b)) {
                CaptionPair(b, a, out, false);
                paired.push_back(b);
            }
        }
    }
    for (QObject* child : parent->children()) {
        auto* label = qobject_cast<const QLabel*>(child);
        if (label && label->buddy() && std::find(paired.begin(), paired.end(), label) == paired.end())
            CaptionPair(label, label->buddy(), out, true);
    }
    return out;
}

// Estimates the width for the number of characters the edit ought to show and compares it with the
// edit's width. Password edits are left out, since they do not draw their text.
std::vector<TFinding> NarrowEdits(const QWidget* widget)
{
    std::vector<TFinding> out;
    auto* edit = qobject_cast<const QLineEdit*>(widget);
    // 32767 is Qt's default: an edit without a limit of its own (a filter box) sizes to its place.
    if (!edit || !edit->isVisible() || edit->echoMode() != QLineEdit::Normal || edit->maxLength() >= 32767)
        return out;
    // A stored field shows its whole length (up to a short description);
    // any other edit at least a word or a name.
    const bool stored = edit->inherits("TIDBEdit");
    // A stored field limited to 60 must show 60 characters; one limited to 200 falls back to 20.
    // An edit that is not stored and has a limit of 8 needs 8.
    const int characters = stored && edit->maxLength() <= cLongestStoredField ? edit->maxLength()
                                                                              : qMin(edit->maxLength(), cShortestEdit);
    const QFontMetrics fm(edit->font());
    const QString sample = QStringLiteral("abcdefghijklmnoprstuvz ABCDEFGHIJKLMNOPRSTUVZ");
    // The sample's average character width times the count, plus 8 px. If the 45 characters take
    // 270 px, 20 characters need 270 * 20 / 45 + 8 = 128. Multiplying before dividing keeps the
    // integer rounding small.
    const int needed = fm.horizontalAdvance(sample) * characters / int(sample.size()) + 8;
    if (needed > edit->width())
        out.push_back(Finding(TRule::EditTooNarrow, edit, QStringLiteral("%1 characters").arg(characters),
                              Room(needed, edit->width())));
    return out;
}

// Checks the first column of a tree view. Starting from the invalid index, which stands for the
// model's root, it keeps a list of parents still to visit instead of recursing.
std::vector<TFinding> ItemCuts(const QWidget* widget)
{
    std::vector<TFinding> out;
    auto* tree = qobject_cast<const QTreeView*>(widget);
    if (!tree || !tree->isVisible() || !tree->model())
        return out;
    const QAbstractItemModel* model = tree->model();
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (tree->isRowHidden(row, parent))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect rect = tree->visualRect(index);
            int needed = QFontMetrics(tree->font()).horizontalAdvance(text) + margin;
            // Where the view sets no icon size of its own, 20 px is allowed for the icon and its
            // spacing.
            if (!index.data(Qt::DecorationRole).isNull())
                needed += tree->iconSize().isValid() ? tree->iconSize().width() + 4 : 20;
            // An empty rectangle means the item has no place in the view, so there is nothing to
            // compare.
            if (!rect.isEmpty() && needed > rect.width() + cSlack && index.data(Qt::ToolTipRole).toString() != text)
                out.push_back(Finding(TRule::TextCut, tree, text, Room(needed, rect.width())));
            // Children of a collapsed item are not shown and so not measured. Hidden rows were
            // skipped above, and their children with them.
            if (tree->isExpanded(index))
                pending.push_back(index);
        }
    }
    return out;
}

// Looks first for short lines the label has to wrap, then for breaks written into the text itself.
// Stops at the first finding, so a label is reported once.
std::vector<TFinding> MidSentenceBreaks(const QWidget* widget)
{
    std::vector<TFinding> out;
    auto* label = qobject_cast<const QLabel*>(widget);
    if (!label || !label->isVisible())
        return out;
    const QString text = label->text();
    // A short line that the label has to wrap breaks inside its sentence.
    if (label->wordWrap() && !IsRichText(label)) {
        const QFontMetrics fm(label->font());
        // A label's indent is negative when unset, and subtracting that would add room; qMax turns
        // it into 0.
        const int room = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
        for (QString line : text.split(QLatin1Char('\n'))) {
            line.remove(QLatin1Char('\r'));
            if (line.size() <= cShortLine && fm.horizontalAdvance(line) > room) {
                out.push_back(Finding(TRule::MidSentenceBreak, label, text, QStringLiteral("\"%1\" wraps").arg(line)));
                return out;
            }
        }
    }
    // The bounds keep a character on both sides of the break for the lookups below, and at > 0
    // also ends the loop when indexOf finds nothing and returns -1.
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at > 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('\n'), at + 1)) {
        const QChar before = text.at(at - 1);
        const QChar after = text.at(at + 1);
        // "Save the file\nbefore closing" is reported, a letter being followed by a lower-case
        // one. "Done.\nnext" and "Name\nAddress" pass.
        if (before.isLetterOrNumber() || before == QLatin1Char(',')) {
            if (after.isLower()) {
                // Quotes up to 12 characters before the break; for a break at position 5 that is
                // the first 5.
                out.push_back(Finding(TRule::MidSentenceBreak, label, text,
                                      QStringLiteral("break after \"%1\"").arg(text.mid(qMax(0, int(at) - 12), qMin(int(at), 12)))));
                break;
            }
        }
    }
    return out;
}

// Compares the background of read-only fields with the window's colour. Disabled widgets are left
// out.
std::vector<TFinding> ReadOnlyLooks(const QWidget* widget)
{
    std::vector<TFinding> out;
    if (!widget->isVisible() || !widget->isEnabled())
        return out;
    QString text;
    bool readOnly = false;
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        readOnly = edit->isReadOnly();
        text = edit->text();
    } else if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget); plain && widget->inherits("TIDBMemo")) {
        // A viewer pane (preview, history, SQL) is read-only by nature; a memo of a stored field is not.
        readOnly = plain->isReadOnly();
        // The start of the text is enough to recognise the field in a report.
        text = plain->toPlainText().left(40);
    }
    // Editable fields take the base colour (white, or the focus colour); a
    // read-only one stands on the window's colour.
    const QPalette& palette = widget->palette();
    // Both colours are taken from the active group, so the verdict does not depend on whether the
    // window has the focus.
    if (readOnly && palette.color(QPalette::Active, QPalette::Base) != palette.color(QPalette::Active, QPalette::Window))
        out.push_back(Finding(TRule::ReadOnlyLooksEditable, widget, text,
                              QStringLiteral("base %1").arg(widget->palette().color(QPalette::Base).name())));
    return out;
}

// Reports a page whose single vertical column leaves height that nothing in it takes up. One item
// that can absorb the spare room ends the check without a finding.
std::vector<TFinding> FloatingControls(const QWidget* widget)
{
    std::vector<TFinding> out;
    auto* column = qobject_cast<const QBoxLayout*>(widget->layout());
    if (!column || column->direction() != QBoxLayout::TopToBottom || column->count() == 0 || !widget->isVisible())
        return out;
    const QWidget* first = nullptr;
    for (int i = 0; i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        // A stretch, a growing widget or an inner layout takes the spare room.
        if (item->spacerItem() || item->layout() || column->stretch(i) > 0)
            return out;
        if (QWidget* w = item->widget()) {
            if (w->isHidden())
                continue;
            // A widget that grows fills the page, unless it is a label whose text
            // stands in its middle.
            auto* label = qobject_cast<const QLabel*>(w);
            const bool centredText = label && (label->alignment() & Qt::AlignVCenter);
            // Preferred, a label's default policy, has the grow flag too. Without the exception
            // for vertically centred text, any ordinary label would pass as filling the page.
            if ((w->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag) && !centredText)
                return out;
            if (!first)
                first = w;
        }
    }
    const int spare = widget->contentsRect().height() - column->sizeHint().height();
    // With 300 px of height and controls that want 120, 180 px are spare, which is over the limit
    // of 48. If all widgets are hidden, first stays null and nothing is reported.
    if (first && spare > cLargestGap * 2) {
        QString text = first->objectName();
        if (auto* button = qobject_cast<const QAbstractButton*>(first))
            text = Shown(button->text());
        out.push_back(Finding(TRule::Floating, widget, text, QStringLiteral("%1 px spare around the controls").arg(spare)));
    }
    return out;
}

std::vector<TFinding> WindowFindings(const QWidget* window)
{
    std::vector<TFinding> out;
    const QString program = QGuiApplication::applicationDisplayName();
    const QString title = window->windowTitle();
    // The program's name is added after a title that does not already end with it. With a program
    // called "Ledger", the title "Ledger Orders" would read "Ledger Orders — Ledger", while
    // "Orders - Ledger" passes.
    if (!program.isEmpty() && title != program && title.contains(program) && !title.endsWith(program))
        out.push_back(Finding(TRule::TitleTwice, window, title, QStringLiteral("shown as \"%1 \u2014 %2\"").arg(title, program)));
    if (window->isWindow()) {
        // The larger of the layout's minimum and the one set by hand, in each direction. The
        // current size is not judged, since the user could still shrink the window to this.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        if (least.width() > cScreenWidth || least.height() > cScreenHeight)
            out.push_back(Finding(TRule::LargerThanScreen, window, title,
                                  QStringLiteral("needs at least %1 x %2 on a %3 x %4 screen")
                                      .arg(least.width()).arg(least.height()).arg(cScreenWidth).arg(cScreenHeight)));
    }
    // The search is recursive, so MDI windows nested deeper are covered as well.
    for (const QMdiSubWindow* child : window->findChildren<QMdiSubWindow*>())
        if (child->isVisible() && child->windowIcon().isNull())
            out.push_back(Finding(TRule::QtLogo, child, child->windowTitle(), QStringLiteral("no window icon")));
    return out;
}

namespace {
// Applies the rules to a widget and then to its visible children, parents first.
void Walk(const QWidget* widget, std::vector<TFinding>& out)
{
    for (auto rule : {TextCuts, NarrowEdits, ItemCuts, MidSentenceBreaks, ReadOnlyLooks, FloatingControls})
        for (TFinding& f : rule(widget))
            out.push_back(std::move(f));
    // These two rules look at the widget's direct children and their layout, so calling them at
    // each level covers the whole tree.
    for (auto rule : {Overlaps, CaptionFindings})
        for (TFinding& f : rule(widget))
            out.push_back(std::move(f));
    for (QObject* child : widget->children()) {
        auto* inner = qobject_cast<const QWidget*>(child);
        // Child windows such as dialogs are not entered; each needs a CheckWindow call of its own.
        // A hidden widget cuts off everything below it.
        if (inner && !inner->isWindow() && inner->isVisible())
            Walk(inner, out);
    }
}
} // namespace

// Runs all checks on one window and returns the findings in the order window, widgets, menus. An
// empty result means no rule was broken.
std::vector<TFinding> CheckWindow(const QWidget* window, const QString& windowName)
{
    std::vector<TFinding> out = WindowFindings(window);
    Walk(window, out);
    // Menus are windows of their own, so Walk does not reach them; they are found through the
    // actions of the visible menu bars.
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisible())
            for (QAction* action : bar->actions())
                if (action->isVisible() && action->menu())
                    MenuCuts(action->menu(), out);
    // Falls back from the given name to the window's title and then to its object name, so an
    // untitled window can still be told apart.
    const QString name = windowName.isEmpty() ? (window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle())
                                              : windowName;
    // Done last so that findings from all three sources get the name.
    for (TFinding& finding : out)
        finding.Window = name;
    return out;
}

} // namespace LayoutCheck
