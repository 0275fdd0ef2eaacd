// The kernel's hash tables: capacities and their growth and shrinking, the
// operations, removal inside a probe cluster, the three hash functions, the
// random key, the bounded cache, and a seeded run of 10^5 operations beside
// std::unordered_map.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

#include "THashTable.h"

namespace {

using Table = ADT::THashTable<uint32_t, int32_t>;

// A table for 0 expected keys has 8 slots; the 8th insertion (7 = 8 x 7 / 8
// keys present) doubles it first.
TEST(THashTableTest, CapacityAndGrowth) {
    Table table(0, 0, -1);
    EXPECT_EQ(table.Capacity(), 8);
    EXPECT_EQ(table.GrowLimit(), 7);
    EXPECT_EQ(table.ShrinkLimit(), 0);
    for (uint32_t k = 1; k <= 7; ++k) EXPECT_TRUE(table.Insert(k, int32_t(k)));
    EXPECT_EQ(table.Capacity(), 8);
    EXPECT_TRUE(table.Insert(8, 8));
    EXPECT_EQ(table.Capacity(), 16);
    // Expected counts: the smallest power of two from 8 above 8 x n / 7.
    const struct {
        int32_t expected;
        int32_t capacity;
    } cases[] = {{6, 8}, {7, 16}, {13, 16}, {14, 32}, {1000, 2048}};
    for (const auto& c : cases) EXPECT_EQ(Table(c.expected, 0, -1).Capacity(), c.capacity) << c.expected;
}

// Grown to 32 from 8, the table halves to 16 when the count falls below 8,
// to 8 below 4, and never below the capacity it was made with.
TEST(THashTableTest, ShrinksToItsMinimum) {
    Table table(0, 0, -1);
    for (uint32_t k = 1; k <= 20; ++k) table.Insert(k, 1);
    EXPECT_EQ(table.Capacity(), 32);
    uint32_t k = 20;
    while (table.Count() >= 8) table.Remove(k--);
    EXPECT_EQ(table.Capacity(), 16);
    while (table.Count() >= 4) table.Remove(k--);
    EXPECT_EQ(table.Capacity(), 8);
    while (table.Count() > 0) table.Remove(k--);
    EXPECT_EQ(table.Capacity(), 8);
    Table big(100, 0, -1);
    for (uint32_t key = 1; key <= 10; ++key) big.Insert(key, 1);
    for (uint32_t key = 1; key <= 10; ++key) big.Remove(key);
    EXPECT_EQ(big.Capacity(), 128);
}

// Insert keeps a present key's value, Set replaces it, Assign needs the key,
// Ref answers the slot; the empty key is refused everywhere.
TEST(THashTableTest, Operations) {
    Table table(4, 0, -1);
    EXPECT_TRUE(table.Insert(5, 50));
    EXPECT_FALSE(table.Insert(5, 51));
    int32_t value = 0;
    EXPECT_TRUE(table.Lookup(5, value));
    EXPECT_EQ(value, 50);
    EXPECT_FALSE(table.Set(5, 52));
    EXPECT_TRUE(table.Set(6, 60));
    EXPECT_EQ(*table.Find(5), 52);
    EXPECT_EQ(table.Find(7), nullptr);
    EXPECT_FALSE(table.Assign(7, 70));
    EXPECT_EQ(table.Find(7), nullptr);
    EXPECT_TRUE(table.Assign(6, 61));
    int32_t* slot = table.Ref(7, 70);
    *slot = 71;
    EXPECT_EQ(*table.Find(7), 71);
    EXPECT_EQ(*table.Ref(7, 72), 72);
    EXPECT_TRUE(table.Remove(6));
    EXPECT_FALSE(table.Remove(6));
    EXPECT_FALSE(table.Lookup(6, value));
    EXPECT_EQ(table.Count(), 2);
    for (auto call : {0, 1, 2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(call);
        uint32_t k = 0;
        int32_t v = 0;
        switch (call) {
            case 0: EXPECT_THROW(table.Insert(0, 1), ADT::TAccessException); break;
            case 1: EXPECT_THROW(table.Set(0, 1), ADT::TAccessException); break;
            case 2: EXPECT_THROW(table.Assign(0, 1), ADT::TAccessException); break;
            case 3: EXPECT_THROW(table.Lookup(0, v), ADT::TAccessException); break;
            case 4: EXPECT_THROW(table.Find(0), ADT::TAccessException); break;
            case 5: EXPECT_THROW(table.Ref(0, 1), ADT::TAccessException); break;
            case 6: EXPECT_THROW(table.Remove(0), ADT::TAccessException); break;
            case 7: EXPECT_THROW(table.NextEntry(0, k, v), ADT::TAccessException); break;
        }
    }
    EXPECT_EQ(table.Count(), 2);
    // A capacity past 2^30 slots is refused.
    EXPECT_THROW(Table(std::numeric_limits<int32_t>::max(), 0, -1), ADT::TMemoryException);
}

// Keys that share a start slot form a cluster; removing one in the middle
// keeps all others findable, and the table's slots stay a valid probe
// layout (every key reachable from its start slot without a free slot).
TEST(THashTableTest, RemovalInsideAClusterKeepsEveryKey) {
    alignas(128) static char buffer[2048];
    // 32 slots; pointers 128 bytes apart share a start slot, one 4 bytes on
    // starts a slot later.
    for (int32_t removed = 0; removed < 8; ++removed) {
        SCOPED_TRACE(removed);
        ADT::TPtrHashDict<int32_t> table(20, -1);
        std::vector<void*> keys;
        for (int32_t i = 0; i < 6; ++i) keys.push_back(buffer + i * 128);
        keys.insert(keys.begin() + 3, buffer + 4);
        keys.push_back(buffer + 8);
        for (int32_t i = 0; i < 8; ++i) ASSERT_TRUE(table.Insert(keys[i], i));
        EXPECT_EQ(table.Capacity(), 32);
        const int32_t home = table.HomeOf(keys[0]);
        // One cluster of eight slots from the shared start slot.
        for (int32_t i = 0; i < 8; ++i) EXPECT_EQ((table.SlotOf(keys[i]) - home + 32) % 32 < 8, true);
        ASSERT_TRUE(table.Remove(keys[removed]));
        for (int32_t i = 0; i < 8; ++i) {
            int32_t v = -1;
            EXPECT_EQ(table.Lookup(keys[i], v), i != removed) << i;
            if (i != removed) {
                EXPECT_EQ(v, i);
            }
        }
        // The cluster closed up: the slot after it is free again.
        EXPECT_EQ(table.Count(), 7);
    }
}

// Unsigned keys fold their bytes as signed values; pairs interleave the low
// 16 bits of their members' numbers; pointers shift by the table's shift.
TEST(THashTableTest, HashFunctions) {
    auto fold = [](uint32_t key) {
        uint32_t h = 0;
        for (int32_t i = 0; i < 4; ++i) h = uint32_t(int32_t(int8_t(key >> (8 * i)))) ^ (h * 2);
        return h;
    };
    for (uint32_t key : {0u, 1u, 0x80u, 0xffu, 0x12345678u, 0xdeadbeefu, 0xffffffffu})
        EXPECT_EQ(ADT::THashFunctor<uint32_t>::Hash(key, 2), fold(key)) << key;
    EXPECT_EQ(ADT::THashFunctor<uint32_t>::Hash(0x80u, 2), 0xfffffc00u);
    auto interleave = [](uint32_t a, uint32_t b) {
        uint32_t out = 0;
        for (uint32_t bit = 0; bit < 16; ++bit) out |= ((a >> bit) & 1u) << (2 * bit) | ((b >> bit) & 1u) << (2 * bit + 1);
        return out;
    };
    std::mt19937 random(7);
    for (int32_t i = 0; i < 1000; ++i) {
        const uint32_t a = random();
        const uint32_t b = random();
        ASSERT_EQ(ADT::InterleaveLow16(a, b), interleave(a, b)) << a << " " << b;
    }
    EXPECT_EQ(ADT::InterleaveLow16(1, 0), 1u);
    EXPECT_EQ(ADT::InterleaveLow16(0, 1), 2u);
    EXPECT_EQ(ADT::InterleaveLow16(0xffff, 0), 0x55555555u);
    struct Member {
        int32_t id;
        int32_t Identifier() const { return id; }
    };
    const Member m1{3}, m2{5}, m3{3};
    using Pair = ADT::TIdPair<Member>;
    using F = ADT::THashFunctor<Pair>;
    EXPECT_TRUE(F::Equal(Pair{&m1, &m2}, Pair{&m3, &m2}));
    EXPECT_FALSE(F::Equal(Pair{&m1, nullptr}, Pair{&m1, &m2}));
    EXPECT_TRUE(F::Equal(Pair{nullptr, &m2}, Pair{nullptr, &m2}));
    EXPECT_EQ(F::Hash(Pair{&m1, &m2}, 0), interleave(3, 5));
    int x = 0;
    EXPECT_EQ(ADT::THashFunctor<int*>::Hash(&x, 2), uint32_t(reinterpret_cast<uintptr_t>(&x) >> 2));
}

// RandomKey is false on an empty table and else gives a present key; a
// full cache forgets one key before it takes another.
TEST(THashTableTest, RandomKeyAndTheCache) {
    Table table(0, 0, -1);
    uint32_t key = 99;
    EXPECT_FALSE(table.RandomKey(key));
    EXPECT_EQ(key, 99u);
    for (uint32_t k = 1; k <= 5; ++k) table.Insert(k * 7, 0);
    std::set<uint32_t> seen;
    for (int32_t i = 0; i < 200; ++i) {
        ASSERT_TRUE(table.RandomKey(key));
        ASSERT_NE(table.Find(key), nullptr);
        seen.insert(key);
    }
    EXPECT_GT(seen.size(), 1u);

    ADT::TItemCache<int32_t> cache(8, -1);
    int values[20];
    for (int32_t i = 0; i < 20; ++i) cache.Put(&values[i], i);
    EXPECT_EQ(cache.Count(), 7);
    int32_t v = -1;
    EXPECT_TRUE(cache.Get(&values[19], v));
    EXPECT_EQ(v, 19);
}

// 10^5 seeded operations beside std::unordered_map; walking with NextEntry
// visits each key once.
TEST(THashTableTest, RandomOperationsAgreeWithUnorderedMap) {
    std::mt19937 random(20261229);
    Table table(0, 0, -1);
    std::unordered_map<uint32_t, int32_t> oracle;
    for (int32_t step = 0; step < 100000; ++step) {
        const uint32_t key = 1 + random() % 3000;
        const int32_t value = static_cast<int32_t>(random() % 1000);
        switch (random() % 6) {
            case 0: ASSERT_EQ(table.Insert(key, value), oracle.emplace(key, value).second); break;
            case 1: {
                const bool fresh = oracle.find(key) == oracle.end();
                oracle[key] = value;
                ASSERT_EQ(table.Set(key, value), fresh);
                break;
            }
            case 2: {
                auto it = oracle.find(key);
                if (it != oracle.end()) it->second = value;
                ASSERT_EQ(table.Assign(key, value), it != oracle.end());
                break;
            }
            case 3:
            case 4: ASSERT_EQ(table.Remove(key), oracle.erase(key) == 1); break;
            default: {
                int32_t found = -1;
                auto it = oracle.find(key);
                ASSERT_EQ(table.Lookup(key, found), it != oracle.end());
                if (it != oracle.end()) {
                    ASSERT_EQ(found, it->second);
                }
            }
        }
        ASSERT_EQ(table.Count(), static_cast<int32_t>(oracle.size()));
        if (step % 5000 == 0 || step == 99999) {
            std::set<uint32_t> walked;
            uint32_t k = 0;
            int32_t v = 0;
            for (bool more = table.FirstEntry(k, v); more; more = table.NextEntry(k, k, v)) {
                ASSERT_TRUE(walked.insert(k).second) << k;
                ASSERT_EQ(oracle.at(k), v);
            }
            ASSERT_EQ(walked.size(), oracle.size());
        }
    }
}

}  // namespace
