// The addressable heap and the threaded AVL tree: their edge cases, and
// seeded runs of 10^5 operations beside std::multiset (the heap, with
// removals of any item and TopIsUnique among many equal keys) and std::map
// (the tree, with FindLess and InsertAfter; its order, threading, heights
// and balance checked after every step).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "TALTHeap.h"
#include "TAVLTree.h"

namespace {

// Keys are small numbers carried in the pointers.
const void* K(intptr_t n) { return reinterpret_cast<const void*>(n); }
intptr_t N(const void* key) { return reinterpret_cast<intptr_t>(key); }

class NumberHeap : public ADT::TALTHeap {
public:
    mutable int64_t comparisons = 0;
    using ADT::TALTHeap::TALTHeap;
    int32_t Compare(const void* a, const void* b) const override {
        ++comparisons;
        return N(a) < N(b) ? -1 : (N(a) > N(b) ? 1 : 0);
    }
};

class NumberTree : public ADT::TAVLTree {
public:
    using ADT::TAVLTree::TAVLTree;
    int32_t Compare(const void* a, const void* b) const override {
        return N(a) < N(b) ? -1 : (N(a) > N(b) ? 1 : 0);
    }
};

// The heap order holds at every slot and every item knows its slot.
void ExpectHeap(const NumberHeap& heap) {
    for (int32_t slot = 1; slot <= heap.Count(); ++slot) {
        ASSERT_EQ(heap.At(slot)->Slot(), slot);
        if (slot > 1) {
            ASSERT_LE(N(heap.At(slot / 2)->key), N(heap.At(slot)->key)) << slot;
        }
    }
}

TEST(TALTHeapTest, EdgeCases) {
    NumberHeap heap;
    EXPECT_EQ(heap.Top(), nullptr);
    EXPECT_FALSE(heap.PopTop());
    EXPECT_TRUE(heap.TopIsUnique());
    ADT::TALTHeapItem* only = heap.Insert(K(5), 50);
    const int64_t before = heap.comparisons;
    EXPECT_TRUE(heap.Remove(only));
    EXPECT_EQ(heap.comparisons, before);
    EXPECT_EQ(heap.Count(), 0);
    // Two equal keys: both carry the tie flag, the top is not unique.
    ADT::TALTHeapItem* a = heap.Insert(K(3), 1);
    ADT::TALTHeapItem* b = heap.Insert(K(3), 2);
    heap.Insert(K(9), 3);
    EXPECT_TRUE(a->HasTie());
    EXPECT_TRUE(b->HasTie());
    EXPECT_FALSE(heap.TopIsUnique());
    EXPECT_TRUE(heap.PopTop());
    EXPECT_TRUE(heap.TopIsUnique());
    EXPECT_EQ(N(heap.Top()->key), 3);
    EXPECT_THROW(heap.Remove(nullptr), ADT::TAccessException);
    EXPECT_EQ(heap.Count(), 2);
    ExpectHeap(heap);
}

// Insertion compares along the path to the root by binary search: a
// million keys inserted in descending order (each rising to the top) need
// about log log n comparisons each.
TEST(TALTHeapTest, InsertionSearchesThePath) {
    NumberHeap heap(0);
    for (intptr_t k = 1 << 16; k > 0; --k) heap.Insert(K(k), 0);
    EXPECT_LT(heap.comparisons, int64_t(6) << 16);
    ExpectHeap(heap);
}

TEST(TALTHeapTest, RandomOperationsAgreeWithMultiset) {
    std::mt19937 random(1229);
    ADT::TFixedSizeAllocator shared(sizeof(ADT::TALTHeapItem), 64);
    NumberHeap heap(4, &shared);
    std::multiset<intptr_t> oracle;
    std::vector<ADT::TALTHeapItem*> handles;
    for (int32_t step = 0; step < 100000; ++step) {
        const uint32_t op = random() % 10;
        if (op < 5 || oracle.empty()) {
            // Few distinct keys in the first half, many in the second.
            const intptr_t key = random() % (step < 50000 ? 4 : 40);
            handles.push_back(heap.Insert(K(key), static_cast<int32_t>(key) * 2));
            oracle.insert(key);
        } else if (op < 7) {
            ASSERT_EQ(N(heap.Top()->key), *oracle.begin());
            ADT::TALTHeapItem* top = heap.Top();
            ASSERT_TRUE(heap.PopTop());
            oracle.erase(oracle.begin());
            handles.erase(std::find(handles.begin(), handles.end(), top));
        } else {
            const size_t pick = random() % handles.size();
            ADT::TALTHeapItem* item = handles[pick];
            const intptr_t key = N(item->key);
            ASSERT_EQ(item->data, key * 2);
            ASSERT_TRUE(heap.Remove(item));
            oracle.erase(oracle.find(key));
            handles[pick] = handles.back();
            handles.pop_back();
        }
        ASSERT_EQ(heap.Count(), static_cast<int32_t>(oracle.size()));
        if (!oracle.empty()) {
            ASSERT_EQ(N(heap.Top()->key), *oracle.begin());
            ASSERT_EQ(heap.TopIsUnique(), oracle.count(*oracle.begin()) == 1) << step;
        }
        if (step % 1000 == 0) ExpectHeap(heap);
    }
}

// Parent links, heights and balance of the subtree (its height in
// `height`), its keys appended in order; false at the first fault.
bool SoundSubtree(const NumberTree& tree, const ADT::TAVLNode* node, const ADT::TAVLNode* parent,
                  std::vector<intptr_t>& order, int32_t& height) {
    if (node == tree.Nil()) {
        height = -1;
        return true;
    }
    int32_t l = 0;
    int32_t r = 0;
    if (node->parent != parent || !SoundSubtree(tree, node->left, node, order, l)) return false;
    order.push_back(N(node->key));
    if (!SoundSubtree(tree, node->right, node, order, r)) return false;
    height = std::max(l, r) + 1;
    return std::abs(l - r) <= 1 && node->height == height;
}

// The tree against the oracle: order, threading both ways, data, count.
void ExpectTree(const NumberTree& tree, const std::map<intptr_t, int32_t>& oracle) {
    std::vector<intptr_t> order;
    order.reserve(oracle.size());
    int32_t height = 0;
    ASSERT_TRUE(SoundSubtree(tree, tree.Root(), tree.Nil(), order, height));
    ASSERT_EQ(order.size(), oracle.size());
    const ADT::TAVLNode* last = tree.Nil();
    const ADT::TAVLNode* n = tree.First();
    size_t i = 0;
    for (const auto& entry : oracle) {
        ASSERT_NE(n, tree.Nil());
        ASSERT_EQ(order[i++], entry.first);
        ASSERT_EQ(N(n->key), entry.first);
        ASSERT_EQ(n->data, entry.second);
        ASSERT_EQ(n->previous, last);
        last = n;
        n = n->next;
    }
    ASSERT_EQ(n, tree.Nil());
    ASSERT_EQ(tree.Last(), last);
    ASSERT_EQ(tree.Count(), static_cast<int32_t>(oracle.size()));
}

TEST(TAVLTreeTest, EdgeCases) {
    NumberTree tree;
    std::map<intptr_t, int32_t> oracle;
    EXPECT_EQ(tree.Find(K(1)), tree.Nil());
    // InsertAfter with none on an empty tree: the one node is first and last.
    ADT::TAVLNode* only = tree.InsertAfter(nullptr, K(10), 1);
    EXPECT_EQ(tree.First(), only);
    EXPECT_EQ(tree.Last(), only);
    oracle[10] = 1;
    // An equal key keeps the node and takes the new data.
    EXPECT_EQ(tree.Insert(K(10), 7), only);
    oracle[10] = 7;
    EXPECT_EQ(tree.Count(), 1);
    for (intptr_t k : {20, 5, 15, 30, 1, 7}) {
        tree.Insert(K(k), static_cast<int32_t>(k));
        oracle[k] = static_cast<int32_t>(k);
    }
    ExpectTree(tree, oracle);
    EXPECT_EQ(tree.FindLess(K(1)), tree.Nil());
    EXPECT_EQ(N(tree.FindLess(K(15))->key), 10);
    EXPECT_EQ(N(tree.FindLess(K(100))->key), 30);
    // A node with two children gives its place to its in-order predecessor.
    ADT::TAVLNode* root = tree.Root();
    ASSERT_NE(root->left, tree.Nil());
    ASSERT_NE(root->right, tree.Nil());
    ADT::TAVLNode* predecessor = root->previous;
    const intptr_t rootKey = N(root->key);
    EXPECT_TRUE(tree.Remove(root));
    oracle.erase(rootKey);
    EXPECT_EQ(tree.Root(), predecessor);
    ExpectTree(tree, oracle);
    EXPECT_FALSE(tree.Remove(K(999)));
    EXPECT_THROW(tree.Remove(static_cast<ADT::TAVLNode*>(nullptr)), ADT::TAccessException);
    EXPECT_THROW(tree.Remove(tree.Nil()), ADT::TAccessException);
    ExpectTree(tree, oracle);
    // InsertAfter places without comparing: before all, after the last.
    tree.InsertAfter(tree.Nil(), K(-5), -5);
    tree.InsertAfter(tree.Last(), K(50), 50);
    oracle[-5] = -5;
    oracle[50] = 50;
    ExpectTree(tree, oracle);
}

TEST(TAVLTreeTest, RandomOperationsAgreeWithMap) {
    std::mt19937 random(36104);
    NumberTree tree;
    std::map<intptr_t, int32_t> oracle;
    for (int32_t step = 0; step < 100000; ++step) {
        const intptr_t key = 2 * static_cast<intptr_t>(random() % 120);
        const int32_t data = static_cast<int32_t>(random() % 1000);
        switch (random() % 8) {
            case 0:
            case 1:
            case 2: tree.Insert(K(key), data), oracle[key] = data; break;
            case 3: {
                // A key between a node and its successor goes right after it.
                auto it = oracle.lower_bound(key);
                const intptr_t odd = key - 1;
                if (oracle.count(odd)) break;
                ADT::TAVLNode* less = tree.FindLess(K(odd));
                const intptr_t expectLess = it == oracle.begin() ? -1 : std::prev(it)->first;
                ASSERT_EQ(less == tree.Nil() ? -1 : N(less->key), expectLess);
                tree.InsertAfter(less, K(odd), data);
                oracle[odd] = data;
                break;
            }
            case 4:
            case 5: ASSERT_EQ(tree.Remove(K(key)), oracle.erase(key) == 1); break;
            case 6: {
                if (oracle.empty()) break;
                ADT::TAVLNode* node = tree.Find(K(oracle.begin()->first));
                ASSERT_NE(node, tree.Nil());
                ASSERT_TRUE(tree.Remove(node));
                oracle.erase(oracle.begin());
                break;
            }
            default: {
                ADT::TAVLNode* found = tree.Find(K(key));
                ASSERT_EQ(found != tree.Nil(), oracle.count(key) == 1);
            }
        }
        ExpectTree(tree, oracle);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

namespace {

// The typed forms order by the key type's operator< and keep the data.
TEST(TQueueTest, TypedQueueAndSortedSequence) {
    const double keys[] = {2.5, -1.0, 7.0, 2.5};
    ADT::TQueue<double> queue;
    for (int32_t i = 0; i < 4; ++i) queue.Insert(&keys[i], i);
    EXPECT_EQ(queue.Top()->data, 1);
    EXPECT_TRUE(queue.PopTop());
    EXPECT_FALSE(queue.TopIsUnique());
    ADT::TSortSeq<double> sequence;
    for (int32_t i = 0; i < 4; ++i) sequence.Insert(&keys[i], i);
    EXPECT_EQ(sequence.Count(), 3);
    std::vector<int32_t> data;
    for (const ADT::TAVLNode* n = sequence.First(); n != sequence.Nil(); n = n->next) data.push_back(n->data);
    EXPECT_EQ(data, (std::vector<int32_t>{1, 3, 2}));
}

}  // namespace
