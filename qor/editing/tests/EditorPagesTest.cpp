// The editor pages: their controls, the data sources the fields are bound
// to, the buttons that follow the window's actions, and the first control
// each page focuses.
#include "DBControls.h"
#include "DataSource.h"
#include "DefinitionEditor.h"
#include "DelimitedTextViewer.h"
#include "FakeEditorHost.h"
#include "MessageDlg.h"
#include "ValueEditor.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Both editors stand on separate pages of one window that is not shown, over a fake host. Each
// test gets freshly built pages, so enabling, clicking or editing in one can't affect the next.
class EditorPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWindow = std::make_unique<QWidget>();
        FDefinitionSource = new TDataSource(FWindow.get());
        FValueSource = new TDataSource(FWindow.get());
        // Runs over the addresses of the members, so the actions exist before the editors receive
        // them by value in their action structs.
        for (QAction** action : {&FOK, &FCancel, &FOKValue, &FDefault, &FCancelValue})
            *action = new QAction(FWindow.get());
        // The texts are set before the buttons are tied to the actions. Two actions stay without
        // text, which is enough because the button test compares against the action itself.
        FOK->setText("&OK");
        FCancel->setText("&Prekliči");
        FDefault->setText("&Shrani kot privzeto vrednost");
        auto* definitionPage = new QWidget(FWindow.get());
        auto* valuePage = new QWidget(FWindow.get());
        FDefinition = new TDefinitionEditor(FHost, definitionPage, FDefinitionSource, {FOK, FCancel});
        // The value editor takes both sources: its page shows the definition from the same source
        // the definition editor edits, and the value from its own.
        FValue = new TValueEditor(FHost, valuePage, FDefinitionSource, FValueSource, {FOKValue, FDefault, FCancelValue});
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the value editor keeps a reference to the host.
    TFakeEditorHost FHost;
    std::unique_ptr<QWidget> FWindow;
    TDataSource* FDefinitionSource = nullptr;
    TDataSource* FValueSource = nullptr;
    QAction* FOK = nullptr;
    QAction* FCancel = nullptr;
    QAction* FOKValue = nullptr;
    QAction* FDefault = nullptr;
    QAction* FCancelValue = nullptr;
    TDefinitionEditor* FDefinition = nullptr;
    TValueEditor* FValue = nullptr;
};

TEST_F(EditorPagesTest, FieldsAreBoundToTheirSourceAndField)
{
    // Controls are found by object name, so renaming one on the form breaks this test even when
    // the member keeps its name. APP__007 appears twice on purpose: the definition's and the
    // value's field share a column name but must read different sources.
    struct TCase {
        const char* name;
        TDataSource* source;
        const char* field;
    } cases[] = {
        {"dbeDefAPP__007", FDefinitionSource, "APP__007"}, {"dbeATTR_007", FDefinitionSource, "ATTR_007"},
        {"dbeDESC_007", FDefinitionSource, "DESC_007"},    {"dbeUSERDEF1", FValueSource, "USERDEF1"},
        {"dbeWKSID107", FValueSource, "WKSID107"},         {"dbeValueAPP__007", FValueSource, "APP__007"},
    };
    for (const TCase& c : cases) {
        auto* edit = FWindow->findChild<TIDBEdit*>(c.name);
        // Stops the test here, since the next checks dereference the pointer.
        ASSERT_NE(edit, nullptr) << c.name;
        EXPECT_EQ(edit->DataSource(), c.source) << c.name;
        EXPECT_EQ(edit->DataField(), c.field) << c.name;
    }
    // The value page shows its definition from the definition's source.
    for (const char* name : {"dbtValSIFRA007", "dbtCLASS007", "dbtATTR_007", "dbtDEPEN007"})
        EXPECT_EQ(FWindow->findChild<TIDBText*>(name)->DataSource(), FDefinitionSource) << name;
}

TEST_F(EditorPagesTest, ButtonsFollowTheirActions)
{
    // Give each action to one case only: the lambda connected below refers to a counter that lives
    // for a single pass, and a second pass with the same action would write to it after it is
    // gone.
    struct TCase {
        QPushButton* button;
        QAction* action;
    } cases[] = {
        {FDefinition->bbDefinitionOK, FOK},     {FDefinition->bbDefinitionCancel, FCancel},
        {FValue->bbValueOK, FOKValue},           {FValue->bbValueSaveAsDefault, FDefault},
        {FValue->bbValueCancel, FCancelValue},
    };
    for (const TCase& c : cases) {
        const QString name = c.button->objectName();
        EXPECT_EQ(c.button->text(), c.action->text()) << name.toStdString();
        c.action->setEnabled(false);
        EXPECT_FALSE(c.button->isEnabled()) << name.toStdString();
        // Enabled again before the click, because a disabled button ignores click() and the count
        // would stay 0.
        c.action->setEnabled(true);
        int triggered = 0;
        QObject::connect(c.action, &QAction::triggered, [&triggered] { ++triggered; });
        c.button->click();
        EXPECT_EQ(triggered, 1) << name.toStdString();
    }
}

// A new value starts at the first field its dependency mask allows; an
// existing one at its text.
TEST_F(EditorPagesTest, ValuePageFocusesTheFirstAllowedField)
{
    // Mask positions run user, organisation, workstation, application, and the first "1" wins:
    // "0110" gives the organisation combo, not the workstation. A mask without a "1", or an empty
    // one, gives no control. The last case has "1000" but still expects the text editor, because
    // the mask counts only for a new value.
    struct TCase {
        const char* name;
        bool newValue;
        QString mask;
        QWidget* expected;
    } cases[] = {
        {"User", true, "1000", FValue->dbeUSERDEF1},
        {"Organisation", true, "0100", FValue->cbOrganization},
        {"Workstation", true, "0010", FValue->dbeWKSID107},
        {"Application", true, "0001", FValue->dbeValueAPP__007},
        {"FirstOfSeveral", true, "0110", FValue->cbOrganization},
        {"NoDependency", true, "0000", nullptr},
        {"EmptyMask", true, "", nullptr},
        {"ExistingValue", false, "1000", FValue->frDelimitedTextViewer->Editor()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FValue->FirstControl(c.newValue, c.mask), c.expected) << c.name;
    // The definition page has no mask to follow, so its first control is fixed.
    EXPECT_EQ(FDefinition->FirstControl(), FDefinition->dbeDefAPP__007);
}

} // namespace

namespace {
// Without lists (the first read failed) the row actions have no row to work
// on: nothing opens, nothing is asked, nothing breaks.
TEST_F(EditorPagesTest, RowActionsOverListsThatFailedToReadDoNothing)
{
    int asked = 0;
    // Answers yes to whatever is asked, so an action that did ask would also go on with its work
    // and show up in the checks below.
    TMessageResponderGuard responder([&](const TMessageRequest&) {
        ++asked;
        return mrYes;
    });
    FHost.Grid = FWindow.get();
    // The actions run one after another on the same two editors, so each also checks that the ones
    // before it left nothing open. The two OK actions run with no definition or value being
    // edited.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"edit definition", [this] { FDefinition->acEditDefinitionExecute(); }},
        {"delete definition", [this] { FDefinition->acDeleteDefinitionExecute(); }},
        {"edit value", [this] { FValue->acEditValueExecute(); }},
        {"new value", [this] { FValue->acNewValueExecute(); }},
        {"delete value", [this] { FValue->acDeleteValueExecute(); }},
        {"delete all values", [this] { FValue->acDeleteAllValuesExecute(); }},
        {"OK definition", [this] { FDefinition->acOKDefinitionExecute(); }},
        {"OK value", [this] { FValue->acOKValueExecute(); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(action());
        // No page shown and no current object together mean the action stopped before it took hold
        // of a row.
        EXPECT_EQ(FHost.ShownPage, nullptr);
        EXPECT_EQ(FDefinition->CurrParamDefinition(), nullptr);
        EXPECT_EQ(FValue->CurrParamValue(), nullptr);
    }
    // Counted over the whole run: a question from one action alone fails it.
    EXPECT_EQ(asked, 0);
}
} // namespace
