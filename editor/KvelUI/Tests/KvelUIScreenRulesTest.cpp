// Keeping rectangles on the desktop, the list stripe colour and the
// natural heights of fields and buttons.
#include <gtest/gtest.h>

#include "KvelUIScreenRules.h"

namespace {

using KvelUI::MakeRect;

TEST(KvelUIScreenRulesTest, RectanglesMoveOntoTheDesktopInOrder) {
    const KvelUI::KvelUIRect desktop = MakeRect(0, 0, 768, 1024);
    struct Case {
        KvelUI::KvelUIRect in, out;
    } cases[] = {
        {MakeRect(10, 10, 110, 210), MakeRect(10, 10, 110, 210)},        // inside: unchanged
        {MakeRect(100, 900, 300, 1150), MakeRect(100, 774, 300, 1024)},  // half off the right
        {MakeRect(700, 10, 800, 110), MakeRect(668, 10, 768, 110)},      // off the bottom
        {MakeRect(-30, -40, 70, 60), MakeRect(0, 0, 100, 100)},          // off the top-left
        {MakeRect(-10, -20, 900, 1200), MakeRect(0, 0, 910, 1220)},      // larger: top-left corner
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, KvelUI::KeepRectInside(c.in, desktop));
}

TEST(KvelUIScreenRulesTest, StripeIsThirtyFivePercentTowardsTheFaceTruncated) {
    EXPECT_EQ(0xe8e8e8u, KvelUI::ListStripeColor(0xffffff, 0xc0c0c0));  // 232.95 per byte
    EXPECT_EQ(0xf4f4f4u, KvelUI::ListStripeColor(0xffffff, 0xe0e0e0));  // 244.15
    EXPECT_EQ(0x000000u, KvelUI::ListStripeColor(0x000000, 0x000000));
    // Per byte: red rises, blue falls.
    EXPECT_EQ(uint32_t(0xa5 << 16 | 0x00 << 8 | 0x59), KvelUI::ListStripeColor(0xff0000, 0x0000ff));
}

TEST(KvelUIScreenRulesTest, FieldAndButtonHeights) {
    EXPECT_EQ(21, KvelUI::FieldHeightForTextHeight(13));
    EXPECT_EQ(23, KvelUI::ButtonHeightForTextHeight(13));  // 23.1
    EXPECT_EQ(24, KvelUI::ButtonHeightForTextHeight(14));  // 24.2
    EXPECT_EQ(25, KvelUI::ButtonHeightForTextHeight(15));  // 25.3
    EXPECT_EQ(28, KvelUI::ButtonHeightForTextHeight(17));  // 27.5 rounds up
}

}  // namespace
