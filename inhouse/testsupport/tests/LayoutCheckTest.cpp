// The layout check's rules, each over a small window that shows the fault
// or its sound counterpart.
#include "LayoutCheck.h"

#include "DBControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QVBoxLayout>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace LayoutCheck;

namespace {
// Long enough to be cut at the narrow widths below, while 600 px holds it; its "Š" also takes the
// text beyond ASCII.
const QString cLong = QStringLiteral("Število nekonsistentnih vrednosti v tabeli parametrov");

// The object name is what a finding is recognised by in the expected lists. The parent owns the
// widget, so cases need not delete anything.
template <class T> T* Add(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

struct TCase {
    // Becomes part of the gtest name, so it must be unique and made of letters, digits and
    // underscores.
    const char* Name;
    // Fills the empty 700 x 300 window before it is shown.
    std::function<void(QWidget&)> Build;
    // "rule:objectName" of every finding, in order.
    std::vector<std::string> Expected;
};

// Leaves out the window and the text of a finding, so a case depends only on the rule and the
// widget.
std::string Key(const TFinding& f)
{
    return (RuleName(f.Rule) + ":" + f.Object).toStdString();
}

// A label of the long text at a fixed width.
void LabelOf(QWidget& w, int width, const QString& tip = {}, bool elide = false)
{
    auto* label = Add<QLabel>(&w, "lblSummary");
    label->setGeometry(0, 0, width, 24);
    // Elided to the label's own width, the text fits but is no longer whole. The tooltip is set
    // separately, so a case can leave it out or give one that is not the whole text.
    label->setText(elide ? QFontMetrics(label->font()).elidedText(cLong, Qt::ElideRight, width) : cLong);
    label->setToolTip(tip);
}

// Caption and field in a grid row; the field's fixed width leaves a gap in a wider column.
void CaptionRow(QWidget& w, int fieldWidth, bool hideField)
{
    auto* grid = new QGridLayout(&w);
    auto* caption = Add<QLabel>(&w, "lblCaption");
    caption->setText("Atribut:");
    auto* edit = Add<QLineEdit>(&w, "edField");
    edit->setFixedWidth(fieldWidth);
    auto* wide = Add<QLineEdit>(&w, "edWide");
    // This field in the second row sets the width of column 1. A field of 200 px above it, aligned
    // left, then leaves some 200 px before the counter, while one of 400 px leaves only the grid's
    // spacing.
    wide->setFixedWidth(400);
    auto* counter = Add<QLabel>(&w, "lblCounter");
    counter->setText("(še 50)");
    grid->addWidget(caption, 0, 0);
    grid->addWidget(edit, 0, 1, Qt::AlignLeft);
    grid->addWidget(counter, 0, 2);
    grid->addWidget(wide, 1, 1);
    // The empty column 3 takes the window's spare width, which would otherwise spread over the
    // other columns and move captions away from their fields.
    grid->setColumnStretch(3, 1);
    // A field hidden before the window is shown stays hidden, while its caption and counter
    // appear.
    edit->setVisible(!hideField);
}

// A page with one check box, with or without a stretch under it.
void PrintOptionsPage(QWidget& w, bool stretch)
{
    auto* page = Add<QWidget>(&w, "tsPrintOptions");
    page->setGeometry(0, 0, 300, 200);
    auto* column = new QVBoxLayout(page);
    auto* box = Add<QCheckBox>(page, "cbLandscape");
    box->setText("Ležeče");
    column->addWidget(box);
    // A check box does not grow in height, so alone in the 200 px page it is centred. The stretch
    // takes the spare height and keeps it at the top.
    if (stretch)
        column->addStretch(1);
}

// Expected lists are complete: an additional finding fails a case just as a missing one does.
// Several cases therefore put sound widgets beside the faulty one, to show that these are left
// alone.
const TCase cCases[] = {
    {"LabelFits", [](QWidget& w) { LabelOf(w, 600); }, {}},
    {"LabelCut", [](QWidget& w) { LabelOf(w, 120); }, {"text cut:lblSummary"}},
    {"LabelCutWithTooltipButNotElided", [](QWidget& w) { LabelOf(w, 120, "x"); }, {"text cut:lblSummary"}},
    {"LabelElidedWithWholeTextAsTooltip", [](QWidget& w) { LabelOf(w, 120, cLong, true); }, {}},
    {"LabelElidedWithoutTooltip", [](QWidget& w) { LabelOf(w, 120, {}, true); }, {"text cut:lblSummary"}},
    {"WrappedLabelTooLowAndBrokenInsideItsSentence",
     [](QWidget& w) {
         LabelOf(w, 120);
         // Wrapping at 120 px needs several lines, but the label is 24 px high. The one sentence
         // is therefore both cut and broken, which gives two findings in this order.
         w.findChild<QLabel*>()->setWordWrap(true);
     },
     {"text cut:lblSummary", "line break inside a sentence:lblSummary"}},
    {"ButtonCut",
     [](QWidget& w) { Add<QPushButton>(&w, "btnLong")->setText(cLong), w.findChild<QPushButton*>()->setGeometry(0, 0, 80, 30); },
     {"text cut:btnLong"}},
    {"CheckBoxFits",
     [](QWidget& w) {
         auto* box = Add<QCheckBox>(&w, "cbShort");
         box->setText("Ležeče");
         // The width comes from the size hint, so the box fits whatever font and style the machine
         // has.
         box->setGeometry(0, 0, box->sizeHint().width(), 24);
     },
     {}},
    {"CheckBoxCut",
     [](QWidget& w) {
         auto* box = Add<QCheckBox>(&w, "cbLong");
         box->setText(cLong);
         box->setGeometry(0, 0, 150, 24);
     },
     {"text cut:cbLong"}},
    {"GroupTitleCut",
     [](QWidget& w) {
         auto* group = Add<QGroupBox>(&w, "gbLong");
         group->setTitle(cLong);
         group->setGeometry(0, 0, 100, 60);
     },
     {"text cut:gbLong"}},
    {"TabCut",
     [](QWidget& w) {
         auto* bar = Add<QTabBar>(&w, "tbTabs");
         bar->setElideMode(Qt::ElideRight);
         // With scroll buttons the tab could keep its full width and be scrolled. Without them it
         // has to shrink to the bar's 120 px and elide its text.
         bar->setUsesScrollButtons(false);
         bar->addTab(cLong);
         bar->setGeometry(0, 0, 120, 30);
     },
     {"text cut:tbTabs"}},
    // 60 px was the user look-up's width for "Kratko ime", which read "Kratko i".
    {"HeaderSectionCutAndFits",
     [](QWidget& w) {
         // A view does not own its model, so the window is made the parent.
         auto* model = new QStandardItemModel(1, 2, &w);
         model->setHorizontalHeaderLabels({"Kratko ime", "Ime"});
         auto* view = Add<QTableView>(&w, "dbgLookup");
         view->setModel(model);
         view->setGeometry(0, 0, 300, 100);
         // Only the first section is too narrow; "Ime" fits in its 100 px. The expected key ends
         // at the colon because the finding carries an empty object name, not the view's.
         view->horizontalHeader()->resizeSection(0, 60);
         view->horizontalHeader()->resizeSection(1, 100);
     },
     {"text cut:"}},
    {"SiblingsOverlap",
     [](QWidget& w) {
         // edA ends at 100 and edB begins at 90, so they share 10 px. edC begins 10 px after edB's
         // end at 190. The pair gives one finding, under the name of the first.
         Add<QLineEdit>(&w, "edA")->setGeometry(0, 0, 100, 24);
         Add<QLineEdit>(&w, "edB")->setGeometry(90, 0, 100, 24);
         Add<QLineEdit>(&w, "edC")->setGeometry(200, 0, 100, 24);
     },
     {"overlap:edA"}},
    {"CaptionBesideField", [](QWidget& w) { CaptionRow(w, 400, false); }, {}},
    {"CaptionsOfAColumnLineUpLeft",
     [](QWidget& w) {
         // The long caption sets the column's width, so "Ime:" ends well before its field.
         // Captions that line up on the left are accepted in spite of that gap.
         auto* grid = new QGridLayout(&w);
         const char* captions[][2] = {{"lblShort", "Ime:"}, {"lblLong", "Kratek opis parametra:"}};
         for (int row = 0; row < 2; ++row) {
             auto* caption = Add<QLabel>(&w, captions[row][0]);
             caption->setText(captions[row][1]);
             grid->addWidget(caption, row, 0);
             grid->addWidget(Add<QLineEdit>(&w, row ? "edLong" : "edShort"), row, 1);
         }
     },
     {}},
    {"CaptionAndCounterOfHiddenField",
     [](QWidget& w) { CaptionRow(w, 400, true); },
     {"caption of a hidden field:lblCaption", "caption of a hidden field:lblCounter"}},
    {"CounterFarFromItsField", [](QWidget& w) { CaptionRow(w, 200, false); }, {"caption away from its field:lblCounter"}},
    {"CaptionTouchingItsField",
     [](QWidget& w) {
         auto* row = new QHBoxLayout(&w);
         // Without spacing the caption ends where the field begins. Too close is expected under
         // the same rule as too far.
         row->setSpacing(0);
         auto* caption = Add<QLabel>(&w, "lblUser");
         caption->setText("Uporabnik:");
         row->addWidget(caption);
         row->addWidget(Add<QLineEdit>(&w, "edUser"));
     },
     {"caption away from its field:lblUser"}},
    {"HiddenBuddyOutsideLayout",
     [](QWidget& w) {
         auto* edit = Add<QLineEdit>(&w, "edHidden");
         edit->hide();
         auto* caption = Add<QLabel>(&w, "lblHidden");
         caption->setText("Postaja:");
         // No layout places these two side by side, so the buddy is the only link from the caption
         // to its hidden field.
         caption->setBuddy(edit);
         caption->setGeometry(0, 0, 100, 24);
     },
     {"caption of a hidden field:lblHidden"}},
    {"EditTooNarrowForAName",
     [](QWidget& w) {
         auto* edit = Add<QLineEdit>(&w, "edUserName");
         // Room for 64 characters in 80 px is the fault here. The field for 3 characters in 60 px
         // is sound, and the password field is expected to pass even at 40 px.
         edit->setMaxLength(64);
         edit->setGeometry(0, 0, 80, 24);
         auto* wide = Add<QLineEdit>(&w, "edApp");
         wide->setMaxLength(3);
         wide->setGeometry(0, 30, 60, 24);
         auto* password = Add<QLineEdit>(&w, "edPassword");
         password->setEchoMode(QLineEdit::Password);
         password->setGeometry(0, 60, 40, 24);
     },
     {"edit too narrow:edUserName"}},
    {"StoredFieldShowsItsWholeLength",
     [](QWidget& w) {
         auto* edit = Add<TIDBEdit>(&w, "dbeDESC_007");
         // A stored field is held to its full length: 100 characters do not fit in 400 px, while 3
         // fit in 60 px.
         edit->setMaxLength(100);
         edit->setGeometry(0, 0, 400, 24);
         auto* code = Add<TIDBEdit>(&w, "dbeAPP__007");
         code->setMaxLength(3);
         code->setGeometry(0, 30, 60, 24);
     },
     {"edit too narrow:dbeDESC_007"}},
    {"TreeItemCut",
     [](QWidget& w) {
         auto* tree = Add<QTreeWidget>(&w, "tvReports");
         tree->setHeaderHidden(true);
         auto* top = new QTreeWidgetItem(tree, {"Pregledi"});
         new QTreeWidgetItem(top, {cLong});
         // The long text is on a child item, which is on screen only when its parent is expanded.
         tree->expandAll();
         tree->setGeometry(0, 0, 160, 200);
     },
     {"text cut:tvReports"}},
    {"LineBreakInsideASentence",
     [](QWidget& w) {
         auto* a = Add<QLabel>(&w, "lblQuestion");
         // The first label breaks in the middle of a sentence, the second after a full stop, and
         // only the first is a finding.
         a->setText("Ali res želite brisati\ndefinicijo in njene vrednosti?");
         a->setGeometry(0, 0, 400, 60);
         auto* b = Add<QLabel>(&w, "lblSound");
         b->setText("Definicija je brisana.\nAli jo želite obnoviti?");
         b->setGeometry(0, 70, 400, 60);
     },
     {"line break inside a sentence:lblQuestion"}},
    {"LoneCheckBoxFloatsInAnEmptyPage", [](QWidget& w) { PrintOptionsPage(w, false); },
     {"controls float in an empty page:tsPrintOptions"}},
    {"CheckBoxAtTheTopOfItsPage", [](QWidget& w) { PrintOptionsPage(w, true); }, {}},
    {"ReadOnlyFieldOnWhite",
     [](QWidget& w) {
         auto* edit = Add<TIDBEdit>(&w, "dbeATTR");
         edit->setReadOnly(true);
         edit->setGeometry(0, 0, 200, 24);
         auto* grey = Add<QLineEdit>(&w, "dbeDESC");
         grey->setReadOnly(true);
         QPalette p = grey->palette();
         // Giving the field the window's own colour as its background is what marks it as
         // read-only. The first field lacks that, and the third can be edited, so a white
         // background is right for it.
         p.setColor(QPalette::Base, p.color(QPalette::Window));
         grey->setPalette(p);
         grey->setGeometry(0, 30, 200, 24);
         Add<QLineEdit>(&w, "dbeAPP")->setGeometry(0, 60, 200, 24);
     },
     {"read-only field looks editable:dbeATTR"}},
    {"MdiChildWithoutIcon",
     [](QWidget& w) {
         auto* area = Add<QMdiArea>(&w, "mdi");
         area->setGeometry(0, 0, 300, 200);
         auto* child = new QWidget;
         child->setObjectName("child");
         // The finding is about the frame that addSubWindow returns, not the widget inside, so the
         // frame needs a name of its own.
         area->addSubWindow(child)->setObjectName("subChild");
     },
     {"Qt's logo for want of an icon:subChild"}},
};

class TLayoutRuleTest : public ::testing::TestWithParam<TCase> {};

TEST_P(TLayoutRuleTest, FindsExactlyTheFault)
{
    QWidget window;
    window.setObjectName("wndCase");
    window.resize(700, 300);
    GetParam().Build(window);
    // Layouts set the final positions, and child widgets become visible, only when the window is
    // shown. The check must wait for that.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<std::string> found;
    for (const TFinding& f : CheckWindow(&window))
        found.push_back(Key(f));
    EXPECT_EQ(found, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, TLayoutRuleTest, ::testing::ValuesIn(cCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(LayoutCheckTest, FindingNamesWindowObjectAndText)
{
    QWidget window;
    // This window has a title, and the description is expected to begin with it.
    window.setWindowTitle("Okno");
    LabelOf(window, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto findings = CheckWindow(&window);
    // Stops the test here if the number is wrong, since the next line reads the first finding.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(Describe(findings[0]).startsWith("Okno | lblSummary | text cut | \"" + cLong + "\""))
        << Describe(findings[0]).toStdString();
}

TEST(LayoutCheckTest, TitleThatNamesTheProgramGetsItTwice)
{
    const QString before = QGuiApplication::applicationDisplayName();
    // On some platforms Qt adds the display name to a window title that does not already end with
    // it. "WELM 77 - [Začetno okno]" only begins with it and would show it twice, while "Prijava"
    // would show it once.
    QGuiApplication::setApplicationDisplayName("WELM 77");
    QWidget window;
    for (const auto& [title, twice] : {std::pair{"WELM 77 - [Začetno okno]", true}, {"WELM 77", false},
                                      {"Začetno okno - WELM 77", false}, {"Prijava", false}}) {
        window.setWindowTitle(QString::fromUtf8(title));
        const auto findings = WindowFindings(&window);
        EXPECT_EQ(findings.size(), twice ? 1u : 0u) << title;
    }
    // The display name belongs to the whole program, so later tests must get the old one back. The
    // loop uses EXPECT, not ASSERT, so a failed title does not skip this line.
    QGuiApplication::setApplicationDisplayName(before);
}
} // namespace

namespace {
// A window whose contents ask for more than the reference screen, in either
// direction, cannot be shown whole; one that fits exactly can.
TEST(LayoutCheckTest, WindowLargerThanTheScreen)
{
    // The first size is too wide only and the second too high only, so each direction is tested
    // alone. The third equals the limits and must still pass.
    const struct {
        int width, height;
        bool larger;
    } cases[] = {{1440, 500, true}, {800, 950, true}, {LayoutCheck::cScreenWidth, LayoutCheck::cScreenHeight, false},
                 {1100, 520, false}};
    for (const auto& c : cases) {
        QWidget window;
        window.setWindowTitle("Primerjava");
        auto* layout = new QHBoxLayout(&window);
        // Margins would add to the inner widget's minimum size, and the case that fits exactly
        // would then be too large.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* inner = new QWidget(&window);
        inner->setMinimumSize(c.width, c.height);
        layout->addWidget(inner);
        // The window is not shown here: its minimum size, not its size on screen, is what each
        // case sets.
        const auto findings = WindowFindings(&window);
        ASSERT_EQ(findings.size(), c.larger ? 1u : 0u) << c.width << " x " << c.height;
        if (c.larger) {
            EXPECT_TRUE(Describe(findings[0]).contains("larger than the screen")) << Describe(findings[0]).toStdString();
        }
    }
}
} // namespace
