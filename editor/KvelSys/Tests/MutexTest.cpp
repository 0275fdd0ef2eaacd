// The lock between threads: recursive for its owner, waited for by others,
// and deaf to an unlock from a thread that does not own it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Mutex.h"

using KvelSys::Mutex;

namespace {

// Spins (yielding) until the flag is set; no time limits.
void WaitFor(const std::atomic<bool>& flag) {
    while (!flag.load()) std::this_thread::yield();
}

}  // namespace

TEST(MutexTest, OwnerLocksTwiceAndOthersWaitForTheSecondUnlock) {
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    std::atomic<bool> started{false}, acquired{false};
    std::thread other([&] {
        started = true;
        mutex.Lock();
        acquired = true;
        mutex.Unlock();
    });
    WaitFor(started);
    mutex.Unlock();
    // Still owned once: the other thread cannot have it. Locking again from
    // the owner must not wait either.
    mutex.Lock();
    mutex.Unlock();
    EXPECT_FALSE(acquired.load());
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(acquired.load());
}

TEST(MutexTest, ForeignUnlockChangesNothing) {
    Mutex mutex;
    mutex.Lock();
    std::atomic<bool> acquired{false};
    std::thread intruder([&] { mutex.Unlock(); });
    intruder.join();
    std::thread waiter([&] {
        mutex.Lock();
        acquired = true;
        mutex.Unlock();
    });
    // The intruder's unlock left the mutex with its owner: the owner still
    // locks it again at once, and the waiter gets it only after the owner's
    // last unlock.
    mutex.Lock();
    mutex.Unlock();
    EXPECT_FALSE(acquired.load());
    mutex.Unlock();
    waiter.join();
    EXPECT_TRUE(acquired.load());
    // An unlock of a free mutex is ignored too.
    mutex.Unlock();
    mutex.Lock();
    mutex.Unlock();
}

// Many threads counting under the lock (nested) lose no increment.
TEST(MutexTest, ExcludesAcrossThreads) {
    Mutex mutex;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                std::lock_guard<Mutex> outer(mutex);
                std::lock_guard<Mutex> inner(mutex);
                ++counter;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(counter, 8000);
}
