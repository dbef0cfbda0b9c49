#include "kit/alerts/ProgressRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace purso {

ProgressRing ProgressRing::make(double width, double height, double fraction) {
    if (!(fraction >= 0)) fraction = 0;
    fraction = std::min(fraction, 1.0);
    width = std::isfinite(width) ? std::max(width, 0.0) : 0;
    height = std::isfinite(height) ? std::max(height, 0.0) : 0;
    const double start = -std::numbers::pi / 2;
    return {width / 2, height / 2, std::max(std::min(width, height) / 4 - 5, 0.0), start,
            start + 2 * std::numbers::pi * fraction};
}

}  // namespace purso
