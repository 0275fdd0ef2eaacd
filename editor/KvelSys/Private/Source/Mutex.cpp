/*
 * Builds a recursive lock from a plain mutex, an owner and a depth. The plain mutex is held only
 * while those two are examined or changed; a thread that must wait sleeps on the condition
 * variable until the depth is zero.
 */
#include "Mutex.h"

#include <new>

namespace KvelSys {

void MutexImpWin::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> hold(fGuard);
    if (fDepth > 0 && fOwner == self) {
        ++fDepth;
        return;
    }
    fReleased.wait(hold, [this] { return fDepth == 0; });
    fOwner = self;
    fDepth = 1;
}

void MutexImpWin::Unlock() {
    {
        std::lock_guard<std::mutex> hold(fGuard);
        if (fDepth == 0 || fOwner != std::this_thread::get_id()) return;
        if (--fDepth > 0) return;
        fOwner = std::thread::id();
    }
    // Waking one waiter is enough, since only one can take the lock.
    fReleased.notify_one();
}

// Without a platform part Lock and Unlock return at once.
Mutex::Mutex() : fImp(new (std::nothrow) MutexImpWin) {}

Mutex::~Mutex() { fImp.reset(); }

void Mutex::Lock() {
    if (fImp) fImp->Lock();
}

void Mutex::Unlock() {
    if (fImp) fImp->Unlock();
}

}  // namespace KvelSys
