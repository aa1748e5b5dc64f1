#pragma once
// Sizes the main window computes.

// The height of the upper list when `available` pixels are shared in the
// ratio first : second, rounded to the nearest pixel with halves to even.
// Without a ratio (both 0) the space is halved.
int ProportionalHeight(int available, int first, int second);

