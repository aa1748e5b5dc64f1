#pragma once
// The precedence trace of one parameter in one environment: every active
// value in the order the parameter service ranks it, the one that applies
// first, each of the others with the reason it lost.
#include "ParamService.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

enum class TTraceState { Applies, Shadowed, NotApplying };

struct TTraceRow {
    qint64 Sifra107 = -1;
    qint64 Sifra007 = -1;  // tells apart the values of duplicate definitions
    QString Mask;
    QString Text;
    TTraceState State = TTraceState::NotApplying;
    std::array<TPositionMatch, 4> Positions{};
    int OrganisationDistance = 0;
    QString Reason;
};

// The trace as the service ranks it (RankParamValues over every value).
std::vector<TTraceRow> TraceParamValues(TIVardenParameters& service, const QString& cls, const QString& attribute,
                                        const TIContext& context);
// The rows of a ranking: states and reasons.
std::vector<TTraceRow> TraceRows(const std::vector<TRankedValue>& ranked);

QString TraceStateText(TTraceState state);
// The status line under the trace: how many values and which applies; with
// `missing` >= 0, also that the value list does not show that value.
QString TraceStatusText(const std::vector<TTraceRow>& rows, qint64 missing = -1);
// How a position of the mask fared; `distance` names the organisation node's level.
QString PositionMatchText(TPositionMatch match, int distance = 0);

// The trace as a table: order, the definition's and the value's codes, mask, value, the four positions, state, reason.
class TTraceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { Order, Sifra007, Sifra107, Mask, Value, User, Organisation, Workstation, Application, State, Reason, Count };
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(std::vector<TTraceRow> rows);
    const std::vector<TTraceRow>& Rows() const { return FRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TTraceRow> FRows;
};
