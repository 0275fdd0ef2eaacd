#pragma once
// A colour travels as an action parameter under its own value type, and so
// does the kind of a colour space.
#include "GConcreteValueImp.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"

template <>
struct GValueTypeOf<GOColorSpec> {
    static constexpr uint32_t kType = GValueImp::kTypeColorSpec;
};

template <>
struct GValueTypeOf<GOColorSpaceResource::ColorSpaceType> {
    static constexpr uint32_t kType = GValueImp::kTypeColorSpaceType;
};
