// The support layer's counted start and stop over the object model's, and
// the rendering tools' over the support layer's.
#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "GOVSupportLayer.h"
#include "GprLayer.h"

// Checks that two nested start counts stay in step: each support layer start also adds one to the
// object model's count, and each stop takes one away. The model's count is compared with its value
// at entry, since others may hold it started, while the support layer's own count must be zero on
// entry.
TEST(GOVSupportLayerTest, StartsAndStopsAreCountedWithTheModelBelow) {
    RegisterFileLayer();
    const int32_t model = GOInitializeCount();
    EXPECT_TRUE(GOVSupportLayerStart());
    EXPECT_TRUE(GOVSupportLayerStart());
    EXPECT_EQ(GOVSupportLayerCount(), 2);
    EXPECT_EQ(GOInitializeCount(), model + 2);
    GOVSupportLayerStop();
    EXPECT_EQ(GOInitializeCount(), model + 1);
    GOVSupportLayerStop();
    EXPECT_EQ(GOVSupportLayerCount(), 0);
    EXPECT_EQ(GOInitializeCount(), model);
    // A stop without a start changes nothing below.
    GOVSupportLayerStop();
    EXPECT_EQ(GOInitializeCount(), model);
    SetObjectLayerHooks(GAObjectLayerHooks());
}

TEST(GOVSupportLayerTest, TheRenderingToolsStartTheSupportLayerOnce) {
    RegisterFileLayer();
    const int32_t support = GOVSupportLayerCount();
    EXPECT_TRUE(GprLayerStart());
    EXPECT_TRUE(GprLayerStart());
    EXPECT_EQ(GprLayerCount(), 2);
    // Unlike the support layer over the model, only the first start passes down: two starts here
    // add one below.
    EXPECT_EQ(GOVSupportLayerCount(), support + 1);
    GprLayerStop();
    // One start is still open, so the support layer must stay up until the second stop.
    EXPECT_EQ(GOVSupportLayerCount(), support + 1);
    GprLayerStop();
    EXPECT_EQ(GprLayerCount(), 0);
    EXPECT_EQ(GOVSupportLayerCount(), support);
    // A surplus stop at count zero must not release a support layer start that someone else holds.
    GprLayerStop();
    EXPECT_EQ(GOVSupportLayerCount(), support);
    SetObjectLayerHooks(GAObjectLayerHooks());
}
