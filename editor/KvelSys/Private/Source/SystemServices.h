#pragma once
// Small services of the system: its version as a code, two appearance flags,
// a sleep and a beep; and the base of the intrusively counted objects.
#include <cstdint>

namespace KvelSys {

// 0x0F for every system other than the old desktop family the codes list:
// callers compare it as a number.
uint32_t GetSystemVersion();
// Always false on this platform.
bool GetPlatformFlagA();
bool GetPlatformFlagB();
// A negative time returns at once.
void SleepMilliseconds(int32_t milliseconds);
// There is no tone device: always false.
bool Beep(int32_t milliseconds);

// For boost::intrusive_ptr: the last release deletes the object.
class IntrusiveRefCountedBase {
public:
    IntrusiveRefCountedBase() = default;
    IntrusiveRefCountedBase(const IntrusiveRefCountedBase&) {}
    IntrusiveRefCountedBase& operator=(const IntrusiveRefCountedBase&) { return *this; }
    virtual ~IntrusiveRefCountedBase() = default;

    friend void intrusive_ptr_add_ref(IntrusiveRefCountedBase* object) { ++object->fReferenceCount; }
    friend void intrusive_ptr_release(IntrusiveRefCountedBase* object) {
        if (--object->fReferenceCount == 0) delete object;
    }

private:
    int32_t fReferenceCount = 0;
};

}  // namespace KvelSys
