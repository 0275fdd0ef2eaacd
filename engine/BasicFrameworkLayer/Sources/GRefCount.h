#pragma once
// Intrusive reference counts. An object deletes itself through its virtual
// destructor when a release brings its count to 0. A copied object starts
// with its own count of 0: references belong to the object, not its value.
#include <cstdint>

#include "platform/PlatformSync.h"

// g++ follows the path on which one release deletes the object into the
// next release of the same object and warns, although a count above 1 keeps
// the object alive there.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#define OV_REFCOUNT_DIAGNOSTIC_POP 1
#endif

// A plain count: only one thread at a time may change it.
class GRefCount {
public:
    GRefCount() : fRefCount(0) {}
    GRefCount(const GRefCount&) : fRefCount(0) {}
    GRefCount& operator=(const GRefCount&) { return *this; }
    virtual ~GRefCount() {}

    void AddRef() { ++fRefCount; }
    void Release() {
        if (--fRefCount == 0) delete this;
    }
    int32_t GetRefCount() const { return fRefCount; }

private:
    int32_t fRefCount;
};

// A count changed with interlocked operations, for objects shared between threads.
class GThreadSafeRefCount {
public:
    GThreadSafeRefCount() : fRefCount(0) {}
    GThreadSafeRefCount(const GThreadSafeRefCount&) : fRefCount(0) {}
    GThreadSafeRefCount& operator=(const GThreadSafeRefCount&) { return *this; }
    virtual ~GThreadSafeRefCount() {}

    void AddRef() { ovplatform::InterlockedIncrement(&fRefCount); }
    void Release() {
        if (ovplatform::InterlockedDecrement(&fRefCount) == 0) delete this;
    }
    int32_t GetRefCount() const { return ovplatform::InterlockedRead(&fRefCount); }

private:
    int32_t fRefCount;
};

#ifdef OV_REFCOUNT_DIAGNOSTIC_POP
#pragma GCC diagnostic pop
#undef OV_REFCOUNT_DIAGNOSTIC_POP
#endif
