#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Backdrop.h"
#include "ScanLine.h"

namespace {

using namespace KvelSc;

TEST(BackdropTest, EqualContentSharesBuffers) {
    ConstBackdrop a(10, 4);
    ConstBackdrop b(10, 4);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.alpha, b.alpha);
    EXPECT_EQ(a.alpha, a.shape);
    EXPECT_EQ(a.flags, 3);
    // A narrower backdrop of equal content may use the wider one's buffers.
    ConstBackdrop narrow(6, 4);
    EXPECT_EQ(narrow.colour, a.colour);
    EXPECT_EQ(narrow.alpha, a.alpha);
    ConstBackdrop white(10, 4, {1, 1, 1, 1});
    EXPECT_NE(white.colour, a.colour);
    EXPECT_EQ(white.alpha, a.alpha);
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(white.colour[i], 1.0f);
    EXPECT_EQ(white.flags, 1);
    EXPECT_FALSE(white.UnderlyingBackdrop());
}

TEST(BackdropTest, PatternBufferKeepsFirstValueInItsTail) {
    ConstBufferPool& pool = ConstBufferPool::Instance();
    pool.Acquire();
    const float* buffer = pool.Get(5, {0.25f, 0.5f, 0.75f});
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f, 0.25f, 0.5f,
                                         0.75f, 0.25f, 0.5f, 0.75f, 0.25f, 0.5f, 0.75f, 0.25f};
    EXPECT_EQ(std::vector<float>(buffer, buffer + 16), expected);
    EXPECT_EQ(pool.Get(0, {0.25f}), nullptr);
    pool.Release();
}

TEST(BackdropTest, FlagsAroundZero) {
    struct Case {
        std::vector<float> colour;
        int32_t flags;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0, 0, 0, 0}, 3},        {{9.9e-6f, 0, 0, 0}, 3}, {{1e-5f, 0, 0, 0}, 1},
        {{0, 0, 0, 0.5f}, 1},     {{nan, 0, 0, 0}, 1},     {{}, 3},
    };
    for (const Case& c : cases) {
        ConstBackdrop backdrop(3, 4, c.colour);
        EXPECT_EQ(backdrop.flags, c.flags) << c.colour.size();
    }
}

// A short or empty colour is padded with zeros: every pixel holds a full set.
TEST(BackdropTest, ShortColourIsPaddedToTheComponents) {
    ConstBackdrop empty(5, 4, {});
    ASSERT_NE(empty.colour, nullptr);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(empty.colour[i], 0.0f);
    EXPECT_EQ(empty.flags, 3);
    ConstBackdrop shortOne(5, 4, {0.5f, 0.25f});
    const std::vector<float> pixel = {0.5f, 0.25f, 0.0f, 0.0f};
    for (int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(std::vector<float>(shortOne.colour + x * 4, shortOne.colour + x * 4 + 4), pixel) << x;
    EXPECT_EQ(shortOne.flags, 1);
}

TEST(BackdropTest, NewBuffersAfterTheLastRelease) {
    ConstBufferPool& pool = ConstBufferPool::Instance();
    ASSERT_EQ(pool.Users(), 0);
    std::vector<float> before;
    {
        ConstBackdrop a(7, 4, {0.125f, 0, 0, 0});
        EXPECT_EQ(pool.Users(), 1);
        before.assign(a.colour, a.colour + 28);
        ConstBackdrop same(7, 4, {0.125f, 0, 0, 0});
        EXPECT_EQ(same.colour, a.colour);
        // Mark the buffer so that a rebuilt one is told apart from a reused one.
        a.colour[0] = 7.0f;
    }
    EXPECT_EQ(pool.Users(), 0);
    ConstBackdrop b(7, 4, {0.125f, 0, 0, 0});
    EXPECT_EQ(std::vector<float>(b.colour, b.colour + 28), before);
    EXPECT_EQ(b.colour[0], 0.125f);
}

// A chain ConstBackdrop <- scan line <- scan line: the top has an underlying
// backdrop that itself lies on one.
TEST(BackdropTest, ClipperMirrorsTheChain) {
    boost::shared_ptr<Backdrop> page(new ConstBackdrop(50, 4));
    BackdropClipper alone(page.get(), {10, 20});
    EXPECT_FALSE(alone.next);

    boost::shared_ptr<Backdrop> group(new ScanLineAllocator(page));
    boost::shared_ptr<ScanLineAllocator> inner(new ScanLineAllocator(group));
    BackdropClipper clipper(inner.get(), {10, 20});
    ASSERT_TRUE(clipper.next);
    ASSERT_TRUE(clipper.next->next);
    EXPECT_FALSE(clipper.next->next->next);
    EXPECT_EQ(clipper.UnderlyingBackdrop(), clipper.next);
    EXPECT_EQ(clipper.width, 20);
    EXPECT_EQ(clipper.components, 4);
    // The clipped chain is refreshed first, the clipper afterwards.
    Backdrop* below = inner->UnderlyingBackdrop().get();
    below->Refresh();
    clipper.Refresh();
    EXPECT_EQ(clipper.colour, inner->colour + 40);
    EXPECT_EQ(clipper.alpha, inner->alpha + 10);
    EXPECT_EQ(clipper.shape, inner->shape + 10);
    EXPECT_EQ(clipper.next->colour, below->colour + 40);
    EXPECT_EQ(clipper.next->alpha, below->alpha + 10);
    Backdrop* deepest = below->UnderlyingBackdrop().get();
    // A backdrop of the chain without an array gives the window none.
    EXPECT_EQ(clipper.next->next->alpha, deepest->alpha ? deepest->alpha + 10 : nullptr);
}

}  // namespace
