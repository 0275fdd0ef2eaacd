// Copying to the pasteboard: the reference point becomes the origin, chosen
// groups are cloned whole and chosen objects in unchosen groups alone with
// their page placement, a copy replaces the one before; and cloning back out
// with the same visitor puts the objects where they were.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "ContentClasses.h"
#include "Pasteboard.h"
#include "SelectionTestShapes.h"

using namespace KvelDoc;
using namespace selection_test_shapes;

namespace pasteboard_test {

// Copies chosen objects from one content to the pasteboard and checks their number, nesting and
// page boxes. A predicate picks the objects; this one reads the selection state that Choose sets.
// CopyToPasteboard clones them shifted by minus the reference point, and PasteboardObjects lists
// the top-level clones. Pasting runs a CloningVisitor over those with the origin and the reference
// point in the opposite order. The pasteboard itself comes from a source function, which the
// fixture sets before each test and clears afterwards.
bool ChosenBySelection(ContentObject& object) {
    auto* selectable = dynamic_cast<Selectable*>(&object);
    return selectable != nullptr && selectable->IsSelected();
}

void Choose(Selectable* object) { object->PushSelection(true); }

// The children are gathered into a vector so that tests can count them and reach them by index.
std::vector<ContentObject*> ChildrenOf(ContentObject& object) {
    std::vector<ContentObject*> children;
    for (ObjectIterator at = object.ChildrenBegin(), end = object.ChildrenEnd(); at != end; ++at)
        children.push_back(*at);
    return children;
}

std::vector<ContentObject*> TopLevelOf(Content& content) {
    std::vector<ContentObject*> objects;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
        objects.push_back(*at);
    return objects;
}

// Source and clone are measured with the same arguments throughout, so equal boxes mean equal
// placement on the page.
KvelObj::Rectangle PageBox(ContentObject* object) { return object->GetBoundingBox(4, 1.0); }

// Shifts the origin and leaves the size, which is what a pure translation must do to a page box.
KvelObj::Rectangle Moved(const KvelObj::Rectangle& box, int32_t dx, int32_t dy) {
    return KvelObj::Rectangle(box.x.value + dx, box.y.value + dy, box.width, box.height);
}

// The pasteboard of these tests: a page content of no page.
class PasteboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function captures the fixture and lends out its content; ownership stays with
        // fPasteboard.
        SetPasteboardSource([this] { return fPasteboard.get(); });
    }
    // The source must be cleared here, as it would otherwise keep a pointer to a fixture about to
    // be destroyed.
    void TearDown() override { SetPasteboardSource(PasteboardSource()); }

    std::unique_ptr<PageContent> fPasteboard = std::make_unique<PageContent>();
};

}  // namespace pasteboard_test

using namespace pasteboard_test;

TEST_F(PasteboardTest, TheReferencePointBecomesTheOrigin) {
    Content source;
    Path* path = AddSelectionSquare(source, nullptr, 150000, 250000, 1000);
    Choose(path);
    // The square at (150000, 250000) less the reference (100000, 200000) lands at (50000, 50000).
    CopyToPasteboard(source, ChosenBySelection, KvelObj::Point(100000, 200000));
    const std::vector<ContentObject*> objects = PasteboardObjects();
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_NE(dynamic_cast<Path*>(objects[0]), nullptr);
    EXPECT_EQ(PageBox(objects[0]), KvelObj::Rectangle(50000, 50000, 1000, 1000));
    // The clone belongs to the pasteboard's content and not to the source's.
    EXPECT_EQ(objects[0]->GetContent(), fPasteboard.get());
    // The source is untouched.
    EXPECT_EQ(PageBox(path), KvelObj::Rectangle(150000, 250000, 1000, 1000));
}

// Group and children are all chosen, so a copy that took each chosen object by itself would give
// three top-level objects. The children must come along inside the group and not a second time
// beside it.
TEST_F(PasteboardTest, AChosenGroupIsClonedOnceWithItsChosenChildrenInside) {
    Content source;
    Group* group = AddSelectionGroup(source, nullptr);
    Path* first = AddSelectionSquare(source, group, 0, 0, 1000);
    Path* second = AddSelectionSquare(source, group, 3000, 0, 1000);
    for (Selectable* object : std::vector<Selectable*>{group, first, second}) Choose(object);
    CopyToPasteboard(source, ChosenBySelection, KvelObj::Point(0, 0));
    const std::vector<ContentObject*> objects = PasteboardObjects();
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_NE(dynamic_cast<Group*>(objects[0]), nullptr);
    const std::vector<ContentObject*> children = ChildrenOf(*objects[0]);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(PageBox(children[0]), PageBox(first));
    EXPECT_EQ(PageBox(children[1]), PageBox(second));
}

// The path sits under two unchosen groups that scale, turn and shift it. Its clone has no parent,
// so the whole chain of transformations has to move into the clone's own.
TEST_F(PasteboardTest, AChosenObjectInAnUnchosenGroupIsClonedAloneWithItsPagePlacement) {
    Content source;
    Group* outer = AddSelectionGroup(source, nullptr);
    Group* group = AddSelectionGroup(source, outer);
    Path* path = AddSelectionSquare(source, group, 1000, 2000, 1000);
    // This neighbour is not chosen and must not come along with the path.
    AddSelectionSquare(source, group, 9000, 9000, 1000);
    outer->SetTransformation(KvelObj::Transformation(2, 0, 0, 2, 5000, 0), Transformable::kEverything);
    group->SetTransformation(KvelObj::Transformation(0, 1, -1, 0, 0, 7000), Transformable::kEverything);
    path->SetTransformation(KvelObj::Transformation(1, 0, 0, 3, 100, 0), Transformable::kEverything);
    Choose(path);
    CopyToPasteboard(source, ChosenBySelection, KvelObj::Point(1000, -2000));
    const std::vector<ContentObject*> objects = PasteboardObjects();
    ASSERT_EQ(objects.size(), 1u);
    auto* clone = dynamic_cast<Path*>(objects[0]);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetParent(), nullptr);
    EXPECT_EQ(PageBox(clone), Moved(PageBox(path), -1000, 2000));
    // The shift is minus the reference (1000, -2000). It stands to the left of the absolute
    // transformation, so it acts in page space after the groups have placed the path.
    KvelObj::Transformation expected = KvelObj::Transformation::Translation(-1000, 2000);
    expected *= path->GetAbsoluteTransformation();
    EXPECT_EQ(clone->GetTransformation(), expected);
}

TEST_F(PasteboardTest, ASecondCopyReplacesTheFirstAndChoosingNothingLeavesItEmpty) {
    Content source;
    Path* first = AddSelectionSquare(source, nullptr, 0, 0, 1000);
    Path* second = AddSelectionSquare(source, nullptr, 2000, 0, 1000);
    EXPECT_TRUE(IsPasteboardEmpty());
    EXPECT_TRUE(PasteboardObjects().empty());
    Choose(first);
    CopyToPasteboard(source, ChosenBySelection, KvelObj::Point(0, 0));
    ASSERT_EQ(PasteboardObjects().size(), 1u);
    EXPECT_EQ(PageBox(PasteboardObjects()[0]), PageBox(first));
    // The first square has to be deselected, or the second copy would hold both and say nothing
    // about replacement.
    first->PushSelection(false);
    Choose(second);
    CopyToPasteboard(source, ChosenBySelection, KvelObj::Point(0, 0));
    ASSERT_EQ(PasteboardObjects().size(), 1u);
    EXPECT_EQ(PageBox(PasteboardObjects()[0]), PageBox(second));
    // The count is taken on the content itself, so objects left over from the first copy would
    // show up here.
    EXPECT_EQ(fPasteboard->GetObjectCount(), 1u);
    // A copy that chooses nothing still clears what was there before.
    CopyToPasteboard(source, [](ContentObject&) { return false; }, KvelObj::Point(0, 0));
    EXPECT_TRUE(IsPasteboardEmpty());
    EXPECT_TRUE(PasteboardObjects().empty());
    EXPECT_EQ(fPasteboard->GetObjectCount(), 0u);
}

TEST_F(PasteboardTest, AnEmptyPredicateRaisesAndNoPasteboardRaisesClearly) {
    Content source;
    AddSelectionSquare(source, nullptr, 0, 0, 1000);
    // CloningPredicate() holds no function, and the error is the one boost raises when an empty
    // function is called.
    EXPECT_THROW(CopyToPasteboard(source, CloningPredicate(), KvelObj::Point(0, 0)), boost::bad_function_call);
    // With an empty source there is no pasteboard at all, which is an error and not the same as an
    // empty pasteboard.
    SetPasteboardSource(PasteboardSource());
    EXPECT_THROW(IsPasteboardEmpty(), std::logic_error);
    EXPECT_THROW(CopyToPasteboard(source, ChosenBySelection, KvelObj::Point(0, 0)), std::logic_error);
}

// The tree mixes a layer, a turned group, a clipping path and a path of two squares, so nesting,
// placement and the clipping flag all have to survive both trips.
TEST_F(PasteboardTest, PastingBackAtTheReferencePointRestoresTheTreeAndThePlacement) {
    Content source;
    Layer* layer = AddSelectionGroup<Layer>(source, nullptr);
    Group* group = AddSelectionGroup(source, layer);
    Path* clip = AddSelectionSquare(source, group, 0, 0, 5000);
    clip->SetClippingPath(true);
    AddSelectionSquare(source, group, 1000, 1000, 1000);
    AddSelectionPath(source, layer, {SelectionSquare(7000, 0, 500), SelectionSquare(8000, 0, 500)});
    group->SetTransformation(KvelObj::Transformation(0.8, 0.6, -0.6, 0.8, 3000, 0), Transformable::kEverything);
    const KvelObj::Point reference(12345, -6789);
    CopyToPasteboard(source, [](ContentObject&) { return true; }, reference);
    Content target;
    // Copying moved the reference to the origin; here the origin is moved to the reference, which
    // cancels the shift.
    CloningVisitor paste(target, [](ContentObject&) { return true; }, nullptr, KvelObj::Point(0, 0), reference);
    for (ContentObject* object : PasteboardObjects()) object->Accept(paste);
    // The same tree, object by object, at the same page boxes.
    std::vector<std::pair<ContentObject*, ContentObject*>> pending{{TopLevelOf(source)[0], TopLevelOf(target)[0]}};
    ASSERT_EQ(TopLevelOf(target).size(), 1u);
    size_t compared = 0;
    // Pairs of matching objects wait on a stack, and each pair taken off adds its children, so the
    // two trees are walked in step.
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        ++compared;
        EXPECT_EQ(typeid(*from), typeid(*to));
        EXPECT_EQ(PageBox(from), PageBox(to));
        if (auto* clippable = dynamic_cast<Clippable*>(from)) {
            // The types were compared above, and the second cast relies on their being equal.
            EXPECT_EQ(clippable->IsClippingPath(), dynamic_cast<Clippable*>(to)->IsClippingPath());
        }
        const auto fromChildren = ChildrenOf(*from), toChildren = ChildrenOf(*to);
        // The child counts must agree before the loop below uses one index for both vectors.
        ASSERT_EQ(fromChildren.size(), toChildren.size());
        for (size_t i = 0; i < fromChildren.size(); ++i) pending.push_back({fromChildren[i], toChildren[i]});
    }
    // Layer, group, clipping path, square and double path make five; a smaller count would mean
    // that part of the tree was not reached.
    EXPECT_EQ(compared, 5u);
}

TEST_F(PasteboardTest, ClonesGoIntoTheTargetGroupPlacedUnderItsTransformation) {
    Content source;
    Path* path = AddSelectionSquare(source, nullptr, 1000, 1000, 1000);
    Content target;
    Group* group = AddSelectionGroup(target, nullptr);
    // Clones under this group need its inverse to keep their page place. The square should appear
    // at x 1000 + 500 = 1500, so inside the group it lies at (1500 - 100) / 2 = 700 with a side of
    // 500.
    group->SetTransformation(KvelObj::Transformation(2, 0, 0, 2, 100, 100), Transformable::kEverything);
    CloningVisitor visitor(target, [](ContentObject&) { return true; }, group, KvelObj::Point(0, 0),
                           KvelObj::Point(500, 0));
    source.Accept(visitor);
    const std::vector<ContentObject*> children = ChildrenOf(*group);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(PageBox(children[0]), Moved(PageBox(path), 500, 0));
    // A group that cannot be inverted stops the walk with the inversion error.
    group->SetTransformation(KvelObj::Transformation(0, 0, 0, 0, 0, 0), Transformable::kEverything);
    CloningVisitor flat(target, [](ContentObject&) { return true; }, group, KvelObj::Point(0, 0),
                        KvelObj::Point(0, 0));
    // The visitor is built outside the check, so the error has to come from the walk and not from
    // the constructor.
    EXPECT_THROW(source.Accept(flat), std::invalid_argument);
}
