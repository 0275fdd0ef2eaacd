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
    return AddSelectionSquare(content, group, distance, -5000, 10000);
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
    Path* second = SquareAtDistance(content, nullptr, 80);
    {
        OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, {0, 0}, 200);
        EXPECT_EQ(finder.GetBestDistance(), 100);
        EXPECT_EQ(finder.GetCandidates(), (std::vector<Selectable*>{first, second}));
    }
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
        std::vector<Group*> groups{nullptr};
        for (int made = 0; made < 1000;) {
            Group* parent = groups[static_cast<size_t>(uniform(0, static_cast<int32_t>(groups.size()) - 1))];
            if (uniform(0, 9) < 2) {
                Group* group = AddSelectionGroup(content, parent);
                if (uniform(0, 9) == 0) group->SetLocked(true);
                groups.push_back(group);
                continue;
            }
            Path* path = AddSelectionPath(
                content, parent,
                {{{uniform(0, 100000), uniform(0, 100000)}, {uniform(0, 100000), uniform(0, 100000)},
                  {uniform(0, 100000), uniform(0, 100000)}}});
            if (uniform(0, 9) == 0) path->SetHidden(true);
            if (uniform(0, 9) == 0) path->SetClippingPath(true);
            ++made;
        }
        const std::vector<Selectable*> leaves = ReachableLeaves(content, SelectionAcceptsVisibleUnlocked);
        const int32_t tolerance = 3000;
        for (int p = 0; p < 300; ++p) {
            const KvelObj::Point point(uniform(0, 100000), uniform(0, 100000));
            const NearestOutlineScan scan = ScanNearestOutline(leaves, point, tolerance);
            OutlineFinder finder(content, SelectionAcceptsVisibleUnlocked, point, tolerance);
            EXPECT_EQ(finder.GetCandidates(), scan.candidates) << seed << " " << p;
            EXPECT_EQ(finder.GetBestDistance(), scan.best) << seed << " " << p;
            Selectable* expected = scan.result;
            EXPECT_EQ(finder.GetResult(), expected) << seed << " " << p;
        }
    }
}
