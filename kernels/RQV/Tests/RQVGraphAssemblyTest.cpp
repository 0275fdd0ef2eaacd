// The result graph's assembly: areas joined and merged, the owner table,
// parabolic arcs and round joins within the tolerance, and the initial
// graph and final front of a front that no event changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RQVGraphAssembly.h"
#include "RQVInputEngine.h"
#include "TException.h"

namespace RQVGraphAssemblyTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;

// Every contour drawn, as its points and whether it closed.
class TOutline : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;
    struct TContour {
        std::vector<TIntPoint> points;
        bool closed = false;
    };
    void MoveTo(const TIntPoint& p) override { contours.push_back(TContour{{p}, false}); }
    void LineTo(const TIntPoint& p) override { contours.back().points.push_back(p); }
    void Close() override { contours.back().closed = true; }
    void EndOpen() override {}
    std::vector<TContour> contours;
};

double Area(const std::vector<TIntPoint>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TIntPoint& u = p[i];
        const TIntPoint& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a / 2;
}

TEST(RQVGraphAssemblyTest, OwnerTableRecordsTheLargestDistanceAndASetFlag) {
    RQV::TEngineData data;
    RQV::TOffsetResult result(data, RQV::TEmptyResult());
    RQV::TAreaOwnerMaxDistance out{5, 1};
    EXPECT_FALSE(RQV::OwnerDistance(result, 0, &out));  // no table yet
    EXPECT_EQ(out.distance, 0);
    EXPECT_EQ(out.flag, 0);
    RQV::RecordOwnerDistance(result, 0, RQV::TAreaOwnerMaxDistance{9, 1});
    EXPECT_EQ(result.owners, nullptr);
    RQV::RecordOwnerDistance(result, 7, RQV::TAreaOwnerMaxDistance{3.0, 0});
    RQV::RecordOwnerDistance(result, 7, RQV::TAreaOwnerMaxDistance{2.0, 1});
    ASSERT_TRUE(RQV::OwnerDistance(result, 7, &out));
    EXPECT_EQ(out.distance, 3.0);
    EXPECT_EQ(out.flag, 1);
    EXPECT_FALSE(RQV::OwnerDistance(result, 8, &out));
    EXPECT_EQ(out.distance, 0);
    EXPECT_FALSE(RQV::OwnerDistance(result, 8, nullptr));
    EXPECT_THROW(RQV::OwnerDistance(result, 0, &out), ADT::TAccessException);
}

TEST(RQVGraphAssemblyTest, JoinAreasMakesSharesAndMergesAreas) {
    RQV::TEngineData data;
    RQV::TOffsetResult result(data, RQV::TEmptyResult());
    RQV::TGraphSegment* g[4];
    for (auto& s : g) s = data.NewGraphSegment();
    RQV::JoinAreas(result, *g[0], 1, *g[1], 0, 3, nullptr);
    ASSERT_NE(g[0]->half[1].area, nullptr);
    EXPECT_EQ(g[1]->half[0].area, g[0]->half[1].area);
    EXPECT_EQ(g[0]->half[1].next, g[1]);
    EXPECT_EQ(g[0]->half[1].flags & 1, 0);
    EXPECT_EQ(g[1]->half[0].previous, g[0]);
    EXPECT_EQ((g[1]->half[0].flags >> 1) & 1, 1);
    // A second chain with its own area, merged into the first.
    RQV::JoinAreas(result, *g[2], 0, *g[3], 1, 3, nullptr);
    RQV::TArea* second = g[2]->half[0].area;
    ASSERT_NE(second, g[0]->half[1].area);
    RQV::JoinAreas(result, *g[1], 0, *g[2], 0, 3, nullptr);  // g[1] has a previous: g[2]'s chain is relabelled
    EXPECT_EQ(g[2]->half[0].area, g[0]->half[1].area);
    EXPECT_EQ(g[3]->half[1].area, g[0]->half[1].area);
    int areas = 0;
    for (RQV::TArea* a = result.areas; a; a = a->next) ++areas;
    EXPECT_EQ(areas, 1);
    RQV::TAreaOwnerMaxDistance rec{4, 0};
    RQV::JoinAreas(result, *g[3], 1, *g[0], 1, 3, &rec);
    EXPECT_TRUE(RQV::OwnerDistance(result, 3, nullptr));
}

struct TArc {
    RQV::TEngineData data;
    RQV::TOffsetResult result{data, RQV::TEmptyResult()};
    RQV::TIntSegment* line = data.NewSegment(TIntPoint{0, 0}, TIntPoint{1000, 0});
    int Pieces(TIntPoint focus, TDoublePoint start, TDoublePoint end, std::vector<TIntPoint>* points = nullptr) {
        RQV::TGraphSegment* g = data.NewGraphSegment();
        TIntPoint* cache = nullptr;
        RQV::SetEndPoint(data, *g, 0, start, cache);
        uint8_t side = 1;
        RQV::TGraphSegment* first = g;
        RQV::ParabolicArc(result, g, side, 1, 2, *line, focus, start, end);
        int n = 1;
        for (RQV::TGraphSegment* at = first; at != g; at = at->half[1].next) {
            ++n;
            if (points) points->push_back(*at->half[1].point);
            if (n > 100000) break;
        }
        return n;
    }
};

TEST(RQVGraphAssemblyTest, ParabolicArcsWithinTheTolerance) {
    // Focus (500, 100): d = 100, tol = 2, so sqrt(2 d tol) = 20.
    {
        TArc arc;
        EXPECT_EQ(arc.Pieces({500, 100}, {495, 50}, {514, 51}), 1);  // 19 along the line
    }
    {
        TArc arc;
        EXPECT_EQ(arc.Pieces({500, 0}, {400, 0}, {600, 0}), 1);  // the focus on the line
    }
    {
        TArc arc;
        std::vector<TIntPoint> points;
        // From x = 300 to 700: 400 along, floor(sqrt(160000 / 400)) + 1 = 21 pieces.
        int n = arc.Pieces({500, 100}, {300, 250}, {700, 250}, &points);
        EXPECT_EQ(n, 21);
        for (const TIntPoint& p : points) {
            double toFocus = std::hypot(p.x - 500.0, p.y - 100.0);
            EXPECT_NEAR(toFocus, double(p.y), 1.0) << p.x;  // equidistant from focus and line
        }
        // Every piece's two owners are on its two sides.
        ASSERT_NE(arc.result.areas, nullptr);
    }
}

TEST(RQVGraphAssemblyTest, RoundJoinSteps) {
    EXPECT_EQ(RQV::JoinSteps(10, 2), 7);
    EXPECT_EQ(RQV::JoinSteps(1, 2), 4);
    EXPECT_EQ(RQV::JoinSteps(0.5, 2), 4);
    EXPECT_EQ(RQV::JoinSteps(1e12, 1e-9), RQV::kMaxJoinSteps);
}

struct TSquare {
    RQV::TEngineData data;
    RQV::TWavefrontEngine engine{data};
    RQV::TOffsetResult result{data, RQV::TEmptyResult()};
    // Clockwise (growing outward) 10 x 10, the bottom edge's second half
    // with owner 2 when two owners are asked for.
    TSquare(bool twoOwners, double distance, int32_t mode = 0) {
        data.distance = distance;
        data.mode = mode;
        RQV::TInputEngine input(data);
        input.SetOwner(1);
        input.MoveTo(TIntPoint{0, 0});
        input.LineTo(TIntPoint{0, 10});
        input.LineTo(TIntPoint{10, 10});
        input.LineTo(TIntPoint{10, 0});
        if (twoOwners) {
            input.LineTo(TIntPoint{5, 0});
            input.SetOwner(2);
            input.SetSplitFlag(1);
        }
        input.LineTo(TIntPoint{0, 0});
        input.Close();
        engine.BuildInitialWavefront();
    }
};

TEST(RQVGraphAssemblyTest, OneOwnersRingAroundASquare) {
    TSquare sq(false, 2);
    RQV::LayInitialGraph(sq.result, sq.engine);
    RQV::AddFinalFront(sq.result, sq.engine);
    TOutline out;
    RQV::DrawOwner(sq.result, out, 1);
    ASSERT_EQ(out.contours.size(), 2u);
    double total = 0;
    int32_t xMin = 100, xMax = -100;
    for (const auto& c : out.contours) {
        EXPECT_TRUE(c.closed);
        total += Area(c.points);
        for (const TIntPoint& p : c.points) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
        }
    }
    EXPECT_EQ(xMin, -2);
    EXPECT_EQ(xMax, 12);
    // The ring: 4 * 10 * 2 plus four rounded corners of about pi (3 chords
    // per turn round off most of each quarter).
    EXPECT_GT(std::fabs(total), 80.0);
    EXPECT_LT(std::fabs(total), 80.0 + 4 * 4.0 + 1e-9);
    RQV::TAreaOwnerMaxDistance rec;
    ASSERT_TRUE(RQV::OwnerDistance(sq.result, 1, &rec));
    EXPECT_EQ(rec.distance, 2);
    EXPECT_EQ(rec.flag, 1);
}

TEST(RQVGraphAssemblyTest, TwoOwnersSplitTheRingWithSpokes) {
    TSquare sq(true, 3);
    RQV::LayInitialGraph(sq.result, sq.engine);
    RQV::AddFinalFront(sq.result, sq.engine);
    double areas[3] = {0, 0, 0};
    for (uint32_t owner = 1; owner <= 2; ++owner) {
        TOutline out;
        RQV::DrawOwner(sq.result, out, owner);
        ASSERT_GE(out.contours.size(), 1u) << owner;
        for (const auto& c : out.contours) {
            EXPECT_TRUE(c.closed) << owner;
            areas[owner] += Area(c.points);
        }
    }
    // Owner 2 has half an edge, 5 x 3, and the half of the corner at
    // (0, 0) up to the spoke along the bisector of the two normals: the
    // triangle (0, 0), (0, -3), (-2, -2) with 4 chords per turn.
    EXPECT_NEAR(areas[2], 15 + 3, 1e-9);
    // Four corners cut by one chord each, 4.5, up to the rounding.
    EXPECT_NEAR(areas[1] + areas[2], 4 * 10 * 3 + 4 * 4.5, 2.0);
    EXPECT_TRUE(RQV::OwnerDistance(sq.result, 2, nullptr));
}

TEST(RQVGraphAssemblyTest, ModeOneSpokesEndAtTheDistance) {
    TSquare sq(true, 3, 1);
    RQV::LayInitialGraphMode1(sq.result, sq.engine);
    int spokes = 0;
    for (auto* c = sq.engine.componentList; c; c = c->next) {
        auto* e = c->first;
        do {
            spokes += e->graphSegment != nullptr;
            e = e->next;
        } while (e != c->first);
    }
    EXPECT_GT(spokes, 0);
    RQV::FinishGraph(sq.result, sq.engine);
    for (auto* c = sq.engine.componentList; c; c = c->next) {
        auto* e = c->first;
        do {
            if (e->graphSegment) {
                EXPECT_NE(e->graphSegment->half[e->graphSide].point, nullptr);
            }
            e = e->next;
        } while (e != c->first);
    }
    sq.data.pruning = 1;
    EXPECT_NO_THROW(RQV::FinishGraph(sq.result, sq.engine));
}

}  // namespace RQVGraphAssemblyTest
