// The infinite box of shading areas: its outline, and the marker property
// read, written and carried by copies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "InfiniteBox.h"
#include "PathBuilder.h"
#include "Segments.h"

using namespace KvelDoc;

namespace infinite_box_test {

std::vector<KvelObj::Point> InfiniteBoxCorners(Path& path) {
    std::vector<KvelObj::Point> corners;
    for (auto at = path.OutlinesBegin(), end = path.OutlinesEnd(); at != end; ++at)
        for (auto segment = KvelObj::SegmentIterator::begin(*at); !segment.AtEnd(); ++segment)
            corners.push_back(segment->p0);
    return corners;
}

}  // namespace infinite_box_test

using namespace infinite_box_test;

TEST(InfiniteBoxTest, TheBoxIsAClosedRectangleAsLargeAsTheBuilderKeeps) {
    KvelObj::Initialize();
    std::unique_ptr<Path> box(MakeInfiniteBoxPath());
    ASSERT_NE(box, nullptr);
    const std::vector<KvelObj::Point> corners = InfiniteBoxCorners(*box);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_TRUE((*box->OutlinesBegin())->IsClosed());
    // The outline asked for lies 0.1 pt inside -10,000 pt .. 30,000 pt; the
    // outline builder keeps every end point inside its working area.
    const int32_t low = std::max(kInfiniteRectangleOrigin + kInfiniteBoxInset, KvelObj::PathBuilder::kAreaLow);
    const int32_t high = std::min(kInfiniteRectangleOrigin + kInfiniteRectangleSize - kInfiniteBoxInset,
                                  KvelObj::PathBuilder::kAreaHigh);
    for (const KvelObj::Point& corner : corners) {
        EXPECT_TRUE(corner.x == low || corner.x == high) << corner.x;
        EXPECT_TRUE(corner.y == low || corner.y == high) << corner.y;
    }
    const KvelObj::Rectangle bounds = box->GetBoundingBox(1, 1.0);
    EXPECT_EQ(bounds.x, low);
    EXPECT_EQ(bounds.y, low);
    EXPECT_EQ(static_cast<int64_t>(bounds.x) + bounds.width, high);
    EXPECT_EQ(static_cast<int64_t>(bounds.y) + bounds.height, high);
    // The path itself is not marked: the reader marks it.
    EXPECT_FALSE(IsInfiniteBox(*box));
}

TEST(InfiniteBoxTest, AnAbsentMarkerReadsFalseAndIsStored) {
    Path path;
    EXPECT_FALSE(path.Has(u"ThisIsAnInfiniteBoxAllright"));
    EXPECT_FALSE(IsInfiniteBox(path));
    EXPECT_TRUE(path.Has<bool>(u"ThisIsAnInfiniteBoxAllright"));
    SetInfiniteBox(path, true);
    EXPECT_TRUE(IsInfiniteBox(path));
    SetInfiniteBox(path, false);
    EXPECT_FALSE(IsInfiniteBox(path));
}

TEST(InfiniteBoxTest, CopiesCarryTheMarker) {
    KvelObj::Initialize();
    std::unique_ptr<Path> box(MakeInfiniteBoxPath());
    SetInfiniteBox(*box, true);
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(box->Clone(context));
    EXPECT_TRUE(IsInfiniteBox(*copy));
    SetInfiniteBox(*copy, false);
    EXPECT_TRUE(IsInfiniteBox(*box));
    Content content;
    SetInfiniteBox(content, true);
    EXPECT_TRUE(IsInfiniteBox(content));
}
