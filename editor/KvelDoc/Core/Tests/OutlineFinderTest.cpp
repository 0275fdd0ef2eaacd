// Clicks with a tolerance: the leaf whose outline passes nearest, the band
// of near candidates, the preference for one whose area holds the point
// over a clipping path, filtered subtrees skipped; then seeded contents
// against a scan of every leaf's outline distances in paint order.
#include <gtest/gtest.h>


#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "ContentClasses.h"
#include "OutlineFinder.h"
#include "SelectionTestShapes.h"
#include "Segments.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace outline_finder_test {

// A square whose left edge lies at the distance to the right of the point
// (0, 0); its other edges are farther than the tolerances used here.
Path* SquareAtDistance(Content& content, Group* group, int32_t distance) {
    // With a distance of 30 the left edge runs from (30, -5000) to (30, 5000), so the outline's
    // nearest point to (0, 0) is (30, 0) and the point lies outside the area.
    return AddSelectionSquare(content, group, distance, -5000, 10000);
}

// Whether a flattened transformed outline covers the point.
bool CoveredByAnOutline(Selectable& object, const KvelObj::Point& point) {
    // Each outline is tested on its own and the first that covers the point decides, so a point in
    // a hole counts as covered too. The arguments 4 and 1.0 match those of the scan's boxes and
    // distances below, which keeps all three on the same geometry.
    for (auto compound = object.CompoundsBegin(4, 1.0), end = object.CompoundsEnd(4, 1.0); compound != end; ++compound)
        for (const KvelObj::Outline* outline : **compound)
            if (RingCovers(FlattenedRing(outline), point)) return true;
    return false;
}

}  // namespace outline_finder_test

using namespace outline_finder_test;

TEST(OutlineFinderTest, APathWithinTheToleranceIsFoundFromOutsideItsArea) {
    Content content;
    Path* path = SquareAtDistance(content, nullptr, 30);
    OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 50);
    EXPECT_EQ(finder.GetResult(), path);
    EXPECT_EQ(finder.GetBestDistance(), 30);
}

TEST(OutlineFinderTest, OfTwoNearPathsHoldingThePointTheLaterWins) {
    Content content;
    // The right and top edges lie at -1000 + 1030 = 30, those of the later square at 32. Since 32
    // is neither under 0.7 x 30 = 21 nor over 1.5 x 30 = 45, it joins the first candidate instead
    // of replacing or missing it.
    AddSelectionSquare(content, nullptr, -1000, -1000, 1030);
    Path* later = AddSelectionSquare(content, nullptr, -1000, -1000, 1032);
    OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 50);
    EXPECT_EQ(finder.GetCandidates().size(), 2u);
    EXPECT_EQ(finder.GetResult(), later);
}

TEST(OutlineFinderTest, APlainPathOutsideBeatsALaterClippingPathHoldingThePoint) {
    Content content;
    Group* group = AddSelectionGroup(content, nullptr);
    Path* plain = SquareAtDistance(content, group, 30);
    // Its edges at 32 put it in the band of the plain path at 30. It is painted later and holds
    // the point, so only its being a clipping path can make it lose.
    Path* clip = AddSelectionSquare(content, group, -1000, -1000, 1032);
    clip->SetClippingPath(true);
    OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 50);
    EXPECT_EQ(finder.GetCandidates(), (std::vector<Selectable*>{plain, clip}));
    EXPECT_EQ(finder.GetResult(), plain);
    // Alone, a clipping path holding the point is still found.
    Content alone;
    Path* only = AddSelectionSquare(alone, nullptr, -1000, -1000, 1032);
    only->SetClippingPath(true);
    EXPECT_EQ(OutlineFinder(alone, SelectionAcceptsVisibleUnlocked, {0, 0}, 50).GetResult(), only);
}

TEST(OutlineFinderTest, TheBandKeepsNearCandidatesAndAMuchNearerOneStartsAnew) {
    Content content;
    Path* first = SquareAtDistance(content, nullptr, 100);
    {
        OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 200);
        EXPECT_EQ(finder.GetBestDistance(), 100);
        EXPECT_EQ(finder.GetCandidates(), (std::vector<Selectable*>{first}));
    }
    // 80 is not under 0.7 x 100 = 70, so the square joins the band and the best distance stays at
    // 100, although this one is nearer.
    Path* second = SquareAtDistance(content, nullptr, 80);
    {
        OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 200);
        EXPECT_EQ(finder.GetBestDistance(), 100);
        EXPECT_EQ(finder.GetCandidates(), (std::vector<Selectable*>{first, second}));
    }
    // 60 is under 70, so the list starts anew. This also shows that the best had stayed at 100:
    // measured against 80 the limit would be 56, and the third square would merely have joined.
    Path* third = SquareAtDistance(content, nullptr, 60);
    OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 200);
    EXPECT_EQ(finder.GetBestDistance(), 60);
    EXPECT_EQ(finder.GetCandidates(), (std::vector<Selectable*>{third}));
    EXPECT_EQ(finder.GetResult(), third);
}

TEST(OutlineFinderTest, NothingWithinTheToleranceFindsNothing) {
    Content content;
    SquareAtDistance(content, nullptr, 120);
    EXPECT_EQ(OutlineFinder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 100).GetResult(), nullptr);
    // Inside a large square no outline is near: measured at the largest
    // distance, which one and a half times the starting best still admits.
    Content large;
    AddSelectionSquare(large, nullptr, -50000, -50000, 100000);
    OutlineFinder finder(large, SelectionAcceptsVisibleUnlocked, {0, 0}, 100);
    EXPECT_EQ(finder.GetResult(), nullptr);
    EXPECT_EQ(finder.GetBestDistance(), INT32_MAX);
    EXPECT_EQ(finder.GetCandidates().size(), 1u);
}

// Either square at 5 would start the list anew if it were reached, as 5 is under 0.7 x 40 = 28.
// The path at 40 therefore stays the sole candidate only if both groups are passed over.
TEST(OutlineFinderTest, HiddenAndLockedGroupsAreSkippedWithEverythingInside) {
    Content content;
    Path* far = SquareAtDistance(content, nullptr, 40);
    Group* hidden = AddSelectionGroup(content, nullptr);
    hidden->SetHidden(true);
    SquareAtDistance(content, hidden, 5);
    Group* locked = AddSelectionGroup(content, nullptr);
    locked->SetLocked(true);
    SquareAtDistance(content, locked, 5);
    OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 50);
    EXPECT_EQ(finder.GetResult(), far);
    EXPECT_EQ(finder.GetCandidates(), (std::vector<Selectable*>{far}));
}

TEST(OutlineFinderTest, SeededContentsMatchAScanOfOutlineDistances) {
    for (uint32_t seed : {11u, 2024u}) {
        Content content;
        SelectionRandom random(seed);
        const auto uniform = [&random](int32_t low, int32_t high) { return random.Uniform(low, high); };
        // The null entry stands for the top level of the content, so paths and groups can land
        // there as well as inside any group made so far, to any depth.
        std::vector<Group*> groups{nullptr};
        // Only paths are counted. A round that makes a group continues without raising the count,
        // so each content ends with exactly 1000 paths.
        for (int made = 0; made < 1000;) {
            Group* parent = groups[static_cast<size_t>(uniform(0, static_cast<int32_t>(groups.size()) - 1))];
            if (uniform(0, 9) < 2) {
                Group* group = AddSelectionGroup(content, parent);
                if (uniform(0, 9) == 0) group->SetLocked(true);
                groups.push_back(group);
                continue;
            }
            // Braced lists are evaluated from left to right, so the coordinates are drawn in a
            // fixed order and a seed keeps giving the same triangles.
            Path* path = AddSelectionPath(
                content, parent,
                {{{uniform(0, 100000), uniform(0, 100000)}, {uniform(0, 100000), uniform(0, 100000)},
                  {uniform(0, 100000), uniform(0, 100000)}}});
            if (uniform(0, 9) == 0) path->SetHidden(true);
            if (uniform(0, 9) == 0) path->SetClippingPath(true);
            ++made;
        }
        // The leaves the filter lets the search reach, in paint order.
        std::vector<Selectable*> leaves;
        std::vector<ContentObject*> pending;
        for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
            pending.push_back(*at);
        // The vector serves as a stack taken from its back, so the objects go in reversed. For A,
        // G(B, C), D the pops give A, G, B, C, D, which is paint order.
        std::reverse(pending.begin(), pending.end());
        while (!pending.empty()) {
            auto* object = static_cast<Selectable*>(pending.back());
            pending.pop_back();
            // A rejected object is dropped before its children are pushed, which leaves out its
            // whole subtree.
            if (!SelectionAcceptsVisibleUnlocked(*object)) continue;
            std::vector<ContentObject*> children;
            for (ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
                children.push_back(*at);
            // Groups that received no children end up here as well; the cast keeps them out, and
            // it is what allows the plain cast to Path further down.
            if (children.empty() && dynamic_cast<Path*>(object) != nullptr) leaves.push_back(object);
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
        const int32_t tolerance = 3000;
        for (int p = 0; p < 300; ++p) {
            const KvelObj::Point point(uniform(0, 100000), uniform(0, 100000));
            // Distances of every measured outline, in paint order.
            std::vector<std::pair<Selectable*, int32_t>> measured;
            for (Selectable* leaf : leaves) {
                const KvelObj::Rectangle box = leaf->GetBoundingBox(4, 1.0);
                // The widened box includes its left and bottom limits but not its right and top
                // ones: a box from 5000 to 9000 admits x from 2000 to 11999. The exact limits
                // matter, because a leaf measured as too far still enters the candidates while no
                // near one has been met.
                if (!(static_cast<int64_t>(box.x) - tolerance <= point.x && point.x < box.Right() + tolerance &&
                      static_cast<int64_t>(box.y) - tolerance <= point.y && point.y < box.Top() + tolerance))
                    continue;
                for (auto at = leaf->CompoundsBegin(4, 1.0), end = leaf->CompoundsEnd(4, 1.0); at != end; ++at)
                    for (const KvelObj::Outline* outline : **at)
                        measured.push_back({leaf, KvelObj::DistanceToPolyline(
                                                            KvelObj::PointIterator::begin(outline, 1.0),
                                                            KvelObj::PointIterator::end(outline), point, tolerance)});
            }
            // 64 bits are needed because the starting value is multiplied by 15 below, which
            // overflows 32 bits.
            int64_t best = INT32_MAX;
            std::vector<Selectable*> candidates;
            for (const auto& m : measured) {
                // In tenths, exactly: d < 0.7 best and d <= 1.5 best.
                if (10 * static_cast<int64_t>(m.second) < 7 * best) {
                    candidates.assign(1, m.first);
                    best = m.second;
                } else if (10 * static_cast<int64_t>(m.second) <= 15 * best) {
                    candidates.push_back(m.first);
                }
            }
            OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, point, tolerance);
            EXPECT_EQ(finder.GetCandidates(), candidates) << seed << " " << p;
            EXPECT_EQ(finder.GetBestDistance(), best) << seed << " " << p;
            Selectable* expected = nullptr;
            // The comparison is strict: a best distance of exactly 3000 yields no result, though
            // its candidates are still listed.
            if (!candidates.empty() && best < tolerance) {
                expected = candidates.back();
                Selectable* outside = nullptr;
                Selectable* clipping = nullptr;
                bool stopped = false;
                // The walk goes from the last painted candidate to the first. A single candidate
                // skips it and is taken whether or not it holds the point.
                for (size_t k = candidates.size(); candidates.size() > 1 && k-- > 0;) {
                    const bool inside = CoveredByAnOutline(*candidates[k], point);
                    const bool clip = static_cast<Path*>(candidates[k])->IsClippingPath();
                    if (inside && !clip) {
                        expected = candidates[k];
                        stopped = true;
                        break;
                    }
                    // The null checks keep the first one met on this backward walk, so the topmost
                    // of each sort is remembered.
                    if (inside && clipping == nullptr) clipping = candidates[k];
                    if (!inside && !clip && outside == nullptr) outside = candidates[k];
                }
                // No plain path holds the point here. A plain one outside comes first, then a
                // clipping path holding it; if neither exists, the candidates are all clipping
                // paths that do not hold the point, and the last painted is taken.
                if (!stopped && candidates.size() > 1) expected = outside ? outside : clipping ? clipping : candidates.back();
            }
            EXPECT_EQ(finder.GetResult(), expected) << seed << " " << p;
        }
    }
}
