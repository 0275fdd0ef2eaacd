// Marquee selection: the box pass and the outline pass, inclusive bounds,
// the outlines handed back, the filter and the modes, groups tested whole
// and member by member, text left to the box pass; then seeded contents
// against a scan of every object's boxes and transformed outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ContentClasses.h"
#include "SelectInsideRectangle.h"
#include "SelectionTestShapes.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace select_inside_rectangle_test {

// Passing 1 asks for the source outlines, where the seeded test passes 4 for the transformed ones.
// The order is kept, because that test pairs the two lists by position.
std::vector<KvelObj::Outline*> SourceOutlines(Selectable& object) {
    std::vector<KvelObj::Outline*> out;
    for (auto at = object.CompoundsBegin(1, 1.0), end = object.CompoundsEnd(1, 1.0); at != end; ++at)
        for (KvelObj::Outline* outline : **at) out.push_back(outline);
    return out;
}

// Accepts every object, so a test built on it sees only the effect of region and mode.
std::vector<KvelObj::Outline*> OutlinePass(Content& content, const KvelObj::Rectangle& region,
                                           SelectionMode::Type mode = SelectionMode::Replace) {
    return RunSelectObjectIfOutlineInside(content, True<Selectable>(), region, mode, 1.0);
}

void BoxPass(Content& content, const KvelObj::Rectangle& region, SelectionMode::Type mode = SelectionMode::Replace) {
    SelectBoxesInside(content, True<Selectable>(), region, mode);
}

}  // namespace select_inside_rectangle_test

using namespace select_inside_rectangle_test;

// The square's box equals the first region exactly, so all four comparisons must allow equality.
TEST(SelectInsideRectangleTest, ABoxTouchingTheEdgesFromInsideIsInside) {
    Content content;
    Path* path = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    BoxPass(content, KvelObj::Rectangle(0, 0, 1000, 1000));
    EXPECT_TRUE(path->IsSelected());
    EXPECT_EQ(OutlinePass(content, KvelObj::Rectangle(0, 0, 1000, 1000)), SourceOutlines(*path));
    EXPECT_TRUE(path->IsSelected());
    // Each region misses the square by one unit on a single side: the first starts at x = 1, the
    // second ends at x = 999, and the other two do the same in y.
    for (const KvelObj::Rectangle& region : {KvelObj::Rectangle(1, 0, 1000, 1000), KvelObj::Rectangle(0, 0, 999, 1000),
                                             KvelObj::Rectangle(0, 1, 1000, 1000), KvelObj::Rectangle(0, 0, 1000, 999)}) {
        BoxPass(content, region);
        EXPECT_FALSE(path->IsSelected());
        EXPECT_TRUE(OutlinePass(content, region).empty());
        EXPECT_FALSE(path->IsSelected());
    }
    // Each pass adds one selection entry even when the flag stays the same: two passes on the full
    // region plus two on each of the four smaller ones make 10.
    EXPECT_EQ(path->GetSelectionDepth(), 10u);
}

// After the move the squares span 100 to 1100 and 5100 to 6100 in x. The box of the whole path
// therefore leaves the region, which ends at 2000, while the first outline alone fits.
TEST(SelectInsideRectangleTest, OneOfTwoOutlinesInsideSelectsByOutlineOnlyAndReturnsThatSourceOutline) {
    Content content;
    Path* path = AddSelectionPath(content, nullptr, {SelectionSquare(0, 0, 1000), SelectionSquare(5000, 0, 1000)});
    // Moved, so that the source outlines are not the transformed ones.
    path->SetTransformation(KvelObj::Transformation::Translation(100, 100), Transformable::kEverything);
    const KvelObj::Rectangle region(0, 0, 2000, 2000);
    BoxPass(content, region);
    EXPECT_FALSE(path->IsSelected());
    const std::vector<KvelObj::Outline*> found = OutlinePass(content, region);
    EXPECT_TRUE(path->IsSelected());
    ASSERT_EQ(found.size(), 1u);
    // Compares pointers, not shapes: the pass must hand back the path's own source outline and not
    // a moved copy of it.
    EXPECT_EQ(found.front(), SourceOutlines(*path).front());
}

// The path lies well inside the region, so only the filter can keep it from being hit. The depth
// counts every step: 1 after the first push, 2 and 3 after the Xor passes, 4 after the Replace box
// pass, 5 after the second push and 6 after the last pass. A refused object thus still gets an
// entry, holding its old flag in Xor and false in Replace.
TEST(SelectInsideRectangleTest, AnObjectFailingTheFilterIsDeselectedInReplaceAndKeptInXor) {
    Content content;
    Path* path = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    path->SetLocked(true);
    path->PushSelection(true);
    const KvelObj::Rectangle region(-10, -10, 5000, 5000);
    SelectBoxesInside(content, SelectionAcceptsUnlocked, region, SelectionMode::Xor);
    EXPECT_TRUE(path->IsSelected());
    EXPECT_EQ(path->GetSelectionDepth(), 2u);
    RunSelectObjectIfOutlineInside(content, SelectionAcceptsUnlocked, region, SelectionMode::Xor, 1.0);
    EXPECT_TRUE(path->IsSelected());
    EXPECT_EQ(path->GetSelectionDepth(), 3u);
    SelectBoxesInside(content, SelectionAcceptsUnlocked, region, SelectionMode::Replace);
    EXPECT_FALSE(path->IsSelected());
    EXPECT_EQ(path->GetSelectionDepth(), 4u);
    path->PushSelection(true);
    EXPECT_TRUE(RunSelectObjectIfOutlineInside(content, SelectionAcceptsUnlocked, region, SelectionMode::Replace, 1.0).empty());
    EXPECT_FALSE(path->IsSelected());
    EXPECT_EQ(path->GetSelectionDepth(), 6u);
}

TEST(SelectInsideRectangleTest, XorTogglesWhatLiesInside) {
    Content content;
    Path* inside = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    Path* outside = AddSelectionSquare(content, nullptr, 9000, 0, 1000);
    inside->PushSelection(true);
    outside->PushSelection(true);
    // Both paths start selected, so the first pass clears the inner one and the second sets it
    // again, while the outer one keeps its flag throughout.
    BoxPass(content, KvelObj::Rectangle(0, 0, 2000, 2000), SelectionMode::Xor);
    EXPECT_FALSE(inside->IsSelected());
    EXPECT_TRUE(outside->IsSelected());
    OutlinePass(content, KvelObj::Rectangle(0, 0, 2000, 2000), SelectionMode::Xor);
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_TRUE(outside->IsSelected());
}

TEST(SelectInsideRectangleTest, AGroupIsTestedWholeAndItsMembersOneByOne) {
    Content content;
    Layer* layer = AddSelectionGroup<Layer>(content, nullptr);
    Group* group = AddSelectionGroup(content, layer);
    Path* in = AddSelectionSquare(content, group, 0, 0, 1000);
    Path* out = AddSelectionSquare(content, group, 9000, 0, 1000);
    // The same checks run for the box pass and then for the outline pass. The second round starts
    // with all four objects selected, so it also shows that Replace clears the group, the layer
    // and the outer path.
    for (int pass = 0; pass < 2; ++pass) {
        // Holds the first square only. The group's box reaches x = 10000, so neither the group nor
        // the layer around it may be selected through one member.
        const KvelObj::Rectangle part(0, 0, 2000, 2000);
        if (pass == 0)
            BoxPass(content, part);
        else
            EXPECT_EQ(OutlinePass(content, part), SourceOutlines(*in));
        EXPECT_TRUE(in->IsSelected());
        EXPECT_FALSE(out->IsSelected());
        EXPECT_FALSE(group->IsSelected());
        EXPECT_FALSE(layer->IsSelected());
        // Ends at x = 10000, exactly where the second square ends, so the group fits by the
        // inclusive bound.
        const KvelObj::Rectangle all(0, 0, 10000, 2000);
        if (pass == 0)
            BoxPass(content, all);
        else
            EXPECT_EQ(OutlinePass(content, all).size(), 2u);
        // The outline pass returned just the two paths' outlines, yet the group and the layer are
        // selected too, since their boxes lie inside.
        for (Selectable* object : std::vector<Selectable*>{layer, group, in, out}) EXPECT_TRUE(object->IsSelected());
    }
}

// The text lies inside the region, so its geometry is no reason to skip it. A depth of 0 after the
// outline pass means that no entry was added at all, unlike an object refused by the filter, which
// does get one.
TEST(SelectInsideRectangleTest, TextIsLeftAloneByTheOutlinePassAndTestedByTheBoxPass) {
    Content content;
    auto* text = new Text;
    content.AddObject(text);
    text->AddSourceGeometry(SelectionPolygons({SelectionSquare(0, 0, 1000)}));
    const KvelObj::Rectangle region(0, 0, 2000, 2000);
    EXPECT_TRUE(OutlinePass(content, region).empty());
    EXPECT_FALSE(text->IsSelected());
    EXPECT_EQ(text->GetSelectionDepth(), 0u);
    BoxPass(content, region);
    EXPECT_TRUE(text->IsSelected());
    EXPECT_EQ(text->GetSelectionDepth(), 1u);
}

TEST(SelectInsideRectangleTest, AnotherModeChangesNoFlagButStillReturnsTheOutlines) {
    Content content;
    Path* path = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    // A value that is neither Replace nor Xor. Finding outlines does not depend on the mode, but
    // with this one no selection entry is added, so the depth stays 0.
    const auto other = static_cast<SelectionMode::Type>(2);
    EXPECT_EQ(OutlinePass(content, KvelObj::Rectangle(0, 0, 2000, 2000), other), SourceOutlines(*path));
    BoxPass(content, KvelObj::Rectangle(0, 0, 2000, 2000), other);
    EXPECT_FALSE(path->IsSelected());
    EXPECT_EQ(path->GetSelectionDepth(), 0u);
}

// The path lies inside the region, so a pass that added its entry before calling the filter would
// leave a depth of 1.
TEST(SelectInsideRectangleTest, AnEmptyFilterRaisesBeforeAnythingChanges) {
    Content content;
    Path* path = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    const KvelObj::Rectangle region(0, 0, 2000, 2000);
    EXPECT_THROW(SelectBoxesInside(content, SelectionPredicate(), region, SelectionMode::Replace),
                 boost::bad_function_call);
    EXPECT_THROW(RunSelectObjectIfOutlineInside(content, SelectionPredicate(), region, SelectionMode::Replace, 1.0),
                 boost::bad_function_call);
    EXPECT_EQ(path->GetSelectionDepth(), 0u);
}

// Compares both passes with a plain scan over all objects. The selection carries over from one
// region to the next, so Xor rounds start from a mixed state.
TEST(SelectInsideRectangleTest, SeededContentsMatchAScanOfBoxesAndOutlines) {
    for (uint32_t seed : {5u, 808u}) {
        Content content;
        SelectionRandom random(seed);
        const auto uniform = [&random](int32_t low, int32_t high) { return random.Uniform(low, high); };
        std::vector<Selectable*> objects;
        // The null entry stands for the top level. New groups join the list, so later objects can
        // be nested to any depth.
        std::vector<Group*> groups{nullptr};
        while (objects.size() < 2000) {
            Group* parent = groups[static_cast<size_t>(uniform(0, static_cast<int32_t>(groups.size()) - 1))];
            if (uniform(0, 9) < 2) {
                Group* group = AddSelectionGroup(content, parent);
                groups.push_back(group);
                objects.push_back(group);
                continue;
            }
            std::vector<Polygon> polygons;
            const int count = uniform(1, 3);
            for (int i = 0; i < count; ++i)
                polygons.push_back(SelectionSquare(uniform(0, 200000), uniform(0, 200000), uniform(10, 20000)));
            Path* path = AddSelectionPath(content, parent, polygons);
            if (uniform(0, 3) == 0)
                path->SetTransformation(KvelObj::Transformation(0.8, 0.6, -0.6, 0.8, uniform(0, 50000), 0),
                                        Transformable::kEverything);
            if (uniform(0, 9) == 0) path->SetLocked(true);
            objects.push_back(path);
        }
        for (int r = 0; r < 100; ++r) {
            KvelObj::Rectangle region(uniform(-1000, 200000), uniform(-1000, 200000), uniform(0, 120000),
                                      uniform(0, 120000));
            if (r == 0) region = KvelObj::Rectangle(-100000, -100000, 1000000, 1000000);
            // A region whose edges are an object's box edges.
            if (r % 10 == 1) region = objects[static_cast<size_t>(uniform(0, 1999))]->GetBoundingBox(4, 1.0);
            // The rule expected of both passes, with equality allowed on all four sides.
            const auto inside = [&region](const KvelObj::Rectangle& box) {
                return box.x >= region.x && box.y >= region.y && box.Right() <= region.Right() &&
                       box.Top() <= region.Top();
            };
            const auto mode = r % 2 == 0 ? SelectionMode::Replace : SelectionMode::Xor;
            std::vector<bool> was;
            for (Selectable* object : objects) was.push_back(object->IsSelected());
            SelectBoxesInside(content, SelectionAcceptsUnlocked, region, mode);
            for (size_t i = 0; i < objects.size(); ++i) {
                const bool hit = SelectionAcceptsUnlocked(*objects[i]) && inside(objects[i]->GetBoundingBox(4, 1.0));
                // In Xor a hit flips the earlier flag, so a selected object that is hit ends up
                // deselected; in Replace the hit alone decides.
                EXPECT_EQ(objects[i]->IsSelected(), mode == SelectionMode::Xor ? hit != was[i] : hit) << seed << " " << r;
                // The outline pass starts from what the box pass left, so its Xor expectation
                // needs this state and not the one before both passes.
                was[i] = objects[i]->IsSelected();
            }
            // The outline pass: each transformed outline's box, paired with
            // its source outline by position.
            std::vector<KvelObj::Outline*> expected;
            // Gets exactly one entry per object, in the order of `objects`, so the final loop can
            // use the same index for both.
            std::vector<bool> picked;
            for (Selectable* object : objects) {
                bool any = false;
                // A group is judged by its own box and adds no outlines; its members stand in
                // `objects` themselves and add theirs on their own turn.
                if (dynamic_cast<Group*>(object) != nullptr) {
                    any = SelectionAcceptsUnlocked(*object) && inside(object->GetBoundingBox(4, 1.0));
                } else if (SelectionAcceptsUnlocked(*object)) {
                    const std::vector<KvelObj::Outline*> sources = SourceOutlines(*object);
                    std::vector<KvelObj::Outline*> images;
                    for (auto at = object->CompoundsBegin(4, 1.0), end = object->CompoundsEnd(4, 1.0); at != end; ++at)
                        for (KvelObj::Outline* outline : **at) images.push_back(outline);
                    EXPECT_EQ(images.size(), sources.size());
                    // When the whole object fits, all its outlines count without a test of their
                    // own.
                    const bool whole = inside(object->GetBoundingBox(4, 1.0));
                    // Bounded by both sizes, so a mismatch is reported by the check above instead
                    // of reading past the end of the shorter list.
                    for (size_t k = 0; k < sources.size() && k < images.size(); ++k)
                        if (whole || inside(KvelObj::GetBoundingRectangle(images[k]))) {
                            any = true;
                            expected.push_back(sources[k]);
                        }
                }
                picked.push_back(any);
            }
            const std::vector<KvelObj::Outline*> found =
                RunSelectObjectIfOutlineInside(content, SelectionAcceptsUnlocked, region, mode, 1.0);
            // Sorting by address leaves the order of the returned outlines out of this comparison,
            // but a missing or repeated outline still shows.
            std::vector<KvelObj::Outline*> sortedFound = found, sortedExpected = expected;
            std::sort(sortedFound.begin(), sortedFound.end());
            std::sort(sortedExpected.begin(), sortedExpected.end());
            EXPECT_EQ(sortedFound, sortedExpected) << seed << " " << r;
            for (size_t i = 0; i < objects.size(); ++i)
                EXPECT_EQ(objects[i]->IsSelected(), mode == SelectionMode::Xor ? picked[i] != was[i] : picked[i])
                    << seed << " " << r << " " << i;
        }
    }
}
