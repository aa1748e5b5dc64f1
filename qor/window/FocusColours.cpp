/*
 * Sets shared colour variables by colour depth; exactly 8 bits takes the second branch, leaving
 * aiClFocus alone.
 */
#include "FocusColours.h"

void SetQorFocusColours(int bitsPerPixel)
{
    if (bitsPerPixel > 8) {
        aiClFocus = cQorFocusColor;
        aiDefaultFocusColor = cQorFocusColor;
        aiDefaultDownColor = cQorFocusColor;
    } else {
        aiDefaultFocusColor = cQorLowColourButtonFocus;
        aiDefaultDownColor = cQorLowColourButtonFocus;
    }
}
