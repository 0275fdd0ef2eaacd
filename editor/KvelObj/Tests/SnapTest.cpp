/*
 * Checks how particles (points and axis lines) are snapped onto each other, and how angles and
 * rotated rectangles are handled beside that. The searches take static and moving particles, apply
 * the current transformation to the moving ones, and return a new transformation plus the
 * particles that touch under it. Early cases pin down touching and equality, which the later ones
 * rely on. Fixed cases with traced numbers come next, then a randomized case that recomputes the
 * candidates by brute force and compares the search's matches with those of the touch filter.
 */
#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>

#include "AngleSnapper.h"
#include "Particles.h"
#include "Snap.h"

namespace {

using namespace KvelObj;

// The set compares pointers, not coordinates, so two equal particles made separately stay
// distinct, while order and repeats of the same pointer drop out. The assertions using it
// therefore check which input particles came back.
std::set<ParticlePointer> AsSet(const ParticleList& list) { return std::set<ParticlePointer>(list.begin(), list.end()); }

// Touching allows a difference of one unit per axis, while Equals is exact and also needs the same
// kind of particle. An x line is given by its y and a y line by its x, so the two have no
// coordinate in common and do not touch even at 0.
TEST(SnapTest, ParticlesTouchEqualAndTransform) {
    // One row of the table. Point against line appears in both argument orders because the answer
    // must not depend on which side is the line. The last row guards the subtraction: INT32_MIN -
    // INT32_MAX wraps to 1 in 32 bits, which would count as touching.
    struct Case {
        ParticlePointer a, b;
        bool touches;
    } const cases[] = {
        {MakePointParticle(Point(0, 0)), MakePointParticle(Point(1, -1)), true},
        {MakePointParticle(Point(0, 0)), MakePointParticle(Point(2, 0)), false},
        {MakePointParticle(Point(5, 7)), MakeXLineParticle(8), true},
        {MakePointParticle(Point(5, 7)), MakeYLineParticle(4), true},
        {MakePointParticle(Point(5, 7)), MakeXLineParticle(9), false},
        {MakeXLineParticle(8), MakePointParticle(Point(100, 7)), true},
        {MakeYLineParticle(8), MakePointParticle(Point(7, 100)), true},
        {MakeXLineParticle(3), MakeXLineParticle(4), true},
        {MakeYLineParticle(3), MakeYLineParticle(5), false},
        {MakeXLineParticle(0), MakeYLineParticle(0), false},
        {MakeYLineParticle(0), MakeXLineParticle(0), false},
        {MakePointParticle(Point(INT32_MIN, 0)), MakePointParticle(Point(INT32_MAX, 0)), false},
    };
    // The pointer difference prints the index of the failing row.
    for (const Case& c : cases) EXPECT_EQ(Touches(*c.a, *c.b), c.touches) << &c - cases;

    const ParticlePointer point = MakePointParticle(Point(3, 3));
    EXPECT_FALSE(point->Equals(*MakeXLineParticle(3)));
    EXPECT_FALSE(MakeXLineParticle(3)->Equals(*MakeYLineParticle(3)));
    EXPECT_FALSE(point->Equals(*MakePointParticle(Point(3, 4))));
    EXPECT_TRUE(point->Equals(*point->Clone()));
    // Clone gives an equal particle in a new object; the pointers must differ.
    EXPECT_NE(point->Clone(), point);
    // Built from a point, an x line keeps the y (9) and a y line keeps the x (1); the other
    // coordinate is dropped.
    EXPECT_TRUE(MakeXLineParticle(Point(1, 9))->Equals(*MakeXLineParticle(9)));
    EXPECT_TRUE(MakeYLineParticle(Point(1, 9))->Equals(*MakeYLineParticle(1)));

    const ParticlePointer line = MakeXLineParticle(100);
    EXPECT_TRUE(line->Transform(Transformation::Translation(5, 20))->Equals(*MakeXLineParticle(120)));
    // A quarter turn does not make an x line into a y line: the kind stays and just its own
    // coordinate is recomputed. That coordinate's factor in the matrix is 0, so 100 becomes 0; the
    // y line below behaves the same way.
    EXPECT_TRUE(line->Transform(Transformation(0, 1, -1, 0, 0, 0))->Equals(*MakeXLineParticle(0)));
    EXPECT_TRUE(MakeYLineParticle(100)->Transform(Transformation(0, 1, -1, 0, 0, 0))->Equals(*MakeYLineParticle(0)));
    EXPECT_TRUE(point->Transform(Transformation::Translation(1, 2))->Equals(*MakePointParticle(Point(4, 5))));

    const ParticleList empty;
    EXPECT_EQ(FindEqualParticle(empty.begin(), empty.end(), *point), empty.end());
    EXPECT_FALSE(AnyParticleTouches(empty, *point));
    EXPECT_FALSE(ContainsParticle(empty, *point));
    const ParticleList list = {MakeXLineParticle(3), MakePointParticle(Point(3, 3)), MakePointParticle(Point(3, 3))};
    // The x line at 3 touches the point but is not equal to it, so the search passes over it and
    // stops at the first of the two equal points, index 1.
    EXPECT_EQ(FindEqualParticle(list.begin(), list.end(), *point), list.begin() + 1);
    EXPECT_TRUE(ContainsParticle(list, *point));
    EXPECT_TRUE(AnyParticleTouches(list, *MakeXLineParticle(4)));
    // The points have x = 3, two units from the line at 5, and the x line cannot touch a y line.
    EXPECT_FALSE(AnyParticleTouches(list, *MakeYLineParticle(5)));
}

// With one side empty there is nothing to snap. The free search returns its input unchanged, the
// constrained one still drops the minor axis (30 against 7 keeps x, so ty becomes 0), and the
// stepping one, which takes no transformation, gives the identity.
TEST(SnapTest, EmptyListsKeepTheTransformation) {
    const Transformation t(1, 0, 0, 1, 30, 7);
    const ParticleList some = {MakePointParticle(Point(0, 0))};
    for (const auto& pair : {std::make_pair(ParticleList(), some), std::make_pair(some, ParticleList())}) {
        const SnapResult best = BestSnap(pair.first, pair.second, t, 5000);
        EXPECT_EQ(best.GetTransformation(), t);
        EXPECT_FALSE(best.HasMatches());
        EXPECT_TRUE(best.movingParticles.empty());
        EXPECT_EQ(AxisSnap(pair.first, pair.second, t, 5000).GetTransformation(), Transformation(1, 0, 0, 1, 30, 0));
        EXPECT_TRUE(NextSnap(pair.first, pair.second, 1).GetTransformation().IsIdentity());
    }
    SnapResult fresh;
    EXPECT_TRUE(fresh.GetTransformation().IsIdentity());
    fresh.AppendStatic(some[0]);
    fresh.AppendMoving(some[0]);
    EXPECT_TRUE(fresh.HasMatches());
    fresh.Clear();
    EXPECT_FALSE(fresh.HasMatches());
    EXPECT_TRUE(fresh.movingParticles.empty());
}

TEST(SnapTest, FreeSearch) {
    const ParticlePointer moving = MakePointParticle(Point(0, 0));
    const ParticlePointer target = MakePointParticle(Point(3000, 1000));
    const ParticlePointer vertical = MakeYLineParticle(500);
    const ParticlePointer horizontal = MakeXLineParticle(200);
    // The point pair (3162) wins over the missing y category.
    const SnapResult first = BestSnap({target, vertical}, {moving}, Transformation(), 5000);
    EXPECT_EQ(first.GetTransformation(), Transformation::Translation(3000, 1000));
    EXPECT_EQ(AsSet(first.staticParticles), std::set<ParticlePointer>{target});
    EXPECT_EQ(AsSet(first.movingParticles), std::set<ParticlePointer>{moving});
    // Both axis categories closer than the point: the x and y corrections.
    for (const ParticleList& statics : {ParticleList{target, vertical, horizontal}, ParticleList{horizontal, vertical, target}}) {
        const SnapResult both = BestSnap(statics, {moving}, Transformation(), 5000);
        EXPECT_EQ(both.GetTransformation(), Transformation::Translation(500, 200));
        EXPECT_EQ(AsSet(both.staticParticles), (std::set<ParticlePointer>{vertical, horizontal}));
    }
    // A candidate at exactly the tolerance is ignored.
    const SnapResult atTolerance = BestSnap({MakeYLineParticle(5000)}, {moving}, Transformation(), 5000);
    EXPECT_TRUE(atTolerance.GetTransformation().IsIdentity());
    EXPECT_FALSE(atTolerance.HasMatches());
    // One unit below the tolerance is accepted. With no candidate for y, just x is corrected.
    const SnapResult inside = BestSnap({MakeYLineParticle(4999)}, {moving}, Transformation(), 5000);
    EXPECT_EQ(inside.GetTransformation(), Transformation::Translation(4999, 0));
    // Lines of the two directions never snap to each other.
    const SnapResult crossing = BestSnap({MakeXLineParticle(10)}, {MakeYLineParticle(0)}, Transformation(), 5000);
    EXPECT_TRUE(crossing.GetTransformation().IsIdentity());
    EXPECT_FALSE(crossing.HasMatches());
    // The current transformation moves the moving particles first.
    const SnapResult moved = BestSnap({MakeXLineParticle(1000)}, {MakeXLineParticle(0)},
                                      Transformation::Translation(0, 900), 5000);
    // The result is the whole transformation, not the correction: the line sits at 900 after the
    // current one, is 100 short of the target, and ends with 900 + 100 = 1000.
    EXPECT_EQ(moved.GetTransformation(), Transformation::Translation(0, 1000));
    // Equal distances: the first found wins.
    const SnapResult tie = BestSnap({MakeYLineParticle(-10), MakeYLineParticle(10)}, {moving}, Transformation(), 50);
    EXPECT_EQ(tie.GetTransformation(), Transformation::Translation(-10, 0));
}

// The larger part of the translation picks the axis and the other part is set to 0. Equal parts,
// as in (10, 10), count as vertical; (11, 10) is horizontal.
TEST(SnapTest, ConstrainedSearch) {
    const ParticlePointer moving = MakePointParticle(Point(0, 0));
    // Not horizontal: only y counts, tx is dropped.
    const SnapResult vertical = AxisSnap({MakeYLineParticle(12), MakeXLineParticle(15)}, {moving},
                                         Transformation::Translation(10, 10), 100);
    EXPECT_EQ(vertical.GetTransformation(), Transformation::Translation(0, 15));
    // From x = 11 the y line at 12 is 1 away and the point at x = 30 is 19 away, so the line wins
    // and tx becomes 12.
    const SnapResult horizontal = AxisSnap({MakeYLineParticle(12), MakeXLineParticle(15), MakePointParticle(Point(30, 99))},
                                           {moving}, Transformation::Translation(11, 10), 100);
    EXPECT_EQ(horizontal.GetTransformation(), Transformation::Translation(12, 0));
    // The line is 489 away, beyond the tolerance of 100. Even without a match ty is dropped.
    const SnapResult none = AxisSnap({MakeYLineParticle(500)}, {moving}, Transformation::Translation(11, 10), 100);
    EXPECT_EQ(none.GetTransformation(), Transformation::Translation(11, 0));
}

// The last argument is a direction: 0 is towards smaller x, 1 larger y, 2 larger x and 3 smaller
// y. Other values, such as 4 and -1, give the identity, as does a direction with no particle
// ahead.
TEST(SnapTest, SteppingSearch) {
    const ParticleList statics = {MakeXLineParticle(100), MakeXLineParticle(101), MakeXLineParticle(300),
                                  MakeXLineParticle(50), MakeYLineParticle(7)};
    const ParticleList moving = {MakePointParticle(Point(10, 99))};
    // From y = 99 the line at 100 already touches, so stepping to it would appear to do nothing.
    // The step goes on to 101, a move of 2.
    EXPECT_EQ(NextSnap(statics, moving, 1).GetTransformation(), Transformation::Translation(0, 2));
    EXPECT_EQ(NextSnap(statics, moving, 3).GetTransformation(), Transformation::Translation(0, -49));
    EXPECT_EQ(NextSnap(statics, moving, 0).GetTransformation(), Transformation::Translation(-3, 0));
    EXPECT_TRUE(NextSnap(statics, moving, 2).GetTransformation().IsIdentity());
    EXPECT_TRUE(NextSnap(statics, moving, 4).GetTransformation().IsIdentity());
    EXPECT_TRUE(NextSnap(statics, moving, -1).GetTransformation().IsIdentity());
    const SnapResult up = NextSnap(statics, moving, 1);
    // After the step the point is at y = 101, so the line at 101 and the one at 100, one unit off,
    // both count as matches.
    EXPECT_EQ(AsSet(up.staticParticles), (std::set<ParticlePointer>{statics[1], statics[0]}));
}

TEST(SnapTest, TouchFilterKeepsEachParticleOnce) {
    const ParticlePointer shared = MakePointParticle(Point(5, 5));
    const ParticlePointer far = MakePointParticle(Point(500, 5));
    const ParticleList statics = {shared, shared, far};
    const ParticleList moving = {MakePointParticle(Point(0, 0)), MakePointParticle(Point(0, 1))};
    // The transformation applies to the moving side: (0, 0) and (0, 1) land on (5, 5) and (5, 6),
    // both within one unit of the shared point. That point is listed twice and touched twice, yet
    // must come back once.
    const auto kept = KeepTouchingParticles(statics, moving, Transformation::Translation(5, 5));
    EXPECT_EQ(kept.first.size(), 1u);
    EXPECT_EQ(kept.first.front(), shared);
    EXPECT_EQ(AsSet(kept.second), AsSet(moving));
}

// The lists are not empty, so there is a particle to transform. A matrix entry that is not a
// number and a coordinate too large for 32 bits must throw different exceptions instead of giving
// an arbitrary position.
TEST(SnapTest, HostileTransformations) {
    const ParticleList statics = {MakePointParticle(Point(0, 0))};
    const double nan = std::nan("");
    EXPECT_THROW(BestSnap(statics, statics, Transformation(nan, 0, 0, 1, 0, 0), 10), std::invalid_argument);
    EXPECT_THROW(AxisSnap(statics, statics, Transformation(1, 0, 0, 1, 1e308, 0), 10), std::out_of_range);
}

// Random particle sets: whenever a candidate lies within the tolerance the
// result brings a moving particle onto a static one, and every returned
// particle touches under it.
TEST(SnapTest, FreeSearchProperties) {
    // A fixed seed lets a rerun of the same build repeat the sequence, so the trial number printed
    // by a failed assertion leads back to the same input.
    std::mt19937 random(38123);
    auto uniform = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    auto particle = [&]() {
        const Point p(uniform(-20000, 20000), uniform(-20000, 20000));
        switch (uniform(0, 2)) {
            case 0: return MakePointParticle(p);
            case 1: return MakeXLineParticle(p);
            default: return MakeYLineParticle(p);
        }
    };
    int32_t snapped = 0;
    for (int32_t trial = 0; trial < 10000; ++trial) {
        ParticleList statics, moving;
        // The count is drawn once, in the loop's initializer. Zero is possible, so empty lists are
        // covered too.
        for (int32_t i = uniform(0, 6); i > 0; --i) statics.push_back(particle());
        for (int32_t i = uniform(0, 4); i > 0; --i) moving.push_back(particle());
        // About a quarter of the trials rotate, by up to 3.14 either way; the rest use exactly 0,
        // which makes the matrix a pure translation.
        const double angle = uniform(0, 3) == 0 ? uniform(-314, 314) / 100.0 : 0.0;
        Transformation t(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), uniform(-3000, 3000),
                         uniform(-3000, 3000));
        const int32_t tolerance = uniform(1, 6000);
        // Recomputed from all pairs without the search's help. The comparisons are strict, as a
        // candidate at exactly the tolerance does not count.
        bool candidate = false;
        for (const ParticlePointer& s : statics)
            for (const ParticlePointer& m : moving) {
                const ParticlePointer image = m->Transform(t);
                const auto* sp = dynamic_cast<const PointParticle*>(s.get());
                const auto* mp = dynamic_cast<const PointParticle*>(image.get());
                if (sp && mp) {
                    candidate |= Distance(sp->GetPoint(), mp->GetPoint()) < tolerance;
                    // Two points are judged by their distance alone; being close in one coordinate
                    // does not make them a candidate.
                    continue;
                }
                // A candidate of one axis: a line against a point or a line
                // of its own direction.
                const auto* sh = dynamic_cast<const XLineParticle*>(s.get());
                const auto* sv = dynamic_cast<const YLineParticle*>(s.get());
                const auto* mh = dynamic_cast<const XLineParticle*>(image.get());
                const auto* mv = dynamic_cast<const YLineParticle*>(image.get());
                // The coordinates are widened to 64 bits so that the differences cannot overflow.
                // The 0 for a line of the other direction is a filler: the conditions below skip
                // the pairs in which it would be compared.
                const int64_t sy = sp ? sp->GetPoint().y.value : (sh ? sh->GetY() : 0);
                const int64_t sx = sp ? sp->GetPoint().x.value : (sv ? sv->GetX() : 0);
                const int64_t my = mp ? mp->GetPoint().y.value : (mh ? mh->GetY() : 0);
                const int64_t mx = mp ? mp->GetPoint().x.value : (mv ? mv->GetX() : 0);
                if ((sh || mh) && !(sv || mv)) candidate |= std::llabs(sy - my) < tolerance;
                if ((sv || mv) && !(sh || mh)) candidate |= std::llabs(sx - mx) < tolerance;
            }
        const SnapResult result = BestSnap(statics, moving, t, tolerance);
        const Transformation& f = result.GetTransformation();
        if (candidate) {
            ASSERT_TRUE(result.HasMatches()) << trial;
            ASSERT_FALSE(result.movingParticles.empty()) << trial;
            ++snapped;
        } else {
            // Without a candidate the transformation must come back exactly. Matches are not ruled
            // out: at a tolerance of 1, two x lines one unit apart are no candidate but still
            // touch.
            ASSERT_EQ(f, t) << trial;
        }
        for (const ParticlePointer& s : result.staticParticles) {
            bool touches = false;
            for (const ParticlePointer& m : result.movingParticles) touches |= Touches(*s, *m->Transform(f));
            ASSERT_TRUE(touches) << trial;
        }
        for (const ParticlePointer& m : result.movingParticles) ASSERT_TRUE(AnyParticleTouches(statics, *m->Transform(f))) << trial;
        // Nothing that touches is left out.
        const auto kept = KeepTouchingParticles(statics, moving, f);
        ASSERT_EQ(AsSet(kept.first), AsSet(result.staticParticles)) << trial;
        ASSERT_EQ(AsSet(kept.second), AsSet(result.movingParticles)) << trial;
    }
    // Keeps the test meaningful: if candidates became rare, the assertions for snapped results
    // would hardly run.
    EXPECT_GT(snapped, 2000);
}

TEST(SnapTest, AngleSnapping) {
    AngleSnapper quarters(Point(0, 0));
    // The arguments are a start and a step, repeated for one full turn: steps of a quarter turn
    // give four angles.
    quarters.AddAngles(0, M_PI / 2);
    ASSERT_EQ(quarters.GetAngles().size(), 4u);
    const double expected[4] = {0, M_PI / 2, M_PI, 3 * M_PI / 2};
    for (int32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(quarters.GetAngles()[i], expected[i]);
    AngleSnapper halves(Point(0, 0));
    halves.AddAngles(-M_PI / 2, M_PI);
    ASSERT_EQ(halves.GetAngles().size(), 2u);
    // A negative start is brought into the range of one turn, -90 to 270 degrees, and the angles
    // stay in the order they were generated. The next call adds to them instead of replacing them.
    EXPECT_DOUBLE_EQ(halves.GetAngles()[0], 3 * M_PI / 2);
    EXPECT_DOUBLE_EQ(halves.GetAngles()[1], M_PI / 2);
    halves.AddAngles(0, M_PI);
    EXPECT_EQ(halves.GetAngles().size(), 4u);

    // Steps that never end or fill memory are refused, adding nothing.
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (const auto& bad : {std::make_pair(0.0, 0.0), std::make_pair(0.0, -1.0), std::make_pair(0.0, nan),
                            std::make_pair(0.0, 1e-300), std::make_pair(0.0, inf), std::make_pair(nan, 1.0),
                            std::make_pair(inf, 1.0), std::make_pair(0.0, 2 * M_PI / 1048577)}) {
        AngleSnapper snapper(Point(0, 0));
        EXPECT_THROW(snapper.AddAngles(bad.first, bad.second), std::invalid_argument) << bad.first << " " << bad.second;
        EXPECT_TRUE(snapper.GetAngles().empty());
    }
    AngleSnapper fine(Point(0, 0));
    fine.AddAngles(0, 2 * M_PI / 1048575);
    // A step just coarse enough is accepted, in contrast to the refused one with 1048577 parts.
    // The count is given as a range because rounding near the end of the turn may admit one more
    // angle.
    EXPECT_GE(fine.GetAngles().size(), 1048575u);
    EXPECT_LE(fine.GetAngles().size(), 1048576u);

    AngleSnapper snapper(Point(0, 0));
    snapper.AddAngles(0, M_PI / 2);
    // The ray at angle 0 passes 30 units from the point, within the tolerance of 100. With a
    // tolerance of 20, or with no angles at all, the point comes back unchanged with its own
    // angle.
    const AngleSnapResult near = snapper.Snap(Point(1000, 30), 100);
    EXPECT_EQ(near.angle, 0);
    EXPECT_EQ(near.point, Point(1000, 0));
    const AngleSnapResult far = snapper.Snap(Point(1000, 30), 20);
    EXPECT_DOUBLE_EQ(far.angle, std::atan2(30, 1000));
    EXPECT_EQ(far.point, Point(1000, 30));
    const AngleSnapResult none = AngleSnapper(Point(0, 0)).Snap(Point(1000, 30), 100);
    EXPECT_EQ(none.point, Point(1000, 30));
    EXPECT_DOUBLE_EQ(none.angle, std::atan2(30, 1000));
    AngleSnapper offCentre(Point(100, 100));
    offCentre.AddAngles(M_PI / 4, M_PI / 2);
    // Angles are measured from the centre: the offset is (100, 90), and the snapped point at
    // offset (95, 95) lies on the 45 degree ray, about 7 units from the input.
    const AngleSnapResult diagonal = offCentre.Snap(Point(200, 190), 100);
    EXPECT_DOUBLE_EQ(diagonal.angle, M_PI / 4);
    EXPECT_EQ(diagonal.point, Point(195, 195));
    // Calling an empty boost::function throws, and with angles present the distance has to be
    // computed.
    EXPECT_THROW(snapper.Snap(Point(1000, 30), 100, AngleSnapper::DistanceFunction()), boost::bad_function_call);
    const AngleSnapResult manhattan = snapper.Snap(Point(1000, 30), 100, [](const Point& a, const Point& b) {
        return static_cast<int32_t>(std::abs(a.x - b.x) + std::abs(a.y - b.y));
    });
    EXPECT_EQ(manhattan.point, Point(1000, 0));
}

TEST(SnapTest, TransformingRotatedRectangles) {
    const RotatedRectangle r(Rectangle(0, 0, 1000, 2000), 0.5);
    const RotatedRectangle moved = TransformRotatedRectangle(r, Transformation::Translation(300, 400));
    EXPECT_EQ(moved.GetAngle(), 0.5);
    // The rectangle is stored in its own unrotated frame, so a shift in the plane appears there
    // turned back by the angle. The margin of 2 leaves room for rounding to whole units.
    const Point shift = Rotation(-0.5).Apply(Point(300, 400));
    EXPECT_NEAR(moved.GetRectangle().x, shift.x, 2);
    EXPECT_NEAR(moved.GetRectangle().y, shift.y, 2);
    EXPECT_NEAR(moved.GetRectangle().width, 1000, 2);
    EXPECT_NEAR(moved.GetRectangle().height, 2000, 2);

    // Turning about the origin goes entirely into the angle; the stored rectangle, whose corner is
    // at the origin, stays as it was.
    const RotatedRectangle turned = TransformRotatedRectangle(r, Rotation(M_PI / 2));
    EXPECT_DOUBLE_EQ(turned.GetAngle(), 0.5 + M_PI / 2);
    EXPECT_NEAR(turned.GetRectangle().x, 0, 2);
    EXPECT_NEAR(turned.GetRectangle().y, 0, 2);
    EXPECT_NEAR(turned.GetRectangle().width, 1000, 2);
    EXPECT_NEAR(turned.GetRectangle().height, 2000, 2);

    // An angle that is not a number ends in the transformation's error.
    EXPECT_THROW(TransformRotatedRectangle(RotatedRectangle(Rectangle(0, 0, 10, 10), std::nan("")), Transformation()),
                 std::invalid_argument);
    EXPECT_THROW(TransformRotatedRectangle(r, Transformation(std::nan(""), 0, 0, 1, 0, 0)), std::invalid_argument);
    // The sine and cosine of infinity are not numbers, so an infinite angle ends in the same
    // exception.
    EXPECT_THROW(TransformRotatedRectangle(RotatedRectangle(Rectangle(0, 0, 10, 10), std::numeric_limits<double>::infinity()),
                                           Transformation()),
                 std::invalid_argument);
}

}  // namespace
