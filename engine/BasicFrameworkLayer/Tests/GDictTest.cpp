/*
 * Tests a hash table that stores its pairs in a single array of entries, where a key whose home
 * entry is taken goes to a later free one. Several tests fix exact entry numbers and capacities,
 * so a change to the hash, the growth steps or the probing shows up here even when lookups still
 * succeed. Others check copying, keys with their own hash, and long random runs against
 * std::unordered_map.
 */
#include "GDict.h"
#include "GBuffer.h"
#include "OvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A number that is itself a size is returned unchanged. After 43853, the last prime, sizes double:
// 43854 gives 87706 and 87707 gives 175412.
TEST(GDict, NextSizeWalksThePrimesThenDoubles) {
    const struct {
        int32_t n, size;
    } cases[] = {{0, 7},          {7, 7},          {8, 13},         {14, 23},       {43853, 43853},
                 {43854, 87706}, {87706, 87706}, {87707, 175412}, {100000, 175412}};
    for (const auto& c : cases) EXPECT_EQ(GDictNextSize(c.n), c.size) << c.n;
}

// The fifth key in seven entries triggers growth, and the new size is what GDictNextSize gives for
// 14, twice the old capacity. All five keys must still be found after the move.
TEST(GDict, GrowsToTwentyThreeAtTheFifthKey) {
    GDict<int32_t, int32_t> d;
    EXPECT_EQ(d.Capacity(), 7);
    for (int32_t k = 1; k <= 4; ++k) d.Set(k, k * 10);
    EXPECT_EQ(d.Capacity(), 7);
    d.Set(5, 50);
    EXPECT_EQ(d.Capacity(), 23);
    EXPECT_EQ(d.Count(), 5);
    for (int32_t k = 1; k <= 5; ++k) {
        int32_t v = 0;
        EXPECT_TRUE(d.Get(k, v));
        EXPECT_EQ(v, k * 10);
    }
}

TEST(GDict, SetReplacesAndRemoveForgets) {
    GDict<int32_t, std::string> d;
    d.Set(3, "three");
    EXPECT_EQ(d.Set(3, "drei"), "drei");
    EXPECT_EQ(d.Count(), 1);
    ASSERT_NE(d.Lookup(3), nullptr);
    EXPECT_EQ(*d.Lookup(3), "drei");
    EXPECT_EQ(d.Lookup(4), nullptr);
    // A failed Get must leave the caller's variable as it was.
    std::string out = "untouched";
    EXPECT_FALSE(d.Get(4, out));
    EXPECT_EQ(out, "untouched");
    EXPECT_FALSE(d.Remove(4));
    EXPECT_TRUE(d.Remove(3));
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Find(3), -1);
}

// 9 mod 7 is 2. For -1 the unsigned value gives entry 3, where a signed remainder would give -1,
// which is no valid index.
TEST(GDict, HomeBucketIsTheUnsignedValueModuloCapacity) {
    GDict<int32_t, int32_t> d;
    d.Set(9, 0);
    EXPECT_EQ(d.Find(9), 2);
    d.Set(-1, 0);  // 0xFFFFFFFF mod 7
    EXPECT_EQ(d.Find(-1), static_cast<int32_t>(0xFFFFFFFFu % 7));
    GDict<int64_t, int32_t> wide;
    wide.Set(int64_t(1) << 40, 1);
    // 2^40 mod 7 is 2; a hash that dropped the upper 32 bits would give 0.
    EXPECT_EQ(wide.Find(int64_t(1) << 40), static_cast<int32_t>((uint64_t(1) << 40) % 7));
}

TEST(GDict, RemovingFromTheMiddleOfAChainKeepsTheRestFindable) {
    GDict<int32_t, int32_t> d(23);
    ASSERT_EQ(d.Capacity(), 23);
    // Five keys with home 3, and one with home 4 that lands inside their run.
    const int32_t chain[] = {3, 26, 49, 72, 95};
    // The order matters. 3 takes entry 3 and 26 takes entry 4, so key 4 finds its home occupied
    // and moves to 5, which pushes 49 on to entry 6.
    d.Set(3, 0);
    d.Set(26, 1);
    d.Set(4, 100);
    d.Set(49, 2);
    d.Set(72, 3);
    d.Set(95, 4);
    EXPECT_EQ(d.ChainCount(3), 5);
    EXPECT_EQ(d.ChainCount(4), 1);
    EXPECT_EQ(d.Find(4), 5);

    // 72 and 95 were placed after 49, so a search that stopped at the freed entry would lose them.
    ASSERT_TRUE(d.Remove(49));
    EXPECT_EQ(d.ChainCount(3), 4);
    for (int32_t i = 0; i < 5; ++i) {
        if (chain[i] == 49) continue;
        int32_t v = -1;
        EXPECT_TRUE(d.Get(chain[i], v)) << chain[i];
        EXPECT_EQ(v, i);
    }
    EXPECT_TRUE(d.Contains(4));
    EXPECT_FALSE(d.Contains(49));

    // The freed entry is the first free one of home 3's probe and is taken again.
    const int32_t hole = 6;
    EXPECT_FALSE(d.IsOccupied(hole));
    // 118 mod 23 is also 3, so its probe passes the occupied entries 3, 4 and 5 and ends at the
    // hole.
    d.Set(118, 5);
    EXPECT_EQ(d.Find(118), hole);
    EXPECT_EQ(d.ChainCount(3), 5);
}

TEST(GDict, RemoveAllKeepsTheCapacity) {
    GDict<int32_t, int32_t> d;
    for (int32_t k = 0; k < 20; ++k) d.Set(k, k);
    const int32_t capacity = d.Capacity();
    d.RemoveAll();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Capacity(), capacity);
    EXPECT_EQ(d.FirstEntry(), -1);
    // The chain counts must be cleared along with the entries.
    for (int32_t i = 0; i < capacity; ++i) EXPECT_EQ(d.ChainCount(i), 0);
    d.Set(5, 6);
    EXPECT_EQ(d.Find(5), 5);
}

TEST(GDict, WalksTheOccupiedEntriesInIndexOrder) {
    GDict<int32_t, int32_t> d(23);
    // 30 mod 23 is 7, so the walk meets it between 2 and 11 whatever the order of insertion.
    for (int32_t k : {30, 2, 11}) d.Set(k, k * 2);
    std::vector<int32_t> keys;
    for (int32_t i = d.FirstEntry(); i >= 0; i = d.NextEntry(i)) {
        EXPECT_EQ(d.ValueAt(i), d.KeyAt(i) * 2);
        keys.push_back(d.KeyAt(i));
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{2, 30, 11}));  // entries 2, 7, 11
}

TEST(GDict, BufferKeysHashTheirBytes) {
    GDict<GBuffer, int32_t> d;
    GBuffer key("Type");
    d.Set(key, 1);
    EXPECT_EQ(d.Find(GBuffer("Type")), static_cast<int32_t>(key.Hash() % 7));
    key.Append("s");  // the dictionary holds its own copy
    int32_t v = 0;
    EXPECT_TRUE(d.Get(GBuffer("Type"), v));
    EXPECT_FALSE(d.Contains(GBuffer("Types")));
    for (int32_t i = 0; i < 40; ++i) {
        GBuffer k;
        k.SetInt(i * 7919);
        d.Set(k, i);
    }
    // The forty numbers as text plus "Type". The table has grown from seven entries on the way, so
    // keys from before the growth must have been placed again.
    EXPECT_EQ(d.Count(), 41);
    GBuffer probe;
    probe.SetInt(39 * 7919);
    EXPECT_TRUE(d.Get(probe, v));
    EXPECT_EQ(v, 39);
}

// Both integers are 0, so the keys can only be told apart by address.
TEST(GDict, PointerKeys) {
    int a = 0, b = 0;
    GDict<const int*, int32_t> d;
    d.Set(&a, 1);
    d.Set(&b, 2);
    EXPECT_EQ(*d.Lookup(&a), 1);
    EXPECT_EQ(*d.Lookup(&b), 2);
}

// A key type of its own, hashed through a specialisation of the traits.
struct Identity {
    int32_t object;
    int32_t generation;
};

}  // namespace

// The unnamed namespace is closed for this because a specialisation must be declared in a
// namespace that encloses the template. It also has to come before the first use of GDict with
// this key.
template <>
struct GDictTraits<Identity> {
    // Leaving out the generation is allowed, since equal keys still hash alike. Keys that differ
    // only in generation share a home and are separated by Equal.
    static size_t Hash(const Identity& k) { return static_cast<uint32_t>(k.object); }
    static bool Equal(const Identity& a, const Identity& b) {
        return a.object == b.object && a.generation == b.generation;
    }
};

namespace {

TEST(GDict, KeyTypesSupplyTheirOwnHash) {
    GDict<Identity, int32_t> d;
    d.Set({3, 0}, 1);
    d.Set({3, 1}, 2);  // same home, different key
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.ChainCount(3), 2);
    EXPECT_EQ(*d.Lookup({3, 1}), 2);
    EXPECT_EQ(d.Lookup({3, 2}), nullptr);
}

// Every key lands in one of few homes, so chains are long and interleaved.
struct Clustered {
    static size_t Hash(const int32_t& k) { return static_cast<uint32_t>(k) % 5; }
    static bool Equal(const int32_t& a, const int32_t& b) { return a == b; }
};

// Applies the same random steps to the dictionary and a standard map: half are sets, a quarter
// removals and a quarter lookups. The seed is fixed, so a failing step can be repeated.
template <class Dict>
void RunModel(Dict& d, uint32_t seed, int32_t keyRange, int32_t steps) {
    std::mt19937 rng(seed);
    std::unordered_map<int32_t, int32_t> model;
    for (int32_t step = 0; step < steps; ++step) {
        // Centres the keys on zero so that negative ones occur: a range of 12 gives -6 to 5.
        const int32_t key = static_cast<int32_t>(rng() % static_cast<uint32_t>(keyRange)) - keyRange / 2;
        switch (rng() % 4) {
            case 0:
            case 1: {
                const int32_t value = static_cast<int32_t>(rng());
                d.Set(key, value);
                model[key] = value;
                break;
            }
            case 2:
                EXPECT_EQ(d.Remove(key), model.erase(key) == 1);
                break;
            default: {
                int32_t v = 0;
                const auto it = model.find(key);
                ASSERT_EQ(d.Get(key, v), it != model.end()) << "step " << step << " key " << key;
                if (it != model.end()) {
                    ASSERT_EQ(v, it->second);
                }
            }
        }
        ASSERT_EQ(d.Count(), static_cast<int32_t>(model.size()));
    }
    // Each entry walked must be in the model, and the number walked must equal the count, so none
    // is skipped or left over.
    int32_t walked = 0;
    for (int32_t i = d.FirstEntry(); i >= 0; i = d.NextEntry(i)) {
        ++walked;
        const auto it = model.find(d.KeyAt(i));
        ASSERT_NE(it, model.end());
        EXPECT_EQ(d.ValueAt(i), it->second);
    }
    EXPECT_EQ(walked, d.Count());
    int64_t chains = 0;
    // Each key belongs to exactly one home, so the chain counts add up to the number of keys.
    for (int32_t i = 0; i < d.Capacity(); ++i) chains += d.ChainCount(i);
    EXPECT_EQ(chains, d.Count());
}

TEST(GDict, AgreesWithAStandardMap) {
    GDict<int32_t, int32_t> d;
    RunModel(d, 1, 4000, 60000);
    EXPECT_GT(d.Capacity(), 1000);
    GDict<int32_t, int32_t> small;
    // With only twelve possible keys, entries are constantly removed and reused in a small table.
    RunModel(small, 2, 12, 5000);
}

TEST(GDict, AgreesWithAStandardMapUnderHeavyCollisions) {
    GDict<int32_t, int32_t, Clustered> d;
    // Up to 300 keys share five hash values, about 60 for each.
    RunModel(d, 3, 300, 20000);
}


TEST(GDictCopy, CopiesHoldEqualIndependentPairs) {
    GDict<GBuffer, int32_t> dict;
    for (int32_t i = 0; i < 100; ++i) dict.Set(GBuffer(i), i);
    dict.Remove(GBuffer(int32_t(7)));
    GDict<GBuffer, int32_t> copy(dict);
    EXPECT_EQ(copy.Count(), 99);
    EXPECT_EQ(copy.Capacity(), dict.Capacity());
    for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(copy.Contains(GBuffer(i)), i != 7) << i;
    dict.Set(GBuffer("new"), 1);
    EXPECT_FALSE(copy.Contains(GBuffer("new")));
    GDict<GBuffer, int32_t> assigned;
    assigned.Set(GBuffer("old"), 2);
    assigned = copy;
    // Assignment replaces the old pairs; it does not merge them.
    EXPECT_FALSE(assigned.Contains(GBuffer("old")));
    EXPECT_EQ(assigned.Count(), 99);
    // A copy that cleared its target first would lose everything here.
    ovtest::AssignToItself(assigned);
    EXPECT_EQ(assigned.Count(), 99);
}
}  // namespace
