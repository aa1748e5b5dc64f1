#pragma once
// Brokers: one per business class; they create objects and select lists.
// The process-wide brokers (bpParamDefinition() ...) work on the connected
// database of TQ77::Context(); tests make their own on a provider.
#include "BoList.h"
#include "BusinessObjects.h"

class TQ77Context;

// What one list read needs: the where text (SQL over the broker's table that
// the caller builds; it may end in a line comment), its bound values
// (":NAME"), the order text, and whether rows with status "0" are included.
struct TListRequest {
    QString Where;
    std::vector<std::pair<QString, QVariant>> Binds;
    QString Order;
    bool ShowDeleted = false;
};

class TplBroker {
public:
    TplBroker(const TBoClassInfo& info, TplDatabaseProvider& provider) : FInfo(info), FProvider(&provider) {}
    TplBroker(const TBoClassInfo& info, TQ77Context& context) : FInfo(info), FContext(&context) {}
    virtual ~TplBroker() = default;

    const TBoClassInfo& ClassInfo() const { return FInfo; }
    TplDatabaseProvider& Provider() const;

    // true: lists include rows with status "0"; false: they leave them out.
    bool ShowDeleted() const { return FShowDeleted; }
    void SetShowDeleted(bool show) { FShowDeleted = show; }

    // A new list, held by `owner`, of the rows satisfying `where` (SQL over
    // the broker's table, which the caller builds; it may end in a line
    // comment), in the order of `orderText`. `loadAll` must be true: every row
    // is read at once. `lock` (rows locked for update) is not offered and must
    // be false.
    TPlBoList* SelectList(TOwner owner, const QString& where, const QString& orderText, bool loadAll = true,
                          bool lock = false);
    // The same with bound values (":NAME") in a where text of our own.
    TPlBoList* SelectList(TOwner owner, const QString& where, const std::vector<std::pair<QString, QVariant>>& binds,
                          const QString& orderText);
    // The same with everything it needs given per call; the broker's
    // ShowDeleted is not consulted.
    TPlBoList* SelectList(TOwner owner, const TListRequest& request);
    // A list with no rows.
    TPlBoList* EmptyList(TOwner owner);
    // A new object, held by `owner`, not yet stored.
    TplPerObject* NewObject(TOwner owner);
    // The object with that key, held by `owner`, or nullptr. Rows with status
    // "0" are found too. `loadMode` 1 reads the whole row (the only mode).
    TplPerObject* GetByCode(TOwner owner, const QString& code, int loadMode = 1);

private:
    const TBoClassInfo& FInfo;
    TplDatabaseProvider* FProvider = nullptr;
    TQ77Context* FContext = nullptr;
    bool FShowDeleted = false;
};

class TbpParamDefinition : public TplBroker {
public:
    explicit TbpParamDefinition(TplDatabaseProvider& p) : TplBroker(TboParamDefinition::Info(), p) {}
    explicit TbpParamDefinition(TQ77Context& c) : TplBroker(TboParamDefinition::Info(), c) {}
    // A new definition with empty DEPEN007.
    TboParamDefinition* NewObject(TOwner owner) { return static_cast<TboParamDefinition*>(TplBroker::NewObject(owner)); }
};

class TbpParamValue : public TplBroker {
public:
    explicit TbpParamValue(TplDatabaseProvider& p) : TplBroker(TboParamValue::Info(), p) {}
    explicit TbpParamValue(TQ77Context& c) : TplBroker(TboParamValue::Info(), c) {}
    TboParamValue* NewObject(TOwner owner);
    // A new value of the definition: its SIFRA007, CLASS007 and ATTR_007, DEPEN107 "0000".
    TboParamValue* NewObject(TOwner owner, const TplPerObject& definition);
};

class TbpCUser : public TplBroker {
public:
    explicit TbpCUser(TplDatabaseProvider& p) : TplBroker(TboCUser::Info(), p) {}
    explicit TbpCUser(TQ77Context& c) : TplBroker(TboCUser::Info(), c) {}
};

class TbpWorkingUnit : public TplBroker {
public:
    explicit TbpWorkingUnit(TplDatabaseProvider& p) : TplBroker(TboWorkingUnit::Info(), p) {}
    explicit TbpWorkingUnit(TQ77Context& c) : TplBroker(TboWorkingUnit::Info(), c) {}
};

class TbpSOC : public TplBroker {
public:
    explicit TbpSOC(TplDatabaseProvider& p) : TplBroker(TboSoc::Info(), p) {}
    explicit TbpSOC(TQ77Context& c) : TplBroker(TboSoc::Info(), c) {}
};

class TbpCAdditionalElements : public TplBroker {
public:
    explicit TbpCAdditionalElements(TplDatabaseProvider& p) : TplBroker(TboCAdditionalElement::Info(), p) {}
    explicit TbpCAdditionalElements(TQ77Context& c) : TplBroker(TboCAdditionalElement::Info(), c) {}
};

// The process-wide brokers on the connected database.
TbpParamDefinition& bpParamDefinition();
TbpParamValue& bpParamValue();
TbpCUser& bpCUser();
TbpWorkingUnit& bpWorkingUnit();
TbpSOC& bpSOC();
TbpCAdditionalElements& bpCAdditionalElements();
