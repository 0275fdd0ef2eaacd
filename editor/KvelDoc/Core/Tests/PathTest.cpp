// Paths: the three constructors, outline editing, cloning, and the common
// properties of a set of paths with their counts, fill rule, orientation
// and closedness.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "DocumentTexts.h"
#include "ObjectTypes.h"
#include "PathBuilder.h"
#include "Segments.h"

using namespace KvelDoc;

namespace strokable_test {
// Defined in another source file. The caller receives the compound as a raw pointer and has to
// delete it, which PathTestOutline does through a unique_ptr.
KvelObj::Compound* StrokePolyline(const std::vector<KvelObj::Point>& points, bool closed);
}

namespace path_test {

// An outline through the points, closed or open.
KvelObj::Outline* PathTestOutline(const std::vector<KvelObj::Point>& points, bool closed) {
    // The compound is just a carrier for the outline built inside it, so it is held by a
    // unique_ptr and dies when this function returns.
    std::unique_ptr<KvelObj::Compound> compound(strokable_test::StrokePolyline(points, closed));
    KvelObj::Outline* outline = *compound->begin();
    // Erasing detaches the outline without deleting it. The pointer has to be read before this
    // step, and the step has to come before the compound is destroyed, because the outline
    // outlives it and passes to the caller.
    compound->Erase(compound->begin());
    return outline;
}

// Both orders start at (x, y) and visit the same four corners, so the bounding box is the same and
// the orientation differs. With size 100 at the origin the second corner is (100, 0) normally and
// (0, 100) when reversed.
KvelObj::Outline* PathTestSquare(int32_t x, int32_t y, int32_t size, bool reversed = false) {
    std::vector<KvelObj::Point> corners{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (reversed) corners = {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
    return PathTestOutline(corners, true);
}

// Walks the iterators instead of asking for a size. The end is taken once before the loop, so the
// path must not be edited during the count.
size_t PathTestOutlineCount(Path& path) {
    size_t count = 0;
    for (auto at = path.OutlinesBegin(), end = path.OutlinesEnd(); at != end; ++at) ++count;
    return count;
}

// Begin and end get the same arguments so that both iterators belong to one sequence.
size_t PathTestSourceCompounds(Path& path) {
    size_t count = 0;
    for (auto at = path.CompoundsBegin(1, 1.0), end = path.CompoundsEnd(1, 1.0); at != end; ++at) ++count;
    return count;
}

// Tells which overload Accept ends in. Counting shapes as well as paths exposes a path that would
// be dispatched as a general shape.
class PathTestVisits : public VisitorBase {
public:
    bool VisitPath(Path&) override {
        ++paths;
        return true;
    }
    bool VisitShape(Shape&) override {
        ++shapes;
        return true;
    }
    int paths = 0;
    int shapes = 0;
};

}  // namespace path_test

using namespace path_test;

TEST(PathTest, AnOutlineBecomesTheFirstElementOfTheOnlyCompound) {
    KvelObj::Outline* outline = PathTestSquare(0, 0, 1000);
    Path path(outline);
    ASSERT_EQ(PathTestSourceCompounds(path), 1u);
    ASSERT_EQ(PathTestOutlineCount(path), 1u);
    // Compares pointers: the path holds the very outline it was given, not a copy of it.
    EXPECT_EQ(*path.OutlinesBegin(), outline);
    const KvelObj::Rectangle box = path.GetBoundingBox(1, 1.0);
    EXPECT_EQ(box.width, 1000);
    EXPECT_EQ(box.height, 1000);

    // The cast picks the outline constructor. A plain nullptr would fit the compound constructor
    // just as well and would not compile.
    Path empty(static_cast<KvelObj::Outline*>(nullptr));
    // A null outline still leaves the path with one compound, an empty one. A default-constructed
    // path has none, as AnOutlineAppendedToABarePathGetsACompound shows.
    EXPECT_EQ(PathTestSourceCompounds(empty), 1u);
    EXPECT_EQ(PathTestOutlineCount(empty), 0u);
    EXPECT_TRUE(empty.OutlinesBegin() == empty.OutlinesEnd());
}

TEST(PathTest, ACompoundIsTakenOverAsItIs) {
    auto* compound = new KvelObj::Compound(PathTestSquare(0, 0, 500));
    compound->Append(PathTestSquare(1000, 0, 500));
    Path path(compound);
    ASSERT_EQ(PathTestSourceCompounds(path), 1u);
    // Pointer identity again: the compound becomes the path's own without being copied, so the
    // test does not delete it.
    EXPECT_EQ(*path.CompoundsBegin(1, 1.0), compound);
    EXPECT_EQ(PathTestOutlineCount(path), 2u);
}

TEST(PathTest, TheShapeConstructorCopiesAttributesButNotGeometry) {
    Path source(PathTestSquare(0, 0, 1000));
    // Each of these three values is set explicitly before the copy is made and read back from it
    // afterwards.
    source.SetFillRule(Fillable::kNonZero);
    source.SetLineWidth(2500);
    source.SetBool(u"IsGuide", true);
    CopyContext context(nullptr, 0);
    auto* compound = new KvelObj::Compound(PathTestSquare(5000, 5000, 200));
    // Attributes come from the first argument and geometry from the second, which the path takes
    // over. The two squares differ in place and size, so the boxes below show whose geometry was
    // used.
    Path copy(source, compound, context);
    EXPECT_EQ(copy.GetFillRule(), Fillable::kNonZero);
    EXPECT_EQ(copy.GetLineWidth(), 2500);
    EXPECT_TRUE(copy.GetBool(u"IsGuide"));
    ASSERT_EQ(PathTestSourceCompounds(copy), 1u);
    EXPECT_EQ(*copy.CompoundsBegin(1, 1.0), compound);
    EXPECT_EQ(copy.GetBoundingBox(1, 1.0).x, 5000);
    // The ID is not among the copied attributes; the new path gets one of its own.
    EXPECT_NE(copy.GetID(), source.GetID());
    // The source keeps its own.
    EXPECT_EQ(source.GetBoundingBox(1, 1.0).width, 1000);
}

TEST(PathTest, AppendAndEraseOutlinesChangeTheGeometry) {
    Content content;
    auto* path = new Path(PathTestSquare(0, 0, 1000));
    content.AddObject(path);
    // The box is requested before the edit on purpose. A result kept from this call would still
    // say 1000 after the append, so the later check for 10000 also proves that it is renewed.
    EXPECT_EQ(path->GetBoundingBox(4, 1.0).width, 1000);
    KvelObj::Outline* far = PathTestSquare(9000, 0, 1000);
    // The returned iterator points at the new outline and is used further down to erase it.
    const Path::OutlineIterator appended = path->AppendOutline(far);
    EXPECT_EQ(*appended, far);
    EXPECT_EQ(PathTestOutlineCount(*path), 2u);
    // The transformed geometry and the boxes follow.
    EXPECT_EQ(path->GetBoundingBox(4, 1.0).width, 10000);

    // Erasing the last outline gives the end and leaves it to the caller.
    const Path::OutlineIterator next = path->EraseOutline(appended);
    // The appended outline was the last one, so nothing follows it.
    EXPECT_TRUE(next == path->OutlinesEnd());
    std::unique_ptr<KvelObj::Outline> kept(far);
    // Erasing also clears the link back to the parent, so the outline no longer refers to the
    // compound it left.
    EXPECT_EQ(kept->parent, nullptr);
    EXPECT_EQ(PathTestOutlineCount(*path), 1u);
    EXPECT_EQ(path->GetBoundingBox(4, 1.0).width, 1000);
    // The detached outline keeps its segments: a closed square has four, one for each side.
    EXPECT_EQ(KvelObj::SegmentCount(kept.get()), 4);

    // Erasing the first gives the one after it.
    KvelObj::Outline* second = PathTestSquare(0, 5000, 10);
    path->AppendOutline(second);
    // The pointer is saved before the erase, since afterwards the path no longer leads to this
    // outline and the test has to delete it.
    KvelObj::Outline* first = *path->OutlinesBegin();
    EXPECT_EQ(*path->EraseOutline(path->OutlinesBegin()), second);
    delete first;
    // Erasing at the end is allowed and removes nothing; it answers the end again.
    EXPECT_TRUE(path->EraseOutline(path->OutlinesEnd()) == path->OutlinesEnd());
}

TEST(PathTest, AnOutlineAppendedToABarePathGetsACompound) {
    Path bare;
    // Without a constructor argument there is no compound at all, yet the outline iterators can
    // still be compared and give an empty range.
    EXPECT_EQ(PathTestSourceCompounds(bare), 0u);
    EXPECT_TRUE(bare.OutlinesBegin() == bare.OutlinesEnd());
    bare.AppendOutline(PathTestSquare(0, 0, 10));
    EXPECT_EQ(PathTestSourceCompounds(bare), 1u);
    EXPECT_EQ(PathTestOutlineCount(bare), 1u);
}

TEST(PathTest, AClonedPathIsAPathVisitedAsOne) {
    Path source(PathTestSquare(0, 0, 100));
    CopyContext context(nullptr, 0);
    // Clone answers a pointer to the base class, owned by the caller. The cast below proves that
    // the copy's real type is Path.
    std::unique_ptr<ContentObject> copy(source.Clone(context));
    auto* path = dynamic_cast<Path*>(copy.get());
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(PathTestOutlineCount(*path), 1u);
    PathTestVisits visits;
    // Called through the base pointer, so the count depends on the copy's own dispatch and not on
    // the static type.
    copy->Accept(visits);
    EXPECT_EQ(visits.paths, 1);
    EXPECT_EQ(visits.shapes, 0);
}

TEST(PathCommonTest, PointsOfOpenAndClosedOutlines) {
    struct Case {
        size_t points;
        bool closed;
        int32_t expectedPoints;
    };
    // A closed outline of n segments has n points, an open one n + 1.
    const Case cases[] = {{4, false, 4}, {2, false, 2}, {3, true, 3}, {4, true, 4}, {6, true, 6}, {7, false, 7}};
    for (const Case& c : cases) {
        std::vector<KvelObj::Point> points;
        // The points zigzag while drifting: (0, 0), (1000, 713), (2000, 26), (3000, 739).
        // Neighbours never coincide, so no segment has zero length, including the closing one.
        for (size_t i = 0; i < c.points; ++i)
            points.push_back({static_cast<int32_t>(i * 1000), static_cast<int32_t>((i % 2) * 700 + i * 13)});
        Path path(PathTestOutline(points, c.closed));
        PathCommon common;
        common.Accumulate(path);
        // Adds the point count to failure messages, since the cases share the same expectations.
        SCOPED_TRACE(c.points);
        EXPECT_EQ(common.GetOutlineCount(), 1);
        EXPECT_EQ(common.GetPointCount(), c.expectedPoints);
        EXPECT_TRUE(common.IsClosednessCommon());
        EXPECT_EQ(common.AreAllOpen(), !c.closed);
        EXPECT_EQ(common.IsClosed(), c.closed);
    }
}

TEST(PathCommonTest, AnOpenOutlineOfThreeSegments) {
    Path path(PathTestOutline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, false));
    PathCommon common;
    // A fresh PathCommon holds nothing; accumulating a path is what makes HasObjects true.
    EXPECT_FALSE(common.HasObjects());
    common.Accumulate(path);
    EXPECT_TRUE(common.HasObjects());
    EXPECT_EQ(common.GetOutlineCount(), 1);
    // Three segments joined end to end have two inner points and two ends, which makes four.
    EXPECT_EQ(common.GetPointCount(), 4);
    EXPECT_TRUE(common.IsClosednessCommon());
    EXPECT_TRUE(common.AreAllOpen());
}

TEST(PathCommonTest, AClosedAndAnOpenPathShareNoClosedness) {
    Path closed(PathTestSquare(0, 0, 100));
    Path open(PathTestOutline({{0, 0}, {1000, 0}, {1000, 1000}}, false));
    PathCommon common;
    common.Accumulate(closed);
    common.Accumulate(open);
    EXPECT_FALSE(common.IsClosednessCommon());
    EXPECT_EQ(common.GetOutlineCount(), 2);
    // The closed square gives 4 points for its 4 segments, the open outline 3 for its 2. Counts
    // add up across paths even where a property is not common.
    EXPECT_EQ(common.GetPointCount(), 4 + 3);
}

TEST(PathCommonTest, APathWithoutOutlines) {
    Path empty(static_cast<KvelObj::Outline*>(nullptr));
    PathCommon common;
    common.Accumulate(empty);
    // The path counts as an object although it adds no outlines or points.
    EXPECT_TRUE(common.HasObjects());
    EXPECT_EQ(common.GetOutlineCount(), 0);
    EXPECT_EQ(common.GetPointCount(), 0);
    // Both closedness states hold, so neither is common.
    EXPECT_FALSE(common.IsClosednessCommon());
    // With no outline there are no two orientations that could disagree.
    EXPECT_TRUE(common.IsOrientationCommon());
}

TEST(PathCommonTest, FillRulesAndOrientationsCompared) {
    // The two squares differ in position alone, which must not affect the comparison.
    Path a(PathTestSquare(0, 0, 100)), b(PathTestSquare(500, 0, 100));
    Path reversed(PathTestSquare(0, 0, 100, true));
    // Checked first because the later expectations would mean nothing if both squares had the same
    // orientation.
    ASSERT_NE((*a.OutlinesBegin())->GetOrientation(), (*reversed.OutlinesBegin())->GetOrientation());
    // One path holding both orientations. A single Accumulate of it is enough to clear the common
    // orientation.
    auto* mixedCompound = new KvelObj::Compound(PathTestSquare(0, 0, 100));
    mixedCompound->Append(PathTestSquare(500, 0, 100, true));
    Path mixed(mixedCompound);

    PathCommon same;
    same.Accumulate(a);
    same.Accumulate(b);
    EXPECT_TRUE(same.IsFillRuleCommon());
    // No fill rule was set on either path, so this is the default of a new path.
    EXPECT_EQ(same.GetFillRule(), Fillable::kEvenOdd);
    EXPECT_TRUE(same.IsOrientationCommon());
    EXPECT_EQ(same.GetOrientation(), (*a.OutlinesBegin())->GetOrientation());

    PathCommon turned;
    turned.Accumulate(a);
    turned.Accumulate(reversed);
    EXPECT_FALSE(turned.IsOrientationCommon());

    PathCommon withMixed;
    withMixed.Accumulate(mixed);
    EXPECT_FALSE(withMixed.IsOrientationCommon());

    // Changed after the earlier sets were checked, because those rely on a and b having the same
    // rule.
    b.SetFillRule(Fillable::kNonZero);
    PathCommon rules;
    rules.Accumulate(a);
    rules.Accumulate(b);
    EXPECT_FALSE(rules.IsFillRuleCommon());
    // Once cleared, a flag stays cleared.
    rules.Accumulate(a);
    EXPECT_FALSE(rules.IsFillRuleCommon());
    // Path a was accumulated twice and b once. Repeated paths are not recognised as duplicates, so
    // the count is 3.
    EXPECT_EQ(rules.GetOutlineCount(), 3);

    // Other objects are not paths.
    Group group;
    PathCommon none;
    none.Accumulate(group);
    EXPECT_FALSE(none.HasObjects());

    // A set without paths still has a name. The expected text is looked up rather than spelled
    // out, so the test holds in any language, and the last check rules out that both are equal
    // just because they are empty.
    KvelSys::Core::uni16string name, expected;
    none.GetName(name);
    LocalizeDoc(expected, kPathTypeCode, 0x436F6D6D, "PATH");
    EXPECT_EQ(name, expected);
    EXPECT_FALSE(name.empty());
}
