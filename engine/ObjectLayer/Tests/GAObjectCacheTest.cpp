// Object caches follow the document messages through the registry.
#include <gtest/gtest.h>

#include <functional>

#include "GADocDidSaveMessage.h"
#include "GADocSignals.h"
#include "GAObjectCache.h"
#include "GAObjectCacheRegistry.h"
#include "GSignal.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

// Test double that counts validity callbacks and can pass itself to a function in the middle of
// one, so that a test can delete or unregister caches while the registry is still walking its list
// for the document.
class CountingCache : public GAObjectCache {
public:
    explicit CountingCache(const GADoc& doc) : GAObjectCache(doc) {}
    void OnValidityChanged() override {
        ++changes;
        // Has to stay the last statement: the function may delete this cache, so no member can be
        // read once it returns.
        if (onChange) onChange(this);
    }

    int changes = 0;
    std::function<void(CountingCache*)> onChange;
};

void Send(int32_t id, const GADoc& doc) { GSignal<GADoc>::Get(id)->Send(doc); }
// The did-save signal carries its own message type instead of a bare document, so it cannot go
// through Send().
void SendDidSave(const GADoc& doc) {
    GSignal<GADocDidSaveMessage>::Get(kGADocDidSave)->Send(GADocDidSaveMessage(doc));
}

}  // namespace

class GAObjectCacheTest : public ObjectLayerTest {};

TEST_F(GAObjectCacheTest, InvalidFromWillChangeUntilDidSave) {
    CountingCache cache(fDoc);
    EXPECT_TRUE(cache.IsValid());
    Send(kGADocWillChangeFile, fDoc);
    EXPECT_FALSE(cache.IsValid());
    EXPECT_EQ(cache.changes, 1);
    SendDidSave(fDoc);
    EXPECT_TRUE(cache.IsValid());
    // One callback for each change of the flag: the first for the loss of validity, the second for
    // its return.
    EXPECT_EQ(cache.changes, 2);
}

TEST_F(GAObjectCacheTest, OnlyTheCachesOfThatDocument) {
    GADoc other;
    other.Open();
    CountingCache mine(fDoc);
    CountingCache theirs(other);
    Send(kGADocWillChangeFile, other);
    EXPECT_TRUE(mine.IsValid());
    EXPECT_FALSE(theirs.IsValid());
    // Ends the save before the document is closed, so the close starts from a document that is no
    // longer suspended.
    SendDidSave(other);
    other.Close();
}

TEST_F(GAObjectCacheTest, CacheMadeDuringASaveStartsInvalid) {
    Send(kGADocWillChangeFile, fDoc);
    // Registered while the document is suspended, so it takes over the invalid state without a
    // callback. The single change counted below therefore comes from the did-save message.
    CountingCache cache(fDoc);
    EXPECT_FALSE(cache.IsValid());
    SendDidSave(fDoc);
    EXPECT_TRUE(cache.IsValid());
    EXPECT_EQ(cache.changes, 1);
}

TEST_F(GAObjectCacheTest, SetValidWithTheSameFlagCallsOnce) {
    CountingCache cache(fDoc);
    cache.SetValid(false);
    // The flag is already false, so this call changes nothing and the count stays at 1.
    cache.SetValid(false);
    EXPECT_EQ(cache.changes, 1);
    cache.SetValid(true);
    EXPECT_EQ(cache.changes, 2);
}

TEST_F(GAObjectCacheTest, CacheUnregisteringInItsCallbackDoesNotDisturbTheWalk) {
    CountingCache* first = new CountingCache(fDoc);
    CountingCache* second = new CountingCache(fDoc);
    CountingCache* third = new CountingCache(fDoc);
    int deleted = 0;
    auto selfDelete = [&deleted](CountingCache* c) {
        // Counted before the delete, because deleting the cache also destroys the onChange member
        // that stores this lambda and its captured reference.
        ++deleted;
        delete c;
    };
    first->onChange = selfDelete;
    second->onChange = selfDelete;
    third->onChange = selfDelete;
    Send(kGADocWillChangeFile, fDoc);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(GetObjectCacheRegistry()->CacheCount(fDoc), 0);
    // The document is still suspended but has no caches left; ending the save must cope with that.
    SendDidSave(fDoc);
}

TEST_F(GAObjectCacheTest, CacheDeletingAnotherInItsCallback) {
    CountingCache a(fDoc);
    CountingCache* b = new CountingCache(fDoc);
    CountingCache c(fDoc);
    bool done = false;
    auto killB = [&](CountingCache*) {
        // Both a and c run this function, and they run it again on did-save. The flag limits the
        // delete to the first call, whichever cache is reached first.
        if (!done) {
            done = true;
            delete b;
        }
    };
    a.onChange = killB;
    c.onChange = killB;
    Send(kGADocWillChangeFile, fDoc);
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(c.IsValid());
    // Just b is gone; a and c stay registered although the list shrank during the walk.
    EXPECT_EQ(GetObjectCacheRegistry()->CacheCount(fDoc), 2);
    SendDidSave(fDoc);
}

TEST_F(GAObjectCacheTest, AfterReleaseTheDocumentIsForgotten) {
    CountingCache old(fDoc);
    Send(kGADocWillChangeFile, fDoc);
    // Release drops the suspended state together with the caches. That is why fresh starts out
    // valid although no did-save came in between.
    Send(kGADocDidReleaseFile, fDoc);
    EXPECT_EQ(GetObjectCacheRegistry()->CacheCount(fDoc), 0);
    EXPECT_FALSE(GetObjectCacheRegistry()->IsSuspended(fDoc));
    CountingCache fresh(fDoc);
    EXPECT_TRUE(fresh.IsValid());
    // The old cache keeps its last flag and hears nothing more.
    SendDidSave(fDoc);
    EXPECT_FALSE(old.IsValid());
    EXPECT_EQ(old.changes, 1);
    EXPECT_EQ(fresh.changes, 0);
}

TEST_F(GAObjectCacheTest, FinalCloseSuspendsAndForgets) {
    GADoc other;
    other.Open();
    CountingCache cache(other);
    other.Close();  // 707, 705, unload, 708
    // The cache hears of the change before it is forgotten, and no later message can make it valid
    // again.
    EXPECT_FALSE(cache.IsValid());
    EXPECT_EQ(GetObjectCacheRegistry()->CacheCount(other), 0);
}

TEST_F(GAObjectCacheTest, RegistryCountsCachesPerDocument) {
    GAObjectCacheRegistry* registry = GetObjectCacheRegistry();
    ASSERT_NE(registry, nullptr);
    {
        CountingCache a(fDoc);
        CountingCache b(fDoc);
        // Leaving the block destroys both caches, and each takes itself off the registry.
        EXPECT_EQ(registry->CacheCount(fDoc), 2);
    }
    EXPECT_EQ(registry->CacheCount(fDoc), 0);
}
