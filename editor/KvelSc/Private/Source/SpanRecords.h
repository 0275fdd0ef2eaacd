#pragma once
// The records of one line's span sweep: the spans objects emit, the runs in
// which each of them is visible and the entries that key those runs by
// painting order.
#include <cstdint>
#include <utility>

#include <boost/pool/pool_alloc.hpp>

#include "Edges.h"

namespace KvelSc {

class ObjectInfo;

struct SpanRecord {
    ObjectInfo* objectInfo = nullptr;
    int32_t x = 0;
    int32_t width = 0;
    // The paint getter that delivers the span's values (null for groups).
    const void* tag = nullptr;
    uint32_t state = 0;
};

struct Run {
    int32_t x = 0;
    int32_t width = 0;
    const SpanRecord* span = nullptr;
};

using RunList = SmallList<Run, 4>;

// Ascending keys are bottom-to-top painting order.
struct SpanEntryKey {
    int32_t paintOrder = 0;
    ObjectInfo* objectInfo = nullptr;
    const void* tag = nullptr;

    bool operator<(const SpanEntryKey& o) const {
        if (paintOrder != o.paintOrder) return paintOrder < o.paintOrder;
        if (objectInfo != o.objectInfo) return reinterpret_cast<uintptr_t>(objectInfo) < reinterpret_cast<uintptr_t>(o.objectInfo);
        return reinterpret_cast<uintptr_t>(tag) < reinterpret_cast<uintptr_t>(o.tag);
    }
};

using SpanEntry = std::pair<const SpanEntryKey, RunList>;

}  // namespace KvelSc
