// Clicks: what a point hits (half-open boxes, flags, holes), what each hit
// selects (atomic groups, clip wrappers, blended groups), the post-order
// selection walk, and the watcher's stepping through the hits with its
// lists put aside by selection changes, emptied when an object leaves and
// forgotten with the content.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "SelectionTestShapes.h"
#include "SelectionVisitor.h"
#include "SelectionWatcher.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace selection_watcher_test {

// Clicks through the shared watcher and returns a copy of the list it collected. The watcher is a
// singleton, so each call replaces the hits of the call before it, and a test that needs two
// results must keep the first.
std::vector<Selectable*> HitsAt(Content& content, int32_t x, int32_t y) {
    SelectionWatcher::Instance().CollectAt(&content, {x, y});
    return SelectionWatcher::Instance().GetHits();
}

// Posts a change notice without altering any selection. The flag 0x4 is what makes the watcher put
// its hit lists aside or bring them back; the rectangle plays no part in the checks here.
void PostSelectionChange(Content& content) {
    ContentChanges changes(&content);
    changes.Add(KvelObj::Rectangle(0, 0, 10, 10), WhatFlags(0x4u));
    ChangesNotifier::Instance().PostContentChanges(changes);
}

// Gives a group a transparency that counts as blending. A default-constructed Transparency does
// not, which is the contrast the wrapper test relies on.
std::shared_ptr<KvelBlend::Transparency> HalfOpaque() {
    return std::make_shared<KvelBlend::Transparency>(KvelBlend::BlendMode::Normal, 0.5f, 0.5f, false, false, false);
}

}  // namespace selection_watcher_test

using namespace selection_watcher_test;

TEST(SelectionWatcherTest, BoxesHoldTheirLeftAndBottomEdgesButNotTheirRightAndTopEdges) {
    Content content;
    // The square covers 0 to 1000 on both axes, so 0 and 999 are inside it while 1000 and -1 are
    // outside.
    Path* path = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    struct Case {
        int32_t x, y;
        bool hit;
    };
    // Rows vary one coordinate at a time and hold the other at 500, so a miss can be blamed on one
    // edge. The last two put the point at the limits of int32_t, where an edge test made by
    // subtraction could wrap round.
    const Case cases[] = {{0, 500, true},    {1000, 500, false}, {999, 500, true}, {500, 0, true},
                          {500, 1000, false}, {500, 999, true},  {-1, 500, false}, {500, -1, false},
                          {INT32_MAX, INT32_MAX, false}, {INT32_MIN, INT32_MIN, false}};
    for (const Case& c : cases) {
        const std::vector<Selectable*> hits = HitsAt(content, c.x, c.y);
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << c.x << "," << c.y;
        // EXPECT_EQ does not stop the test, so the list may still be empty here, and front() on an
        // empty vector is undefined.
        if (c.hit && !hits.empty()) {
            EXPECT_EQ(hits.front(), path);
        }
    }
}

TEST(SelectionWatcherTest, ClipsHiddenAndLockedObjectsAreNeverHitButTheirChildrenAre) {
    Content content;
    Group* group = AddSelectionGroup(content, nullptr);
    Path* clip = AddSelectionSquare(content, group, 0, 0, 1000);
    // Clip, hidden and locked each get a square of their own over the same point, so one empty
    // result covers the three flags. The group around them is not reported for itself either.
    clip->SetClippingPath(true);
    Path* hidden = AddSelectionSquare(content, group, 0, 0, 1000);
    hidden->SetHidden(true);
    Path* locked = AddSelectionSquare(content, group, 0, 0, 1000);
    locked->SetLocked(true);
    EXPECT_TRUE(HitsAt(content, 500, 500).empty());

    Group* shut = AddSelectionGroup(content, nullptr);
    // The flags sit on the group and not on its squares. They are not inherited for hit testing,
    // so both squares are still found.
    shut->SetHidden(true);
    shut->SetLocked(true);
    Path* first = AddSelectionSquare(content, shut, 0, 0, 1000);
    Path* second = AddSelectionSquare(content, shut, 0, 0, 1000);
    // The bottom object comes first, in the order the squares were added. The group holds two
    // objects, so neither hit climbs to it.
    EXPECT_EQ(HitsAt(content, 500, 500), (std::vector<Selectable*>{first, second}));
}

TEST(SelectionWatcherTest, APointInAHoleIsNotAHit) {
    Content content;
    // The outer outline spans 0 to 3000 and the inner one 1000 to 2000. A point counts as inside
    // when it lies in an odd number of outlines: (500, 1500) is in one and hits, (1500, 1500) is
    // in two and misses.
    Path* ring = AddSelectionPath(content, nullptr, {SelectionSquare(0, 0, 3000), SelectionSquare(1000, 1000, 1000)});
    EXPECT_TRUE(HitsAt(content, 1500, 1500).empty());
    EXPECT_EQ(HitsAt(content, 500, 1500), (std::vector<Selectable*>{ring}));
    // The hole's outline itself belongs to both outlines: counted twice.
    EXPECT_TRUE(HitsAt(content, 1000, 1500).empty());
    // The same rule asked of the object directly, without a click: (2500, 2500) is in the outer
    // outline alone, (1200, 1800) is in both.
    EXPECT_TRUE(PointInsideObject(*ring, {2500, 2500}));
    EXPECT_FALSE(PointInsideObject(*ring, {1200, 1800}));
}

TEST(SelectionWatcherTest, AClickClimbsThroughClipWrappersAndAtomicGroupsOnly) {
    Content content;
    // A path clipped by its wrapper, itself the only child of another.
    Group* outer = AddSelectionGroup(content, nullptr);
    Group* clipped = AddSelectionGroup(content, outer);
    // The clipping path does not count as a sibling. With it, the group still wraps a single
    // object, so the climb goes on through the group.
    AddSelectionSquare(content, clipped, 0, 0, 1000)->SetClippingPath(true);
    Path* inside = AddSelectionSquare(content, clipped, 0, 0, 1000);
    // The climb goes from the path to its clipped group and on to outer, which is at the top level
    // and ends it.
    EXPECT_EQ(ResolveSelectionTarget(*inside), outer);
    EXPECT_EQ(HitsAt(content, 500, 500), (std::vector<Selectable*>{outer}));

    // One of two paths in a plain group.
    Group* plain = AddSelectionGroup(content, nullptr);
    // A second square in the group is enough to stop the climb at once, since selecting the group
    // would take in more than the object clicked.
    Path* left = AddSelectionSquare(content, plain, 5000, 0, 1000);
    AddSelectionSquare(content, plain, 7000, 0, 1000);
    EXPECT_EQ(ResolveSelectionTarget(*left), left);

    // Anything inside an atomic group, however deep.
    Group* holder = AddSelectionGroup(content, nullptr);
    // This sibling keeps holder from being a wrapper. Without it the climb would go past the
    // atomic group and the expectations below would name holder.
    AddSelectionSquare(content, holder, 10000, 0, 1000);
    Group* atomic = AddSelectionGroup(content, holder);
    atomic->SetAtomic(true);
    Path* direct = AddSelectionSquare(content, atomic, 11000, 0, 1000);
    Group* wrapped = AddSelectionGroup(content, atomic);
    Path* wrappedPath = AddSelectionSquare(content, wrapped, 12000, 0, 1000);
    Group* pairInside = AddSelectionGroup(content, atomic);
    Path* pairPath = AddSelectionSquare(content, pairInside, 14000, 0, 1000);
    AddSelectionSquare(content, pairInside, 15000, 0, 1000);
    EXPECT_EQ(ResolveSelectionTarget(*direct), atomic);
    EXPECT_EQ(ResolveSelectionTarget(*wrappedPath), atomic);
    // x = 12500 lies in wrappedPath's span of 12000 to 13000 and in no other square, so the single
    // entry is the resolved target and not the path that was hit.
    EXPECT_EQ(HitsAt(content, 12500, 500), (std::vector<Selectable*>{atomic}));
    // One of two paths of a plain group inside the atomic group: still the
    // atomic group.
    EXPECT_EQ(ResolveSelectionTarget(*pairPath), atomic);
    // An atomic group climbs on through a wrapper of its own.
    Group* atomicWrapper = AddSelectionGroup(content, nullptr);
    // The atomic group is the one child of its parent here, so reaching it does not end the climb.
    // Compare holder above, where a sibling does.
    Group* innerAtomic = AddSelectionGroup(content, atomicWrapper);
    innerAtomic->SetAtomic(true);
    Path* a1 = AddSelectionSquare(content, innerAtomic, 30000, 0, 1000);
    AddSelectionSquare(content, innerAtomic, 32000, 0, 1000);
    EXPECT_EQ(ResolveSelectionTarget(*a1), atomicWrapper);

    // A top-level object is its own target.
    Path* top = AddSelectionSquare(content, nullptr, 20000, 0, 1000);
    EXPECT_EQ(ResolveSelectionTarget(*top), top);
}

TEST(SelectionWatcherTest, AWrapperOfABlendedGroupStopsTheClimbAtThatGroup) {
    Content content;
    Group* wrapper = AddSelectionGroup(content, nullptr);
    // Path, blended and wrapper form a chain of only children, so nothing but the transparency can
    // stop the climb.
    Group* blended = AddSelectionGroup(content, wrapper);
    Path* path = AddSelectionSquare(content, blended, 0, 0, 1000);
    // No transparency, then a plain one: the wrapper.
    EXPECT_EQ(ResolveSelectionTarget(*path), wrapper);
    blended->SetTransparency(std::make_shared<KvelBlend::Transparency>());
    EXPECT_EQ(ResolveSelectionTarget(*path), wrapper);
    // Now the climb still leaves the path but ends one level lower, at the group that carries the
    // blending.
    blended->SetTransparency(HalfOpaque());
    EXPECT_EQ(ResolveSelectionTarget(*path), blended);
}

TEST(SelectionWatcherTest, TheSelectionWalkActsOnEveryAcceptedObjectAfterItsChildren) {
    Content content;
    Group* group = AddSelectionGroup(content, nullptr);
    Path* a = AddSelectionSquare(content, group, 0, 0, 10);
    Group* inner = AddSelectionGroup(content, group);
    Path* b = AddSelectionSquare(content, inner, 0, 0, 10);
    // Hidden and locked objects are set up on purpose: the walk must reach them although a click
    // would not.
    b->SetHidden(true);
    Path* c = AddSelectionSquare(content, inner, 0, 0, 10);
    c->SetLocked(true);
    Path* d = AddSelectionSquare(content, nullptr, 0, 0, 10);
    std::vector<Selectable*> order;
    // The visitor takes an action and a predicate. With one that accepts everything, the order
    // recorded is the bare walk: children in the order they were added, then their group, then the
    // next top-level object.
    SelectionVisitor all([&order](Selectable& object) { order.push_back(&object); }, True<Selectable>());
    content.Accept(all);
    EXPECT_EQ(order, (std::vector<Selectable*>{a, b, c, inner, group, d}));

    order.clear();
    // The predicate decides who gets the action and leaves the order alone, so inner still comes
    // before group once the paths are filtered out.
    SelectionVisitor groups([&order](Selectable& object) { order.push_back(&object); },
                            [](Selectable& object) { return dynamic_cast<Group*>(&object) != nullptr; });
    content.Accept(groups);
    EXPECT_EQ(order, (std::vector<Selectable*>{inner, group}));

    // An empty predicate is not read as "accept all". The walk calls it and the empty boost
    // function throws, so a visitor must be given a real one.
    SelectionVisitor empty([](Selectable&) {}, SelectionPredicate());
    EXPECT_THROW(content.Accept(empty), boost::bad_function_call);
}

TEST(SelectionWatcherTest, NothingUnderThePointLeavesTheIndexAtMinusOne) {
    Content content;
    AddSelectionSquare(content, nullptr, 0, 0, 1000);
    SelectionWatcher& watcher = SelectionWatcher::Instance();
    // A miss is reported twice over: a null return and an index of -1. The steps that follow must
    // refuse without moving that index, or a later step would start from a wrong place.
    EXPECT_EQ(watcher.CollectAt(&content, {5000, 5000}), nullptr);
    EXPECT_EQ(watcher.GetHitIndex(), -1);
    EXPECT_EQ(watcher.Lower(&content), nullptr);
    EXPECT_EQ(watcher.Higher(&content), nullptr);
    EXPECT_FALSE(watcher.CanGoLower(&content));
    EXPECT_FALSE(watcher.CanGoHigher(&content));
    EXPECT_EQ(watcher.GetHitIndex(), -1);
}

TEST(SelectionWatcherTest, StepsDownThroughThreeHitsAndStopsAtTheBottom) {
    Content content;
    Path* bottom = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    Path* middle = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    Path* topmost = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    SelectionWatcher& watcher = SelectionWatcher::Instance();
    // Collecting starts at the top. Hits are stored bottom first, so three of them give index 2
    // for the topmost.
    EXPECT_EQ(watcher.CollectAt(&content, {500, 500}), topmost);
    EXPECT_EQ(watcher.GetHitIndex(), 2);
    EXPECT_FALSE(watcher.CanGoHigher(&content));
    // A refused step returns null and leaves the index alone. The trace runs 2, then 1 and 0 by
    // Lower, a refused Lower that stays at 0, and Higher back to 1.
    EXPECT_EQ(watcher.Higher(&content), nullptr);
    EXPECT_TRUE(watcher.CanGoLower(&content));
    EXPECT_EQ(watcher.Lower(&content), middle);
    EXPECT_EQ(watcher.Lower(&content), bottom);
    EXPECT_EQ(watcher.Lower(&content), nullptr);
    EXPECT_EQ(watcher.GetHitIndex(), 0);
    EXPECT_TRUE(watcher.CanGoHigher(&content));
    EXPECT_EQ(watcher.Higher(&content), middle);
}

TEST(SelectionWatcherTest, AnotherContentGetsNothingAndChangesNothing) {
    Content content, other;
    AddSelectionSquare(content, nullptr, 0, 0, 1000);
    Path* middle = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    AddSelectionSquare(content, nullptr, 0, 0, 1000);
    SelectionWatcher& watcher = SelectionWatcher::Instance();
    watcher.CollectAt(&content, {500, 500});
    // The watcher compares the content passed in with the one it collected from and refuses all
    // four questions on a mismatch. A null content is a mismatch too.
    EXPECT_EQ(watcher.Lower(&other), nullptr);
    EXPECT_EQ(watcher.Higher(&other), nullptr);
    EXPECT_FALSE(watcher.CanGoLower(&other));
    EXPECT_FALSE(watcher.CanGoHigher(&other));
    EXPECT_FALSE(watcher.CanGoLower(nullptr));
    EXPECT_EQ(watcher.GetHitIndex(), 2);
    // A change of the other content does not move the lists either.
    PostSelectionChange(other);
    // Lower gives middle only if the index is still 2 and the list is still in place, so this
    // checks the refused steps and the foreign notice together.
    EXPECT_EQ(watcher.Lower(&content), middle);
}

TEST(SelectionWatcherTest, TwoSelectionChangesBringTheHitsBackAndASwapAfterEachKeepsThem) {
    Content content;
    Path* bottom = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    AddSelectionSquare(content, nullptr, 0, 0, 1000);
    SelectionWatcher& watcher = SelectionWatcher::Instance();
    // Two hits, index 1. From here on the test tracks whether this list is the live one or the one
    // put aside.
    watcher.CollectAt(&content, {500, 500});
    // One change swaps the live list with the empty one kept aside, so there is nothing to step
    // through. A second change swaps it back together with its index.
    PostSelectionChange(content);
    EXPECT_FALSE(watcher.CanGoLower(&content));
    EXPECT_EQ(watcher.Lower(&content), nullptr);
    PostSelectionChange(content);
    EXPECT_TRUE(watcher.CanGoLower(&content));
    // A stepping operation swaps right after its own change.
    PostSelectionChange(content);
    // The notice has already swapped once; this second swap undoes it. The list is live again at
    // index 1, so Lower reaches bottom at index 0.
    watcher.SwapHitLists();
    EXPECT_EQ(watcher.Lower(&content), bottom);
    // Inside a bracket the notice comes at its end; the swap was already made.
    {
        // In a bracket the order is reversed: the manual swap puts the list aside first, and the
        // delayed notice brings it back when the bracket closes. CanGoHigher is therefore false
        // inside and true after.
        ChangesBracket bracket;
        PostSelectionChange(content);
        watcher.SwapHitLists();
        EXPECT_FALSE(watcher.CanGoHigher(&content));
    }
    EXPECT_TRUE(watcher.CanGoHigher(&content));
    // Other kinds of change leave the lists alone.
    ContentChanges fill(&content);
    // The flag 0x40 does not include 0x4, so the notice must not swap. A swap here would make
    // CanGoHigher false.
    fill.Add(KvelObj::Rectangle(0, 0, 10, 10), WhatFlags(0x40u));
    ChangesNotifier::Instance().PostContentChanges(fill);
    EXPECT_TRUE(watcher.CanGoHigher(&content));
    // Clearing keeps the registration.
    watcher.Clear();
    // The index reads 0 after clearing, unlike the -1 left by a click that finds nothing, so an
    // index of 0 alone does not prove there is a hit.
    EXPECT_EQ(watcher.GetHitIndex(), 0);
    EXPECT_EQ(watcher.GetWatchedContent(), &content);
}

TEST(SelectionWatcherTest, TwoTargetsOfOneObjectAreListedTwice) {
    Content content;
    Group* atomic = AddSelectionGroup(content, nullptr);
    atomic->SetAtomic(true);
    // Both squares lie under the point and each resolves to the same group. Targets are not
    // merged, so the list has one entry per path hit.
    AddSelectionSquare(content, atomic, 0, 0, 1000);
    AddSelectionSquare(content, atomic, 0, 0, 1000);
    EXPECT_EQ(HitsAt(content, 500, 500), (std::vector<Selectable*>{atomic, atomic}));
}

TEST(SelectionWatcherTest, ADeletedHitIsNeverHandedOutAfterTheListsComeBack) {
    Content content;
    AddSelectionSquare(content, nullptr, 0, 0, 1000);
    AddSelectionSquare(content, nullptr, 0, 0, 1000);
    AddSelectionSquare(content, nullptr, 0, 0, 1000);
    SelectionWatcher& watcher = SelectionWatcher::Instance();
    Selectable* topmost = watcher.CollectAt(&content, {500, 500});
    ASSERT_NE(topmost, nullptr);
    topmost->Delete();
    // These two changes would put a surviving list aside and bring it back, which is how a deleted
    // object could be handed out again.
    PostSelectionChange(content);
    PostSelectionChange(content);
    // With the lists emptied, neither loop runs. Were anything left, each object handed out would
    // have to be the one the content still finds under that ID.
    for (Selectable* step = watcher.Lower(&content); step != nullptr; step = watcher.Lower(&content))
        EXPECT_EQ(content.FindObject(step->GetID()), step);
    for (Selectable* step = watcher.Higher(&content); step != nullptr; step = watcher.Higher(&content))
        EXPECT_EQ(content.FindObject(step->GetID()), step);
    // Walking up last would leave a surviving list at its top with hits below it, so false here
    // shows that the list is gone.
    EXPECT_FALSE(watcher.CanGoLower(&content));
    // An object taken out without deleting it empties the lists as well.
    Path* kept = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    EXPECT_EQ(watcher.CollectAt(&content, {500, 500}), kept);
    // Remove hands the object to the caller, hence the unique_ptr. Two squares remain under the
    // point, yet the whole list is dropped and not just this entry.
    std::unique_ptr<ContentObject> taken(kept->Remove());
    EXPECT_FALSE(watcher.CanGoLower(&content));
    EXPECT_TRUE(watcher.GetHits().empty());
}

TEST(SelectionWatcherTest, ADestroyedContentStopsBeingWatched) {
    SelectionWatcher& watcher = SelectionWatcher::Instance();
    auto first = std::make_unique<Content>();
    AddSelectionSquare(*first, nullptr, 0, 0, 1000);
    AddSelectionSquare(*first, nullptr, 0, 0, 1000);
    watcher.CollectAt(first.get(), {500, 500});
    first.reset();
    // The watcher must let go of the pointer when the content dies. It tells contents apart by
    // address, and a stale one could match a new content.
    EXPECT_EQ(watcher.GetWatchedContent(), nullptr);
    EXPECT_TRUE(watcher.GetHits().empty());
    // A content made next, perhaps at the same address, is not the old one:
    // nothing to step through, and after a click one registration only.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Several rounds make it likelier that a new content lands on a freed address.
        auto next = std::make_unique<Content>();
        EXPECT_FALSE(watcher.CanGoLower(next.get()));
        AddSelectionSquare(*next, nullptr, 0, 0, 1000);
        AddSelectionSquare(*next, nullptr, 0, 0, 1000);
        watcher.CollectAt(next.get(), {500, 500});
        PostSelectionChange(*next);
        // One change must swap exactly once. If the watcher had registered twice, the two swaps
        // would cancel out and this would be true.
        EXPECT_FALSE(watcher.CanGoLower(next.get()));
        PostSelectionChange(*next);
        EXPECT_TRUE(watcher.CanGoLower(next.get()));
    }
    EXPECT_EQ(watcher.GetWatchedContent(), nullptr);
}
