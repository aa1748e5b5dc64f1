/*
 * Tests the base form and the base dialog: when creation handlers run, how keys reach the form
 * ahead of its controls, and how a dialog closes and with which result. The helper forms count or
 * record calls, so the tests check numbers and order rather than looks. Key tests show the window
 * and give a control the focus before sending keys; modal tests put a runner in place of the user,
 * which shows the dialog, acts on it and returns.
 */
#include "BaseForms.h"
#include "MessageDlg.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A control that ignores every key, so keys travel on to its parents.
class TDeafWidget : public QWidget {
public:
    using QWidget::QWidget;
    int Seen = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Counted before the key is passed on, so Seen tells how many keys got past the form.
        ++Seen;
        e->ignore();
    }
};

class TRecordingForm : public TIForm {
public:
    TRecordingForm()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("edit");
        panel = new QWidget(this);
        // The panel lies between this control and the form, so an ignored key passes more than one
        // ancestor, and a preview made at each stop would be counted more than once.
        deaf = new TDeafWidget(panel);
        deaf->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(edit);
        layout->addWidget(panel);
    }
    QLineEdit* edit;
    QWidget* panel;
    TDeafWidget* deaf;
    std::vector<int> Keys;
    int Creates = 0;
    int Wnds = 0;
    // Starts as true so that the later check for false also proves that CreateWnd wrote it.
    bool MappedInCreateWnd = true;

    void FormCreate(QObject*) override { ++Creates; }
    void FormKeyDown(QObject* Sender, QKeyEvent* Key) override
    {
        TIForm::FormKeyDown(Sender, Key);
        // Recorded after the base's handler and before F5 is accepted, so a key the form takes is
        // listed too.
        Keys.push_back(Key->key());
        if (Key->key() == Qt::Key_F5)
            Key->accept();  // the form takes F5 away from the control
    }

protected:
    void CreateWnd() override
    {
        TIForm::CreateWnd();
        ++Wnds;
        MappedInCreateWnd = testAttribute(Qt::WA_Mapped);
    }
};

TEST(TIForm, CreationHandlersRunOnceInOrder)
{
    TFormPtr<TRecordingForm> form = ICreateForm<TRecordingForm>();
    EXPECT_EQ(form->Creates, 1);
    // Making the form runs FormCreate only; CreateWnd waits for the first showing and is not
    // repeated by the second.
    EXPECT_EQ(form->Wnds, 0);
    form->show();
    form->hide();
    form->show();
    EXPECT_EQ(form->Creates, 1);
    EXPECT_EQ(form->Wnds, 1);
    EXPECT_FALSE(form->MappedInCreateWnd);  // before the window system shows it

    TRecordingForm plain;  // not made through ICreateForm: the first showing creates it
    EXPECT_EQ(plain.Creates, 0);
    plain.show();
    EXPECT_EQ(plain.Creates, 1);
    EXPECT_EQ(plain.Wnds, 1);
}

TEST(TIForm, CaptionAndWindowCode)
{
    TIForm form;
    form.SetCaption("QOR - Qorvant");
    form.SetWindowCode("QOR001");
    EXPECT_EQ(form.windowTitle(), "QOR - Qorvant");
    EXPECT_EQ(form.Caption(), "QOR - Qorvant");
    EXPECT_EQ(form.WindowCode(), "QOR001");
}

TEST(TIForm, FormSeesKeysBeforeTheControlOncePerKey)
{
    TRecordingForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.edit->setFocus();

    QTest::keyClick(form.edit, Qt::Key_A);
    EXPECT_EQ(form.edit->text(), "a");
    QTest::keyClick(form.edit, Qt::Key_F5);
    EXPECT_EQ(form.Keys, (std::vector<int>{Qt::Key_A, Qt::Key_F5}));

    // A key the control ignores travels up through the panel: still one preview.
    form.Keys.clear();
    QTest::keyClick(form.deaf, Qt::Key_B);
    EXPECT_EQ(form.deaf->Seen, 1);
    EXPECT_EQ(form.Keys, (std::vector<int>{Qt::Key_B}));
    QTest::keyClick(form.deaf, Qt::Key_B);  // the next key at the same spot is a new key
    EXPECT_EQ(form.Keys.size(), 2u);

    // Taken by the form: the control never sees it.
    QTest::keyClick(form.deaf, Qt::Key_F5);
    // Two B keys were seen; F5 was the third key sent, so the count staying at 2 shows it was held
    // back.
    EXPECT_EQ(form.deaf->Seen, 2);

    // Without key preview the form is not asked.
    form.SetKeyPreview(false);
    form.Keys.clear();
    QTest::keyClick(form.edit, Qt::Key_C);
    EXPECT_TRUE(form.Keys.empty());
    // F5 left no character, so the text is the first "a" plus this "c".
    EXPECT_EQ(form.edit->text(), "ac");
}

class TTestDialog : public TIDialogForm {
public:
    TTestDialog()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        btnOK = new QPushButton("V redu", this);
        btnYes = new QPushButton("Da", this);
        // Enter in the edit field presses this button, so the Enter case ends with mrOk.
        btnOK->setDefault(true);
        layout->addWidget(edit);
        layout->addWidget(btnOK);
        layout->addWidget(btnYes);
        BindModalResult(btnOK, mrOk);
        BindModalResult(btnYes, mrYes);
    }
    QLineEdit* edit;
    QPushButton* btnOK;
    QPushButton* btnYes;
};

TEST(TIDialogForm, EscapeFollowsAiEscIsClose)
{
    // The table crosses both options to show that closing depends on aiEscIsClose alone; key
    // preview makes no difference.
    struct TCase {
        const char* name;
        bool escIsClose;
        bool keyPreview;
        bool closes;
    } cases[] = {
        {"OnWithPreview", true, true, true},
        {"OnWithoutPreview", true, false, true},
        {"OffWithPreview", false, true, false},
        {"OffWithoutPreview", false, false, false},
    };
    for (const TCase& c : cases) {
        TTestDialog dlg;
        dlg.aiEscIsClose = c.escIsClose;
        dlg.SetKeyPreview(c.keyPreview);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.edit->setFocus();
        QTest::keyClick(dlg.edit, Qt::Key_Escape);
        EXPECT_EQ(dlg.aiClosed, c.closes) << c.name;
        EXPECT_EQ(dlg.isVisible(), !c.closes) << c.name;
        EXPECT_EQ(dlg.ModalResult(), c.closes ? mrCancel : mrNone) << c.name;
    }
}

TEST(TIDialogForm, ModalResultsOfButtonsAndEnter)
{
    struct TCase {
        const char* name;
        std::function<void(TTestDialog&)> act;
        int result;
    } cases[] = {
        {"OkButton", [](TTestDialog& d) { d.btnOK->click(); }, mrOk},
        {"BoundButton", [](TTestDialog& d) { d.btnYes->click(); }, mrYes},
        {"EnterPressesDefault", [](TTestDialog& d) { QTest::keyClick(d.edit, Qt::Key_Return); }, mrOk},
        {"Reject", [](TTestDialog& d) { d.reject(); }, mrCancel},
        {"LeftOpen", [](TTestDialog&) {}, mrNone},
    };
    for (const TCase& c : cases) {
        TTestDialog dlg;
        // Stands in for the modal loop: ShowModal calls it and returns once it is done, so a case
        // that does nothing ends with mrNone and the dialog not closed.
        TModalRunnerGuard runner([&](TIDialogForm& shown) {
            EXPECT_EQ(&shown, &dlg);
            dlg.show();
            dlg.edit->setFocus();
            c.act(dlg);
        });
        EXPECT_EQ(dlg.ShowModal(), c.result) << c.name;
        EXPECT_EQ(dlg.aiClosed, c.result != mrNone) << c.name;
    }
}

TEST(TIDialogForm, ParentEscIsCloseClosesTheHostWindow)
{
    for (bool parentEsc : {true, false}) {
        QDialog host;
        auto* layout = new QVBoxLayout(&host);
        auto* inner = new TTestDialog;
        // As a plain child instead of a window of its own, the dialog has the host as its window,
        // the one the parent option is to close.
        inner->setWindowFlags(Qt::Widget);
        inner->aiEscIsClose = false;
        inner->aiParentEscIsClose = parentEsc;
        layout->addWidget(inner);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        inner->edit->setFocus();
        QTest::keyClick(inner->edit, Qt::Key_Escape);
        // A plain QDialog host closes on Escape by itself when the key reaches it.
        EXPECT_FALSE(host.isVisible()) << parentEsc;
        // Both ways end in the same result: with the option the inner form closes the host,
        // without it the key travels on to QDialog, which rejects.
        EXPECT_EQ(host.result(), QDialog::Rejected);
    }
    // A host window that is not a dialog closes only through the option.
    for (bool parentEsc : {true, false}) {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* inner = new TTestDialog;
        inner->setWindowFlags(Qt::Widget);
        inner->aiParentEscIsClose = parentEsc;
        inner->aiEscIsClose = false;
        layout->addWidget(inner);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        inner->edit->setFocus();
        QTest::keyClick(inner->edit, Qt::Key_Escape);
        // A plain QWidget ignores Escape, so with the option off the host stays open.
        EXPECT_EQ(host.isVisible(), !parentEsc) << parentEsc;
    }
}
} // namespace
