/*
 * Pins down the starting values of geometry, options and highlight settings, and how Swap, Reset
 * and the knockout flag behave.
 */
#include <gtest/gtest.h>

#include "ConverterSettings.h"

namespace {

TEST(ConverterSettingsTest, Defaults) {
    const ConverterGeometry geometry;
    EXPECT_EQ(geometry.documentRect, KvelObj::Rectangle());
    EXPECT_EQ(geometry.sw, 0.0);
    EXPECT_EQ(geometry.xScale, 1.0);
    EXPECT_EQ(geometry.yScale, 1.0);
    EXPECT_EQ(geometry.flatness, 1.0);
    const KvelSc::Options options(true);
    EXPECT_TRUE(options.rgbMode);
    EXPECT_FALSE(options.zeroPaint || options.noOpaqueInks || options.extendPictures);
    KvelSc::HighlightOptions a, b;
    a.traps = 1;
    a.breakoutThreshold = 0.02;
    // b still holds its defaults, so after the swap a must read 0 again and b carries both 1 and
    // 0.02 into Reset.
    a.Swap(b);
    EXPECT_EQ(b.traps, 1);
    EXPECT_EQ(a.traps, 0);
    b.Reset();
    EXPECT_EQ(b.breakoutThreshold, 0.0);
    ConverterSettings settings;
    settings.flags = ConverterSettings::kIsolated;
    EXPECT_FALSE(settings.IsKnockout());
    settings.flags |= ConverterSettings::kKnockout;
    EXPECT_TRUE(settings.IsKnockout());
}

}  // namespace
