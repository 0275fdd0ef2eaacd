// The passes that combine, invert and lift selections: exclusive-or with the
// deselect-parent step, inversion under a filter, selecting parents; their
// cases one by one, then seeded trees against direct recursive models of
// each pass, with the history entries each pass adds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ContentClasses.h"
#include "SelectionPasses.h"
#include "SelectionTestShapes.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace selection_passes_test {

// The object as a selection in Replace mode leaves it: the previous flag
// saved, the new one set.
void SelectReplacing(Selectable& object, bool value) { object.PushSelection(value); }

}  // namespace selection_passes_test

using namespace selection_passes_test;

// Each path gets two entries: the state before the click, then what the click hit. The pass sets
// the current flag to saved != current, so the four paths cover the whole truth table: selected
// and hit gives deselected, selected and missed stays selected, deselected and hit gives selected,
// deselected and missed stays deselected.
TEST(SelectionPassesTest, ExclusiveOrTogglesWhatWasHit) {
    Content content;
    Path* selectedHit = AddSelectionSquare(content, nullptr, 0, 0, 10);
    Path* selectedMissed = AddSelectionSquare(content, nullptr, 0, 0, 10);
    Path* deselectedHit = AddSelectionSquare(content, nullptr, 0, 0, 10);
    Path* deselectedMissed = AddSelectionSquare(content, nullptr, 0, 0, 10);
    selectedHit->PushSelection(true);
    selectedMissed->PushSelection(true);
    deselectedHit->PushSelection(false);
    deselectedMissed->PushSelection(false);
    SelectReplacing(*selectedHit, true);
    SelectReplacing(*selectedMissed, false);
    SelectReplacing(*deselectedHit, true);
    SelectReplacing(*deselectedMissed, false);
    ApplyXorSelection(content);
    EXPECT_FALSE(selectedHit->IsSelected());
    EXPECT_TRUE(selectedMissed->IsSelected());
    EXPECT_TRUE(deselectedHit->IsSelected());
    EXPECT_FALSE(deselectedMissed->IsSelected());
    // The depth stays at the two pushes made above, because the pass rewrites the current flag in
    // place when an entry exists. One pop therefore undoes the click and its toggle together.
    for (Path* path : {selectedHit, selectedMissed, deselectedHit, deselectedMissed})
        EXPECT_EQ(path->GetSelectionDepth(), 2u);
}

TEST(SelectionPassesTest, ExclusiveOrWithoutHistoryKeepsTheFlagAndSavesFalse) {
    Content content;
    Path* selected = AddSelectionSquare(content, nullptr, 0, 0, 10);
    // Setting the flag directly bypasses PushSelection, so the path is selected while its history
    // is still empty.
    KvelDB::putflags(selected, KvelDB::kSelected, true);
    Path* deselected = AddSelectionSquare(content, nullptr, 0, 0, 10);
    // With nothing saved, the earlier state counts as deselected, so true against false stays true
    // and false against false stays false. Here the pass does add an entry, which is why the depth
    // goes from 0 to 1 and the pop gives false.
    ApplyXorSelection(content);
    EXPECT_TRUE(selected->IsSelected());
    EXPECT_FALSE(deselected->IsSelected());
    for (Path* path : {selected, deselected}) {
        EXPECT_EQ(path->GetSelectionDepth(), 1u);
        path->PopSelection();
        EXPECT_FALSE(path->IsSelected());
    }
}

TEST(SelectionPassesTest, ExclusiveOrOnOneOfASelectedGroupsPathsDeselectsEveryGroupAbove) {
    Content content;
    Group* outer = AddSelectionGroup(content, nullptr);
    Group* inner = AddSelectionGroup(content, outer);
    Path* hit = AddSelectionSquare(content, inner, 0, 0, 10);
    Path* other = AddSelectionSquare(content, inner, 0, 0, 10);
    // All four start selected, which is the state the click's own push then saves.
    for (Selectable* object : std::vector<Selectable*>{outer, inner, hit, other}) object->PushSelection(true);
    // The click selected the path; the policy completes nothing here.
    for (Selectable* object : std::vector<Selectable*>{outer, inner, other}) SelectReplacing(*object, false);
    SelectReplacing(*hit, true);
    // The toggle alone gives hit true != true = false, and true for other, inner and outer, which
    // were selected and missed. The deselect-parent step then clears inner because hit is
    // deselected, and outer because inner now is, so the deselection climbs through every level.
    ApplyXorSelection(content);
    EXPECT_FALSE(hit->IsSelected());
    EXPECT_TRUE(other->IsSelected());
    EXPECT_FALSE(inner->IsSelected());
    EXPECT_FALSE(outer->IsSelected());
    for (Selectable* object : std::vector<Selectable*>{outer, inner, hit, other}) EXPECT_EQ(object->GetSelectionDepth(), 2u);
}

TEST(SelectionPassesTest, InvertLeavesRejectedLeavesAndFlipsTheOthers) {
    Content content;
    Group* group = AddSelectionGroup(content, nullptr);
    Path* hidden = AddSelectionSquare(content, group, 0, 0, 10);
    hidden->SetHidden(true);
    hidden->PushSelection(true);
    Path* locked = AddSelectionSquare(content, group, 0, 0, 10);
    locked->SetLocked(true);
    Path* plain = AddSelectionSquare(content, group, 0, 0, 10);
    Path* top = AddSelectionSquare(content, nullptr, 0, 0, 10);
    top->PushSelection(true);
    // The filter decides per object whether its flag flips. The hidden and locked paths keep
    // theirs, while plain goes from deselected to selected and top the other way.
    InvertSelectionOf(content, SelectionAcceptsVisibleUnlocked);
    EXPECT_TRUE(hidden->IsSelected());
    EXPECT_FALSE(locked->IsSelected());
    EXPECT_TRUE(plain->IsSelected());
    EXPECT_FALSE(top->IsSelected());
    // The locked path stayed deselected, so its group is deselected.
    EXPECT_FALSE(group->IsSelected());
    // A rejected object still gets an entry holding its unchanged flag: hidden has its setup push
    // plus the pass's, locked only the pass's. With one entry per object, a single pop on each
    // undoes the whole inversion.
    EXPECT_EQ(hidden->GetSelectionDepth(), 2u);
    EXPECT_EQ(locked->GetSelectionDepth(), 1u);
    EXPECT_EQ(group->GetSelectionDepth(), 1u);
}

TEST(SelectionPassesTest, InvertingAGroupWithADeselectedChildLeavesTheGroupDeselected) {
    Content content;
    Group* group = AddSelectionGroup(content, nullptr);
    Path* selected = AddSelectionSquare(content, group, 0, 0, 10);
    selected->PushSelection(true);
    Path* deselected = AddSelectionSquare(content, group, 0, 0, 10);
    // The group's own flag flips from false to true, but the path that was selected is now
    // deselected, so the group is cleared again.
    InvertSelectionOf(content, True<Selectable>());
    EXPECT_FALSE(selected->IsSelected());
    EXPECT_TRUE(deselected->IsSelected());
    EXPECT_FALSE(group->IsSelected());
    // Selected for a moment at its visit, it saved its deselected state.
    group->PopSelection();
    EXPECT_FALSE(group->IsSelected());
    // The flag changed twice in the pass but only one entry was added, so one pop empties the
    // history.
    EXPECT_EQ(group->GetSelectionDepth(), 0u);
}

TEST(SelectionPassesTest, InvertingTwiceRestoresTheLeaves) {
    Content content;
    Group* group = AddSelectionGroup(content, nullptr);
    Path* a = AddSelectionSquare(content, group, 0, 0, 10);
    a->PushSelection(true);
    Path* b = AddSelectionSquare(content, group, 0, 0, 10);
    b->SetLocked(true);
    b->PushSelection(true);
    Path* c = AddSelectionSquare(content, nullptr, 0, 0, 10);
    // Only leaves are promised to return. Here the group starts deselected; the first pass clears
    // it because a is deselected, and the second finds a and b both selected, so by the same rule
    // it would end selected.
    InvertSelectionOf(content, SelectionAcceptsUnlocked);
    InvertSelectionOf(content, SelectionAcceptsUnlocked);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    // One setup push plus one per inversion makes 3 for a; c had no setup push and ends at 2.
    EXPECT_EQ(a->GetSelectionDepth(), 3u);
    EXPECT_EQ(c->GetSelectionDepth(), 2u);
}

TEST(SelectionPassesTest, AnEmptyFilterRaisesAndKeepsWhatWasDone) {
    Content content;
    Group* group = AddSelectionGroup(content, nullptr);
    Path* path = AddSelectionSquare(content, group, 0, 0, 10);
    path->PushSelection(true);
    // Calling an empty boost::function throws bad_function_call. The inversion consults the filter
    // before it pushes, so the path still has just its setup entry.
    EXPECT_THROW(InvertSelectionOf(content, SelectionPredicate()), boost::bad_function_call);
    EXPECT_EQ(path->GetSelectionDepth(), 1u);
    // Selecting parents asks the filter only for a group that held a
    // selected child: everything before it has its new entry.
    Path* later = AddSelectionSquare(content, nullptr, 0, 0, 10);
    // The path is handled before its group: it has been deselected with a new entry by the time
    // the group asks the filter and the call throws. The later path comes after the group in the
    // content and is not reached, so its depth stays 0.
    EXPECT_THROW(SelectParentsOf(content, SelectionPredicate()), boost::bad_function_call);
    EXPECT_EQ(path->GetSelectionDepth(), 2u);
    EXPECT_FALSE(path->IsSelected());
    EXPECT_EQ(later->GetSelectionDepth(), 0u);
}

TEST(SelectionPassesTest, DeselectParentPassDeselectsUpwardsAndNeverSelects) {
    Content content;
    Group* outer = AddSelectionGroup(content, nullptr);
    Group* partly = AddSelectionGroup(content, outer);
    std::vector<Path*> paths;
    for (int i = 0; i < 4; ++i) paths.push_back(AddSelectionSquare(content, partly, 0, 0, 10));
    Group* fully = AddSelectionGroup(content, nullptr);
    Path* f1 = AddSelectionSquare(content, fully, 0, 0, 10);
    Path* f2 = AddSelectionSquare(content, fully, 0, 0, 10);
    Group* notSelected = AddSelectionGroup(content, nullptr);
    Path* n1 = AddSelectionSquare(content, notSelected, 0, 0, 10);
    Path* loose = AddSelectionSquare(content, nullptr, 0, 0, 10);
    // Each object saved deselected, then everything selected but one path
    // of the partly selected group, the group that is not, and the loose path.
    for (Selectable* object : std::vector<Selectable*>{outer, partly, paths[0], paths[1], paths[2], paths[3], fully, f1,
                                                       f2, notSelected, n1, loose})
        object->PushSelection(false);
    // Popping and pushing again replaces the current value without adding an entry: each object
    // keeps depth 1 with a saved false. Since false != current equals current, the toggle changes
    // nothing and only the deselect-parent step can show an effect.
    for (Selectable* object : std::vector<Selectable*>{outer, partly, paths[0], paths[1], paths[2], fully, f1, f2, n1}) {
        object->PopSelection();
        object->PushSelection(true);
    }
    // Saved deselected and hit: the exclusive-or step makes the hit result.
    ApplyXorSelection(content);
    // Three of the four paths are selected, but paths[3] is not, so partly is cleared and outer
    // follows it. The selected paths below keep their flags, because the step works only upwards.
    EXPECT_FALSE(partly->IsSelected());
    EXPECT_FALSE(outer->IsSelected());
    EXPECT_TRUE(paths[0]->IsSelected());
    EXPECT_FALSE(paths[3]->IsSelected());
    EXPECT_TRUE(fully->IsSelected());
    // The only child of this group is selected, yet the group stays deselected: the step can clear
    // a group's flag but not set it.
    EXPECT_FALSE(notSelected->IsSelected());
    EXPECT_TRUE(n1->IsSelected());
    EXPECT_FALSE(loose->IsSelected());
    for (Selectable* object : std::vector<Selectable*>{outer, partly, fully, notSelected, loose})
        EXPECT_EQ(object->GetSelectionDepth(), 1u);
}

TEST(SelectionPassesTest, SelectParentsLiftsTheSelectionOneLevel) {
    Content content;
    Path* loose = AddSelectionSquare(content, nullptr, 0, 0, 10);
    loose->PushSelection(true);
    Group* pair = AddSelectionGroup(content, nullptr);
    Path* p1 = AddSelectionSquare(content, pair, 0, 0, 10);
    Path* p2 = AddSelectionSquare(content, pair, 0, 0, 10);
    p1->PushSelection(true);
    p2->PushSelection(true);
    Group* h = AddSelectionGroup(content, nullptr);
    Group* g = AddSelectionGroup(content, h);
    Path* deep = AddSelectionSquare(content, g, 0, 0, 10);
    deep->PushSelection(true);
    // A second, deselected child of h. Neither of h's direct children is selected before the pass.
    AddSelectionSquare(content, h, 0, 0, 10);
    Group* locked = AddSelectionGroup(content, nullptr);
    locked->SetLocked(true);
    Path* inLocked = AddSelectionSquare(content, locked, 0, 0, 10);
    inLocked->PushSelection(true);
    // Every object's new flag depends on its direct children: a group is selected when at least
    // one of them was selected and the filter accepts the group. Paths have no children and end
    // deselected.
    SelectParentsOf(content, SelectionAcceptsUnlocked);
    EXPECT_FALSE(loose->IsSelected());
    EXPECT_EQ(loose->GetSelectionDepth(), 2u);
    // The pass saved the earlier flag, so a pop brings back the selection of a top-level path that
    // had no parent to lift it to.
    loose->PopSelection();
    EXPECT_TRUE(loose->IsSelected());
    EXPECT_TRUE(pair->IsSelected());
    EXPECT_EQ(pair->GetSelectionDepth(), 1u);
    EXPECT_FALSE(p1->IsSelected());
    EXPECT_FALSE(p2->IsSelected());
    EXPECT_TRUE(g->IsSelected());
    // The selection rises from deep to g and stops there. Although g is selected by this pass, it
    // was not before it, so h does not count it.
    EXPECT_FALSE(h->IsSelected());
    EXPECT_FALSE(deep->IsSelected());
    // The filter rejects the locked group, and its path is deselected all the same, so nothing in
    // this branch remains selected.
    EXPECT_FALSE(locked->IsSelected());
    EXPECT_FALSE(inLocked->IsSelected());
}

TEST(SelectionPassesTest, SelectParentsMarksAParentByTheStateBeforeThePass) {
    Content content;
    Group* h = AddSelectionGroup(content, nullptr);
    Group* g = AddSelectionGroup(content, h);
    // Here g plays two parts: as a selected child it selects h, and as the parent of a selected
    // path it stays selected itself.
    g->PushSelection(true);
    Path* path = AddSelectionSquare(content, g, 0, 0, 10);
    path->PushSelection(true);
    SelectParentsOf(content, True<Selectable>());
    // g was selected when reached: h is selected; g holds a selected path.
    EXPECT_TRUE(h->IsSelected());
    EXPECT_TRUE(g->IsSelected());
    EXPECT_FALSE(path->IsSelected());
}

// Seeded trees against direct recursive models.
namespace selection_passes_test {

// One object of the seeded tree, with its children held as indices into the node list, so the
// models can walk the tree without using the content's own traversal.
struct PassOracleNode {
    Selectable* object = nullptr;
    std::vector<int> children;
    bool group = false;
};

class PassOracleTree {
public:
    // Whole top-level trees are added until there are at least the wanted number of nodes, so the
    // last one may overshoot it. All draws come from one engine in a fixed order; adding or moving
    // a draw changes every tree that follows.
    PassOracleTree(Content& content, uint32_t seed, int objects) : fContent(content), fRandom(seed) {
        while (static_cast<int>(fNodes.size()) < objects) fRoots.push_back(Make(nullptr, 0));
        // Earlier selections: a few operations' worth of history.
        for (PassOracleNode& node : fNodes) {
            const int depth = Uniform(0, 4);
            // Flags are drawn for each object on its own, so a group may be selected over
            // deselected children. The models have to handle such states too.
            for (int i = 0; i < depth; ++i) node.object->PushSelection(Uniform(0, 1) == 1);
            if (Uniform(0, 9) == 0) node.object->SetLocked(true);
            if (Uniform(0, 9) == 0) node.object->SetHidden(true);
        }
    }

    const std::vector<PassOracleNode>& Nodes() const { return fNodes; }
    const std::vector<int>& Roots() const { return fRoots; }
    int32_t Uniform(int32_t low, int32_t high) { return fRandom.Uniform(low, high); }

private:
    // Adds an object and its subtree and returns its index. A parent gets its index before its
    // children do.
    int Make(Group* parent, int depth) {
        // The depth limit bounds the recursion: groups occur at depths 0 to 5, and anything at
        // depth 6 is a path. A group may also draw zero children and stay empty.
        const bool group = depth < 6 && Uniform(0, 99) < 35;
        Selectable* object = nullptr;
        if (group)
            object = AddSelectionGroup(fContent, parent);
        else
            object = AddSelectionSquare(fContent, parent, 0, 0, 10);
        fNodes.push_back({object, {}, group});
        const int index = static_cast<int>(fNodes.size()) - 1;
        if (group) {
            const int count = Uniform(0, 5);
            for (int i = 0; i < count; ++i) {
                const int child = Make(static_cast<Group*>(object), depth + 1);
                // The node is looked up by index each time because the recursive Make appends to
                // fNodes, which can reallocate and would invalidate a reference held across the
                // call.
                fNodes[static_cast<size_t>(index)].children.push_back(child);
            }
        }
        return index;
    }

    Content& fContent;
    SelectionRandom fRandom;
    std::vector<PassOracleNode> fNodes;
    std::vector<int> fRoots;
};

// Flags and history depths by node index, copied out so that later pushes, pops and passes do not
// change them.
struct PassSnapshot {
    std::vector<bool> selected;
    std::vector<uint16_t> depth;
};

PassSnapshot Snapshot(const PassOracleTree& tree) {
    PassSnapshot out;
    for (const PassOracleNode& node : tree.Nodes()) {
        out.selected.push_back(node.object->IsSelected());
        out.depth.push_back(node.object->GetSelectionDepth());
    }
    return out;
}

// The depth expected after one push: one more entry until the history holds kHistorySize, then the
// same count.
uint16_t DepthAfterPush(uint16_t depth) { return depth < Selectable::kHistorySize ? depth + 1 : depth; }

// An object ends selected when its own value is and every child ended so.
bool KeepOnlyOverSelected(const PassOracleTree& tree, int index, const std::vector<bool>& own,
                          std::vector<bool>& out) {
    bool all = true;
    // The recursive call stands on the left of the &&, so it runs even after a deselected child
    // was found. In the other order, later siblings would be skipped and their results left at
    // false.
    for (int child : tree.Nodes()[static_cast<size_t>(index)].children)
        all = KeepOnlyOverSelected(tree, child, own, out) && all;
    out[static_cast<size_t>(index)] = own[static_cast<size_t>(index)] && all;
    return out[static_cast<size_t>(index)];
}

// Runs the model over every root. An object without children, including an empty group, simply
// keeps its own value.
std::vector<bool> KeepOnlyOverSelected(const PassOracleTree& tree, const std::vector<bool>& own) {
    std::vector<bool> out(own.size());
    for (int root : tree.Roots()) KeepOnlyOverSelected(tree, root, own, out);
    return out;
}

}  // namespace selection_passes_test

// Each pass gets a fresh content and its own seed, so no history carries over from one pass to the
// next. Failures print the seed and node index, which is enough to find the object again.
TEST(SelectionPassesTest, SeededPassesMatchRecursiveModels) {
    for (uint32_t seed : {3u, 1234u, 99991u}) {
        // Exclusive-or after a Replace-mode selection of random hits.
        {
            Content content;
            PassOracleTree tree(content, seed, 1000);
            const PassSnapshot before = Snapshot(tree);
            std::vector<bool> hit;
            for (const PassOracleNode& node : tree.Nodes()) {
                // About one object in three is hit, groups included and regardless of their
                // children. The draws continue the tree's engine after construction.
                hit.push_back(tree.Uniform(0, 2) == 0);
                SelectReplacing(*node.object, hit.back());
            }
            const PassSnapshot replaced = Snapshot(tree);
            ApplyXorSelection(content);
            std::vector<bool> own;
            // The toggle before any parent is deselected: a selected object that was hit gives
            // true != true = false, and one that was missed gives true.
            for (size_t i = 0; i < hit.size(); ++i) own.push_back(hit[i] != before.selected[i]);
            const std::vector<bool> expected = KeepOnlyOverSelected(tree, own);
            for (size_t i = 0; i < tree.Nodes().size(); ++i) {
                Selectable& object = *tree.Nodes()[i].object;
                EXPECT_EQ(object.IsSelected(), expected[i]) << seed << " " << i;
                // A path has no children that could clear it, so its result is checked against the
                // plain toggle without the recursive model.
                if (!tree.Nodes()[i].group) {
                    EXPECT_EQ(object.IsSelected(), hit[i] != before.selected[i]);
                }
                // Each object has an entry from SelectReplacing, so the depth must match the one
                // taken just before the pass. The pop then has to give the state from before the
                // selection, not the raw hit.
                EXPECT_EQ(object.GetSelectionDepth(), replaced.depth[i]) << seed << " " << i;
                object.PopSelection();
                EXPECT_EQ(object.IsSelected(), before.selected[i]) << seed << " " << i;
            }
        }
        // Inversion, twice.
        {
            Content content;
            PassOracleTree tree(content, seed + 1, 1000);
            const PassSnapshot before = Snapshot(tree);
            std::vector<bool> own;
            for (size_t i = 0; i < tree.Nodes().size(); ++i) {
                Selectable& object = *tree.Nodes()[i].object;
                // The model's own value: flipped where the filter accepts, kept where it does not.
                // It is taken from the snapshot, before the pass runs.
                own.push_back(SelectionAcceptsVisibleUnlocked(object) ? !before.selected[i] : before.selected[i]);
            }
            const std::vector<bool> expected = KeepOnlyOverSelected(tree, own);
            InvertSelectionOf(content, SelectionAcceptsVisibleUnlocked);
            const PassSnapshot once = Snapshot(tree);
            for (size_t i = 0; i < tree.Nodes().size(); ++i) {
                EXPECT_EQ(once.selected[i], expected[i]) << seed << " " << i;
                EXPECT_EQ(once.depth[i], DepthAfterPush(before.depth[i])) << seed << " " << i;
            }
            InvertSelectionOf(content, SelectionAcceptsVisibleUnlocked);
            const PassSnapshot twice = Snapshot(tree);
            for (size_t i = 0; i < tree.Nodes().size(); ++i) {
                // Groups are left out because inversion can lose their flag. A selected group over
                // one selected and one deselected path is cleared by the first pass; the second
                // flips it to selected, but one path is deselected again and clears it.
                if (!tree.Nodes()[i].group) {
                    EXPECT_EQ(twice.selected[i], before.selected[i]) << seed << " " << i;
                }
                EXPECT_EQ(twice.depth[i], DepthAfterPush(once.depth[i])) << seed << " " << i;
            }
        }
        // Selecting parents.
        {
            Content content;
            PassOracleTree tree(content, seed + 2, 1000);
            const PassSnapshot before = Snapshot(tree);
            SelectParentsOf(content, SelectionAcceptsUnlocked);
            for (size_t i = 0; i < tree.Nodes().size(); ++i) {
                const PassOracleNode& node = tree.Nodes()[i];
                bool expected = false;
                if (node.group) {
                    bool any = false;
                    // Only direct children count, and only by their flags in the snapshot, so a
                    // group selected by this pass does not select its own parent. An empty group
                    // finds none and is expected deselected.
                    for (int child : node.children) any = any || before.selected[static_cast<size_t>(child)];
                    expected = any && SelectionAcceptsUnlocked(*node.object);
                }
                EXPECT_EQ(node.object->IsSelected(), expected) << seed << " " << i;
                EXPECT_EQ(node.object->GetSelectionDepth(), DepthAfterPush(before.depth[i])) << seed << " " << i;
                // The pass saves each object's earlier flag, whether or not it changed, so one pop
                // must restore the snapshot.
                node.object->PopSelection();
                EXPECT_EQ(node.object->IsSelected(), before.selected[i]) << seed << " " << i;
            }
        }
    }
}
