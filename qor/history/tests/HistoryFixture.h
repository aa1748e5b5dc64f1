/*
 * Prepares the database and login for a history test and gives it short helpers to write, change,
 * delete and read rows. Writes go through brokers and business objects, so a save also leaves the
 * history entries that History reads back, under the user last given to SetUser. The helpers
 * exchange keys rather than objects: an object is fetched with the fixture as its holder and
 * released before the helper returns.
 */
#pragma once
// A database with the schema and a logged-in administrator, and a parameter
// whose definition and values are written through the business objects.
#include "Brokers.h"
#include "ChangeHistory.h"
#include "Login.h"
#include "Schema.h"
#include "TestDatabases.h"

#include <QSqlQuery>
#include <ostream>

// Cut to 60 characters so that a failed comparison of very long texts stays readable.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.left(60).toStdString() << '"'; }

class THistoryTest : public TEngineTest {
protected:
    void SetUp() override
    {
        TEngineTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked here
        // before the database is used.
        if (IsSkipped())
            return;
        Schema::Ensure(P());
        SetUser("ADMIN");
    }
    void TearDown() override
    {
        // The login is set through static calls and would outlive the fixture. gtest runs TearDown
        // after a skipped SetUp too.
        Login::Logout();
        TEngineTest::TearDown();
    }
    static void SetUser(const QString& name)
    {
        TLoginRecord login;
        login.UserName = name;
        login.LoggedIn = true;
        Login::SetCurrent(login);
    }

    // A definition saved through its business object; returns its key.
    qint64 NewDefinition(const QString& attribute, const QString& description)
    {
        TbpParamDefinition broker(P());
        TplPerObject* d = broker.NewObject(this);
        d->SetFieldText("CLASS007", "NUV.ZGODOVINA");
        d->SetFieldText("ATTR_007", attribute);
        // This mask admits values with masks such as 0000 and 0010; a definition lowered to 0000
        // refuses 0010.
        d->SetFieldText("DEPEN007", "1111");
        d->SetFieldText("DESC_007", description);
        d->SaveData();
        const qint64 key = d->Key();
        d->ReleaseBy(this);
        return key;
    }
    qint64 NewValue(qint64 definition, const QString& mask, const QString& station, const QString& text)
    {
        TbpParamDefinition definitions(P());
        TbpParamValue values(P());
        TplPerObject* d = definitions.GetByCode(this, QString::number(definition));
        TboParamValue* v = values.NewObject(this, *d);
        v->SetFieldText("DEPEN107", mask);
        v->SetFieldText("WKSID107", station);
        v->SetParamValue(text);
        v->SaveData();
        const qint64 key = v->Key();
        v->ReleaseBy(this);
        d->ReleaseBy(this);
        return key;
    }
    // Changes fields (the whole text under "VREDNOST") of a stored row and saves it.
    void Change(const TBoClassInfo& info, qint64 key, const std::vector<std::pair<QString, QString>>& texts)
    {
        TplBroker broker(info, P());
        TplPerObject* o = broker.GetByCode(this, QString::number(key));
        for (const auto& [field, text] : texts) {
            if (field == info.History.WholeText)
                o->SetWholeText(text);
            else
                o->SetFieldText(field, text);
        }
        // One save for the whole list, so several changed fields end up in one history entry.
        o->SaveData();
        o->ReleaseBy(this);
    }
    // The row stays stored with its status at "0", so Stored and History still find it by key.
    void Delete(const TBoClassInfo& info, qint64 key)
    {
        TplBroker broker(info, P());
        TplPerObject* o = broker.GetByCode(this, QString::number(key));
        o->DeleteObject();
        o->ReleaseBy(this);
    }
    // A stored field, or the whole text under "VREDNOST".
    QString Stored(const TBoClassInfo& info, qint64 key, const QString& field)
    {
        TplBroker broker(info, P());
        TplPerObject* o = broker.GetByCode(this, QString::number(key));
        const QString text = field == info.History.WholeText ? o->WholeText() : o->GetFieldText(field);
        o->ReleaseBy(this);
        return text;
    }
    // Newest entry first: index 0 is the last change made.
    std::vector<ChangeHistory::TEntry> History(const TBoClassInfo& info, qint64 key)
    {
        return ChangeHistory::Read(P(), info.Table, QString::number(key));
    }
};
