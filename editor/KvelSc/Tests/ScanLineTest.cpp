/*
 * Checks how a ScanLineAllocator keeps one line of colour, alpha and shape and combines it with
 * the backdrop below. A line lies either on a constant page backdrop or on a parent line, as a
 * group does. BeginLine prepares the rows, pixels are written through the row pointers, and
 * blending or removing the backdrop then rewrites the colour in place. Colour is interleaved with
 * four components per pixel, while alpha and shape have one value per pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ScanLine.h"

namespace {

using namespace KvelSc;

boost::shared_ptr<Backdrop> Page(int32_t width, int32_t components, const std::vector<float>& colour = {}) {
    return boost::shared_ptr<Backdrop>(new ConstBackdrop(width, components, colour));
}

TEST(ScanLineTest, BlendsOverZeroBackdropAroundTheThresholds) {
    ScanLineAllocator line(Page(4, 4));
    line.BeginLine({{0, 4}});
    // The second and fourth values lie past the cut-offs: 0.999991 leaves the colour exactly as
    // painted and 0.000009 gives exactly the backdrop's 0, hence EXPECT_EQ for them. 0.99999 is
    // still blended.
    const float alpha[] = {0.99999f, 0.999991f, 0.5f, 0.000009f};
    for (int32_t x = 0; x < 4; ++x) {
        line.lineAlpha[x] = alpha[x];
        for (int32_t k = 0; k < 4; ++k) line.lineColour[x * 4 + k] = 0.8f;
    }
    line.BlendWithBackdrop();
    EXPECT_FLOAT_EQ(line.lineColour[0], 0.8f * 0.99999f);
    EXPECT_EQ(line.lineColour[4], 0.8f);
    EXPECT_FLOAT_EQ(line.lineColour[8], 0.4f);
    EXPECT_EQ(line.lineColour[12], 0.0f);
    EXPECT_EQ(line.lineAlpha[1], 0.999991f);
}

TEST(ScanLineTest, BlendsOverWhiteBackdrop) {
    ScanLineAllocator line(Page(3, 4, {1, 1, 1, 1}));
    line.BeginLine({{0, 3}});
    // Pixel 0 keeps the alpha of 0 from BeginLine and so shows pure backdrop; pixel 1 gives 0.25 *
    // 0 + 0.75 * 1 = 0.75.
    line.lineAlpha[1] = 0.25f;
    line.lineAlpha[2] = 1.0f;
    for (int32_t k = 0; k < 4; ++k) line.lineColour[4 + k] = line.lineColour[8 + k] = 0.0f;
    line.BlendWithBackdrop();
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(line.lineColour[k], 1.0f);
        EXPECT_EQ(line.lineColour[4 + k], 0.75f);
        EXPECT_EQ(line.lineColour[8 + k], 0.0f);
    }
}

// A group line over a group backdrop that is not constant.
TEST(ScanLineTest, RemovesTheBackdropContribution) {
    boost::shared_ptr<ScanLineAllocator> parent(new ScanLineAllocator(Page(4, 4)));
    ScanLineAllocator group(parent);
    const float a0[] = {0.5f, 0.5f, 0.5f, 0.0f};
    const float ag[] = {0.5f, 0.25f, 1.0f, 0.5f};
    for (int32_t x = 0; x < 4; ++x) {
        parent->lineAlpha[x] = a0[x];
        group.lineAlpha[x] = ag[x];
        for (int32_t k = 0; k < 4; ++k) {
            parent->lineColour[x * 4 + k] = 0.2f;
            group.lineColour[x * 4 + k] = 0.6f;
        }
    }
    // BeginLine is not called here, so the backdrops are refreshed by hand, the parent's first,
    // before the group's alpha is accumulated.
    parent->below->Refresh();
    group.below->Refresh();
    group.below->AccumulateAlpha(0, 4);
    group.RemoveBackdropContribution();
    // The factor is a0 / ag - a0, so 0.5 / 0.25 - 0.5 = 1.5 for the second pixel, and it scales
    // the distance of 0.6 from the parent's 0.2.
    EXPECT_FLOAT_EQ(group.lineColour[0], 0.6f + 0.5f * 0.4f);   // k = 0.5
    EXPECT_FLOAT_EQ(group.lineColour[4], 0.6f + 1.5f * 0.4f);   // k = 1.5
    EXPECT_EQ(group.lineColour[8], 0.6f);                        // k = 1.0: left
    EXPECT_EQ(group.lineColour[12], 0.6f);                       // no backdrop alpha: left

    // Over a constant backdrop nothing changes.
    ScanLineAllocator onPage(Page(2, 4, {0.5f, 0, 0, 0}));
    onPage.lineAlpha[0] = 0.5f;
    onPage.lineColour[0] = 0.3f;
    onPage.below->Refresh();
    onPage.RemoveBackdropContribution();
    EXPECT_EQ(onPage.lineColour[0], 0.3f);
}

TEST(ScanLineTest, ExchangeSwapsStorage) {
    ScanLineAllocator line(Page(5, 4));
    EXPECT_EQ(line.colourRow.size(), 20u);
    EXPECT_EQ(line.alphaRow.size(), 8u);
    std::vector<float> other(20, 0.5f);
    float* const mine = line.colourRow.data();
    float* const theirs = other.data();
    line.ExchangeColorBuffer(other);
    EXPECT_EQ(line.lineColour, theirs);
    EXPECT_EQ(line.colour, theirs);
    EXPECT_EQ(other.data(), mine);
    EXPECT_EQ(line.lineColour[3], 0.5f);
    // Exchanging the line with its own row must leave the storage and the pointer into it as they
    // are.
    line.ExchangeColorBuffer(line.colourRow);
    EXPECT_EQ(line.lineColour, theirs);
}

TEST(ScanLineTest, BeginLineReloadsOnlyTheBaseRuns) {
    ScanLineAllocator line(Page(6, 4, {0.25f, 0, 0, 0}));
    for (float& v : line.colourRow) v = 0.9f;
    for (float& v : line.alphaRow) v = 0.7f;
    // Each pair is a start and a length, so pixels 1, 2 and 5 get the backdrop's 0.25 and the
    // others keep 0.9, while alpha and shape are cleared over the whole line.
    line.BeginLine({{1, 2}, {5, 1}});
    const float expected[] = {0.9f, 0.25f, 0.25f, 0.9f, 0.9f, 0.25f};
    for (int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(line.lineColour[x * 4], expected[x]) << x;
        EXPECT_EQ(line.lineAlpha[x], 0.0f);
        EXPECT_EQ(line.lineShape[x], 0.0f);
    }
    // Laid directly on a constant backdrop: nothing to accumulate.
    EXPECT_TRUE(line.below->accumulatedAlpha.empty());
}

TEST(ScanLineTest, AccumulatesTheAlphaOfDeeperBackdrops) {
    boost::shared_ptr<ScanLineAllocator> parent(new ScanLineAllocator(Page(3, 4)));
    ScanLineAllocator group(parent);
    ASSERT_EQ(group.below->accumulatedAlpha.size(), 3u);
    parent->lineAlpha[1] = 0.5f;
    parent->lineShape[1] = 0.5f;
    parent->below->Refresh();
    group.BeginLine({{0, 3}});
    EXPECT_EQ(group.below->alpha, group.below->accumulatedAlpha.data());
    EXPECT_FLOAT_EQ(group.below->alpha[1], 0.5f);
    EXPECT_EQ(group.below->alpha[0], 0.0f);
}

TEST(ScanLineTest, RepeatsTheFirstPixelAndFillsCoverage) {
    ScanLineAllocator line(Page(4, 4));
    line.lineColour[4] = 0.3f;
    line.lineAlpha[1] = 0.6f;
    // The count includes the source pixel, so 1 copies nothing and 3 fills pixels 2 and 3.
    line.RepeatFirstPixel(1, 1);
    EXPECT_EQ(line.lineColour[8], 0.0f);
    line.RepeatFirstPixel(1, 3);
    EXPECT_EQ(line.lineColour[8], 0.3f);
    EXPECT_EQ(line.lineColour[12], 0.3f);
    EXPECT_EQ(line.lineAlpha[3], 0.6f);
    line.FillRunCoverage(0, 2);
    EXPECT_EQ(line.lineAlpha[0], 1.0f);
    EXPECT_EQ(line.lineShape[1], 1.0f);
    EXPECT_EQ(line.lineAlpha[2], 0.6f);
}

}  // namespace
