#pragma once
// Measures of database paths from the points the path cursor hands out
// (tolerance 1.0, curves flattened): areas, orientation, point tests and
// whether an object is an axis-aligned rectangle.
#include <cstdint>

#include "KvelDB.h"

namespace KvelDB {

// Twice the signed area (negative for a contour clockwise with rows
// growing downwards); 0 for an open path.
double patarea2(const Path* path);
// The area, summed exactly in 128 bits; 0 for an open path.
double patarea(const Path* path);
int32_t patorient(const Path* path);
// 1 inside, 0 outside, -1 on the contour (even-odd rule).
int32_t ptinpath(int32_t row, int32_t column, const Path* path);
int32_t ptinobj(const Object* object, int32_t row, int32_t column);
int32_t isrect(const Object* object);

}  // namespace KvelDB
