/*
 * Tests how database objects are copied, simplified and marked as selected. Each test builds small
 * paths, mostly through Polyline, hangs some of them in sequences, trees or layers, runs one
 * family of calls and then compares walked points or flag bits. PointsOf turns a path into a list
 * of row and column pairs, so two paths count as equal when their walks agree, whatever their
 * storage. Objects put into a container are deleted through it, and copies are deleted apart from
 * their originals. Where unknown kinds matter, a Diagnostics object must be alive before the
 * calls, since it gathers messages only during its lifetime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "DBDuplicate.h"
#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "Diagnostics.h"
#include "KvelDB.h"

namespace {

using namespace KvelDB;
using Points = std::vector<std::pair<int32_t, int32_t>>;

// Walks forward from the start (-1 asks for no seek) at tolerance 1, so a curve contributes its
// cut points and not its controls. A closed path gives its first point again at the end.
Points PointsOf(const Object* path) {
    Points out;
    PathCursor cursor;
    pcstart(cursor, path, false, -1, 1.0);
    int32_t r = 0, c = 0;
    while (pcnext(cursor, &r, &c) >= 0) out.push_back({r, c});
    return out;
}

// Needs at least one point, because points[0] is read unconditionally. Closing adds the way back
// to the first point, so three points given here are walked as four.
Path* Polyline(const Points& points, bool closed) {
    Path* path = patnew(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) patlin(path, points[i].first, points[i].second);
    if (closed) {
        patclose(path);
    } else {
        patend(path);
        path->flags |= kOpen;
    }
    return path;
}

// The diagnostics reported while it lives.
struct Diagnostics {
    // The handler holds a pointer to this object, so it must not be moved or copied while
    // registered. The destructor sets the handler to null and does not bring back an earlier one,
    // so two of these must not overlap.
    Diagnostics() { KvelSys::SetDiagnosticHandler(&Take, this); }
    ~Diagnostics() { KvelSys::SetDiagnosticHandler(nullptr, nullptr); }
    static void Take(void* self, const char* text) { static_cast<Diagnostics*>(self)->texts.push_back(text); }
    std::vector<std::string> texts;
};

TEST(DBDuplicate, ObjdupTransposesAndTwiceIsTheIdentity) {
    Path* path = Polyline({{1, 2}, {1, 5}, {4, 5}}, false);
    putattr(path, 7);
    Object* once = objdup(path);
    ASSERT_NE(once, nullptr);
    // Rows and columns change places: (1, 5) becomes (5, 1).
    EXPECT_EQ(PointsOf(once), (Points{{2, 1}, {5, 1}, {5, 4}}));
    EXPECT_NE(once->flags & kOpen, 0u);
    EXPECT_EQ(attr(once), 7);
    Object* twice = objdup(once);
    EXPECT_EQ(PointsOf(twice), PointsOf(path));
    // Curves keep their control points, transposed.
    Path* curved = patnew(0, 0);
    patcur(curved, 0, 10, 50, 60, 100, 60);
    patclose(curved);
    Object* curvedOnce = objdup(curved);
    Object* curvedTwice = objdup(curvedOnce);
    EXPECT_EQ(PointsOf(curvedTwice), PointsOf(curved));
    for (Object* o : {static_cast<Object*>(path), once, twice, static_cast<Object*>(curved), curvedOnce, curvedTwice}) objdel(o);
}

TEST(DBDuplicate, ObjdupOfContainersMarksCopiesAndReportsUnknownKinds) {
    Diagnostics diagnostics;
    Sequence* sequence = seqnew();
    objapp(sequence, Polyline({{0, 0}, {0, 10}, {10, 10}}, true));
    // The segment goes between two kinds that can be copied, so leaving it out has to join its
    // neighbours: the first copy's next must be the last.
    objapp(sequence, segnew());
    SpatialTree* tree = treenew();
    objapp(tree, Polyline({{5, 5}, {5, 8}, {9, 9}}, true));
    objapp(sequence, tree);
    Object* copy = objdup(sequence);
    ASSERT_NE(copy, nullptr);
    const List* list = static_cast<const List*>(copy);
    // The segment is left out and reported.
    ASSERT_NE(list->head, nullptr);
    EXPECT_EQ(list->head->next, list->tail);
    // Exactly one message, so the path and the tree were copied without a report.
    EXPECT_EQ(diagnostics.texts, std::vector<std::string>{"Internal error: objdup of unknown type"});
    for (const Object* child = list->head; child != nullptr; child = child->next)
        EXPECT_EQ(child->flags & (kSelected | kTouched), kSelected | kTouched);
    EXPECT_NE(list->tail->flags & kTree, 0u);
    // The transposition reaches into the nested tree: (5, 8) becomes (8, 5), and the fourth point
    // is the closing one.
    EXPECT_EQ(PointsOf(static_cast<const List*>(list->tail)->head), (Points{{5, 5}, {8, 5}, {9, 9}, {5, 5}}));
    // The tree was given a single path, so this passes null, and null comes back.
    EXPECT_EQ(objdup(tree->head->next), nullptr);
    objdel(copy);
    objdel(sequence);
}

TEST(DBDuplicate, FaithfulCopiesLeaveOutMaskedObjectsAndCarryTheirBits) {
    Diagnostics diagnostics;
    Sequence* sequence = seqnew();
    Path* hidden = Polyline({{0, 0}, {0, 10}, {10, 10}}, true);
    hidden->flags |= kHidden | 0x40000;
    Path* visible = Polyline({{1, 1}, {1, 9}, {9, 9}}, true);
    visible->flags |= 0x10000000;
    objapp(sequence, hidden);
    objapp(sequence, visible);
    Object* copy = objdupv(sequence, false);
    ASSERT_NE(copy, nullptr);
    const List* list = static_cast<const List*>(copy);
    ASSERT_NE(list->head, nullptr);
    EXPECT_EQ(list->head, list->tail);
    EXPECT_EQ(PointsOf(list->head), PointsOf(visible));
    // Masking with all three bits checks two things at once: the copy gains the selected and
    // touched marks, and the bit set by hand on the original is carried over.
    EXPECT_EQ(list->head->flags & (kSelected | kTouched | 0x10000000), kSelected | kTouched | 0x10000000);
    objdel(copy);
    // Only excluded objects are left out of objdupe; the hidden one keeps
    // its bits.
    Object* withHidden = objdupe(sequence);
    EXPECT_EQ(static_cast<List*>(withHidden)->head->flags & (kHidden | 0x40000), kHidden | 0x40000);
    objdel(withHidden);
    // Content objects are the document layer's to copy; layers keep names.
    Object* content = new Object;
    content->flags = kContent;
    EXPECT_EQ(objdupx(content, 0, false, false), nullptr);
    delete content;
    Layer* layer = laynew();
    layer->name = "Varnish";
    objapp(layer, Polyline({{0, 0}, {0, 4}, {4, 4}}, false));
    // With true, the open path inside comes out closed; its flag is checked below.
    Object* layerCopy = objdupv(layer, true);
    // The dynamic cast proves that the copy really is a Layer, which the static cast after it
    // relies on.
    ASSERT_NE(dynamic_cast<Layer*>(layerCopy), nullptr);
    EXPECT_EQ(static_cast<Layer*>(layerCopy)->name, "Varnish");
    // The comparison asks for kLayer set and kPlain clear in one go.
    EXPECT_EQ(layerCopy->flags & (kLayer | kPlain), kLayer);
    // Closing an open path.
    EXPECT_EQ(static_cast<List*>(layerCopy)->head->flags & kOpen, 0u);
    objdel(layerCopy);
    objdel(layer);
    // A tree is not among the kinds a faithful copy knows.
    SpatialTree* tree = treenew();
    EXPECT_EQ(objdupv(tree, false), nullptr);
    // Counts over the whole test: leaving out the hidden path, refusing the content object and
    // refusing the tree report once between them.
    EXPECT_EQ(diagnostics.texts.size(), 1u);
    objdel(tree);
    objdel(sequence);
}

TEST(DBDuplicate, FlattenedAndReversedCopies) {
    Path* curved = patnew(0, 0);
    patlin(curved, 0, 10);
    patcur(curved, 0, 10, 50, 60, 100, 60);
    patend(curved);
    Path* flat = patflat(curved);
    // The flat copy stores as plain vertices the same points that the curve is cut into at
    // tolerance 1.
    EXPECT_EQ(PointsOf(flat), PointsOf(curved));
    EXPECT_EQ(flat->flags & kCurved, 0u);
    Path* backward = patcopydir(curved, -1, true);
    Points reversed = PointsOf(curved);
    std::reverse(reversed.begin(), reversed.end());
    // Only the two ends are compared, not the cut points in between.
    EXPECT_EQ(PointsOf(backward).front(), reversed.front());
    EXPECT_EQ(PointsOf(backward).back(), reversed.back());
    EXPECT_NE(backward->flags & kOpen, 0u);
    for (Path* p : {curved, flat, backward}) objdel(p);
}

TEST(DBDuplicate, SimplifyDropsNeedlessVertices) {
    Path* rectangle = Polyline({{0, 0}, {0, 50}, {0, 100}, {100, 100}, {100, 0}}, true);
    Path* simple = patsimplify(rectangle, 0, 0);
    ASSERT_NE(simple, nullptr);
    const Points points = PointsOf(simple);
    // Five vertices went in. (0, 50) lies on the edge from (0, 0) to (0, 100) and goes, which
    // leaves four corners plus the repeated first point.
    EXPECT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), points.back());
    EXPECT_EQ(std::count(points.begin(), points.end(), std::make_pair(0, 50)), 0);
    Path* triangle = Polyline({{0, 0}, {0, 100}, {100, 0}}, true);
    Path* simpleTriangle = patsimplify(triangle, 0, 0);
    ASSERT_NE(simpleTriangle, nullptr);
    EXPECT_EQ(PointsOf(simpleTriangle).size(), 4u);
    // A corner at the origin is kept wherever the walk starts; a start on
    // an edge's middle is dropped.
    for (const Points& ring : {Points{{0, 100}, {0, 0}, {100, 0}, {100, 100}}, Points{{0, 50}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}}) {
        Path* square = Polyline(ring, true);
        Path* simpleSquare = patsimplify(square, 0, 0);
        ASSERT_NE(simpleSquare, nullptr);
        const Points corners = PointsOf(simpleSquare);
        EXPECT_EQ(corners.size(), 5u);
        // A closed walk repeats its first point, so the origin counts twice when the simplified
        // contour starts there and once otherwise.
        EXPECT_EQ(std::count(corners.begin(), corners.end(), std::make_pair(0, 0)), corners.front() == std::make_pair(0, 0) ? 2 : 1);
        EXPECT_DOUBLE_EQ(std::fabs(patarea(simpleSquare)), 10000.0);
        objdel(square);
        objdel(simpleSquare);
    }
    Path* shortPath = Polyline({{0, 0}, {0, 100}, {100, 0}}, false);
    // The same three points as the triangle, but open, give null, so callers have to expect no
    // result.
    EXPECT_EQ(patsimplify(shortPath, 0, 0), nullptr);
    // A sequence is replaced by one of its simplified children.
    Sequence* sequence = seqnew();
    objapp(sequence, rectangle);
    objapp(sequence, shortPath);
    Object* replaced = objsimplify(sequence, 0, 0);
    ASSERT_NE(replaced, nullptr);
    const List* list = static_cast<const List*>(replaced);
    ASSERT_NE(list->head, nullptr);
    EXPECT_EQ(list->head, list->tail);
    EXPECT_NE(list->head->flags & kTouched, 0u);
    // Only the result is deleted here. The sequence, the rectangle and the short path are not used
    // again once objsimplify has taken the sequence.
    objdel(replaced);
    for (Path* p : {simple, triangle, simpleTriangle}) objdel(p);
}

TEST(DBDuplicate, SelectionMarkingAndPropagation) {
    Layer* layer = laynew();
    Sequence* group = seqnew();
    objapp(layer, group);
    Path* hidden = Polyline({{0, 0}, {0, 4}, {4, 4}}, true);
    hidden->flags |= kHidden;
    Path* plain = Polyline({{1, 1}, {1, 4}, {4, 4}}, true);
    objapp(group, hidden);
    objapp(group, plain);
    // The result is not the number of paths marked: it is 1 here, where one path is hidden, and 0
    // in the deep nesting test, where nothing is hidden.
    EXPECT_EQ(selsub(group), 1);
    EXPECT_NE(plain->flags & kSelected, 0u);
    EXPECT_EQ(hidden->flags & kSelected, 0u);
    EXPECT_EQ(group->flags & kSelected, 0u);
    // Both paths count, even the hidden one that was never selected.
    EXPECT_EQ(unselsub(group), 2);
    EXPECT_EQ(plain->flags & kSelected, 0u);

    // Selection passes up to a group whose members are all selected and
    // stops below the layer.
    Sequence* outer = seqnew();
    Sequence* inner = seqnew();
    objapp(layer, outer);
    objapp(outer, inner);
    Path* a = Polyline({{0, 0}, {0, 2}, {2, 2}}, true);
    Path* b = Polyline({{3, 3}, {3, 5}, {5, 5}}, true);
    objapp(inner, a);
    objapp(inner, b);
    selsub(a);
    selup(a);
    // b is still unselected, so the mark of a must not pass to their group.
    EXPECT_EQ(inner->flags & kSelected, 0u);
    // Now both members are marked, so inner becomes selected, and then outer, whose only member is
    // inner.
    selobj(b, true);
    EXPECT_NE(inner->flags & kSelected, 0u);
    EXPECT_NE(outer->flags & kSelected, 0u);
    EXPECT_EQ(layer->flags & kSelected, 0u);

    // A locked object: its own mark and its ancestors' go, up to the layer.
    b->flags |= kLocked;
    // The lock is set while b is selected and does not keep the mark from being taken away. The
    // sibling a keeps its own.
    unselobj(b);
    EXPECT_EQ(b->flags & kSelected, 0u);
    EXPECT_EQ(inner->flags & kSelected, 0u);
    EXPECT_EQ(outer->flags & kSelected, 0u);
    EXPECT_NE(a->flags & kSelected, 0u);

    // Adding to an excluded container clears the exclusion up to the layer.
    Sequence* excluded = seqnew();
    excluded->flags |= kExcluded;
    objapp(outer, excluded);
    outer->flags |= kExcluded;
    layer->flags |= kExcluded;
    Path* added = Polyline({{7, 7}, {7, 9}, {9, 9}}, true);
    objadd(excluded, added);
    EXPECT_NE(added->flags & (kSelected | kTouched), 0u);
    EXPECT_EQ(excluded->flags & kExcluded, 0u);
    EXPECT_EQ(outer->flags & kExcluded, 0u);
    EXPECT_NE(layer->flags & kExcluded, 0u);
    // Everything built in this test hangs below the layer, so this one deletion is enough.
    objdel(layer);
}

// Content nested 10^5 deep is copied and marked without running out of
// call stack.
TEST(DBDuplicate, DeepNestingIsWalkedWithoutRecursion) {
    // Built from the inside out, so that each link finds its parent at the
    // top (the sanitizer builds' link check walks the parent's ancestors).
    Sequence* root = seqnew();
    objapp(root, Polyline({{0, 0}, {0, 3}, {3, 3}}, true));
    // Each round wraps the former root in a new sequence, which ends with 100001 sequences around
    // one path.
    for (int i = 0; i < 100000; ++i) {
        Sequence* outer = seqnew();
        objapp(outer, root);
        root = outer;
    }
    Object* transposed = objdup(root);
    ASSERT_NE(transposed, nullptr);
    Object* faithful = objdupv(root, false);
    ASSERT_NE(faithful, nullptr);
    // The box can only be 3 wide if the copy reached the innermost path, whose largest column is
    // 3.
    EXPECT_EQ(boxof(faithful).right, 3);
    EXPECT_EQ(selsub(root), 0);
    // The mark had to climb from the path through every level to arrive at the root.
    EXPECT_NE(root->flags & kSelected, 0u);
    EXPECT_EQ(unselsub(root), 1);
    EXPECT_EQ(root->flags & kSelected, 0u);
    objdel(transposed);
    objdel(faithful);
    objdel(root);
}

}  // namespace
