#include "SampleStepper.h"

#include <cmath>

namespace KvelSc {

void SampleStepper::Set(double a, double b, double c, double d, int32_t low, int32_t high) {
    if (b == a) {
        origin = a, span = 1, start = end = c;
    } else if (b < a) {
        origin = b, span = a - b, start = d, end = c;
    } else {
        origin = a, span = b - a, start = c, end = d;
    }
    const double diff = end - start;
    wholeStep = static_cast<int32_t>(std::trunc(diff / span));
    direction = diff < 0 ? -1 : 1;
    // The remainder is kept even for a change below one index over the whole
    // range: the mapped coordinate may still cross a half and change index.
    fractionStep = std::fabs(diff - span * wholeStep);
    lowest = low;
    highest = high;
}

void SampleStepper::MoveTo(int32_t x) {
    const double t = x - origin;
    const double n = (span - t) * start + t * end;
    index = static_cast<int32_t>(std::round(n / span));
    accumulator = direction == -1 ? (index + 0.5) * span - n : n - (index - 0.5) * span;
}

}  // namespace KvelSc
