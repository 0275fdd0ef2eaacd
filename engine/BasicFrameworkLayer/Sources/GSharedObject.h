#pragma once
// A counted reference to an object with an intrusive count (GRefCount or
// GThreadSafeRefCount, at any offset inside the object). The last reference
// deletes the object.
#include "GRefCount.h"

template <class T>
class GSharedObject {
public:
    GSharedObject() : fObject(nullptr) {}
    GSharedObject(T* object) : fObject(object) { Acquire(fObject); }
    GSharedObject(const GSharedObject& other) : fObject(other.fObject) { Acquire(fObject); }
    template <class U>
    GSharedObject(const GSharedObject<U>& other) : fObject(other.Get()) { Acquire(fObject); }
    ~GSharedObject() { Drop(fObject); }

    // The new reference is taken before the old one is dropped, so assigning
    // a pointer to the object already held is harmless.
    GSharedObject& operator=(const GSharedObject& other) { return Assign(other.fObject); }
    GSharedObject& operator=(T* object) { return Assign(object); }

    T* Get() const { return fObject; }
    T* operator->() const { return fObject; }
    T& operator*() const { return *fObject; }
    explicit operator bool() const { return fObject != nullptr; }
    bool operator==(const GSharedObject& other) const { return fObject == other.fObject; }
    bool operator!=(const GSharedObject& other) const { return fObject != other.fObject; }

private:
    static void Acquire(T* object) {
        if (object) object->AddRef();
    }
    static void Drop(T* object) {
        if (object) object->Release();
    }
    GSharedObject& Assign(T* object) {
        Acquire(object);
        T* old = fObject;
        fObject = object;
        Drop(old);
        return *this;
    }

    T* fObject;
};
