/*
 * Turns broker calls into selects and their rows into lists or single objects. SelectList builds
 * the text from the class description, lets Fill copy the rows into cells, and has the list finish
 * loading before it gets its holder. GetByCode takes the same path with a temporary list and hands
 * out its first object. New objects come from the Create function of the class description. What
 * is returned belongs to the owner passed in, which must release it.
 */
#include "Brokers.h"

#include "DatabaseProvider.h"
#include "IErrors.h"
#include "Q77.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("Brokers", text); }

// Reads the rows of a select into the list's cells, each cell once in the
// text the list keeps.
void Fill(TplDatabaseProvider& p, TPlCustomBoList& list, const QString& sql,
          const std::vector<std::pair<QString, QVariant>>& binds)
{
    const TFieldLayout& layout = list.Layout();
    const int n = layout.Count();
    // Worked out once per query, so that the layout is not asked again for each cell of each row.
    std::vector<char> isDate(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        isDate[size_t(i)] = layout.At(i).Kind == TFieldKind::DateTime;
    bool first = true;
    p.Execute(sql, binds, [&](const QSqlQuery& q) {
        // An engine that knows the row count up front sizes the row arrays once.
        if (first && q.size() > 0)
            list.ReserveRows(q.size());
        first = false;
        QString* cells = list.AppendRow();
        for (int i = 0; i < n; ++i) {
            // Column i of the select goes to field i, so the select text and the layout must list
            // the fields in the same order.
            const QVariant v = q.value(i);
            if (v.isNull())
                continue;
            if (isDate[size_t(i)])
                cells[i] = BoText::DisplayDateTime(v.toString());
            else if (v.typeId() == QMetaType::LongLong)  // keys and counts, without the generic conversion
                cells[i] = QString::number(v.toLongLong());
            else
                cells[i] = v.toString();
        }
    });
}
} // namespace

TplDatabaseProvider& TplBroker::Provider() const
{
    // A provider given at construction wins. The context is asked on each call, so a broker made
    // before the connection exists works once there is one.
    if (FProvider)
        return *FProvider;
    if (FContext && FContext->DatabaseProvider())
        return *FContext->DatabaseProvider();
    throw EDatabaseError(Tr("Povezave z bazo ni."));
}

TPlBoList* TplBroker::SelectList(TOwner owner, const QString& where, const QString& orderText, bool loadAll, bool lock)
{
    if (!loadAll || lock)
        throw EIError(Tr("Seznam se bere le v celoti in brez zaklepanja vrstic."));
    return SelectList(owner, where, {}, orderText);
}

TPlBoList* TplBroker::SelectList(TOwner owner, const QString& where,
                                 const std::vector<std::pair<QString, QVariant>>& binds, const QString& orderText)
{
    return SelectList(owner, TListRequest{where, binds, orderText, FShowDeleted});
}

TPlBoList* TplBroker::SelectList(TOwner owner, const TListRequest& request)
{
    TplDatabaseProvider& p = Provider();
    // The unique_ptr frees the list if the query or the loading throws; release() comes only after
    // the owner has become a holder.
    auto list = std::make_unique<TPlBoList>(FInfo, &p);
    Fill(p, *list, FInfo.SelectText(request.Where, request.ShowDeleted), request.Binds);
    list->FinishLoading(request.Order);
    list->AddHolder(owner);
    return list.release();
}

TPlBoList* TplBroker::EmptyList(TOwner owner)
{
    // Unlike Provider(), this accepts having no connection: the list then gets a null provider
    // instead of an exception.
    auto list = std::make_unique<TPlBoList>(FInfo, FProvider ? FProvider : (FContext ? FContext->DatabaseProvider() : nullptr));
    list->FinishLoading(QString());
    list->AddHolder(owner);
    return list.release();
}

TplPerObject* TplBroker::NewObject(TOwner owner)
{
    // There is no row yet, so Create gets null cells and a class that chooses its type by the row
    // falls back to its default type.
    TplPerObject* o = FInfo.Create(&Provider(), nullptr);
    o->AddHolder(owner);
    return o;
}

TplPerObject* TplBroker::GetByCode(TOwner owner, const QString& code, int loadMode)
{
    Q_UNUSED(loadMode);
    TplDatabaseProvider& p = Provider();
    QVariant key = code;
    // A generated key is bound as a number: " 42 " looks for 42, while "abc" returns nullptr
    // without a query. A text key is bound exactly as given.
    if (FInfo.KeyGenerated) {
        bool ok = false;
        const qint64 k = code.trimmed().toLongLong(&ok);
        if (!ok)
            return nullptr;
        key = k;
    }
    TPlBoList list(FInfo, &p);
    Fill(p, list, FInfo.SelectText(FInfo.KeyField + " = :KEY_", true), {{":KEY_", key}});
    list.FinishLoading(QString());
    if (list.Count() == 0)
        return nullptr;
    TplPerObject* o = list.Get(0);
    // The owner must hold the object before the list goes out of scope, or the object would be
    // deleted with it.
    o->AddHolder(owner);
    return o;  // the temporary list's hold ends with it
}

TboParamValue* TbpParamValue::NewObject(TOwner owner)
{
    auto* v = static_cast<TboParamValue*>(TplBroker::NewObject(owner));
    // Set as a loaded value, so the default does not make the new object look edited.
    v->SetLoadedField(v->FieldIndex("DEPEN107"), "0000");
    return v;
}

TboParamValue* TbpParamValue::NewObject(TOwner owner, const TplPerObject& definition)
{
    TboParamValue* v = NewObject(owner);
    // Copied as loaded values too; a new value with nothing else entered is not modified, yet
    // SaveData() still inserts it.
    for (const char* f : {"SIFRA007", "CLASS007", "ATTR_007"})
        v->SetLoadedField(v->FieldIndex(f), definition.GetFieldText(f));
    return v;
}

TbpParamDefinition& bpParamDefinition() { return TQ77::Context().Service<TbpParamDefinition>(); }
TbpParamValue& bpParamValue() { return TQ77::Context().Service<TbpParamValue>(); }
TbpCUser& bpCUser() { return TQ77::Context().Service<TbpCUser>(); }
TbpWorkingUnit& bpWorkingUnit() { return TQ77::Context().Service<TbpWorkingUnit>(); }
TbpSOC& bpSOC() { return TQ77::Context().Service<TbpSOC>(); }
TbpCAdditionalElements& bpCAdditionalElements() { return TQ77::Context().Service<TbpCAdditionalElements>(); }
