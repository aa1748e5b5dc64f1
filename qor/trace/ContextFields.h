#pragma once
// An environment typed in place: user code, working unit code, workstation
// and application, and the environment context they make.
#include <QGroupBox>
#include <memory>

class QLineEdit;
class TIContext;
class TplDatabaseProvider;

class TContextFields : public QGroupBox {
    Q_OBJECT
public:
    // The edits are named prefix + "User", "Unit", "Workstation", "Application",
    // in rows of `columns` fields.
    TContextFields(const QString& title, const QString& namePrefix, QWidget* parent, int columns = 2);
    // Takes over the four parts of a context (clears them for nullptr).
    void Fill(const TIContext* context);
    // The context of the typed parts; raises EIError for an unknown working unit.
    std::unique_ptr<TIContext> MakeContext(TplDatabaseProvider& provider) const;
    // "user, unit, workstation, application" as typed.
    QString DisplayText() const;

    QLineEdit* edUser = nullptr;
    QLineEdit* edUnit = nullptr;
    QLineEdit* edWorkstation = nullptr;
    QLineEdit* edApplication = nullptr;
};
