// Clips as flat lists of elementary clips, and their set operations.
#include <gtest/gtest.h>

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
    GOClippingGroup* Group(std::initializer_list<GOClippingObject*> members) {
        auto* group = new GOClippingGroup();
        for (GOClippingObject* m : members) group->Add(m);
        Keep(group);
        return group;
    }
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
    EXPECT_EQ(MakeClipList(Group({path, inner})), List({path, t1, t2}));
    EXPECT_EQ(MakeClipList(Group({path})), List({path}));
    EXPECT_TRUE(MakeClipList(Group({})).empty());
    EXPECT_TRUE(MakeClipList(nullptr).empty());
    // Single-member groups inside groups, and empty ones, collapse.
    EXPECT_EQ(MakeClipList(Group({Group({Group({path})}), Group({}), inner})), List({path, t1, t2}));

    EXPECT_EQ(ClipMemberCount(nullptr), 0u);
    EXPECT_EQ(ClipMemberCount(path), 1u);
    EXPECT_EQ(ClipMemberCount(Group({path, inner})), 2u);
    EXPECT_EQ(SimplifyClip(Group({})), nullptr);
    EXPECT_EQ(SimplifyClip(Group({Group({path})})), path);
    GOClippingGroup* two = Group({path, t1});
    EXPECT_EQ(SimplifyClip(two), two);
}

TEST_F(ClipListsTest, ATextClippingGroupIsOneEntry) {
    auto* glyphs = new GOTextClippingGroup();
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
    EXPECT_EQ(ClipListUnion(list, List({b, c})), List({a, b, c}));
    ClipList abc = List({a, b, c});
    EXPECT_EQ(ClipListRemove(abc, List({b})), List({a, c}));
    EXPECT_EQ(ClipListIntersection(List({a, b, c}), List({c, a})), List({a, c}));
    EXPECT_EQ(ClipListIntersection(List({a, a, b}), List({a})), List({a, a}));
    EXPECT_FALSE(ClipListEquals(List({a, b}), List({b, a})));
    EXPECT_TRUE(ClipListEquals(List({a, b}), List({a, b})));
    EXPECT_FALSE(ClipListEquals(List({a}), List({a, a})));
}

TEST_F(ClipListsTest, ListsBackToClips) {
    GOClippingObject* a = Path();
    GOClippingObject* b = Text();
    EXPECT_FALSE(ClipListToClippingObject(ClipList()));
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
        EXPECT_EQ(clip->GetRefCount(), 3);
    }
    EXPECT_EQ(clip->GetRefCount(), 1);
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
    Keep(outer);
    const ClipList list = MakeClipList(outer);
    ASSERT_EQ(list.size(), paths.size() + 1);
    EXPECT_EQ(list.front().Get(), paths.back());
    EXPECT_EQ(list.back().Get(), innermost);
}

}  // namespace
