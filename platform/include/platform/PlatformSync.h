#pragma once
// Critical sections, interlocked counts and thread ids, as the engine uses them.
#include <cstdint>
#include <mutex>

namespace ovplatform {

// A recursive lock: the thread that holds it may enter again.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { fMutex.lock(); }
    bool TryEnter() { return fMutex.try_lock(); }
    void Leave() { fMutex.unlock(); }

private:
    std::recursive_mutex fMutex;
};

// Holds a critical section for a scope; leaves it when an exception passes.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CriticalSection& cs) : fSection(&cs), fHeld(true) { cs.Enter(); }
    ~CriticalSectionGuard() { Release(); }
    void Release() {
        if (fHeld) {
            fHeld = false;
            fSection->Leave();
        }
    }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection* fSection;
    bool fHeld;
};

inline int32_t InterlockedIncrement(int32_t* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_ACQ_REL);
}
inline int32_t InterlockedDecrement(int32_t* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_ACQ_REL);
}
inline int32_t InterlockedRead(const int32_t* value) {
    return __atomic_load_n(value, __ATOMIC_ACQUIRE);
}

// A 32-bit id of the calling thread, unique among the live threads of the process.
uint32_t CurrentThreadId();

// The id of this process.
uint32_t CurrentProcessId();

}  // namespace ovplatform
