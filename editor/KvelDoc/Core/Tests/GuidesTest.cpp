// Guide records and the document's guide list: defaults, equality by
// orientation and position, and the one document change a list change
// posts.
#include <gtest/gtest.h>

#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "GuideTestSupport.h"
#include "Guides.h"

using namespace KvelDoc;

using guide_test_support::GuideChanges;

TEST(GuidesTest, ARecordIsHorizontalAtZeroByDefaultAndComparesByValue) {
    const Guide none;
    EXPECT_TRUE(none.IsHorizontal());
    EXPECT_EQ(none.GetOrientation(), Guide::kHorizontal);
    EXPECT_EQ(none.GetPosition(), 0);
    struct Case {
        Guide a, b;
        bool equal;
    };
    const Case cases[] = {
        {Guide(0, 100000), Guide(0, 100000), true},  {Guide(0, 100000), Guide(1, 100000), false},
        {Guide(1, 100000), Guide(1, 100001), false}, {Guide(1, -5), Guide(1, -5), true},
        {Guide(), Guide(1, 0), true},                {Guide(2, 7), Guide(1, 7), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // Every orientation but 0 is horizontal.
    EXPECT_TRUE(Guide(2, 7).IsHorizontal());
    EXPECT_TRUE(Guide(0, 7).IsVertical());
    Guide moved(0, 10);
    moved.SetPosition(-20);
    EXPECT_EQ(moved, Guide(0, -20));
}

TEST(GuidesTest, TheDocumentHoldsAnEmptyListAndEachChangePostsOneDocumentChange) {
    Document document;
    GuideList& guides = document.GetGuides();
    EXPECT_EQ(guides.GetCount(), 0u);
    EXPECT_EQ(guides.GetDocument(), &document);
    EXPECT_FALSE(guides.HasUnreadStoredGuides());
    GuideChanges recorder(document);
    guides.GetGuides().push_back(Guide(1, 100000));
    guides.GetGuides().push_back(Guide(0, 200000));
    EXPECT_EQ(guides.GetCount(), 2u);
    EXPECT_TRUE(recorder.entries.empty());
    guides.Changed();
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(recorder.entries[0].first, -1);
    EXPECT_EQ(recorder.entries[0].last, -1);
    EXPECT_EQ(recorder.entries[0].what, 0x2000u);
    guides.Clear();
    EXPECT_EQ(guides.GetCount(), 0u);
    ASSERT_EQ(recorder.entries.size(), 2u);
    EXPECT_EQ(recorder.entries[1].what, 0x2000u);
    // Clearing an empty list still tells.
    guides.Clear();
    EXPECT_EQ(recorder.entries.size(), 3u);
}

TEST(GuidesTest, AListWithoutDocumentChangesQuietly) {
    GuideList guides(nullptr);
    guides.GetGuides().push_back(Guide());
    guides.Clear();
    EXPECT_EQ(guides.GetCount(), 0u);
}
