// Height of the value preview (Settings_Apply), as functions that need no window.
#pragma once

class QFont;

// PreviewLineHeight: the height in pixels of the text "Wq" drawn in the font.
int PreviewLineHeight(const QFont& font);

struct TPreviewHeights {
    int splitterMinimum; // B = top margin + bottom margin + H + 6
    int panelHeight;     // B + H * (visible lines - 1)
    friend bool operator==(const TPreviewHeights&, const TPreviewHeights&) = default;
};

// The splitter's minimum size and the preview panel's height for a line height H, the preview
// memo's top and bottom margins and the number of visible lines. The number of lines is used as it
// is, also outside 1 to 5 (a hand-edited file is not limited); the heights are clamped to 0 ..
// QWIDGETSIZE_MAX, so a huge count cannot overflow.
TPreviewHeights PreviewHeights(int lineHeight, int marginTop, int marginBottom, int visibleLines);
