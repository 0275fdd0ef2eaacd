// Clips as flat lists of elementary clips, and their set operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "ClipLists.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOTextClippingGroup.h"

using namespace KvelDoc;

namespace {

class ClipListsTest : public ::testing::Test {
protected:
    // Clips kept alive by the fixture; the lists hold references of their own.
    GOClippingObject* Path() { return Keep(new GOClipPath()); }
    GOClippingObject* Text() { return Keep(new GOClipText()); }
    // Returns the concrete group type so that a result can be nested as a member of another Group
    // call. The fixture's reference keeps the returned raw pointer usable until the test ends.
    GOClippingGroup* Group(std::initializer_list<GOClippingObject*> members) {
        auto* group = new GOClippingGroup();
        for (GOClippingObject* m : members) group->Add(m);
        Keep(group);
        return group;
    }
    // A new clip starts with a count of zero, and the shared object stored here takes the first
    // reference. The raw pointer handed back stays valid for as long as fKept lives.
    GOClippingObject* Keep(GOClippingObject* clip) {
        fKept.emplace_back(clip);
        return clip;
    }
    static ClipList List(std::initializer_list<GOClippingObject*> clips) {
        ClipList list;
        for (GOClippingObject* c : clips) list.emplace_back(c);
        return list;
    }

    std::vector<GSharedObject<GOClippingObject>> fKept;
};

TEST_F(ClipListsTest, GroupsFlattenInContentOrder) {
    GOClippingObject* path = Path();
    GOClippingObject* t1 = Text();
    GOClippingObject* t2 = Text();
    GOClippingGroup* inner = Group({t1, t2});
    // The inner group is replaced in place by its members: {path, {t1, t2}} becomes {path, t1,
    // t2}, and no group appears in the list.
    EXPECT_EQ(MakeClipList(Group({path, inner})), List({path, t1, t2}));
    EXPECT_EQ(MakeClipList(Group({path})), List({path}));
    EXPECT_TRUE(MakeClipList(Group({})).empty());
    EXPECT_TRUE(MakeClipList(nullptr).empty());
    // Single-member groups inside groups, and empty ones, collapse.
    EXPECT_EQ(MakeClipList(Group({Group({Group({path})}), Group({}), inner})), List({path, t1, t2}));

    EXPECT_EQ(ClipMemberCount(nullptr), 0u);
    EXPECT_EQ(ClipMemberCount(path), 1u);
    // The count covers direct members, not the flattened list: path and inner make 2, although
    // MakeClipList gives 3 entries for the same group.
    EXPECT_EQ(ClipMemberCount(Group({path, inner})), 2u);
    EXPECT_EQ(SimplifyClip(Group({})), nullptr);
    // Nested groups of one member unwrap down to the clip itself, so the very same pointer comes
    // back. A group with two members, as below, is returned unchanged.
    EXPECT_EQ(SimplifyClip(Group({Group({path})})), path);
    GOClippingGroup* two = Group({path, t1});
    EXPECT_EQ(SimplifyClip(two), two);
}

TEST_F(ClipListsTest, ATextClippingGroupIsOneEntry) {
    auto* glyphs = new GOTextClippingGroup();
    // Both glyph clips go into a text clipping group, which must not be opened: the count stays 1
    // although it holds two texts, and flattening a plain group around it lists the text group
    // itself.
    glyphs->Add(Text());
    glyphs->Add(Text());
    Keep(glyphs);
    EXPECT_EQ(ClipMemberCount(glyphs), 1u);
    EXPECT_EQ(SimplifyClip(glyphs), glyphs);
    GOClippingObject* path = Path();
    EXPECT_EQ(MakeClipList(Group({glyphs, path})), List({glyphs, path}));
}

TEST_F(ClipListsTest, SetOperations) {
    GOClippingObject* a = Path();
    GOClippingObject* b = Path();
    GOClippingObject* c = Text();
    ClipList list = List({a, b});
    // The union edits its first argument, as the test on long lists relies on, so the removal
    // below starts from a list of its own instead of reusing this one.
    EXPECT_EQ(ClipListUnion(list, List({b, c})), List({a, b, c}));
    ClipList abc = List({a, b, c});
    EXPECT_EQ(ClipListRemove(abc, List({b})), List({a, c}));
    EXPECT_EQ(ClipListIntersection(List({a, b, c}), List({c, a})), List({a, c}));
    // Order and repeats come from the first list, while the second one just decides membership. So
    // {a, a, b} with {a} keeps both entries of a.
    EXPECT_EQ(ClipListIntersection(List({a, a, b}), List({a})), List({a, a}));
    EXPECT_FALSE(ClipListEquals(List({a, b}), List({b, a})));
    EXPECT_TRUE(ClipListEquals(List({a, b}), List({a, b})));
    EXPECT_FALSE(ClipListEquals(List({a}), List({a, a})));
}

TEST_F(ClipListsTest, ListsBackToClips) {
    GOClippingObject* a = Path();
    GOClippingObject* b = Text();
    EXPECT_FALSE(ClipListToClippingObject(ClipList()));
    // A single clip comes back as itself without a group around it. An empty list gives an empty
    // reference, and two or more clips give a new group in list order.
    EXPECT_EQ(ClipListToClippingObject(List({a})).Get(), a);
    GSharedObject<GOClippingObject> both = ClipListToClippingObject(List({a, b}));
    auto* group = dynamic_cast<GOClippingGroup*>(both.Get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetAt(0), a);
    EXPECT_EQ(group->GetAt(1), b);
    EXPECT_EQ(MakeClipList(group), List({a, b}));
}

TEST_F(ClipListsTest, ReferencesAreHeldWhileListed) {
    auto* clip = new GOClipPath();
    ClipList list;
    {
        GSharedObject<GOClippingObject> own(clip);
        AppendClips(list, clip);
        ClipList copy = list;
        // The three references are own, the entry in list and the entry in copy. Leaving the block
        // drops own and copy, which leaves 1.
        EXPECT_EQ(clip->GetRefCount(), 3);
    }
    EXPECT_EQ(clip->GetRefCount(), 1);
    // This drops the last reference, so the raw pointer must not be used after it.
    list.clear();
}

TEST_F(ClipListsTest, DeepNestingIsWalkedWithoutRecursion) {
    // 100,000 nested two-member groups: a path beside each level.
    std::vector<GOClippingObject*> paths;
    GOClippingGroup* outer = nullptr;
    GOClippingObject* innermost = Path();
    GOClippingObject* current = innermost;
    for (int i = 0; i < 100000; ++i) {
        GOClippingObject* p = Path();
        paths.push_back(p);
        auto* group = new GOClippingGroup();
        group->Add(p);
        group->Add(current);
        current = group;
        outer = group;
    }
    // Keeping the outermost group is enough, because the groups below it are held by their
    // parents. The paths were kept one by one when they were made.
    Keep(outer);
    const ClipList list = MakeClipList(outer);
    ASSERT_EQ(list.size(), paths.size() + 1);
    // Each group lists its path before the nested group, so the path added last, at the outermost
    // level, comes first and the innermost path ends the list.
    EXPECT_EQ(list.front().Get(), paths.back());
    EXPECT_EQ(list.back().Get(), innermost);
}

}  // namespace

// Clips of deeply nested content give long lists: the set operations keep
// their definitions on lists of tens of thousands of clips, in linear time.
TEST_F(ClipListsTest, SetOperationsOnLongListsKeepTheirDefinitions) {
    const size_t count = 40000;
    std::mt19937 random(293);
    // `first` holds every clip with bit 1 of its word, `second` every clip
    // with bit 2, both in random orders, `second` with repeats.
    std::unordered_map<const GOClippingObject*, int> bits;
    ClipList first, second;
    for (size_t i = 0; i < count; ++i) {
        GOClippingObject* clip = Path();
        // The word runs from 0 to 3: 0 puts the clip in neither list, 1 in the first, 2 in the
        // second and 3 in both.
        const int word = static_cast<int>(random() % 4);
        bits[clip] = word;
        if (word & 1) first.emplace_back(clip);
        if (word & 2) second.emplace_back(clip);
    }
    std::shuffle(first.begin(), first.end(), random);
    std::shuffle(second.begin(), second.end(), random);
    // The loop goes by index because push_back may move the storage, which would invalidate
    // iterators into the list.
    for (size_t i = 0; i < 100; ++i) second.push_back(second[i]);
    const auto bitsOf = [&bits](const GSharedObject<GOClippingObject>& clip) { return bits.at(clip.Get()); };

    ClipList joined = first;
    ClipListUnion(joined, second);
    ClipList expectedJoined = first;
    // Counts how often a clip was taken from the second list, so that a repeated clip is expected
    // once in the union.
    std::unordered_map<const GOClippingObject*, int> appended;
    for (const auto& clip : second)
        if ((bitsOf(clip) & 1) == 0 && appended[clip.Get()]++ == 0) expectedJoined.push_back(clip);
    EXPECT_EQ(joined, expectedJoined);

    ClipList rest = first;
    ClipListRemove(rest, second);
    ClipList expectedRest;
    for (const auto& clip : first)
        if ((bitsOf(clip) & 2) == 0) expectedRest.push_back(clip);
    EXPECT_EQ(rest, expectedRest);

    // Here the second list comes first, so its order and its 100 repeats must survive in the
    // result.
    const ClipList common = ClipListIntersection(second, first);
    ClipList expectedCommon;
    for (const auto& clip : second)
        if ((bitsOf(clip) & 1) != 0) expectedCommon.push_back(clip);
    EXPECT_EQ(common, expectedCommon);
}
