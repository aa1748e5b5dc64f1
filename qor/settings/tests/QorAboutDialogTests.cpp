// The tool's about dialog TdlgQorAboutDialog and its version history "VERINF".
#include "MainForm.h"
#include "MessageDlg.h"
#include "dQorAboutDialog.h"

#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVersionNumber>

#include <gtest/gtest.h>

namespace {

// Gives the raw bytes of the history resource. InitQorVersionInfo is called before the resource
// path is opened. If the open fails the result is empty, which is why tests check for content
// before they compare.
QByteArray VersionInfoBytes()
{
    InitQorVersionInfo();
    QFile file(QStringLiteral(":/VERINF"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// --- The dialog ----------------------------------------------------------------------------

TEST(QorAboutDialog, FormOverridesTheInheritedTexts)
{
    // Built directly, the dialog still holds the texts of its own form. The next test goes through
    // ICreateForm and finds the tool's history in the same box.
    TdlgQorAboutDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgQorAboutDialog"));
    EXPECT_EQ(dialog.meVersionInfo->toPlainText(), QStringLiteral("1.01.00\n- dinamičen link"));
    EXPECT_EQ(dialog.btnSearch->text(), QStringLiteral("Išči"));
    EXPECT_EQ(dialog.btnSearchPrev->text(), QStringLiteral("<"));
    EXPECT_EQ(dialog.btnSearchNext->text(), QStringLiteral(">"));
}

TEST(QorAboutDialog, ShowsTheToolsVersionHistory)
{
    TFormPtr<TdlgQorAboutDialog> dialog = ICreateForm<TdlgQorAboutDialog>(nullptr);
    const QString history = QString::fromUtf8(VersionInfoBytes());
    ASSERT_FALSE(history.isEmpty());
    // QPlainTextEdit hands its text back with plain LF line ends, so the CR LF pairs of the
    // resource are reduced first. The replacement works in place, hence the copy of the constant
    // string.
    EXPECT_EQ(dialog->meVersionInfo->toPlainText(), QString(history).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(dialog->meVersionInfo->toPlainText().startsWith(QStringLiteral("Version: 17.22.128.0702 (")));
}

TEST(QorAboutDialog, IsSixtyPixelsShorterThanTheInHouseOneWithACompactHeader)
{
    // Both forms are made the same way, so the height difference of 60 is that of the finished
    // dialogs and does not depend on the base form's actual height.
    TFormPtr<TdlgAboutCool> base = ICreateForm<TdlgAboutCool>(nullptr);
    TFormPtr<TdlgQorAboutDialog> dialog = ICreateForm<TdlgQorAboutDialog>(nullptr);
    EXPECT_EQ(dialog->height(), base->height() - 60);
    EXPECT_EQ(dialog->width(), base->width());
    // The header is compact only below 650 pixels, so the checks after this one make sense only if
    // it holds.
    ASSERT_LT(dialog->height(), 650);
    EXPECT_TRUE(dialog->HeaderCompact());
    EXPECT_EQ(dialog->lblProductName->font().pointSize(), 16);
    EXPECT_EQ(dialog->lblProductName->height(), 30);
    EXPECT_EQ(dialog->lblDescription->height(), 50);
    EXPECT_EQ(dialog->paHeader->height(), 130);
    // The base header is not limited to 130, which shows that the limit comes from the compact
    // header and is not inherited.
    EXPECT_NE(base->paHeader->maximumHeight(), 130);
}

TEST(QorAboutDialog, HistoryLinesFitTheWindowsWidth)
{
    TFormPtr<TdlgQorAboutDialog> dialog = ICreateForm<TdlgQorAboutDialog>(nullptr);
    // The viewport has its real width only after the dialog is laid out, so it is shown before
    // measuring.
    dialog->show();
    const QFontMetrics metrics(dialog->meVersionInfo->font());
    // The document keeps a margin on the left and on the right, so twice the margin is taken off
    // the viewport's width.
    const int room = dialog->meVersionInfo->viewport()->width() - 2 * int(dialog->meVersionInfo->document()->documentMargin());
    for (const QString& line : QString::fromUtf8(VersionInfoBytes()).split(QStringLiteral("\r\n")))
        EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
}

// The height before shortening, and whether the header must be compact afterwards.
struct THeightRow {
    const char* name;
    int before;
    bool compact;
};

TEST(QorAboutDialog, HeaderIsCompactOnlyUnder650Pixels)
{
    // The limit applies to the height after the 60 pixels are taken off: 709 - 60 = 649 is
    // compact, 710 - 60 = 650 no longer is.
    const THeightRow rows[] = {
        {"ends at 649", 709, true},
        {"ends at 650", 710, false},
        {"ends well above", 900, false},
    };
    for (const THeightRow& row : rows) {
        SCOPED_TRACE(row.name);
        TdlgQorAboutDialog dialog;
        TdlgAboutCool base;
        // The starting height must be set before MakeShorter, which works from the current height
        // and decides about the header in the same call.
        dialog.resize(560, row.before);
        dialog.MakeShorter();
        EXPECT_EQ(dialog.height(), row.before - 60);
        EXPECT_EQ(dialog.HeaderCompact(), row.compact);
        if (row.compact) {
            EXPECT_EQ(dialog.lblProductName->font().pointSize(), 16);
            EXPECT_EQ(dialog.paHeader->maximumHeight(), 130);
        } else {
            // The in-house header as it was.
            EXPECT_EQ(dialog.lblProductName->font(), base.lblProductName->font());
            EXPECT_EQ(dialog.paHeader->maximumHeight(), base.paHeader->maximumHeight());
            EXPECT_EQ(dialog.lblDescription->maximumHeight(), base.lblDescription->maximumHeight());
        }
    }
}

TEST(QorAboutDialog, TheAboutComponentShowsThisClass)
{
    TIAboutDialog component;
    // The component gets a function that creates the dialog, so it can show this class without
    // knowing it.
    component.SetDialogClass(&CreateQorAboutDialog);
    QString shownClass;
    int shownHeight = 0;
    // The guard's callback plays the user: it receives the form the component is about to run
    // modally, notes what is needed and ends it. The values are copied out because the form may be
    // gone once Execute returns.
    TModalRunnerGuard runner([&](TIDialogForm& form) {
        // The form arrives as a reference to its base class; the meta object gives the name of the
        // actual class.
        shownClass = QString::fromLatin1(form.metaObject()->className());
        shownHeight = form.height();
        form.done(mrOk);
    });
    EXPECT_EQ(component.Execute(nullptr), mrOk);
    EXPECT_EQ(shownClass, QStringLiteral("TdlgQorAboutDialog"));
    EXPECT_LT(shownHeight, 650);
}

// --- The version history ---------------------------------------------------------------------

TEST(QorVersionInfo, IsUtf8WithCrLfLineEnds)
{
    const QByteArray bytes = VersionInfoBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // The decoder remembers invalid sequences. QString::fromUtf8 would replace them without a
    // sign, so the encoding is checked here and not in the tests that only read the text.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    EXPECT_FALSE(decoder.hasError());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte order mark";
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Both directions are needed: an LF must follow a CR, and a CR must be followed by an LF. The
    // index checks keep the first and the last byte from reading outside the array.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    // Pure ASCII is valid UTF-8 as well, so at least one letter with a caron must be there to show
    // that the encoding was really used.
    EXPECT_TRUE(text.contains(QStringLiteral("č")) || text.contains(QStringLiteral("š")));
}

// One version block as the strict reader sees it. The changes are only counted; their text is
// checked while reading and then dropped.
struct TBlock {
    QVersionNumber version;
    QDateTime built;
    int changes = 0;
};

// Reads the history strictly: every line is a version line, a change line, or the one empty line
// between two blocks.
std::vector<TBlock> ReadBlocksStrictly(const QString& text, QStringList& errors)
{
    // Exactly four number groups and a date with time. The pattern checks digits only, so
    // 99.99.2026 10:00 passes here and is caught later as an invalid date.
    static const QRegularExpression versionLine(
        QStringLiteral(R"(^Version: (\d+\.\d+\.\d+\.\d+) \((\d{2}\.\d{2}\.\d{4} \d{2}:\d{2})\)$)"));
    // One blank, a dash, one blank, Nap_ or Akt_ with a number, a colon, one blank, and text that
    // does not begin with a blank.
    static const QRegularExpression changeLine(QStringLiteral(R"(^ - (Nap|Akt)_\d+: \S.*$)"));
    std::vector<TBlock> blocks;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The split leaves an empty piece behind the final CR LF. Left in, it would count as a blank
    // line and be reported as a wrong ending.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // after the final line end
    // The state of the reader: true at the start and after a blank line, when only a version line
    // may follow, and false inside a block.
    bool expectVersion = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (expectVersion) {
            const QRegularExpressionMatch m = versionLine.match(line);
            // Without a version line there is no block to which the next lines could belong, so
            // reading ends here. A second blank line in a row ends here too.
            if (!m.hasMatch()) {
                errors.append(QStringLiteral("line %1: not a version line: %2").arg(i + 1).arg(line));
                return blocks;
            }
            blocks.push_back({QVersionNumber::fromString(m.captured(1)),
                              QDateTime::fromString(m.captured(2), QStringLiteral("dd.MM.yyyy HH:mm")), 0});
            // A wrong date is reported but the block is kept, so the lines after it can still be
            // checked.
            if (!blocks.back().built.isValid())
                errors.append(QStringLiteral("line %1: no date").arg(i + 1));
            expectVersion = false;
        } else if (line.isEmpty()) {
            // There is a block to look at, since expectVersion becomes false only after one was
            // added.
            if (blocks.back().changes == 0)
                errors.append(QStringLiteral("line %1: a block without changes").arg(i + 1));
            expectVersion = true;
        } else if (changeLine.match(line).hasMatch()) {
            ++blocks.back().changes;
        } else {
            // A version line that follows a change line without a blank line between also ends up
            // here. Reading goes on, so several such faults are reported together.
            errors.append(QStringLiteral("line %1: not a change line: %2").arg(i + 1).arg(line));
        }
    }
    // True at the end only if no version line was read, as with an empty text, or if the last line
    // was blank.
    if (expectVersion)
        errors.append(QStringLiteral("the history ends with an empty line or is empty"));
    return blocks;
}

TEST(QorVersionInfo, BlocksInTheFormatNewestFirstEndingInTheCurrentVersion)
{
    const QString text = QString::fromUtf8(VersionInfoBytes());
    QStringList errors;
    const std::vector<TBlock> blocks = ReadBlocksStrictly(text, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_GE(blocks.size(), 2u);
    // As a number 0702 is 702; the leading zero can be checked only in the text, as the next line
    // does.
    EXPECT_EQ(blocks.front().version, QVersionNumber({17, 22, 128, 702}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Version: 17.22.128.0702 (")));
    // Neighbours are compared strictly, so two blocks with the same version or the same build time
    // fail as well.
    for (size_t i = 1; i < blocks.size(); ++i) {
        SCOPED_TRACE(blocks[i].version.toString().toStdString());
        EXPECT_GT(blocks[i - 1].version, blocks[i].version);
        EXPECT_GT(blocks[i - 1].built, blocks[i].built);
    }
    // The in-house about dialog reads the same blocks and changes.
    const std::vector<TVersionBlock> parsed = ParseVersionHistory(text);
    // The loop below uses one index for both lists, so it must not start if their sizes differ.
    ASSERT_EQ(parsed.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(QVersionNumber::fromString(parsed[i].Version), blocks[i].version);
        EXPECT_EQ(parsed[i].Built, blocks[i].built);
        EXPECT_EQ(int(parsed[i].Changes.size()), blocks[i].changes);
    }
    EXPECT_EQ(parsed.front().Version, QStringLiteral("17.22.128.0702"));
}

// The strict reader itself finds the faults it is there for.
struct TFormatRow {
    const char* name;
    const char* text;
    bool valid;
};

TEST(QorVersionInfo, StrictReaderCatchesFormatFaults)
{
    // Each faulty row breaks one rule. A three-part version, for example, fails as a version line,
    // while a second version line without a blank line before it fails as a change line.
    const TFormatRow rows[] = {
        {"two good blocks",
         "Version: 1.0.0.2 (02.01.2026 10:00)\r\n - Nap_1: a\r\n\r\nVersion: 1.0.0.1 (01.01.2026 09:00)\r\n - Akt_2: b\r\n",
         true},
        {"unknown change kind", "Version: 1.0.0.1 (01.01.2026 09:00)\r\n - Fix_2: b\r\n", false},
        {"missing blank before the change kind", "Version: 1.0.0.1 (01.01.2026 09:00)\r\n- Akt_2: b\r\n", false},
        {"three-part version", "Version: 1.0.1 (01.01.2026 09:00)\r\n - Akt_2: b\r\n", false},
        {"no blank line between blocks",
         "Version: 1.0.0.2 (02.01.2026 10:00)\r\n - Nap_1: a\r\nVersion: 1.0.0.1 (01.01.2026 09:00)\r\n - Akt_2: b\r\n",
         false},
        {"block without changes", "Version: 1.0.0.2 (02.01.2026 10:00)\r\n\r\nVersion: 1.0.0.1 (01.01.2026 09:00)\r\n - Akt_2: b\r\n",
         false},
        {"date without time", "Version: 1.0.0.1 (01.01.2026)\r\n - Akt_2: b\r\n", false},
    };
    for (const TFormatRow& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList errors;
        // Only the error list matters here; the blocks read so far are ignored.
        ReadBlocksStrictly(QString::fromUtf8(row.text), errors);
        EXPECT_EQ(errors.isEmpty(), row.valid) << errors.join(u'\n').toStdString();
    }
}

} // namespace
