// The result graph's operations: the area list, end points cached once and
// refused when not finite, and the owner walk closed, open, and bounded
// for a chain that never comes back.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "RQVResultGraph.h"
#include "TException.h"

namespace RQVResultGraphTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;

class TRecorder : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;
    void MoveTo(const TIntPoint& p) override { text += "M" + Point(p); }
    void LineTo(const TIntPoint& p) override { text += "L" + Point(p); }
    void Close() override { text += "Z;"; }
    void EndOpen() override { text += "E;"; }
    static std::string Point(const TIntPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y) + " "; }
    std::string text;
};

// A triangle of three graph segments walked on side 0: g0 from a to b,
// g1 from b to c, g2 from c to a.
struct TTriangle {
    RQV::TEngineData data;
    RQV::TOffsetResult result{data, RQV::TEmptyResult()};
    RQV::TGraphSegment* g[3];
    TTriangle() {
        for (auto& s : g) s = data.NewGraphSegment();
        const TIntPoint corners[3] = {{0, 0}, {10, 0}, {0, 10}};
        for (int i = 0; i < 3; ++i) {
            ADT::TIntPoint* start = nullptr;
            ADT::TIntPoint* end = nullptr;
            RQV::SetEndPoint(data, *g[i], 1, TDoublePoint{double(corners[i].x), double(corners[i].y)}, start);
            RQV::SetEndPoint(data, *g[i], 0,
                             TDoublePoint{double(corners[(i + 1) % 3].x), double(corners[(i + 1) % 3].y)}, end);
            g[i]->half[0].next = g[(i + 1) % 3];
        }
    }
};

TEST(RQVResultGraphTest, DrawOwnerClosedOpenAndNothing) {
    TTriangle t;
    RQV::AddArea(t.result, *t.g[0], 0, 5);
    TRecorder none;
    RQV::DrawOwner(t.result, none, 0);
    RQV::DrawOwner(t.result, none, 6);
    EXPECT_EQ(none.text, "");
    TRecorder closed;
    RQV::DrawOwner(t.result, closed, 5);
    EXPECT_EQ(closed.text, "M0,0 L10,0 L0,10 L0,0 Z;");
    t.g[2]->half[0].next = nullptr;
    TRecorder open;
    RQV::DrawOwner(t.result, open, 5);
    EXPECT_EQ(open.text, "M0,0 L10,0 L0,10 L0,0 E;");
}

TEST(RQVResultGraphTest, AWalkThatNeverComesBackEndsOpen) {
    TTriangle t;
    RQV::AddArea(t.result, *t.g[0], 0, 5);
    // g2 leads back to g1, never to g0.
    t.g[2]->half[0].next = t.g[1];
    TRecorder r;
    RQV::DrawOwner(t.result, r, 5);
    EXPECT_EQ(r.text.substr(r.text.size() - 2), "E;");
    EXPECT_LT(r.text.size(), 200u);
}

TEST(RQVResultGraphTest, AreaListAndEndPoints) {
    TTriangle t;
    RQV::TArea* a = RQV::AddArea(t.result, *t.g[0], 0, 1);
    RQV::TArea* b = RQV::AddArea(t.result, *t.g[1], 1, 2);
    RQV::TArea* c = RQV::AddArea(t.result, *t.g[2], 0, 3);
    EXPECT_EQ(t.result.areas, c);
    EXPECT_EQ(t.g[1]->half[1].area, b);
    RQV::RemoveArea(t.result, *b);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->previous, c);
    EXPECT_EQ(b->next, nullptr);
    RQV::RemoveArea(t.result, *c);
    EXPECT_EQ(t.result.areas, a);
    // One cache, two halves: one grid point, rounded ties to even.
    uint32_t before = t.data.points.NextIndex();
    ADT::TIntPoint* cache = nullptr;
    RQV::SetEndPoint(t.data, *t.g[0], 0, TDoublePoint{2.5, -3.5}, cache);
    RQV::SetEndPoint(t.data, *t.g[1], 1, TDoublePoint{99, 99}, cache);
    EXPECT_EQ(t.data.points.NextIndex(), before + 1);
    EXPECT_EQ(t.g[1]->half[1].point, cache);
    EXPECT_EQ(cache->x, 2);
    EXPECT_EQ(cache->y, -4);
    // Not a finite grid point: refused, nothing pushed.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (TDoublePoint p : {TDoublePoint{nan, 0}, TDoublePoint{0, std::numeric_limits<double>::infinity()},
                           TDoublePoint{0, 1e12}}) {
        ADT::TIntPoint* fresh = nullptr;
        EXPECT_THROW(RQV::SetEndPoint(t.data, *t.g[2], 0, p, fresh), ADT::TAccessException);
        EXPECT_EQ(fresh, nullptr);
    }
    EXPECT_EQ(t.data.points.NextIndex(), before + 1);
}

}  // namespace RQVResultGraphTest
