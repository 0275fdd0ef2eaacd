// The split test between neighbouring front elements and the same-site
// test it starts from.
#include <gtest/gtest.h>

#include "RQVFront.h"

namespace RQVFrontTest {

using ADT::TIntPoint;

// Checks how neighbouring front elements are compared: whether a split separates them, whether
// they start from the same site point, and how far a run of one site reaches around a ring. Each
// TCase is one row for the split test, two chained segments with owners, sides and the expected
// verdict, from which a fresh pair of elements is built. The other tests set up elements by hand,
// since the identity of the segment pointer matters there.
struct TCase {
    const char* name;
    int32_t mode;
    TIntPoint a0, a1, b1;  // a from a0 to a1, b from a1 to b1
    uint32_t ownerA, ownerB;
    int32_t sideA, sideB;
    bool fresh;
    bool separated;
};

// In mode 1 the turn decides for a fresh pair with one nonzero owner, with the default limit of 90
// degrees included. The dot products show it: (10, 0) with (0, 10) gives 0 and separates, (10, 0)
// with (-10, 1) gives -100 and separates, (10, 0) with (10, 10) gives 100 and does not.
TEST(RQVFrontTest, SplitTestTable) {
    const TCase cases[] = {
        {"90 degrees separates", 1, {0, 0}, {10, 0}, {10, 10}, 1, 1, 0, 0, true, true},
        {"turning back separates", 1, {0, 0}, {10, 0}, {0, 1}, 1, 1, 0, 0, true, true},
        {"45 degrees does not", 1, {0, 0}, {10, 0}, {20, 10}, 1, 1, 0, 0, true, false},
        {"straight on does not", 1, {0, 0}, {10, 0}, {20, 0}, 1, 1, 0, 0, true, false},
        {"not fresh separates", 1, {0, 0}, {10, 0}, {20, 10}, 1, 1, 0, 0, false, true},
        {"an end-point front does not", 1, {0, 0}, {10, 0}, {10, 10}, 1, 1, 1, 0, true, false},
        {"owners differ, mode 0", 0, {0, 0}, {10, 0}, {20, 0}, 1, 2, 0, 0, true, true},
        {"owners differ, mode 1", 1, {0, 0}, {10, 0}, {20, 0}, 1, 2, 0, 0, true, true},
        {"owners differ, mode 2", 2, {0, 0}, {10, 0}, {20, 0}, 1, 2, 0, 0, true, true},
        {"owners differ, one is 0", 1, {0, 0}, {10, 0}, {20, 0}, 0, 2, 0, 0, true, true},
        {"owner 0", 1, {0, 0}, {10, 0}, {10, 10}, 0, 0, 0, 0, true, false},
        {"mode 0, one owner", 0, {0, 0}, {10, 0}, {10, 10}, 1, 1, 0, 0, true, false},
        {"mode 2, one owner", 2, {0, 0}, {10, 0}, {20, 0}, 1, 1, 0, 0, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context for each row, so neither the mode nor the segments carry over.
        RQV::TEngineData data;
        data.mode = c.mode;
        RQV::TFrontElement a, b;
        a.segment = data.NewSegment(c.a0, c.a1);
        b.segment = data.NewSegment(c.a1, c.b1);
        a.owner = c.ownerA;
        b.owner = c.ownerB;
        a.side = c.sideA;
        b.side = c.sideB;
        EXPECT_EQ(RQV::SplitTest(data, a, b, c.fresh), c.separated);
    }
}

TEST(RQVFrontTest, SameSitePoint) {
    RQV::TEngineData data;
    RQV::TFrontElement a, b, p;
    a.segment = data.NewSegment(TIntPoint{0, 0}, TIntPoint{10, 0});
    b.segment = data.NewSegment(TIntPoint{10, 0}, TIntPoint{10, 10});
    p.segment = a.segment;
    p.side = 1;
    EXPECT_FALSE(RQV::SameSitePoint(&a, nullptr));
    // The two segments touch at (10, 0), but both fronts have side 0 and start at different
    // points.
    EXPECT_FALSE(RQV::SameSitePoint(&a, &b));
    b.segment = a.segment;
    EXPECT_TRUE(RQV::SameSitePoint(&a, &b));
    // The end-point front of (10, 0) and the segment front starting there.
    RQV::TFrontElement s;
    s.segment = data.NewSegment(TIntPoint{10, 0}, TIntPoint{10, 10});
    EXPECT_TRUE(RQV::SameSitePoint(&p, &s));
    // Sharing the segment is not enough: p stands for its end (10, 0), while a starts at (0, 0).
    EXPECT_FALSE(RQV::SameSitePoint(&p, &a));
    // Same site point in mode 1 never separates one owner.
    data.mode = 1;
    p.owner = s.owner = 1;
    // The false matters: a pair that is not fresh would otherwise separate, as the table shows,
    // and so would the right angle here.
    EXPECT_FALSE(RQV::SplitTest(data, p, s, false));
}

TEST(RQVFrontTest, RunsAndSites) {
    RQV::TEngineData data;
    RQV::TIntSegment* s = data.NewSegment(TIntPoint{0, 0}, TIntPoint{10, 0});
    RQV::TIntSegment* t = data.NewSegment(TIntPoint{10, 0}, TIntPoint{10, 10});
    RQV::TFrontElement e[4];
    for (int i = 0; i < 4; ++i) {
        e[i].next = &e[(i + 1) % 4];
        e[(i + 1) % 4].previous = &e[i];
        RQV::SetSite(e[i], s, 0);
    }
    // A cycle of one site ends back beside its start.
    EXPECT_EQ(RQV::RunEnd(&e[1]), &e[0]);
    EXPECT_EQ(RQV::RunStart(&e[1]), &e[2]);
    RQV::SetSite(e[0], t, 0);
    // The target comes first: e[3] takes the site of e[0], so the two form a run of t across the
    // ring's seam.
    RQV::CopySite(e[3], e[0]);
    EXPECT_EQ(e[3].segment, t);
    RQV::SetSite(e[2], s, 1);  // another side breaks the run
    EXPECT_EQ(RQV::RunEnd(&e[1]), &e[1]);
    // e[2] now stands for the end (10, 0) of s, which is also where t starts, yet the run stops at
    // e[3]. Runs go by segment and side, not by a shared site point.
    EXPECT_EQ(RQV::RunStart(&e[0]), &e[3]);
    EXPECT_EQ(RQV::RunEnd(&e[3]), &e[0]);
    EXPECT_EQ(RQV::RunStart(nullptr), nullptr);
    RQV::TFrontCorner fixed, ray;
    ray.ray = t;
    // Three states are told apart: no corner, a corner without a ray, and a corner with one. Only
    // the last counts.
    EXPECT_FALSE(RQV::HasRay(e[0]));
    e[0].corner = &fixed;
    EXPECT_FALSE(RQV::HasRay(e[0]));
    e[0].corner = &ray;
    EXPECT_TRUE(RQV::HasRay(e[0]));
}

}  // namespace RQVFrontTest

