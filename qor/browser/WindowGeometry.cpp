#include "WindowGeometry.h"

#include <cfenv>
#include <cmath>

int ProportionalHeight(int available, int first, int second)
{
    const double total = double(first) + double(second);
    const double share = total > 0 ? double(available) * double(first) / total : double(available) / 2.0;
    // nearbyint follows the rounding mode, which must be to nearest (halves to even).
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(share);
    std::fesetround(saved);
    return int(rounded);
}

