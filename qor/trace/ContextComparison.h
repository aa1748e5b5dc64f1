#pragma once
// The comparison of two environments: the parameters whose applying value
// differs between them, with both values and both winning masks; a filter
// over the rows by the rules of the list filter boxes; the rows as text.
#include "FilterText.h"
#include "ParamService.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TplDatabaseProvider;

struct TComparisonRow {
    QString Class;
    QString Attribute;
    qint64 KeyA = -1, KeyB = -1;  // -1: no value applies
    QString TextA, TextB;
    QString MaskA, MaskB;
};

// One pass of the parameter service over the stored values; long texts are
// read whole only where the first parts cannot tell. Sorted by class and attribute.
std::vector<TComparisonRow> CompareContexts(TIVardenParameters& service, TplDatabaseProvider& provider,
                                            const TIContext& a, const TIContext& b);

// The shown text of a side with no applying value.
QString NoValueText();

// The filter columns (the field names the filter text uses) and their captions.
inline constexpr int cComparisonFilterCount = 4;
const std::array<const char*, cComparisonFilterCount>& ComparisonFilterFields();  // CLASS007, ATTR_007, VALUE_A, VALUE_B
// The model column each filter field stands over.
inline constexpr std::array<int, cComparisonFilterCount> cComparisonFilterColumns = {0, 1, 2, 4};
// The filter text of the boxes' texts (apostrophes removed), joined by and/or.
QString ComparisonFilterText(const std::array<QString, cComparisonFilterCount>& boxes, bool andChecked);
// The rows that satisfy a filter text (EFilterError for text it cannot read).
std::vector<int> FilterComparison(const std::vector<TComparisonRow>& rows, const QString& filterText);

// Tab-separated text with a title line, one line per row, for the clipboard.
QString ComparisonText(const std::vector<TComparisonRow>& rows, const std::vector<int>& shown,
                       const QString& contextA, const QString& contextB);

// The shown rows as a table: class, attribute, value and mask of A, of B.
class TComparisonModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { Class, Attribute, ValueA, MaskA, ValueB, MaskB, Count };
    using QAbstractTableModel::QAbstractTableModel;
    static QString Caption(int column);
    void SetRows(std::vector<TComparisonRow> rows);
    // Shows only the rows the filter text lets through ("" all).
    void SetFilterText(const QString& filterText);
    const std::vector<TComparisonRow>& Rows() const { return FRows; }
    const std::vector<int>& Shown() const { return FShown; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<TComparisonRow> FRows;
    std::vector<int> FShown;
    QString FFilterText;
};
