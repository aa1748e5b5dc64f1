#pragma once
// What the transfer reads of a database: the active definitions and values
// with their keys and row versions, the codes their environments may name,
// and a fingerprint of the parameter tables that tells whether anyone wrote
// them since.
#include "TransferFile.h"

#include <QSet>
#include <QString>
#include <vector>

class TplDatabaseProvider;

namespace Qor::Transfer {

struct TStoredDefinition {
    qint64 Key = -1;
    qint64 Version = 0;
    TDefinitionRecord Record;  // without values
};

struct TStoredValue {
    qint64 Key = -1;
    qint64 Version = 0;
    qint64 DefinitionKey = -1;
    QString Class;
    QString Attribute;
    QString First;      // VAL1_107
    QString Continues;  // CONT_107
    TValueRecord Record;
    size_t KeyHash = 0;  // ValueKeyHash of its class, attribute and environment; 0 not worked out
};

// Counts, sums of row versions and highest keys of both parameter tables and
// the highest change-history row: every write through the write path moves
// at least one of them.
struct TFingerprint {
    qint64 Parts[7] = {};
    bool operator==(const TFingerprint& o) const { return std::equal(std::begin(Parts), std::end(Parts), o.Parts); }
};

struct TTarget {
    std::vector<TStoredDefinition> Definitions;  // active only
    std::vector<TStoredValue> Values;            // active only
    QSet<QString> Users;   // ISEC_USERS.USERDEF1
    QSet<QString> Units;   // PR131SP0.SIFRA131
    QSet<QString> Nodes;   // KR031ORG.SIFRA031
    TFingerprint Fingerprint;
};

// All of it in one snapshot. A large table of values is read in `parts` key
// ranges at once, on connections of their own (0: as the machine allows).
TTarget ReadTarget(TplDatabaseProvider& provider, int parts = 0);
// The two statements that read the parameters (the benchmark's reference).
const char* DefinitionsStatement();
const char* ValuesStatement();
TFingerprint ReadFingerprint(TplDatabaseProvider& provider);

// The content of an export: the active definitions whose class and attribute
// match the masks ("%" any run, "_" one character, case ignored; "" all), each
// with the active values of its class and attribute, in the file's order.
// A pair held by several active definitions gives its values to the first.
// The values' records move out of the target (a caller that keeps using it passes a copy).
TContent ExportContent(TTarget&& target, const THeader& header);

// Whether a class and attribute fall under the masks of a header.
bool InScope(const THeader& header, const QString& cls, const QString& attribute);

// "host:port/database" of a server, the data file of SQLite.
QString SourceOf(const TplDatabaseProvider& provider);

} // namespace Qor::Transfer
