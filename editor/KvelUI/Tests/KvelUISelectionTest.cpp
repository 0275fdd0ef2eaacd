// List and tree selections: the markers, batches that broadcast once and
// only when the set changed, the shifts that follow the model, and a long
// seeded run beside an oracle that tracks items by identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "KvelUIModelTestSupport.h"
#include "KvelUISelection.h"

namespace {

using KvelUI::KvelUIListSelection;
using KvelUI::KvelUITreePath;
using KvelUI::KvelUITreeSelection;
using kveluitest::PathText;

// Each test edits a selection of list indices or tree paths, directly or through insert and remove
// notices, then compares its contents, its two markers (anchor and last selected) and the number
// of change messages with expected values. The short tests spell those values out. The two seeded
// runs derive them from a mirror that receives the same operation beside the selection, and
// compare after every step, so a mismatch stops at the step that caused it. This counter is the
// listener behind the message counts; it adds up list and tree messages alike and ignores other
// codes.
class SelectionCounter : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == KvelUI::kListSelectionChanged || code == KvelUI::kTreeSelectionChanged) ++count;
        return true;
    }
    int count = 0;
};

// Copies in iteration order without sorting, so comparing the result also checks that the
// selection iterates in ascending order.
std::vector<int32_t> Indices(const KvelUIListSelection& selection) {
    return std::vector<int32_t>(selection.Begin(), selection.End());
}

// No separator is added because the brackets already part the paths. An empty selection gives "",
// while a selection holding just the root gives "[]".
std::string Paths(const KvelUITreeSelection& selection) {
    std::string text;
    for (auto it = selection.Begin(); it != selection.End(); ++it) text += PathText(*it);
    return text;
}

// A default path is the root's path, which is a real node, so an unset marker needs the explicit
// Invalidate.
KvelUITreePath None() {
    KvelUITreePath path;
    path.Invalidate();
    return path;
}

TEST(KvelUIListSelectionTest, MarkersAndMessages) {
    KvelUIListSelection selection;
    SelectionCounter counter;
    selection.AddListener(&counter);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(-1, selection.GetAnchor());
    EXPECT_EQ(-1, selection.GetLastSelected());
    selection.SetSelected(4, true);
    // Both markers move to the newest selection, so the anchor is 2 from here on although 4 was
    // selected first.
    selection.SetSelected(2, true);
    EXPECT_EQ(2, counter.count);
    // Selecting again: no message, and the anchor stays.
    selection.SetSelected(4, true);
    EXPECT_EQ(2, counter.count);
    EXPECT_EQ(2, selection.GetAnchor());
    // The markers are put on different items, so that deselecting 2 clears the anchor and must
    // leave the last selected at 4.
    selection.SetLastSelected(4);
    selection.SetSelected(2, false);
    EXPECT_EQ(-1, selection.GetAnchor());
    EXPECT_EQ(4, selection.GetLastSelected());
    // With both markers on 4, one deselection has to clear both. The count of 4 is two selections
    // plus two deselections; setting markers adds nothing.
    selection.SetAnchor(4);
    selection.SetSelected(4, false);
    EXPECT_EQ(-1, selection.GetAnchor());
    EXPECT_EQ(-1, selection.GetLastSelected());
    EXPECT_EQ(4, counter.count);
    selection.SetSelected(9, false);
    EXPECT_EQ(4, counter.count);
    // Deselecting all broadcasts even on an empty selection.
    selection.DeselectAll();
    EXPECT_EQ(5, counter.count);
}

TEST(KvelUIListSelectionTest, BatchesBroadcastOnceWhenTheSetChanged) {
    KvelUIListSelection selection;
    SelectionCounter counter;
    selection.AddListener(&counter);
    selection.BeginChanges();
    selection.SetSelected(1, true);
    selection.BeginChanges();
    selection.SetSelected(2, true);
    // The inner end only closes the nested level; the message waits for the outermost end.
    selection.EndChanges();
    EXPECT_EQ(0, counter.count);
    selection.EndChanges();
    EXPECT_EQ(1, counter.count);
    // Changes that cancel out, and a lone NotifyChanged inside a batch.
    selection.BeginChanges();
    selection.SetSelected(3, true);
    // The set is {1, 2} at the begin and at the end of this batch, so the outermost end finds
    // nothing to announce.
    selection.SetSelected(3, false);
    selection.NotifyChanged();
    selection.EndChanges();
    EXPECT_EQ(1, counter.count);
    // An end without a begin is ignored: the next batch still works.
    selection.EndChanges();
    selection.EndChanges();
    EXPECT_EQ(1, counter.count);
    // Had the two stray ends pushed the nesting depth below zero, this begin would not open a
    // batch properly, and the message would come early or not at all.
    selection.BeginChanges();
    selection.SetSelected(5, true);
    EXPECT_EQ(1, counter.count);
    selection.EndChanges();
    EXPECT_EQ(2, counter.count);
    // Outside a batch a notice is sent at once, even though the set did not change.
    selection.NotifyChanged();
    EXPECT_EQ(3, counter.count);
}

TEST(KvelUIListSelectionTest, FollowsInsertionsAndRemovals) {
    struct Case {
        const char* name;
        bool insert;
        // Both ends are inclusive: 3, 4 means two items.
        int32_t first, last;
        // A marker of -1 is unset. Markers may also name an index that is not selected, as 4 does
        // in one case.
        int32_t anchor, lastSelected;
        std::vector<int32_t> expected;
        int32_t expectedAnchor, expectedLast;
        int messages;
    };
    // Each case starts from {1, 3, 7}. Inserting 3 to 4 adds 2 to every index from 3 on, giving
    // {1, 5, 9}; removing 3 to 4 drops 3 and moves 7 to 5. A removed last selected takes the
    // anchor after its shift: with the anchor at 7 it becomes 5, not 7. A change above every
    // selected index leaves the set alone and expects no message.
    const std::vector<Case> cases = {
        {"insert shifts from first", true, 3, 4, 3, 7, {1, 5, 9}, 5, 9, 1},
        {"insert keeps no anchor", true, 3, 4, -1, 1, {1, 5, 9}, -1, 1, 1},
        {"insert past every index", true, 8, 8, 7, 7, {1, 3, 7}, 7, 7, 0},
        {"remove drops and shifts", false, 3, 4, 4, 4, {1, 5}, -1, -1, 1},
        {"removed last selected goes to the moved anchor", false, 3, 4, 7, 3, {1, 5}, 5, 5, 1},
        {"remove below the markers", false, 0, 0, 1, 3, {0, 2, 6}, 0, 2, 1},
        {"remove of unselected after all", false, 8, 9, 7, 7, {1, 3, 7}, 7, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvelUIListSelection selection;
        for (int32_t index : {1, 3, 7}) selection.SetSelected(index, true);
        // Markers are set after the selecting loop, since each new selection moves both of them.
        selection.SetAnchor(c.anchor);
        selection.SetLastSelected(c.lastSelected);
        SelectionCounter counter;
        // Attached after the setup, so that the count covers the insertion or removal alone.
        selection.AddListener(&counter);
        if (c.insert)
            selection.ItemsInserted(c.first, c.last);
        else
            selection.ItemsRemoved(c.first, c.last);
        EXPECT_EQ(c.expected, Indices(selection));
        EXPECT_EQ(c.expectedAnchor, selection.GetAnchor());
        EXPECT_EQ(c.expectedLast, selection.GetLastSelected());
        EXPECT_EQ(c.messages, counter.count);
    }
}

TEST(KvelUITreeSelectionTest, MarkersFollowPathEquality) {
    KvelUITreeSelection selection;
    SelectionCounter counter;
    selection.AddListener(&counter);
    EXPECT_FALSE(selection.GetAnchor().IsValid());
    selection.SetSelected({0, 1}, true);
    // The second call builds a separate but equal path, so the match must be by value; it sends no
    // message and the count stays at 1.
    selection.SetSelected({0, 1}, true);
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ("[0, 1]", PathText(selection.GetAnchor()));
    selection.SetSelected({0, 1}, false);
    EXPECT_FALSE(selection.GetAnchor().IsValid());
    EXPECT_FALSE(selection.GetLastSelected().IsValid());
    selection.SetAnchor(None());
    EXPECT_FALSE(selection.GetAnchor().IsValid());
    selection.DeselectAll();
    EXPECT_EQ(3, counter.count);
    // An unset marker is no node: it is not the root's path, and an
    // invalid path selects nothing.
    selection.SetSelected(None(), true);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(3, counter.count);
    selection.SetSelected({}, true);
    selection.SetSelected({2}, true);
    // Root and [2] are selected, the anchor is [2] and the last selected is unset. If an unset
    // marker compared equal to the root's empty path, deselecting the root would send it to the
    // anchor, and it would read [2] instead of invalid.
    selection.SetLastSelected(None());
    selection.SetSelected({}, false);
    EXPECT_EQ("[2]", PathText(selection.GetAnchor()));
    EXPECT_FALSE(selection.GetLastSelected().IsValid());
}

TEST(KvelUITreeSelectionTest, FollowsInsertionsAndRemovals) {
    struct Case {
        const char* name;
        bool insert;
        KvelUITreePath parent;
        int32_t first, last;
        std::vector<KvelUITreePath> selected;
        KvelUITreePath anchor, lastSelected;
        // Expected values are PathText strings, run together in path order; an unset marker reads
        // "invalid".
        std::string expected;
        std::string expectedAnchor, expectedLast;
    };
    // Only paths that pass through the parent at an affected index change. Inserting one child at
    // 1 under [0] turns [0, 2, 1] into [0, 3, 1], while [0] itself, [0, 0] and [1, 2] stay.
    // Removing [0, 2] also drops its descendant [0, 2, 1] and moves [0, 5] to [0, 4]. Removing 1
    // to 3 takes the last selected [0, 2] away, so it copies the anchor, which has already moved
    // from [0, 9] to [0, 6].
    const std::vector<Case> cases = {
        {"insert under [0]", true, {0}, 1, 1, {{0, 2}, {0, 2, 1}, {1, 2}, {0}}, {0, 2, 1}, {0, 0},
         "[0][0, 3][0, 3, 1][1, 2]", "[0, 3, 1]", "[0, 0]"},
        {"insert under the root", true, {}, 0, 1, {{}, {0}, {1, 2}}, {1, 2}, {}, "[][2][3, 2]", "[3, 2]", "[]"},
        {"remove [0, 2]", false, {0}, 2, 2, {{0, 2}, {0, 2, 1}, {0, 5}, {1}}, {0, 2, 1}, {0, 5},
         "[0, 4][1]", "invalid", "[0, 4]"},
        {"removed last selected copies the anchor", false, {0}, 1, 3, {{0, 1}, {0, 9}}, {0, 9}, {0, 2},
         "[0, 6]", "[0, 6]", "[0, 6]"},
        {"remove under the root", false, {}, 0, 0, {{0}, {0, 4}, {2, 1}}, {0, 4}, {2, 1}, "[1, 1]", "invalid",
         "[1, 1]"},
        {"invalid parent changes nothing", true, None(), 0, 0, {{0}}, {0}, {0}, "[0]", "[0]", "[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvelUITreeSelection selection;
        // Some cases select out of path order, such as [0] after [1, 2], so the expected text also
        // checks the ordering.
        for (const KvelUITreePath& path : c.selected) selection.SetSelected(path, true);
        selection.SetAnchor(c.anchor);
        selection.SetLastSelected(c.lastSelected);
        if (c.insert)
            selection.NodesInserted(c.parent, c.first, c.last);
        else
            selection.NodesRemoved(c.parent, c.first, c.last);
        EXPECT_EQ(c.expected, Paths(selection));
        EXPECT_EQ(c.expectedAnchor, PathText(selection.GetAnchor()));
        EXPECT_EQ(c.expectedLast, PathText(selection.GetLastSelected()));
    }
}

TEST(KvelUITreeSelectionTest, TopLevelCopy) {
    struct Case {
        std::vector<KvelUITreePath> selected;
        std::string expected;
    };
    // A path is left out when any ancestor is selected, not just its parent: [0, 2, 0, 0] goes
    // because of [0, 2], although [0, 2, 0] is not selected. The order of selecting does not
    // matter, as [0, 1, 2] comes before [0, 1]. The root covers everything.
    const std::vector<Case> cases = {
        {{{0}, {0, 1}, {1, 2}}, "[0][1, 2]"},
        {{{}, {0}, {3, 1}}, "[]"},
        {{{0, 1, 2}, {0, 1}, {0, 2}, {0, 2, 0, 0}}, "[0, 1][0, 2]"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        KvelUITreeSelection selection;
        for (const KvelUITreePath& path : c.selected) selection.SetSelected(path, true);
        std::unique_ptr<KvelUITreeSelection> copy = selection.TopLevelCopy();
        EXPECT_EQ(c.expected, Paths(*copy));
        // Both markers of the copy sit on its last path in order. The empty case is split off
        // because std::prev needs an element before End.
        const std::string last = copy->IsEmpty() ? "invalid" : PathText(*std::prev(copy->End()));
        EXPECT_EQ(last, PathText(copy->GetAnchor()));
        EXPECT_EQ(last, PathText(copy->GetLastSelected()));
    }
}

// The oracle of the seeded runs keeps items by identity: a selected flag
// per item and markers that name items, so that positions follow from
// where the items are now.
struct ListOracle {
    struct Item {
        int id;
        bool selected;
    };
    std::vector<Item> items;
    // These hold ids, not positions, with -1 for none. Ids come from nextId, which only grows, so
    // an id is not reused after its item is removed.
    int anchor = -1, last = -1, nextId = 0;

    // Turns a marker's id into its present index. The oracle thus never shifts a marker by
    // arithmetic, which keeps it independent of the code under test.
    int32_t PositionOf(int id) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id) return static_cast<int32_t>(i);
        return -1;
    }
    std::vector<int32_t> Selected() const {
        std::vector<int32_t> out;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].selected) out.push_back(static_cast<int32_t>(i));
        return out;
    }
};

TEST(KvelUIListSelectionTest, SeededRunMatchesAnOracle) {
    // The fixed seed, used with plain modulo instead of a standard distribution, gives the same
    // sequence with every standard library.
    std::mt19937 random(337);
    KvelUIListSelection selection;
    SelectionCounter counter;
    selection.AddListener(&counter);
    ListOracle oracle;
    for (int i = 0; i < 20; ++i) oracle.items.push_back({oracle.nextId++, false});
    int depth = 0;
    std::vector<int32_t> batchStart;
    int expectedMessages = 0;
    for (int step = 0; step < 100000; ++step) {
        const std::vector<int32_t> before = oracle.Selected();
        const int32_t size = static_cast<int32_t>(oracle.items.size());
        // The max keeps the divisor above zero for an empty list; the branches that call this also
        // require a size above zero, since index 0 would not exist.
        auto pick = [&] { return static_cast<int32_t>(random() % std::max<int32_t>(size, 1)); };
        // A branch whose extra condition fails passes its number on to a later one: 55 at depth 3
        // ends a batch instead of beginning one, and 70 on a list of 30 or more items removes
        // instead of inserting.
        const unsigned op = random() % 100;
        bool alwaysAnnounces = false;
        if (op < 30 && size > 0) {
            const int32_t at = pick();
            selection.SetSelected(at, true);
            // Selecting an item that is already selected must leave the markers where they are.
            if (!oracle.items[at].selected) {
                oracle.items[at].selected = true;
                oracle.anchor = oracle.last = oracle.items[at].id;
            }
        } else if (op < 50 && size > 0) {
            const int32_t at = pick();
            selection.SetSelected(at, false);
            if (oracle.items[at].selected) {
                oracle.items[at].selected = false;
                // The anchor is cleared first, so that a last selected on the same item falls back
                // to -1 and not to the item just deselected.
                if (oracle.anchor == oracle.items[at].id) oracle.anchor = -1;
                if (oracle.last == oracle.items[at].id) oracle.last = oracle.anchor;
            }
        } else if (op < 52) {
            selection.DeselectAll();
            for (auto& item : oracle.items) item.selected = false;
            oracle.anchor = oracle.last = -1;
            alwaysAnnounces = true;
        } else if (op < 58 && depth < 3) {
            selection.BeginChanges();
            // Only the outermost begin records the set to compare with at the end.
            if (depth++ == 0) batchStart = before;
        } else if (op < 66 && depth > 0) {
            selection.EndChanges();
            // Ending a batch changes no flag, so before is still the current set. For the same
            // reason the general check further down sees no difference and does not count this
            // message twice.
            if (--depth == 0 && batchStart != before) ++expectedMessages;
        } else if (op < 80 && size < 30) {
            // The position may equal the size, which appends.
            const int32_t first = static_cast<int32_t>(random() % (size + 1));
            const int32_t count = 1 + static_cast<int32_t>(random() % 3);
            for (int32_t i = 0; i < count; ++i)
                oracle.items.insert(oracle.items.begin() + first + i, {oracle.nextId++, false});
            // The last index is inclusive: three items at 2 are reported as 2 to 4.
            selection.ItemsInserted(first, first + count - 1);
        } else if (op < 94 && size > 0) {
            const int32_t first = pick();
            const int32_t last = std::min(size - 1, first + static_cast<int32_t>(random() % 3));
            // Runs over the whole range before the last selected is looked at, so that one falls
            // back to a surviving anchor or to -1. Both loops read ids and so must come before the
            // erase.
            for (int32_t i = first; i <= last; ++i) {
                const int id = oracle.items[i].id;
                if (oracle.anchor == id) oracle.anchor = -1;
            }
            for (int32_t i = first; i <= last; ++i)
                if (oracle.last == oracle.items[i].id) oracle.last = oracle.anchor;
            oracle.items.erase(oracle.items.begin() + first, oracle.items.begin() + last + 1);
            selection.ItemsRemoved(first, last);
        } else if (size > 0) {
            const int32_t at = pick();
            // The item need not be selected. Moving a marker leaves the flags alone, so no message
            // is expected.
            if (random() % 2) {
                selection.SetAnchor(at);
                oracle.anchor = oracle.items[at].id;
            } else {
                selection.SetLastSelected(at);
                oracle.last = oracle.items[at].id;
            }
        }
        const std::vector<int32_t> after = oracle.Selected();
        // Inside a batch nothing is counted, not even for DeselectAll; the outermost end compares
        // the sets instead. Outside, DeselectAll counts even when nothing was selected.
        if (depth == 0 && (alwaysAnnounces || after != before)) ++expectedMessages;
        ASSERT_EQ(after, Indices(selection)) << "step " << step;
        ASSERT_EQ(oracle.anchor == -1 ? -1 : oracle.PositionOf(oracle.anchor), selection.GetAnchor()) << step;
        ASSERT_EQ(oracle.last == -1 ? -1 : oracle.PositionOf(oracle.last), selection.GetLastSelected()) << step;
        ASSERT_EQ(expectedMessages, counter.count) << "step " << step;
    }
}

// A tree of flagged nodes, mutated like the model the selection follows.
// Each node's path is worked out again from the shape after every change
// of it.
struct FlagNode {
    bool selected = false;
    FlagNode* parent = nullptr;
    // Held by pointer so that a node keeps its address while its siblings shift; the parent links
    // and the oracle's marker pointers depend on that.
    std::vector<std::unique_ptr<FlagNode>> children;
    // Correct only since the latest Collect; a change of shape leaves it out of date until the
    // next one.
    KvelUITreePath path;

    // Depth first, parents before children: path order.
    void Collect(std::vector<FlagNode*>& out, const KvelUITreePath& at) {
        path = at;
        // Appends without clearing, so the caller must empty the list first.
        out.push_back(this);
        for (size_t i = 0; i < children.size(); ++i) {
            KvelUITreePath child(at);
            child.Append(static_cast<int32_t>(i));
            children[i]->Collect(out, child);
        }
    }
    // Climbs from the node to the root. A node contains itself, and a null node gives false, so an
    // unset marker can be passed in.
    bool Contains(const FlagNode* node) const {
        for (; node; node = node->parent)
            if (node == this) return true;
        return false;
    }
};

// The selected paths in path order, flat: each path as its length and its
// indices, so that the long runs compare without an allocation per path.
using Flat = std::vector<int32_t>;

void Flagged(const std::vector<FlagNode*>& nodes, Flat& out) {
    out.clear();
    for (const FlagNode* node : nodes) {
        if (!node->selected) continue;
        // The length keeps different sets apart: [0] and [1] give 1, 0, 1, 1, while [0, 1] gives
        // 2, 0, 1. Without it both would read 0, 1.
        out.push_back(static_cast<int32_t>(node->path.GetLength()));
        out.insert(out.end(), node->path.GetIndices().begin(), node->path.GetIndices().end());
    }
}

// The selection holds exactly the oracle's selected paths, in order.
bool SameSet(const std::vector<FlagNode*>& nodes, const KvelUITreeSelection& selection) {
    // Walks both sequences in step, which relies on the nodes being in path order. The end test
    // guards the dereference, and the final return catches paths the selection holds beyond the
    // oracle's.
    auto it = selection.Begin();
    for (const FlagNode* node : nodes) {
        if (!node->selected) continue;
        if (it == selection.End() || !(*it == node->path)) return false;
        ++it;
    }
    return it == selection.End();
}

// The marker names the oracle's node, or is unset when the oracle has none.
bool SameMarker(const FlagNode* node, const KvelUITreePath& marker) {
    return node ? marker.IsValid() && node->path == marker : !marker.IsValid();
}

TEST(KvelUITreeSelectionTest, SeededRunMatchesAFlagTree) {
    std::mt19937 random(338);
    KvelUITreeSelection selection;
    SelectionCounter counter;
    selection.AddListener(&counter);
    FlagNode root;
    const FlagNode* anchor = nullptr;
    const FlagNode* last = nullptr;
    int depth = 0;
    Flat batchStart;
    int expectedMessages = 0;
    std::vector<FlagNode*> nodes;
    // The root is in the list from the start and is never removed, so picking a node by modulo
    // always has one to pick.
    root.Collect(nodes, KvelUITreePath());
    Flat before, after;
    for (int step = 0; step < 100000; ++step) {
        FlagNode* node = nodes[random() % nodes.size()];
        const unsigned op = random() % 100;
        bool alwaysAnnounces = false;
        bool shapeChanged = false;
        if (op < 28) {
            selection.SetSelected(node->path, true);
            if (!node->selected) {
                node->selected = true;
                anchor = last = node;
            }
        } else if (op < 46) {
            selection.SetSelected(node->path, false);
            if (node->selected) {
                node->selected = false;
                if (anchor == node) anchor = nullptr;
                if (last == node) last = anchor;
            }
        } else if (op < 48) {
            selection.DeselectAll();
            for (FlagNode* each : nodes) each->selected = false;
            anchor = last = nullptr;
            alwaysAnnounces = true;
        } else if (op < 54 && depth < 3) {
            selection.BeginChanges();
            if (depth++ == 0) batchStart = before;
        } else if (op < 62 && depth > 0) {
            selection.EndChanges();
            if (--depth == 0 && batchStart != before) ++expectedMessages;
        } else if (op < 80 && nodes.size() < 24) {
            const int32_t childCount = static_cast<int32_t>(node->children.size());
            const int32_t first = static_cast<int32_t>(random() % (childCount + 1));
            const int32_t count = 1 + static_cast<int32_t>(random() % 3);
            for (int32_t i = 0; i < count; ++i) {
                auto child = std::make_unique<FlagNode>();
                child->parent = node;
                node->children.insert(node->children.begin() + first + i, std::move(child));
            }
            // The node's own path still holds here, because the insertion moved only paths below
            // it.
            selection.NodesInserted(node->path, first, first + count - 1);
            shapeChanged = true;
        } else if (op < 96 && !node->children.empty()) {
            const int32_t childCount = static_cast<int32_t>(node->children.size());
            const int32_t first = static_cast<int32_t>(random() % childCount);
            const int32_t lastIndex = std::min(childCount - 1, first + static_cast<int32_t>(random() % 2));
            const KvelUITreePath parentPath = node->path;
            // A marker may sit anywhere below a removed child, hence Contains and not a plain
            // comparison. This must precede the erase, which frees the nodes it climbs through and
            // would leave the markers dangling. The anchor goes first, so the last selected
            // inherits a surviving node or null.
            for (int32_t i = first; i <= lastIndex; ++i)
                if (node->children[i]->Contains(anchor)) anchor = nullptr;
            for (int32_t i = first; i <= lastIndex; ++i)
                if (node->children[i]->Contains(last)) last = anchor;
            node->children.erase(node->children.begin() + first, node->children.begin() + lastIndex + 1);
            selection.NodesRemoved(parentPath, first, lastIndex);
            shapeChanged = true;
        } else {
            if (random() % 2) {
                selection.SetAnchor(node->path);
                anchor = node;
            } else {
                selection.SetLastSelected(node->path);
                last = node;
            }
        }
        // After a removal the list still points at freed nodes, so it is rebuilt before anything
        // below reads it. Other operations leave every path as it was.
        if (shapeChanged) {
            nodes.clear();
            root.Collect(nodes, KvelUITreePath());
        }
        Flagged(nodes, after);
        // Paths are compared, not nodes: inserting a sibling before a selected node changes its
        // path and so counts as a change.
        if (depth == 0 && (alwaysAnnounces || after != before)) ++expectedMessages;
        ASSERT_TRUE(SameSet(nodes, selection)) << "step " << step;
        ASSERT_TRUE(SameMarker(anchor, selection.GetAnchor())) << "step " << step;
        ASSERT_TRUE(SameMarker(last, selection.GetLastSelected())) << "step " << step;
        ASSERT_EQ(expectedMessages, counter.count) << "step " << step;
        // Carries this step's set into the next one without building it twice; the old contents
        // are cleared when Flagged fills after again.
        before.swap(after);
    }
}

}  // namespace
