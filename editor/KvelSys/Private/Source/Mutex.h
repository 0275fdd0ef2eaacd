#pragma once
// The lock between threads: recursive and bound to its owner. The thread
// that holds it may lock it again and must unlock it as often; an unlock by
// any other thread changes nothing.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace KvelSys {

class MutexImp {
public:
    virtual ~MutexImp() = default;
    // Waits without a time limit until the calling thread owns the mutex.
    virtual void Lock() = 0;
    // Releases one level of the calling thread's ownership.
    virtual void Unlock() = 0;
};

// The platform part: the owner and its depth, guarded by a plain mutex.
class MutexImpWin : public MutexImp {
public:
    void Lock() override;
    void Unlock() override;

private:
    std::mutex fGuard;
    std::condition_variable fReleased;
    std::thread::id fOwner;
    uint32_t fDepth = 0;
};

class Mutex {
public:
    Mutex();
    virtual ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // For std::lock_guard and its kin.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::unique_ptr<MutexImp> fImp;
};

}  // namespace KvelSys
