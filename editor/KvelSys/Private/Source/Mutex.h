#pragma once
// A process-wide lock for statics that several threads may reach.
#include <mutex>

namespace KvelSys {

class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() { fMutex.lock(); }
    void Unlock() { fMutex.unlock(); }
    // For std::lock_guard and its kin.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::mutex fMutex;
};

}  // namespace KvelSys
