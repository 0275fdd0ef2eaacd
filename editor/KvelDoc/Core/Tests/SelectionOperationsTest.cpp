// The public selection operations: one new flag and one history entry per
// object per operation, the default policy passing a selection down, the
// two modes, clicks that hit nothing, stepping through the hits, restoring
// and merging histories, the process-wide policy, and the one change notice
// each operation posts (also while an exception leaves it).
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "SelectionOperations.h"
#include "SelectionTestShapes.h"
#include "SelectionWatcher.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace selection_operations_test {

// Records the selection changes posted for one content.
class SelectionChangeRecorder : public ContentListener {
public:
    // Listens to this one content only. The tests declare the recorder after the content, so it is
    // destroyed first.
    explicit SelectionChangeRecorder(Content& content) {
        ChangesNotifier::Instance().RegisterContentListener(this, 0x4, IsContent(&content), 0);
    }
    void ContentChanged(Content*, const ContentChanges& changes) override {
        // Recorded before the throw below, so a notice is counted even when the listener fails on
        // it.
        areas.push_back(changes.GetArea());
        whats.push_back(changes.GetWhat().GetBits());
        if (throwing) throw std::runtime_error("listener");
    }
    std::vector<KvelObj::Rectangle> areas;
    std::vector<uint32_t> whats;
    bool throwing = false;
};

// Reads the flags in the order of the list given, so an expected vector has to be written in that
// same order.
std::vector<bool> FlagsOf(const std::vector<Selectable*>& objects) {
    std::vector<bool> flags;
    for (Selectable* object : objects) flags.push_back(object->IsSelected());
    return flags;
}

std::vector<uint16_t> DepthsOf(const std::vector<Selectable*>& objects) {
    std::vector<uint16_t> depths;
    for (Selectable* object : objects) depths.push_back(object->GetSelectionDepth());
    return depths;
}

const SelectionPolicy kDefaultPolicy = SelectDescendantsOfSelected;

// Outer group {a, inner group {b}}, then c; all 1000-unit squares apart.
struct NestedSelectionScene {
    // Has to stay the first member: members are initialized in the order they are declared, and
    // every initializer below adds to this content or to a group made before it.
    Content content;
    Group* outer = AddSelectionGroup(content, nullptr);
    Path* a = AddSelectionSquare(content, outer, 0, 0, 1000);
    Group* inner = AddSelectionGroup(content, outer);
    Path* b = AddSelectionSquare(content, inner, 2000, 0, 1000);
    Path* c = AddSelectionSquare(content, nullptr, 4000, 0, 1000);
    // Gives the order of all expected vectors for this scene: outer, a, inner, b, c.
    std::vector<Selectable*> All() const { return {outer, a, inner, b, c}; }
};

}  // namespace selection_operations_test

using namespace selection_operations_test;

TEST(SelectionOperationsTest, SelectObjectReplacesTheSelectionAndThePolicySelectsEverythingBelow) {
    NestedSelectionScene scene;
    SelectObject(scene.content, scene.c, SelectionMode::Replace, kDefaultPolicy);
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{false, false, false, false, true}));
    SelectObject(scene.content, scene.outer, SelectionMode::Replace, kDefaultPolicy);
    // Only outer was the target; a, inner and b come from the policy, which reaches b through
    // inner. Replace has dropped c.
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{true, true, true, true, false}));
    // Two operations give two entries on all five objects, whether or not their flags changed.
    EXPECT_EQ(DepthsOf(scene.All()), (std::vector<uint16_t>(5, 2)));
    // Without a policy only the object itself.
    SelectObject(scene.content, scene.inner, SelectionMode::Replace, [](Content&) {});
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{false, false, true, false, false}));
}

TEST(SelectionOperationsTest, AnXorClickOnASelectedPathDeselectsItAndEveryGroupAboveIt) {
    Content content;
    Group* outer = AddSelectionGroup(content, nullptr);
    Group* group = AddSelectionGroup(content, outer);
    Path* hit = AddSelectionSquare(content, group, 0, 0, 1000);
    // Keeps the click on the path itself. A group with a single child that is not blended passes a
    // click on to the group, as HitOracleTree::Resolve models it; a second child ends the climb.
    Path* other = AddSelectionSquare(content, group, 2000, 0, 1000);
    Path* beside = AddSelectionSquare(content, outer, 4000, 0, 1000);
    const std::vector<Selectable*> all{outer, group, hit, other, beside};
    SelectObject(content, outer, SelectionMode::Replace, kDefaultPolicy);
    SelectAtPoint(content, SelectionAcceptsVisibleUnlocked, {500, 500}, SelectionMode::Xor, kDefaultPolicy);
    // All five were selected before the click. The path goes off and takes group and outer with
    // it, while its neighbours other and beside keep their flags.
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{false, false, false, true, true}));
    // On a deselected path: it alone changes.
    SelectAtPoint(content, SelectionAcceptsVisibleUnlocked, {500, 500}, SelectionMode::Xor, kDefaultPolicy);
    // The groups stay deselected although all the paths below them are selected again: selection
    // is passed down by the policy, but not up.
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(DepthsOf(all), (std::vector<uint16_t>(5, 3)));
}

TEST(SelectionOperationsTest, AReplaceClickOnNothingOrOnAFilteredHitDeselectsAndEmptiesTheWatcher) {
    // The first pass clicks beside both paths. The second clicks where they lie on top of each
    // other, with a filter that refuses the upper one; the lower one must not be selected in its
    // place.
    for (int filtered = 0; filtered < 2; ++filtered) {
        Content content;
        Path* first = AddSelectionSquare(content, nullptr, 0, 0, 1000);
        Path* second = AddSelectionSquare(content, nullptr, 0, 0, 1000);
        // Both paths start selected, or the deselection checked below could not be seen.
        SelectAll(content, True<Selectable>(), kDefaultPolicy);
        const KvelObj::Point point = filtered != 0 ? KvelObj::Point(500, 500) : KvelObj::Point(5000, 5000);
        const SelectionFilter filter = [second](Selectable& object) { return &object != second; };
        SelectAtPoint(content, filter, point, SelectionMode::Replace, kDefaultPolicy);
        EXPECT_FALSE(first->IsSelected());
        EXPECT_FALSE(second->IsSelected());
        SelectionWatcher& watcher = SelectionWatcher::Instance();
        EXPECT_TRUE(watcher.GetHits().empty());
        // The watcher keeps two hit lists, and both have to be empty. The second swap puts them
        // back as they were, since the watcher is shared by the whole process.
        watcher.SwapHitLists();
        EXPECT_TRUE(watcher.GetHits().empty());
        watcher.SwapHitLists();
    }
}

TEST(SelectionOperationsTest, AnXorClickOnNothingKeepsEveryFlagHiddenAndLockedOnesIncluded) {
    Content content;
    Path* selected = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    Path* plain = AddSelectionSquare(content, nullptr, 2000, 0, 1000);
    Path* hidden = AddSelectionSquare(content, nullptr, 4000, 0, 1000);
    Path* locked = AddSelectionSquare(content, nullptr, 6000, 0, 1000);
    const std::vector<Selectable*> all{selected, plain, hidden, locked};
    // Sets the flags directly and before the objects are hidden or locked, so no filter has a say
    // in them. This is the first of the three entries counted below.
    ChangeSelection(content, [&](Selectable& object) { object.PushSelection(&object != plain); });
    hidden->SetHidden(true);
    locked->SetLocked(true);
    SelectAtPoint(content, SelectionAcceptsVisibleUnlocked, {9000, 9000}, SelectionMode::Xor, kDefaultPolicy);
    // The filter refuses the hidden and the locked path, so they count as misses, and a miss in
    // Xor mode keeps the earlier flag.
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{true, false, true, true}));
    SelectNearPoint(content, SelectionAcceptsVisibleUnlocked, {90000, 90000}, 100, SelectionMode::Xor, kDefaultPolicy);
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(DepthsOf(all), (std::vector<uint16_t>(4, 3)));
    // Deselecting all takes hidden and locked objects too.
    DeselectAll(content, SelectionAcceptsVisibleUnlocked, kDefaultPolicy);
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>(4, false)));
}

TEST(SelectionOperationsTest, SteppingHigherAndLowerWalksTheHitsOfTheLastClickOnly) {
    Content content;
    Path* bottom = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    Path* middle = AddSelectionSquare(content, nullptr, 100, 100, 1000);
    Path* top = AddSelectionSquare(content, nullptr, 200, 200, 1000);
    const std::vector<Selectable*> all{bottom, middle, top};
    // The three squares are shifted by 100 each, so (500, 500) lies in all of them. The hits stand
    // in paint order, and the click takes the last one, top.
    SelectAtPoint(content, SelectionAcceptsVisibleUnlocked, {500, 500}, SelectionMode::Replace, kDefaultPolicy);
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{false, false, true}));
    SelectHigher(content);
    // Already at the topmost hit, so the step does nothing and adds no entry: the depth is still 1
    // from the click.
    EXPECT_EQ(DepthsOf(all), (std::vector<uint16_t>(3, 1)));
    SelectLower(content);
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{false, true, false}));
    SelectLower(content);
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{true, false, false}));
    SelectLower(content);
    // The click and two steps down make three entries; the third step found nothing below bottom
    // and added none.
    EXPECT_EQ(DepthsOf(all), (std::vector<uint16_t>(3, 3)));
    SelectHigher(content);
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>{false, true, false}));
    // Another operation puts the hits aside: stepping then does nothing.
    SelectAll(content, SelectionAcceptsVisibleUnlocked, kDefaultPolicy);
    SelectHigher(content);
    SelectLower(content);
    EXPECT_EQ(FlagsOf(all), (std::vector<bool>(3, true)));
    // The step back up to middle was the fourth entry and SelectAll the fifth. The two steps after
    // it added nothing.
    EXPECT_EQ(DepthsOf(all), (std::vector<uint16_t>(3, 5)));
}

TEST(SelectionOperationsTest, ThirtyThreeRestorationsStepBackThirtyTwoOperationsThenClear) {
    Content content;
    std::vector<Selectable*> paths;
    for (int i = 0; i < 6; ++i) paths.push_back(AddSelectionSquare(content, nullptr, 2000 * i, 0, 1000));
    std::vector<std::vector<bool>> states;
    // One operation more than an object's history holds. The last state is the current one, the 32
    // entries hold states 0 to 31, and the empty state from before the first operation has been
    // pushed out.
    for (int op = 0; op < 33; ++op) {
        // The operations vary: each selects its own subset.
        if (op % 3 == 0)
            SelectObject(content, paths[static_cast<size_t>(op % 6)], SelectionMode::Replace, kDefaultPolicy);
        else if (op % 3 == 1)
            InvertSelection(content, SelectionAcceptsVisibleUnlocked, kDefaultPolicy);
        else
            SelectInRectangle(content, SelectionAcceptsVisibleUnlocked, KvelObj::Rectangle(0, 0, 2000 * (op % 6), 1000),
                              SelectionMode::Xor, kDefaultPolicy);
        states.push_back(FlagsOf(paths));
    }
    EXPECT_EQ(DepthsOf(paths), (std::vector<uint16_t>(6, 32)));
    for (int back = 1; back <= 32; ++back) {
        RestorePreviousSelection(content);
        // The first restoration gives states[31] and the thirty-second states[0], in which the
        // first path is selected.
        EXPECT_EQ(FlagsOf(paths), states[static_cast<size_t>(32 - back)]) << back;
    }
    // Nothing is saved any more. The flags are cleared and the depth stays at 0 instead of
    // wrapping around.
    RestorePreviousSelection(content);
    EXPECT_EQ(FlagsOf(paths), (std::vector<bool>(6, false)));
    EXPECT_EQ(DepthsOf(paths), (std::vector<uint16_t>(6, 0)));
}

TEST(SelectionOperationsTest, TheNoticeCoversTheOldAndNewSelectionAndIsEmptyForNothingSelected) {
    Content content;
    Path* left = AddSelectionSquare(content, nullptr, 0, 0, 1000);
    Path* right = AddSelectionSquare(content, nullptr, 5000, 2000, 1000);
    SelectionChangeRecorder recorder(content);
    // Nothing is selected before or after, yet a notice is posted, with an empty area.
    DeselectAll(content, True<Selectable>(), kDefaultPolicy);
    SelectObject(content, left, SelectionMode::Replace, kDefaultPolicy);
    SelectObject(content, right, SelectionMode::Replace, kDefaultPolicy);
    ASSERT_EQ(recorder.areas.size(), 3u);
    EXPECT_TRUE(recorder.areas[0].IsEmpty());
    EXPECT_EQ(recorder.areas[1], left->GetBoundingBox(16, 1.0));
    KvelObj::Rectangle both = left->GetBoundingBox(16, 1.0);
    both.Unite(right->GetBoundingBox(16, 1.0));
    // The area has to cover left as well, although it is no longer selected, because its
    // appearance changes too.
    EXPECT_EQ(recorder.areas[2], both);
    for (uint32_t what : recorder.whats) EXPECT_EQ(what, 0x4u);
    // The list is rebuilt after the notice.
    EXPECT_EQ(std::vector<Selectable*>(content.GetSelection().Begin(), content.GetSelection().End()),
              std::vector<Selectable*>{right});
}

TEST(SelectionOperationsTest, AModeOtherThanReplaceOrXorChangesNoFlagAndAddsNoEntry) {
    NestedSelectionScene scene;
    SelectObject(scene.content, scene.a, SelectionMode::Replace, kDefaultPolicy);
    const auto other = static_cast<SelectionMode::Type>(2);
    SelectTarget(scene.content, scene.c, other);
    // The policy does nothing, so a flag that changed here could only come from the mode.
    SelectObject(scene.content, scene.c, other, [](Content&) {});
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(DepthsOf(scene.All()), (std::vector<uint16_t>(5, 1)));
}

TEST(SelectionOperationsTest, MergingKeepsBothSelectionsOneEntryDeepAndAnEmptyHistoryKeepsItsFlag) {
    NestedSelectionScene scene;
    SelectObject(scene.content, scene.a, SelectionMode::Replace, kDefaultPolicy);
    SelectObject(scene.content, scene.c, SelectionMode::Replace, kDefaultPolicy);
    MergeWithPreviousSelection(scene.content);
    // The current flag is joined with the last saved one: c is selected now and a was before. That
    // uses up one of the two entries.
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(DepthsOf(scene.All()), (std::vector<uint16_t>(5, 1)));
    // An object with nothing saved keeps its flag, and nothing is raised.
    Path* fresh = AddSelectionSquare(scene.content, nullptr, 9000, 0, 1000);
    // Pushing true and then merging with the false saved under it leaves the flag set and the
    // history empty, which is the state this check needs.
    fresh->PushSelection(true);
    fresh->PopSelectionOr();
    ASSERT_TRUE(fresh->IsSelected());
    ASSERT_EQ(fresh->GetSelectionDepth(), 0u);
    EXPECT_NO_THROW(MergeWithPreviousSelection(scene.content));
    EXPECT_TRUE(fresh->IsSelected());
    EXPECT_EQ(fresh->GetSelectionDepth(), 0u);
    // The other objects had one entry left, and the same merge takes it.
    EXPECT_EQ(DepthsOf(scene.All()), (std::vector<uint16_t>(5, 0)));
}

TEST(SelectionOperationsTest, SelectAllInvertAndParentsEachAddOneEntry) {
    NestedSelectionScene scene;
    scene.c->SetLocked(true);
    SelectAll(scene.content, SelectionAcceptsVisibleUnlocked, kDefaultPolicy);
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{true, true, true, true, false}));
    InvertSelection(scene.content, SelectionAcceptsVisibleUnlocked, kDefaultPolicy);
    // The four selected objects go off. The locked c was not selected, but the filter keeps the
    // inversion from selecting it.
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>(5, false)));
    SelectObject(scene.content, scene.b, SelectionMode::Replace, kDefaultPolicy);
    SelectParents(scene.content, SelectionAcceptsVisibleUnlocked, kDefaultPolicy);
    // The selection moves up one level only, from b to inner; outer stays off. The policy then
    // selects b again as a child of inner.
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{false, false, true, true, false}));
    EXPECT_EQ(DepthsOf(scene.All()), (std::vector<uint16_t>(5, 4)));
}

TEST(SelectionOperationsTest, ThePolicyStartsAsTheDefaultAndIsReplacedProcessWide) {
    NestedSelectionScene scene;
    ChangeSelection(scene.content, [&scene](Selectable& object) { object.PushSelection(&object == scene.outer); });
    const SelectionPolicy initial = GetSelectionPolicy();
    ASSERT_FALSE(initial.empty());
    // The initial policy is checked by its effect: only outer was pushed, and calling the policy
    // has to select everything below it.
    initial(scene.content);
    EXPECT_EQ(FlagsOf(scene.All()), (std::vector<bool>{true, true, true, true, false}));
    int calls = 0;
    SetSelectionPolicy([&calls](Content&) { ++calls; });
    SelectAll(scene.content, True<Selectable>(), GetSelectionPolicy());
    EXPECT_EQ(calls, 1);
    // The policy holds for the whole process and the lambda refers to the local calls, so it must
    // be replaced before this test ends.
    SetSelectionPolicy(initial);
    SelectAll(scene.content, True<Selectable>(), GetSelectionPolicy());
    EXPECT_EQ(calls, 1);
}

TEST(SelectionOperationsTest, AnEmptyFilterOrPolicyRaisesAndTheNoticeIsStillPosted) {
    NestedSelectionScene scene;
    SelectionChangeRecorder recorder(scene.content);
    EXPECT_THROW(SelectAll(scene.content, SelectionFilter(), kDefaultPolicy), boost::bad_function_call);
    EXPECT_THROW(SelectObject(scene.content, scene.a, SelectionMode::Replace, SelectionPolicy()),
                 boost::bad_function_call);
    EXPECT_THROW(ChangeSelection(scene.content, SelectionAction()), boost::bad_function_call);
    // One notice for each failed operation, whether the filter, the policy or the action was the
    // empty one.
    EXPECT_EQ(recorder.areas.size(), 3u);
    // The object pass ran before the policy was called.
    EXPECT_TRUE(scene.a->IsSelected());
}

TEST(SelectionOperationsTest, AListenerThrowingWhileAnOperationFailsLeavesTheFirstExceptionToTheCaller) {
    NestedSelectionScene scene;
    SelectionChangeRecorder recorder(scene.content);
    recorder.throwing = true;
    try {
        SelectAll(scene.content, True<Selectable>(), [](Content&) { throw std::logic_error("policy"); });
        ADD_FAILURE() << "nothing raised";
    } catch (const std::logic_error& error) {
        // The listener's runtime_error is not a logic_error, so it would miss this handler and
        // fail the test if it had replaced the policy's exception.
        EXPECT_STREQ(error.what(), "policy");
    }
    // Shows that the listener was reached, and so did throw, while the first exception was on its
    // way.
    EXPECT_EQ(recorder.areas.size(), 1u);
    // Without an exception of its own the listener's passes.
    EXPECT_THROW(SelectAll(scene.content, True<Selectable>(), kDefaultPolicy), std::runtime_error);
    EXPECT_EQ(recorder.areas.size(), 2u);
}

TEST(SelectionOperationsTest, SelectInsideOutlineHandsBackTheOutlinesAndADefaultPrecision) {
    Content content;
    Path* path = AddSelectionPath(content, nullptr, {SelectionSquare(0, 0, 1000), SelectionSquare(5000, 0, 1000)});
    const double precision = 1.0;
    const auto found = SelectInsideOutline(content, SelectionAcceptsVisibleUnlocked,
                                           KvelObj::Rectangle(0, 0, 2000, 2000), SelectionMode::Replace, &precision,
                                           kDefaultPolicy);
    // The region holds only the first of the two squares, so one outline comes back, but the path
    // is selected as a whole.
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(path->IsSelected());
    const auto again = SelectInsideOutline(content, SelectionAcceptsVisibleUnlocked,
                                           KvelObj::Rectangle(0, 0, 2000, 2000), SelectionMode::Xor, nullptr,
                                           kDefaultPolicy);
    // The same outline is returned although this call deselects the path: the list tells what lies
    // in the region, not what ends up selected.
    EXPECT_EQ(again, found);
    EXPECT_FALSE(path->IsSelected());
    EXPECT_EQ(path->GetSelectionDepth(), 2u);
}
