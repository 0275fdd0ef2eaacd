#include "Function.h"

#include <cmath>

namespace VOZOrivu {

Function::~Function() = default;

void Function::ClipOutputs(double* outputs) const {
    for (int32_t j = 0; j < n; ++j) {
        const size_t at = 2 * static_cast<size_t>(j);
        if (at + 1 < range.size()) {
            outputs[j] = ClipToPair(outputs[j], range[at], range[at + 1]);
        } else if (!std::isfinite(outputs[j])) {
            // Without a Range a finite result stands as it is; one that is
            // not a number (a negative base to a fractional power) or
            // infinite becomes the nearer end of [0, 1].
            outputs[j] = ClipToPair(outputs[j], 0.0, 1.0);
        }
    }
}

}  // namespace VOZOrivu
