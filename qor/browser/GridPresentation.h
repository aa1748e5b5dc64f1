#pragma once
// How the list page draws its grids and lays out what lies over them: row
// colours, the sort wedge on a title, filter boxes over their columns, and
// the value preview's length label, scroll bars and splitter limit.
#include "Colors.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <optional>
#include <vector>

inline constexpr TColor cDuplicateGreen = RGBColor(57, 255, 20);   // 1376057
inline constexpr TColor cDeletedLime = RGBColor(204, 255, 0);      // 65484
inline constexpr TColor cContextRed = clRed;                       // 255
inline constexpr TColor cOtherDefinitionYellow = clYellow;         // 65535
inline constexpr double cSelectionMixWeight = 0.75;
// A selected deleted row (shown with the deleted values) keeps this much of the selection colour.
inline constexpr double cDeletedSelectionWeight = 0.4;

// The canvas colours of a cell: what the grid set before the drawing
// handler runs, and what the handler leaves for the default drawing.
struct TCellColors {
    TColor Brush = clWindow;
    TColor Font = clWindowText;
    friend bool operator==(const TCellColors&, const TCellColors&) = default;
};

struct TDefinitionRowFacts {
    bool Deleted = false;            // STAT_007 is "0"
    int CountDistinctSIFRA007 = 1;   // among the active definitions of its class and attribute
    bool Selected = false;           // the current row: the grid's brush is the selection colour
};
TCellColors DefinitionCellColors(const TDefinitionRowFacts& row, TCellColors grid, bool bShowDeletedValues,
                                 TColor clDeletedValuesColor);

struct TValueRowFacts {
    bool Deleted = false;           // STAT_107 is "0"
    bool IsContextValue = false;    // the value that applies to the environment context
    bool OtherDefinition = false;   // listed through the non-consistent option
};
// Facts from the row's texts; an empty context SIFRA107 names no value.
TValueRowFacts ValueRowFacts(const QString& STAT_107, const QString& SIFRA107, const QString& valueSIFRA007,
                             const QString& FSIFRA107ForContext, const QString& currentDefinitionSIFRA007);
TCellColors ValueCellColors(const TValueRowFacts& row, TCellColors grid, TColor clDeletedValuesColor);

// --- Filter boxes over columns ---------------------------------------------

struct TGridGeometry {
    std::vector<int> ColumnWidths;   // stored widths, in column order
    std::vector<bool> ColumnVisible; // empty: all visible
    bool Indicator = true;
    bool ColLines = true;
    int OriginX = 0;                 // x of the grid's client origin in the box's parent
    int HorizontalOffset = 0;        // pixels the grid is scrolled to the right
    int ClientRight = 0;             // right edge of the cells' view from the client origin; 0: unlimited
};
inline constexpr int cFilterEditTop = 4;
inline constexpr int cFilterEditHeight = 21;

int IndicatorWidth(bool indicator, bool colLines);  // 0, 11, or 12 with column lines
// Left edge of a column in the coordinates of the box's parent. A hidden
// column takes no room.
int ColumnLeft(const TGridGeometry& grid, int columnIndex);

struct TFilterEditPlace {
    QRect Bounds;          // left, top 4, the column's width, height 21
    bool Visible = true;   // false over a hidden column, or one scrolled (partly) out of view
    friend bool operator==(const TFilterEditPlace&, const TFilterEditPlace&) = default;
};
// nullopt for a column index beyond the grid's columns: the box stays.
std::optional<TFilterEditPlace> PlaceFilterEdit(const TGridGeometry& grid, int columnIndex);

// --- Title wedge -------------------------------------------------------------

struct TWedgeVertex {
    QPoint Point;
    TColor Color;
    friend bool operator==(const TWedgeVertex&, const TWedgeVertex&) = default;
};
// The gradient triangle in a title cell (rectangle edges as in Windows: right
// and bottom just outside), shrunk by 1 pixel on every side: ascending from
// button face at the bottom left to the end colour at the bottom and top
// right; descending mirrored.
std::array<TWedgeVertex, 3> TitleWedge(const QRect& cell, bool descending, TColor buttonFace, TColor endColor);

enum class TTitleAlign { Left, Right, Center };
// Where the caption is drawn over the wedge, in the unshrunk cell.
QPoint TitleCaptionPos(const QRect& cell, TTitleAlign align, int textWidth);

// --- Value preview -----------------------------------------------------------

// "1 znak", "2 znaka", "3 znaki", "5 znakov" by n mod 100; n counts UTF-16 units.
QString ValueLengthLabel(int n);
QString ValueLengthLabel(const QString& text);

// The preview shows at most this many characters of a value, in lines of at
// most cPreviewLineChars: laying out one long line costs the square of its
// length, and a value has no length limit. The length label still counts the
// whole value; the value editor shows all of it.
inline constexpr int cPreviewShownChars = 10000;
inline constexpr int cPreviewLineChars = 500;
// The memo text for a value: long lines broken every cPreviewLineChars
// characters, and a cut text followed by a line that says where it cuts
// (PreviewCutNotice).
QString PreviewMemoText(const QString& valueText);
// "… prikazanih 10.000 od 25.431 znakov; celotno besedilo v urejevalniku vrednosti"
QString PreviewCutNotice(qsizetype shown, qsizetype whole);
// What a copy of the memo's characters [start, end) gives: the value's own
// text, without the breaks the memo added, and when the selection reaches
// past the shown part (into the notice) the rest of the value as well, so a
// copy is never altered.
QString PreviewStoredSelection(const QString& valueText, int start, int end);

// What the preview memo and its length label show for the current value:
// both empty without one.
struct TValuePreview {
    QString MemoText;
    QString LengthLabel;
    friend bool operator==(const TValuePreview&, const TValuePreview&) = default;
};
TValuePreview ValuePreview(bool hasCurrentValue, const QString& valueText);

enum class TScrollStyle { None, Horizontal, Vertical, Both };
// Vertical while the memo is higher than 50 pixels and enabled; horizontal
// while it does not wrap lines.
TScrollStyle PreviewScrollBars(int memoHeight, bool memoEnabled, bool wordWrap);

inline constexpr int cValueGridMinHeight = 80;
inline constexpr int cDefinitionGridMinHeight = 70;
// Whether the preview may take a new height: the value grid keeps its
// minimum height above the preview and 8 pixels of room.
bool PreviewSplitterCanResize(int valueGridTop, int valueButtonsTop, int newPreviewHeight);

// Shift+wheel over a memo with a horizontal scroll bar: 12 columns, left for
// a wheel turned away from the user. 0: not handled here.
int HorizontalWheelColumns(bool shiftHeld, TScrollStyle memoScrollBars, int wheelDelta);
