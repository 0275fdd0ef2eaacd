#pragma once
// A named mutex shared between processes. The platform implementation
// `Imp` opens or makes the mutex by kind and name and waits on it; this
// class remembers whether it holds the mutex, and gives it up when it goes.
//
// Waits have no time-out. A mutex whose holder died holding it is acquired
// as if it had been released: what the holder guarded is then as the holder
// left it.
#include <cstdint>

#include "GBuffer.h"
#include "GException.h"
#include "GNonCopyable.h"

template <class Imp>
class GIPMutexBase : public GNonCopyable, public Imp {
public:
    // Opens or makes the mutex of object kind `kind` (see GIPCNames) and
    // `name`; raises 40162 for a bad name and 2450 when the system fails.
    GIPMutexBase(int32_t kind, const GBuffer& name) : Imp(kind, name), fLocked(false) {}

    // Releases the mutex when this object holds it, then closes it.
    virtual ~GIPMutexBase() {
        if (fLocked) {
            try {
                Imp::ReleaseImp();
            } catch (const GException&) {
                // The handle's close below gives it up all the same.
            }
        }
    }

    // Waits until the calling thread holds the mutex; raises 2450 when the
    // wait fails.
    void Lock() {
        Imp::WaitImp();
        fLocked = true;
    }

    // Raises 2450 when the calling thread does not hold the mutex.
    void Unlock() {
        Imp::ReleaseImp();
        fLocked = false;
    }

    bool IsLocked() const { return fLocked; }

private:
    bool fLocked;
};
