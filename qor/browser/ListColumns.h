#pragma once
// The columns of the two list grids and the filter boxes over them, in the
// form's order. The position of a filter box in its table is also the number
// of its keyboard shortcut (Ctrl+1.., Ctrl+Num1..).
#include <QString>
#include <array>
#include <vector>

enum class TColumnAlign { Left, Center };

struct TListColumn {
    const char* FieldName;
    const char* Caption;  // UTF-8
    int Width;            // pixels; the stored width also of a hidden column
    TColumnAlign Align;
    bool Hidden;          // hidden when the window is created
};

inline constexpr int cDefinitionColumnCount = 8;
inline constexpr int cValueColumnCount = 16;

const std::array<TListColumn, cDefinitionColumnCount>& DefinitionListColumns();
const std::array<TListColumn, cValueColumnCount>& ValueListColumns();

// The table's widths suit another font than the one in use: every width is
// scaled by one factor (never below 1, so the proportions stay) so that each
// title, `titleWidths[i]` pixels plus `margin`, shows whole in its column.
std::vector<int> WidthsForTitles(const std::vector<int>& widths, const std::vector<int>& titleWidths, int margin);

// Column indexes of the definition grid.
namespace DefCol {
inline constexpr int SIFRA007 = 0, CLASS007 = 1, ATTR_007 = 2, DEPEN007 = 3, DESC_007 = 4, USER_IPL = 5,
                     UPDATEDBYUSER = 6, DATUMIPL = 7;
}
// Column indexes of the value grid.
namespace ValCol {
inline constexpr int SIFRA107 = 0, SIFRA007 = 1, CLASS007 = 2, ATTR_007 = 3, DEPEN107 = 4, USERDEF1 = 5,
                     FORUSER = 6, TIP__X31 = 7, KODASPWU = 8, NAZIVSPWU = 9, WKSID107 = 10, APP__007 = 11,
                     CA_USER_IPL = 12, UPDATEDBYUSER = 13, CA_DATUMIPL = 14, SIFRAX31 = 15;
}

// A filter box and the grid column it filters.
struct TFilterColumn {
    const char* EditName;
    int ColumnIndex;
};

inline constexpr int cDefinitionFilterCount = 8;
inline constexpr int cValueFilterCount = 9;

// FDefinitionFilterEdits: Edit1..Edit5, Edit10..Edit12 over columns 0..7.
const std::array<TFilterColumn, cDefinitionFilterCount>& DefinitionFilterColumns();
// FValueFilterEdits: Edit6..Edit9, Edit13..Edit17.
const std::array<TFilterColumn, cValueFilterCount>& ValueFilterColumns();

QString DefinitionFilterField(int filterPosition);
QString ValueFilterField(int filterPosition);
