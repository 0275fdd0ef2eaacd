// Objects, lists and sequences: boxes kept by linking and unlinking,
// insertion places, attributes, serial numbers, factories, the cursors and
// the object retriever.
#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

#include "KvelDBTestSupport.h"

using namespace KvelDB;
using namespace kveldbtest;

namespace {

// Takes the edges as top, left, bottom, right, the order Leaf uses; getbox hands them out as top,
// bottom, left, right.
void ExpectBox(const Object* o, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    EXPECT_EQ(o->top, top);
    EXPECT_EQ(o->left, left);
    EXPECT_EQ(o->bottom, bottom);
    EXPECT_EQ(o->right, right);
}

std::vector<Object*> Children(const List* list) {
    std::vector<Object*> out;
    // The cursor hands out null after the last child, which ends the loop.
    for (ChildCursor c = childfirst(list); Object* o = childnext(c);) out.push_back(o);
    return out;
}

}  // namespace

TEST(KvelDBObjectsTest, BoxFollowsLinkingAndUnlinking) {
    Sequence* list = seqnew();
    // The empty box is inside out, its minimum above its maximum, so widening it by a first child
    // gives exactly that child's box.
    ExpectBox(list, kEmptyMin, kEmptyMin, kEmptyMax, kEmptyMax);
    PathSegment* leaf = Leaf(5, 7, 10, 9);
    objapp(list, leaf);
    ExpectBox(list, 5, 7, 10, 9);
    // Unlinking does not delete: the leaf is marked detached, has no parent and belongs to the
    // test again, which is why it is deleted by itself below.
    objunl(leaf);
    ExpectBox(list, 40000000, 40000000, -40000000, -40000000);
    EXPECT_TRUE(leaf->flags & kDetached);
    EXPECT_EQ(leaf->parent, nullptr);

    // Two children with the same top: one leaving keeps the top.
    PathSegment* a = Leaf(5, 0, 20, 3);
    PathSegment* b = Leaf(5, 10, 8, 30);
    objapp(list, a);
    objapp(list, b);
    // Without b the right edge has to fall from 30 to 3, which only the remaining child can tell;
    // the top stays at 5 because a shares it.
    objunl(b);
    ExpectBox(list, 5, 0, 20, 3);
    // Linking again clears the detached mark and widens the box back to 30.
    objapp(list, b);
    EXPECT_FALSE(b->flags & kDetached);
    ExpectBox(list, 5, 0, 20, 30);
    objdel(leaf);
    objdel(list);
}

TEST(KvelDBObjectsTest, InsertionPlacesAndMerging) {
    Sequence* list = seqnew();
    PathSegment* a = Leaf(0, 0, 1, 1);
    PathSegment* b = Leaf(0, 0, 1, 1);
    PathSegment* c = Leaf(0, 0, 1, 1);
    objapp(list, a);
    // Null as the place means in front of the first child; otherwise the new child goes behind the
    // one given.
    objins(list, nullptr, b);
    EXPECT_EQ(Children(list), (std::vector<Object*>{b, a}));
    objins(list, a, c);
    EXPECT_EQ(lastchild(list), c);
    EXPECT_EQ(Children(list), (std::vector<Object*>{b, a, c}));
    EXPECT_EQ(parentof(c), list);
    EXPECT_EQ(parentof(nullptr), nullptr);

    Sequence* other = seqnew();
    PathSegment* d = Leaf(-5, 2, 3, 100);
    objapp(other, d);
    objmerge(list, other);
    EXPECT_EQ(Children(list), (std::vector<Object*>{b, a, c, d}));
    // The box becomes the union: the top falls to -5, the left stays 0, and d brings bottom 3 and
    // right 100.
    ExpectBox(list, -5, 0, 3, 100);

    // The child cursor may be handed a child that the caller deletes.
    for (ChildCursor cursor = childafter(list, b); Object* o = childnext(cursor);) objdel(o);
    // Starting behind b, the loop deleted a, c and d. That works because the cursor does not read
    // a child again once it has handed it out.
    EXPECT_EQ(Children(list), (std::vector<Object*>{b}));
    objdel(list);
}

TEST(KvelDBObjectsTest, AttributesPassOneLevelFromPlainSequences) {
    Sequence* plain = seqnew();
    Sequence* child = seqnew();
    PathSegment* grandchild = Leaf(0, 0, 1, 1);
    objapp(child, grandchild);
    objapp(plain, child);
    // With true the attribute goes on to the direct children and stops there, so the grandchild
    // keeps 0.
    setattr(plain, 7, true);
    EXPECT_EQ(attr(plain), 7);
    EXPECT_EQ(attr(child), 7);
    EXPECT_EQ(attr(grandchild), 0);
    Sequence* collection = seqcoll();
    PathSegment* member = Leaf(0, 0, 1, 1);
    objapp(collection, member);
    // A collection keeps its attribute to itself, whether it is passed on here or by passattr.
    setattr(collection, 3, true);
    EXPECT_EQ(attr(member), 0);
    passattr(collection);
    EXPECT_EQ(attr(member), 0);
    // Setting and passing on as two steps; the child then has 9 in place of the earlier 7.
    putattr(plain, 9);
    passattr(plain);
    EXPECT_EQ(attr(child), 9);
    EXPECT_EQ(collection->flags, kList | kSequence | kCollection);
    objdel(collection);
    objdel(plain);
}

TEST(KvelDBObjectsTest, FlagsAndBoxAccessors) {
    PathSegment* o = Leaf(1, 2, 3, 4);
    setflags(o, kSelected | kOpen);
    clrflags(o, kOpen);
    putflags(o, kHidden, true);
    putflags(o, kSelected, false);
    // At this point kHidden is set and kLocked is clear; the swap leaves them the other way round,
    // and kSegment has stayed throughout.
    swapflags(o, kHidden, kLocked);
    EXPECT_EQ(getflags(o), kSegment | kLocked);
    int32_t t, b, l, r;
    getbox(o, &t, &b, &l, &r);
    EXPECT_EQ(std::vector<int32_t>({t, b, l, r}), std::vector<int32_t>({1, 3, 2, 4}));
    const Box box = boxof(o);
    EXPECT_EQ(std::vector<int32_t>({box.top, box.left, box.bottom, box.right}), std::vector<int32_t>({1, 2, 3, 4}));
    objdel(o);
}

TEST(KvelDBObjectsTest, SerialNumbersAreConsecutiveAndCopiesTakeNewOnes) {
    Sequence* first = seqnew();
    Sequence* second = seqnew();
    EXPECT_EQ(second->serial, first->serial + 1);
    PathSegment original;
    original.top = 3;
    original.attribute = 4;
    // The copy takes over box and attribute but not the serial number. The index orders objects of
    // equal top by serial number, so two objects must not share one.
    PathSegment copy(original);
    // Holds only while the copy is the newest object, so nothing may be created between the two
    // lines.
    EXPECT_EQ(copy.serial, nextserial() - 1);
    EXPECT_NE(copy.serial, original.serial);
    EXPECT_EQ(copy.top, 3);
    EXPECT_EQ(copy.attribute, 4);
    objdel(first);
    objdel(second);
}

TEST(KvelDBObjectsTest, FactoriesAreReplaceableAndAnEmptyOneRaises) {
    Sequence* made = seqmake();
    EXPECT_EQ(made->flags, kList | kSequence | kPlain);
    Path* path = pathmake();
    EXPECT_EQ(path->flags, kList | kPath);
    int calls = 0;
    // The factory refers to a local counter, so it must be replaced before this test returns.
    seqfactory([&calls]() {
        ++calls;
        return seqcoll();
    });
    Sequence* custom = seqmake();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(custom->flags & kCollection);
    // An empty function can be installed without complaint; the exception comes only when
    // something is to be made.
    seqfactory(SequenceFactory());
    try {
        seqmake();
        ADD_FAILURE() << "an empty factory made something";
    } catch (const boost::bad_function_call& error) {
        EXPECT_STREQ(error.what(), "call to empty boost::function");
    }
    pathfactory(PathFactory());
    EXPECT_THROW(pathmake(), boost::bad_function_call);
    // The factories outlive the test, so the usual ones are put back; otherwise later calls of
    // seqmake and pathmake would throw.
    seqfactory(&seqnew);
    pathfactory(&pathnew);
    for (Object* o : std::vector<Object*>{made, path, custom}) objdel(o);
}

namespace {

// A chain of `depth` sequences, each holding a leaf and the next; the
// leaves in walk order.
Sequence* Chain(int depth, std::vector<Object*>& leaves) {
    // For a depth of 2 this gives outer{leaf 0, sequence{leaf 1, empty sequence}}. The caller
    // deletes the outer sequence and with it the rest.
    Sequence* outer = seqcoll();
    Sequence* current = outer;
    for (int level = 0; level < depth; ++level) {
        PathSegment* leaf = Leaf(level, 0, level + 1, 1);
        // setflags adds to the flags already there, so the segment also matches a search for
        // kPath.
        setflags(leaf, kPath);
        objapp(current, leaf);
        leaves.push_back(leaf);
        Sequence* inner = seqcoll();
        objapp(current, inner);
        current = inner;
    }
    return outer;
}

std::vector<Object*> Walk(const List* root, bool all, uint32_t any, bool* spilled = nullptr) {
    DeepCursor cursor;
    // The last pair keeps the walk out of lists with kHidden set.
    cursor.start(root, any, 0, 0, kHidden, 0);
    std::vector<Object*> out;
    for (Object* o = all ? cursor.advanceall() : cursor.advance(); o != nullptr;
         o = all ? cursor.advanceall() : cursor.advance()) {
        out.push_back(o);
        // Asked after each object, because the answer is wanted for any moment of the walk and not
        // just for its end.
        if (spilled && cursor.spilled()) *spilled = true;
    }
    // A finished walk has to have left every list it entered.
    EXPECT_EQ(cursor.depth(), 0);
    return out;
}

}  // namespace

TEST(KvelDBObjectsTest, DeepCursorGivesTheSameWalkAtAnyDepth) {
    for (int depth : {3, 8, 9, 12}) {
        std::vector<Object*> leaves;
        Sequence* chain = Chain(depth, leaves);
        bool spilled = false;
        EXPECT_EQ(Walk(chain, false, kPath, &spilled), leaves) << depth;
        // The depths 8 and 9 stand on both sides of the limit: up to 8 the cursor does without its
        // spill array, from 9 on it needs it. The objects returned must not depend on this.
        EXPECT_EQ(spilled, depth >= 9) << depth;
        objdel(chain);
    }
}

TEST(KvelDBObjectsTest, AdvanceReturnsAMatchingSequenceWithoutItsMembers) {
    Sequence* root = seqcoll();
    Sequence* plain = seqnew();
    PathSegment* member = Leaf(0, 0, 1, 1);
    setflags(member, kPath);
    objapp(plain, member);
    objapp(root, plain);
    Layer* hidden = laynew();
    setflags(hidden, kHidden);
    Sequence* inHidden = seqnew();
    // This sequence would match kPlain, but it lies in a hidden layer, so neither walk may return
    // it.
    objapp(hidden, inHidden);
    objapp(root, hidden);
    EXPECT_EQ(Walk(root, false, kPlain | kPath), (std::vector<Object*>{plain}));
    // advance hands out plain and passes over its members; advanceall hands out plain and then
    // goes into it.
    EXPECT_EQ(Walk(root, true, kPlain | kPath), (std::vector<Object*>{plain, member}));
    objdel(root);
}

TEST(KvelDBObjectsTest, RetrieverReturnsTheVisiblePlainSequencesAndPaths) {
    SpatialTree* tree = treenew();
    auto layer = [tree](uint32_t state) {
        Layer* made = laynew();
        setflags(made, state);
        objapp(tree, made);
        return made;
    };
    auto path = [](List* parent, uint32_t state) {
        Path* made = pathnew();
        setflags(made, state);
        objapp(parent, made);
        return made;
    };
    Layer* visible = layer(0);
    Sequence* plain = seqnew();
    objapp(visible, plain);
    // Not expected below, since the sequence around it is returned in its place.
    path(plain, 0);
    Path* loose = path(visible, 0);
    path(visible, kExcluded);
    Sequence* collection = seqcoll();
    objapp(visible, collection);
    // The collection is not returned itself but is walked into, so its path is found.
    Path* member = path(collection, 0);
    Sequence* excluded = seqnew();
    setflags(excluded, kExcluded);
    objapp(collection, excluded);
    // Three further layers, each with one state that shuts it out together with the path it holds.
    for (uint32_t state : {kHidden, kLocked, kExcluded}) path(layer(state), 0);

    const std::vector<Object*> expected{plain, loose, member};
    // Stops before the first object, after one, after the last, and one step further, where null
    // comes; the retriever is deleted in each of these states.
    for (int stopAfter : {0, 1, 3, 4}) {
        auto* retriever = new ZRNObjectRetriever(tree, 0x80000008u, 0x20000u, 0, 0x8820000u, 0);
        std::vector<Object*> got;
        for (int i = 0; i < stopAfter; ++i) {
            Object* o = retriever->cursor.advance();
            if (o == nullptr) break;
            got.push_back(o);
        }
        const size_t shown = std::min<size_t>(static_cast<size_t>(stopAfter), expected.size());
        EXPECT_EQ(got, std::vector<Object*>(expected.begin(), expected.begin() + static_cast<long>(shown)));
        delete retriever;
    }
    // Destroyed mid-walk with its stack in the array.
    std::vector<Object*> leaves;
    Sequence* chain = Chain(12, leaves);
    objapp(visible, chain);
    std::unique_ptr<ZRNObjectRetriever> deep(new ZRNObjectRetriever(tree, kPath, 0, 0, 0x8820000u, 0));
    // The search is for kPath, so plain is walked into. At least three paths and twelve leaves
    // match, so thirteen steps stop before the end, deep in the chain.
    for (int i = 0; i < 13; ++i) deep->cursor.advance();
    EXPECT_TRUE(deep->cursor.spilled());
    // The retriever goes before the tree that its cursor still points into.
    deep.reset();
    objdel(tree);
}

#if defined(OV_SANITIZED)
TEST(KvelDBObjectsDeathTest, LinkingMisuseFailsLoudlyInSanitizerBuilds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An object has one parent and one pair of sibling links, so a second list would break the
    // first. The block runs in a child process and leaves nothing behind here.
    EXPECT_DEATH(
        {
            Sequence* a = seqnew();
            Sequence* b = seqnew();
            PathSegment* leaf = Leaf(0, 0, 1, 1);
            objapp(a, leaf);
            objapp(b, leaf);
        },
        "linking an object that is linked already");
    // With inner below outer, linking outer into inner would close a ring that no walk could
    // leave.
    EXPECT_DEATH(
        {
            Sequence* outer = seqnew();
            Sequence* inner = seqnew();
            objapp(outer, inner);
            objunl(outer);
            objapp(inner, outer);
        },
        "linking an object into its own subtree");
}
#endif
