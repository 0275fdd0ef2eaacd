// Parsed font files and CMaps: in use while shared, at most 10 idle, the one
// used longest ago evicted first, and the document rules.
#include <gtest/gtest.h>

#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GFParsedStream.h"
#include "GOParsedStreamCache.h"

namespace {

class ParsedCacheTestData : public GFParsedData {};

class GOParsedStreamCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(InitializeObjectLayer());
        fA.Open();
        fB.Open();
    }
    void TearDown() override {
        fA.Close();
        fB.Close();
        fA.Reset();
        fB.Reset();
        TerminateObjectLayer();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // `count` font streams of `doc`, each parsed and entered in the cache,
    // none used by anybody but the cache afterwards.
    std::vector<GADict> Insert(GOParsedStreamCache& cache, const GADoc& doc, int32_t count) {
        std::vector<GADict> objects;
        for (int32_t i = 0; i < count; ++i) {
            objects.push_back(GADict(doc, 1));
            cache.Insert(objects.back(), GFParsedStream(new ParsedCacheTestData()));
        }
        return objects;
    }

    GADoc fA;
    GADoc fB;
};

}  // namespace

TEST_F(GOParsedStreamCacheTest, ElevenUnusedParsesLeaveTenIdleAndEvictTheOldest) {
    GOParsedStreamCache cache;
    std::vector<GADict> objects = Insert(cache, fA, 11);
    // Use the first one again: the second is now the one used longest ago.
    GFParsedStream used;
    ASSERT_TRUE(cache.Lookup(objects[0], used));
    used.Release();
    const std::vector<GADict> more = Insert(cache, fA, 1);
    EXPECT_EQ(cache.IdleCount(), 10);
    EXPECT_EQ(cache.InUseCount(), 1);
    GFParsedStream out;
    EXPECT_FALSE(cache.Lookup(objects[1], out));
    EXPECT_TRUE(cache.Lookup(objects[0], out));
    EXPECT_TRUE(cache.Lookup(objects[2], out));
}

TEST_F(GOParsedStreamCacheTest, AParseUsedElsewhereIsNeverEvicted) {
    GOParsedStreamCache cache;
    const GADict shared(fA, 1);
    GFParsedStream kept(new ParsedCacheTestData());
    cache.Insert(shared, kept);
    EXPECT_EQ(kept.GetUseCount(), 2);
    Insert(cache, fA, 20);
    EXPECT_TRUE(cache.IsInUse(shared));
    EXPECT_EQ(cache.IdleCount(), 10);
    GFParsedStream out;
    ASSERT_TRUE(cache.Lookup(shared, out));
    EXPECT_EQ(out.Get(), kept.Get());
}

TEST_F(GOParsedStreamCacheTest, ALookupBringsAnIdleParseBackIntoUse) {
    GOParsedStreamCache cache;
    const std::vector<GADict> objects = Insert(cache, fA, 2);
    Insert(cache, fA, 1);
    ASSERT_TRUE(cache.IsIdle(objects[0]));
    GFParsedStream out;
    ASSERT_TRUE(cache.Lookup(objects[0], out));
    EXPECT_TRUE(cache.IsInUse(objects[0]));
    EXPECT_FALSE(cache.IsIdle(objects[0]));
    EXPECT_EQ(out.GetUseCount(), 2);
}

TEST_F(GOParsedStreamCacheTest, ForgettingAndPurgingADocument) {
    GOParsedStreamCache cache;
    const std::vector<GADict> a = Insert(cache, fA, 3);
    const std::vector<GADict> b = Insert(cache, fB, 2);
    GFParsedStream held;
    ASSERT_TRUE(cache.Lookup(a[0], held));
    ASSERT_TRUE(cache.Lookup(b[0], held));
    // Purging keeps what is used elsewhere.
    cache.PurgeDocument(fB);
    GFParsedStream out;
    EXPECT_TRUE(cache.Lookup(b[0], out));
    EXPECT_FALSE(cache.Lookup(b[1], out));
    out.Release();
    // Forgetting drops everything of the document, used or not.
    ASSERT_TRUE(cache.Lookup(a[0], held));
    cache.ForgetDocument(fA);
    for (const GADict& object : a) EXPECT_FALSE(cache.Lookup(object, out));
    EXPECT_TRUE(cache.Lookup(b[0], out));
    EXPECT_EQ(held.GetUseCount(), 1);
}
