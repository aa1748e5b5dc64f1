#pragma once
// Exceptions of the in-house platform. Every failure that a user may see
// travels as one of these; the message is what the general error display shows.
#include <QString>
#include <exception>
#include <utility>
#include <vector>

class EIError : public std::exception {
public:
    explicit EIError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A database engine refused a statement or a connection; carries the engine's own text.
class EDatabaseError : public EIError {
public:
    EDatabaseError(QString message, QString engineText = {}, QString sql = {})
        : EIError(std::move(message)), FEngineText(std::move(engineText)), FSql(std::move(sql)) {}
    const QString& EngineText() const noexcept { return FEngineText; }
    const QString& Sql() const noexcept { return FSql; }

private:
    QString FEngineText;
    QString FSql;
};

// An update or logical delete found its row changed (or deleted) by someone
// else since this object read it: nothing was written. Carries who wrote the
// row last and when, and the row's current texts by field name (for a value
// also its whole text), so that a caller can show them and start again from them.
class EConcurrentChange : public EDatabaseError {
public:
    struct TField {
        QString Name;
        QString Text;
    };
    struct TRow {
        QString Table;          // "osys.PR107PAR"
        QString KeyField;       // "SIFRA107"
        QString Key;
        QString ChangedBy;      // login name, "" when unknown
        QString ChangedByName;  // full name, "" when unknown
        QString ChangedAt;      // "dd.MM.yyyy HH:mm", "" when unknown
        bool Deleted = false;   // the row's status is "0" now
        std::vector<TField> Fields;
    };
    EConcurrentChange(QString message, TRow row) : EDatabaseError(std::move(message)), FRow(std::move(row)) {}
    const TRow& Row() const noexcept { return FRow; }
    bool Has(const QString& field) const
    {
        for (const TField& f : FRow.Fields)
            if (f.Name == field)
                return true;
        return false;
    }
    // The current text of a field; "" for null or a field the row does not carry.
    QString Text(const QString& field) const
    {
        for (const TField& f : FRow.Fields)
            if (f.Name == field)
                return f.Text;
        return {};
    }

private:
    TRow FRow;
};

// Configuration that cannot be used (NUV.INI missing, unknown alias, bad driver).
class EConfigError : public EIError {
public:
    using EIError::EIError;
};

// A validation failure raised by business rules; shown as is.
class EValidationError : public EIError {
public:
    using EIError::EIError;
};
