// Sorting a list by its precomputed keys gives the order of comparing the
// texts themselves: through a run of title clicks (each sort reuses what the
// ones before it computed), after edited rows and after added rows.
#include "BoList.h"
#include "BusinessObjects.h"
#include "SlovenianCollation.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Few words, so that many rows tie in a column and the later keys decide.
const QStringList& Words()
{
    static const QStringList words = {U("ana"), U("Ana"), U("čas"), U("Čas"), U("cesta"), U(""),
                                      U("zebra"), U("Žaba"), U("šola"), U("sova"), U("10"), U("9")};
    return words;
}

const char* const cTextFields[] = {"CLASS007", "ATTR_007", "DEPEN007", "DESC_007", "USER_IPL"};

// The fields of each row by its code, as the reference order reads them.
using TRows = std::map<qint64, std::map<QString, QString>>;

class ListSort : public ::testing::Test {
protected:
    void SetUp() override
    {
        FList = std::make_unique<TPlBoList>(TboParamDefinition::Info(), nullptr);
        for (int r = 0; r < 400; ++r) {
            QString* cells = FList->AppendRow();
            // Codes against the row order, so that the row number decides nothing.
            cells[FList->FieldIndex("SIFRA007")] = QString::number(5000 - 7 * r);
            for (const char* f : cTextFields)
                cells[FList->FieldIndex(f)] = RandomWord();
        }
        FList->FinishLoading("CLASS007,ATTR_007");
    }
    void TearDown() override
    {
        FList.reset();
        for (TboParamDefinition* d : FAdded)
            d->ReleaseBy(this);
    }
    QString RandomWord() { return Words()[FRandom.bounded(int(Words().size()))]; }

    TRows Snapshot() const
    {
        TRows rows;
        for (int i = 0; i < FList->UnfilteredCount(); ++i) {
            auto& fields = rows[FList->UnfilteredCellText(i, FList->FieldIndex("SIFRA007")).toLongLong()];
            for (const char* f : cTextFields)
                fields[f] = FList->UnfilteredCellText(i, FList->FieldIndex(f));
        }
        return rows;
    }

    // The codes in the order the texts themselves give: each key in turn,
    // then the code.
    static std::vector<qint64> Expected(const TRows& rows, const QString& order)
    {
        std::vector<std::pair<QString, bool>> keys;
        for (QString k : order.split(',')) {
            k = k.trimmed();
            const bool descending = k.startsWith('-');
            keys.emplace_back(descending ? k.mid(1) : k, descending);
        }
        std::vector<qint64> codes;
        for (const auto& [code, fields] : rows)
            codes.push_back(code);
        std::sort(codes.begin(), codes.end(), [&](qint64 a, qint64 b) {
            for (const auto& [field, descending] : keys) {
                const int c = field == "SIFRA007" ? (a < b ? -1 : (a > b ? 1 : 0))
                                                  : Slovenian::Compare(rows.at(a).at(field), rows.at(b).at(field));
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return a < b;
        });
        return codes;
    }

    std::vector<qint64> Shown() const
    {
        std::vector<qint64> codes;
        for (int i = 0; i < FList->Count(); ++i)
            codes.push_back(FList->CellText(i, FList->FieldIndex("SIFRA007")).toLongLong());
        return codes;
    }

    std::unique_ptr<TPlBoList> FList;
    std::vector<TboParamDefinition*> FAdded;
    QRandomGenerator FRandom{20261216};
};

TEST_F(ListSort, KeysGiveTheTextOrderThroughClicksEditsAndNewRows)
{
    enum class TStep { Sort, EditRows, AddRow };
    struct TCase {
        const char* name;
        TStep step;
        const char* order;
    } cases[] = {
        {"ReadOrder", TStep::Sort, "CLASS007,ATTR_007"},
        {"NewLeadingColumn", TStep::Sort, "DESC_007,CLASS007,ATTR_007"},
        {"SameColumnDescending", TStep::Sort, "-DESC_007,CLASS007,ATTR_007"},
        {"BackToAscending", TStep::Sort, "DESC_007,CLASS007,ATTR_007"},
        {"EarlierLeadAsLaterKey", TStep::Sort, "ATTR_007,DESC_007,CLASS007"},
        {"DescendingLeadThenAscending", TStep::Sort, "-USER_IPL,DESC_007"},
        {"DescendingRankedLeadAgain", TStep::Sort, "-USER_IPL,-ATTR_007"},
        {"Numbers", TStep::Sort, "-SIFRA007"},
        {"EditsOfShownRows", TStep::EditRows, nullptr},
        {"EditedLeadingColumn", TStep::Sort, "DESC_007,CLASS007"},
        {"EditedLaterKeys", TStep::Sort, "DEPEN007,-USER_IPL,ATTR_007"},
        {"EditedColumnLeadsDescending", TStep::Sort, "-CLASS007,DESC_007"},
        {"AddedRows", TStep::AddRow, nullptr},
        {"AddedRowInRankedColumn", TStep::Sort, "DESC_007,CLASS007"},
        {"AddedRowDescending", TStep::Sort, "-DESC_007,-ATTR_007"},
        {"AddedRowOtherKeys", TStep::Sort, "USER_IPL,DEPEN007,CLASS007"},
    };
    for (const TCase& c : cases) {
        if (c.step == TStep::EditRows) {
            // Edits in the rows' objects: some keep their text, most change it.
            for (int i = 0; i < 60; ++i) {
                TplPerObject* o = FList->Get(int(FRandom.bounded(FList->Count())));
                o->SetFieldText(cTextFields[FRandom.bounded(5)], RandomWord());
            }
            continue;
        }
        if (c.step == TStep::AddRow) {
            for (int i = 0; i < 25; ++i) {
                auto* d = new TboParamDefinition(nullptr);
                d->AddHolder(this);
                d->SetLoadedField(d->FieldIndex("SIFRA007"), QString::number(9000 + i));
                for (const char* f : cTextFields)
                    d->SetLoadedField(d->FieldIndex(f), RandomWord());
                FList->Add(d);
                FAdded.push_back(d);
            }
            continue;
        }
        FList->OrderBy(c.order);
        EXPECT_EQ(Shown(), Expected(Snapshot(), c.order)) << c.name;
    }
}

// A deleted row leaves the others' order alone; an object edited back to its
// old text sorts where it was.
TEST_F(ListSort, DeletedRowsAndUnchangedTexts)
{
    FList->OrderBy("DESC_007,CLASS007");
    std::vector<qint64> before = Shown();
    FList->DeleteAt(3);
    before.erase(before.begin() + 3);
    FList->OrderBy("-DESC_007,CLASS007");
    FList->OrderBy("DESC_007,CLASS007");
    EXPECT_EQ(Shown(), before);

    TplPerObject* o = FList->Get(10);
    const QString text = o->GetFieldText("DESC_007");
    o->SetFieldText("DESC_007", U("žžž"));
    FList->OrderBy("DESC_007,CLASS007");
    EXPECT_EQ(FList->CellText(FList->Count() - 1, FList->FieldIndex("DESC_007")), U("žžž"));
    o->SetFieldText("DESC_007", text);
    FList->OrderBy("-DESC_007,CLASS007");
    FList->OrderBy("DESC_007,CLASS007");
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Shown(), Expected(Snapshot(), "DESC_007,CLASS007"));
}

// The distinct texts of a column, in the order the rows first show them,
// follow the list's order and its edited, added and removed rows.
TEST_F(ListSort, DistinctTextsInTheOrderRowsFirstShowThem)
{
    auto expected = [&](const char* field) {
        QStringList texts;
        for (int i = 0; i < FList->UnfilteredCount(); ++i) {
            const QString text = FList->UnfilteredCellText(i, FList->FieldIndex(field));
            if (!texts.contains(text))
                texts << text;
        }
        return texts;
    };
    struct TCase {
        const char* name;
        const char* order;  // sorted by it first
        int editRow;        // -1: none; else this shown row's CLASS007 becomes a new text
        int deleteRow;      // -1: none
        const char* field;
    } cases[] = {
        {"ReadOrder", "CLASS007,ATTR_007", -1, -1, "CLASS007"},
        {"OtherOrder", "-DESC_007,SIFRA007", -1, -1, "CLASS007"},
        {"ColumnNotSortedYet", "-DESC_007,SIFRA007", -1, -1, "APP__007"},
        {"EditedToANewText", "-DESC_007,SIFRA007", 5, -1, "CLASS007"},
        {"RemovedRow", "USER_IPL", -1, 0, "CLASS007"},
        {"Numbers", "USER_IPL", -1, -1, "SIFRA007"},
    };
    for (const TCase& c : cases) {
        FList->OrderBy(c.order);
        if (c.editRow >= 0)
            FList->Get(c.editRow)->SetFieldText("CLASS007", U("NOVI RAZRED"));
        if (c.deleteRow >= 0)
            FList->DeleteAt(c.deleteRow);
        const int column = FList->FieldIndex(c.field);
        EXPECT_EQ(FList->DistinctTexts(column), expected(c.field)) << c.name;
    }
    EXPECT_TRUE(FList->DistinctTexts(-1).isEmpty());
}

} // namespace
