/*
 * Checks picture tiles and the cache that counts their bytes against a budget. A tile is shared
 * between the cache and the picture owning it; when the cache evicts one it calls the owner, which
 * drops its own reference. A further reference from elsewhere protects a tile from trimming and
 * purging. Age decides much of this, so the tests install a clock they move by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "PictureBuffer.h"

namespace {

using namespace KvelImg;

// A clock the test moves by hand.
class ManualClock {
public:
    // The installed function refers to this object, so the clock must stay where it is until the
    // destructor uninstalls it. The tests declare it before the cache, so it is destroyed after
    // it.
    ManualClock() {
        SetPictureClock([this] { return fNow; });
    }
    ~ManualClock() { SetPictureClock(nullptr); }
    void Advance(double ms) { fNow += ms; }

private:
    double fNow = 1000.0;
};

// A picture that keeps its tiles in a list and forgets an evicted one.
class Owner : public PictureBufferOwner {
public:
    // The call is counted before the throw, so a failed eviction still shows. In that case the
    // tile also stays in the list.
    void BufferEvicted(PictureBuffer& buffer) override {
        ++evictions;
        if (throws)
            throw std::runtime_error("owner failed");
        for (auto it = tiles.begin(); it != tiles.end(); ++it)
            if (it->get() == &buffer) {
                tiles.erase(it);
                return;
            }
    }
    std::vector<std::shared_ptr<PictureBuffer>> tiles;
    int evictions = 0;
    bool throws = false;
};

PictureRect Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return PictureRect{x0, y0, x1, y1}; }

TEST(PictureBufferTest, BudgetFollowsThePhysicalMemory) {
    // 8 GB of memory gives 1.5 GB, while both 256 MB and 0 give 256 MB, the least the shared
    // instance may have too. The trim target is three quarters of the budget.
    EXPECT_EQ(PictureBufferCache::BudgetFor(8ull << 30), 1610612736);
    EXPECT_EQ(PictureBufferCache::BudgetFor(256ull << 20), 268435456);
    EXPECT_EQ(PictureBufferCache::BudgetFor(0), 268435456);
    EXPECT_EQ(PictureBufferCache(1000).GetTrimTarget(), 750);
    EXPECT_GE(PictureBufferCache::Instance().GetBudget(), 268435456);
}

TEST(PictureBufferTest, RowsArePaddedToSixteenBytes) {
    // Ten pixels of 5 bytes are 50, padded to 64; ten rows make 640. Rows and pixels are counted
    // from the tile's own corner, so pixel (1, 1) lies at 64 + 5 = 69.
    PictureBuffer buffer(nullptr, Rect(3, 4, 13, 14), 5);
    EXPECT_EQ(buffer.GetStride(), 64);
    EXPECT_EQ(buffer.GetByteSize(), 640);
    EXPECT_EQ(buffer.GetRow(2) - buffer.GetRow(0), 128);
    EXPECT_EQ(buffer.GetPixel(1, 1) - buffer.GetRow(0), 69);
    EXPECT_THROW(PictureBuffer(nullptr, Rect(5, 0, 4, 1), 1), std::logic_error);
}

TEST(PictureBufferTest, CopyRectCopiesWithinBothAndRefusesOtherwise) {
    PictureBuffer from(nullptr, Rect(0, 0, 8, 8), 2);
    PictureBuffer to(nullptr, Rect(4, 4, 12, 12), 2);
    // Each byte holds its own offset in the tile, so a copied value tells where it came from.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
            from.GetRow(y)[x] = static_cast<uint8_t>(y * 16 + x);
    // The rectangle is in the coordinates both tiles share. Point (5, 6) is pixel (1, 2) of the
    // target, whose corner is (4, 4), and byte 10 of row 6 in the source.
    PictureBuffer::CopyRect(to, from, Rect(5, 6, 7, 8));
    EXPECT_EQ(to.GetPixel(1, 2)[0], 6 * 16 + 10);
    EXPECT_EQ(to.GetPixel(2, 3)[1], 7 * 16 + 13);
    EXPECT_EQ(to.GetPixel(0, 0)[0], 0);
    // This one starts left of the target, the next ends beyond the source, and the last case
    // differs in bytes per pixel.
    EXPECT_THROW(PictureBuffer::CopyRect(to, from, Rect(3, 4, 6, 6)), std::logic_error);
    EXPECT_THROW(PictureBuffer::CopyRect(to, from, Rect(6, 6, 9, 9)), std::logic_error);
    PictureBuffer other(nullptr, Rect(0, 0, 8, 8), 3);
    EXPECT_THROW(PictureBuffer::CopyRect(other, from, Rect(0, 0, 1, 1)), std::logic_error);
}

TEST(PictureBufferTest, HeldBuffersStayAndAllocationPassesTheBudget) {
    ManualClock clock;
    PictureBufferCache cache(1024);
    Owner owner;
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 40), 1));  // 640 bytes
    // This extra reference, not the tile's age, is what keeps it when the next allocation goes
    // over 1024 bytes.
    std::shared_ptr<PictureBuffer> held = owner.tiles[0];
    clock.Advance(1e9);
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 40), 1));
    std::shared_ptr<PictureBuffer> second = owner.tiles[1];
    EXPECT_EQ(owner.evictions, 0);
    EXPECT_EQ(cache.GetTotal(), 1280);
    EXPECT_GT(cache.GetTotal(), cache.GetBudget());
    clock.Advance(1e9);
    cache.Purge(0, 1 << 30);
    cache.Trim();
    cache.Trim();
    EXPECT_EQ(cache.GetBufferCount(), 2u);
    EXPECT_EQ(owner.evictions, 0);
    // Nobody but the cache: freed first, without telling anyone.
    owner.tiles.pop_back();
    second.reset();
    // The age of 1e12 ms is far beyond the clock's 2e9, so it cannot be age that frees the tile.
    cache.Purge(1e12, 1);
    EXPECT_EQ(cache.GetBufferCount(), 1u);
    EXPECT_EQ(cache.GetTotal(), 640);
    EXPECT_EQ(owner.evictions, 0);
    // Unlike purging, clearing lets go of held tiles as well. The memory lives on through the
    // remaining reference.
    cache.Clear();
    EXPECT_EQ(cache.GetBufferCount(), 0u);
    EXPECT_EQ(cache.GetTotal(), 0);
    EXPECT_EQ(held->GetByteSize(), 640);
}

TEST(PictureBufferTest, TrimEvictsOldTilesOfPicturesAndSparesYoungOnes) {
    ManualClock clock;
    PictureBufferCache cache(4000);
    Owner owner;
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 100), 1));  // 1600 bytes
    clock.Advance(30000);
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 100), 1));
    clock.Advance(1000);
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 50), 1));  // 800 bytes
    EXPECT_EQ(cache.GetTotal(), 4000);
    // Right after an allocation nothing is old enough.
    cache.Trim();
    EXPECT_EQ(owner.evictions, 0);
    EXPECT_EQ(cache.GetTotal(), 4000);
    // Ages count to the last allocation or trim: 61.5 s on, the first trim
    // only moves the stamp; the next finds the oldest past the trim age,
    // which is enough to come down to 3000.
    clock.Advance(30500);
    // The tiles date from 1, 31 and 32 s and the clock now stands at 62.5 s. Evicting the oldest
    // frees 1600 bytes, and 2400 is below the target, so the others stay.
    cache.Trim();
    EXPECT_EQ(owner.evictions, 0);
    cache.Trim();
    EXPECT_EQ(owner.evictions, 1);
    EXPECT_EQ(owner.tiles.size(), 2u);
    EXPECT_EQ(cache.GetTotal(), 2400);
    // A tile someone renders from stays, however old.
    std::shared_ptr<PictureBuffer> rendering = owner.tiles[0];
    clock.Advance(1e6);
    cache.Trim();
    cache.Trim();
    cache.Purge(0, 1 << 30);
    EXPECT_EQ(owner.tiles.size(), 1u);
    EXPECT_EQ(owner.tiles[0], rendering);
    EXPECT_EQ(cache.GetBufferCount(), 1u);
}

TEST(PictureBufferTest, AllocationOverBudgetEvictsTheLeastRecentlyUsedFirst) {
    ManualClock clock;
    PictureBufferCache cache(2400);
    Owner owner;
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 50), 1));  // 800 bytes
    PictureBuffer* first = owner.tiles[0].get();
    clock.Advance(10);
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 50), 1));
    PictureBuffer* second = owner.tiles[1].get();
    clock.Advance(10);
    // Makes the oldest tile more recently used than the second, so the order of allocation and the
    // order of use differ. Three tiles of 800 fill the budget and the fourth needs one gone.
    first->Touch();
    clock.Advance(10);
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 50), 1));
    clock.Advance(10);
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 50), 1));
    EXPECT_EQ(owner.evictions, 1);
    ASSERT_EQ(owner.tiles.size(), 3u);
    EXPECT_EQ(owner.tiles[0].get(), first);
    for (const auto& tile : owner.tiles)
        EXPECT_NE(tile.get(), second);
    EXPECT_EQ(cache.GetTotal(), 2400);
}

TEST(PictureBufferTest, AThrowingOwnerPassesTheExceptionOnAndTheCacheStaysWhole) {
    ManualClock clock;
    PictureBufferCache cache(10000);
    Owner owner;
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 10), 1));
    owner.tiles.push_back(cache.Allocate(&owner, Rect(0, 0, 16, 10), 1));
    clock.Advance(100000);
    // Moves the stamp that ages are counted to, after the clock was advanced.
    cache.Trim();
    owner.throws = true;
    // The exception comes out of Purge, yet the tile is already gone from the cache and from its
    // total: one of two tiles of 160 bytes remains.
    EXPECT_THROW(cache.Purge(0, 1), std::runtime_error);
    EXPECT_EQ(owner.evictions, 1);
    EXPECT_EQ(cache.GetBufferCount(), 1u);
    EXPECT_EQ(cache.GetTotal(), 160);
    owner.throws = false;
    // Clearing tells the owner about the remaining tile too, which makes the second call.
    cache.Clear();
    EXPECT_EQ(owner.evictions, 2);
}

}  // namespace
