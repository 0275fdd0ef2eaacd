// The spatial tree's index and region search: their edge cases, equal keys,
// a seeded oracle run of links, unlinks, merges and top changes against a
// brute-force scan, and content nested or spread a million wide.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "KvelDBTestSupport.h"

using namespace KvelDB;
using namespace kveldbtest;

namespace {

const Box kEverything{kTreeLow, kTreeLow, kTreeHigh, kTreeHigh};

// The index holds exactly the objects below the tree that are not
// detached, in (top, serial) order, as a valid red-black tree.
void ExpectIndexValid(const SpatialTree* tree) {
    std::string fault;
    std::vector<Object*> walk = IndexWalk(tree, fault);
    ASSERT_EQ(fault, "");
    for (size_t i = 1; i < walk.size(); ++i) ASSERT_FALSE(KeyBefore(walk[i], walk[i - 1])) << i;
    std::vector<Object*> expected = Below(tree);
    std::sort(expected.begin(), expected.end(), KeyBefore);
    ASSERT_EQ(walk.size(), expected.size());
    // Equal keys (a wrapped serial) may come in either order.
    std::vector<Object*> byAddress = walk;
    std::sort(byAddress.begin(), byAddress.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(byAddress, expected);
}

}  // namespace

TEST(SpatialTreeTest, EmptyTreeFindsNothing) {
    SpatialTree* tree = treenew();
    EXPECT_EQ(tree->flags, kList | kTree | kLesserBlack | kGreaterBlack);
    EXPECT_EQ(std::vector<int32_t>({tree->top, tree->left, tree->bottom, tree->right}),
              std::vector<int32_t>({-40000001, 40000001, -40000001, 40000001}));
    EXPECT_TRUE(Region(tree, ~0u, 0, 0, kEverything).empty());
    int32_t top = 0, bottom = 0;
    rowextent(tree, &top, &bottom);
    EXPECT_EQ(top, 40000001);
    EXPECT_EQ(bottom, -40000001);
    objdel(tree);
}

TEST(SpatialTreeTest, QueriesFollowTheBoxesAndTheFilter) {
    SpatialTree* tree = treenew();
    PathSegment* first = Leaf(10, 10, 20, 20);
    PathSegment* second = Leaf(10, 30, 20, 40);
    objapp(tree, second);
    objins(tree, nullptr, first);
    // Equal tops: creation order.
    EXPECT_EQ(Region(tree, kSegment, 0, 0, kEverything), (std::vector<Object*>{first, second}));
    struct Case {
        Box query;
        size_t count;
    };
    const Case cases[] = {
        {{20, 20, 30, 25}, 1},  // corner
        {{0, 20, 10, 29}, 1},   // top edge meets at column 20
        {{21, 0, 30, 100}, 0},  // below
        {{0, 21, 9, 29}, 0},    // above
        {{15, 21, 16, 29}, 0},  // between
        {{-40000000, -40000000, 40000000, 40000000}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Region(tree, kSegment, 0, 0, c.query).size(), c.count) << c.query.top << "," << c.query.left;

    // Paths and their segments are both in the index; the filter chooses.
    Path* path = pathnew();
    PathSegment* segment = Leaf(50, 50, 60, 60);
    objapp(path, segment);
    objapp(tree, path);
    EXPECT_EQ(Region(tree, kPath, 0, 0, kEverything), (std::vector<Object*>{path}));
    EXPECT_EQ(Region(tree, kSegment, 0, 0, {45, 45, 70, 70}), (std::vector<Object*>{segment}));
    setflags(segment, kExcluded);
    EXPECT_TRUE(Region(tree, kSegment, kExcluded, 0, {45, 45, 70, 70}).empty());
    int32_t top = 0, bottom = 0;
    rowextent(tree, &top, &bottom);
    EXPECT_EQ(top, 50);
    EXPECT_EQ(bottom, 60);

    // A subtree unlinked and linked again; the tree's top stays put.
    objunl(path);
    EXPECT_TRUE(Region(tree, kPath | kSegment, 0, 0, {45, 45, 70, 70}).empty());
    ExpectIndexValid(tree);
    objapp(tree, path);
    EXPECT_EQ(Region(tree, kPath | kSegment, 0, 0, {45, 45, 70, 70}), (std::vector<Object*>{path, segment}));
    objunl(first);
    objunl(second);
    EXPECT_EQ(tree->top, -40000001);
    EXPECT_EQ(tree->right, 40000001);
    ExpectIndexValid(tree);
    objdel(first);
    objdel(second);
    objdel(tree);
}

TEST(SpatialTreeTest, EqualKeysAreTakenOutByIdentity) {
    SpatialTree* tree = treenew();
    std::vector<PathSegment*> same;
    const uint32_t saved = nextserial();
    for (int i = 0; i < 40; ++i) {
        // A wrapped serial counter: every object gets serial 7.
        setnextserial(7);
        same.push_back(Leaf(100, i, 200, i + 1));
        objapp(tree, same.back());
        objapp(tree, Leaf(100 + i % 3, 0, 101, 1));
    }
    setnextserial(saved);
    std::string fault;
    IndexWalk(tree, fault);
    EXPECT_EQ(fault, "");
    EXPECT_EQ(Region(tree, kSegment, 0, 0, kEverything).size(), 80u);
    std::mt19937 random(5);
    std::shuffle(same.begin(), same.end(), random);
    for (PathSegment* leaf : same) {
        objunl(leaf);
        ExpectIndexValid(tree);
        delete leaf;
    }
    EXPECT_EQ(Region(tree, kSegment, 0, 0, kEverything).size(), 40u);
    objdel(tree);
}

namespace {

// Boxes within a frame that runs past the usable range on every side.
Box RandomBox(std::mt19937& random) {
    std::uniform_int_distribution<int32_t> place(-40000000, 40000000);
    std::uniform_int_distribution<int32_t> size(0, 3000000);
    const int32_t top = place(random) / 2;
    const int32_t left = place(random) / 2;
    return Box{top, left, top + size(random), left + size(random)};
}

int Depth(const Object* o) {
    int depth = 0;
    for (const List* p = o->parent; p != nullptr; p = p->parent) ++depth;
    return depth;
}

bool Inside(const Object* o, const Object* ancestor) {
    for (const Object* p = o; p != nullptr; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

// The union of a list's linked children, or the empty box.
void ExpectBoxesRecomputed(const SpatialTree* tree) {
    for (Object* o : Below(tree)) {
        if (!(o->flags & kList)) continue;
        Box box{kEmptyMin, kEmptyMin, kEmptyMax, kEmptyMax};
        for (Object* c = static_cast<List*>(o)->head; c != nullptr; c = c->next) {
            box.top = std::min(box.top, c->top);
            box.left = std::min(box.left, c->left);
            box.bottom = std::max(box.bottom, c->bottom);
            box.right = std::max(box.right, c->right);
        }
        ASSERT_EQ(std::vector<int32_t>({o->top, o->left, o->bottom, o->right}),
                  std::vector<int32_t>({box.top, box.left, box.bottom, box.right}));
    }
    EXPECT_EQ(tree->top, kTreeLow);
    EXPECT_EQ(tree->right, kTreeHigh);
}

}  // namespace

TEST(SpatialTreeTest, SeededOracleOfLinksUnlinksMergesAndTopChanges) {
    std::mt19937 random(20261229);
    SpatialTree* tree = treenew();
    std::vector<Object*> loose;
    const int kSteps = 100000;
    for (int step = 0; step < kSteps; ++step) {
        std::vector<Object*> all = Below(tree);
        std::vector<List*> lists{tree};
        for (Object* o : all)
            if ((o->flags & kSequence) && Depth(o) < 12) lists.push_back(static_cast<List*>(o));
        // About a hundred objects at a time, so that every step can be
        // checked against the whole tree.
        int action = static_cast<int>(random() % 10);
        if (all.size() < 60) action = 0;
        if (all.size() > 160 && action < 4) action = 4;
        if (action < 4) {
            // A new leaf or sequence, or a loose subtree, linked at a random place.
            List* parent = lists[random() % lists.size()];
            Object* object;
            if (!loose.empty() && random() % 3 == 0) {
                object = loose.back();
                loose.pop_back();
            } else if (random() % 3 == 0) {
                object = seqnew();
            } else {
                const Box box = RandomBox(random);
                object = Leaf(box.top, box.left, box.bottom, box.right);
            }
            if ((object->flags & kList) && Depth(parent) + 1 >= 12) parent = tree;
            Object* after = parent->head;
            for (int k = static_cast<int>(random() % 4); after != nullptr && k > 0; --k) after = after->next;
            if (random() % 2) objins(parent, random() % 4 == 0 ? nullptr : after, object);
            else objapp(parent, object);
        } else if (action < 6) {
            // Unlinked: kept loose for later or deleted.
            Object* victim = all[random() % all.size()];
            if (random() % 2 && loose.size() < 20) {
                objunl(victim);
                loose.push_back(victim);
            } else {
                objdel(victim);
            }
        } else if (action < 7) {
            // A sequence merged into a list outside it.
            std::vector<List*> sources;
            for (List* l : lists)
                if (l != tree) sources.push_back(l);
            if (!sources.empty()) {
                List* source = sources[random() % sources.size()];
                List* destination = lists[random() % lists.size()];
                if (!Inside(destination, source)) objmerge(destination, source);
            }
        } else {
            // A leaf's top changed: taken out, changed and put back.
            std::vector<Object*> leaves;
            for (Object* o : all)
                if (!(o->flags & kList)) leaves.push_back(o);
            if (!leaves.empty()) {
                Object* leaf = leaves[random() % leaves.size()];
                List* parent = leaf->parent;
                Object* after = leaf->prev;
                objunl(leaf);
                const Box box = RandomBox(random);
                leaf->top = box.top;
                leaf->bottom = std::max(leaf->bottom, box.top);
                objins(parent, after, leaf);
            }
        }
        ExpectIndexValid(tree);
        ExpectBoxesRecomputed(tree);
        if (HasFatalFailure()) break;
        if (step % 50 == 0) {
            const Box query = random() % 5 == 0 ? kEverything : RandomBox(random);
            const Box point{query.top, query.left, query.top, query.left};
            const Box beyond{-50000000, -50000000, -45000000, 50000000};
            for (const Box& box : {query, point, beyond, Box{query.top, query.left, query.top, query.right}}) {
                for (uint32_t any : {uint32_t(kSegment), uint32_t(kSequence), uint32_t(kSegment | kSequence)}) {
                    ASSERT_EQ(Region(tree, any, 0, 0, box), Scan(tree, any, 0, 0, box)) << step;
                }
            }
        }
    }
    for (Object* o : loose) objdel(o);
    objdel(tree);
}

TEST(SpatialTreeTest, MillionNestedOrSideBySideEndWithoutOverflow) {
    const int kCount = 1000000;
    for (bool nested : {true, false}) {
        SpatialTree* tree = treenew();
        if (nested) {
            // Built from the innermost out, then linked at once.
            Object* inner = Leaf(5, 5, 6, 6);
            for (int i = 0; i < kCount; ++i) {
                Sequence* outer = seqcoll();
                objapp(outer, inner);
                inner = outer;
            }
            objapp(tree, inner);
        } else {
            for (int i = 0; i < kCount; ++i) objapp(tree, Leaf(i % 1000, i, i % 1000 + 1, i + 1));
        }
        EXPECT_EQ(Region(tree, kSegment, 0, 0, {5, 5, 5, 5}).size(), nested ? 1u : 2u);
        DeepCursor cursor;
        cursor.start(tree, kSegment, 0, 0, 0, 0);
        int found = 0;
        while (cursor.advanceall() != nullptr) ++found;
        EXPECT_EQ(found, nested ? 1 : kCount);
        objdel(tree);
    }
}

#if defined(OV_SANITIZED)
TEST(SpatialTreeDeathTest, RegionCursorOverAChangedTreeFailsLoudly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SpatialTree* tree = treenew();
            for (int i = 0; i < 10; ++i) objapp(tree, Leaf(i, 0, i + 1, 1));
            RegionCursor cursor;
            rstartall(cursor, tree, kSegment, 0, 0);
            objdel(rnext(cursor));
            rnext(cursor);
        },
        "the spatial tree changed while a region cursor walked it");
}
#endif
