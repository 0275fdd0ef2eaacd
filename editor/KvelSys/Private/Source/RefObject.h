#pragma once
// The base of objects shared by counted references within one thread. The
// releasing code deletes an object whose last reference it released.
#include <cstdint>
#include <type_traits>
#include <utility>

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

namespace KvelSys {

// A counted reference: takes a reference on the object it is given and
// releases it when it goes, deleting the object when that was the last.
template <typename T>
class RefPointer {
public:
    RefPointer() = default;
    explicit RefPointer(T* object) : fObject(object) {
        if (fObject != nullptr) fObject->AddReference();
    }
    RefPointer(const RefPointer& other) : RefPointer(other.fObject) {}
    // A reference to a derived object serves as one to its base.
    template <typename U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    RefPointer(const RefPointer<U>& other) : RefPointer(other.Get()) {}
    RefPointer& operator=(const RefPointer& other) {
        RefPointer copy(other);
        std::swap(fObject, copy.fObject);
        return *this;
    }
    ~RefPointer() { Reset(); }

    void Reset() {
        if (fObject != nullptr && fObject->ReleaseReference()) delete fObject;
        fObject = nullptr;
    }
    T* Get() const { return fObject; }
    T* operator->() const { return fObject; }
    T& operator*() const { return *fObject; }
    explicit operator bool() const { return fObject != nullptr; }

private:
    T* fObject = nullptr;
};

template <typename T, typename U>
bool operator==(const RefPointer<T>& a, const RefPointer<U>& b) {
    return a.Get() == b.Get();
}
template <typename T, typename U>
bool operator!=(const RefPointer<T>& a, const RefPointer<U>& b) {
    return a.Get() != b.Get();
}

}  // namespace KvelSys
