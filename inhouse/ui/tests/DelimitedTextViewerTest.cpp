/*
 * Checks an editor frame that must return loaded text character for character although the Qt text
 * widget stores lines its own way, and the functions that split and join delimited text. The frame
 * tests load text with SetEditableText, act on the inner editor with simulated keys and read the
 * result with GetProperEnteredText. The delimited view is a second presentation of the same text,
 * so switching to it and back must not alter that text.
 */
#include "ControlsFixtures.h"
#include "DelimitedTextViewer.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DelimitedTextViewer, TextComesBackExactly)
{
    // A QTextDocument holds blocks, not line break characters, and its plain text turns U+2028
    // into a line feed and a non-breaking space into a blank. Returning the editor's plain text
    // would therefore fail several of these cases.
    struct TCase {
        const char* name;
        QString text;
    } cases[] = {
        {"Empty", ""},
        {"OneLine", "vrednost"},
        {"CrLf", "prva\r\ndruga\r\ntretja"},
        {"TrailingCrLf", "prva\r\n"},
        {"OnlyBreaks", "\r\n\r\n\r\n"},
        {"LoneLf", "prva\ndruga"},
        {"LoneCr", "prva\rdruga"},
        {"Mixed", "a\r\nb\nc\rd\r\n\ne"},
        {"Tabs", "\tstolpec\tdrugi\t"},
        {"TrailingBlanks", "besedilo   \r\n  zamik  "},
        {"SlovenianLetters", QString::fromUtf8("Čebelar Šime žge đuveč\r\nČŠŽĆĐ")},
        {"NonBreakingSpace", QString::fromUtf8("a\u00A0b")},
        {"LineSeparator", QString::fromUtf8("a\u2028b")},
        {"Emoji", QString::fromUtf8("😀\r\n😀")},
        {"Long", QString("0123456789").repeated(10000)},
        {"LongLines", QString("vrstica z besedilom\r\n").repeated(5000)},
    };
    // One frame serves all cases, so each load must also replace whatever line breaks were
    // remembered for the text before it.
    TfrDelimitedTextViewer frame;
    for (const TCase& c : cases) {
        frame.SetEditableText(c.text);
        EXPECT_EQ(frame.GetProperEnteredText(), c.text) << c.name;
        EXPECT_FALSE(frame.IsModified()) << c.name;
    }
    EXPECT_EQ(QString("0123456789").repeated(10000).size(), 100000);
}

TEST(DelimitedTextViewer, NewLinesTakeTheTextsLineBreak)
{
    struct TCase {
        const char* name;
        QString loaded;
        // Breaks already in the text stay as they are. Text without one gets CRLF for the new
        // line, and so does the mixed case here.
        QString expected;  // after typing Enter and "x" at the end
    } cases[] = {
        {"CrLfText", "a\r\nb", "a\r\nb\r\nx"},
        {"EmptyText", "", "\r\nx"},
        {"OneLine", "a", "a\r\nx"},
        {"LfText", "a\nb", "a\nb\nx"},
        {"MixedText", "a\nb\r\nc", "a\nb\r\nc\r\nx"},
    };
    TfrDelimitedTextViewer frame;
    for (const TCase& c : cases) {
        frame.SetEditableText(c.loaded);
        frame.Editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(frame.Editor(), Qt::Key_Return);
        TypeText(frame.Editor(), "x");
        EXPECT_EQ(frame.GetProperEnteredText(), c.expected) << c.name;
        EXPECT_TRUE(frame.IsModified()) << c.name;
    }
}

TEST(DelimitedTextViewer, CtrlASelectsAllAndIsConsumed)
{
    TfrDelimitedTextViewer frame;
    std::vector<int> keys;
    frame.OnKeyDown = [&](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Control)  // the modifier's own press reaches the program too
            keys.push_back(key);
    };
    frame.SetEditableText("prva\r\ndruga");
    QTest::keyClick(frame.Editor(), Qt::Key_A, Qt::ControlModifier);
    // Qt marks a line boundary in selected text with U+2029, not with a line feed.
    EXPECT_EQ(frame.Editor()->textCursor().selectedText(), QString("prva") + QChar::ParagraphSeparator + "druga");
    EXPECT_TRUE(keys.empty());
    QTest::keyClick(frame.Editor(), Qt::Key_B);  // the program still sees the other keys
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], int(Qt::Key_B));
    EXPECT_EQ(frame.GetProperEnteredText(), "b");  // typing replaced the selection

    // The handler called directly, as the program's memo handling does.
    struct TCase {
        const char* name;
        int key;
        Qt::KeyboardModifiers shift;
        // What the handler leaves in key, which it takes by reference: 0 when consumed, the same
        // key when not. Ctrl must be the only modifier, so Ctrl+Shift+A passes through.
        int after;
    } cases[] = {
        {"CtrlA", Qt::Key_A, Qt::ControlModifier, 0},
        {"PlainA", Qt::Key_A, Qt::NoModifier, Qt::Key_A},
        {"CtrlShiftA", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A},
        {"CtrlB", Qt::Key_B, Qt::ControlModifier, Qt::Key_B},
    };
    for (const TCase& c : cases) {
        int key = c.key;
        frame.DoMeParamValueKeyDown(frame.Editor(), key, c.shift);
        EXPECT_EQ(key, c.after) << c.name;
    }
}

TEST(DelimitedTextViewer, ReadOnlyAndFontSize)
{
    TfrDelimitedTextViewer frame;
    frame.SetEditableText("ne spreminjaj");
    frame.SetReadOnly(true);
    TypeText(frame.Editor(), "x");
    EXPECT_EQ(frame.GetProperEnteredText(), "ne spreminjaj");
    frame.SetReadOnly(false);
    frame.SetStartFontSize(14);
    EXPECT_EQ(frame.Editor()->font().pointSize(), 14);
    frame.SetStartFontSize(0);  // not a size: ignored
    EXPECT_EQ(frame.Editor()->font().pointSize(), 14);
}

TEST(DelimitedText, SplitAndJoin)
{
    struct TCase {
        const char* name;
        QString text;
        QChar delimiter;
        QStringList items;
    } cases[] = {
        {"Empty", "", u',', {}},
        {"One", "A", u',', {"A"}},
        {"Several", "A,B,C", u',', {"A", "B", "C"}},
        {"EmptyItems", ",B,", u',', {"", "B", ""}},
        {"QuotedDelimiter", "\"A,B\",C", u',', {"A,B", "C"}},
        {"QuotedBlank", "\"A B\",C", u',', {"A B", "C"}},
        {"DoubledQuote", "\"say \"\"hi\"\"\",x", u',', {"say \"hi\"", "x"}},
        {"Semicolon", "a;b,c", u';', {"a", "b,c"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(DelimitedTextToList(c.text, c.delimiter), c.items) << c.name;
        if (!c.items.isEmpty()) {
            // Items are compared, not text, so joining may quote differently from the original
            // string.
            EXPECT_EQ(DelimitedTextToList(ListToDelimitedText(c.items, c.delimiter), c.delimiter), c.items) << c.name;
        }
    }
    // A blank, the delimiter or a quote inside an item makes the join put quotes round it, and an
    // inner quote is doubled.
    EXPECT_EQ(ListToDelimitedText({"A", "B C", "D,E", "F\"G"}), "A,\"B C\",\"D,E\",\"F\"\"G\"");
}

TEST(DelimitedTextViewer, DelimitedViewListsTheItems)
{
    TfrDelimitedTextViewer frame;
    frame.SetEditableText("001,\"A B\",003");
    frame.SetDelimitedView(true);
    EXPECT_TRUE(frame.DelimitedView());
    // The list is found by its object name, so renaming the widget breaks this test.
    auto* list = frame.findChild<QListWidget*>("lbItems");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "A B");
    // A new delimiter splits the text again at once. The text contains no semicolon, so the list
    // shrinks from three items to one.
    frame.SetDelimiter(u';');
    EXPECT_EQ(list->count(), 1);
    frame.SetDelimitedView(false);
    EXPECT_FALSE(frame.DelimitedView());
    EXPECT_EQ(frame.GetProperEnteredText(), "001,\"A B\",003");
}

} // namespace
