#pragma once
// The kernel's integer geometry values, signed 32-bit and zero when made:
// a point (x, y) and an axis-aligned box with closed intervals.
#include <cstdint>

namespace ADT {

struct TIntPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct TIntBox {
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
};

}  // namespace ADT
