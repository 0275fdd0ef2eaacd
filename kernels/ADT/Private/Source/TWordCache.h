#pragma once
// The word buffers of big integers: drawn from the basic allocator (which
// counts their bytes) and recycled through one free list per length of 3 to
// 15 32-bit words, at most 256 buffers in all. A buffer that cannot be had
// throws TMemoryException, never std::bad_alloc.
#include <cstddef>
#include <cstdint>

namespace ADT {

namespace WordCache {

constexpr int32_t kLimit = 256;
constexpr int32_t kLongest = 15;

void* Allocate(size_t bytes);
void Release(void* buffer, size_t bytes);
// The buffers the lists hold now.
int32_t Cached();
// Frees the cached buffers; later releases bypass the cache (at exit).
void Shutdown();

}  // namespace WordCache

// An allocator over the word cache, for the big integers' limbs.
template <class T>
struct TWordAllocator {
    using value_type = T;
    TWordAllocator() = default;
    template <class U>
    TWordAllocator(const TWordAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(WordCache::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { WordCache::Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TWordAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const TWordAllocator<U>&) const {
        return false;
    }
};

}  // namespace ADT
