// The items of the CIDFont metrics arrays and the creator's compression of
// per-CID metrics into ranges and lists.
#include <gtest/gtest.h>

#include <vector>

#include "GOCompositeArrayCreator.h"
#include "GOFontTestSupport.h"
#include "GOGlyphArrayItem.h"

using gofonttest::ArrayText;

namespace {

class GOCompositeArrayCreatorTest : public gofonttest::FontTest {};

struct CreatorCase {
    const char* what;
    std::vector<std::pair<uint32_t, double>> widths;  // CID, width in increasing CID order
    double defaultWidth;
    const char* expected;
};

}  // namespace

TEST_F(GOCompositeArrayCreatorTest, ComparisonIsExactAndItemsAppendInOrder) {
    // Equality has no tolerance: 500 and 500.001 differ although both would be written as 500.
    EXPECT_FALSE(GOGlyphWItem(500).IsEqual(GOGlyphWItem(500.001)));
    EXPECT_TRUE(GOGlyphWItem(500).IsEqual(GOGlyphWItem(500)));
    EXPECT_FALSE(GOGlyphW2Item(-1000, 250, 880).IsEqual(GOGlyphW2Item(-1000, 250, 880.0001)));
    GTable<double> values;
    values.Append(1);
    values.Append(2);
    // The table already holds two values, so the three of this item must land at indices 2 to 4,
    // after them.
    GOGlyphW2Item(-1000, 250, 880).AppendTo(values);
    ASSERT_EQ(5, values.Count());
    EXPECT_EQ(-1000, values[2]);
    EXPECT_EQ(250, values[3]);
    EXPECT_EQ(880, values[4]);
    GOGlyphWItem(7).AppendTo(values);
    EXPECT_EQ(7, values[5]);
}

TEST_F(GOCompositeArrayCreatorTest, RunsBecomeRangesAndShortRunsStayInLists) {
    // A range is written as first CID, last CID, value, and a list as first CID and the values in
    // brackets. Two equal widths inside a list stay there, while four (CIDs 3 to 6) end it and
    // form a range; a lone CID becomes a range such as "7 7 500".
    const CreatorCase cases[] = {
        {"all default", {{1, 1000}, {2, 1000}, {3, 1000}}, 1000, ""},
        {"range then list", {{1, 500}, {2, 500}, {3, 500}, {4, 600}, {5, 700}}, 1000, "1 3 500 4 [600 700]"},
        {"list then gap", {{1, 500}, {2, 600}, {7, 500}}, 1000, "1 [500 600] 7 7 500"},
        {"rounding", {{1, 499.5}, {3, -499.5}}, 1000, "1 1 500 3 3 -500"},
        {"list turning into range", {{1, 100}, {2, 200}, {3, 300}, {4, 300}, {5, 300}, {6, 300}, {7, 1}},
         1000, "1 [100 200] 3 6 300 7 7 1"},
        {"two equal stay in a list", {{1, 100}, {2, 200}, {3, 200}, {4, 300}}, 1000, "1 [100 200 200 300]"},
        {"default splits a range", {{1, 5}, {2, 5}, {3, 1000}, {4, 5}}, 1000, "1 2 5 4 4 5"},
        {"single", {{65535, 12}}, 0, "65535 65535 12"},
    };
    for (const auto& c : cases) {
        ArrayCreator<GOGlyphWItem> creator(GFFont(), fDoc, c.defaultWidth, -1000, 880);
        // The flag tells the creator that the CID has the default width. Such a CID is not written
        // and breaks the run, so 5, 5, default, 5 gives "1 2 5 4 4 5".
        for (const auto& w : c.widths) creator.ProcessItem(w.first, GOGlyphWItem(w.second), w.second == c.defaultWidth);
        EXPECT_EQ(c.expected, ArrayText(creator.GetArray())) << c.what;
    }
}

TEST_F(GOCompositeArrayCreatorTest, VerticalItemsWriteThreeNumbersPerCID) {
    ArrayCreator<GOGlyphW2Item> creator(GFFont(), fDoc, 1000, -1000, 880);
    creator.ProcessItem(1, GOGlyphW2Item(-1000, 500, 880), false);
    creator.ProcessItem(2, GOGlyphW2Item(-900, 500, 880), false);
    // CID 3 is flagged as default and disappears from the output. CIDs 10 to 12 are equal and
    // become one range, with 250.4 written as 250.
    creator.ProcessItem(3, GOGlyphW2Item(-1000, 250, 880), true);
    creator.ProcessItem(10, GOGlyphW2Item(-1000, 250.4, 700), false);
    creator.ProcessItem(11, GOGlyphW2Item(-1000, 250.4, 700), false);
    creator.ProcessItem(12, GOGlyphW2Item(-1000, 250.4, 700), false);
    EXPECT_EQ("1 [-1000 500 880 -900 500 880] 10 12 -1000 250 700", ArrayText(creator.GetArray()));
}

TEST_F(GOCompositeArrayCreatorTest, HalvesRoundAwayFromZero) {
    // The negative halves tell this rule from floor(x + 0.5), which would give 0 for -0.5 and -499
    // for -499.5.
    EXPECT_EQ(1000, GORoundMetric(999.5));
    EXPECT_EQ(-1, GORoundMetric(-0.5));
    EXPECT_EQ(500, GORoundMetric(499.5));
    EXPECT_EQ(-500, GORoundMetric(-499.5));
    EXPECT_EQ(2, GORoundMetric(2.49));
}
