#pragma once
// A counted pointer to an object that has no count of its own: copies share a
// holder block {object, count} from GAllocator, and the last release deletes
// the object and returns the holder. The count is plain: one thread at a time.
#include <cstdint>
#include <new>

#include "GAllocator.h"

template <class T>
class GSmartPtr {
public:
    GSmartPtr() : fHolder(nullptr) {}
    explicit GSmartPtr(T* object) : fHolder(nullptr) {
        if (!object) return;
        void* block;
        try {
            block = GAllocator::Instance()->Allocate(sizeof(Holder));
        } catch (...) {
            // The pointer was handed over: it must not leak.
            delete object;
            throw;
        }
        fHolder = new (block) Holder{object, 0};
        ++fHolder->count;
    }
    GSmartPtr(const GSmartPtr& other) : fHolder(other.fHolder) {
        if (fHolder) ++fHolder->count;
    }
    ~GSmartPtr() { Release(); }

    // Takes the new reference before dropping the old one (self-assignment is safe).
    GSmartPtr& operator=(const GSmartPtr& other) {
        Holder* holder = other.fHolder;
        if (holder) ++holder->count;
        Release();
        fHolder = holder;
        return *this;
    }

    // Drops this reference; the last one deletes the object. The pointer becomes null.
    void Release() {
        Holder* holder = fHolder;
        if (!holder) return;
        fHolder = nullptr;
        if (--holder->count <= 0) {
            delete holder->object;
            GAllocator::Instance()->Free(holder, sizeof(Holder));
        }
    }

    T* Get() const { return fHolder ? fHolder->object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return fHolder != nullptr; }
    // Number of pointers sharing the object (0 for a null pointer).
    int32_t GetRefCount() const { return fHolder ? fHolder->count : 0; }

private:
    struct Holder {
        T* object;
        int32_t count;
    };

    Holder* fHolder;
};
