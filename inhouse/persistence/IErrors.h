#pragma once
// Exceptions of the in-house platform. Every failure that a user may see
// travels as one of these; the message is what the general error display shows.
#include <QString>
#include <exception>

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
