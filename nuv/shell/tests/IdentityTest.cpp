/*
 * Checks how the client presents itself: its string table, its login dialog and the change log in
 * its about dialog. The name and description loaded from the string table are put into
 * TIUISettings and then expected on the login dialog's labels, so the two tests cover the same
 * texts at both ends. The change log is followed from the raw resource to the text on screen, then
 * line by line against its format, and last through ParseVersionHistory.
 */
#include "AboutDialog.h"
#include "NuvStrings.h"
#include "UISettings.h"
#include "dLognK77.h"
#include "dWELMAbout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(StringTable, TextsOfTheClient)
{
    // The ids 65519 and 65527 lie just outside the block 65520 to 65526 and must load as empty
    // text, so a string added at either edge shows up here.
    struct TCase {
        int id;
        const char* text;
    } cases[] = {
        {65520, "Izberite enoto!"},   {65521, "Izberite zdravnika!"},  {65522, "Vnesite obdobje!"},
        {65523, "Vnesite storitev!"}, {65524, "Niste izbrali grupe!"}, {65525, "WELM77"},
        {65526, "ordinacijski program Welm"},
        {65519, ""},                  {65527, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LoadResString(c.id), QString::fromUtf8(c.text)) << c.id;
}

TEST(LoginDialog, CaptionSizeAndTheClientsLabels)
{
    // The name and description are set before the dialog is created, so that its labels can take
    // them over during creation.
    TIUISettings::SetAppName(LoadResString(sAppName));
    TIUISettings::SetAppDesc(LoadResString(sAppDesc));
    TFormPtr<TdlgLoginK77> dialog = ICreateForm<TdlgLoginK77>();
    EXPECT_EQ(dialog->windowTitle(), "Prijava");
    // 292 x 191, wider where the key picture's texts and the fields need it to read whole.
    EXPECT_GE(dialog->width(), 292);
    EXPECT_EQ(dialog->height(), 191);
    EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width());
    EXPECT_EQ(dialog->laAppTitle->text(), "WELM77");
    EXPECT_EQ(dialog->laAppDesc->text(), "ordinacijski program Welm");
    struct TCase {
        QLabel* label;
        int pixels;
        bool bold;
    } cases[] = {{dialog->laAppTitle, 16, true}, {dialog->laAppDesc, 12, false}};
    for (const TCase& c : cases) {
        EXPECT_EQ(c.label->font().pixelSize(), c.pixels) << c.label->objectName().toStdString();
        EXPECT_EQ(c.label->font().bold(), c.bold) << c.label->objectName().toStdString();
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_FALSE(c.label->autoFillBackground()) << "transparent";
        EXPECT_EQ(c.label->parentWidget(), dialog->paKeyPicture);
    }
    dialog->show();
    const QPoint titlePos = dialog->laAppTitle->mapTo(dialog.get(), QPoint());
    const QPoint descPos = dialog->laAppDesc->mapTo(dialog.get(), QPoint());
    EXPECT_LT(titlePos.y(), descPos.y()) << "the title above the description";

    // The fields stretch with the dialog.
    const int before = dialog->edUserName->width();
    // The dialog grows by 200 pixels and each field must gain at least 150 of them, measured
    // against the user name's old width. Processing the events lets the layout pass the new size
    // on before the widths are read.
    dialog->resize(dialog->width() + 200, 191);
    QCoreApplication::processEvents();
    for (QWidget* field : std::initializer_list<QWidget*>{dialog->edUserName, dialog->edPassword, dialog->cbDOAAliases})
        EXPECT_GE(field->width(), before + 150) << field->objectName().toStdString();
}

TEST(AboutDialog, ShowsTheChangeLogNewestFirst)
{
    TFormPtr<TdlgWELMAboutDialog> dialog = ICreateForm<TdlgWELMAboutDialog>();
    const QString shown = dialog->meVersionInfo->toPlainText();
    const QString resource = TdlgAboutCool::VersionHistory();
    ASSERT_FALSE(resource.isEmpty());
    EXPECT_TRUE(resource.contains("\r\n")) << "CR LF line ends";
    // QPlainTextEdit gives its text back with plain LF, so the resource is converted before
    // comparing. One line end at the end of the shown text is accepted but not required.
    EXPECT_EQ(shown, QString(resource).replace("\r\n", "\n").trimmed() + (shown.endsWith('\n') ? "\n" : ""));

    // Every line is a version line, a change line or the empty line between blocks.
    const QRegularExpression versionLine(R"(^Version: \d+\.\d+\.\d+\.\d{4} \(\d\d\.\d\d\.\d{4} \d\d:\d\d\)$)");
    const QRegularExpression changeLine(R"(^ - (Nap|Akt)_\d+: \S.*$)");
    const QStringList lines = QString(resource).replace("\r\n", "\n").split('\n');
    // True at the start and after each empty line: the next line must then be a version line, and
    // the lines after it change lines until the next empty one.
    bool expectVersion = true;
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            expectVersion = true;
            continue;
        }
        if (expectVersion) {
            EXPECT_TRUE(versionLine.match(line).hasMatch()) << line.toStdString();
            expectVersion = false;
        } else {
            EXPECT_TRUE(changeLine.match(line).hasMatch()) << line.toStdString();
        }
    }
    const std::vector<TVersionBlock> blocks = ParseVersionHistory(resource);
    ASSERT_GE(blocks.size(), 100u);
    EXPECT_EQ(blocks.front().Version, "17.22.128.0702");
    for (size_t i = 1; i < blocks.size(); ++i) {
        // The comparison is strict, so two neighbouring blocks with the same build time fail as
        // well.
        EXPECT_GT(blocks[i - 1].Built, blocks[i].Built) << "newest first, block " << i;
        EXPECT_FALSE(blocks[i].Changes.empty()) << i;
    }
}

} // namespace
