// The layer's counted start and stop.
#include <gtest/gtest.h>

#include "GOVLayer.h"
#include "GtxLayoutFactory.h"
#include "GtxTextLayout.h"
#include "GtxTextTestSupport.h"

// The lower layers' files and objects registered, as the engine start-up has them.
class GtxTextLayoutTest : public gtxtest::TextFixture {};

TEST_F(GtxTextLayoutTest, TwoStartsAndOneStopKeepTheFactory) {
    ASSERT_EQ(GtxTextLayout::Count(), 0);
    const int32_t visitors = GOVLayerCount();
    ASSERT_TRUE(GtxTextLayoutStartUp());
    EXPECT_EQ(GOVLayerCount(), visitors + 1);
    // The second start only raises the count. The visitor number stays at one above the baseline,
    // so registration happens on the first start alone.
    ASSERT_TRUE(GtxTextLayoutStartUp());
    EXPECT_EQ(GOVLayerCount(), visitors + 1);
    GtxLayoutFactory::Instance();
    // This stop takes the count from 2 to 1, so the factory and the registered visitor must
    // survive. Only the next one, reaching 0, removes both.
    GtxTextLayoutShutDown();
    EXPECT_TRUE(GtxLayoutFactory::Exists());
    EXPECT_EQ(GOVLayerCount(), visitors + 1);
    GtxTextLayoutShutDown();
    EXPECT_FALSE(GtxLayoutFactory::Exists());
    EXPECT_EQ(GOVLayerCount(), visitors);
    EXPECT_EQ(GtxTextLayout::Count(), 0);
}

TEST_F(GtxTextLayoutTest, StopWithoutStartChangesNothing) {
    ASSERT_EQ(GtxTextLayout::Count(), 0);
    const int32_t visitors = GOVLayerCount();
    // With the factory made but no start counted, a stop that tore down at zero would show as a
    // lost factory.
    GtxLayoutFactory::Instance();
    GtxTextLayoutShutDown();
    EXPECT_EQ(GtxTextLayout::Count(), 0);
    EXPECT_EQ(GOVLayerCount(), visitors);
    EXPECT_TRUE(GtxLayoutFactory::Exists());
}
