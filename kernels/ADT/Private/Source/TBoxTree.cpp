/*
 * Finds the stored boxes that meet a query box, using a binary tree that splits by lower x and
 * lower y on alternate levels, plus an unsorted list of nodes not yet in the tree. Insert puts a
 * node on the list, and Refresh or Rebuild moves it into the tree. Remove frees a listed node, but
 * a built one stays as a dead entry until Rebuild frees it. fCount covers live, dead and pending
 * nodes together. A query runs BeginQuery, NextHit until null, then EndQuery; Refresh and Rebuild
 * throw in between, because the walk keeps its position in the nodes they would relink.
 */
#include "TBoxTree.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "TArray.h"
#include "TException.h"

namespace ADT {

namespace {

// Counts the bits up to the highest set one: 0 gives 0, 7 gives 3, 8 gives 4. For a node count
// this is the number of levels in a balanced binary tree, which is what Efficiency compares.
int32_t TBTBitLength(uint64_t n) {
    int32_t bits = 0;
    while (n) {
        ++bits;
        n >>= 1;
    }
    return bits;
}

int32_t TBTMin(const TIntBox& box, bool x) { return x ? box.xMin : box.yMin; }

}  // namespace

// Ownership is decided from the parameter, since fAllocator is non-null in both cases.
TBoxTree::TBoxTree(TFixedSizeAllocator* allocator)
    : fAllocator(allocator ? allocator : new TFixedSizeAllocator(sizeof(TBoxTreeNode), 256)),
      fOwnsAllocator(allocator == nullptr) {}

TBoxTree::~TBoxTree() {
    if (fHandle) EndQuery(fHandle);
    if (fOwnsAllocator) {
        delete fAllocator;
        return;
    }
    // With a caller's allocator each node has to be handed back. Pending nodes are not reachable
    // from fRoot; their left links form a list, so they are walked in a loop and not by FreeTree's
    // recursion.
    for (TBoxTreeNode* node = fPendingHead; node;) {
        TBoxTreeNode* next = node->left;
        FreeNode(node);
        node = next;
    }
    FreeTree(fRoot);
}

void TBoxTree::CheckBox(const TIntBox& box) {
    if (box.xMin == kMissing || box.xMax == kMissing || box.yMin == kMissing || box.yMax == kMissing)
        ADT_THROW_ACCESS();
}

// The intervals are closed, so boxes that only share an edge meet: an xMax of 5 against an xMin of
// 5 counts.
bool TBoxTree::Meets(const TIntBox& a, const TIntBox& b) {
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

void TBoxTree::FreeNode(TBoxTreeNode* node) { fAllocator->Free(node, sizeof(TBoxTreeNode)); }

void TBoxTree::FreeTree(TBoxTreeNode* node) {
    if (!node) return;
    FreeTree(node->left);
    FreeTree(node->right);
    FreeNode(node);
}

TBoxTreeNode* TBoxTree::Insert(const TIntBox& box, void* data, int16_t tag) {
    CheckBox(box);
    void* memory = fAllocator->Allocate(sizeof(TBoxTreeNode));
    if (!memory) ADT_THROW_MEMORY();
    // The new node goes in front of the list, so the list runs from newest to oldest. A query
    // still walking the tree will find it later; one already walking the list will not, as it has
    // passed the head.
    auto* node = new (memory) TBoxTreeNode{box,       data,     nullptr,  fPendingHead,
                                           nullptr,   kMissing, kMissing, kMissing,
                                           kMissing, TBoxTreeNode::kLive | TBoxTreeNode::kPending, tag};
    fPendingHead = node;
    ++fCount;
    ++fPendingCount;
    return node;
}

void TBoxTree::Remove(TBoxTreeNode* node) {
    if (!node) ADT_THROW_ACCESS();
    if (!(node->flags & TBoxTreeNode::kPending)) {
        // The live test keeps a second Remove of the same built node from counting it dead twice.
        // The node must stay linked because its split position still guides queries and
        // placements.
        if (node->flags & TBoxTreeNode::kLive) {
            node->flags &= static_cast<uint16_t>(~TBoxTreeNode::kLive);
            ++fDeadCount;
        }
        return;
    }
    // Walks the links themselves, so unlinking the head needs no special case. The cost grows with
    // the length of the list, and a node that is not on it is refused.
    TBoxTreeNode** link = &fPendingHead;
    while (*link && *link != node) link = &(*link)->left;
    if (!*link) ADT_THROW_ACCESS();
    *link = node->left;
    // fCurrent is the node the open query will look at next, so it must step on before this one is
    // freed. Removing a node that NextHit has already returned needs no adjustment.
    if (fHandle && fInPending && fCurrent == node) {
        fCurrent = node->left;
        if (!fCurrent) fFinished = true;
    }
    FreeNode(node);
    --fCount;
    --fPendingCount;
}

void TBoxTree::Unbuild(TBoxTreeNode* node) {
    if (!node) return;
    // Both children are read first, because the left link is about to be reused for the list and a
    // dead node is about to be freed.
    TBoxTreeNode* left = node->left;
    TBoxTreeNode* right = node->right;
    if (node->flags & TBoxTreeNode::kLive) {
        node->flags |= TBoxTreeNode::kPending;
        node->left = fPendingHead;
        node->right = nullptr;
        fPendingHead = node;
        ++fPendingCount;
    } else {
        FreeNode(node);
        --fCount;
        --fDeadCount;
    }
    Unbuild(left);
    Unbuild(right);
}

void TBoxTree::Rebuild() {
    if (fHandle) ADT_THROW_ACCESS();
    TBoxTreeNode* root = fRoot;
    // The old tree is detached before Unbuild takes it apart. Afterwards the pending list holds
    // every live node, old and new, and fCount has lost the dead ones, so it gives the exact array
    // size.
    fRoot = nullptr;
    Unbuild(root);
    TArray<TBoxTreeNode*> nodes(static_cast<int32_t>(fCount));
    int32_t n = 0;
    for (TBoxTreeNode* node = fPendingHead; node; node = node->left) {
        if (n >= nodes.Size()) ADT_THROW_ACCESS();
        node->flags &= static_cast<uint16_t>(~TBoxTreeNode::kPending);
        nodes[n++] = node;
    }
    if (static_cast<uint32_t>(n) != fCount) ADT_THROW_ACCESS();
    fPendingHead = nullptr;
    fPendingCount = 0;
    Extent extent;
    if (n > 0) fRoot = Build(nodes.Items(), 0, n - 1, true, extent);
}

void TBoxTree::Refresh() {
    if (fHandle) ADT_THROW_ACCESS();
    const uint32_t built = fCount - uint32_t(fPendingCount);
    // Place needs a root to descend from, so an empty tree goes to Rebuild. The built count
    // includes dead nodes: with 10 built and none dead, 10 pending are placed singly and 11 cause
    // a rebuild.
    if (!fRoot || 2 * uint32_t(fDeadCount) > fCount || uint32_t(fPendingCount) > built) {
        Rebuild();
        return;
    }
    TBoxTreeNode* node = fPendingHead;
    // The list is detached first and the next link read before each call, since Place clears the
    // left link of the node it is given.
    fPendingHead = nullptr;
    fPendingCount = 0;
    while (node) {
        TBoxTreeNode* next = node->left;
        Place(node);
        node = next;
    }
}

uint32_t TBoxTree::SubtreeSize(const TBoxTreeNode* node) {
    return node ? 1 + SubtreeSize(node->left) + SubtreeSize(node->right) : 0;
}

// Writes the whole subtree, dead nodes included, so the array must hold SubtreeSize entries. The
// order is irrelevant, as Build partitions the array itself.
void TBoxTree::Collect(TBoxTreeNode* node, TBoxTreeNode** nodes, int32_t& n) {
    if (!node) return;
    nodes[n++] = node;
    Collect(node->left, nodes, n);
    Collect(node->right, nodes, n);
}

// Weight balance 3/4: no subtree holds more than three quarters of its
// parent's nodes, so a depth past log base 4/3 of the count finds a
// subtree that left it on the way down, and only that one is rebuilt. The
// depth stays below 2.5 log2 of the count: under 80 for any 32-bit count.
void TBoxTree::Place(TBoxTreeNode* node) {
    constexpr int32_t kMaxPath = 96;
    TBoxTreeNode* path[kMaxPath];
    int32_t depth = 0;
    node->flags = TBoxTreeNode::kLive;
    node->left = node->right = nullptr;
    node->leftLow = node->leftHigh = node->rightLow = node->rightHigh = kMissing;
    TBoxTreeNode* at = fRoot;
    for (;;) {
        if (depth >= kMaxPath) ADT_THROW_ACCESS();
        path[depth++] = at;
        const bool x = (at->flags & TBoxTreeNode::kSplitX) != 0;
        const int32_t low = TBTMin(node->box, x), high = x ? node->box.xMax : node->box.yMax;
        // A left subtree's boxes start at or before the node's, a right
        // one's at or after it: the query's pruning relies on it.
        const bool left = low < TBTMin(at->box, x);
        TBoxTreeNode*& child = left ? at->left : at->right;
        int32_t& childLow = left ? at->leftLow : at->rightLow;
        int32_t& childHigh = left ? at->leftHigh : at->rightHigh;
        if (!child) {
            child = node;
            childLow = low;
            childHigh = high;
            // The new leaf splits on the other axis than its parent, keeping the alternation by
            // level.
            if (!x) node->flags |= TBoxTreeNode::kSplitX;
            break;
        }
        // Extents are widened on the way down, so those of the ancestors are already right if a
        // subtree below them is rebuilt later.
        childLow = std::min(childLow, low);
        childHigh = std::max(childHigh, high);
        at = child;
    }
    // The depth of the new node counts its edges from the root.
    if (double(depth) <= std::log(double(fCount)) / std::log(4.0 / 3.0)) return;
    // With 16 nodes the limit is about 9.6, so a new node at depth 10 gets here. The climb adds
    // one sibling subtree per level, so no node is counted twice.
    uint32_t size = 1;
    const TBoxTreeNode* child = node;
    for (int32_t i = depth - 1; i >= 0; --i) {
        TBoxTreeNode* parent = path[i];
        const uint32_t parentSize = 1 + size + SubtreeSize(parent->left == child ? parent->right : parent->left);
        // Integer form of size / parentSize > 3/4: 7 of 9 nodes gives 28 > 27 and rebuilds, 6 of 8
        // gives 24 > 24 and does not.
        if (4 * uint64_t(size) > 3 * uint64_t(parentSize)) {
            TArray<TBoxTreeNode*> nodes(static_cast<int32_t>(parentSize));
            int32_t n = 0;
            Collect(parent, nodes.Items(), n);
            // Keeping the parent's axis lets the rebuilt subtree fit the alternation above it. It
            // holds the same nodes, so no counter changes and the returned extent is not needed.
            const bool splitX = (parent->flags & TBoxTreeNode::kSplitX) != 0;
            Extent extent;
            TBoxTreeNode* rebuilt = Build(nodes.Items(), 0, n - 1, splitX, extent);
            if (i == 0)
                fRoot = rebuilt;
            else if (path[i - 1]->left == parent)
                path[i - 1]->left = rebuilt;
            else
                path[i - 1]->right = rebuilt;
            return;
        }
        size = parentSize;
        child = parent;
    }
}

// Makes a balanced subtree of nodes[lo..hi], which must not be empty, and returns its bounds in
// extent. The median by lower bound becomes the root: for 0..4 that is index 2, with 0..1 to its
// left and 3..4 to its right. The array is reordered in place.
TBoxTreeNode* TBoxTree::Build(TBoxTreeNode** nodes, int32_t lo, int32_t hi, bool splitX, Extent& extent) {
    const int32_t m = lo + (hi - lo) / 2;
    std::nth_element(nodes + lo, nodes + m, nodes + hi + 1, [splitX](const TBoxTreeNode* a, const TBoxTreeNode* b) {
        return TBTMin(a->box, splitX) < TBTMin(b->box, splitX);
    });
    TBoxTreeNode* node = nodes[m];
    // Only the live bit survives, so dead nodes stay dead through a partial rebuild.
    node->flags = static_cast<uint16_t>((node->flags & TBoxTreeNode::kLive) | (splitX ? TBoxTreeNode::kSplitX : 0));
    node->left = node->right = nullptr;
    node->leftLow = node->leftHigh = node->rightLow = node->rightHigh = kMissing;
    extent = Extent{node->box.xMin, node->box.xMax, node->box.yMin, node->box.yMax};
    auto side = [&](int32_t from, int32_t to, TBoxTreeNode*& child, int32_t& low, int32_t& high) {
        if (from > to) return;
        Extent sub;
        // A single node is finished here, which saves a recursive call for each such leaf.
        if (from == to) {
            child = nodes[from];
            child->flags = static_cast<uint16_t>((child->flags & TBoxTreeNode::kLive) |
                                                 (splitX ? 0 : TBoxTreeNode::kSplitX));
            child->left = child->right = nullptr;
            child->leftLow = child->leftHigh = child->rightLow = child->rightHigh = kMissing;
            sub = Extent{child->box.xMin, child->box.xMax, child->box.yMin, child->box.yMax};
        } else {
            child = Build(nodes, from, to, !splitX, sub);
        }
        low = splitX ? sub.xMin : sub.yMin;
        high = splitX ? sub.xMax : sub.yMax;
        extent.xMin = std::min(extent.xMin, sub.xMin);
        extent.xMax = std::max(extent.xMax, sub.xMax);
        extent.yMin = std::min(extent.yMin, sub.yMin);
        extent.yMax = std::max(extent.yMax, sub.yMax);
    };
    side(lo, m - 1, node->left, node->leftLow, node->leftHigh);
    side(m + 1, hi, node->right, node->rightLow, node->rightHigh);
    return node;
}

TBoxTree* TBoxTree::BeginQuery(const TIntBox& box) {
    if (fHandle) ADT_THROW_ACCESS();
    CheckBox(box);
    // Reached only once the box is accepted, so a refused box leaves no query open.
    fQueryBox = box;
    fFinished = false;
    if (fRoot) {
        fInPending = false;
        fRoot->stackLink = nullptr;
        fCurrent = fRoot;
    } else if (fPendingHead) {
        fInPending = true;
        fCurrent = fPendingHead;
    } else {
        fFinished = true;
        fCurrent = nullptr;
    }
    fHandle = this;
    return fHandle;
}

TBoxTreeNode* TBoxTree::NextHit(TBoxTree* handle) {
    if (!handle || handle != fHandle || fFinished) return nullptr;
    const TIntBox& q = fQueryBox;
    while (!fInPending) {
        if (!fCurrent) {
            fInPending = true;
            fCurrent = fPendingHead;
            break;
        }
        TBoxTreeNode* node = fCurrent;
        fCurrent = node->stackLink;
        const bool x = (node->flags & TBoxTreeNode::kSplitX) != 0;
        const int32_t q0 = x ? q.xMin : q.yMin;
        const int32_t q1 = x ? q.xMax : q.yMax;
        auto push = [this](TBoxTreeNode* child) {
            child->stackLink = fCurrent;
            fCurrent = child;
        };
        // Boxes on the left start no later than this node's, so once the query reaches that start
        // only their high end needs testing. If the query ends before it, nothing on the right can
        // meet and this node cannot either.
        if (q1 >= TBTMin(node->box, x)) {
            if (node->left && node->leftHigh >= q0) push(node->left);
            // Children are pushed before the node is returned, so the next call resumes from the
            // stack alone.
            if (node->right && node->rightHigh >= q0 && q1 >= node->rightLow) push(node->right);
            if ((node->flags & TBoxTreeNode::kLive) && Meets(node->box, q)) return node;
        } else if (node->left && node->leftHigh >= q0 && q1 >= node->leftLow) {
            push(node->left);
        }
    }
    while (fCurrent) {
        TBoxTreeNode* node = fCurrent;
        fCurrent = node->left;
        if ((node->flags & TBoxTreeNode::kLive) && Meets(node->box, q)) return node;
    }
    fFinished = true;
    return nullptr;
}

void TBoxTree::EndQuery(TBoxTree* handle) {
    if (handle != fHandle) return;
    fFinished = true;
    fCurrent = nullptr;
    fHandle = nullptr;
}

double TBoxTree::Efficiency() const {
    const int32_t d = TBTBitLength(uint64_t(fCount) - uint64_t(fPendingCount));
    const int32_t e = TBTBitLength(uint64_t(fCount) - uint64_t(fDeadCount));
    // Each two pending nodes weigh as one level. With 7 built, none dead and 4 pending, the live
    // depth is 4 and the cost 3 + 2, giving 0.8.
    const int32_t depth = d + fPendingCount / 2;
    return depth == 0 ? 1.0 : static_cast<double>(e) / depth;
}

}  // namespace ADT
