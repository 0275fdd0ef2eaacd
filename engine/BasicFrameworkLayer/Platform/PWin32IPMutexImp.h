#pragma once
// The platform half of a named inter-process mutex: the handle of a mutex
// that every process of the user may open by name.
#include <cstdint>

#include "GBuffer.h"

namespace ovplatform {
class NamedMutex;
}

class PWin32IPMutexImp {
public:
    // Raises GCustomException 2450 whose text is the system's text for
    // `errorCode` in the user's language, or the code's number when the
    // system has none.
    [[noreturn]] static void ThrowSystemError(int32_t errorCode);

protected:
    // Opens the mutex named namespace prefix + text of object `kind` +
    // `name`, or makes it (not owned) when there is none. Raises 40162 for
    // a name of other than letters, digits and '_', 2450 with the system's
    // text when the mutex can be neither opened nor made.
    PWin32IPMutexImp(int32_t kind, const GBuffer& name);
    // Closes the handle.
    ~PWin32IPMutexImp();

    PWin32IPMutexImp(const PWin32IPMutexImp&) = delete;
    PWin32IPMutexImp& operator=(const PWin32IPMutexImp&) = delete;

    // Waits without time-out. A mutex whose holder died holding it is
    // acquired like any other; only a failed wait raises (2450).
    void WaitImp();
    // Raises 2450 when the calling thread does not hold the mutex.
    void ReleaseImp();

    ovplatform::NamedMutex* fHandle;
};
