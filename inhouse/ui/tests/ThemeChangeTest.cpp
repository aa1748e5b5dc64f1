// The base main window answers the theme-change message: it asks the theme test again,
// switches the application between the native and the classic style and repaints every
// open window.
#include "MainForm.h"
#include "MessageDlg.h"
#include "ThemeChange.h"
#include "UxTheme.h"

#include <QApplication>
#include <QDialog>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A second open window that counts its paintings.
class TCountingDialog : public QDialog {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++Paints;
        QDialog::paintEvent(event);
    }
};

QString Lower(const QString& text) { return text.toLower(); }

class MainFormThemeChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeLibrary();
        SetApplicationWindow(nullptr);
        FStartStyle = QApplication::style()->name();
        Form = std::make_unique<TIMainForm>();
        Other = std::make_unique<TCountingDialog>();
        Form->show();
        Other->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Other.get()));
    }
    void TearDown() override
    {
        Other.reset();
        Form.reset();
        SetApplicationWindow(nullptr);
        ResetThemeLibrary();
        QApplication::setStyle(FStartStyle);
    }

    // Sends the message as the visual-style library does and lets the windows paint.
    bool SendAndPaint()
    {
        Other->Paints = 0;
        const int delivered = SendThemeChangedMessage();
        const bool painted = QTest::qWaitFor([this] { return Other->Paints > 0; }, 2000);
        return delivered == 1 && painted;
    }

    QString StartStyle() const { return FStartStyle; }

    // Showing the main window starts its login: nobody logs in here.
    TModalRunnerGuard FDialogs{[](TIDialogForm& dialog) { dialog.reject(); }};
    TMessageResponderGuard FMessages{[](const TMessageRequest& request) { return ModalResultOf(request.EffectiveDefault()); }};
    std::unique_ptr<TIMainForm> Form;
    std::unique_ptr<TCountingDialog> Other;

private:
    QString FStartStyle;
};

TEST_F(MainFormThemeChange, TheFirstMainWindowIsTheApplicationWindow)
{
    EXPECT_EQ(ApplicationWindow(), Form.get());
    TIMainForm second;
    EXPECT_EQ(ApplicationWindow(), Form.get());
    Form.reset();
    EXPECT_EQ(ApplicationWindow(), nullptr);
}

TEST_F(MainFormThemeChange, TheNativeStyleIsTheOneTheApplicationStartedWith)
{
    ASSERT_NE(Lower(StartStyle()), Lower(ClassicStyleName()));
    EXPECT_EQ(Lower(ThemedStyleName()), Lower(StartStyle()));
}

// Each step sets what the theme library answers, sends the message and reads the style back.
struct TThemeStep {
    const char* Name;
    bool AppThemed;
    bool ThemeActive;
    bool ExpectClassic;
};

TEST_F(MainFormThemeChange, TheMessageSwitchesTheStyleBothWaysAndRepaintsEveryWindow)
{
    const TThemeStep steps[] = {
        {"application no longer themed", false, true, true},
        {"same answer again", false, true, true},
        {"themed again", true, true, false},
        {"theme switched off", true, false, true},
        {"theme back on", true, true, false},
        {"unchanged themed answer", true, true, false},
    };
    for (const TThemeStep& step : steps) {
        SCOPED_TRACE(step.Name);
        SetThemeLibraryState(step.AppThemed, step.ThemeActive);
        EXPECT_TRUE(SendAndPaint());
        const QString expected = step.ExpectClassic ? ClassicStyleName() : StartStyle();
        EXPECT_EQ(Lower(QApplication::style()->name()), Lower(expected));
        // Every open window draws with the application's new style.
        EXPECT_EQ(Form->style(), QApplication::style());
        EXPECT_EQ(Other->style(), QApplication::style());
    }
}

TEST_F(MainFormThemeChange, WithoutTheThemeLibraryTheClassicStyleIsChosen)
{
    UnloadThemeLibrary();
    EXPECT_TRUE(SendAndPaint());
    EXPECT_EQ(Lower(QApplication::style()->name()), Lower(ClassicStyleName()));

    LoadThemeLibrary();
    EXPECT_TRUE(SendAndPaint());
    EXPECT_EQ(Lower(QApplication::style()->name()), Lower(StartStyle()));
}

TEST_F(MainFormThemeChange, OtherMessagesLeaveTheStyleAlone)
{
    SetThemeLibraryState(false, true);
    EXPECT_EQ(SendApplicationMessage(WM_THEMECHANGED + 1, 0, 0), 1);
    EXPECT_EQ(Lower(QApplication::style()->name()), Lower(StartStyle()));
}

} // namespace
