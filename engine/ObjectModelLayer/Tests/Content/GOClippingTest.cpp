// Clipping objects: what a group includes, its box and area tests, removal
// from nested groups, copies for a holder, visits that drop members, and
// clipping paths with their rule and matrix.
#include "GOClippingGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GOClipPath.h"
#include "GOCloneStrategyShallow.h"
#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOMarkedClipSequence.h"
#include "GOPageContent.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOTextClippingGroup.h"
#include "GQuad.h"
#include "GSharedObject.h"
#include "ObjectModelTestSupport.h"

namespace {

// Builds small trees of clipping rectangles, plain groups and text groups, and checks their
// answers about inclusion, boxes and areas before and after the trees are changed. The helpers
// hand back new, unheld objects, which a test gives to a ClipTestRef or straight to a group.
// Visits run through a visitor that owns its strategy: Accept hands members to ProcessSharedChild,
// and what that returns decides which members the group has afterwards. Plain groups and text
// groups are tested side by side because they combine their members in opposite ways, the one
// needing all members to agree and the other any one.
typedef GSharedObject<GOClippingObject> ClipTestRef;

// A clipping path over one rectangle, with the nonzero rule.
GOClipPath* ClipTestRect(double l, double b, double r, double t) {
    GOClipPath* clip = new GOClipPath();
    GOSubPath* sub = new GOSubPath();
    sub->SetRectangle(GRectBase<double>(l, b, r, t));
    clip->AppendSubPath(sub);
    // A fresh path has rule 0, so setting 2 here lets the clone test tell a copied rule from a
    // default one.
    clip->SetFillRule(2);
    return clip;
}

// Members go in by list order, so GetAt(i) matches position i of the list. Nested calls work
// because a new group can itself be a member.
GOClippingGroup* ClipTestGroup(std::initializer_list<GOClippingObject*> members) {
    GOClippingGroup* group = new GOClippingGroup();
    for (GOClippingObject* m : members) group->Add(m);
    return group;
}

// All three kinds of exception end here and raise the same counter; none is passed on.
class ClipTestHandler : public GExceptionHandler {
public:
    void HandleSimpleException(GSimpleException&) override { ++count; }
    void HandleMemoryException(GMemoryException&) override { ++count; }
    void HandleException(GException&) override { ++count; }
    int count = 0;
};

// Keeps or drops every member it is handed.
class ClipTestStrategy : public GOProcessingStrategyDefault {
public:
    // The default strategy runs first even when its answer is then discarded. A null return takes
    // the member out of the group being visited, and handed is raised before that choice, so it
    // counts dropped members too.
    GOClippingObject* ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) override {
        ++handed;
        GOClippingObject* kept = GOProcessingStrategyDefault::ProcessSharedChild(object, visitor);
        return drop ? nullptr : kept;
    }
    bool drop = false;
    int handed = 0;
};

class ClipTestVisitor : public omtest::TraceVisitor {
public:
    // Bases are constructed before members, so the base gets only the address of a handler that is
    // not built yet. Keeping the handler as a member gives it the same lifetime as the visitor.
    ClipTestVisitor() : omtest::TraceVisitor(&handler) {}
    // The visitor's own strategy is returned, so a test can set its fields before calling Accept.
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    ClipTestStrategy strategy;
    ClipTestHandler handler;
};

TEST(GOClippingTest, WhatAGroupIncludes) {
    ClipTestRef a(ClipTestRect(0, 0, 10, 10));
    ClipTestRef b(ClipTestRect(5, 5, 20, 20));
    ClipTestRef group(ClipTestGroup({a.Get()}));
    // Holds the same member as group but is a separate object, so inclusion has to be found
    // through the members and not by comparing the two groups' addresses.
    ClipTestRef onlyA(ClipTestGroup({a.Get()}));
    ClipTestRef both(ClipTestGroup({a.Get(), b.Get()}));
    GOTextClippingGroup* text = new GOTextClippingGroup();
    text->Add(a.Get());
    ClipTestRef textA(text);
    // The outer group holds nothing but the inner one, so a can be found only by going down a
    // level.
    ClipTestRef nested(ClipTestGroup({ClipTestGroup({a.Get()})}));
    ClipTestRef aroundText(ClipTestGroup({textA.Get()}));
    struct Case {
        const char* name;
        const GOClippingObject* clip;
        const GOClippingObject* other;
        bool includes;
    };
    // For a group as the other clip, its members count: {a} includes {a}, but not {a, b}, because
    // b is not found. Text groups stop the descent: aroundText includes textA as a direct member,
    // yet not the a inside it. Passing no clip at all counts as included.
    const Case cases[] = {
        {"a member", group.Get(), a.Get(), true},
        {"a group holding only a member", group.Get(), onlyA.Get(), true},
        {"a group with one member more", group.Get(), both.Get(), false},
        {"a text clipping group of a member", group.Get(), textA.Get(), false},
        {"no clip", group.Get(), nullptr, true},
        {"itself", group.Get(), group.Get(), true},
        {"a member of a nested group", nested.Get(), a.Get(), true},
        {"a member of a nested text group", aroundText.Get(), a.Get(), false},
        {"the nested text group itself", aroundText.Get(), textA.Get(), true},
        {"a text group includes only itself", textA.Get(), a.Get(), false},
        {"a clip path includes only itself", a.Get(), b.Get(), false},
        {"a clip path includes itself", a.Get(), a.Get(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.clip->IncludesClip(c.other), c.includes) << c.name;
}

TEST(GOClippingTest, GroupBoxes) {
    ClipTestRef empty(new GOClippingGroup());
    GRectBase<double> box;
    empty->GetBoundingBox(box);
    // With no member to narrow it, the box stays at a very wide default instead of being empty.
    EXPECT_EQ(box.left, -1000000);
    EXPECT_EQ(box.bottom, -1000000);
    EXPECT_EQ(box.right, 1000000);
    EXPECT_EQ(box.top, 1000000);

    // The spans 0 to 10 and 20 to 30 share nothing, so intersecting the members' boxes gives an
    // empty one.
    ClipTestRef disjoint(ClipTestGroup({ClipTestRect(0, 0, 10, 10), ClipTestRect(20, 20, 30, 30)}));
    disjoint->GetBoundingBox(box);
    EXPECT_TRUE(box.IsEmpty());

    // The nested group contributes its own box, and the result is the intersection: left max(0, 5)
    // = 5, bottom max(0, 2) = 2, right min(10, 30) = 10, top min(10, 8) = 8.
    ClipTestRef overlapping(ClipTestGroup({ClipTestRect(0, 0, 10, 10), ClipTestGroup({ClipTestRect(5, 2, 30, 8)})}));
    overlapping->GetBoundingBox(box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 2);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.top, 8);
}

TEST(GOClippingTest, RemovalFromANestedGroupKeepsTheNestedGroup) {
    ClipTestRef a(ClipTestRect(0, 0, 10, 10));
    ClipTestRef b(ClipTestRect(0, 0, 5, 5));
    GOClippingGroup* inner = ClipTestGroup({a.Get()});
    ClipTestRef innerHeld(inner);  // another holder of the nested group
    GOClippingGroup* outer = ClipTestGroup({b.Get(), inner});
    ClipTestRef outerHeld(outer);
    // The removed clip is not a direct member of outer; the call succeeds by searching the nested
    // group.
    EXPECT_TRUE(outer->Remove(a.Get()));
    // Still two members: a nested group that has lost its last member stays in place, empty.
    ASSERT_EQ(outer->GetCount(), 2);
    GOClippingObject* kept = outer->GetAt(1);
    // The kind is asserted before the cast below, so a wrong member ends the test instead of being
    // read as a group.
    ASSERT_TRUE(kept->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)));
    EXPECT_EQ(static_cast<GOClippingGroup*>(kept)->GetCount(), 0);
    // The shared nested group was copied first: its other holder still sees the member.
    EXPECT_NE(kept, inner);
    EXPECT_EQ(inner->GetCount(), 1);
    // A second removal finds nothing and reports false, which also shows that the copied nested
    // group no longer has the member.
    EXPECT_FALSE(outer->Remove(a.Get()));
    EXPECT_TRUE(outer->Remove(b.Get()));
    // What is left is the emptied nested group.
    EXPECT_EQ(outer->GetCount(), 1);
}

TEST(GOClippingTest, MakeUniqueCopiesOnlyASharedClip) {
    ClipTestRef clip(ClipTestGroup({ClipTestRect(0, 0, 1, 1)}));
    // With a single holder there is nobody to protect from a change, so the clip itself comes
    // back.
    EXPECT_EQ(clip->MakeUnique(), clip.Get());
    // The second reference makes the clip shared, which is what forces the next call to copy.
    ClipTestRef second(clip);
    GOClippingObject* copy = clip->MakeUnique();
    ASSERT_NE(copy, clip.Get());
    EXPECT_EQ(copy->GetRefCount(), 0);
    EXPECT_EQ(static_cast<GOClippingGroup*>(copy)->GetCount(), 1);
    // The copy came back with a count of zero and no reference has taken it, so it must be deleted
    // by hand.
    delete copy;
}

TEST(GOClippingTest, AVisitThatDropsEveryMemberLeavesAGroupThatDoesNotClip) {
    ClipTestRef group(ClipTestGroup({ClipTestRect(0, 0, 1, 1), ClipTestRect(0, 0, 2, 2)}));
    EXPECT_TRUE(group->HasClipping());
    // With drop left false the strategy returns the default answer, and both members stay. This
    // run is the control for the dropping one below.
    ClipTestVisitor keep;
    group->Accept(keep);
    EXPECT_EQ(keep.strategy.handed, 2);
    EXPECT_EQ(static_cast<GOClippingGroup*>(group.Get())->GetCount(), 2);
    ClipTestVisitor drop;
    drop.strategy.drop = true;
    group->Accept(drop);
    EXPECT_EQ(static_cast<GOClippingGroup*>(group.Get())->GetCount(), 0);
    // The group had clipping before the visit; once its last member is gone it reports none.
    EXPECT_FALSE(group->HasClipping());
    // Calling front or back on an empty vector is undefined, so the log is asserted to hold
    // something first.
    ASSERT_FALSE(drop.log.empty());
    EXPECT_EQ(drop.log.front(), "BeginClippingGroup");
    EXPECT_EQ(drop.log.back(), "EndClippingGroup");
}

TEST(GOClippingTest, ClipPathsAndTheirAreas) {
    // A path without any contour, and never given a rule, already reports that it clips.
    GOClipPath fresh;
    EXPECT_EQ(fresh.GetFillRule(), 0);
    EXPECT_TRUE(fresh.HasClipping());

    ClipTestRef square(ClipTestRect(0, 0, 10, 10));
    // Lies wholly within the 0 to 10 square without touching its outline, so only a test that
    // counts the interior can meet it.
    const GQuad inside(GRectBase<double>(4, 4, 6, 6));
    // Straddles the right edge at x = 10, from 9.5 to 10.5, and so meets the outline even without
    // the fill flag.
    const GQuad onEdge(GRectBase<double>(9.5, 4, 10.5, 6));
    const GQuad away(GRectBase<double>(40, 40, 50, 50));
    EXPECT_FALSE(square->IntersectsQuad(inside));
    EXPECT_TRUE(square->IntersectsQuad(inside, true));
    EXPECT_TRUE(square->IntersectsQuad(onEdge));
    EXPECT_FALSE(square->IntersectsQuad(away, true));
    // The free function takes no flag, yet it finds the interior quad, as the member call does
    // with the flag set to true.
    EXPECT_TRUE(GOClipIntersectsQuad(inside, square.Get()));
    EXPECT_FALSE(GOClipIntersectsQuad(away, square.Get()));
    // A null clip meets nothing, unlike an empty group, which meets everything.
    EXPECT_FALSE(GOClipIntersectsQuad(inside, nullptr));

    // A clipping contour is hit inside only when asked with the fill flag.
    GOSubPath* contour = static_cast<GOClipPath*>(square.Get())->GetSubPath(0);
    EXPECT_FALSE(contour->HitTestAs(inside, false));
    EXPECT_TRUE(contour->HitTestAs(inside, true));

    // Groups: all members; text groups: any member; an empty group everywhere.
    ClipTestRef other(ClipTestRect(20, 0, 30, 10));
    // The inside quad lies in the first square but not in the one starting at x = 20. Needing all
    // members therefore gives false here, while the text group with the same two members gives
    // true.
    ClipTestRef both(ClipTestGroup({square.Get(), other.Get()}));
    GOTextClippingGroup* text = new GOTextClippingGroup();
    text->Add(square.Get());
    text->Add(other.Get());
    ClipTestRef anyOf(text);
    ClipTestRef empty(new GOClippingGroup());
    EXPECT_FALSE(GOClipIntersectsQuad(inside, both.Get()));
    EXPECT_TRUE(GOClipIntersectsQuad(inside, anyOf.Get()));
    EXPECT_TRUE(GOClipIntersectsQuad(away, empty.Get()));
    ClipTestRef emptyText(new GOTextClippingGroup());
    // An empty text group has no member that could be met, so the answer is the opposite of the
    // empty plain group's.
    EXPECT_FALSE(GOClipIntersectsQuad(inside, emptyText.Get()));

    // The clip's matrix places it.
    GOClipPath* moved = static_cast<GOClipPath*>(square.Get());
    moved->SetMatrix(GMatrixBase<double>(1, 0, 0, 1, 100, 0));
    GRectBase<double> box;
    // A shift of 100 along x turns the span 0 to 10 into 100 to 110. The move comes last because
    // the groups above were given this same clip.
    moved->GetBoundingBox(box);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.right, 110);
}

TEST(GOClippingTest, AChangedClipMarksTheContentBeingWalked) {
    omtest::Concrete<GOPageContent> content;
    ClipTestRef clip(ClipTestRect(0, 0, 1, 1));
    // Resets the mark, so that a later true can come only from the clip changes below.
    content.ClearModified();
    // No scope is open yet, so the notice has no content to reach.
    clip->NotifyChange();
    EXPECT_FALSE(content.IsModified());
    {
        // Names the content as the one being walked until the block ends; the rule change has to
        // happen inside the block to be credited to it.
        GOContextScope scope(&content);
        static_cast<GOClipPath*>(clip.Get())->SetFillRule(1);
    }
    EXPECT_TRUE(content.IsModified());
    // The clip has no parent, so the mark cannot have travelled up from it and must have come
    // through the scope.
    EXPECT_EQ(clip->GetParent(), nullptr);
}

TEST(GOClippingTest, ClonesCopyMembersThroughTheStrategy) {
    class CopyingStrategy : public GOCloneStrategy {
    public:
        CopyingStrategy() : GOCloneStrategy(GADoc(), nullptr) {}
        // Cloning with the same strategy makes the copy deep: a nested group sends its own members
        // back through this method.
        GOClippingObject* CloneClip(GOClippingObject* clip) override {
            return static_cast<GOClippingObject*>(clip->Clone(*this));
        }
        // Resources are handed on as they are, so only the clips are duplicated.
        GOResource* CloneResource(GOResource* resource) override { return resource; }
    };
    ClipTestRef a(ClipTestRect(0, 0, 10, 10));
    ClipTestRef group(ClipTestGroup({a.Get(), ClipTestGroup({ClipTestRect(1, 1, 2, 2)})}));
    CopyingStrategy strategy;
    ClipTestRef copy(static_cast<GOClippingObject*>(group->Clone(strategy)));
    GOClippingGroup* g = static_cast<GOClippingGroup*>(copy.Get());
    ASSERT_EQ(g->GetCount(), 2);
    EXPECT_NE(g->GetAt(0), a.Get());
    EXPECT_EQ(static_cast<GOClipPath*>(g->GetAt(0))->GetFillRule(), 2);
    ASSERT_TRUE(g->GetAt(1)->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind)));
    EXPECT_EQ(static_cast<GOClippingGroup*>(g->GetAt(1))->GetCount(), 1);
    // The shallow strategy is the contrast: the new group shares the very same member objects.
    GOCloneStrategyShallow shallow;
    ClipTestRef shared(static_cast<GOClippingObject*>(group->Clone(shallow)));
    EXPECT_EQ(static_cast<GOClippingGroup*>(shared.Get())->GetAt(0), a.Get());
}

}  // namespace

namespace {

// A clip whose box is what it is given; no area.
class ClipTestBoxed : public GOClipPath {
public:
    // Lets a test choose a member's box freely, even an all-zero one, without building a contour
    // for it.
    explicit ClipTestBoxed(const GRectBase<double>& box) : fBox(box) {}
    void GetBoundingBox(GRectBase<double>& out) const override { out = fBox; }

private:
    GRectBase<double> fBox;
};

// Hands back the replacement it holds for each member, or none.
class ClipTestReplacing : public GOProcessingStrategyDefault {
public:
    // A member missing from the map is kept as it is, while one mapped to null is dropped. Looking
    // it up with find keeps the two apart; indexing the map would insert a null for each unknown
    // member and so drop it.
    GOClippingObject* ProcessSharedChild(GOClippingObject* object, GOVisitor&) override {
        auto found = replace.find(object);
        return found == replace.end() ? object : found->second;
    }
    // Holds plain pointers, so the test's own references must keep both members and replacements
    // alive during the visit.
    std::map<GOClippingObject*, GOClippingObject*> replace;
};

class ClipTestReplacingVisitor : public omtest::TraceVisitor {
public:
    ClipTestReplacingVisitor() : omtest::TraceVisitor(&handler) {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    ClipTestReplacing strategy;
    ClipTestHandler handler;
};

GOTextClippingGroup* ClipTestTextGroup(std::initializer_list<GOClippingObject*> members) {
    GOTextClippingGroup* group = new GOTextClippingGroup();
    for (GOClippingObject* m : members) group->Add(m);
    return group;
}

// The bracketing visits of text clipping groups in a trace (the default
// visitor passes each on to the plain group's visits as well).
std::vector<std::string> ClipTestTextGroupVisits(const std::vector<std::string>& log) {
    // Matching on the longer word is enough, because BeginClippingGroup and EndClippingGroup do
    // not contain it.
    std::vector<std::string> out;
    for (const std::string& entry : log)
        if (entry.find("TextClippingGroup") != std::string::npos) out.push_back(entry);
    return out;
}

std::string ClipTestBoxText(const GOClippingObject& clip) {
    // Starts from values that no case expects, so a call that leaves the box untouched shows up as
    // -7 instead of passing for a zero box.
    GRectBase<double> box(-7, -7, -7, -7);
    clip.GetBoundingBox(box);
    // The conversion to int cuts off fractions, so the cases use whole numbers only.
    return std::to_string(int(box.left)) + " " + std::to_string(int(box.bottom)) + " " + std::to_string(int(box.right)) +
           " " + std::to_string(int(box.top));
}

}  // namespace

TEST(GOClippingTest, ATextClippingGroupsBoxJoinsItsMembersBoxesFromTheLast) {
    const GRectBase<double> zero;
    struct Case {
        const char* name;
        std::vector<GRectBase<double>> members;
        const char* box;
    };
    // Joining takes the outermost edges: (5, -1, 6, 2) and (1, 2, 3, 4) give left 1, bottom -1,
    // right 6, top 4. An all-zero box adds nothing; if it were joined as a point at the origin,
    // the fourth case would give 0 0 3 4 instead of 1 2 3 4.
    const Case cases[] = {
        {"no member", {}, "0 0 0 0"},
        {"one member with an all-zero box", {zero}, "0 0 0 0"},
        {"one member", {GRectBase<double>(1, 2, 3, 4)}, "1 2 3 4"},
        {"a first member with an all-zero box", {zero, GRectBase<double>(1, 2, 3, 4)}, "1 2 3 4"},
        {"two members joined", {GRectBase<double>(5, -1, 6, 2), GRectBase<double>(1, 2, 3, 4)}, "1 -1 6 4"},
    };
    for (const Case& c : cases) {
        GOTextClippingGroup* group = new GOTextClippingGroup();
        for (const auto& box : c.members) group->Add(new ClipTestBoxed(box));
        ClipTestRef held(group);
        EXPECT_EQ(c.box, ClipTestBoxText(*group)) << c.name;
    }
}

TEST(GOClippingTest, ATextClippingGroupIsMetWhereAnyMemberIs) {
    ClipTestRef left(ClipTestRect(0, 0, 10, 10));
    ClipTestRef right(ClipTestRect(20, 0, 30, 10));
    ClipTestRef group(ClipTestTextGroup({left.Get(), right.Get()}));
    const GQuad inLeft(GRectBase<double>(2, 2, 3, 3));
    // Sits in the gap between x = 10 and x = 20, yet inside the joined box from 0 to 30, so
    // testing that box alone would wrongly report a hit.
    const GQuad between(GRectBase<double>(12, 2, 13, 3));
    EXPECT_TRUE(group->IntersectsQuad(inLeft, true));
    EXPECT_FALSE(group->IntersectsQuad(between, true));
    ClipTestRef empty(new GOTextClippingGroup());
    EXPECT_FALSE(empty->IntersectsQuad(inLeft, true));
}

TEST(GOClippingTest, ATextClippingGroupsVisitKeepsWhatTheStrategyReturns) {
    ClipTestRef a(ClipTestRect(0, 0, 1, 1));
    ClipTestRef b(ClipTestRect(0, 0, 2, 2));
    ClipTestRef c(ClipTestRect(0, 0, 3, 3));
    ClipTestRef x(ClipTestRect(0, 0, 4, 4));
    ClipTestRef y(ClipTestRect(0, 0, 5, 5));
    {
        ClipTestRef group(ClipTestTextGroup({a.Get(), b.Get(), c.Get()}));
        ClipTestReplacingVisitor visitor;
        // Covers both outcomes in one visit: a becomes y, b goes, c becomes x. Three members
        // shrink to two, and x moves up from index 2 to index 1, so the gap left by b has to be
        // closed.
        visitor.strategy.replace = {{a.Get(), y.Get()}, {b.Get(), nullptr}, {c.Get(), x.Get()}};
        group->Accept(visitor);
        auto* text = static_cast<GOTextClippingGroup*>(group.Get());
        ASSERT_EQ(2, text->GetCount()) << "a member for which none comes back goes";
        EXPECT_EQ(y.Get(), text->GetAt(0));
        EXPECT_EQ(x.Get(), text->GetAt(1));
        EXPECT_EQ((std::vector<std::string>{"BeginTextClippingGroup", "EndTextClippingGroup"}),
                  ClipTestTextGroupVisits(visitor.log));
    }
    {
        ClipTestRef group(ClipTestTextGroup({a.Get(), b.Get()}));
        ClipTestReplacingVisitor visitor;
        // Dropping all the members must leave a valid group with a count of zero.
        visitor.strategy.replace = {{a.Get(), nullptr}, {b.Get(), nullptr}};
        group->Accept(visitor);
        EXPECT_EQ(0, static_cast<GOTextClippingGroup*>(group.Get())->GetCount());
    }
    {
        // With no members at all the opening and closing visits still come as a pair.
        ClipTestRef group(new GOTextClippingGroup());
        ClipTestReplacingVisitor visitor;
        group->Accept(visitor);
        EXPECT_EQ((std::vector<std::string>{"BeginTextClippingGroup", "EndTextClippingGroup"}),
                  ClipTestTextGroupVisits(visitor.log));
        for (const std::string& entry : visitor.log) EXPECT_NE("VisitClipPath", entry) << "no member visited";
    }
}
