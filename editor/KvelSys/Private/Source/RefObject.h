#pragma once
// The base of objects shared by counted references within one thread. The
// releasing code deletes an object whose last reference it released.
#include <cstdint>

namespace KvelSys {

class RefObject {
public:
    RefObject() = default;
    // A copy starts with no references of its own.
    RefObject(const RefObject&) {}
    RefObject& operator=(const RefObject&) { return *this; }
    virtual ~RefObject() = default;

    void AddReference() { ++fReferenceCount; }
    // True when this released the last reference.
    bool ReleaseReference() { return fReferenceCount-- == 1; }
    int32_t GetReferenceCount() const { return fReferenceCount; }

private:
    int32_t fReferenceCount = 0;
};

}  // namespace KvelSys
