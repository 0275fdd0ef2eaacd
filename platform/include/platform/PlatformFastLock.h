#pragma once
// A lock for short sections that are entered very often.
#include <atomic>
#include <cstdint>
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define OV_HAS_SINGLE_THREADED 1
#endif

namespace ovplatform {

// A lock that is not recursive, for short sections entered very often: one
// atomic operation to enter and one to leave when nobody waits; a waiter
// sleeps in the kernel rather than spinning.
class FastLock {
public:
    FastLock() = default;
    FastLock(const FastLock&) = delete;
    FastLock& operator=(const FastLock&) = delete;

    void Enter() {
        int32_t expected = kFree;
        if (!fState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
            EnterContended(expected);
        }
    }
    bool TryEnter() {
        int32_t expected = kFree;
        return fState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void Leave() {
        if (fState.exchange(kFree, std::memory_order_release) == kWaited) WakeOne();
    }
    // As Enter and Leave; while the process runs one thread nobody else
    // can take the lock or wait for it, and plain stores stand for the two
    // atomic operations, which are most of what a small allocation costs.
    // A thread started while the lock is held is seen when it is left.
    void EnterUnlessAlone() {
        if (IsAlone()) {
            fState.store(kHeld, std::memory_order_relaxed);
            return;
        }
        Enter();
    }
    void LeaveUnlessAlone() {
        if (IsAlone()) {
            fState.store(kFree, std::memory_order_relaxed);
            return;
        }
        Leave();
    }

private:
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kHeld = 1;
    static constexpr int32_t kWaited = 2;  // held, and someone may sleep on it

    void EnterContended(int32_t seen);
    void WakeOne();
    // Whether this is the process's only thread; once another has started
    // the answer stays false.
    static bool IsAlone() {
#ifdef OV_HAS_SINGLE_THREADED
        return __libc_single_threaded != 0;
#else
        return false;
#endif
    }

    std::atomic<int32_t> fState{kFree};
};

// Holds a fast lock for a scope.
class FastLockGuard {
public:
    explicit FastLockGuard(FastLock& lock) : fLock(lock) { lock.Enter(); }
    ~FastLockGuard() { fLock.Leave(); }
    FastLockGuard(const FastLockGuard&) = delete;
    FastLockGuard& operator=(const FastLockGuard&) = delete;

private:
    FastLock& fLock;
};

// Holds a fast lock for a scope with EnterUnlessAlone and LeaveUnlessAlone.
class FastLockGuardUnlessAlone {
public:
    explicit FastLockGuardUnlessAlone(FastLock& lock) : fLock(lock) { lock.EnterUnlessAlone(); }
    ~FastLockGuardUnlessAlone() { fLock.LeaveUnlessAlone(); }
    FastLockGuardUnlessAlone(const FastLockGuardUnlessAlone&) = delete;
    FastLockGuardUnlessAlone& operator=(const FastLockGuardUnlessAlone&) = delete;

private:
    FastLock& fLock;
};

}  // namespace ovplatform
