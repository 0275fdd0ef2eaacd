// Groups: bounds and compounds derived from the children, the cached clip
// outline with its clip modes, change propagation and the group flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "ContentClasses.h"
#include "CopyContext.h"
#include "Paint.h"
#include "PathBuilder.h"

using namespace KvelDoc;

namespace group_test {

// Builds a closed square with its corner at (x, y) on the heap; the caller passes it on to a path.
// Three lines are enough, since closing the outline draws the fourth side.
KvelObj::Compound* GroupSquare(int32_t x, int32_t y, int32_t size) {
    // The tests here have no fixture, so the library is started by the first square built. A local
    // static is initialised once, so later calls skip it.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* compound = new KvelObj::Compound;
    KvelObj::PathBuilder builder;
    builder.MoveTo({x, y});
    builder.LineTo({x + size, y});
    builder.LineTo({x + size, y + size});
    builder.LineTo({x, y + size});
    compound->Append(KvelObj::AsOutline(builder.Close()));
    return compound;
}

// The path joins the group before it gets its geometry and its clipping flag, so both calls act on
// an object that already has a parent to tell. The group keeps the path; the returned pointer is
// borrowed.
Path* GroupSquarePath(Group& group, int32_t x, int32_t y, int32_t size, bool clipping = false) {
    auto* path = new Path;
    group.AddObject(path);
    path->AddSourceGeometry(GroupSquare(x, y, size));
    if (clipping) path->SetClippingPath(true);
    return path;
}

Group* GroupAtTop(Content& content) {
    auto* group = new Group;
    content.AddObject(group);
    return group;
}

// Walks the range the object offers for one kind. Begin and end must be asked with the same kind
// and the same second argument to belong to one range.
size_t GroupCompoundCount(ContentObject& object, int32_t kind) {
    size_t count = 0;
    for (auto at = object.CompoundsBegin(kind, 1.0), end = object.CompoundsEnd(kind, 1.0); at != end; ++at) ++count;
    return count;
}

}  // namespace group_test

using namespace group_test;

TEST(GroupTest, AnEmptyGroupHasNoBoxNoCompoundsAndANullClipAtTheTop) {
    Content content;
    Group* group = GroupAtTop(content);
    EXPECT_TRUE(group->GetBoundingBox(4, 1.0).IsEmpty());
    EXPECT_TRUE(group->GetBoundingBox(16, 1.0).IsEmpty());
    EXPECT_EQ(GroupCompoundCount(*group, 4), 0u);
    // Validity is kept apart from the pointer. Before the first request the outline is not valid;
    // the request computes it, and the null it finds is then a valid cached answer, not a sign of
    // missing work.
    EXPECT_FALSE(group->IsClipOutlineValid());
    EXPECT_EQ(group->GetClipOutline(), nullptr);
    EXPECT_TRUE(group->IsClipOutlineValid());
}

TEST(GroupTest, WithoutClippingChildrenNothingClips) {
    Content content;
    Group* group = GroupAtTop(content);
    GroupSquarePath(*group, 0, 0, 1000);
    // Null stands for no clipping at all, which differs from the empty outline in the next test,
    // where nothing is left visible.
    EXPECT_EQ(group->GetClipOutline(), nullptr);
}

// The squares cover 0 to 1000 and 5000 to 6000 and never meet, so their intersection is empty. The
// third square spans both but is no clipping path, and so it must not fill the clip again.
TEST(GroupTest, DisjointClippingChildrenGiveAnEmptyClipNotNull) {
    Content content;
    Group* group = GroupAtTop(content);
    GroupSquarePath(*group, 0, 0, 1000, true);
    GroupSquarePath(*group, 5000, 5000, 1000, true);
    GroupSquarePath(*group, 0, 0, 9000);
    const auto clip = group->GetClipOutline();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(KvelObj::GetBoundingRectangle(clip.get()).IsEmpty());
}

// On both axes the squares cover 0 to 2000 and 1000 to 3000. What they share runs from 1000 to
// 2000, hence a corner at 1000 and a side of 1000.
TEST(GroupTest, OverlappingClippingChildrenIntersect) {
    Content content;
    Group* group = GroupAtTop(content);
    GroupSquarePath(*group, 0, 0, 2000, true);
    GroupSquarePath(*group, 1000, 1000, 2000, true);
    const auto clip = group->GetClipOutline();
    ASSERT_NE(clip, nullptr);
    const KvelObj::Rectangle box = KvelObj::GetBoundingRectangle(clip.get());
    EXPECT_EQ(box.x.value, 1000);
    EXPECT_EQ(box.y.value, 1000);
    EXPECT_EQ(box.width.value, 1000);
    EXPECT_EQ(box.height.value, 1000);
}

TEST(GroupTest, AGroupInAClippedGroupHasItsParentsClip) {
    Content content;
    Group* outer = GroupAtTop(content);
    GroupSquarePath(*outer, 0, 0, 2000, true);
    auto* inner = new Group;
    outer->AddObject(inner);
    GroupSquarePath(*inner, 500, 500, 5000);
    // The inner group has no clipping child, so it hands on the parent's outline. The comparison
    // is of pointers: the same outline is shared, not an equal one built again.
    EXPECT_EQ(inner->GetClipOutline(), outer->GetClipOutline());
}

// The flag on the inner group makes its ordinary children count as the clip. Squares at 0 to 1000
// and 1000 to 2000 unite to 2000 by 1000. Had the outer square of 500 been applied to it, the
// width would be 500.
TEST(GroupTest, AClippingGroupUnitesItsFillablesAndIgnoresItsAncestors) {
    Content content;
    Group* outer = GroupAtTop(content);
    GroupSquarePath(*outer, 0, 0, 500, true);
    auto* inner = new Group;
    outer->AddObject(inner);
    GroupSquarePath(*inner, 0, 0, 1000);
    GroupSquarePath(*inner, 1000, 0, 1000);
    inner->SetClippingPath(true);
    const auto clip = inner->GetClipOutline();
    ASSERT_NE(clip, nullptr);
    const KvelObj::Rectangle box = KvelObj::GetBoundingRectangle(clip.get());
    EXPECT_EQ(box.width.value, 2000);
    EXPECT_EQ(box.height.value, 1000);
    // The outer clip is the inner group's union intersected with the square.
    const KvelObj::Rectangle outerBox = KvelObj::GetBoundingRectangle(outer->GetClipOutline().get());
    EXPECT_EQ(outerBox.width.value, 500);
}

TEST(GroupTest, ExcludedChildrenCountNowhere) {
    Content content;
    Group* group = GroupAtTop(content);
    GroupSquarePath(*group, 0, 0, 1000);
    Path* hidden = GroupSquarePath(*group, 5000, 5000, 1000);
    hidden->flags |= KvelDB::kExcluded;
    // Writing the bit straight into flags tells the group nothing, so its boxes are dropped by
    // hand.
    group->InvalidateBoundingBoxes();
    // With the hidden square, which ends at 6000, the width would be 6000.
    EXPECT_EQ(group->GetBoundingBox(4, 1.0).width.value, 1000);
    EXPECT_EQ(GroupCompoundCount(*group, 4), 1u);
    size_t visited = 0;
    SimpleVisitor<Path> counter([&visited](Path&) { return ++visited, false; }, True<Path>(), True<Path>());
    group->AcceptChildren(counter);
    EXPECT_EQ(visited, 1u);
}

// The walk goes through the children in order and puts a nested group's compounds in that group's
// place. The path without geometry adds nothing and does not end the walk, though it comes first.
TEST(GroupTest, CompoundsSkipChildrenWithoutAndExpandNestedGroups) {
    Content content;
    Group* group = GroupAtTop(content);
    group->AddObject(new Path);  // no geometry
    auto* nested = new Group;
    group->AddObject(nested);
    Path* first = GroupSquarePath(*nested, 0, 0, 100);
    Path* second = GroupSquarePath(*group, 200, 0, 100);
    std::vector<KvelObj::Compound*> seen;
    for (auto at = group->CompoundsBegin(4, 1.0), end = group->CompoundsEnd(4, 1.0); at != end; ++at)
        seen.push_back(*at);
    ASSERT_EQ(seen.size(), 2u);
    // A compound's parent is the path it came from, which shows both the order and that the nested
    // group does not stand in for its child.
    EXPECT_EQ(seen[0]->parent, first);
    EXPECT_EQ(seen[1]->parent, second);
}

TEST(GroupTest, ACopySharesTheClipUntilEitherIsInvalidated) {
    Content content;
    Group* group = GroupAtTop(content);
    GroupSquarePath(*group, 0, 0, 1000, true);
    // Holding the outline here keeps its address from being used again, so the pointer comparison
    // at the end can match only this outline.
    const auto clip = group->GetClipOutline();
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(group->Clone(context));
    auto* twin = static_cast<Group*>(copy.get());
    EXPECT_TRUE(twin->IsClipOutlineValid());
    // Drops the original's cache alone. The copy has its own validity flag and still points at the
    // shared outline.
    group->BoundsChanged();
    EXPECT_FALSE(group->IsClipOutlineValid());
    EXPECT_TRUE(twin->IsClipOutlineValid());
    EXPECT_EQ(twin->GetClipOutline(), clip);
}

TEST(GroupTest, ChangesOfOrdinaryChildrenKeepTheClipButDropTheBoxes) {
    Content content;
    Group* group = GroupAtTop(content);
    Path* clipping = GroupSquarePath(*group, 0, 0, 1000, true);
    Path* plain = GroupSquarePath(*group, 0, 0, 500);
    // Called to fill the cache, not for its result: the validity checks below mean something only
    // if the clip was valid before the edits.
    group->GetClipOutline();
    EXPECT_EQ(group->GetBoundingBox(4, 1.0).width.value, 1000);
    const auto move = KvelObj::Transformation::Translation(3000, 0);
    // The plain square moves from 0..500 to 3000..3500. United with the clipping square at 0..1000
    // the box is 3500 wide, so the cached 1000 was dropped, while the clip, which this child has
    // no part in, stays valid.
    plain->SetTransformation(move, Transformable::kEverything);
    EXPECT_TRUE(group->IsClipOutlineValid());
    EXPECT_EQ(group->GetBoundingBox(4, 1.0).width.value, 3500);
    clipping->SetTransformation(move, Transformable::kEverything);
    EXPECT_FALSE(group->IsClipOutlineValid());
    // Removing a clipping child frees the content.
    group->GetClipOutline();
    // The clip was made valid again just before, so the deletion itself has to drop it. With no
    // clipping child left the new answer is null.
    clipping->Delete();
    EXPECT_EQ(group->GetClipOutline(), nullptr);
}

TEST(GroupTest, GroupFlags) {
    // Both groups stand alone, outside any content, so the answers come from the group's own
    // state.
    Group plain;
    EXPECT_FALSE(plain.IsAtomic());
    EXPECT_FALSE(plain.IsUserGroup());
    EXPECT_TRUE(plain.IsReleasable());
    EXPECT_FALSE(plain.HasTransparency());
    Group made(true);
    made.SetAtomic(true);
    EXPECT_TRUE(made.IsAtomic());
    EXPECT_TRUE(made.IsUserGroup());
}

TEST(GroupTest, AncestorsHearOfChangesOutermostFirst) {
    struct Recording : Group {
        explicit Recording(std::vector<Recording*>* order) : fOrder(order) {}
        void ChildChanged(ContentObject& child, uint32_t mask) override {
            // Recorded before the base class runs, so the list shows the order in which the groups
            // are entered.
            fOrder->push_back(this);
            Group::ChildChanged(child, mask);
        }
        std::vector<Recording*>* fOrder;
    };
    // Declared before the content, so it outlives the groups that write into it.
    std::vector<Recording*> order;
    Content content;
    auto* top = new Recording(&order);
    content.AddObject(top);
    auto* middle = new Recording(&order);
    top->AddObject(middle);
    Path* leaf = GroupSquarePath(*middle, 0, 0, 10);
    // Building the tree may have recorded calls already; from here on only the leaf's change
    // counts.
    order.clear();
    leaf->Changed(4);
    // The leaf has two ancestors and each is told once, the top one before the middle one.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], top);
    EXPECT_EQ(order[1], middle);
}

namespace group_test {

// A group's box as its children give it: nested groups by their own
// (checked themselves), other objects computed anew.
KvelObj::Rectangle GroupFreshBox(Group& group, int32_t kind) {
    // Starts empty, so a group without children gives an empty box, which GroupSameBox matches
    // with any other empty one.
    KvelObj::Rectangle box;
    for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at) {
        if (auto* nested = dynamic_cast<Group*>(*at)) {
            box.Unite(nested->GetBoundingBox(kind, 1.0));
        } else {
            (*at)->InvalidateBoundingBoxes();
            box.Unite((*at)->GetBoundingBox(kind, 1.0));
        }
    }
    return box;
}

bool GroupSameBox(const KvelObj::Rectangle& a, const KvelObj::Rectangle& b) {
    // Empty boxes are equal wherever they lie, so position and size are compared only when both
    // boxes hold something.
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    return a.x.value == b.x.value && a.y.value == b.y.value && a.width.value == b.width.value &&
           a.height.value == b.height.value;
}

}  // namespace group_test

// Builds a tree of 10000 objects, then moves, strokes and deletes paths in turn, comparing the
// cached boxes after each step with boxes computed from the children. An edit that fails to reach
// some ancestor shows as a difference.
TEST(GroupTest, CachedBoxesFollowRandomEditsOfALargeTree) {
    // The fixed seed repeats the same edits on each run of a build, so the step named in a failure
    // can be reached again.
    std::mt19937 random(289);
    Content content;
    std::vector<Group*> groups{GroupAtTop(content)};
    std::vector<Path*> paths;
    while (groups.size() + paths.size() < 10000) {
        Group* parent = groups[random() % groups.size()];
        // About one object in eight becomes a group. Parents are drawn from all groups made so
        // far, which gives branches of uneven depth.
        if (random() % 8 == 0) {
            auto* group = new Group;
            parent->AddObject(group);
            groups.push_back(group);
        } else {
            // The added 1 keeps the side between 1 and 5000, so no path starts out with an empty
            // square.
            paths.push_back(GroupSquarePath(*parent, random() % 100000, random() % 100000, 1 + random() % 5000));
        }
    }
    const auto paint = KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f));
    for (int step = 0; step < 1000; ++step) {
        Path* path = paths[random() % paths.size()];
        // Taken before the edit, because the last case destroys the path while its group still has
        // to be checked. The cast holds since each path was made inside a group.
        auto* parent = static_cast<Group*>(path->GetParent());
        switch (step % 3) {
            case 0:
                // Each offset lies between -10000 and 9999. The random value is unsigned and is
                // cast before the subtraction, which would otherwise wrap instead of going
                // negative.
                path->SetTransformation(
                    KvelObj::Transformation::Translation(static_cast<int32_t>(random() % 20000) - 10000,
                                                         static_cast<int32_t>(random() % 20000) - 10000),
                    Transformable::kEverything);
                break;
            case 1:
                path->SetStrokePaint(paint);
                path->SetLineWidth(static_cast<int32_t>(random() % 4000));
                break;
            default:
                if (paths.size() > 1) {
                    // The pointer leaves the list before the object is destroyed, so no later step
                    // can draw it. The size check above keeps at least one path, so the modulo
                    // never divides by 0.
                    paths.erase(std::find(paths.begin(), paths.end(), path));
                    path->Delete();
                }
        }
        // Every group on the changed path each step, all of them now and
        // then: a stale cache stays stale, so it is found.
        std::vector<Group*> checked;
        // Steps 0, 100 and so on up to 900 check all groups. The others climb from the changed
        // path's group to the top, where the cast to Group gives null and ends the loop.
        if (step % 100 == 0)
            checked = groups;
        else
            for (Group* up = parent; up != nullptr; up = dynamic_cast<Group*>(up->GetParent())) checked.push_back(up);
        for (int32_t kind : {4, 16})
            for (Group* group : checked) {
                // Read before the fresh box is computed, because GroupFreshBox invalidates the
                // children's boxes and must not disturb the value being judged.
                const KvelObj::Rectangle cached = group->GetBoundingBox(kind, 1.0);
                ASSERT_TRUE(GroupSameBox(cached, GroupFreshBox(*group, kind))) << "step " << step << " kind " << kind;
            }
    }
}
