// The box tree: its edge cases, the refused boxes, Efficiency, and a seeded
// run over 10^4 boxes (points, lines, coincident boxes) beside a brute-force
// scan, inserting, removing and rebuilding, also while a query is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <cstdint>
#include <set>
#include <vector>

#include "TBoxTree.h"

namespace {

ADT::TIntBox Box(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    ADT::TIntBox box;
    box.xMin = x0;
    box.xMax = x1;
    box.yMin = y0;
    box.yMax = y1;
    return box;
}

std::set<ADT::TBoxTreeNode*> Hits(ADT::TBoxTree& tree, const ADT::TIntBox& box) {
    std::set<ADT::TBoxTreeNode*> hits;
    ADT::TBoxTree* handle = tree.BeginQuery(box);
    while (ADT::TBoxTreeNode* node = tree.NextHit(handle)) EXPECT_TRUE(hits.insert(node).second);
    tree.EndQuery(handle);
    return hits;
}

TEST(TBoxTreeTest, EdgeCases) {
    ADT::TBoxTree tree;
    EXPECT_EQ(tree.Efficiency(), 1.0);
    EXPECT_TRUE(Hits(tree, Box(0, 10, 0, 10)).empty());
    // One built box, touched only at a corner.
    ADT::TBoxTreeNode* one = tree.Insert(Box(10, 20, 10, 20), nullptr, 3);
    tree.Rebuild();
    EXPECT_EQ(Hits(tree, Box(0, 10, 0, 10)), std::set<ADT::TBoxTreeNode*>{one});
    EXPECT_EQ(one->tag, 3);
    // A removed built box is dead: not returned, gone after a rebuild.
    tree.Remove(one);
    EXPECT_EQ(tree.DeadCount(), 1);
    EXPECT_TRUE(Hits(tree, Box(0, 30, 0, 30)).empty());
    tree.Rebuild();
    EXPECT_EQ(tree.DeadCount(), 0);
    EXPECT_EQ(tree.Count(), 0u);
    // BeginQuery twice throws; the open query goes on.
    ADT::TBoxTreeNode* a = tree.Insert(Box(0, 1, 0, 1), nullptr, 0);
    ADT::TBoxTree* handle = tree.BeginQuery(Box(0, 5, 0, 5));
    EXPECT_THROW(tree.BeginQuery(Box(0, 5, 0, 5)), ADT::TAccessException);
    EXPECT_THROW(tree.Rebuild(), ADT::TAccessException);
    EXPECT_EQ(tree.NextHit(handle), a);
    EXPECT_EQ(tree.NextHit(handle), nullptr);
    tree.EndQuery(handle);
    // Removing the pending node the query would return next: it goes on
    // with the one after it.
    ADT::TBoxTreeNode* b = tree.Insert(Box(2, 3, 2, 3), nullptr, 0);
    ADT::TBoxTreeNode* c = tree.Insert(Box(4, 5, 4, 5), nullptr, 0);
    handle = tree.BeginQuery(Box(0, 5, 0, 5));
    EXPECT_EQ(tree.NextHit(handle), c);
    tree.Remove(b);
    EXPECT_EQ(tree.NextHit(handle), a);
    EXPECT_EQ(tree.NextHit(handle), nullptr);
    tree.EndQuery(handle);
}

// Efficiency: 8 built live nodes and 4 pending give 4 / (4 + 2).
TEST(TBoxTreeTest, Efficiency) {
    ADT::TBoxTree tree;
    for (int32_t i = 0; i < 8; ++i) tree.Insert(Box(i, i, 0, 0), nullptr, 0);
    tree.Rebuild();
    EXPECT_EQ(tree.Efficiency(), 1.0);
    for (int32_t i = 0; i < 4; ++i) tree.Insert(Box(i, i, 1, 1), nullptr, 0);
    EXPECT_DOUBLE_EQ(tree.Efficiency(), 4.0 / 6.0);
}

// A coordinate of -2^31 (the missing-child mark) is refused for stored and
// queried boxes, and the tree stays as it was.
TEST(TBoxTreeTest, TheMissingChildMarkIsRefused) {
    const int32_t low = std::numeric_limits<int32_t>::min();
    ADT::TBoxTree tree;
    ADT::TBoxTreeNode* kept = tree.Insert(Box(low + 1, 0, low + 1, 0), nullptr, 0);
    for (const ADT::TIntBox& box : {Box(low, 0, 0, 0), Box(0, low, 0, 0), Box(0, 0, low, 0), Box(0, 0, 0, low)}) {
        EXPECT_THROW(tree.Insert(box, nullptr, 0), ADT::TAccessException);
        EXPECT_THROW(tree.BeginQuery(box), ADT::TAccessException);
    }
    EXPECT_EQ(tree.Count(), 1u);
    tree.Rebuild();
    EXPECT_EQ(Hits(tree, Box(low + 1, low + 1, low + 1, low + 1)), std::set<ADT::TBoxTreeNode*>{kept});
    EXPECT_THROW(tree.Remove(nullptr), ADT::TAccessException);
}

struct Stored {
    ADT::TBoxTreeNode* node;
    ADT::TIntBox box;
};

bool Meets(const ADT::TIntBox& a, const ADT::TIntBox& b) {
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

TEST(TBoxTreeTest, RandomOperationsAgreeWithBruteForce) {
    std::mt19937 random(36106);
    ADT::TFixedSizeAllocator shared(sizeof(ADT::TBoxTreeNode), 100);
    ADT::TBoxTree tree(&shared);
    std::vector<Stored> live;
    auto randomBox = [&random]() {
        const int32_t x = static_cast<int32_t>(random() % 2000) - 1000;
        const int32_t y = static_cast<int32_t>(random() % 2000) - 1000;
        switch (random() % 4) {
            case 0: return Box(x, x, y, y);                                               // a point
            case 1: return Box(x, x + static_cast<int32_t>(random() % 50), y, y);         // a line
            case 2: return Box(100, 140, 100, 140);                                       // coincident
            default: return Box(x, x + static_cast<int32_t>(random() % 80), y, y + static_cast<int32_t>(random() % 80));
        }
    };
    // Each node's data is a number of its own: a freed node's memory may
    // serve a later one.
    uintptr_t made = 0;
    auto insert = [&]() {
        const ADT::TIntBox box = randomBox();
        live.push_back({tree.Insert(box, reinterpret_cast<void*>(++made), 0), box});
    };
    auto remove = [&]() {
        if (live.empty()) return static_cast<void*>(nullptr);
        const size_t pick = random() % live.size();
        ADT::TBoxTreeNode* node = live[pick].node;
        void* id = node->data;
        tree.Remove(node);
        live[pick] = live.back();
        live.pop_back();
        return id;
    };
    for (int32_t i = 0; i < 10000; ++i) insert();
    tree.Rebuild();
    for (int32_t round = 0; round < 300; ++round) {
        const uint32_t op = random() % 10;
        if (op < 3) {
            for (int32_t i = 0; i < 20; ++i) insert();
        } else if (op < 6) {
            for (int32_t i = 0; i < 20; ++i) remove();
        } else if (op < 7) {
            tree.Rebuild();
            ASSERT_EQ(tree.DeadCount(), 0);
            ASSERT_EQ(tree.PendingCount(), 0);
            ASSERT_EQ(tree.Count(), live.size());
        }
        const ADT::TIntBox query = randomBox();
        if (random() % 2) {
            std::set<ADT::TBoxTreeNode*> expected;
            for (const Stored& s : live)
                if (Meets(s.box, query)) expected.insert(s.node);
            ASSERT_EQ(Hits(tree, query), expected) << round;
            continue;
        }
        // A query with insertions and removals between its hits: every hit
        // meets the box and is live; every box live throughout is hit.
        std::set<void*> before;
        for (const Stored& s : live) before.insert(s.node->data);
        std::set<void*> removed;
        std::set<void*> hits;
        ADT::TBoxTree* handle = tree.BeginQuery(query);
        EXPECT_THROW(tree.Rebuild(), ADT::TAccessException);
        while (ADT::TBoxTreeNode* node = tree.NextHit(handle)) {
            ASSERT_TRUE(hits.insert(node->data).second);
            ASSERT_TRUE(Meets(node->box, query));
            ASSERT_EQ(removed.count(node->data), 0u);
            if (random() % 3 == 0) insert();
            if (random() % 3 == 0) removed.insert(remove());
        }
        tree.EndQuery(handle);
        for (const Stored& s : live) {
            if (before.count(s.node->data) && Meets(s.box, query)) {
                ASSERT_EQ(hits.count(s.node->data), 1u);
            }
        }
    }
}

}  // namespace

namespace {

int32_t TreeDepth(const ADT::TBoxTreeNode* node) {
    return node ? 1 + std::max(TreeDepth(node->left), TreeDepth(node->right)) : 0;
}

}  // namespace

// Refresh takes pending boxes into the built tree without rebuilding it:
// boxes arriving in x order (the worst order for a tree split by starts)
// keep the depth within 2.5 log2 of the count, the dead stay until they
// are half the tree, and every query agrees with a brute-force scan.
TEST(TBoxTreeTest, RefreshKeepsTheTreeShallowAndAgreesWithBruteForce) {
    std::mt19937 random(4271);
    ADT::TBoxTree tree;
    std::vector<Stored> live;
    for (int32_t i = 0; i < 16; ++i) {
        const ADT::TIntBox box = Box(i, i + 3, 0, 5);
        live.push_back({tree.Insert(box, nullptr, 0), box});
    }
    tree.Refresh();  // nothing built yet: a whole build
    ASSERT_EQ(tree.PendingCount(), 0);
    for (int32_t round = 0; round < 600; ++round) {
        for (int32_t i = 0; i < 7; ++i) {
            const int32_t x = 16 + round * 7 + i;
            const ADT::TIntBox box = i == 6 ? Box(100, 110, 0, 5) : Box(x, x + 3, round % 7, round % 7 + 5);
            live.push_back({tree.Insert(box, nullptr, 0), box});
        }
        if (round % 3 == 0) {
            const size_t pick = random() % live.size();
            tree.Remove(live[pick].node);
            live[pick] = live.back();
            live.pop_back();
        }
        const int32_t deadBefore = tree.DeadCount();
        tree.Refresh();
        ASSERT_EQ(tree.PendingCount(), 0);
        ASSERT_EQ(tree.DeadCount(), deadBefore);  // far below half: kept
        ASSERT_EQ(tree.Count(), live.size() + size_t(deadBefore));
        ASSERT_LE(TreeDepth(tree.Root()), 2.5 * std::log2(double(tree.Count())) + 2) << round;
        const int32_t q = int32_t(random() % 4300);
        const ADT::TIntBox query = Box(q, q + int32_t(random() % 40), 0, int32_t(random() % 12));
        std::set<ADT::TBoxTreeNode*> expected;
        for (const Stored& s : live)
            if (Meets(s.box, query)) expected.insert(s.node);
        ASSERT_EQ(Hits(tree, query), expected) << round;
    }
    // Half the tree dead: the refresh rebuilds it whole.
    while (2 * size_t(tree.DeadCount()) <= tree.Count()) {
        tree.Remove(live.back().node);
        live.pop_back();
    }
    tree.Refresh();
    EXPECT_EQ(tree.DeadCount(), 0);
    EXPECT_EQ(tree.Count(), live.size());
    EXPECT_LE(TreeDepth(tree.Root()), int32_t(std::log2(double(live.size()))) + 1);
    std::set<ADT::TBoxTreeNode*> all;
    for (const Stored& s : live) all.insert(s.node);
    EXPECT_EQ(Hits(tree, Box(-10, 5000, -10, 20)), all);
    // Refused while a query is open.
    ADT::TBoxTree* handle = tree.BeginQuery(Box(0, 1, 0, 1));
    EXPECT_THROW(tree.Refresh(), ADT::TAccessException);
    tree.EndQuery(handle);
}
