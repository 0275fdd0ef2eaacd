/*
 * Exercises the two links between the signal bus and the allocator. Sending the idle signal to the
 * installed idler empties the cache of medium blocks, and an allocation that fails sends the
 * low-memory signal so that receivers can free what they hold. The tests work on the shared
 * allocator and shared signals, so each one takes its idler or receivers away again before it
 * ends; the receiver counts depend on that.
 */
#include "GAllocatorIdler.h"
#include "GAllocator.h"
#include "GEmptyMessage.h"
#include "GException.h"
#include "GReceiver.h"
#include "GSignal.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using EmptySignal = GSignal<GEmptyMessage>;

const int32_t kIdle = 100;
const int32_t kLowMemory = 102;
// 2^50 bytes is far more than the heap can supply, so a request of this size fails whatever the
// receivers give back.
const size_t kImpossible = size_t(1) << 50;

TEST(GAllocatorIdler, TheIdleSignalRunsTheIdlePurge) {
    GAllocator* allocator = GAllocator::Instance();
    GAllocatorIdler::Create();
    void* blocks[3];
    // All three blocks are held at once before any is freed; allocating and freeing in turn could
    // reuse one cached block and leave a count of 1.
    for (void*& b : blocks) b = allocator->Allocate(1024);
    for (void* b : blocks) allocator->Free(b, 1024);
    // At least 3, since the shared allocator may already hold cached blocks of this size.
    ASSERT_GE(allocator->CachedMediumBlocks(1024), 3);

    EmptySignal::Get(kIdle)->Send(GEmptyMessage());
    EXPECT_EQ(allocator->CachedMediumBlocks(1024), 0);
    GAllocatorIdler::Delete();
}

TEST(GAllocatorIdler, CreatingAgainReplacesTheKeptIdlerAndDeleteRemovesIt) {
    // Counts are compared with this starting value, so receivers connected elsewhere do not
    // matter.
    const int32_t before = EmptySignal::Get(kIdle)->ReceiverCount();
    GAllocatorIdler::Create();
    GAllocatorIdler* first = GAllocatorIdler::Installed();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(EmptySignal::Get(kIdle)->ReceiverCount(), before + 1);

    GAllocatorIdler::Create();
    EXPECT_NE(GAllocatorIdler::Installed(), first);
    EXPECT_EQ(EmptySignal::Get(kIdle)->ReceiverCount(), before + 1);  // the old one is gone
    // Were the installed idler destroyed here as a replaced one, the Send below would reach a dead
    // receiver.
    GAllocatorIdler::Install(GAllocatorIdler::Installed());           // keeping the same one again changes nothing
    EXPECT_EQ(EmptySignal::Get(kIdle)->ReceiverCount(), before + 1);
    EmptySignal::Get(kIdle)->Send(GEmptyMessage());

    GAllocatorIdler::Delete();
    EXPECT_EQ(GAllocatorIdler::Installed(), nullptr);
    EXPECT_EQ(EmptySignal::Get(kIdle)->ReceiverCount(), before);
}

// A cache that gives its memory back when the engine runs out.
class CacheDropper : public GReceiver<GEmptyMessage> {
public:
    CacheDropper() : fCache(GAllocator::Instance()->Allocate(kCacheSize)) { Connect(kLowMemory); }
    ~CacheDropper() override {
        // Disconnecting comes first so that no signal reaches the object while its block is freed.
        // After a drop fCache is null, which Free ignores.
        DisconnectAll();
        GAllocator::Instance()->Free(fCache, kCacheSize);
    }
    void Receive(int32_t id, const GEmptyMessage&) override {
        ++calls;
        lastId = id;
        GAllocator::Instance()->Free(fCache, kCacheSize);
        // Clearing the pointer keeps a second signal, or the destructor, from freeing the block
        // twice.
        fCache = nullptr;
    }
    bool Dropped() const { return fCache == nullptr; }

    int32_t calls = 0;
    int32_t lastId = 0;

private:
    static constexpr size_t kCacheSize = 4096;
    void* fCache;
};

TEST(GAllocatorLowMemory, AFailedAllocationAsksTheReceiversOfSignal102ToDropCaches) {
    GAllocator* allocator = GAllocator::Instance();
    CacheDropper cache;
    ASSERT_FALSE(cache.Dropped());
    // Receivers are told before the failure is reported, but the 4096 bytes they free cannot
    // satisfy the request, so it still throws.
    EXPECT_THROW(allocator->Allocate(kImpossible), GMemoryException);
    EXPECT_GE(cache.calls, 1);
    EXPECT_EQ(cache.lastId, kLowMemory);
    EXPECT_TRUE(cache.Dropped());

    // The allocator and the bus still work.
    void* b = allocator->Allocate(64);
    ASSERT_NE(b, nullptr);
    allocator->Free(b, 64);
    EXPECT_EQ(EmptySignal::Get(kLowMemory)->ReceiverCount(), 1);
}

// A receiver of the low-memory signal that runs out of memory itself: the
// handler does not run again, the failure comes back at once.
class GreedyReceiver : public GReceiver<GEmptyMessage> {
public:
    GreedyReceiver() { Connect(kLowMemory); }
    ~GreedyReceiver() override { DisconnectAll(); }
    void Receive(int32_t, const GEmptyMessage&) override {
        ++calls;
        // This nested failure throws out of Receive; a handler that ran again here would raise
        // calls beyond 1.
        GAllocator::Instance()->Allocate(kImpossible);
    }
    int32_t calls = 0;
};

TEST(GAllocatorLowMemory, AReceiverThatRunsOutOfMemoryItselfFailsAtOnce) {
    GreedyReceiver greedy;
    EXPECT_THROW(GAllocator::Instance()->Allocate(kImpossible), GMemoryException);
    EXPECT_EQ(greedy.calls, 1);
    // The handler can run again afterwards.
    greedy.Disconnect(kLowMemory);
    // With greedy disconnected, this receiver shows that the guard against nested runs was lifted
    // although the handler was left by an exception.
    CacheDropper cache;
    EXPECT_THROW(GAllocator::Instance()->Allocate(kImpossible), GMemoryException);
    EXPECT_GE(cache.calls, 1);
}

}  // namespace
