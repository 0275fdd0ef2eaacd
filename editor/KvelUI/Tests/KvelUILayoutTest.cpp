// Layouts: the cases of boxes, grids, align, border, guide and packed
// layouts as one table of built trees with their minimums and the frames
// their leaves get; the weighted sharing of sizes; negative weights; the
// answers kept per pass; and random trees laid out at and above their
// minimum.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "KvelUIBoxLayout.h"
#include "KvelUIGridLayout.h"
#include "KvelUILayoutTestSupport.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIWeightedSizes.h"

namespace layout_test {

using KvelUI::KvelUILayout;
using KvelUITest::Frame;
using KvelUITest::RecordingLeaf;

// Holds one case's tree while its frames are read. The entries in leaves do not own anything: a
// leaf is deleted by the layout that took it, or by extra when no layout did, so the recorded
// frames can be read only while root and extra live.
struct Built {
    std::unique_ptr<KvelUILayout> root;
    std::vector<RecordingLeaf*> leaves;
    // Kept alive with the tree when a case needs them.
    std::vector<std::shared_ptr<void>> keep;
    // Layouts outside the root's tree that still belong to the case, such as the second guide line
    // or a leaf the grid refused. They are deleted here because no parent owns them.
    std::vector<std::unique_ptr<KvelUILayout>> extra;
};

// Makes a leaf and notes it before any layout takes it, so the order of these calls is the order
// of the expected frames. Policy 0 lets the leaf fill its cell on that axis and 1 keeps its
// minimum there. An area above 0 makes the height follow the width.
RecordingLeaf* Leaf(Built& b, int32_t w, int32_t h, int32_t hp = 0, int32_t vp = 0, int32_t area = 0) {
    auto* leaf = new RecordingLeaf(w, h, area);
    leaf->SetSizePolicy(hp, vp);
    b.leaves.push_back(leaf);
    return leaf;
}

// One row of the table. The tree is described by a function rather than held ready, so each run
// builds fresh leaves whose recorded frames start unset.
struct LayoutCase {
    std::string name;
    std::function<void(Built&)> build;
    int32_t minWidth, minHeight;
    Frame frame;                  // given to the root
    std::vector<Frame> expected;  // the leaves' frames, in order of making
};

// Each entry lists the builder, the minimum width and height, the frame given to the root, and
// then the leaves' frames as x, y, width, height.
std::vector<LayoutCase> Cases() {
    return {
        {"RowOfWeights012",
         [](Built& b) {
             // The unit of weight is the largest minimum per weight: 10 / 1 against 50 / 2 gives
             // 25. The minimum is thus 30 + 25 + 50, plus two gaps of 5 and margins of 8, or 123.
             // At 223 wide, 175 is left for the weights 1 and 2, shared as whole numbers 59 and
             // 116 so that nothing is lost.
             auto* row = new KvelUI::KvelUIBoxLayout(0, 4, 5);
             row->AddLayout(Leaf(b, 30, 10), 0);
             row->AddLayout(Leaf(b, 10, 10), 1);
             row->AddLayout(Leaf(b, 50, 10), 2);
             b.root.reset(row);
         },
         123, 18, {100, 0, 223, 18}, {{104, 4, 30, 10}, {139, 4, 59, 10}, {203, 4, 116, 10}}},
        {"EmptyBox",
         [](Built& b) { b.root = std::make_unique<KvelUI::KvelUIBoxLayout>(1, 7, 3); },
         14, 14, {0, 0, 14, 14}, {}},
        {"ZeroWeightZeroTakesNoSpacing",
         [](Built& b) {
             // Both leaves of width 0 end up without a gap of their own, leaving a single gap
             // between the outer two: 10 + 5 + 20 = 35.
             auto* row = new KvelUI::KvelUIBoxLayout(0, 0, 5);
             row->AddLayout(Leaf(b, 10, 4), 0);
             row->AddLayout(Leaf(b, 0, 4), 1);
             row->AddLayout(Leaf(b, 0, 4), 0);
             row->AddLayout(Leaf(b, 20, 4), 0);
             b.root.reset(row);
         },
         35, 4, {0, 0, 35, 4}, {{0, 0, 10, 4}, {15, 0, 0, 4}, {15, 0, 0, 4}, {15, 0, 20, 4}}},
        {"WeightedZeroCountsForGaps",
         [](Built& b) {
             // The second leaf also has a minimum of 0, but its weight gives it the unit of 8 set
             // by its neighbour, so it is not empty and counts for a gap. The unweighted empty
             // leaf does not: 10 + 8 + 8 + 20 and three gaps of 5 make 61.
             auto* row = new KvelUI::KvelUIBoxLayout(0, 0, 5);
             row->AddLayout(Leaf(b, 10, 4), 0);
             row->AddLayout(Leaf(b, 0, 4), 1);
             row->AddLayout(Leaf(b, 8, 4), 1);
             row->AddLayout(Leaf(b, 0, 4), 0);
             row->AddLayout(Leaf(b, 20, 4), 0);
             b.root.reset(row);
         },
         61, 4, {0, 0, 61, 4}, {{0, 0, 10, 4}, {15, 0, 8, 4}, {28, 0, 8, 4}, {41, 0, 0, 4}, {41, 0, 20, 4}}},
        {"NegativeWeightCountsAsZero",
         [](Built& b) {
             // Were -3 used as it stands, the weights would add up to -2. As 0 it leaves the first
             // leaf at 10, and the second takes 100 - 5 - 10 = 85.
             auto* row = new KvelUI::KvelUIBoxLayout(0, 0, 5);
             row->AddLayout(Leaf(b, 10, 4), -3);
             row->AddLayout(Leaf(b, 20, 4), 1);
             b.root.reset(row);
         },
         35, 4, {0, 0, 100, 4}, {{0, 0, 10, 4}, {15, 0, 85, 4}}},
        {"ColumnOfHeightForWidth",
         [](Built& b) {
             auto* column = new KvelUI::KvelUIBoxLayout(1, 1, 2);
             // The minimum height comes from the area and not from the leaf's own 5: at the
             // minimum width of 20 it needs 400 / 20 = 20, so the column needs 1 + 20 + 2 + 6 + 1
             // = 30. Given 40 inside the margins, the leaf needs only 400 / 40 = 10.
             column->AddLayout(Leaf(b, 20, 5, 0, 0, 400), 0);
             column->AddLayout(Leaf(b, 10, 6), 1);
             b.root.reset(column);
         },
         22, 30, {0, 0, 42, 40}, {{1, 1, 40, 10}, {1, 13, 40, 16}}},
        {"MinimumPolicyCentredAndOverflowing",
         [](Built& b) {
             auto* row = new KvelUI::KvelUIBoxLayout(0, 0, 0);
             // Keeping its minimum, the leaf is centred even in a cell that is too small, which
             // gives a negative offset: (30 - 50) / 2 = -10 across and (40 - 10) / 2 = 15 down.
             row->AddLayout(Leaf(b, 50, 10, 1, 1), 1);
             b.root.reset(row);
         },
         50, 10, {0, 0, 30, 40}, {{-10, 15, 50, 10}}},
        {"GridSharesWidthRowsNatural",
         [](Built& b) {
             // Without any weights set, the columns share the width and the rows do not grow. Two
             // gaps leave 120 of 140, or 40 a column, while the rows stay at 10 and the rest of
             // the height is unused.
             auto* grid = new KvelUI::KvelUIGridLayout(3, 2, 0, 10);
             for (int r = 0; r < 2; ++r)
                 for (int c = 0; c < 3; ++c) grid->SetLayout(c, r, Leaf(b, 20, 10));
             b.root.reset(grid);
         },
         80, 30, {0, 0, 140, 100},
         {{0, 0, 40, 10}, {50, 0, 40, 10}, {100, 0, 40, 10}, {0, 20, 40, 10}, {50, 20, 40, 10}, {100, 20, 40, 10}}},
        {"GridWeightedRow",
         [](Built& b) {
             auto* grid = new KvelUI::KvelUIGridLayout(3, 2, 0, 10);
             for (int r = 0; r < 2; ++r)
                 for (int c = 0; c < 3; ++c) grid->SetLayout(c, r, Leaf(b, 20, 10));
             // The weighted row takes all the height left over: 100 - 10 for the gap - 10 for the
             // first row = 80.
             grid->SetRowWeight(1, 1);
             grid->SetRowWeight(5, 1);  // ignored
             b.root.reset(grid);
         },
         80, 30, {0, 0, 140, 100},
         {{0, 0, 40, 10}, {50, 0, 40, 10}, {100, 0, 40, 10}, {0, 20, 40, 80}, {50, 20, 40, 80}, {100, 20, 40, 80}}},
        {"SpanWidensWeightedColumns",
         [](Built& b) {
             auto* grid = new KvelUI::KvelUIGridLayout(3, 1, 0, 0);
             for (int c = 0; c < 3; ++c) grid->SetLayout(c, 0, Leaf(b, 10, 5));
             grid->SetColumnWeight(2, 0);
             // The unweighted last column stays at 10, so the two weighted ones must cover 51.
             // Their common unit is rounded up to 26, which makes the grid 62 wide, one more than
             // the span asks for.
             grid->AddSpanningLayout(0, 2, 0, 0, Leaf(b, 61, 5));
             b.root.reset(grid);
         },
         62, 5, {0, 0, 62, 5}, {{0, 0, 26, 5}, {26, 0, 26, 5}, {52, 0, 10, 5}, {0, 0, 62, 5}}},
        {"SpanWithoutWeightsWidensLastColumn",
         [](Built& b) {
             auto* grid = new KvelUI::KvelUIGridLayout(2, 1, 0, 0);
             grid->SetColumnWeight(0, 0);
             // With no weighted column to widen, the span's missing width goes to the last column
             // it covers: 35 - 10 = 25.
             grid->SetColumnWeight(1, -4);  // as 0
             for (int c = 0; c < 2; ++c) grid->SetLayout(c, 0, Leaf(b, 10, 5));
             grid->AddSpanningLayout(0, 1, 0, 0, Leaf(b, 35, 5));
             RecordingLeaf* stray = Leaf(b, 99, 99);
             // The grid refuses the inverted span and does not take the leaf, so the case must own
             // it. Its expected frame is the unset one, width and height -1, which shows that it
             // was never laid out.
             b.extra.emplace_back(stray);
             grid->AddSpanningLayout(1, 0, 0, 0, stray);  // inverted: not taken
             b.root.reset(grid);
         },
         35, 5, {0, 0, 35, 5}, {{0, 0, 10, 5}, {10, 0, 25, 5}, {0, 0, 35, 5}, {0, 0, -1, -1}}},
        {"AlignFillIgnoresAlignment",
         [](Built& b) { b.root = std::make_unique<KvelUI::KvelUIRightAlignLayout>(Leaf(b, 20, 10), 2); },
         24, 14, {0, 0, 100, 50}, {{2, 2, 96, 46}}},
        {"AlignRightKeepsWidth",
         [](Built& b) { b.root = std::make_unique<KvelUI::KvelUIRightAlignLayout>(Leaf(b, 20, 10, 1, 1), 2); },
         24, 14, {0, 0, 100, 50}, {{78, 2, 20, 46}}},
        {"AlignCentre",
         [](Built& b) { b.root = std::make_unique<KvelUI::KvelUICenterAlignLayout>(Leaf(b, 20, 10, 1, 1), 2); },
         24, 14, {0, 0, 100, 50}, {{40, 20, 20, 10}}},
        {"AreaLayout", [](Built& b) { b.root = std::make_unique<KvelUI::KvelUIAreaLayout>(7, 9); }, 7, 9,
         {0, 0, 50, 50}, {}},
        {"BorderCentreOnly",
         [](Built& b) {
             // Absent regions cost no spacing: only the margins are added, 40 + 6 by 20 + 6.
             auto* border = new KvelUI::KvelUIBorderLayout(3, 5);
             border->SetCenterLayout(Leaf(b, 40, 20));
             b.root.reset(border);
         },
         46, 26, {0, 0, 46, 26}, {{3, 3, 40, 20}}},
        {"BorderFiveRegions",
         [](Built& b) {
             // Top and bottom run the full width, and the other three share the band between them.
             // The minimum is 12 + 5 + 40 + 5 + 14 = 76 by 10 + 5 + 20 + 5 + 8 = 48. At 100 by 80
             // the band is 80 - 28 = 52 high and the centre 100 - 36 = 64 wide.
             auto* border = new KvelUI::KvelUIBorderLayout(0, 5);
             border->SetTopLayout(Leaf(b, 30, 10));
             border->SetBottomLayout(Leaf(b, 20, 8));
             border->SetLeftLayout(Leaf(b, 12, 4));
             border->SetRightLayout(Leaf(b, 14, 6));
             border->SetCenterLayout(Leaf(b, 40, 20));
             b.root.reset(border);
         },
         76, 48, {0, 0, 100, 80}, {{0, 0, 100, 10}, {0, 72, 100, 8}, {0, 15, 12, 52}, {86, 15, 14, 52}, {17, 15, 64, 52}}},
        {"BorderTopClippedToFrame",
         [](Built& b) {
             auto* border = new KvelUI::KvelUIBorderLayout(0, 5);
             // The top asks for 100 but gets no more than the frame's 60. The centre then starts a
             // gap below it, at 65, with its height held at 0 instead of going negative.
             border->SetTopLayout(Leaf(b, 10, 100));
             border->SetCenterLayout(Leaf(b, 10, 10));
             b.root.reset(border);
         },
         10, 115, {0, 0, 50, 60}, {{0, 0, 50, 60}, {0, 65, 50, 0}}},
        {"GuideSharesLabelColumn",
         [](Built& b) {
             // Both lines share this guide, so the wider label of 90 sets the column for the
             // root's label of 60 too. That gives a minimum of 2 + 90 + 4 + 30 + 2 = 128, and at
             // 300 wide the content starts at 96 and gets 202.
             auto guide = KvelUI::KvelUIGuideLayout::CreateGuide(2, 4);
             b.root = std::make_unique<KvelUI::KvelUIGuideLayout>(guide, Leaf(b, 60, 10, 0, 1), Leaf(b, 30, 10, 0, 1));
             b.extra.push_back(
                 std::make_unique<KvelUI::KvelUIGuideLayout>(guide, Leaf(b, 90, 10, 0, 1), Leaf(b, 30, 10, 0, 1)));
             // The table lays out only the root, so the second line must get its frame here.
             b.extra.back()->SetFrame(0, 30, 300, 20);
         },
         128, 14, {0, 0, 300, 20}, {{2, 5, 90, 10}, {96, 2, 202, 16}, {2, 35, 90, 10}, {96, 32, 202, 16}}},
        {"PackedRowCentredInColumn",
         [](Built& b) {
             auto* column = new KvelUI::KvelUIBoxLayout(1, 0, 0);
             // The packed row stays at its minimum instead of filling the column. Equal weights
             // raise both leaves to 30, so it is 65 wide and starts at (200 - 65) / 2, rounded
             // down to 67.
             auto* packed = new KvelUI::KvelUIPackedBoxLayout(0, 0, 5);
             packed->AddLayout(Leaf(b, 20, 10), 1);
             packed->AddLayout(Leaf(b, 30, 10), 1);
             column->AddLayout(packed, 0);
             b.root.reset(column);
         },
         65, 10, {0, 0, 200, 50}, {{67, 0, 30, 10}, {102, 0, 30, 10}}},
    };
}

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// The sizes start at -1, so a layout that leaves them unwritten cannot pass as one of minimum 0.
TEST_P(LayoutTable, MinimumAndFrames) {
    const LayoutCase& c = GetParam();
    Built b;
    c.build(b);
    int32_t w = -1, h = -1;
    b.root->GetMinimumSize(w, h);
    EXPECT_EQ(c.minWidth, w);
    EXPECT_EQ(c.minHeight, h);
    b.root->SetFrame(c.frame.x, c.frame.y, c.frame.width, c.frame.height);
    // This must stop the test on a mismatch, since the loop below indexes expected by the number
    // of leaves.
    ASSERT_EQ(c.expected.size(), b.leaves.size());
    for (size_t i = 0; i < b.leaves.size(); ++i) {
        const Frame& got = b.leaves[i]->frame;
        EXPECT_EQ(c.expected[i], got) << "leaf " << i << ": " << got.x << "," << got.y << " " << got.width << "x"
                                      << got.height;
    }
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// Asks for heights without setting frames, except on the empty align layout, where a frame must
// simply do nothing.
TEST(KvelUILayoutTest, HeightForWidthOfBoxesAndBorders) {
    KvelUI::KvelUIBoxLayout column(1, 2, 3);
    column.AddLayout(new RecordingLeaf(10, 5, 300), 0);
    column.AddLayout(new RecordingLeaf(10, 7), 0);
    EXPECT_TRUE(column.HasHeightForWidth());
    // inner 30: 10 + 3 + 7 + 4
    EXPECT_EQ(24, column.GetHeightForWidth(34));
    KvelUI::KvelUIBoxLayout row(0, 1, 0);
    row.AddLayout(new RecordingLeaf(10, 5, 300), 0);
    // A row follows its width only through weighted children: an unweighted one keeps its width
    // whatever the row gets, so its area alone does not count.
    EXPECT_FALSE(row.HasHeightForWidth());
    row.AddLayout(new RecordingLeaf(10, 5, 200), 1);
    EXPECT_TRUE(row.HasHeightForWidth());
    // At 52: fixed 12, the weighted child gets 40 and needs 5; the
    // unweighted one is not asked.
    EXPECT_EQ(7, row.GetHeightForWidth(52));
    KvelUI::KvelUIBorderLayout border(1, 0);
    EXPECT_FALSE(border.HasHeightForWidth());
    EXPECT_EQ(-1, border.GetHeightForWidth(50));
    border.SetCenterLayout(new RecordingLeaf(5, 5, 100));
    // The margins leave 7 - 2 = 5 across, so the centre needs 100 / 5 = 20, and the margins add 2.
    EXPECT_EQ(22, border.GetHeightForWidth(7));
    KvelUI::KvelUIAlignLayout empty(nullptr, KvelUI::KvelUIAlignLayout::kTop, 3);
    int32_t w = 0, h = 0;
    empty.GetMinimumSize(w, h);
    EXPECT_EQ(6, w);
    EXPECT_EQ(6, h);
    empty.SetFrame(0, 0, 10, 10);
    EXPECT_EQ(-1, empty.GetHeightForWidth(10));
}

// Input and expected result of one sharing. The vectors run in parallel, one entry per item.
struct Distribution {
    std::vector<int32_t> minimums, sizes, weights;
    int32_t available;
    std::vector<int32_t> expected;
};

// In the first case 100 must shrink to 60. Equal weights would give 30 each, but the second item
// stops at its minimum of 40 and the first absorbs the rest, ending at 20. Without any weight the
// last item takes the surplus, as in 30 and 70. In the last case the 20 to spare splits 1 to 4,
// giving 34 and 46.
TEST(KvelUILayoutTest, DistributeWeightedSizes) {
    const std::vector<Distribution> cases = {
        {{10, 40}, {50, 50}, {1, 1}, 60, {20, 40}},
        {{10, 10}, {30, 30}, {0, 0}, 100, {30, 70}},
        // The candidate equal to its minimum freezes the item.
        {{10, 30}, {40, 40}, {1, 1}, 60, {30, 30}},
        // Sizes below their minimums start at the minimum.
        {{20, 20}, {5, 5}, {1, 3}, 100, {35, 65}},
        // A shrink that unweighted items cannot absorb leaves them at minimum.
        {{10, 10}, {30, 30}, {0, 0}, 5, {10, 10}},
        {{}, {}, {}, 50, {}},
        // Weights below 0 as 0: no division by a zero or negative sum.
        {{10, 10}, {30, 30}, {-1, -1}, 100, {30, 70}},
        {{10, 10, 10}, {30, 30, 30}, {-5, 1, 4}, 110, {30, 34, 46}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Distribution& d = cases[i];
        EXPECT_EQ(d.expected, KvelUI::DistributeWeightedSizes(d.minimums, d.sizes, d.weights, d.available))
            << "case " << i;
    }
}

TEST(KvelUILayoutTest, OwnershipAndIgnoredCells) {
    KvelUI::KvelUIGridLayout grid(2, 2, 0, 0);
    auto* a = new RecordingLeaf(1, 1);
    // From here the grid owns the leaf. Setting the same pointer again must not count as a
    // replacement, or the grid would delete the leaf it goes on holding.
    grid.SetLayout(0, 0, a);
    grid.SetLayout(0, 0, a);  // the same: kept
    EXPECT_EQ(a, grid.GetLayout(0, 0));
    // Cells outside the grid leave ownership with the caller, so this pointer still has to delete
    // the leaf after both calls.
    std::unique_ptr<RecordingLeaf> outside(new RecordingLeaf(1, 1));
    grid.SetLayout(2, 0, outside.get());  // not taken
    grid.SetLayout(0, -1, outside.get());
    EXPECT_EQ(nullptr, grid.GetLayout(2, 0));
    grid.SetLayout(0, 0, new RecordingLeaf(2, 2));  // replaces and deletes a
    KvelUI::KvelUIBoxLayout box(0, 0, 0);
    // A null child is dropped together with its weight, so the total stays 0.
    box.AddLayout(nullptr, 1);
    EXPECT_EQ(0u, box.GetCount());
    EXPECT_EQ(0, box.GetTotalWeight());
    KvelUI::KvelUIBorderLayout border(0, 0);
    auto* c = new RecordingLeaf(3, 3);
    border.SetCenterLayout(c);
    border.SetCenterLayout(c);
    // Null empties the region, and the minimum falls back to 0 by 0.
    border.SetCenterLayout(nullptr);
    int32_t w = -1, h = -1;
    border.GetMinimumSize(w, h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
}

// A tree whose every level holds height-for-width children: answers kept
// per pass ask each leaf a bounded number of times, and the frames are the
// same as without keeping them.
struct Deep {
    std::unique_ptr<KvelUILayout> root;
    std::vector<RecordingLeaf*> leaves;
};

// Builds boxes of three children with weights 0, 1 and 2, turning the orientation at each level.
// Leaf sizes come from the number of leaves made so far, so two calls with the same depth build
// identical trees.
KvelUILayout* DeepNode(Deep& d, int depth, int32_t orientation) {
    if (depth == 0) {
        auto* leaf = new RecordingLeaf(4 + int32_t(d.leaves.size() % 7), 3, 60 + int32_t(d.leaves.size() % 11));
        d.leaves.push_back(leaf);
        return leaf;
    }
    auto* box = new KvelUI::KvelUIBoxLayout(orientation, 1, 2);
    for (int i = 0; i < 3; ++i) box->AddLayout(DeepNode(d, depth - 1, 1 - orientation), i);
    return box;
}

// Lays out the same tree with or without kept answers, and returns the frames along with the total
// of minimum requests the leaves received.
std::vector<Frame> LayOutDeep(bool cached, int& calls) {
    KvelUILayout::SetPassCacheEnabled(cached);
    Deep d;
    d.root.reset(DeepNode(d, 6, 1));
    int32_t w = 0, h = 0;
    d.root->GetMinimumSize(w, h);
    // The extra 37 and 11 leave something to share, so the weights matter in the frames being
    // compared.
    d.root->SetFrame(0, 0, w + 37, h + 11);
    // The switch is static and outlives this tree, so it must be turned back on for the tests that
    // follow.
    KvelUILayout::SetPassCacheEnabled(true);
    std::vector<Frame> frames;
    calls = 0;
    for (RecordingLeaf* leaf : d.leaves) {
        frames.push_back(leaf->frame);
        calls += leaf->minimumCalls;
        EXPECT_EQ(1, leaf->frames);
    }
    return frames;
}

// Six levels of three children make 3^6 = 729 leaves, so the cached run must count exactly 1458
// requests. Equal frames show that keeping answers changes the cost and not the result.
TEST(KvelUILayoutTest, AnswersAreKeptPerPass) {
    int cachedCalls = 0, uncachedCalls = 0;
    const std::vector<Frame> cached = LayOutDeep(true, cachedCalls);
    const std::vector<Frame> uncached = LayOutDeep(false, uncachedCalls);
    EXPECT_EQ(uncached, cached);
    // Two passes (the minimum, the frames): each leaf is asked once in each.
    EXPECT_EQ(2 * int(cached.size()), cachedCalls);
    EXPECT_GT(uncachedCalls, 50 * cachedCalls);
}

// ---- Random trees ----

template <class Base>
class Recorded : public Base {
public:
    using Base::Base;
    // Notes the frame and then passes it on, so the base class still lays out its children.
    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override {
        frame = Frame{x, y, width, height};
        Base::SetFrame(x, y, width, height);
    }
    Frame frame;
};

// A plain description of a random tree for Check to read. The pointers refer to layouts owned by
// the tree itself, so a Node may be moved freely but must not be used after the root is deleted.
struct Node {
    KvelUILayout* layout = nullptr;
    Frame* frame = nullptr;
    // Boxes: orientation, margin, spacing, children with their weights.
    // Grids: children with their cells (column, row; spans excluded).
    int kind = 0;  // 0 leaf, 1 box, 2 grid
    int32_t orientation = 0, margin = 0, spacing = 0;
    std::vector<Node> children;
    std::vector<int32_t> weights;
    std::vector<std::pair<int32_t, int32_t>> cells;
};

// Both ends of pick are included. Depth 0 forces a leaf, which ends the recursion; above that a
// leaf comes up once in five, a box and a grid twice each. The leaves have no area, so their
// minimums do not depend on the width they get.
Node RandomNode(std::mt19937& rng, int depth) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Node node;
    const int kind = depth == 0 ? 0 : pick(0, 4);
    if (kind == 0) {
        auto* leaf = new RecordingLeaf(pick(0, 30), pick(0, 30));
        node.layout = leaf;
        node.frame = &leaf->frame;
    } else if (kind <= 2) {
        node.kind = 1;
        node.orientation = pick(0, 1);
        node.margin = pick(0, 3);
        node.spacing = pick(0, 4);
        auto* box = new Recorded<KvelUI::KvelUIBoxLayout>(node.orientation, node.margin, node.spacing);
        node.layout = box;
        node.frame = &box->frame;
        const int n = pick(1, 4);
        for (int i = 0; i < n; ++i) {
            Node child = RandomNode(rng, depth - 1);
            // Children fill their cells along the box; across it some keep
            // their minimum, centred.
            if (pick(0, 2) == 0) {
                // The policy is set only across the box. Along it, a child keeping its minimum in
                // a larger cell would break the exact sum that Check expects.
                if (node.orientation == 0) child.layout->SetSizePolicy(0, 1);
                else child.layout->SetSizePolicy(1, 0);
            }
            const int32_t weight = pick(-1, 2);
            box->AddLayout(child.layout, weight);
            // Stores the weight as the box counts it, since Check looks for weights equal to 0
            // when it counts gaps.
            node.weights.push_back(weight < 0 ? 0 : weight);
            node.children.push_back(std::move(child));
        }
    } else {
        node.kind = 2;
        node.margin = pick(0, 3);
        node.spacing = pick(0, 4);
        const int columns = pick(1, 3), rows = pick(1, 3);
        auto* grid = new Recorded<KvelUI::KvelUIGridLayout>(columns, rows, node.margin, node.spacing);
        node.layout = grid;
        node.frame = &grid->frame;
        for (int c = 0; c < columns; ++c) grid->SetColumnWeight(c, pick(-1, 2));
        for (int r = 0; r < rows; ++r) grid->SetRowWeight(r, pick(-1, 2));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // About one cell in four stays empty, so rows and columns without content occur
                // too.
                if (pick(0, 3) == 0) continue;
                Node child = RandomNode(rng, depth - 1);
                grid->SetLayout(c, r, child.layout);
                node.cells.emplace_back(c, r);
                node.children.push_back(std::move(child));
            }
        if (pick(0, 1) == 0) {
            const int c0 = pick(0, columns - 1), r0 = pick(0, rows - 1);
            // The last column and row are drawn from the first ones upwards, so the span is never
            // inverted. The leaf is not added to the children: it covers cells that hold others,
            // and Check would report that as an overlap.
            grid->AddSpanningLayout(c0, pick(c0, columns - 1), r0, pick(r0, rows - 1),
                                    new RecordingLeaf(pick(0, 80), pick(0, 80)));
        }
    }
    return node;
}

// Walks the tree after layout. Every child must have at least its minimum, lie inside its parent's
// margins and overlap no sibling; a box with a weighted child must also be filled exactly.
void Check(const Node& node, const std::string& path) {
    if (node.kind == 0) return;
    const Frame& p = *node.frame;
    const int32_t m = node.margin;
    for (size_t i = 0; i < node.children.size(); ++i) {
        const Node& child = node.children[i];
        const Frame& f = *child.frame;
        const std::string where = path + "/" + std::to_string(i);
        int32_t mw = 0, mh = 0;
        child.layout->GetMinimumSize(mw, mh);
        EXPECT_GE(f.width, mw) << where;
        EXPECT_GE(f.height, mh) << where;
        // An empty frame holds nothing: a weighted child of minimum 0 in a
        // box at its minimum may get one a spacing past the edge.
        if (f.width > 0 && f.height > 0) {
            EXPECT_GE(f.x, p.x + m) << where;
            EXPECT_GE(f.y, p.y + m) << where;
            EXPECT_LE(f.x + f.width, p.x + p.width - m) << where;
            EXPECT_LE(f.y + f.height, p.y + p.height - m) << where;
        }
        for (size_t j = 0; j < i; ++j) {
            const Frame& g = *node.children[j].frame;
            // Two frames are apart if they are separate on either axis or if one is empty.
            // Touching edges pass: a frame from 0 to 10 and one starting at 10 do not overlap.
            const bool apart = f.x >= g.x + g.width || g.x >= f.x + f.width || f.y >= g.y + g.height ||
                               g.y >= f.y + f.height || f.width == 0 || f.height == 0 || g.width == 0 ||
                               g.height == 0;
            EXPECT_TRUE(apart) << where << " overlaps " << j;
        }
        Check(child, where);
    }
    if (node.kind == 1) {
        // The weighted shares add up to the free size: the children's sizes
        // along the box, the gaps and margins fill the box exactly.
        int64_t total = 2 * int64_t(m);
        size_t zero = 0;
        for (size_t i = 0; i < node.children.size(); ++i) {
            const Frame& f = *node.children[i].frame;
            total += node.orientation == 0 ? f.width : f.height;
            int32_t mw = 0, mh = 0;
            node.children[i].layout->GetMinimumSize(mw, mh);
            if (node.weights[i] == 0 && (node.orientation == 0 ? mw : mh) == 0) ++zero;
        }
        // With three children, one of them skipped, (3 - 1) - 1 = 1 gap is counted. The lower
        // bound of 0 covers a box whose children are all skipped, which would otherwise count -1.
        total += int64_t(node.spacing) * std::max<int64_t>(int64_t(node.children.size() - zero) - 1, 0);
        bool weighted = false;
        for (int32_t w : node.weights) weighted = weighted || w > 0;
        // Only a positive weight obliges the children to take up the spare size; without one the
        // box may be larger than their sum.
        if (weighted) { EXPECT_EQ(node.orientation == 0 ? p.width : p.height, total) << path; }
    }
}

TEST(KvelUILayoutTest, RandomTreesAtAndAboveTheirMinimum) {
    // The fixed seed repeats the same trees from run to run, so the tree number in a failure
    // message leads back to the same case.
    std::mt19937 rng(20261231);
    for (int tree = 0; tree < 150; ++tree) {
        Node root = RandomNode(rng, 4);
        // Owns the whole tree through its root and must live until Check is done, because the
        // nodes point into it.
        std::unique_ptr<KvelUILayout> owner(root.layout);
        int32_t w = 0, h = 0;
        root.layout->GetMinimumSize(w, h);
        // Every third tree is laid out at exactly its minimum, where nothing is spare; the others
        // get up to 200 more on each axis.
        const int32_t extraW = tree % 3 == 0 ? 0 : std::uniform_int_distribution<int>(0, 200)(rng);
        const int32_t extraH = tree % 3 == 0 ? 0 : std::uniform_int_distribution<int>(0, 200)(rng);
        // An origin other than 0, and different on each axis, shows up offsets that are dropped or
        // swapped.
        root.layout->SetFrame(5, 7, w + extraW, h + extraH);
        if (root.kind != 0) {
            EXPECT_EQ((Frame{5, 7, w + extraW, h + extraH}), *root.frame);
            Check(root, "tree" + std::to_string(tree));
        }
        // Stops at the first failing tree, so its messages are not buried under those of later
        // ones.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace layout_test
