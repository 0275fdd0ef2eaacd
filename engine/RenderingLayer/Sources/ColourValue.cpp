/*
 * Checks that a span's runs and components agree in number and range, so that a reader stepping
 * through the runs stays inside values.
 */
#include "ColourValue.h"

#include <algorithm>
#include <cmath>

namespace VOZOrivu {

ColourValue::~ColourValue() = default;

bool ColourValue::isValid() const {
    if (size == 0) return values.empty() && runLengths.empty();
    if (values.size() % size != 0) return false;
    // With size 3, six values fit two runs or none.
    if ((!runLengths.empty() || values.empty()) &&
        values.size() != static_cast<uint64_t>(size) * runLengths.size())
        return false;
    if (std::any_of(runLengths.begin(), runLengths.end(), [](int32_t length) { return length < 0; }))
        return false;
    // NaN fails both comparisons.
    return std::all_of(values.begin(), values.end(), [](float v) { return v >= 0.0f && v <= 1.0f; });
}

}  // namespace VOZOrivu
