// Bookmarks: navigation, the structural edits with their "Count"
// bookkeeping, and outlines whose links a damaged file has bent into cycles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOBookmark.h"
#include "GOBookmarkImp.h"
#include "GADeepCloneStrategy.h"
#include "GOCloneStrategy.h"
#include "GOColorValue.h"
#include "GOInitialize.h"
#include "GONativeBookmarkImp.h"
#include "GOObjectFactory.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Copies bookmarks' dictionaries deeply into the target.
class GOBookmarkTestStrategy : public GOCloneStrategy {
public:
    // Only dictionaries go through the deep strategy. Clips and resources come back as the same
    // pointers, so a clone made with this strategy shares them with its source.
    explicit GOBookmarkTestStrategy(const GADoc& target) : GOCloneStrategy(target, new GADeepCloneStrategy()) {}
    GOClippingObject* CloneClip(GOClippingObject* clip) override { return clip; }
    GOResource* CloneResource(GOResource* resource) override { return resource; }
};

class GOBookmarkTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but gtest still runs TearDown. The file layer
    // is registered before the object model starts, and the document is opened last.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    // Undoes SetUp in reverse: the document is closed and its handle replaced by an empty one
    // before the object model ends, so the fixture no longer refers to it by then. The hooks are
    // reset last, so the next test starts from default ones.
    void TearDown() override {
        fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // Makes an unlinked item. With the default count no "Count" key is written here, and the tests
    // below see such an item as a leaf that adds 1 to its parent.
    GOBookmark* Item(const char* title, int32_t count = 0) {
        GOBookmark* item = GOObjectFactory::GetInstance()->CreateBookmark(fDoc, GString(title));
        if (count != 0) SetCount(item, count);
        return item;
    }
    // Writes the number straight into the dictionary, so no ancestor is adjusted. Tests use it to
    // set up a state, negative counts included, that the edit under test then starts from.
    void SetCount(GOBookmark* item, int32_t count) {
        item->GetDict().Put(GName("Count"), GANumber(fDoc, count, kGADirect));
    }
    static bool Has(GOBookmark* item, const char* key) { return item->GetDict().Has(GName(key)); }
    // The titles of the children, in "First"/"Next" order.
    static std::string Titles(GOBookmark* parent) {
        std::string out;
        // The loop has no bound of its own and relies on GetChild giving null past the last child.
        // A parent without children therefore yields an empty string.
        for (int32_t i = 0;; ++i) {
            GOBookmark* child = parent->GetChild(i);
            if (!child) break;
            GAString title;
            child->GetDict().GetString(title, GName("Title"));
            GString text;
            title.GetText(text);
            if (!out.empty()) out += ",";
            out += text.ToStdString(GUTF8Encoding::Instance());
        }
        return out;
    }

    GADoc fDoc;
};

}  // namespace

TEST_F(GOBookmarkTest, TheFactoryKeepsOneBookmarkPerDictionary) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOBookmark* root = Item("root");
    GOBookmark* child = Item("a");
    root->AppendChild(child);
    EXPECT_EQ(factory->GetBookmark(root->GetDict()), root);
    EXPECT_EQ(root->GetFirst(), child);
    EXPECT_EQ(root->GetLast(), child);
    EXPECT_EQ(child->GetParent(), root);
    // A number can't be a bookmark's dictionary, so the factory answers null instead of creating
    // an item for it.
    EXPECT_EQ(factory->GetBookmark(GANumber(fDoc, 1, kGADirect)), nullptr);
    // A link that is no dictionary gives null.
    root->GetDict().Put(GName("First"), GANumber(fDoc, 3, kGADirect));
    EXPECT_EQ(root->GetFirst(), nullptr);
}

TEST_F(GOBookmarkTest, AppendingTheFirstChildWritesLinksAndCount) {
    // The root starts at Count 2 with no children, which shows that edits add to the stored value
    // instead of recounting: two leaves of weight 1 make it 4.
    GOBookmark* root = Item("root", 2);
    GOBookmark* parent = Item("p");
    GOBookmark* sibling = Item("s");
    root->AppendChild(parent);
    root->AppendChild(sibling);
    EXPECT_EQ(root->GetCount(), 4);
    GOBookmark* child = Item("c");
    parent->AppendChild(child);
    EXPECT_TRUE(parent->GetDict().Has(GName("First")));
    EXPECT_TRUE(parent->GetDict().Has(GName("Last")));
    EXPECT_EQ(child->GetParent(), parent);
    // The parent had no count and gets 1 for its new leaf. As it is now open, the same 1 goes on
    // to the root, 4 + 1 = 5.
    EXPECT_EQ(parent->GetCount(), 1);
    EXPECT_EQ(root->GetCount(), 5);
    // Titles lists one level only, so "c" under "p" doesn't appear.
    EXPECT_EQ(Titles(root), "p,s");
}

// Appending an open child with Count 3 adds 4 up to and including the first
// closed ancestor, whose negative count drops by 4; nothing above it moves.
TEST_F(GOBookmarkTest, AnOpenChildWeighsOneMoreThanItsCount) {
    GOBookmark* top = Item("top");
    GOBookmark* closed = Item("closed");
    GOBookmark* open = Item("open");
    GOBookmark* parent = Item("parent");
    top->AppendChild(closed);
    closed->AppendChild(open);
    open->AppendChild(parent);
    // The counts are set after linking because each AppendChild above has already changed them.
    // Overwriting gives the edit known starting values.
    SetCount(top, 10);
    SetCount(closed, -2);
    SetCount(open, 3);
    SetCount(parent, 1);
    // The child weighs 1 + 3 = 4. The parent goes from 1 to 5 and the open item from 3 to 7; the
    // closed one goes from -2 to -6 and stops the walk, so the top stays at 10.
    GOBookmark* child = Item("child", 3);
    parent->AppendChild(child);
    EXPECT_EQ(parent->GetCount(), 5);
    EXPECT_EQ(open->GetCount(), 7);
    EXPECT_EQ(closed->GetCount(), -6);
    EXPECT_EQ(top->GetCount(), 10);
}

TEST_F(GOBookmarkTest, CountCasesOfOpeningClosingAndRemoving) {
    struct Case {
        const char* name;
        int32_t itemCount;  // of the item under the root (Count 9)
        int32_t rootCount;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer. The extra item is a fresh leaf, and only the append row uses it.
        void (*edit)(GOBookmark* root, GOBookmark* item, GOBookmark* extra);
        int32_t itemAfter;
        int32_t rootAfter;
    };
    // Closing flips the sign of the item's count and takes that many off the root: 5 becomes -5
    // and 9 - 5 = 4. The item itself stays visible, so the root loses 5 and not 6.
    const Case cases[] = {
        {"close", 5, 9, [](GOBookmark*, GOBookmark* item, GOBookmark*) { item->SetOpen(false); }, -5, 4},
        {"close and reopen", 5, 9,
         [](GOBookmark*, GOBookmark* item, GOBookmark*) {
             item->SetOpen(false);
             // Reopening starts from -5 and 4, turns the count back to 5 and returns the 5 to the
             // root, 4 + 5 = 9.
             item->SetOpen(true);
         },
         5, 9},
        {"open an open item", 5, 9, [](GOBookmark*, GOBookmark* item, GOBookmark*) { item->SetOpen(true); }, 5, 9},
        {"open Count 0", 0, 9, [](GOBookmark*, GOBookmark* item, GOBookmark*) { item->SetOpen(true); }, 0, 9},
        {"close a closed item", -3, 9, [](GOBookmark*, GOBookmark* item, GOBookmark*) { item->SetOpen(false); }, -3,
         9},
        {"append to a closed parent", -2, 9,
         [](GOBookmark*, GOBookmark* item, GOBookmark* extra) { item->AppendChild(extra); }, -3, 9},
        {"remove the only child of a Count 1 parent", 0, 1,
         [](GOBookmark* root, GOBookmark*, GOBookmark*) { root->RemoveAllChildren(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GOBookmark* root = Item("root");
        GOBookmark* item = Item("item");
        root->AppendChild(item);
        // This has to follow AppendChild, which raises the root's count by itself. Set earlier, a
        // root count of 9 would be 10 when the edit starts.
        SetCount(root, c.rootCount);
        SetCount(item, c.itemCount);
        c.edit(root, item, Item("extra"));
        EXPECT_EQ(item->GetCount(), c.itemAfter);
        EXPECT_EQ(root->GetCount(), c.rootAfter);
    }
}

TEST_F(GOBookmarkTest, RemovalsKeepLinksAndCounts) {
    GOBookmark* root = Item("root");
    GOBookmark* a = Item("a");
    GOBookmark* b = Item("b", 2);
    GOBookmark* c = Item("c");
    root->AppendChild(a);
    root->AppendChild(b);
    root->AppendChild(c);
    EXPECT_EQ(root->GetCount(), 5);  // a 1, b 3, c 1
    EXPECT_EQ(Titles(root), "a,b,c");
    // Nothing before the first, nothing after the last.
    a->RemovePrevious();
    c->RemoveNext();
    EXPECT_EQ(Titles(root), "a,b,c");
    EXPECT_EQ(root->GetCount(), 5);
    // Taking out b removes its whole weight of 1 + 2 = 3 from the root, 5 - 3 = 2, and joins a and
    // c to each other.
    c->RemovePrevious();  // b
    EXPECT_EQ(Titles(root), "a,c");
    EXPECT_EQ(root->GetCount(), 2);
    // A removed item keeps no link into its old outline, so it can be inserted again, as happens
    // to b further down.
    EXPECT_FALSE(Has(b, "Parent"));
    EXPECT_FALSE(Has(b, "Prev"));
    EXPECT_FALSE(Has(b, "Next"));
    EXPECT_EQ(b->GetCount(), 2);  // its own subtree stays
    root->GetImp()->RemoveLastChild();
    EXPECT_EQ(Titles(root), "a");
    EXPECT_EQ(root->GetLast(), a);
    EXPECT_FALSE(Has(a, "Next"));
    // The weight of b is still 3 because its count survived the removal. The root held 1 for a
    // alone and now gets 1 + 3 = 4.
    root->InsertAsFirstChild(b);
    EXPECT_EQ(Titles(root), "b,a");
    EXPECT_EQ(root->GetCount(), 4);
    // Here c returns as a leaf behind the current last child, so the root gains 1 and ends at 5.
    a->InsertAfter(c);
    EXPECT_EQ(Titles(root), "b,a,c");
    EXPECT_EQ(root->GetCount(), 5);
    root->RemoveAllChildren();
    EXPECT_EQ(Titles(root), "");
    EXPECT_FALSE(Has(root, "First"));
    EXPECT_FALSE(Has(root, "Last"));
    EXPECT_EQ(root->GetCount(), 0);
}

TEST_F(GOBookmarkTest, MovedChildrenArriveInOrderAtTheEnd) {
    GOBookmark* top = Item("top");
    GOBookmark* source = Item("source");
    GOBookmark* target = Item("target");
    top->AppendChild(source);
    top->AppendChild(target);
    source->AppendChild(Item("x"));
    source->AppendChild(Item("y", 2));
    target->AppendChild(Item("t"));
    // The source holds x with weight 1 and y with weight 3. The top sees 1 + 4 for the source and
    // 1 + 1 for the target, 7 in all.
    EXPECT_EQ(source->GetCount(), 4);
    EXPECT_EQ(target->GetCount(), 1);
    EXPECT_EQ(top->GetCount(), 7);
    source->MoveChildrenTo(target);
    EXPECT_EQ(Titles(target), "t,x,y");
    EXPECT_EQ(Titles(source), "");
    EXPECT_FALSE(Has(source, "First"));
    EXPECT_FALSE(Has(source, "Last"));
    EXPECT_EQ(source->GetCount(), 0);
    EXPECT_EQ(target->GetCount(), 5);
    // The source lost its last visible descendants: it still passes that on
    // (its weight fell from 4 to 1), so the top keeps counting right.
    EXPECT_EQ(top->GetCount(), 7);
}

TEST_F(GOBookmarkTest, ChildIndexFlagsColourAndAction) {
    GOBookmark* root = Item("root");
    GOBookmark* a = Item("a");
    root->AppendChild(a);
    root->AppendChild(Item("b"));
    EXPECT_EQ(root->GetChild(0), a);
    // Two children take the indexes 0 and 1. An index past the end and a negative one both give
    // null, and neither raises.
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    a->SetStyleFlags(3);
    GANumber flags;
    a->GetDict().GetNumber(flags, GName("F"));
    EXPECT_EQ(flags.GetLong(), 3);
    a->GetImp()->SetColor(GORGBValue(1, 0.5, 0));
    GAArray color;
    a->GetDict().GetArray(color, GName("C"));
    // The assertion stops the test here if the array isn't three long, before element 1 is read.
    // The middle component, 0.5, has an exact binary form.
    ASSERT_EQ(color.GetCount(), 3);
    GANumber green;
    color.GetNumber(green, 1);
    EXPECT_DOUBLE_EQ(green.GetValue(), 0.5);
    // A "Dest" is planted first so that SetAction has something to remove: after the call the item
    // holds the action and no destination.
    a->GetDict().Put(GName("Dest"), GAArray(fDoc, kGADirect));
    const GADict action(fDoc, kGADirect);
    a->SetAction(action);
    EXPECT_FALSE(Has(a, "Dest"));
    GAObject stored;
    a->GetAction(stored);
    EXPECT_TRUE(stored.IsSameObject(action));
}

TEST_F(GOBookmarkTest, AnItemWithoutParentIsLeftAlone) {
    GOBookmark* a = Item("a");
    GOBookmark* b = Item("b");
    // Siblings outside any outline: nothing to keep right, nothing happens.
    a->GetDict().Put(GName("Next"), b->GetDict());
    b->GetDict().Put(GName("Prev"), a->GetDict());
    // With no "Parent" on either item, both removals return quietly and leave the links as they
    // were.
    a->RemoveNext();
    b->RemovePrevious();
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(b->GetPrev(), a);
    // A broken "Parent" raises before anything is written.
    a->GetDict().Put(GName("Parent"), GANumber(fDoc, 1, kGADirect));
    GOBookmark* c = Item("c");
    EXPECT_THROW(a->InsertAfter(c), GAException);
    // The insertion would have set "Prev" on c and changed "Next" on a. Neither has happened, so
    // the parent is checked before the first write.
    EXPECT_FALSE(Has(c, "Prev"));
    EXPECT_EQ(a->GetNext(), b);
}

// Links that a damaged file bends into cycles end every walk.
TEST_F(GOBookmarkTest, CyclicLinksEndEveryWalk) {
    // Two items that are each other's parent: propagation stops.
    GOBookmark* a = Item("a", 1);
    GOBookmark* b = Item("b", 1);
    a->GetDict().Put(GName("Parent"), b->GetDict());
    b->GetDict().Put(GName("Parent"), a->GetDict());
    // Both items go from 1 to 3, so the 2 reached each of them exactly once. Another round through
    // the cycle would have made 5.
    GONativeBookmarkImp::PropagateCount(a, 2);
    EXPECT_EQ(b->GetCount(), 3);
    EXPECT_EQ(a->GetCount(), 3);
    // A "Next" chain that returns: an index past it is null.
    GOBookmark* root = Item("root");
    GOBookmark* x = Item("x");
    GOBookmark* y = Item("y");
    root->AppendChild(x);
    root->AppendChild(y);
    y->GetDict().Put(GName("Next"), x->GetDict());
    EXPECT_EQ(root->GetChild(1), y);
    // The chain runs x, y, x and so on. A walk that simply wrapped round would land on x at this
    // even index; null shows that it stops when the chain returns.
    EXPECT_EQ(root->GetChild(1000000), nullptr);
    // A sibling that does not link back still goes with the rest.
    GOBookmark* other = Item("other");
    GOBookmark* p = Item("p");
    GOBookmark* q = Item("q");
    other->AppendChild(p);
    other->AppendChild(q);
    // Now q has lost its way back to p while its "Next" leads there. RemoveAllChildren must
    // neither depend on "Prev" nor follow "Next" forever.
    q->GetDict().Remove(GName("Prev"));
    q->GetDict().Put(GName("Next"), p->GetDict());
    other->RemoveAllChildren();
    EXPECT_FALSE(Has(other, "First"));
    EXPECT_FALSE(Has(other, "Last"));
    // A first child whose "Next" is itself.
    GOBookmark* self = Item("self");
    GOBookmark* loop = Item("loop");
    self->AppendChild(loop);
    loop->GetDict().Put(GName("Next"), loop->GetDict());
    loop->GetDict().Put(GName("Prev"), loop->GetDict());
    GOBookmark* target = Item("target");
    // The only child is its own neighbour on both sides. The move must take it once, empty the
    // source and still make it the target's first child.
    self->MoveChildrenTo(target);
    EXPECT_FALSE(Has(self, "First"));
    EXPECT_EQ(target->GetFirst(), loop);
}

TEST_F(GOBookmarkTest, ACloneLivesInTheTargetAndIsRegistered) {
    GADoc other;
    other.Open();
    {
        GOBookmark* item = Item("item");
        GOBookmarkTestStrategy strategy(other);
        // Clone returns a more general type, hence the cast. The strategy carries the target
        // document, so the call itself names none.
        GOBookmark* copy = static_cast<GOBookmark*>(item->Clone(strategy));
        ASSERT_NE(copy, nullptr);
        // The copy is found under its own new dictionary, so looking that dictionary up later
        // gives this same object and not a second one.
        EXPECT_EQ(GOObjectFactory::GetInstance()->GetBookmark(copy->GetDict()), copy);
        EXPECT_TRUE(copy->GetDict().Has(GName("Title")));
        EXPECT_EQ(copy->GetDict().GetDoc().GetObjectImp(), other.GetObjectImp());
    }
    // The factory drops its bookmarks for this document before the document closes. TearDown looks
    // after fDoc only, so the second document has to be dealt with here.
    GOObjectFactory::GetInstance()->ForgetDocument(other);
    other.Close();
}
