// The front end on hostile input: a contour of a million points, sequences
// nested 10^5 deep, an object of a kind the operations do not know, empty
// containers, and runs forced to fail twice. Each ends in a result, an
// empty sequence, none or the reported message, and leaves its inputs as
// they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DBMeasures.h"
#include "DBPaths.h"
#include "Diagnostics.h"
#include "KvelDB.h"
#include "Recombine.h"
#include "RecombineTestSupport.h"
#include "SetopCallBacks.h"
#include "SetopOperations.h"
#include "SetopTestSupport.h"

namespace {

using namespace KvelSetop;
using setoptest::AbsArea;
using setoptest::Children;
using setoptest::Polygon;
using setoptest::Square;
using setoptest::Reported;

KvelDB::Sequence* HostileHolding(KvelDB::Object* object) {
    KvelDB::Sequence* s = KvelDB::seqmake();
    KvelDB::objapp(s, object);
    return s;
}

void HostileDelete(KvelDB::Object* o) {
    if (o != nullptr) KvelDB::objdel(o);
}

// The area of a result: none and an empty sequence have none.
double HostileArea(const KvelDB::Sequence* s) { return s == nullptr ? 0.0 : AbsArea(s); }

// A contour of `rows` + 2 points: its left side zigzags between columns 0
// and 1 from row to row, its right side is the column 100. Twice its area
// is 199 per row.
KvelDB::Path* HostileSaw(int32_t rows) {
    std::vector<std::pair<int32_t, int32_t>> points;
    points.reserve(size_t(rows) + 2);
    for (int32_t i = 0; i < rows; ++i) points.push_back({i, i % 2});
    points.push_back({rows - 1, 100});
    points.push_back({0, 100});
    return Polygon(points);
}

TEST(SetopOperationsHostile, AContourOfAMillionPoints) {
    Operations& ops = Operations::Instance();
    const int32_t rows = 1000000;
    KvelDB::Sequence* saw = HostileHolding(HostileSaw(rows));
    const double sawArea = AbsArea(saw);
    ASSERT_NEAR(sawArea, 99.5 * (rows - 1), 1.0);
    // A band across rows 1000 to 2000, beyond the saw on both sides.
    KvelDB::Sequence* band = HostileHolding(Polygon({{1000, -10}, {1000, 200}, {2000, 200}, {2000, -10}}));
    const double bandArea = 1000.0 * 210, common = 1000.0 * 99.5;
    KvelDB::Sequence* united = ops.UniteObjects(saw, band);
    ASSERT_NE(united, nullptr);
    EXPECT_NEAR(HostileArea(united), sawArea + bandArea - common, 1.0);
    KvelDB::Sequence* both = ops.IntersectObjects(saw, band);
    ASSERT_NE(both, nullptr);
    EXPECT_NEAR(HostileArea(both), common, 1.0);
    EXPECT_TRUE(ops.Overlaps(saw, band));
    KvelDB::Sequence* normal = NormaliseNonZero(saw);
    ASSERT_NE(normal, nullptr);
    EXPECT_NEAR(HostileArea(normal), sawArea, 1.0);
    int32_t simple = 7;
    KvelDB::Sequence* clipped = ops.BoxClip(saw, 1000, -10, 2000, 200, &simple);
    ASSERT_NE(clipped, nullptr);
    EXPECT_NEAR(HostileArea(clipped), common, 1.0);
    // The saw is where it was, unchanged.
    ASSERT_EQ(Children(saw), 1u);
    EXPECT_DOUBLE_EQ(AbsArea(saw), sawArea);
    for (KvelDB::Object* o : std::vector<KvelDB::Object*>{united, both, normal, clipped, saw, band}) HostileDelete(o);
}

// Sequences nested `depth` deep (plain, or collections), a square at the
// bottom; the innermost sequence through `innermost`.
KvelDB::Sequence* HostileNested(int depth, bool collections, KvelDB::Sequence** innermost) {
    // Built from the inside out: each sequence is appended before it has a
    // parent, so no box is carried up a long chain.
    KvelDB::Sequence* at = collections ? KvelDB::seqcoll() : KvelDB::seqmake();
    KvelDB::objapp(at, Square(0, 0, 100));
    if (innermost != nullptr) *innermost = at;
    for (int i = 1; i < depth; ++i) {
        KvelDB::Sequence* outer = collections ? KvelDB::seqcoll() : KvelDB::seqmake();
        KvelDB::objapp(outer, at);
        at = outer;
    }
    return at;
}

TEST(SetopOperationsHostile, SequencesNestedAHundredThousandDeep) {
    Reported reported;
    Operations& ops = Operations::Instance();
    const int depth = 100000;
    KvelDB::Sequence* innermost = nullptr;
    KvelDB::Sequence* deep = HostileNested(depth, false, &innermost);
    KvelDB::Path* square = Square(50, 50, 100);
    // Only the paths directly below an operand take part: the deep square is
    // none of them.
    KvelDB::Sequence* united = ops.UniteObjects(deep, square);
    ASSERT_NE(united, nullptr);
    EXPECT_DOUBLE_EQ(HostileArea(united), 10000.0);
    KvelDB::Sequence* difference = ops.Subtract(deep, square);
    EXPECT_DOUBLE_EQ(HostileArea(difference), 10000.0);
    KvelDB::Sequence* both = ops.IntersectObjects(deep, square);
    EXPECT_DOUBLE_EQ(HostileArea(both), 0.0);
    EXPECT_FALSE(ops.Overlaps(deep, square));
    // The box clip reaches every path below its input.
    int32_t simple = 7;
    KvelDB::Sequence* clipped = ops.BoxClip(deep, 0, 0, 50, 50, &simple);
    ASSERT_NE(clipped, nullptr);
    EXPECT_DOUBLE_EQ(HostileArea(clipped), 2500.0);
    KvelDB::Sequence* whole = ops.BoxClip(deep, -10, -10, 200, 200, &simple);
    ASSERT_NE(whole, nullptr);
    HostileDelete(whole);
    KvelDB::Sequence* normal = NormaliseByFillRule(deep, 0);
    ASSERT_NE(normal, nullptr);
    HostileDelete(normal);
    // Nothing is small enough to go; the walk does not run into the end of
    // the stack.
    KvelDB::Object* reference = deep;
    ops.RemoveSmallPaths(reference, 1);
    ASSERT_EQ(reference, deep);
    ASSERT_NE(innermost->head, nullptr);
    ops.RemoveSmallPaths(reference, 1000000);
    EXPECT_EQ(innermost->head, nullptr);
    KvelDB::objapp(innermost, Square(0, 0, 100));
    // Clipping the objects below: the first plain sequence has no path of
    // its own in the clip, so it is excluded, and what lies below it with it.
    KvelDB::Path* clip = Square(0, 0, 50);
    ops.ClipObjectsByPath(deep, clip, 0);
    ASSERT_NE(deep->head, nullptr);
    EXPECT_NE(deep->head->flags & KvelDB::kExcluded, 0u);
    // Collections nested as deep: a clear report, no result.
    KvelDB::Sequence* collections = HostileNested(depth, true, nullptr);
    KvelDB::Sequence* all = ops.IntersectAll(collections, square);
    EXPECT_FALSE(reported.texts.empty());
    HostileDelete(all);
    for (KvelDB::Object* o : std::vector<KvelDB::Object*>{united, difference, both, clipped, deep, square, clip, collections})
        HostileDelete(o);
}

TEST(SetopOperationsHostile, AnObjectOfAnUnknownKindAndEmptyContainers) {
    Reported reported;
    Operations& ops = Operations::Instance();
    KvelDB::Path* square = Square(0, 0, 100);
    KvelDB::Object* unknown = KvelDB::segnew();
    KvelDB::Sequence* holding = HostileHolding(KvelDB::segnew());
    KvelDB::Sequence* empty = KvelDB::seqmake();
    for (KvelDB::Object* odd : std::vector<KvelDB::Object*>{unknown, holding, empty}) {
        for (KvelDB::Sequence* s : {ops.UniteObjects(odd, square), ops.UniteObjects(square, odd), ops.Subtract(odd, square),
                                    ops.Subtract(square, odd), ops.IntersectObjects(odd, square), ops.IntersectObjects(square, odd)}) {
            if (s != nullptr) {
                EXPECT_LE(HostileArea(s), 10000.0);
            }
            HostileDelete(s);
        }
        EXPECT_FALSE(ops.Overlaps(odd, square));
        int32_t simple = 7;
        HostileDelete(ops.BoxClip(odd, 0, 0, 50, 50, &simple));
        HostileDelete(NormaliseEvenOdd(odd));
        HostileDelete(NormaliseByFillRule(odd, 2));
    }
    // Neither a collection, a plain sequence nor a path: reported.
    EXPECT_EQ(ops.IntersectAll(unknown, square), nullptr);
    EXPECT_NE(std::find(reported.texts.begin(), reported.texts.end(), std::string("Pdf doesn't make Tip or Top's")),
              reported.texts.end());
    HostileDelete(ops.IntersectAll(empty, square));
    ops.ClipObjectsByPath(empty, square, 0);
    EXPECT_EQ(empty->head, nullptr);
    KvelDB::Object* reference = empty;
    ops.DeleteIfEmpty(reference);
    EXPECT_EQ(reference, nullptr);
    for (KvelDB::Object* o : std::vector<KvelDB::Object*>{square, unknown, holding}) HostileDelete(o);
}

// Every run of the engine ends in a counted failure.
template <class Base>
class HostileFailingRuns : public Base {
public:
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override {
        if (!Base::NextInput(path, first, last, top, operand)) return false;
        ++runsStopped;
        this->fEngine->Stop(true);
        return true;
    }
    int runsStopped = 0;
};

TEST(SetopOperationsHostile, RunsThatFailTwice) {
    KvelDB::Sequence* first = HostileHolding(Square(0, 0, 100));
    KvelDB::Sequence* second = HostileHolding(Square(50, 50, 100));
    {
        HostileFailingRuns<CIntCallBack> intersection;
        KvelDB::Sequence* result = intersection.RunTwoOperands(first, second, true);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(Children(result), 0u);
        EXPECT_EQ(intersection.runsStopped, 2);
        HostileFailingRuns<CRepCallBack> unite;
        result = unite.RunTwoOperands(first, second, false);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(Children(result), 0u);
        HostileFailingRuns<CFastIntCallBack> overlap;
        result = overlap.RunPrivateEngine(first, second);
        EXPECT_FALSE(overlap.Found());
        EXPECT_EQ(result == nullptr ? 0u : Children(result), 0u);
    }
    // The inputs are as they were.
    EXPECT_DOUBLE_EQ(AbsArea(first), 10000.0);
    EXPECT_DOUBLE_EQ(AbsArea(second), 10000.0);
    EXPECT_EQ(first->head->flags & (KvelDB::kSelected | KvelDB::kExcluded), 0u);
    // A clip whose run fails inserts nothing and excludes nothing.
    KvelDB::Layer* layer = KvelDB::laynew();
    KvelDB::Sequence* container = KvelDB::seqmake();
    KvelDB::objapp(layer, container);
    KvelDB::objapp(container, Square(0, 0, 100));
    KvelDB::objapp(container, Square(200, 200, 100));
    KvelDB::Path* clip = Square(50, 50, 200);
    HostileFailingRuns<CCliCallBack> clipper;
    clipper.ClipObjects(container, clip, 0);
    EXPECT_GT(clipper.runsStopped, 0);
    EXPECT_EQ(Children(container), 2u);
    for (const KvelDB::Object* o = container->head; o != nullptr; o = o->next)
        EXPECT_EQ(o->flags & (KvelDB::kExcluded | KvelDB::kSelected | KvelDB::kTouched), 0u);
    for (KvelDB::Object* o : std::vector<KvelDB::Object*>{first, second, layer, clip}) HostileDelete(o);
}

}  // namespace
