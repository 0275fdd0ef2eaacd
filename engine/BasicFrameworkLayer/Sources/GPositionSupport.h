#pragma once
// The anchor point of a box as a value of its own, so that a parameter that
// names an anchor cannot be mistaken for any other integer. The codes are
// those of GAnchorPoint.
#include <cstdint>

#include "GConcreteValueImp.h"
#include "GValueImp.h"

struct GPositionSupport {
    enum Position : int32_t {
        kCenter = 0,
        kLowerLeft = 1,
        kUpperLeft = 2,
        kLowerRight = 3,
        kUpperRight = 4,
        kCenterLeft = 5,
        kCenterTop = 6,
        kCenterRight = 7,
        kCenterBottom = 8,
    };
};

template <>
struct GValueTypeOf<GPositionSupport::Position> {
    static constexpr uint32_t kType = GValueImp::kTypePosition;
};
