// The pictures the picture buttons make for their states, over in-memory
// pictures.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "KvelUIImageCompositing.h"

using KvelUI::KvelUIDrawingImage;

namespace compositing_test {

using Pixel = std::array<uint8_t, 4>;

// Checks the pixel arithmetic of the picture button states on tiny pictures whose results can be
// worked out by hand. Filled makes a picture of one colour, Numbered makes one whose pixels carry
// their own coordinates, and At reads a pixel back. With a numbered background, an output pixel
// tells directly which source pixel it came from. The picture functions return new pictures as raw
// pointers, which the tests put into a unique_ptr at once to free them.
std::unique_ptr<KvelUIDrawingImage> Filled(uint32_t width, uint32_t height, Pixel pixel) {
    auto image = std::make_unique<KvelUIDrawingImage>(KvelUIDrawingImage::kARGB, width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) image->Row(y)[x * 4 + c] = pixel[size_t(c)];
    return image;
}

// Each pixel's red is its column and green its row, opaque.
std::unique_ptr<KvelUIDrawingImage> Numbered(uint32_t width, uint32_t height) {
    // Starts from opaque black and overwrites red and green only. Coordinates are stored in one
    // byte each, so a picture must stay within 256 pixels a side to keep its numbers distinct.
    auto image = Filled(width, height, {255, 0, 0, 0});
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            image->Row(y)[x * 4 + 1] = uint8_t(x);
            image->Row(y)[x * 4 + 2] = uint8_t(y);
        }
    return image;
}

// Takes the row before the column, the reverse of the width and height order used to make
// pictures.
Pixel At(KvelUIDrawingImage& image, uint32_t row, uint32_t column) {
    const uint8_t* p = image.Row(row) + column * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(KvelUIImageCompositing, SourceOverFollowsTheAlphaRule) {
    // Bytes run alpha, red, green, blue. With t and b as the two alphas, u = (255 - t) × b / 255
    // is what the bottom still contributes and a = t + u is the result's alpha. In the last case u
    // is 127 × 128 / 255, rounded to 64, and green becomes (0 × 128 + 255 × 64) / 192 = 85. When
    // both are transparent, a is 0 and the colour is cleared, as there is nothing to divide by.
    struct Case {
        Pixel top, bottom, expected;
    };
    const Case cases[] = {
        {{255, 10, 20, 30}, {255, 200, 200, 200}, {255, 10, 20, 30}},
        {{0, 10, 20, 30}, {255, 200, 100, 50}, {255, 200, 100, 50}},
        {{0, 10, 20, 30}, {0, 200, 100, 50}, {0, 0, 0, 0}},
        // u = 127, a = 255: (200×128 + 0×127) / 255 = 100.
        {{128, 200, 0, 0}, {255, 0, 0, 0}, {255, 100, 0, 0}},
        // t = b = 128: u = 64, a = 192; (255×128 + 0×64) / 192 = 170.
        {{128, 255, 0, 0}, {128, 0, 255, 0}, {192, 170, 85, 0}},
    };
    for (const Case& c : cases) {
        // The result is written over the bottom pixel, so each case works on a copy.
        Pixel bottom = c.bottom;
        KvelUI::CompositePixelOver(c.top.data(), bottom.data());
        EXPECT_EQ(bottom, c.expected);
    }
}

TEST(KvelUIImageCompositing, BackgroundStretchRepeatsItsMiddle) {
    // Background 5 × 3: k = 2 across, 1 down.
    auto background = Numbered(5, 3);
    // A fully transparent picture lets the stretched background show through unchanged, and its
    // size sets the size of the result.
    auto clear = Filled(9, 4, {0, 0, 0, 0});
    std::unique_ptr<KvelUIDrawingImage> out(KvelUI::CompositeOnBackground(background.get(), clear.get()));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->GetWidth(), 9u);
    ASSERT_EQ(out->GetHeight(), 4u);
    EXPECT_EQ(out->GetFormat(), KvelUIDrawingImage::kARGB);
    // The outer 2 columns on each side are kept and source column 2 fills the rest: 9 - 4 = 5
    // copies. Down the picture, 1 row is kept at each end and row 1 fills 4 - 2 = 2 rows.
    const int columns[9] = {0, 1, 2, 2, 2, 2, 2, 3, 4};
    const int rows[4] = {0, 1, 1, 2};
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 9; ++x) {
            EXPECT_EQ(At(*out, y, x)[1], columns[x]) << x;
            EXPECT_EQ(At(*out, y, x)[2], rows[y]) << y;
        }
    // An opaque picture hides the background.
    auto opaque = Filled(9, 4, {255, 9, 9, 9});
    out.reset(KvelUI::CompositeOnBackground(background.get(), opaque.get()));
    EXPECT_EQ(At(*out, 3, 8), (Pixel{255, 9, 9, 9}));
}

TEST(KvelUIImageCompositing, PicturesSmallerThanTheBackgroundStayInside) {
    auto background = Numbered(9, 9);
    // For a 9 × 9 background k is 4, so the two kept ends need 8 pixels and overlap at each of
    // these sizes. Source columns are numbered 0 to 8, so a red of 9 or more would mean a read
    // beyond the row.
    for (uint32_t size : {1u, 2u, 5u}) {
        auto clear = Filled(size, size, {0, 0, 0, 0});
        std::unique_ptr<KvelUIDrawingImage> out(KvelUI::CompositeOnBackground(background.get(), clear.get()));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->GetWidth(), size);
        EXPECT_EQ(At(*out, 0, 0)[1], 0);
        for (uint32_t x = 0; x < size; ++x) EXPECT_LT(At(*out, size - 1, x)[1], 9);
    }
    // A background one pixel wide serves every column.
    auto thin = Numbered(1, 1);
    auto wide = Filled(4, 3, {0, 0, 0, 0});
    std::unique_ptr<KvelUIDrawingImage> out(KvelUI::CompositeOnBackground(thin.get(), wide.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(At(*out, 2, 3), (Pixel{255, 0, 0, 0}));
}

TEST(KvelUIImageCompositing, DisabledHalvesAlphaAndKeepsColour) {
    auto opaque = Filled(2, 1, {255, 1, 2, 3});
    std::unique_ptr<KvelUIDrawingImage> out(KvelUI::MakeDisabledImage(opaque.get()));
    ASSERT_TRUE(out);
    // 255 / 2 is cut down to 127. The colour bytes are not scaled with the alpha.
    EXPECT_EQ(At(*out, 0, 1), (Pixel{127, 1, 2, 3}));
    EXPECT_EQ(KvelUI::MakeDisabledImage(nullptr), nullptr);
}

TEST(KvelUIImageCompositing, MixedSplitsAlongTheRisingDiagonal) {
    auto off = Filled(2, 2, {255, 0, 0, 0});
    auto on = Filled(2, 2, {255, 200, 100, 50});
    std::unique_ptr<KvelUIDrawingImage> out(KvelUI::MakeMixedImage(off.get(), on.get()));
    ASSERT_TRUE(out);
    // Pixels on the line from bottom left to top right take the average of both pictures, such as
    // (0 + 200) / 2 = 100 for red. Above it the off picture shows, below it the on picture.
    const Pixel mean{255, 100, 50, 25};
    EXPECT_EQ(At(*out, 0, 0), (Pixel{255, 0, 0, 0}));
    EXPECT_EQ(At(*out, 0, 1), mean);
    EXPECT_EQ(At(*out, 1, 0), mean);
    EXPECT_EQ(At(*out, 1, 1), (Pixel{255, 200, 100, 50}));
}

TEST(KvelUIImageCompositing, MixedOfMismatchedSizesReadsOnlyTheCommonArea) {
    auto off = Filled(6, 6, {255, 0, 0, 0});
    auto small = Filled(2, 3, {255, 200, 0, 0});
    std::unique_ptr<KvelUIDrawingImage> out(KvelUI::MakeMixedImage(off.get(), small.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetWidth(), 6u);
    // Off stays where on has no pixels.
    EXPECT_EQ(At(*out, 5, 5), (Pixel{255, 0, 0, 0}));
    auto big = Filled(9, 9, {255, 200, 0, 0});
    // With the sizes reversed the result again follows the off picture, now 2 wide and 3 high. Its
    // bottom right pixel lies on the on side of the diagonal.
    out.reset(KvelUI::MakeMixedImage(small.get(), big.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetWidth(), 2u);
    EXPECT_EQ(At(*out, 2, 1), (Pixel{255, 200, 0, 0}));
}

TEST(KvelUIImageCompositing, CompositeAtClipsAndSkipsOutside) {
    auto bottom = Filled(3, 3, {255, 0, 0, 0});
    auto top = Filled(2, 2, {255, 9, 9, 9});
    // At offset 2, 2 only the top picture's first pixel lands inside the 3 × 3 bottom; the other
    // three are clipped.
    std::unique_ptr<KvelUIDrawingImage> out(KvelUI::CompositeImageAt(top.get(), 2, 2, bottom.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(At(*out, 2, 2), (Pixel{255, 9, 9, 9}));
    EXPECT_EQ(At(*out, 1, 1), (Pixel{255, 0, 0, 0}));
    // An offset of 3 equals the bottom picture's size, so nothing overlaps. The call still returns
    // a picture, showing the bottom alone.
    out.reset(KvelUI::CompositeImageAt(top.get(), 3, 0, bottom.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(At(*out, 2, 0), (Pixel{255, 0, 0, 0}));
}

TEST(KvelUIImageCompositing, MenuIndicatorSitsRightAndBottomAligned) {
    auto picture = Filled(4, 4, {255, 1, 1, 1});
    auto indicator = Filled(2, 2, {255, 7, 7, 7});
    std::unique_ptr<KvelUIDrawingImage> out(KvelUI::AddMenuIndicator(picture.get(), indicator.get()));
    ASSERT_TRUE(out);
    // The indicator is added beside the picture, 4 + 2 = 6 wide, and does not cover it. It fills
    // rows 2 and 3 of the new columns, and the space above it stays transparent.
    EXPECT_EQ(out->GetWidth(), 6u);
    EXPECT_EQ(out->GetHeight(), 4u);
    EXPECT_EQ(At(*out, 3, 5), (Pixel{255, 7, 7, 7}));
    EXPECT_EQ(At(*out, 0, 5), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(At(*out, 0, 3), (Pixel{255, 1, 1, 1}));
    // Taller than the picture: at row 0, cut at the picture's height.
    auto tall = Filled(1, 9, {255, 7, 7, 7});
    out.reset(KvelUI::AddMenuIndicator(picture.get(), tall.get()));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetHeight(), 4u);
    EXPECT_EQ(At(*out, 0, 4), (Pixel{255, 7, 7, 7}));
    // Without an indicator the result is null and not a copy of the picture, so a caller has to be
    // ready for that.
    EXPECT_EQ(KvelUI::AddMenuIndicator(picture.get(), nullptr), nullptr);
}

}  // namespace compositing_test
