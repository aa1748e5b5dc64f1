// The report system's plain text: title, parameters and rows; and the code
// chooser's delimited text.
#include "ChooseSifrant.h"
#include "ReportSystem.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {
// Adds one parameter line of its own through AddParameterLines. It comes after the standard ones,
// and with an empty sExtra it still gives its label and an empty line.
class TTestReport : public TICommonReportSystem {
public:
    const char* ClassName() const override { return "TTestReport"; }
    QString sExtra;

protected:
    void AddParameterLines(std::vector<std::pair<QString, QString>>& lines) const override
    {
        lines.emplace_back("Dodatno", sExtra);
    }
};

TReportRows Rows(int count)
{
    TReportRows rows;
    rows.Columns = {"Šifra", "Naziv"};
    for (int i = 0; i < count; ++i)
        rows.Rows.push_back({QString::number(i), QString("Vrstica %1").arg(i)});
    return rows;
}

} // namespace

TEST(ReportSystemTest, DocumentHoldsTitleParametersAndRows)
{
    TTestReport r;
    r.ReportTitle = "Poskusno poročilo";
    r.ReportKey = 1234;
    r.ReportVariant = 2;
    r.DateFrom = "01.01.2025";
    r.DateTo = "31.01.2025";
    r.UnitCode = "1007";
    r.sExtra = "x";
    // Each label and each value takes a line of its own, and the cells follow row by row. The key
    // and variant are set above but have no place in the text.
    const QString text = ReportRender::PlainText(r, Rows(2));
    EXPECT_EQ(text, "Poskusno poročilo\n\nPoročilo:\nPoskusno poročilo\nObdobje:\n01.01.2025 - 31.01.2025\n"
                    "Enota:\n1007\nDodatno:\nx\n\nŠtevilo vrstic: 2\n\nŠifra\nNaziv\n0\nVrstica 0\n1\nVrstica 1\n");
}

TEST(ReportSystemTest, EmptyRowsAndNoRowsAtAll)
{
    TTestReport r;
    r.ReportTitle = "Prazno";
    // Columns without rows mean that data was read and none was found, which gives the "Ni
    // podatkov" message. Rows without columns, as in the second call, give no message. The empty
    // period and unit leave out their lines in both.
    TReportRows none;
    none.Columns = {"A"};
    EXPECT_EQ(ReportRender::PlainText(r, none).toStdString(), "Prazno\n\nPoročilo:\nPrazno\nDodatno:\n\n\nNi podatkov za izbrane parametre.");
    // A report that reads no data states only itself.
    EXPECT_EQ(ReportRender::PlainText(r, {}).toStdString(), "Prazno\n\nPoročilo:\nPrazno\nDodatno:\n\n\n");
}

TEST(ReportSystemTest, PlainTextGivesLineBreaksAsNewLinesAndEveryCellWhole)
{
    struct TCase {
        const char* Name;
        QString Cell;
        QString Line;
    };
    const QString longText = QString("dolgo besedilo ").repeated(200);
    const TCase cases[] = {
        {"plain", "abc", "abc\n"},
        {"empty", "", "\n"},
        {"line feed", "a\nb", "a\nb\n"},
        {"carriage return and line feed", "a\r\nb", "a\nb\n"},
        {"carriage return", "a\rb", "a\nb\n"},
        {"line and paragraph separators", QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c", "a\nb\nc\n"},
        {"no-break space", QString("a") + QChar(0x00a0) + "b", "a b\n"},
        {"a very long text", longText, longText + "\n"},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TTestReport r;
        r.ReportTitle = "T";
        TReportRows rows;
        rows.Columns = {"A", "B"};
        // The row has one cell for two columns, so the expected text ends with an extra line break
        // for the empty second cell.
        rows.Rows.push_back({t.Cell});  // a short row: the missing cell is empty
        const QString head = "T\n\nPoročilo:\nT\nDodatno:\n\n\nŠtevilo vrstic: 1\n\nA\nB\n";
        EXPECT_EQ(ReportRender::PlainText(r, rows).toStdString(), (head + t.Line + "\n").toStdString());
    }
}

TEST(ChooseSifrantTest, KeepsEachCodeOnceInOrderOrSorted)
{
    // AddCode trims the code and returns false for a blank or a repeated one. " K 1 " is kept as
    // "K 1", and its inner blank is why it is quoted in the delimited text.
    TfrChooseSifrant chooser;
    EXPECT_TRUE(chooser.AddCode("K2"));
    EXPECT_TRUE(chooser.AddCode(" K 1 "));
    EXPECT_FALSE(chooser.AddCode("K2"));
    EXPECT_FALSE(chooser.AddCode("  "));
    EXPECT_EQ(chooser.ChosenCodes(), (QStringList{"K2", "K 1"}));
    EXPECT_EQ(chooser.DelimitedText(), "K2,\"K 1\"");
    // The delimiter is applied when the text is built, so changing it affects codes added earlier.
    chooser.Delimiter = ';';
    EXPECT_EQ(chooser.DelimitedText(), "K2;\"K 1\"");
    chooser.Clear();
    chooser.aiSorted = true;
    chooser.AddCode("Z");
    chooser.AddCode("A");
    EXPECT_EQ(chooser.ChosenCodes(), (QStringList{"A", "Z"}));
    // RemoveSelected works on the list's selection, so a row is made current first; row 0 is "A"
    // in sorted order.
    chooser.List()->setCurrentRow(0);
    chooser.RemoveSelected();
    EXPECT_EQ(chooser.ChosenCodes(), QStringList{"Z"});
}
