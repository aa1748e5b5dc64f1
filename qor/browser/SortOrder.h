#pragma once
// Sorting a list by a click on a column title, and which title shows the
// sort wedge.
#include <QString>

// The order text after a click on the column of `field`: the same primary
// column turns between ascending and descending; another column becomes the
// primary ascending key ahead of the previous keys. The result is upper case,
// the keys joined by "," without blanks.
QString NextSortOrder(const QString& order, const QString& field);

enum class TListGrid { Definitions, Values };
// The field a title click sorts by: the value grid's date column sorts by
// its sortable twin.
QString SortFieldOfTitle(TListGrid grid, const QString& columnField);

enum class TSortMark { None, Ascending, Descending };
// The primary sort column of an order text. A field name that merely begins
// the order text counts too, so CA_DATUMIPL is marked while the list is
// sorted by CA_DATUMIPL_SORT.
TSortMark SortMarkOfColumn(const QString& orderText, const QString& columnField);
// The wedge a title shows: none while the setting is off or there is no list.
TSortMark TitleWedgeMark(bool bParamList_TitleGradientOnSortColumn, bool listExists, const QString& orderText,
                         const QString& columnField);
