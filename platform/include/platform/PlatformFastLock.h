#pragma once
// A lock for short sections that are entered very often.
#include <atomic>
#include <cstdint>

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

private:
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kHeld = 1;
    static constexpr int32_t kWaited = 2;  // held, and someone may sleep on it

    void EnterContended(int32_t seen);
    void WakeOne();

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

}  // namespace ovplatform
