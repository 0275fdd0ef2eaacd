#include "platform/PlatformFastLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(PlatformFastLock, KeepsOutEveryOtherThread) {
    // A plain counter, changed only under the lock: any two threads inside
    // at once lose increments (and the thread checker sees the race).
    ovplatform::FastLock lock;
    long counter = 0;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                ovplatform::FastLockGuard guard(lock);
                const long seen = counter;
                // Long enough inside for others to come and sleep.
                if (i % 1000 == 0) std::this_thread::yield();
                counter = seen + 1;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counter, static_cast<long>(kThreads) * kRounds);
}

TEST(PlatformFastLock, TryEnterFailsWhileHeld) {
    ovplatform::FastLock lock;
    EXPECT_TRUE(lock.TryEnter());
    bool other = true;
    std::thread([&] { other = lock.TryEnter(); }).join();
    EXPECT_FALSE(other);
    lock.Leave();
    std::thread([&] {
        other = lock.TryEnter();
        if (other) lock.Leave();
    }).join();
    EXPECT_TRUE(other);
}

TEST(PlatformFastLock, ASleeperIsWokenWhenTheHolderLeaves) {
    ovplatform::FastLock lock;
    lock.Enter();
    bool entered = false;
    std::thread waiter([&] {
        ovplatform::FastLockGuard guard(lock);
        entered = true;
    });
    // Whether or not the waiter has gone to sleep yet, leaving lets it in.
    std::this_thread::yield();
    lock.Leave();
    waiter.join();
    EXPECT_TRUE(entered);
}

}  // namespace
