/*
 * Checks the set operations on small figures whose areas can be worked out by hand. Most tests
 * build paths, call the shared Operations instance or a normalising function, and compare child
 * counts, areas and flags of what comes back. Inputs stay with the test and results are separate
 * objects, so both are deleted at the end, except where an object was appended to a container that
 * is deleted instead. The last test also drives a callback and an engine directly, to see the code
 * a failed run sends to the listener.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DBMeasures.h"
#include "DBPaths.h"
#include "Diagnostics.h"
#include "KvelDB.h"
#include "RecombineTestSupport.h"
#include "Recombine.h"
#include "SetopCallBacks.h"
#include "SetopOperations.h"
#include "SetopTestSupport.h"

namespace {

using namespace KvelSetop;
using setoptest::AbsArea;
using setoptest::Children;
using setoptest::Square;
using setoptest::Reported;

TEST(SetopOperations, SubtractAndIntersectShortCutsByBoxes) {
    Operations& ops = Operations::Instance();
    KvelDB::Path* a = Square(0, 0, 100);
    KvelDB::Path* b = Square(0, 300, 50);
    // Disjoint: a copy of the second, wrapped, without a run (a run's
    // output would be selected).
    KvelDB::Sequence* difference = ops.Subtract(a, b);
    // Subtract takes its first operand away from its second. The area shows which one is left: 50
    // * 50 = 2500 is b, while a would give 10000.
    ASSERT_EQ(Children(difference), 1u);
    EXPECT_EQ(difference->head->flags & KvelDB::kSelected, 0u);
    EXPECT_DOUBLE_EQ(AbsArea(difference), 2500.0);
    // Boxes that are apart give null here, unlike the touching boxes further down, which give a
    // sequence without area. Callers have to cope with both forms of an empty result.
    EXPECT_EQ(ops.IntersectObjects(a, b), nullptr);
    // A null first operand gives null, not a copy of b, although nothing would be taken away from
    // b.
    EXPECT_EQ(ops.Subtract(nullptr, b), nullptr);
    // A rectangle around the other object: its copy.
    KvelDB::Path* inner = Square(10, 10, 20);
    KvelDB::Sequence* inside = ops.IntersectObjects(a, inner);
    ASSERT_EQ(Children(inside), 1u);
    EXPECT_EQ(inside->head->flags & KvelDB::kSelected, 0u);
    // Boxes that touch at an edge overlap: the engine runs, nothing inside both.
    KvelDB::Path* beside = Square(0, 100, 100);
    KvelDB::Sequence* touching = ops.IntersectObjects(a, beside);
    ASSERT_NE(touching, nullptr);
    EXPECT_DOUBLE_EQ(AbsArea(touching), 0.0);
    KvelDB::Path* overlapping = Square(50, 50, 100);
    KvelDB::Sequence* both = ops.IntersectObjects(a, overlapping);
    // Rows and columns 50 to 100 are common, 50 * 50 = 2500. The union below counts that part
    // once: 10000 + 10000 - 2500 = 17500.
    EXPECT_DOUBLE_EQ(AbsArea(both), 2500.0);
    KvelDB::Sequence* united = ops.UniteObjects(a, overlapping);
    EXPECT_DOUBLE_EQ(AbsArea(united), 17500.0);
    EXPECT_TRUE(ops.Overlaps(a, overlapping));
    EXPECT_FALSE(ops.Overlaps(a, b));
    for (KvelDB::Object* o : std::vector<KvelDB::Object*>{a, b, inner, beside, overlapping, difference, inside, touching, both, united})
        KvelDB::objdel(o);
}

// Two figure eights whose common part is one triangle of one square unit:
// two of their edges cross exactly on the grid at its tip, (788, 941), and
// part one row lower, where a third edge closes it.
TEST(SetopOperations, IntersectionOfOneSquareUnitKeepsItsTipOnTheGrid) {
    Operations& ops = Operations::Instance();
    KvelDB::Sequence* a = KvelDB::seqmake();
    // In the lower lobe the left edge of this figure runs along column 1729 - row, and the right
    // edge of the other along column row + 153. Both give 941 at row 788. At row 789 they give 940
    // and 942, and the bottom edge of this figure lies on that row.
    KvelDB::objapp(a, setoptest::Polygon({{580, 940}, {789, 1149}, {789, 940}, {580, 1149}}));
    KvelDB::Sequence* b = KvelDB::seqmake();
    KvelDB::objapp(b, setoptest::Polygon({{213, 366}, {1012, 1165}, {1012, 366}, {213, 1165}}));
    KvelDB::Sequence* common = ops.IntersectObjects(a, b);
    ASSERT_NE(common, nullptr);
    ASSERT_EQ(Children(common), 1u);
    const KvelDB::Path* triangle = static_cast<const KvelDB::Path*>(common->head);
    // The corners are (788, 941), (789, 940) and (789, 942): base 2, height 1, area 1. Moving the
    // tip by a single grid step would change the area or the box checked below.
    EXPECT_DOUBLE_EQ(std::fabs(KvelDB::patarea(triangle)), 1.0);
    int32_t top, bottom, left, right;
    KvelDB::getbox(triangle, &top, &bottom, &left, &right);
    EXPECT_EQ(top, 788);
    EXPECT_EQ(bottom, 789);
    EXPECT_EQ(left, 940);
    EXPECT_EQ(right, 942);
    EXPECT_TRUE(ops.Overlaps(a, b));
    KvelDB::objdel(common);
    KvelDB::objdel(a);
    KvelDB::objdel(b);
}

TEST(SetopOperations, OperandsThatOnlyTouchDoNotOverlap) {
    // The sweep makes a region inside both operands of no width where their
    // edges meet; only a common contour that encloses area counts.
    Operations& ops = Operations::Instance();
    struct Case {
        const char* what;
        KvelDB::Path* a;
        KvelDB::Path* b;
        bool overlaps;
    } cases[] = {
        {"a shared corner", Square(0, 0, 10), Square(10, 10, 10), false},
        {"a shared column", Square(0, 0, 10), Square(0, 10, 10), false},
        {"a shared row", Square(0, 0, 10), Square(10, 0, 10), false},
        {"part of a column", Square(0, 0, 10), Square(5, 10, 10), false},
        {"a vertex on a column", Square(0, 0, 10), setoptest::Polygon({{5, 10}, {0, 20}, {10, 20}}), false},
        {"a vertex on a row", Square(0, 0, 10), setoptest::Polygon({{10, 5}, {20, 0}, {20, 10}}), false},
        {"slanted edges at a vertex", setoptest::Polygon({{0, 0}, {10, 10}, {0, 10}}), setoptest::Polygon({{10, 10}, {20, 0}, {20, 20}}), false},
        {"one unit in common", Square(0, 0, 10), Square(9, 9, 10), true},
        {"one inside the other", Square(0, 0, 10), Square(2, 2, 3), true},
    };
    // Both orders are tried because the answer must not depend on which operand comes first. The
    // paths made in the table belong to their case, so they are deleted only after the second
    // call.
    for (const Case& c : cases) {
        EXPECT_EQ(ops.Overlaps(c.a, c.b), c.overlaps) << c.what;
        EXPECT_EQ(ops.Overlaps(c.b, c.a), c.overlaps) << c.what;
        KvelDB::objdel(c.a);
        KvelDB::objdel(c.b);
    }
}

TEST(SetopOperations, IntersectAllOverCollections) {
    Reported reported;
    Operations& ops = Operations::Instance();
    KvelDB::Sequence* collection = KvelDB::seqcoll();
    KvelDB::objapp(collection, Square(0, 0, 100));
    KvelDB::objapp(collection, Square(500, 500, 10));
    KvelDB::objapp(collection, Square(40, 40, 100));
    KvelDB::Path* clip = Square(50, 50, 20);
    // The clip covers rows and columns 50 to 70. The first and third squares contain it and the
    // one at 500 misses it, so three members give two children: a member with nothing in common
    // leaves no empty entry.
    KvelDB::Sequence* result = ops.IntersectAll(collection, clip);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & KvelDB::kCollection, 0u);
    EXPECT_EQ(Children(result), 2u);
    KvelDB::objdel(result);
    // On the other side too.
    result = ops.IntersectAll(clip, collection);
    EXPECT_EQ(Children(result), 2u);
    KvelDB::objdel(result);
    // Neither collection, plain sequence nor path.
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    EXPECT_EQ(ops.IntersectAll(tree, clip), nullptr);
    // The whole list is compared, so this also shows that the two calls on the collection reported
    // nothing.
    EXPECT_EQ(reported.texts, std::vector<std::string>{"Pdf doesn't make Tip or Top's"});
    // Collections nested 10^5 deep end in a report, not the end of the stack.
    KvelDB::Sequence* deep = KvelDB::seqcoll();
    KvelDB::objapp(deep, Square(50, 50, 5));
    for (int i = 0; i < 100000; ++i) {
        // Wrapping from the inside out keeps `deep` on the outermost collection, so deleting it
        // once at the end frees the whole chain.
        KvelDB::Sequence* outer = KvelDB::seqcoll();
        KvelDB::objapp(outer, deep);
        deep = outer;
    }
    KvelDB::Sequence* deepResult = ops.IntersectAll(deep, clip);
    // The report does not replace the result: a sequence still comes back, and the caller has to
    // delete it.
    ASSERT_NE(deepResult, nullptr);
    EXPECT_EQ(reported.texts.size(), 2u);
    for (KvelDB::Object* o : std::vector<KvelDB::Object*>{deepResult, deep, tree, clip, collection}) KvelDB::objdel(o);
}

TEST(SetopOperations, SmallPathsEmptySequencesAndExclusion) {
    Operations& ops = Operations::Instance();
    KvelDB::Sequence* sequence = KvelDB::seqnew();
    KvelDB::Path* open = KvelDB::patnew(0, 0);
    KvelDB::patlin(open, 0, 100);
    KvelDB::patend(open);
    open->flags |= KvelDB::kOpen;
    // Runs along row 0 to column 50 and back, so it is closed but encloses no area.
    KvelDB::Path* flat = KvelDB::patnew(0, 0);
    KvelDB::patlin(flat, 0, 50);
    KvelDB::patclose(flat);
    KvelDB::objapp(sequence, open);
    KvelDB::objapp(sequence, flat);
    KvelDB::objapp(sequence, Square(0, 0, 10));
    KvelDB::Object* ref = sequence;
    // A limit of 0 removes nothing, not even the paths without area. A limit of 1 removes the open
    // and the flat path and keeps the 10 by 10 square.
    ops.RemoveSmallPaths(ref, 0);
    EXPECT_EQ(Children(sequence), 3u);
    ops.RemoveSmallPaths(ref, 1);
    EXPECT_EQ(Children(sequence), 1u);
    KvelDB::Object* empty = KvelDB::seqnew();
    // The pointer is passed by reference and set to null when the sequence is deleted, so `empty`
    // must not be deleted again. A sequence that still has a child leaves the pointer as it was.
    ops.DeleteIfEmpty(empty);
    EXPECT_EQ(empty, nullptr);
    ops.DeleteIfEmpty(ref);
    EXPECT_EQ(ref, sequence);

    // Excluding the last child not yet excluded excludes the group up to,
    // not including, the layer.
    KvelDB::Layer* layer = KvelDB::laynew();
    KvelDB::Sequence* outer = KvelDB::seqnew();
    KvelDB::Sequence* group = KvelDB::seqnew();
    KvelDB::objapp(layer, outer);
    KvelDB::objapp(outer, group);
    KvelDB::Path* p1 = Square(0, 0, 10);
    KvelDB::Path* p2 = Square(20, 20, 10);
    KvelDB::objapp(group, p1);
    KvelDB::objapp(group, p2);
    // p2 is not yet excluded, so the group must stay as it is.
    ops.ExcludeObject(p1);
    EXPECT_EQ(group->flags & KvelDB::kExcluded, 0u);
    // Set by hand to show that excluding an object also clears its selection.
    p2->flags |= KvelDB::kSelected;
    ops.ExcludeObject(p2);
    EXPECT_NE(p2->flags & KvelDB::kExcluded, 0u);
    EXPECT_EQ(p2->flags & KvelDB::kSelected, 0u);
    EXPECT_NE(group->flags & KvelDB::kExcluded, 0u);
    EXPECT_NE(outer->flags & KvelDB::kExcluded, 0u);
    EXPECT_EQ(layer->flags & KvelDB::kExcluded, 0u);
    // The groups and both squares hang below the layer and go with it.
    KvelDB::objdel(layer);
    KvelDB::objdel(sequence);
}

TEST(SetopOperations, NormalisingByFillRule) {
    // A figure eight: both lobes under non-zero.
    KvelDB::Path* eight = KvelDB::patnew(0, 0);
    KvelDB::patlin(eight, 100, 100);
    KvelDB::patlin(eight, 100, 0);
    KvelDB::patlin(eight, 0, 100);
    KvelDB::patclose(eight);
    KvelDB::putattr(eight, 9);
    // The edges cross at (50, 50), which leaves two triangles of base 100 and height 50, 2500
    // each. The attribute 9 must reach the result, and the source must keep its own and end up
    // without a parent.
    KvelDB::Sequence* lobes = NormaliseNonZero(eight);
    ASSERT_NE(lobes, nullptr);
    EXPECT_EQ(Children(lobes), 2u);
    EXPECT_DOUBLE_EQ(AbsArea(lobes), 5000.0);
    EXPECT_EQ(KvelDB::attr(lobes), 9);
    EXPECT_EQ(KvelDB::attr(eight), 9);
    EXPECT_EQ(eight->parent, nullptr);
    // Nested squares under even-odd: an outline with a hole.
    KvelDB::Sequence* nested = KvelDB::seqnew();
    KvelDB::objapp(nested, Square(0, 0, 100));
    KvelDB::objapp(nested, Square(25, 25, 50));
    KvelDB::Sequence* holed = NormaliseEvenOdd(nested);
    ASSERT_NE(holed, nullptr);
    EXPECT_EQ(Children(holed), 2u);
    // Sorted before comparing, so the test does not depend on whether the outline or the hole
    // comes first.
    std::vector<double> areas;
    for (const KvelDB::Object* o = holed->head; o != nullptr; o = o->next)
        areas.push_back(std::fabs(KvelDB::patarea(static_cast<const KvelDB::Path*>(o))));
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, (std::vector<double>{2500.0, 10000.0}));
    // Non-zero of the same: both squares wind the same way, one outline.
    KvelDB::Sequence* filled = NormaliseNonZero(nested);
    EXPECT_EQ(Children(filled), 1u);
    EXPECT_EQ(NormaliseEvenOdd(nullptr), nullptr);
    for (KvelDB::Object* o : std::vector<KvelDB::Object*>{eight, lobes, nested, holed, filled}) KvelDB::objdel(o);
}

TEST(SetopOperations, ClipObjectsByPathInsertsPartsAndExcludesTheObjects) {
    KvelDB::Layer* layer = KvelDB::laynew();
    KvelDB::Path* square = Square(0, 0, 100);
    KvelDB::Path* insideClip = Square(60, 60, 10);
    KvelDB::Path* outsideClip = Square(500, 500, 10);
    KvelDB::objapp(layer, square);
    KvelDB::objapp(layer, insideClip);
    KvelDB::objapp(layer, outsideClip);
    KvelDB::Path* clip = Square(50, 50, 100);
    Operations::Instance().ClipObjectsByPath(layer, clip, 0);
    // The square's part inside the clip sits beside it; the square is
    // excluded; an object inside the rectangle clip is left alone.
    ASSERT_NE(square->next, insideClip);
    // The clip covers 50 to 150 and the square 0 to 100 in both directions, so the inserted part
    // is 50 by 50. It now belongs to the layer and is deleted with it, while the clip was never
    // appended and needs its own delete.
    KvelDB::Object* part = square->next;
    EXPECT_DOUBLE_EQ(AbsArea(part), 2500.0);
    EXPECT_NE(square->flags & KvelDB::kExcluded, 0u);
    EXPECT_EQ(insideClip->flags & KvelDB::kExcluded, 0u);
    // Nothing of the far square is inside: nothing inserted, but excluded.
    EXPECT_EQ(outsideClip->next, nullptr);
    EXPECT_NE(outsideClip->flags & KvelDB::kExcluded, 0u);
    KvelDB::objdel(layer);
    KvelDB::objdel(clip);
}

// Keeps the codes in order of arrival, so a test can check both which were sent and how many.
struct CountingListener : Operations::Listener {
    void Notify(int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

TEST(SetopOperations, NotifyReachesTheListenerWhenOneIsSet) {
    Operations& ops = Operations::Instance();
    ops.Notify(1);
    CountingListener listener;
    ops.SetListener(&listener);
    ops.Notify(2);
    // The listener is a local and the Operations instance outlives this test, so it has to be
    // unset before the end. The list holds only 2: the code sent before the listener was set is
    // not delivered later.
    ops.SetListener(nullptr);
    EXPECT_EQ(listener.codes, std::vector<int32_t>{2});
    EXPECT_EQ(&Operations::Instance(), &ops);
    // A run given up for an end without a partner sends 1.
    KvelDB::SpatialTree* tree = KvelDB::treenew();
    // A single line from (0, 0) to (100, 50), never closed, so its ends have no partner.
    KvelDB::Path* open = KvelDB::patnew(0, 0);
    KvelDB::patlin(open, 100, 50);
    KvelDB::patend(open);
    open->flags |= KvelDB::kOpen;
    KvelDB::objapp(tree, open);
    CEveCallBack parity;
    // The callback is prepared by hand here: the result is reset and the walk over the tree begun
    // before the run, and the walk is ended before the tree is deleted.
    parity.ResetResult();
    parity.BeginWalk(tree);
    ops.SetListener(&listener);
    CRecombine engine;
    // A result other than 0 means the run was given up.
    EXPECT_NE(engine.Run(&parity, kSetopRunLimit), 0);
    ops.SetListener(nullptr);
    parity.EndWalk();
    // The same listener is used again, so the 2 from above still stands before the new 1.
    EXPECT_EQ(listener.codes, (std::vector<int32_t>{2, 1}));
    KvelDB::objdel(tree);
}

}  // namespace
