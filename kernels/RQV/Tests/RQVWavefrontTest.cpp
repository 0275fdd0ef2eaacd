// The front at radius 0: segment fronts, end-point fronts at reflex
// vertices, owner pieces along split runs, wedges from direction values,
// and degenerate contours that build a front or none without a crash.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RQVInputEngine.h"
#include "RQVWavefront.h"
#include "TException.h"

namespace RQVWavefrontTest {

using ADT::TIntPoint;
using RQV::TFrontElement;

// One point of a contour together with what is set before the line to it is drawn. The first step
// is only a starting point, so just its owner and its point are used.
struct TStep {
    TIntPoint to;
    uint32_t owner = 1;
    uint8_t split = 0;
    bool hasDirection = false;
    TIntPoint direction{0, 0};
};

// The engine keeps working on the data it is given, so data must be declared before it: members
// are initialised in the order of their declaration.
struct TRun {
    RQV::TEngineData data;
    RQV::TWavefrontEngine engine{data};
    // One closed contour from the first step's point through the others.
    void Contour(const std::vector<TStep>& steps) {
        RQV::TInputEngine input(data);
        input.SetOwner(steps[0].owner);
        input.MoveTo(steps[0].to);
        // The settings must precede LineTo, and the split flag and direction act on the joint
        // where the new line begins. A split flag on the step to (20, 0) after a step to (10, 0)
        // divides the run at x = 10.
        for (size_t i = 1; i < steps.size(); ++i) {
            input.SetOwner(steps[i].owner);
            if (steps[i].split) input.SetSplitFlag(1);
            if (steps[i].hasDirection) input.SetDirectionValue(steps[i].direction);
            input.LineTo(steps[i].to);
        }
        input.Close();
    }
    // Walks one ring, by default that of the first component, and gives an empty list when there
    // is none. The walk ends on return to the first element, at a null link or after 100000
    // elements, so a broken ring makes a test fail instead of running forever.
    std::vector<TFrontElement*> Elements(const RQV::TFrontComponent* c = nullptr) {
        if (!c) c = engine.componentList;
        std::vector<TFrontElement*> out;
        if (!c) return out;
        TFrontElement* e = c->first;
        do {
            out.push_back(e);
            e = e->next;
        } while (e && e != c->first && out.size() < 100000);
        return out;
    }
};

// The start point is repeated as the fifth, so the last side is drawn by a LineTo before the
// contour is closed. Only the order of the points decides whether the corners are convex or reflex
// for the front.
std::vector<TStep> Square(bool clockwise, uint32_t owner = 1) {
    std::vector<TIntPoint> p = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    if (clockwise) p = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    std::vector<TStep> out;
    for (const TIntPoint& q : p) out.push_back(TStep{q, owner});
    return out;
}

int CountSide(const std::vector<TFrontElement*>& v, int32_t side) {
    int n = 0;
    for (const TFrontElement* e : v) n += e->side == side;
    return n;
}

TEST(RQVWavefrontTest, CounterClockwiseSquareHasFourSegmentFronts) {
    TRun run;
    run.Contour(Square(false));
    run.engine.BuildInitialWavefront();
    auto v = run.Elements();
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(run.engine.componentList->next, nullptr);
    // The ring starts with the bottom side, and each entry is the far end of its side: (10, 0)
    // ends the first one. At a convex corner the neighbours simply meet, so a position is enough
    // and no ray is made.
    const double corners[4][2] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i]->side, 0);
        EXPECT_EQ(v[i]->owner, 1u);
        EXPECT_EQ(v[i]->component, run.engine.componentList);
        ASSERT_NE(v[i]->corner, nullptr);
        EXPECT_EQ(v[i]->corner->kind, 1);
        EXPECT_EQ(v[i]->corner->ray, nullptr);
        // Each element's corner is its joint with the next one.
        EXPECT_EQ(v[i]->corner->position.x, corners[i][0]) << i;
        EXPECT_EQ(v[i]->corner->position.y, corners[i][1]) << i;
        EXPECT_EQ(v[i]->next->previous, v[i]);
    }
    EXPECT_EQ(run.engine.componentList->box.xMax, 10);
}

TEST(RQVWavefrontTest, ClockwiseSquareHasEndPointFrontsBetweenNormalRays) {
    TRun run;
    run.Contour(Square(true));
    run.engine.BuildInitialWavefront();
    auto v = run.Elements();
    ASSERT_EQ(v.size(), 8u);
    // Segment fronts and end-point fronts alternate, one of each per side: 4 + 4 = 8. The
    // end-point front covers the turn at a reflex vertex and refers to the segment that ends
    // there.
    for (size_t i = 0; i < 8; i += 2) {
        const TFrontElement& s = *v[i];
        const TFrontElement& e = *v[i + 1];
        EXPECT_EQ(s.side, 0);
        ASSERT_EQ(e.side, 1);
        EXPECT_EQ(e.segment, s.segment);
        const RQV::TIntSegment& g = *s.segment;
        const RQV::TIntSegment& ng = *v[(i + 2) % 8]->segment;
        ASSERT_TRUE(RQV::HasRay(s));
        ASSERT_TRUE(RQV::HasRay(e));
        const RQV::TIntSegment& in = *s.corner->ray;
        const RQV::TIntSegment& out = *e.corner->ray;
        EXPECT_EQ(in.x, g.EndX());
        EXPECT_EQ(in.y, g.EndY());
        // A ray is the edge's direction turned left, (dx, dy) becoming (-dy, dx). At the vertex
        // (0, 10) the incoming edge (0, 10) gives (-10, 0) and the outgoing edge (10, 0) gives (0,
        // 10), so the end-point front opens between these two.
        EXPECT_EQ(in.dx, -g.dy);
        EXPECT_EQ(in.dy, g.dx);
        EXPECT_EQ(out.x, g.EndX());
        EXPECT_EQ(out.dx, -ng.dy);
        EXPECT_EQ(out.dy, ng.dx);
        EXPECT_EQ(s.corner->kind, 1);
        EXPECT_EQ(e.corner->kind, 1);
    }
}

TEST(RQVWavefrontTest, ThreeOwnerPiecesOnOneChordJoinedByNormalRays) {
    TRun run;
    run.Contour({{{0, 0}, 1}, {{10, 0}, 1}, {{20, 0}, 2, 1}, {{30, 0}, 3, 1}, {{30, 10}, 1}, {{0, 10}, 1},
                 {{0, 0}, 1}});
    run.engine.BuildInitialWavefront();
    auto v = run.Elements();
    ASSERT_EQ(v.size(), 6u);
    // The chord piece first comes after the joint of the closing segment.
    size_t k = 0;
    while (!(v[k]->owner == 1 && v[k]->next->owner == 2)) ++k;
    const TFrontElement* a = v[k];
    const TFrontElement* b = a->next;
    const TFrontElement* c = b->next;
    EXPECT_EQ(c->owner, 3u);
    EXPECT_EQ(a->segment, b->segment);
    EXPECT_EQ(b->segment, c->segment);
    // The pieces share one segment for the whole run, from x = 0 with a length of 30. Only the
    // corners at x = 10 and x = 20 tell where each owner's part ends.
    EXPECT_EQ(a->segment->dx, 30);
    EXPECT_EQ(a->segment->x, 0);
    ASSERT_TRUE(RQV::HasRay(*a));
    ASSERT_TRUE(RQV::HasRay(*b));
    EXPECT_EQ(a->corner->ray->x, 10);
    EXPECT_EQ(b->corner->ray->x, 20);
    EXPECT_EQ(a->corner->ray->dx, 0);
    // The normal is that of the whole chord (30, 0), not of a piece of length 10, so its length is
    // 30.
    EXPECT_EQ(a->corner->ray->dy, 30);
    EXPECT_FALSE(RQV::HasRay(*c));  // the convex corner at (30, 0)
    EXPECT_EQ(c->corner->position.x, 30);
}

TEST(RQVWavefrontTest, SplitPointOfOneOwnerWithoutDirectionIsSkipped) {
    TRun run;
    run.Contour({{{0, 0}}, {{10, 0}}, {{20, 0}, 1, 1}, {{20, 10}}, {{0, 10}}, {{0, 0}}});
    run.engine.BuildInitialWavefront();
    // A split flag alone makes no joint: the same owner is on both sides of (10, 0) and no
    // direction is given, so the bottom side stays one element.
    EXPECT_EQ(run.Elements().size(), 4u);
}

TEST(RQVWavefrontTest, DirectionValuesAtSplitPointsInsideAndOutsideTheWedge) {
    struct TCase {
        TIntPoint direction;
        int32_t kind;
    } cases[] = {{{0, -1}, 1}, {{1, 1}, 2}, {{0, 5}, 2}, {{-1, 1}, 2}, {{100, 1}, 1}, {{0, 0}, 1}};
    // The wedge at (10, 0) opens upwards between the directions (-4, 1) and (4, 1). (1, 1), (0, 5)
    // and (-1, 1) lie inside it and are used. (100, 1) is too flat, (0, -1) points to the other
    // side and (0, 0) has no direction, so these three fall back to the normal.
    for (const TCase& k : cases) {
        TRun run;
        TStep split{{20, 0}, 1, 1, true, k.direction};
        run.Contour({{{0, 0}}, {{10, 0}}, split, {{20, 10}}, {{0, 10}}, {{0, 0}}});
        run.engine.BuildInitialWavefront();
        auto v = run.Elements();
        // There are five elements in each case. Even a direction that cannot be used keeps the
        // split, unlike a split point with no direction at all.
        ASSERT_EQ(v.size(), 5u) << k.direction.x;
        const TFrontElement* a = nullptr;
        for (const TFrontElement* e : v)
            if (e->next->segment == e->segment && e->side == 0 && e->next->side == 0) a = e;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->corner->kind, k.kind) << k.direction.x << "," << k.direction.y;
        if (k.kind == 1) {
            ASSERT_TRUE(RQV::HasRay(*a));
            EXPECT_EQ(a->corner->ray->dx, 0);
        } else {
            EXPECT_EQ(a->corner->ray->dx, k.direction.x);
            EXPECT_EQ(a->corner->ray->dy, k.direction.y);
            ASSERT_NE(a->corner->secondRay, nullptr);
            ASSERT_NE(a->corner->thirdRay, nullptr);
            // Backward (-4, 1) and forward (4, 1) for the chord (20, 0).
            EXPECT_EQ(a->corner->secondRay->dx, -80);
            EXPECT_EQ(a->corner->secondRay->dy, 20);
            EXPECT_EQ(a->corner->thirdRay->dx, 80);
        }
    }
}

TEST(RQVWavefrontTest, ReflexCornerOfTwoOwnersIsDividedUnlessTheDirectionFails) {
    // Clockwise: the vertex (0, 10) is reflex; the second edge has owner 2.
    struct TCase {
        bool hasDirection;
        TIntPoint direction;
        size_t endPoints;
        int32_t kind;
    } cases[] = {{false, {0, 0}, 2, 1}, {true, {0, -1}, 1, 1}, {true, {-1, 1}, 2, 2}};
    // Without a direction the two owners share the vertex along the bisector. (-1, 1) lies between
    // the normals (-10, 0) and (0, 10) and divides it itself. (0, -1) lies outside them, and the
    // vertex stays with one end-point front of owner 1.
    for (const TCase& k : cases) {
        TRun run;
        TStep second{{10, 10}, 2, 0, k.hasDirection, k.direction};
        run.Contour({{{0, 0}}, {{0, 10}}, second, {{10, 0}}, {{0, 0}}});
        run.engine.BuildInitialWavefront();
        auto v = run.Elements();
        std::vector<TFrontElement*> at;
        // Collects the end-point fronts at (0, 10) in ring order, so at[0] is the one after the
        // incoming edge and the last one borders on the outgoing edge.
        for (TFrontElement* e : v)
            if (e->side == 1 && e->segment->EndX() == 0 && e->segment->EndY() == 10) at.push_back(e);
        ASSERT_EQ(at.size(), k.endPoints) << k.direction.x;
        EXPECT_EQ(at[0]->owner, 1u);
        if (k.endPoints == 2) {
            EXPECT_EQ(at[0]->next, at[1]);
            EXPECT_EQ(at[1]->owner, 2u);
            EXPECT_EQ(at[0]->corner->kind, k.kind);
            ASSERT_TRUE(RQV::HasRay(*at[0]));
            if (k.kind == 1) {
                // Halfway between the normals (-10, 0) and (0, 10).
                EXPECT_EQ(at[0]->corner->ray->dx, -707);
                EXPECT_EQ(at[0]->corner->ray->dy, 707);
            }
        }
        ASSERT_TRUE(RQV::HasRay(*at.back()));
        EXPECT_EQ(at.back()->corner->ray->dy, 10);  // the next edge's normal
    }
}

TEST(RQVWavefrontTest, ConvexCornerWithADirectionValueGetsAWedge) {
    // A gentle convex turn at (100, 0); a sharp one has no wedge.
    TStep second{{200, 10}, 2, 0, true, {0, 1}};
    TRun run;
    run.Contour({{{0, 0}}, {{100, 0}}, second, {{200, 100}}, {{0, 100}}, {{0, 0}}});
    run.engine.BuildInitialWavefront();
    auto v = run.Elements();
    // Five sides and one extra element. The wedge adds a second piece on the incoming segment,
    // which belongs to the next owner and ends at the vertex (100, 0) itself, where it meets the
    // outgoing side without a ray.
    ASSERT_EQ(v.size(), 6u);
    const TFrontElement* a = nullptr;
    for (const TFrontElement* e : v)
        if (e->corner && e->corner->kind == 2) a = e;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->owner, 1u);
    EXPECT_EQ(a->next->segment, a->segment);
    EXPECT_EQ(a->next->owner, 2u);
    EXPECT_FALSE(RQV::HasRay(*a->next));
    EXPECT_EQ(a->next->corner->position.x, 100);
    EXPECT_EQ(a->next->corner->position.y, 0);

    TStep sharp{{10, 10}, 2, 0, true, {1, 1}};
    TRun square;
    square.Contour({{{0, 0}}, {{10, 0}}, sharp, {{0, 10}}, {{0, 0}}});
    square.engine.BuildInitialWavefront();
    // At the right angle the owner changes and a direction is given as well, yet the corner
    // remains a plain joint and the ring keeps its four sides.
    EXPECT_EQ(square.Elements().size(), 4u);
}

TEST(RQVWavefrontTest, CollinearContinuingSegmentsMakeNoCornerTurningBackDoes) {
    TRun straight;
    straight.Contour({{{0, 0}}, {{5, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}, {{0, 0}}});
    straight.engine.BuildInitialWavefront();
    auto v = straight.Elements();
    ASSERT_EQ(v.size(), 4u);
    for (const TFrontElement* e : v) EXPECT_EQ(e->side, 0);
    bool chord = false;
    // The two steps along the bottom must have become one segment from 0 to 10. The whole ring is
    // searched, since its starting element is not part of what is tested.
    for (const TFrontElement* e : v) chord = chord || (e->segment->x == 0 && e->segment->dx == 10);
    EXPECT_TRUE(chord);

    TRun back;
    // After reaching (10, 0) the contour returns to (5, 0) on the same line. The edges are
    // parallel but opposed, so the vertex must not be merged away and receives one end-point
    // front.
    back.Contour({{{0, 0}}, {{10, 0}}, {{5, 0}}, {{5, 5}}, {{0, 5}}, {{0, 0}}});
    back.engine.BuildInitialWavefront();
    auto w = back.Elements();
    int ends = 0;
    for (const TFrontElement* e : w)
        if (e->side == 1 && e->segment->EndX() == 10 && e->segment->EndY() == 0) ++ends;
    EXPECT_EQ(ends, 1);
}

TEST(RQVWavefrontTest, CornerAtAndNormalBisector) {
    RQV::TEngineData data;
    RQV::TWavefrontEngine w(data);
    TFrontElement a, b, c;
    a.segment = data.NewSegment({0, 0}, {10, 0});
    b.segment = a.segment;
    c.segment = data.NewSegment({10, 0}, {10, 10});
    // The elements lie on different segments, so the corner keeps the exact position and has no
    // ray. In the next call both lie on the same segment and are divided by its normal (0, 10),
    // from the point rounded to whole numbers.
    RQV::TFrontCorner* k = w.CornerAt(a, c, ADT::TDoublePoint{8.5, 2.5});
    EXPECT_EQ(k->ray, nullptr);
    EXPECT_EQ(k->position.x, 8.5);
    k = w.CornerAt(a, b, ADT::TDoublePoint{4.5, 2.5});
    ASSERT_NE(k->ray, nullptr);
    EXPECT_EQ(k->ray->x, 4);  // ties to even
    EXPECT_EQ(k->ray->y, 2);
    EXPECT_EQ(k->ray->dx, 0);
    EXPECT_EQ(k->ray->dy, 10);
    // An end-point front: from its point through the rounded point.
    a.side = 1;
    // As an end-point front, a stands for the end (10, 0) of its segment. The ray from there to
    // (13, 4) is (3, 4), with length 5.
    k = w.CornerAt(a, c, ADT::TDoublePoint{13, 4});
    ASSERT_NE(k->ray, nullptr);
    EXPECT_EQ(k->ray->dx, 3);
    EXPECT_EQ(k->ray->dy, 4);
    EXPECT_NEAR(k->ray->length, 5, 1e-12);

    RQV::TIntSegment n1 = RQV::NormalRay(*data.NewSegment({0, 0}, {0, 10}), {0, 10});
    RQV::TIntSegment n2 = RQV::NormalRay(*data.NewSegment({0, 10}, {10, 10}), {0, 10});
    RQV::TIntSegment* bis = w.NormalBisector(n1, n2);
    ASSERT_NE(bis, nullptr);
    EXPECT_EQ(bis->dx, -707);
    EXPECT_EQ(bis->dy, 707);
    // Equal directions have nothing strictly between them.
    EXPECT_EQ(w.NormalBisector(n2, n2), nullptr);
    RQV::TIntSegment tiny;
    EXPECT_EQ(w.NormalBisector(tiny, n2), nullptr);  // direction (1, 1) but length 0
}

TEST(RQVWavefrontTest, FactorRays) {
    ADT::TIntSegment d;
    d.dx = 10;
    d.dy = 0;
    // The ray combines the reversed direction times the factor with the left normal: -4 * (10, 0)
    // + (0, 10) = (-40, 10). The forward ray differs only in the sign of the first part.
    RQV::TIntSegment b = RQV::BackwardFactorRay(d, {1, 2}, 4);
    EXPECT_EQ(b.x, 1);
    EXPECT_EQ(b.dx, -40);
    EXPECT_EQ(b.dy, 10);
    RQV::TIntSegment f = RQV::ForwardFactorRay(d, {1, 2}, 4);
    EXPECT_EQ(f.dx, 40);
    EXPECT_EQ(f.dy, 10);
    d.x = 3;
    // Here the factor scales the normal, and the ray starts at the segment's own start: (10, 0) +
    // 0.25 * (0, 10) gives (10, 2.5). The right-hand ray takes the normal with the opposite sign.
    RQV::TIntSegment l = RQV::LeftFactorRay(d, 0.25);
    EXPECT_EQ(l.x, 3);
    EXPECT_EQ(l.dx, 10);
    EXPECT_EQ(l.dy, 2);  // 2.5 to even
    RQV::TIntSegment r = RQV::RightFactorRay(d, 0.25);
    EXPECT_EQ(r.dy, -2);
    // Large directions take the divided form.
    d.dx = 100000;
    b = RQV::BackwardFactorRay(d, {0, 0}, 4);
    EXPECT_EQ(b.dx, -100000);
    EXPECT_EQ(b.dy, 25000);
}

TEST(RQVWavefrontTest, ContoursFarFromTheOwnedBoxAndWithoutOwnersBuildNothing) {
    TRun run;
    // The second square is moved to x = 100, so 90 units separate it from the owned one, which is
    // more than this distance of 10. Its owner is 0, so it builds nothing of its own, and one
    // component remains.
    run.data.distance = 10;
    run.Contour(Square(false, 1));
    std::vector<TStep> far = Square(false, 0);
    for (TStep& s : far) s.to.x += 100;
    run.Contour(far);
    run.engine.BuildInitialWavefront();
    int n = 0;
    for (auto* c = run.engine.componentList; c; c = c->next) ++n;
    EXPECT_EQ(n, 1);

    TRun none;
    none.Contour(Square(false, 0));
    none.engine.BuildInitialWavefront();
    EXPECT_EQ(none.engine.componentList, nullptr);
}

TEST(RQVWavefrontHostileTest, DegenerateContoursBuildAFrontOrNone) {
    std::vector<std::vector<TStep>> cases = {
        {{{0, 0}}, {{5, 0}}, {{10, 0}}, {{0, 0}}},              // all on one line
        {{{0, 0}}, {{0, 0}}, {{0, 0}}},                          // one repeated point
        {{{0, 0}}, {{10, 0}}, {{10, 0}}, {{10, 10}}, {{0, 0}}},  // a repeated vertex
        {{{0, 0}}, {{10, 0}}, {{0, 0}}},                         // there and back
        {{{0, 0}}, {{10, 0}, 1, 1}, {{20, 0}, 2, 1}, {{0, 0}, 1, 1}},  // split flags all round
    };
    // Each contour gets a fresh run, so one case cannot affect the next. Building no component is
    // accepted too: the loop over components then has nothing to check.
    for (size_t i = 0; i < cases.size(); ++i) {
        TRun run;
        run.Contour(cases[i]);
        EXPECT_NO_THROW(run.engine.BuildInitialWavefront()) << i;
        for (auto* c = run.engine.componentList; c; c = c->next) {
            auto v = run.Elements(c);
            for (const TFrontElement* e : v) {
                EXPECT_NE(e->segment, nullptr);
                // A segment without length has no normal, and the rays are derived from normals,
                // so no such segment may reach the front even when the contour repeats a point.
                EXPECT_FALSE(e->segment->dx == 0 && e->segment->dy == 0) << i;
            }
        }
    }
    // Attached segments only: the direction operation at one point.
    TRun attached;
    // The contour never leaves (5, 5): it has directions but no line. The test asks only that
    // building ends without an exception, not for a particular front.
    RQV::TInputEngine input(attached.data);
    input.SetOwner(1);
    input.MoveTo(TIntPoint{5, 5});
    input.SetDirection(TIntPoint{1, 0});
    input.SetDirection(TIntPoint{0, 1});
    input.Close();
    EXPECT_NO_THROW(attached.engine.BuildInitialWavefront());
}

TEST(RQVWavefrontHostileTest, RandomPolygonsBuildClosedCycles) {
    std::mt19937 random(163);
    std::uniform_int_distribution<int32_t> coordinate(-20, 20);
    std::uniform_int_distribution<int32_t> small(0, 3);
    for (int i = 0; i < 2000; ++i) {
        TRun run;
        std::vector<TStep> steps;
        // This gives 2, 4, 6 or 8 points, so contours that only go out and back occur as well. The
        // small coordinate range makes repeated points, collinear edges and crossings more likely.
        int n = 2 + small(random) * 2;
        for (int k = 0; k < n; ++k) {
            TStep s{{coordinate(random), coordinate(random)}, uint32_t(small(random)), uint8_t(small(random) == 0)};
            if (small(random) == 0) {
                s.hasDirection = true;
                s.direction = TIntPoint{coordinate(random), coordinate(random)};
            }
            steps.push_back(s);
        }
        // The owners are drawn from 0 to 3 and could all be 0, which would build nothing. Owner 1
        // on the first step, copied to the closing one, gives at least one line an owner.
        steps[0].owner = 1;
        steps.push_back(steps[0]);
        steps.back().split = 0;
        steps.back().hasDirection = false;
        run.Contour(steps);
        ASSERT_NO_THROW(run.engine.BuildInitialWavefront()) << i;
        for (auto* c = run.engine.componentList; c; c = c->next) {
            auto v = run.Elements(c);
            // Elements() stops at 100000, so reaching that number means the walk did not come back
            // to the first element.
            ASSERT_LT(v.size(), 100000u);
            for (const TFrontElement* e : v) {
                // The links must agree in both directions, and each element must name the
                // component it was reached from; otherwise a later change at one element would act
                // on the wrong neighbour or ring.
                ASSERT_EQ(e->next->previous, e);
                ASSERT_EQ(e->component, c);
            }
        }
    }
}

}  // namespace RQVWavefrontTest
