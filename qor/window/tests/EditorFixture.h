#pragma once
// The main window on the demo database with parameters of a test's own
// (inserted as another workstation would), the answers a test gives to the
// questions, and the stored rows read back.
#include "ListPageFixture.h"

#include "Brokers.h"
#include "DataSets.h"
#include "DatabaseProvider.h"
#include "DefinitionEditor.h"
#include "MessageDlg.h"
#include "ValueEditor.h"

#include <QListWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <deque>

class EditorWindowTest : public ListPageTest {
protected:
    struct TValueRow {
        const char* Mask = "0000";
        const char* User = "";
        const char* Type = "";
        const char* Organisation = "";
        const char* Station = "";
        const char* App = "";
        QString Text = QStringLiteral("vrednost");
    };

    void TearDown() override
    {
        FAnswers.reset();
        FOther.reset();
        ListPageTest::TearDown();
    }

    // A connection of its own to the window's database, as another
    // workstation has; opened on first use.
    TplDatabaseProvider& Other()
    {
        if (!FOther)
            FOther = Database().Connect();
        return *FOther;
    }

    // A definition with its values, stored before the list is read again;
    // the definition list's cursor goes to it. Returns its SIFRA007; the
    // values' SIFRA107 go to `valueKeys`.
    qint64 AddDefinition(const QString& attribute, const QString& mask, const std::vector<TValueRow>& values,
                         std::vector<qint64>* valueKeys = nullptr, const QString& cls = "TEST.UREJANJE")
    {
        TbpParamDefinition definitions(Provider());
        TbpParamValue valueBroker(Provider());
        TboParamDefinition* definition = definitions.NewObject(this);
        definition->SetFieldText("CLASS007", cls);
        definition->SetFieldText("ATTR_007", attribute);
        definition->SetFieldText("DEPEN007", mask);
        definition->SetFieldText("DESC_007", "Preizkusni parameter");
        definition->SetFieldText("APP__007", "NUV");
        definition->SaveData();
        const qint64 key = definition->Key();
        for (const TValueRow& row : values) {
            TboParamValue* value = valueBroker.NewObject(this, *definition);
            value->SetFieldText("DEPEN107", row.Mask);
            value->SetFieldText("USERDEF1", row.User);
            value->SetFieldText("TIP__X31", row.Type);
            value->SetFieldText("SIFRAX31", row.Organisation);
            value->SetFieldText("WKSID107", row.Station);
            value->SetFieldText("APP__007", row.App);
            value->SetParamValue(row.Text);
            value->SaveData();
            if (valueKeys)
                valueKeys->push_back(value->Key());
            value->ReleaseBy(this);
        }
        definition->ReleaseBy(this);
        ShowDefinition(key);
        return key;
    }

    // The definition list read again with its cursor on the definition.
    void ShowDefinition(qint64 key)
    {
        W().RefreshDefinitionList();
        ASSERT_TRUE(Definitions().GetDataSet()->Locate("SIFRA007", QString::number(key))) << key;
        W().dsParamDefinitionListDataChange(nullptr);
    }

    // The stored columns of a row, "|"-joined ("" for null), or "" when there is no row.
    QString StoredRow(const char* table, const char* keyField, qint64 key)
    {
        QString row;
        Provider().Execute(QString("select * from osys.%1 where %2 = :K").arg(table, keyField), {{":K", key}},
                           [&](const QSqlQuery& q) {
                               QStringList cells;
                               for (int i = 0; i < q.record().count(); ++i)
                                   cells << q.value(i).toString();
                               row = cells.join('|');
                           });
        return row;
    }

    QString Stored(const char* table, const char* keyField, qint64 key, const char* field)
    {
        QString text;
        Provider().Execute(QString("select %1 from osys.%2 where %3 = :K").arg(field, table, keyField), {{":K", key}},
                           [&](const QSqlQuery& q) { text = q.value(0).toString(); });
        return text;
    }

    QString StoredValue(qint64 key, const char* field) { return Stored("PR107PAR", "SIFRA107", key, field); }
    QString StoredDefinition(qint64 key, const char* field) { return Stored("KA007PAR", "SIFRA007", key, field); }

    int ActiveValuesOf(qint64 definitionKey)
    {
        int count = 0;
        Provider().Execute("select count(*) from osys.PR107PAR where SIFRA007 = :K and STAT_107 = '1'",
                           {{":K", definitionKey}}, [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
        return count;
    }

    // The questions are answered in turn with these results (then with their
    // default buttons); every message is recorded.
    void Answer(std::vector<int> answers)
    {
        FAnswers.reset();
        FQueue.assign(answers.begin(), answers.end());
        FAsked.clear();
        FAnswers = std::make_unique<TMessageResponderGuard>([this](const TMessageRequest& request) {
            FAsked.push_back(request);
            if (request.Type == mtConfirmation && !FQueue.empty()) {
                const int answer = FQueue.front();
                FQueue.pop_front();
                return answer;
            }
            return ModalResultOf(request.EffectiveDefault());
        });
    }
    const std::vector<TMessageRequest>& Asked() const { return FAsked; }
    // The texts of the error messages shown.
    QStringList Errors() const
    {
        QStringList texts;
        for (const TMessageRequest& request : FAsked)
            if (request.Type == mtError)
                texts << request.Message;
        return texts;
    }
    QStringList AskedTexts() const
    {
        QStringList texts;
        for (const TMessageRequest& request : FAsked)
            texts << request.Message;
        return texts;
    }

    TDefinitionEditor& DefEditor() { return W().DefinitionEditor(); }
    TValueEditor& ValEditor() { return W().ValueEditor(); }
    QWidget* ActivePage() { return W().pcParameters->currentWidget(); }

    // Clicks an item of a checklist (its check box toggles).
    static void Toggle(QListWidget* list, int item)
    {
        QListWidgetItem* entry = list->item(item);
        entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    static QString Checks(QListWidget* list)
    {
        QString mask;
        for (int i = 0; i < list->count(); ++i)
            mask += list->item(i)->checkState() == Qt::Checked ? '1' : '0';
        return mask;
    }

    // Types into a line edit as a user would (replacing its text).
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Makes every update of one value fail in the database, as a broken
    // connection or a constraint would; the statement text is the engine's.
    void BreakUpdatesOf(qint64 valueKey)
    {
        if (GetParam() == TDbEngine::SQLite) {
            Provider().Execute(QString("create trigger osys.TR_PREIZKUS before update on PR107PAR\n"
                                       "when new.SIFRA107 = %1 begin select raise(abort, 'preizkus napake'); end")
                                   .arg(valueKey));
        } else {
            Provider().Execute("create or replace function osys.PREIZKUS_NAPAKE() returns trigger language plpgsql as\n"
                               "'begin raise exception ''preizkus napake''; end'");
            Provider().Execute(QString("create trigger TR_PREIZKUS before update on osys.PR107PAR for each row\n"
                                       "when (new.SIFRA107 = %1) execute function osys.PREIZKUS_NAPAKE()")
                                   .arg(valueKey));
        }
    }
    void MendUpdates()
    {
        if (GetParam() == TDbEngine::SQLite)
            Provider().Execute("drop trigger osys.TR_PREIZKUS");
        else
            Provider().Execute("drop trigger TR_PREIZKUS on osys.PR107PAR");
    }

    // The value row of the value list with that code, or -1.
    int ValueRow(qint64 key)
    {
        const QStringList codes = Column(Values(), "SIFRA107");
        return int(codes.indexOf(QString::number(key)));
    }

private:
    std::unique_ptr<TMessageResponderGuard> FAnswers;
    std::unique_ptr<TplDatabaseProvider> FOther;
    std::deque<int> FQueue;
    std::vector<TMessageRequest> FAsked;
};
