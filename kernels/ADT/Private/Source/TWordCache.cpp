#include "TWordCache.h"

#include <cstdlib>
#include <limits>

#include "TAllocator.h"
#include "TException.h"

namespace ADT {

namespace WordCache {

namespace {

struct TWCState {
    int32_t cached = 0;
    void* lists[kLongest + 1] = {};
};

// Never destroyed: a big integer of a static object may give its buffer
// back after the exit handler emptied the cache (it then bypasses it).
TWCState& TWC() {
    static TWCState* state = [] {
        auto* made = new TWCState();
        std::atexit(Shutdown);
        return made;
    }();
    return *state;
}

// The list of a buffer of `bytes`, or -1 when none keeps it.
int32_t TWCList(size_t bytes) {
    if (bytes % 4 != 0) return -1;
    const size_t words = bytes / 4;
    return words >= 3 && words <= size_t(kLongest) ? static_cast<int32_t>(words) : -1;
}

// Back to the basic allocator, or to the heap it draws on once it is gone.
void TWCFree(void* buffer, size_t bytes) {
    if (TBasicAllocator* basic = BasicAllocator())
        basic->Free(buffer, bytes < sizeof(void*) ? sizeof(void*) : bytes);
    else
        std::free(buffer);
}

}  // namespace

void* Allocate(size_t bytes) {
    TWCState& state = TWC();
    const int32_t list = TWCList(bytes);
    if (list >= 0 && state.lists[list]) {
        void* buffer = state.lists[list];
        state.lists[list] = *static_cast<void**>(buffer);
        --state.cached;
        return buffer;
    }
    if (bytes > size_t(std::numeric_limits<ptrdiff_t>::max())) ADT_THROW_MEMORY();
    TBasicAllocator* basic = BasicAllocator();
    // A buffer always holds a list link.
    void* buffer = basic ? basic->Allocate(bytes < sizeof(void*) ? sizeof(void*) : bytes) : nullptr;
    if (!buffer) ADT_THROW_MEMORY();
    return buffer;
}

void Release(void* buffer, size_t bytes) {
    if (!buffer) return;
    TWCState& state = TWC();
    const int32_t list = TWCList(bytes);
    if (list >= 0 && state.cached < kLimit) {
        *static_cast<void**>(buffer) = state.lists[list];
        state.lists[list] = buffer;
        ++state.cached;
        return;
    }
    TWCFree(buffer, bytes);
}

int32_t Cached() { return TWC().cached; }

void Shutdown() {
    TWCState& state = TWC();
    for (int32_t list = 3; list <= kLongest; ++list) {
        while (void* buffer = state.lists[list]) {
            state.lists[list] = *static_cast<void**>(buffer);
            TWCFree(buffer, size_t(list) * 4);
        }
    }
    state.cached = kLimit;
}

}  // namespace WordCache

}  // namespace ADT
