#pragma once
// A colour travels as an action parameter under its own value type.
#include "GConcreteValueImp.h"
#include "GOColorSpec.h"

template <>
struct GValueTypeOf<GOColorSpec> {
    static constexpr uint32_t kType = GValueImp::kTypeColorSpec;
};
