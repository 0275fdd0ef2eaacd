#include <gtest/gtest.h>

// Boost.Geometry's rescaling policy copies its factor unset when both
// geometries are empty, where nothing uses it: g++ takes the copy for a
// read of an uninitialised value.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "KvelObjTestSupport.h"
#include "Object.h"

namespace {

using namespace kvelobjtest;

// Turns a single kind bit into a slot of TestContent::fixed. Values outside 1, 2, 4 and 8,
// combinations included, share slot 4, so the index stays inside the array of five.
int32_t KindIndex(int32_t kind) {
    switch (kind) {
        case 1: return 0;
        case 2: return 1;
        case 4: return 2;
        case 8: return 3;
        default: return 4;
    }
}

// A content object as the document model makes one: a database sequence
// whose compounds are children tagged by outline kind.
class TestContent : public KvelDB::Sequence, public KvelObj::Object {
public:
    // The kContent flag matters for nesting: TestGroup asks for it when it walks its children.
    TestContent() { flags = KvelDB::kList | KvelDB::kSequence | KvelDB::kContent; }

    // Pass a single kind: a combination such as 3 maps to no flags and would leave the compound
    // untagged. The pointer is returned so that tests can compare it with what a walk yields.
    Compound* AddCompound(int32_t kind, Compound* compound) {
        compound->flags |= OutlineKindFlags(kind);
        KvelDB::objapp(this, compound);
        return compound;
    }

    // A preset box with a non-zero width takes precedence, even if its height or width is
    // negative, which lets tests supply empty boxes. Otherwise the boxes of the compounds are
    // united, and that walk also adds entries to prepared.
    Rectangle ComputeBoundingBox(int32_t kind, double precision) override {
        computed.push_back({kind, precision});
        if (fixed[KindIndex(kind)].width != 0) return fixed[KindIndex(kind)];
        Rectangle box(0, 0, 0, 0);
        const CompoundIterator end = CompoundsEnd(kind, precision);
        for (CompoundIterator it = CompoundsBegin(kind, precision); it != end; ++it)
            box.Unite(GetBoundingRectangle(*it));
        return box;
    }
    CompoundIteratorImpl* MakeCompoundsBegin(int32_t kinds, double) override { return Walk(kinds, false); }
    CompoundIteratorImpl* MakeCompoundsEnd(int32_t kinds, double) override { return Walk(kinds, true); }
    // The kind is logged before the result is decided, so failing kinds appear in prepared as
    // well.
    bool PrepareOutlines(int32_t kind, double) override {
        prepared.push_back(kind);
        return !(failing & kind);
    }

    std::vector<std::pair<int32_t, double>> computed;
    std::vector<int32_t> prepared;
    // A mask of kind bits; PrepareOutlines reports false for a kind whose bit is set.
    int32_t failing = 0;
    Rectangle fixed[5];

private:
    CompoundIteratorImpl* Walk(int32_t kinds, bool atEnd) {
        const uint32_t kindFlags = OutlineKindFlags(kinds);
        // The third argument is the mask and the fourth the value the masked flags must have.
        // Including kExcluded in the mask but not in the value drops excluded compounds.
        return new SequenceIteratorImpl<Compound*>(this, 0, kindFlags | KvelDB::kExcluded, kindFlags, atEnd);
    }
};

// A group: its compounds are its children's, in child order.
class TestGroup : public TestContent {
public:
    CompoundIteratorImpl* MakeCompoundsBegin(int32_t kinds, double precision) override {
        return Children(kinds, precision, false);
    }
    CompoundIteratorImpl* MakeCompoundsEnd(int32_t kinds, double precision) override {
        return Children(kinds, precision, true);
    }

private:
    CompoundIteratorImpl* Children(int32_t kinds, double precision, bool atEnd) {
        using Outer = ForwardIterator<TestContent*>;
        // Makes an iterator over the direct children that are content and not excluded; a hidden
        // child thus disappears with everything below it.
        auto walk = [this](bool end) {
            return Outer(new SequenceIteratorImpl<TestContent*>(this, KvelDB::kContent, KvelDB::kExcluded, 0, end));
        };
        // The outer position comes with the outer end, so that the iterator can step past children
        // without compounds. The lambdas capture by value because the iterator keeps using them
        // after this method has returned. They call the public CompoundsBegin and CompoundsEnd, so
        // each child prepares its own outlines and a nested group recurses.
        return new RecursiveIterator<Compound*, TestContent*>(
            walk(atEnd), walk(true), [kinds, precision](TestContent* c) { return c->CompoundsBegin(kinds, precision); },
            [kinds, precision](TestContent* c) { return c->CompoundsEnd(kinds, precision); });
    }
};

Compound* Square(int32_t x, int32_t y, int32_t size) {
    return new Compound(Polygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}, true).release());
}

// The end is fetched before the beginning, and both calls prepare the requested kinds, so one walk
// logs each kind twice.
std::vector<Compound*> Walk(KvelObj::Object& object, int32_t kinds) {
    std::vector<Compound*> out;
    const CompoundIterator end = object.CompoundsEnd(kinds, 1.0);
    for (CompoundIterator it = object.CompoundsBegin(kinds, 1.0); it != end; ++it) out.push_back(*it);
    return out;
}

TEST(ObjectTest, OutlineKindFlagsAndSwitches) {
    struct Case {
        int32_t kinds;
        uint32_t flags;
    } const cases[] = {{1, 0x10000000}, {2, 0x40000}, {4, 0x4400000}, {8, 0x600000}, {12, 0x400000},
                       {0, 0},          {16, 0},      {3, 0},         {5, 0}};
    // Kind 12 combines 4 and 8 and gives the one bit that 0x4400000 and 0x600000 have in common,
    // 0x400000, which matches compounds of either kind. The combinations 3 and 5 have no common
    // bit and give 0.
    for (const Case& c : cases) EXPECT_EQ(OutlineKindFlags(c.kinds), c.flags) << c.kinds;
    EXPECT_EQ(ObjectSwitch().GetShortName(), "Object");
    EXPECT_EQ(ObjectSwitch().GetDescription(), "ObjectLayer switch");
    EXPECT_EQ(ObjectSwitch().GetParent(), &KvelSys::GetRootSwitch());
    struct Child {
        KvelSys::DebugSwitch& trace;
        const char* name;
        const char* description;
    } const children[] = {{PointSwitch(), "Point", "KvelObj::Point"},
                          {RectangleBaseSwitch(), "RectangleBase", "KvelObj::RectangleBase"},
                          {OutlineSwitch(), "Outline", "KvelObj::Outline"},
                          {CompoundSwitch(), "Compound", "KvelObj::Compound"}};
    for (const Child& c : children) {
        EXPECT_EQ(c.trace.GetShortName(), c.name);
        EXPECT_EQ(c.trace.GetDescription(), c.description);
        EXPECT_EQ(c.trace.GetParent(), &ObjectSwitch());
    }
}

TEST(ObjectTest, BoundingBoxCache) {
    TestContent object;
    object.fixed[0] = Rectangle(0, 0, 10, 10);
    // Kind 0 asks for nothing: the result is the zero box and ComputeBoundingBox is not called.
    EXPECT_EQ(object.GetBoundingBox(0, 1.0), Rectangle(0, 0, 0, 0));
    EXPECT_TRUE(object.computed.empty());

    EXPECT_EQ(object.GetBoundingBox(1, 1.0), Rectangle(0, 0, 10, 10));
    EXPECT_EQ(object.computed.size(), 1u);
    // The box computed at 1.0 still serves a request for 0.96, but 0.9 is too much finer and
    // forces a new computation.
    object.GetBoundingBox(1, 0.96);
    EXPECT_EQ(object.computed.size(), 1u);
    object.GetBoundingBox(1, 0.9);
    ASSERT_EQ(object.computed.size(), 2u);
    EXPECT_EQ(object.computed.back().second, 0.9);
    // The box held now was computed at 0.9, and it also satisfies the coarser requests 0.95 and
    // 2.0.
    for (const double precision : {0.9, 0.95, 2.0}) object.GetBoundingBox(1, precision);
    EXPECT_EQ(object.computed.size(), 2u);
    object.InvalidateBoundingBoxes();
    // Even this coarse request must compute again, since invalidation drops the stored box.
    object.GetBoundingBox(1, 2.0);
    EXPECT_EQ(object.computed.size(), 3u);

    // Kinds 1 and 4: an empty box gives way to the other.
    TestContent mixed;
    // A height of -1 makes the box empty, while its width of 10 keeps it in use as a preset.
    mixed.fixed[0] = Rectangle(0, 0, 10, -1);
    mixed.fixed[2] = Rectangle(5, 5, 20, 20);
    EXPECT_EQ(mixed.GetBoundingBox(5, 1.0), Rectangle(5, 5, 20, 20));
    TestContent other;
    other.fixed[0] = Rectangle(1, 2, 3, 4);
    other.fixed[2] = Rectangle(50, 50, -5, 5);
    EXPECT_EQ(other.GetBoundingBox(5, 1.0), Rectangle(1, 2, 3, 4));
    TestContent both;
    both.fixed[0] = Rectangle(0, 0, 10, 10);
    both.fixed[2] = Rectangle(20, -5, 5, 5);
    // The boxes span x from 0 to 10 and 20 to 25, and y from 0 to 10 and -5 to 0. Together they
    // give width 25 and height 15 from (0, -5).
    EXPECT_EQ(both.GetBoundingBox(5, 1.0), Rectangle(0, -5, 25, 15));
    EXPECT_EQ(both.computed, (std::vector<std::pair<int32_t, double>>{{1, 1.0}, {4, 1.0}}));
}

TEST(ObjectTest, CompoundIteration) {
    TestContent object;
    Compound* one = object.AddCompound(1, Square(0, 0, 10));
    Compound* fill = object.AddCompound(4, Square(0, 0, 20));
    Compound* stroke = object.AddCompound(8, Square(0, 0, 30));
    Compound* excluded = object.AddCompound(4, Square(0, 0, 40));
    excluded->flags |= KvelDB::kExcluded;
    Compound* fill2 = object.AddCompound(4, Square(0, 0, 50));
    EXPECT_EQ(Walk(object, 1), (std::vector<Compound*>{one}));
    EXPECT_EQ(Walk(object, 4), (std::vector<Compound*>{fill, fill2}));
    // The order is that of the children, not grouped by kind: the stroke stands between the two
    // fills.
    EXPECT_EQ(Walk(object, 12), (std::vector<Compound*>{fill, stroke, fill2}));
    // The three walks contribute 1, 1, then 4, 4, then 4, 8, 4, 8: one run for the end and one for
    // the beginning of each walk.
    EXPECT_EQ(object.prepared, (std::vector<int32_t>{1, 1, 4, 4, 4, 8, 4, 8}));

    // A kind that fails empties the walk, though every kind was prepared.
    object.prepared.clear();
    object.failing = 4;
    const CompoundIterator begin = object.CompoundsBegin(13, 1.0);
    EXPECT_TRUE(begin.IsEmpty());
    EXPECT_EQ(begin, object.CompoundsEnd(13, 1.0));
    // This is checked before the HasOutlines calls, which may prepare outlines themselves and
    // lengthen the log.
    EXPECT_EQ(object.prepared, (std::vector<int32_t>{1, 4, 8, 1, 4, 8}));
    EXPECT_FALSE(object.HasOutlines(13, 1.0));
    EXPECT_TRUE(object.HasOutlines(9, 1.0));

    // Copies walk on their own.
    object.failing = 0;
    CompoundIterator it = object.CompoundsBegin(4, 1.0);
    // The copy needs its own position: advancing it must leave the original on the first fill.
    CompoundIterator copy = it;
    ++copy;
    EXPECT_EQ(*it, fill);
    EXPECT_EQ(*copy, fill2);
    EXPECT_NE(it, copy);
    ++it;
    EXPECT_EQ(it, copy);
    ++it;
    EXPECT_EQ(it, object.CompoundsEnd(4, 1.0));
    // An exhausted iterator is still distinct from a default-constructed one, so the latter cannot
    // serve as the end of a walk.
    EXPECT_NE(it, CompoundIterator());
}

TEST(ObjectTest, RecursiveIteratorWalksChildrenInOrder) {
    TestGroup group;
    auto* first = new TestContent();
    Compound* a = first->AddCompound(1, Square(0, 0, 1));
    Compound* b = first->AddCompound(1, Square(0, 0, 2));
    first->AddCompound(4, Square(0, 0, 3));
    // A child without compounds must be stepped over and must not end the walk early.
    auto* empty = new TestContent();
    auto* nested = new TestGroup();
    auto* inner = new TestContent();
    Compound* c = inner->AddCompound(1, Square(0, 0, 4));
    KvelDB::objapp(nested, inner);
    auto* hidden = new TestContent();
    hidden->AddCompound(1, Square(0, 0, 5));
    hidden->flags |= KvelDB::kExcluded;
    auto* last = new TestContent();
    Compound* d = last->AddCompound(1, Square(0, 0, 6));
    // The cast gives the braced list a single element type; with a TestGroup pointer in it, the
    // type could not be deduced.
    for (TestContent* child : {first, empty, static_cast<TestContent*>(nested), hidden, last})
        KvelDB::objapp(&group, child);
    EXPECT_EQ(Walk(group, 1), (std::vector<Compound*>{a, b, c, d}));
    EXPECT_TRUE(Walk(group, 2).empty());
    EXPECT_EQ(group.GetBoundingBox(1, 1.0), Rectangle(0, 0, 6, 6));

    CompoundIterator it = group.CompoundsBegin(1, 1.0);
    ++it;
    // The saved copy stands on the last compound of the first child. The next step crosses the
    // empty child into the nested group, and the copy must keep both its outer and inner position.
    const CompoundIterator saved = it;
    ++it;
    EXPECT_EQ(*saved, b);
    EXPECT_EQ(*it, c);
    TestGroup lonely;
    EXPECT_EQ(lonely.CompoundsBegin(1, 1.0), lonely.CompoundsEnd(1, 1.0));
}

TEST(ObjectTest, RotatedBoundingBox) {
    TestContent object;
    object.AddCompound(1, Square(0, 0, 100));
    // The box alone: a walk of the compounds would prepare them.
    object.fixed[0] = Rectangle(0, 0, 100, 100);
    const RotatedRectangle level = object.GetRotatedBoundingBox(1, 0);
    EXPECT_EQ(level.GetRectangle(), Rectangle(0, 0, 100, 100));
    EXPECT_EQ(level.GetAngle(), 0);
    // A zero angle is answered from the plain box, so no outlines were prepared.
    EXPECT_TRUE(object.prepared.empty());

    const RotatedRectangle turned = object.GetRotatedBoundingBox(1, M_PI / 2);
    // The rectangle is given in a frame turned by minus the angle, where (x, y) becomes (y, -x).
    // The square from 0 to 100 therefore covers x from 0 to 100 and y from -100 to 0.
    EXPECT_EQ(turned.GetRectangle(), Rectangle(0, -100, 100, 100));
    EXPECT_EQ(turned.GetAngle(), M_PI / 2);

    // Without compounds: an empty box at the rotated centre.
    TestContent bare;
    bare.fixed[0] = Rectangle(100, 0, 50, 20);
    const RotatedRectangle none = bare.GetRotatedBoundingBox(1, M_PI / 2);
    EXPECT_TRUE(none.IsEmpty());
    // The centre of the preset box is (125, 10), which turns into (10, -125).
    EXPECT_EQ(none.GetRectangle(), Rectangle(10, -125, 0, 0));
}

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;

TEST(ObjectTest, RotatedBoundingBoxIsTheEnvelopeOfTheRotatedPoints) {
    std::mt19937 random(38111);
    std::uniform_int_distribution<int32_t> coordinate(-1000000, 1000000);
    std::uniform_real_distribution<double> angle(-M_PI, M_PI);
    for (int32_t trial = 0; trial < 200; ++trial) {
        TestContent object;
        std::vector<Point> points;
        const int32_t compounds = 1 + trial % 3;
        for (int32_t k = 0; k < compounds; ++k) {
            std::vector<Point> ring;
            // Between 3 and 7 corners for each ring, spread over one to three compounds.
            for (int32_t i = 0; i < 3 + (trial + k) % 5; ++i) ring.push_back(Point(coordinate(random), coordinate(random)));
            points.insert(points.end(), ring.begin(), ring.end());
            object.AddCompound(1, new Compound(Polygon(ring, true).release()));
        }
        const double a = angle(random);
        const RotatedRectangle got = object.GetRotatedBoundingBox(1, a);
        // Starts as a box without area at the first point; Extend then grows it, so the origin
        // does not slip into the result.
        const Rectangle box = Rectangle::FromPoints(points.front(), points.front());
        Rectangle all = box;
        for (const Point& p : points) all.Extend(p);
        const Point c = GetCenter(all);
        const double cs = std::cos(-a), sn = std::sin(-a);
        const auto rotate = [cs, sn](double x, double y) { return BgPoint(cs * x - sn * y, sn * x + cs * y); };
        const BgPoint rc = rotate(c.x, c.y);
        bg::model::multi_point<BgPoint> rotated;
        for (const Point& p : points) {
            // Turning the offset from the centre and adding the turned centre equals turning the
            // point itself. The expected envelope thus stays in doubles, free of coordinate
            // rounding.
            const BgPoint q = rotate(static_cast<double>(p.x) - c.x, static_cast<double>(p.y) - c.y);
            bg::append(rotated, BgPoint(q.x() + rc.x(), q.y() + rc.y()));
        }
        bg::model::box<BgPoint> envelope;
        bg::envelope(rotated, envelope);
        const Rectangle& r = got.GetRectangle();
        // The object returns whole coordinates while the envelope is exact to double precision, so
        // each edge may differ by up to one unit.
        EXPECT_NEAR(r.x, envelope.min_corner().x(), 1.0) << trial;
        EXPECT_NEAR(r.y, envelope.min_corner().y(), 1.0) << trial;
        EXPECT_NEAR(static_cast<double>(r.Right()), envelope.max_corner().x(), 1.0) << trial;
        EXPECT_NEAR(static_cast<double>(r.Top()), envelope.max_corner().y(), 1.0) << trial;
        EXPECT_EQ(got.GetAngle(), a);
    }
}

}  // namespace
