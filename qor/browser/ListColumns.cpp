/*
 * Holds the fixed column and filter-box tables of the two grids and looks names up in them. Each
 * table is a function-local static, built on the first call and returned by reference, so callers
 * share one read-only copy. A filter position gives a column index and that index gives a field
 * name, so the rows must stay in step with the DefCol and ValCol constants. WidthsForTitles is
 * separate arithmetic that uses none of the tables.
 */
#include "ListColumns.h"

#include <algorithm>
#include <cmath>

const std::array<TListColumn, cDefinitionColumnCount>& DefinitionListColumns()
{
    // Row n must be the column that DefCol numbers n: CLASS007 stands second because
    // DefCol::CLASS007 is 1.
    static const std::array<TListColumn, cDefinitionColumnCount> columns = {{
        {"SIFRA007", "Šifra 007", 50, TColumnAlign::Left, false},
        {"CLASS007", "Razred", 120, TColumnAlign::Left, false},
        {"ATTR_007", "Atribut", 200, TColumnAlign::Left, false},
        {"DEPEN007", "Odv. 007", 50, TColumnAlign::Center, false},
        {"DESC_007", "Kratek opis", 180, TColumnAlign::Left, false},
        {"USER_IPL", "Ažuriral", 40, TColumnAlign::Center, false},
        {"UPDATEDBYUSER", "Ažuriral (ime)", 120, TColumnAlign::Left, false},
        {"DATUMIPL", "Ažurirano dne", 120, TColumnAlign::Left, false},
    }};
    return columns;
}

const std::array<TListColumn, cValueColumnCount>& ValueListColumns()
{
    // SIFRAX31 is never shown; its width is the grid's default.
    static const std::array<TListColumn, cValueColumnCount> columns = {{
        {"SIFRA107", "Šifra 107", 50, TColumnAlign::Left, false},
        {"SIFRA007", "Šifra 007", 50, TColumnAlign::Left, true},
        {"CLASS007", "Class", 80, TColumnAlign::Left, true},
        {"ATTR_007", "Atr", 100, TColumnAlign::Left, true},
        {"DEPEN107", "Odv. 107", 50, TColumnAlign::Center, false},
        {"USERDEF1", "Uporab.", 50, TColumnAlign::Center, false},
        {"FORUSER", "Uporabnik (ime)", 120, TColumnAlign::Left, false},
        {"TIP__X31", "Tip X31", 40, TColumnAlign::Center, false},
        {"KODASPWU", "Koda", 50, TColumnAlign::Left, false},
        {"NAZIVSPWU", "Naziv", 160, TColumnAlign::Left, false},
        {"WKSID107", "Postaja", 80, TColumnAlign::Left, false},
        {"APP__007", "App", 30, TColumnAlign::Center, false},
        {"CA_USER_IPL", "Ažuriral", 50, TColumnAlign::Center, false},
        {"UPDATEDBYUSER", "Ažuriral (ime)", 120, TColumnAlign::Left, false},
        {"CA_DATUMIPL", "Ažurirano dne", 120, TColumnAlign::Left, false},
        {"SIFRAX31", "SP ali WU", 64, TColumnAlign::Left, true},
    }};
    return columns;
}

const std::array<TFilterColumn, cDefinitionFilterCount>& DefinitionFilterColumns()
{
    static const std::array<TFilterColumn, cDefinitionFilterCount> filters = {{
        {"Edit1", DefCol::SIFRA007},
        {"Edit2", DefCol::CLASS007},
        {"Edit3", DefCol::ATTR_007},
        {"Edit4", DefCol::DEPEN007},
        {"Edit5", DefCol::DESC_007},
        {"Edit10", DefCol::USER_IPL},
        {"Edit11", DefCol::UPDATEDBYUSER},
        {"Edit12", DefCol::DATUMIPL},
    }};
    return filters;
}

const std::array<TFilterColumn, cValueFilterCount>& ValueFilterColumns()
{
    // Position and column differ here: position 1 is Edit7, which filters column 5, USERDEF1.
    static const std::array<TFilterColumn, cValueFilterCount> filters = {{
        {"Edit6", ValCol::SIFRA107},
        {"Edit7", ValCol::USERDEF1},
        {"Edit8", ValCol::FORUSER},
        {"Edit9", ValCol::KODASPWU},
        {"Edit13", ValCol::NAZIVSPWU},
        {"Edit14", ValCol::WKSID107},
        {"Edit15", ValCol::CA_USER_IPL},
        {"Edit16", ValCol::UPDATEDBYUSER},
        {"Edit17", ValCol::CA_DATUMIPL},
    }};
    return filters;
}

QString DefinitionFilterField(int filterPosition)
{
    // at() throws std::out_of_range for a position past the table; a negative one becomes a huge
    // size_t and throws too.
    const int column = DefinitionFilterColumns().at(size_t(filterPosition)).ColumnIndex;
    return QString::fromLatin1(DefinitionListColumns().at(size_t(column)).FieldName);
}

QString ValueFilterField(int filterPosition)
{
    // Position 3 is Edit9, its column is 8, and the result is KODASPWU.
    const int column = ValueFilterColumns().at(size_t(filterPosition)).ColumnIndex;
    return QString::fromLatin1(ValueListColumns().at(size_t(column)).FieldName);
}

std::vector<int> WidthsForTitles(const std::vector<int>& widths, const std::vector<int>& titleWidths, int margin)
{
    // Widths 50 and 120 with titles 56 and 90 and margin 4 need 60/50 = 1.2 and 94/120, so the
    // factor is 1.2 and the result 60 and 144. A zero width is passed over, which avoids dividing
    // by it.
    double factor = 1.0;
    for (size_t i = 0; i < widths.size() && i < titleWidths.size(); ++i)
        if (widths[i] > 0)
            factor = std::max(factor, double(titleWidths[i] + margin) / double(widths[i]));
    // Widths without a title are scaled as well. The tiny amount taken off before rounding up
    // keeps a product such as 60.00000000001 from becoming 61.
    std::vector<int> scaled;
    scaled.reserve(widths.size());
    // Up, so that the widest title is not a pixel short.
    for (const int width : widths)
        scaled.push_back(int(std::ceil(double(width) * factor - 1e-9)));
    return scaled;
}
