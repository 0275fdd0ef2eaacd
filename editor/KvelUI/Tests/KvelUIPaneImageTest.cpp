// Where the image pane puts its picture: the scales and offsets of each fit
// mode and alignment.
#include <gtest/gtest.h>

#include "KvelUIPaneImage.h"

namespace {

KvelUI::KvelUIImagePlacement ImagePlacementCase(int32_t fit, int32_t alignment) {
    KvelUI::KvelUIImagePlacement p;
    p.fitMode = fit;
    p.alignment = alignment;
    p.frameWidth = 100, p.frameHeight = 100;
    p.pictureWidth = 200, p.pictureHeight = 100;
    p.displayWidth = 400, p.displayHeight = 300;
    p.contentLeft = -30, p.contentTop = -10;
    return p;
}

TEST(KvelUIPaneImageTest, FitModesAndAlignments) {
    struct Case {
        int32_t fit, alignment;
        KvelUI::KvelUITransform expected;
    } cases[] = {
        {0, 0x33, {0.5, 0, 0, 0.5, 0, 25}},   // half size, centred in the spare height
        {0, 0x22, {0.5, 0, 0, 0.5, 0, 50}},   // bottom
        {0, 0x00, {0.5, 0, 0, 0.5, 0, 0}},    // top-left
        {1, 0x33, {0.5, 0, 0, 1.0, 0, 0}},    // stretched, always top-left
        {2, 0x33, {2.0, 0, 0, 3.0, -30, -10}},  // the display size at the content's corner
        {3, 0x33, {1, 0, 0, 1, -50, 0}},      // own size, centred
        {3, 0x20, {1, 0, 0, 1, -100, 0}},     // own size, right
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, KvelUI::ImagePlacementTransform(ImagePlacementCase(c.fit, c.alignment)))
            << "fit " << c.fit << " alignment " << c.alignment;
    KvelUI::KvelUIImagePlacement empty = ImagePlacementCase(0, 0);
    empty.pictureWidth = 0;
    EXPECT_EQ(KvelUI::KvelUITransform(), KvelUI::ImagePlacementTransform(empty));
}

}  // namespace
