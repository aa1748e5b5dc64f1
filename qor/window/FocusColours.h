#pragma once
// The focus colours the tool gives the in-house edits and buttons when its
// window is created: a pale blue with more than 8 bits per pixel; with fewer
// colours only the buttons change, to aqua, and the edits keep theirs.
#include "Colors.h"

inline constexpr TColor cQorFocusColor = 16769486;          // hex FFE1CE: red 206, green 225, blue 255
inline constexpr TColor cQorLowColourButtonFocus = 16776960;  // hex FFFF00: aqua

void SetQorFocusColours(int bitsPerPixel);
