// The report system's document: title, parameters and rows, slices reported
// as progress, cancelling, and the code chooser's delimited text.
#include "ChooseSifrant.h"
#include "ReportSystem.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {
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

QStringList RowOf(QTextTable* table, int row)
{
    QStringList cells;
    for (int col = 0; col < table->columns(); ++col) {
        QTextCursor cursor(table->document());
        cursor.setPosition(table->cellAt(row, col).firstPosition());
        cursor.setPosition(table->cellAt(row, col).lastPosition(), QTextCursor::KeepAnchor);
        cells << cursor.selectedText();
    }
    return cells;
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
    const QString text = ReportRender::PlainText(r, Rows(2));
    EXPECT_EQ(text, "Poskusno poročilo\n\nPoročilo:\nPoskusno poročilo\nObdobje:\n01.01.2025 - 31.01.2025\n"
                    "Enota:\n1007\nDodatno:\nx\n\nŠtevilo vrstic: 2\n\nŠifra\nNaziv\n0\nVrstica 0\n1\nVrstica 1\n");
}

TEST(ReportSystemTest, EmptyRowsAndNoRowsAtAll)
{
    TTestReport r;
    r.ReportTitle = "Prazno";
    TReportRows none;
    none.Columns = {"A"};
    EXPECT_EQ(ReportRender::PlainText(r, none).toStdString(), "Prazno\n\nPoročilo:\nPrazno\nDodatno:\n\n\nNi podatkov za izbrane parametre.");
    // A report that reads no data states only itself.
    EXPECT_EQ(ReportRender::PlainText(r, {}).toStdString(), "Prazno\n\nPoročilo:\nPrazno\nDodatno:\n\n\n");
}

TEST(ReportSystemTest, LongReportsReportProgressAndCanBeCancelled)
{
    TTestReport r;
    const TReportRows rows = Rows(1200);
    std::vector<int> seen;
    QTextDocument document;
    ReportRender::Build(document, r, rows, [&](int done, int total) {
        EXPECT_EQ(total, 1200);
        seen.push_back(done);
        return true;
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 500, 1000, 1200}));
    int calls = 0;
    EXPECT_THROW(ReportRender::Build(document, r, rows, [&](int, int) { return ++calls < 2; }), EReportCancelled);
    EXPECT_EQ(calls, 2);
}

TEST(ReportSystemTest, LongReportsSplitIntoTablesThatKeepEveryRowInOrder)
{
    struct TCase {
        const char* Name;
        int Rows;
        int Tables;
    };
    const TCase cases[] = {
        {"one row", 1, 1},
        {"one short of a table", ReportRender::cRowsPerTable - 1, 1},
        {"a full table", ReportRender::cRowsPerTable, 1},
        {"one row over", ReportRender::cRowsPerTable + 1, 2},
        {"many tables", 1000, (1000 + ReportRender::cRowsPerTable - 1) / ReportRender::cRowsPerTable},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TTestReport r;
        r.ReportTitle = "Dolgo";
        const TReportRows rows = Rows(t.Rows);
        QTextDocument document;
        ReportRender::Build(document, r, rows);
        std::vector<QStringList> seen;
        int tables = 0;
        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        // The first table holds the parameters.
        for (int f = 1; f < frames.size(); ++f) {
            auto* table = qobject_cast<QTextTable*>(frames[f]);
            ASSERT_NE(table, nullptr);
            ++tables;
            EXPECT_EQ(table->format().headerRowCount(), 1);
            EXPECT_EQ(RowOf(table, 0), rows.Columns);
            EXPECT_LE(table->rows() - 1, ReportRender::cRowsPerTable);
            for (int row = 1; row < table->rows(); ++row)
                seen.push_back(RowOf(table, row));
        }
        EXPECT_EQ(tables, t.Tables);
        EXPECT_EQ(seen, rows.Rows);
        // The plain text reads as one table with the header once.
        QString expected = QString("Dolgo\n\nPoročilo:\nDolgo\nDodatno:\n\n\nŠtevilo vrstic: %1\n\nŠifra\nNaziv\n").arg(t.Rows);
        for (int i = 0; i < t.Rows; ++i)
            expected += QString("%1\nVrstica %1\n").arg(i);
        EXPECT_EQ(ReportRender::PlainText(r, rows).toStdString(), expected.toStdString());
    }
}

TEST(ReportSystemTest, SavesAPdfFile)
{
    TTestReport r;
    r.ReportTitle = "PDF";
    QTextDocument document;
    ReportRender::Build(document, r, Rows(30));
    QTemporaryDir dir;
    EXPECT_TRUE(ReportRender::SavePdf(document, dir.filePath("a.pdf")));
    EXPECT_FALSE(ReportRender::SavePdf(document, dir.filePath("no/such/folder/a.pdf")));
}

TEST(ChooseSifrantTest, KeepsEachCodeOnceInOrderOrSorted)
{
    TfrChooseSifrant chooser;
    EXPECT_TRUE(chooser.AddCode("K2"));
    EXPECT_TRUE(chooser.AddCode(" K 1 "));
    EXPECT_FALSE(chooser.AddCode("K2"));
    EXPECT_FALSE(chooser.AddCode("  "));
    EXPECT_EQ(chooser.ChosenCodes(), (QStringList{"K2", "K 1"}));
    EXPECT_EQ(chooser.DelimitedText(), "K2,\"K 1\"");
    chooser.Delimiter = ';';
    EXPECT_EQ(chooser.DelimitedText(), "K2;\"K 1\"");
    chooser.Clear();
    chooser.aiSorted = true;
    chooser.AddCode("Z");
    chooser.AddCode("A");
    EXPECT_EQ(chooser.ChosenCodes(), (QStringList{"A", "Z"}));
    chooser.List()->setCurrentRow(0);
    chooser.RemoveSelected();
    EXPECT_EQ(chooser.ChosenCodes(), QStringList{"Z"});
}
