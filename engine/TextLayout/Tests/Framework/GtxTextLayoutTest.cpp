#include <gtest/gtest.h>

#include "GtxTextLayout.h"

TEST(GtxTextLayoutTest, StartsAndStopsAreCountedAndAStrayStopChangesNothing) {
    const int32_t before = GtxTextLayout::GetStartCount();
    EXPECT_TRUE(GtxTextLayout::Start());
    EXPECT_TRUE(GtxTextLayout::Start());
    EXPECT_EQ(GtxTextLayout::GetStartCount(), before + 2);
    GtxTextLayout::Stop();
    GtxTextLayout::Stop();
    EXPECT_EQ(GtxTextLayout::GetStartCount(), before);
    if (before == 0) {
        GtxTextLayout::Stop();
        EXPECT_EQ(GtxTextLayout::GetStartCount(), 0);
    }
}
