// A cached object is computed once while its document's caches are valid,
// and every time while they are not.
#include <gtest/gtest.h>

#include "GACachedObject.h"
#include "GADocDidSaveMessage.h"
#include "GADocSignals.h"
#include "GANumber.h"
#include "GSignal.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

class CountingObject : public GACachedObject {
public:
    explicit CountingObject(const GADoc& doc) : GACachedObject(doc) {}
    GAObject Compute() override {
        ++computed;
        return GANumber(GetDoc(), computed, kGAInline);
    }
    int computed = 0;
};

class GACachedObjectTest : public ObjectLayerTest {};

TEST_F(GACachedObjectTest, ComputedOnceWhileValidAndEveryTimeWhileNot) {
    CountingObject* cached = new CountingObject(fDoc);
    cached->AddRef();
    const GAObject first = cached->Get();
    EXPECT_TRUE(first.IsSameObject(cached->Get()));
    EXPECT_EQ(cached->computed, 1);

    // About to be written: the kept object is let go, and nothing new is
    // kept until the save completed.
    GSignal<GADoc>::Get(kGADocWillChangeFile)->Send(fDoc);
    const GAObject during = cached->Get();
    EXPECT_FALSE(during.IsSameObject(first));
    EXPECT_FALSE(cached->Get().IsSameObject(during));
    EXPECT_EQ(cached->computed, 3);

    GSignal<GADocDidSaveMessage>::Get(kGADocDidSave)->Send(GADocDidSaveMessage(fDoc));
    const GAObject after = cached->Get();
    EXPECT_EQ(GANumber(after).GetLong(), 4);
    EXPECT_TRUE(after.IsSameObject(cached->Get()));
    EXPECT_EQ(cached->computed, 4);
    cached->Release();
}

}  // namespace
