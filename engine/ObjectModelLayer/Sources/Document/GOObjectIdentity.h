#pragma once
// Keys the object model's caches by the identity of a PDF object (its
// implementation object), not by its value.
#include <cstddef>
#include <cstdint>

#include "GAObject.h"

struct GOObjectIdentity {
    static size_t Hash(const GAObject& key) {
        return static_cast<size_t>(reinterpret_cast<uintptr_t>(key.GetObjectImp()));
    }
    static bool Equal(const GAObject& a, const GAObject& b) { return a.GetObjectImp() == b.GetObjectImp(); }
};
