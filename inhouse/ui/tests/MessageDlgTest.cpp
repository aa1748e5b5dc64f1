/*
 * Checks how questions are put to the user and how exceptions become messages. A responder
 * installed by a guard stands in for the real dialog, recording requests and giving a preset
 * answer; without one, a real QMessageBox runs and is pressed by key. The error tests pass
 * callables through RunGuarded and NotifyGuarded and look at what the responder received. The
 * responder is shared by the whole program, so guards nest and each must bring back the one before
 * it.
 */
#include "ErrorDisplay.h"
#include "IErrors.h"
#include "MessageDlg.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {
// Records every message and answers with a fixed button.
struct TRecorder {
    std::vector<TMessageRequest> Requests;
    int Answer = mrOk;
    // The returned lambda keeps this recorder's address, so the recorder has to be declared before
    // the guard that uses it and outlive it.
    TMessageResponder Responder()
    {
        return [this](const TMessageRequest& r) {
            Requests.push_back(r);
            return Answer;
        };
    }
};

TEST(MessageDlg, ResponderAnswersAndGuardRestores)
{
    // A responder left over from elsewhere would make the final check meaningless, so the test
    // stops here if there is one.
    ASSERT_FALSE(HasMessageDlgResponder());
    TRecorder outer;
    outer.Answer = mrNo;
    {
        TMessageResponderGuard g1(outer.Responder());
        EXPECT_EQ(IMessageDlg("Izbrišem?", mtConfirmation, mbYes | mbNo, 7), mrNo);
        TRecorder inner;
        inner.Answer = mrYes;
        {
            // While this guard lives, the inner recorder alone gets the requests. Of the three
            // questions asked, the outer one therefore records two: the first and the last.
            TMessageResponderGuard g2(inner.Responder());
            EXPECT_EQ(IMessageDlgDefault("Shranim?", mtConfirmation, mbYes | mbNo, 0, mbYes), mrYes);
        }
        ASSERT_EQ(inner.Requests.size(), 1u);
        EXPECT_EQ(inner.Requests[0].DefaultButton, mbYes);
        EXPECT_EQ(IMessageDlg("Pozor", mtWarning, mbOK, 0), mrNo);  // the outer responder again
    }
    EXPECT_FALSE(HasMessageDlgResponder());
    ASSERT_EQ(outer.Requests.size(), 2u);
    EXPECT_EQ(outer.Requests[0].Message, QString::fromUtf8("Izbrišem?"));
    EXPECT_EQ(outer.Requests[0].Type, mtConfirmation);
    EXPECT_EQ(outer.Requests[0].HelpContext, 7);
    EXPECT_EQ(outer.Requests[1].Type, mtWarning);
}

TEST(MessageDlg, ButtonsCarryPlatformResultsAndSlovenianCaptions)
{
    // The results are the platform's numbers and do not follow the order of the buttons here: Yes
    // is 6, while Abort is 3.
    struct TCase {
        TMsgDlgBtn button;
        int result;
        const char* caption;
    } cases[] = {
        {mbOK, 1, "V redu"}, {mbCancel, 2, "Prekliči"}, {mbYes, 6, "&Da"}, {mbNo, 7, "&Ne"},
        {mbAbort, 3, "Pre&kini"}, {mbRetry, 4, "&Ponovi"}, {mbIgnore, 5, "P&rezri"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ModalResultOf(c.button), c.result) << c.caption;
        EXPECT_EQ(ButtonCaption(c.button), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(MessageTypeCaption(mtWarning), "Opozorilo");
    EXPECT_EQ(MessageTypeCaption(mtError), "Napaka");
    EXPECT_EQ(MessageTypeCaption(mtConfirmation), "Potrditev");
}

// A real dialog: Enter presses the default button, Escape the escape button.
TEST(MessageDlg, EnterPressesTheDefaultButtonEscapeTheCancelOne)
{
    // Without a requested default, Enter takes Yes or OK. Escape takes Cancel where it is offered,
    // No where there is just Yes and No, and OK when that is the sole button. A default that is
    // not among the buttons is ignored.
    struct TCase {
        const char* name;
        TMsgDlgButtons buttons;
        TMsgDlgBtn requestedDefault;
        int onEnter;
        int onEscape;
    } cases[] = {
        {"DeleteQuestionDefaultsToNo", mbYes | mbNo, mbNo, mrNo, mrNo},
        {"SaveQuestionDefaultsToYes", mbYes | mbNo, mbYes, mrYes, mrNo},
        {"NoDefaultGivenTakesYes", mbYes | mbNo, mbNone, mrYes, mrNo},
        {"NoDefaultGivenTakesOk", mbOK | mbCancel, mbNone, mrOk, mrCancel},
        {"CancelAsDefault", mbYes | mbNo | mbCancel, mbCancel, mrCancel, mrCancel},
        {"DefaultNotOfferedIgnored", mbOK, mbNo, mrOk, mrOk},
    };
    for (const TCase& c : cases) {
        // The key closes the box, so a new one is built for each of the two keys.
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            const TMessageRequest request{"Vprašanje", mtConfirmation, c.buttons, 0, c.requestedDefault};
            std::unique_ptr<QMessageBox> box = CreateMessageDialog(request);
            box->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get())) << c.name;
            // A real key press goes to the widget with the focus, usually a button; the box itself
            // is the fallback if nothing has it.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box.get();
            QTest::keyClick(target, Qt::Key(key));
            const int expected = key == Qt::Key_Return ? c.onEnter : c.onEscape;
            EXPECT_EQ(MessageDialogResult(*box, request), expected) << c.name << (key == Qt::Key_Return ? " Enter" : " Escape");
            EXPECT_FALSE(box->isVisible()) << c.name;
        }
    }
}

TEST(MessageDlg, IMessageDlgRunsTheRealDialogWithoutResponder)
{
    ASSERT_FALSE(HasMessageDlgResponder());
    // IMessageDlgDefault blocks until the dialog closes, so the checks are queued beforehand and
    // run inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Izbrišem vrednost?");
        EXPECT_EQ(box->defaultButton()->text(), "&Ne");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(IMessageDlgDefault("Izbrišem vrednost?", mtConfirmation, mbYes | mbNo, 0, mbNo), mrNo);
}

TEST(ErrorDisplay, ShowsTheMessageOfEachKindOfException)
{
    // A database error shows its message, a blank line and the detail; the third argument stays
    // out of the text. The thrown int carries no message at all, so a general one must appear.
    struct TCase {
        const char* name;
        std::function<void()> raise;
        QString expected;
    } cases[] = {
        {"InHouse", [] { throw EValidationError(QString::fromUtf8("Vnesite šifro!")); }, QString::fromUtf8("Vnesite šifro!")},
        {"Database", [] { throw EDatabaseError("Napaka baze.", "unique constraint failed", "insert ..."); },
         "Napaka baze.\n\nunique constraint failed"},
        {"Standard", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"Unknown", [] { throw 42; }, QString::fromUtf8("Nepričakovana napaka.")},
    };
    for (const TCase& c : cases) {
        TRecorder recorder;
        TMessageResponderGuard guard(recorder.Responder());
        // False means that an exception was caught and reported; the caller can go on.
        EXPECT_FALSE(RunGuarded(c.raise)) << c.name;
        ASSERT_EQ(recorder.Requests.size(), 1u) << c.name;
        EXPECT_EQ(recorder.Requests[0].Message, c.expected) << c.name;
        EXPECT_EQ(recorder.Requests[0].Type, mtError) << c.name;
        EXPECT_EQ(recorder.Requests[0].Buttons, TMsgDlgButtons(mbOK)) << c.name;
    }
}

TEST(ErrorDisplay, AHandlerThatSucceedsShowsNothing)
{
    TRecorder recorder;
    TMessageResponderGuard guard(recorder.Responder());
    int runs = 0;
    EXPECT_TRUE(RunGuarded([&] { ++runs; }));
    // RunGuarded takes a callable without a result and reports true when nothing was thrown; here
    // the callable's own true comes back.
    EXPECT_TRUE(NotifyGuarded([&] { ++runs; return true; }));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(recorder.Requests.empty());
}

// An exception in a click handler: shown, and the window keeps its state.
TEST(ErrorDisplay, AFailedClickLeavesTheWindowAsItWas)
{
    TRecorder recorder;
    TMessageResponderGuard guard(recorder.Responder());
    QWidget window;
    auto* button = new QPushButton("Shrani", &window);
    window.setWindowTitle("Urejanje");
    int saved = 0;
    QObject::connect(button, &QPushButton::clicked, &window, [&] {
        // The guard sits inside the slot because exceptions must not pass through Qt's signal
        // delivery.
        RunGuarded([&] {
            // Leaves the lambda before the counter is raised, so saved stays 0 as it would for a
            // save that was broken off.
            throw EValidationError("Vrednost ni veljavna.");
            ++saved;
        });
    });
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(saved, 0);
    ASSERT_EQ(recorder.Requests.size(), 1u);
    EXPECT_EQ(recorder.Requests[0].Message, "Vrednost ni veljavna.");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Urejanje");
    // The lambda has no return statement, so its bool result must be spelled out. The exception
    // gives false and adds a second message to the recorder.
    EXPECT_FALSE(NotifyGuarded([]() -> bool { throw EIError("x"); }));
    EXPECT_EQ(recorder.Requests.size(), 2u);
}
} // namespace
