// The clone strategies' answers and bookkeeping, preparing values for a
// document, and replacing objects throughout a tree of in-memory objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GACloneKeepStrategy.h"
#include "GACloneUtilities.h"
#include "GADeepCloneReplaceStrategy.h"
#include "GADeepCloneStrategy.h"
#include "GAShallowCloneReplaceStrategy.h"
#include "GAShallowCloneStrategy.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;

namespace {

// A strategy with the base's bookkeeping only.
class BookkeepingOnly : public GACloneStrategy {
public:
    // The tests that use this class call RecordClone, FindClone and ForgetClone directly, so their
    // results come from the base and not from these four fixed answers.
    int32_t Decide(const GName&, const GAObject&) override { return kGACloneChild; }
    int32_t DecideElement(const GAObject&) override { return kGACloneChild; }
    GAObject GetReplacement(const GName&, const GAObject&) override { return GAObject(); }
    GAObject GetElementReplacement(const GAObject&) override { return GAObject(); }
};

// The null object is a valid handle of null type, unlike GAObject(nullptr), which holds nothing.
// Validity is tested first, so an empty handle gives false without being asked for its type.
bool IsNullObject(const GAObject& object) { return object.IsValid() && object.GetType() == kGANull; }

// Gives a handle of the stored value itself and not a copy, so callers can compare it with
// IsSameObject. ElementOf does the same for arrays.
GAObject EntryOf(const GAObject& dict, const char* key) {
    GAObject value;
    GADict(dict).Get(value, GName(key));
    return value;
}

GAObject ElementOf(const GAObject& array, int32_t index) {
    GAObject value;
    GAArray(array).Get(value, index);
    return value;
}

double NumberOf(const GAObject& number) { return GANumber(number).GetValue(); }

}  // namespace

// Adds a second open document, so that a clone can be told from its source by the document it
// belongs to, and cloning within one document from cloning into another.
class GACloneStrategyTest : public ObjectLayerTest {
protected:
    void SetUp() override {
        ObjectLayerTest::SetUp();
        fOther.Open();
    }
    void TearDown() override {
        // The reverse of SetUp: the second document is closed and its handle emptied before the
        // base takes down its own. Without the assignment the handle would last until the fixture
        // is destroyed, after the base's TearDown.
        fOther.Close();
        fOther = GADoc();
        ObjectLayerTest::TearDown();
    }

    GADoc fOther;
};

// ---------------------------------------------------------------------------
// Decisions

TEST_F(GACloneStrategyTest, EachStrategyAnswersItsDecisions) {
    const GAObject indirect = GADict(fDoc, kGAIndirect);
    const GAObject mapped = GADict(fDoc, kGAIndirect);
    const GAObject inMemory = GANumber(fDoc, 3, kGAInline);
    GAObjectMap map(7);
    // Only `mapped` is a key of the map. `indirect` is the same kind of object but not in it, so
    // the two deep replace rows differ in nothing but the lookup.
    map.Set(mapped, GANumber(fDoc, 9, kGAIndirect));

    // One row of the table: `entry` is the answer expected from Decide for the key and value,
    // `element` the one from DecideElement, which is given no key.
    struct Case {
        std::string name;
        // A function and not a strategy, because the rows are copied into the vector and a
        // unique_ptr cannot be copied. It also gives each row a fresh strategy with no records.
        std::function<std::unique_ptr<GACloneStrategy>()> make;
        const char* key;
        GAObject value;
        int32_t entry;
        int32_t element;
    };
    // With LastModified listed, the entry answer is 0 for that key and 1 for Modified, so a key
    // that merely ends the same way does not match. An element has no key, so its answer is 1 in
    // both rows.
    auto keep = [] {
        auto strategy = std::make_unique<GACloneKeepStrategy>();
        strategy->AddKey(GName("LastModified"));
        return std::unique_ptr<GACloneStrategy>(std::move(strategy));
    };
    const std::vector<Case> cases = {
        {"shallow, indirect", [] { return std::make_unique<GAShallowCloneStrategy>(); }, "A", indirect, 1, 1},
        {"shallow, in memory", [] { return std::make_unique<GAShallowCloneStrategy>(); }, "A", inMemory, 1, 1},
        {"deep, indirect", [] { return std::make_unique<GADeepCloneStrategy>(); }, "A", indirect, 0, 0},
        {"deep, in memory", [] { return std::make_unique<GADeepCloneStrategy>(); }, "A", inMemory, 0, 0},
        {"keep, listed key", keep, "LastModified", indirect, 0, 1},
        {"keep, other key", keep, "Modified", indirect, 1, 1},
        {"deep replace, mapped", [&] { return std::make_unique<GADeepCloneReplaceStrategy>(map); }, "A", mapped, 3,
         3},
        {"deep replace, not mapped", [&] { return std::make_unique<GADeepCloneReplaceStrategy>(map); }, "A",
         indirect, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GACloneStrategy> strategy = c.make();
        EXPECT_EQ(strategy->Decide(GName(c.key), c.value), c.entry);
        EXPECT_EQ(strategy->DecideElement(c.value), c.element);
        // The mapped row, which answers 3, is left out because it does have a replacement. In the
        // other rows both getters must answer with the null object and not with an empty handle.
        if (c.entry != kGAReplaceChild) {
            EXPECT_TRUE(IsNullObject(strategy->GetReplacement(GName(c.key), c.value)));
            EXPECT_TRUE(IsNullObject(strategy->GetElementReplacement(c.value)));
        }
    }
}

// An indirect replacement can be referred to from many places, so the mapped object itself is
// handed out. An in-memory one is copied on each request, or two containers would hold the same
// object and a change in one would show in the other.
TEST_F(GACloneStrategyTest, DeepReplaceGivesEachPlaceItsOwnCopyOfADirectReplacement) {
    const GAObject indirectSource = GADict(fDoc, kGAIndirect);
    const GAObject indirectTarget = GANumber(fDoc, 9, kGAIndirect);
    const GAObject directSource = GADict(fDoc, kGAIndirect);
    const GADict directTarget(fDoc, kGAInline);
    directTarget.Put(GName("Kept"), GANumber(fDoc, 5, kGAInline));
    GAObjectMap map(7);
    map.Set(indirectSource, indirectTarget);
    map.Set(directSource, directTarget);
    GADeepCloneReplaceStrategy strategy(map);

    EXPECT_TRUE(strategy.GetReplacement(GName("A"), indirectSource).IsSameObject(indirectTarget));
    const GAObject first = strategy.GetReplacement(GName("A"), directSource);
    // Asked through the element method on purpose: both getters must copy, and neither may hand
    // out the copy the other made.
    const GAObject second = strategy.GetElementReplacement(directSource);
    for (const GAObject& copy : {first, second}) {
        EXPECT_FALSE(copy.IsSameObject(directTarget));
        EXPECT_EQ(NumberOf(EntryOf(copy, "Kept")), 5);
    }
    EXPECT_FALSE(first.IsSameObject(second));
    // A source that is not in the map gives the null object, so a caller has to look at the
    // decision first to tell this from a real replacement.
    EXPECT_TRUE(IsNullObject(strategy.GetElementReplacement(GADict(fDoc, kGAIndirect))));
    EXPECT_EQ(map.Count(), 2);  // the strategy does not change the map
}

// ---------------------------------------------------------------------------
// Bookkeeping

TEST_F(GACloneStrategyTest, FindCloneOfADirectObjectBeforeAnyRecordIsFalse) {
    BookkeepingOnly strategy;
    // Starts out empty and must still be empty at the end: a failed FindClone leaves the caller's
    // handle alone.
    GAObject found(nullptr);
    EXPECT_FALSE(strategy.FindClone(GADict(fDoc, kGADirect), found));
    EXPECT_FALSE(strategy.FindClone(GADict(fDoc, kGAInline), found));
    EXPECT_FALSE(strategy.FindClone(GADict(fDoc, kGAIndirect), found));
    EXPECT_FALSE(found.IsValid());
}

// The first source recorded counts as the root and is kept whatever its mode. After that a direct
// source is dropped, while an indirect one is kept, since it can be met again through another
// reference.
TEST_F(GACloneStrategyTest, TheRootAndIndirectSourcesAreRecordedOtherDirectOnesAreNot) {
    BookkeepingOnly strategy;
    const GAObject root = GADict(fDoc, kGAInline);
    const GAObject direct = GADict(fDoc, kGADirect);
    const GAObject indirect = GADict(fDoc, kGAIndirect);
    GAObject found(nullptr);

    // The order of these two calls is what the test is about: with the direct dictionary recorded
    // first, it would be the root and would be found.
    strategy.RecordClone(root, GADict(fOther, kGAInline));
    strategy.RecordClone(direct, GADict(fOther, kGADirect));
    EXPECT_TRUE(strategy.FindClone(root, found));
    EXPECT_TRUE(found.GetDoc().IsSameObject(fOther));
    EXPECT_FALSE(strategy.FindClone(direct, found));

    // The map holds the clone: it outlives every other handle of it.
    GAObject first = GADict(fOther, kGAIndirect);
    // A plain pointer, because a second handle would itself keep the clone alive and the check
    // after Reset would prove nothing.
    const GAObjectImp* firstImp = first.GetObjectImp();
    strategy.RecordClone(indirect, first);
    first.Reset();
    ASSERT_TRUE(strategy.FindClone(indirect, found));
    EXPECT_EQ(found.GetObjectImp(), firstImp);

    // A new clone of the same source takes the place of the old one; a
    // forgotten source is no longer found.
    const GAObject second = GADict(fOther, kGAIndirect);
    strategy.RecordClone(indirect, second);
    ASSERT_TRUE(strategy.FindClone(indirect, found));
    EXPECT_TRUE(found.IsSameObject(second));
    strategy.ForgetClone(indirect);
    EXPECT_FALSE(strategy.FindClone(indirect, found));
    strategy.ForgetClone(indirect);  // nothing left to forget
    // Forgetting one source leaves the other records in place, the root's among them.
    EXPECT_TRUE(strategy.FindClone(root, found));
}

// The exception for the root is used up by the first record, even when that source is indirect and
// would have been kept anyway. The direct number recorded second is therefore not found.
TEST_F(GACloneStrategyTest, AnIndirectRootClearsTheRootFlagToo) {
    BookkeepingOnly strategy;
    const GAObject indirect = GANumber(fDoc, 1, kGAIndirect);
    const GAObject direct = GANumber(fDoc, 2, kGADirect);
    GAObject found(nullptr);
    strategy.RecordClone(indirect, GANumber(fOther, 1, kGAIndirect));
    strategy.RecordClone(direct, GANumber(fOther, 2, kGADirect));
    EXPECT_TRUE(strategy.FindClone(indirect, found));
    EXPECT_FALSE(strategy.FindClone(direct, found));
}

// ---------------------------------------------------------------------------
// Shallow replace

TEST_F(GACloneStrategyTest, ShallowReplaceStartsFromTheMapAndAddsEveryCloneToIt) {
    const GAObject a = GADict(fDoc, kGAIndirect);
    const GAObject b = GADict(fDoc, kGAIndirect);
    GAObjectMap map(7);
    map.Set(a, b);
    // The strategy goes on writing to this map after construction, as the checks below show, so
    // the map has to live at least as long as the strategy.
    GAShallowCloneReplaceStrategy strategy(map);

    GAObject found(nullptr);
    // Nothing has been recorded yet: the pair a to b comes from the map alone.
    ASSERT_TRUE(strategy.FindClone(a, found));
    EXPECT_TRUE(found.IsSameObject(b));

    // A new clone is recorded and put into the caller's map.
    const GAObject source = GADict(fDoc, kGAIndirect);
    const GAObject clone = GADict(fDoc, kGAIndirect);
    strategy.RecordClone(source, clone);
    // Lookup gives a pointer that is null for an unknown source, so the test stops here before the
    // next line follows it.
    ASSERT_TRUE(map.Lookup(source));
    EXPECT_TRUE(map.Lookup(source)->IsSameObject(clone));
    ASSERT_TRUE(strategy.FindClone(source, found));
    EXPECT_TRUE(found.IsSameObject(clone));

    // A source already cloned into the same document keeps its clone.
    strategy.RecordClone(source, GADict(fDoc, kGAIndirect));
    EXPECT_TRUE(map.Lookup(source)->IsSameObject(clone));
    ASSERT_TRUE(strategy.FindClone(source, found));
    EXPECT_TRUE(found.IsSameObject(clone));

    // Into another document it is cloned again.
    const GAObject elsewhere = GADict(fOther, kGAIndirect);
    strategy.RecordClone(source, elsewhere);
    // The clone's document decides: the second record for fDoc was ignored, this one for the other
    // document takes the place of the first, and the caller's map follows.
    EXPECT_TRUE(map.Lookup(source)->IsSameObject(elsewhere));
}

// The holder [a, 7, c] with a mapped to b is not in the map itself, yet the decision for it is to
// replace, because something inside it is mapped. The replacement is a new array [b, 7, c].
TEST_F(GACloneStrategyTest, ShallowReplaceRewritesTheContainersThatHoldAMappedObject) {
    const GAObject a = GADict(fDoc, kGAIndirect);
    const GAObject b = GADict(fDoc, kGAIndirect);
    const GAObject c = GADict(fDoc, kGAIndirect);
    GAObjectMap map(7);
    map.Set(a, b);
    GAShallowCloneReplaceStrategy strategy(map);

    const GAArray holder(fDoc, kGAInline);
    holder.Append(a);
    holder.Append(GANumber(fDoc, 7, kGAInline));
    holder.Append(c);
    EXPECT_EQ(strategy.Decide(GName("Arr"), holder), kGAReplaceChild);
    const GAObject rewritten = strategy.GetReplacement(GName("Arr"), holder);
    EXPECT_FALSE(rewritten.IsSameObject(holder));
    ASSERT_EQ(GAArray(rewritten).GetCount(), 3);
    EXPECT_TRUE(ElementOf(rewritten, 0).IsSameObject(b));
    EXPECT_EQ(NumberOf(ElementOf(rewritten, 1)), 7);
    EXPECT_TRUE(ElementOf(rewritten, 2).IsSameObject(c));
    EXPECT_TRUE(ElementOf(holder, 0).IsSameObject(a));  // the source is left as it was
    // The rewritten array is kept in the map and handed out again on the next request, whereas the
    // deep replace strategy makes a new copy of an in-memory replacement each time.
    EXPECT_TRUE(strategy.GetElementReplacement(holder).IsSameObject(rewritten));
    EXPECT_TRUE(map.Lookup(holder)->IsSameObject(rewritten));

    // A value holding nothing mapped is shared; the mapped object itself is replaced.
    const GAArray plain(fDoc, kGAInline);
    plain.Append(c);
    // The array holds c, which has no entry in the map, so there is nothing to rewrite and no copy
    // is made.
    EXPECT_EQ(strategy.DecideElement(plain), kGAShareChild);
    EXPECT_EQ(strategy.DecideElement(a), kGAReplaceChild);
    EXPECT_TRUE(strategy.GetElementReplacement(a).IsSameObject(b));
}

// ---------------------------------------------------------------------------
// GAAdoptObject

TEST_F(GACloneStrategyTest, AdoptLeavesTheNullObjectAndIndirectObjectsOfTheTarget) {
    GAObject null;
    EXPECT_FALSE(GAAdoptObject(null, fDoc, false));
    EXPECT_FALSE(GAAdoptObject(null, fDoc, true));
    EXPECT_TRUE(IsNullObject(null));

    const GAObject indirect = GADict(fDoc, kGAIndirect);
    GAObject handle(indirect);
    EXPECT_FALSE(GAAdoptObject(handle, fDoc, false));
    EXPECT_TRUE(handle.IsSameObject(indirect));
}

// Being of the right document is not enough: with false as the last argument an in-memory
// dictionary is exchanged for a direct one that carries the same entry.
TEST_F(GACloneStrategyTest, AdoptMovesAnInMemoryValueIntoTheDocument) {
    const GADict inMemory(fDoc, kGAInline);
    inMemory.Put(GName("N"), GANumber(fDoc, 4, kGAInline));
    GAObject handle(inMemory);
    EXPECT_TRUE(GAAdoptObject(handle, fDoc, false));
    EXPECT_FALSE(handle.IsInline());
    EXPECT_EQ(handle.GetCreationMode(), kGADirect);
    EXPECT_EQ(NumberOf(EntryOf(handle, "N")), 4);
}

// The value already has the right document and form and is still copied, but one level deep: the
// handle gets a new dictionary whose two entries are the very objects the source holds. Adding or
// removing entries in the copy therefore leaves the source alone, while a change inside `inner`
// shows in both.
TEST_F(GACloneStrategyTest, AdoptCopiesAnInMemoryContainerOfTheTargetWithItsMembers) {
    const GAObject indirect = GADict(fDoc, kGAIndirect);
    const GADict inner(fDoc, kGAInline);
    inner.Put(GName("X"), GANumber(fDoc, 1, kGAInline));
    const GADict outer(fDoc, kGAInline);
    outer.Put(GName("Inner"), inner);
    outer.Put(GName("Shared"), indirect);

    GAObject handle(outer);
    EXPECT_TRUE(GAAdoptObject(handle, fDoc, true));
    EXPECT_FALSE(handle.IsSameObject(outer));
    EXPECT_TRUE(handle.IsInline());
    EXPECT_EQ(GADict(handle).GetCount(), 2);
    // In-memory members may sit in several containers: they are shared too.
    EXPECT_TRUE(EntryOf(handle, "Inner").IsSameObject(inner));
    EXPECT_TRUE(EntryOf(handle, "Shared").IsSameObject(indirect));
    // The source still has both entries: they were shared with the copy and not moved to it.
    EXPECT_EQ(GADict(outer).GetCount(), 2);
}

// Here sharing the members, as in the test above, would leave objects of one document inside a
// container of another. So the inner dictionary is copied too and belongs to the target, with its
// value 2 intact.
TEST_F(GACloneStrategyTest, AdoptClonesAnObjectOfAnotherDocumentDeeply) {
    const GADict inner(fOther, kGAInline);
    inner.Put(GName("X"), GANumber(fOther, 2, kGAInline));
    const GADict outer(fOther, kGAInline);
    outer.Put(GName("Inner"), inner);

    GAObject handle(outer);
    EXPECT_TRUE(GAAdoptObject(handle, fDoc, true));
    EXPECT_TRUE(handle.GetDoc().IsSameObject(fDoc));
    const GAObject innerCopy = EntryOf(handle, "Inner");
    EXPECT_FALSE(innerCopy.IsSameObject(inner));
    EXPECT_TRUE(innerCopy.GetDoc().IsSameObject(fDoc));
    EXPECT_EQ(NumberOf(EntryOf(innerCopy, "X")), 2);
}

// ---------------------------------------------------------------------------
// GAReplaceObjects

TEST_F(GACloneStrategyTest, ReplaceCopiesOnlyTheContainersThatChanged) {
    const GAObject a = GADict(fDoc, kGAIndirect);
    const GAObject b = GADict(fDoc, kGAIndirect);
    const GAArray changing(fDoc, kGAInline);
    changing.Append(a);
    changing.Append(GANumber(fDoc, 1, kGAInline));
    const GADict untouched(fDoc, kGAInline);
    untouched.Put(GName("C"), GANumber(fDoc, 2, kGAInline));
    const GADict root(fDoc, kGAInline);
    root.Put(GName("Arr"), changing);
    root.Put(GName("Dict"), untouched);
    GAObjectMap map(7);
    map.Set(a, b);

    // A second handle on the root, since GAReplaceObjects changes the one it is given and `root`
    // is needed to check the source tree.
    GAObject handle(root);
    EXPECT_TRUE(GAReplaceObjects(handle, map));
    EXPECT_FALSE(handle.IsSameObject(root));
    const GAObject arrayCopy = EntryOf(handle, "Arr");
    EXPECT_FALSE(arrayCopy.IsSameObject(changing));
    ASSERT_EQ(GAArray(arrayCopy).GetCount(), 2);
    EXPECT_TRUE(ElementOf(arrayCopy, 0).IsSameObject(b));
    EXPECT_EQ(NumberOf(ElementOf(arrayCopy, 1)), 1);
    EXPECT_TRUE(EntryOf(handle, "Dict").IsSameObject(untouched));  // unchanged: shared
    // The source tree is left as it was; the map remembers each copy.
    EXPECT_TRUE(ElementOf(changing, 0).IsSameObject(a));
    EXPECT_TRUE(EntryOf(root, "Arr").IsSameObject(changing));
    // One pair put in by the test, plus one each for the root and the array that were copied.
    EXPECT_EQ(map.Count(), 3);
    EXPECT_TRUE(map.Lookup(root)->IsSameObject(handle));
    EXPECT_TRUE(map.Lookup(changing)->IsSameObject(arrayCopy));
    EXPECT_FALSE(map.Contains(untouched));

    // Nothing to replace: the handle and the map stay as they are.
    GAObject other(untouched);
    // The result is false when nothing was replaced. The map now has three entries, but none of
    // them is for this dictionary or its number.
    EXPECT_FALSE(GAReplaceObjects(other, map));
    EXPECT_TRUE(other.IsSameObject(untouched));
    EXPECT_EQ(map.Count(), 3);
}

// The array holds the same object twice. Its replacement is in memory, so each position gets a
// copy of its own, and neither of them is the object in the map.
TEST_F(GACloneStrategyTest, ReplaceGivesEachPlaceItsOwnCopyOfADirectReplacement) {
    const GAObject a = GADict(fDoc, kGAIndirect);
    const GADict replacement(fDoc, kGAInline);
    replacement.Put(GName("R"), GANumber(fDoc, 8, kGAInline));
    const GAArray root(fDoc, kGAInline);
    root.Append(a);
    root.Append(a);
    GAObjectMap map(7);
    map.Set(a, replacement);

    GAObject handle(root);
    EXPECT_TRUE(GAReplaceObjects(handle, map));
    const GAObject first = ElementOf(handle, 0);
    const GAObject second = ElementOf(handle, 1);
    EXPECT_FALSE(first.IsSameObject(replacement));
    EXPECT_FALSE(first.IsSameObject(second));
    EXPECT_EQ(NumberOf(EntryOf(first, "R")), 8);
    EXPECT_EQ(NumberOf(EntryOf(second, "R")), 8);

    // The root itself mapped: the handle takes the mapped object.
    const GAObject indirectTarget = GADict(fDoc, kGAIndirect);
    // The first call left the root mapped to its rewritten copy, as the test above shows. Set puts
    // the new target in place of that, and being indirect it is handed out itself, without a copy.
    map.Set(root, indirectTarget);
    GAObject rootHandle(root);
    EXPECT_TRUE(GAReplaceObjects(rootHandle, map));
    EXPECT_TRUE(rootHandle.IsSameObject(indirectTarget));
}

// The way leads from the node through the direct Kids array to the page and by Parent back to the
// node. A walk that did not notice objects it is already in would never return.
TEST_F(GACloneStrategyTest, ReplaceEndsInAReferenceCycle) {
    // A page tree in small: the node lists its page, the page names its node.
    const GADict node(fDoc, kGAIndirect);
    const GADict page(fDoc, kGAIndirect);
    const GAArray kids(fDoc, kGADirect);
    kids.Append(page);
    node.Put(GName("Kids"), kids);
    page.Put(GName("Parent"), node);
    GAObjectMap map(7);
    // The pair has nothing to do with the tree: the map is not empty, so there is something to
    // look for, but no object on the way matches.
    map.Set(GANumber(fDoc, 1, kGAIndirect), GANumber(fDoc, 2, kGAIndirect));

    // Started from both ends, so that the cycle is closed once at the node and once at the page.
    for (const GAObject& start : {GAObject(node), GAObject(page)}) {
        GAObject handle(start);
        EXPECT_FALSE(GAReplaceObjects(handle, map));
        EXPECT_TRUE(handle.IsSameObject(start));
    }
    // Objects that were visited but not changed leave nothing behind in the map.
    EXPECT_EQ(map.Count(), 1);
}
