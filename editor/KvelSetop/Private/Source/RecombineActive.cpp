/*
 * Keeps the active segments in a treap whose nodes are also linked in list order: random
 * priorities balance it, and subtree sizes turn slots into paths. InsertAfter links a node first
 * and labels it second, because GiveLabel takes the middle between the two neighbours' labels and
 * falls back on Relabel when that gap is used up. Reset has to run before the first insertion,
 * since it readies the node store and seeds the priorities.
 */
#include "RecombineActive.h"

#include <cmath>

namespace KvelSetop {

namespace {

// Labels lie in [1, 2^62); 0 stays below every active segment.
constexpr int64_t kActiveLabelSpan = int64_t(1) << 62;
constexpr int kActiveLabelBits = 62;
// Must not be zero: the xorshift in Link would then give every node priority 0, and nothing would
// balance the tree.
constexpr uint32_t kActiveFirstSeed = 0x2545F491u;

int64_t SubtreeSize(const CActiveNode* n) { return n != nullptr ? n->size : 0; }

}  // namespace

void ActiveList::Reset() {
    fNodes.MakeReady();
    Clear();
    fSeed = kActiveFirstSeed;
}

void ActiveList::Clear() {
    fRoot = fFirst = fLast = nullptr;
    fCount = 0;
}

int64_t ActiveList::Rank(const CSegment* s) {
    const CActiveNode* n = s->activeNode;
    int64_t rank = SubtreeSize(n->left);
    // Each climb out of a right child passes the parent and its left subtree. With 2 nodes in n's
    // left subtree, and n a right child whose sibling holds 3, the rank so far is 2 + 3 + 1 = 6.
    for (; n->parent != nullptr; n = n->parent)
        if (n == n->parent->right) rank += SubtreeSize(n->parent->left) + 1;
    return rank;
}

CSegment* ActiveList::At(int64_t rank) const {
    const CActiveNode* n = fRoot;
    while (n != nullptr) {
        const int64_t left = SubtreeSize(n->left);
        if (rank < left) {
            n = n->left;
        } else if (rank == left) {
            return n->segment;
        } else {
            rank -= left + 1;
            n = n->right;
        }
    }
    // A rank below 0 or from fCount up runs off the tree and gives null.
    return nullptr;
}

void ActiveList::PushBack(CSegment* s) { InsertAfter(Last(), s); }

void ActiveList::InsertAfter(CSegment* x, CSegment* s) {
    CActiveNode* n = fNodes.Take();
    n->segment = s;
    s->activeNode = n;
    Link(x != nullptr ? x->activeNode : nullptr, n);
    ++fCount;
    GiveLabel(n);
}

void ActiveList::Link(CActiveNode* before, CActiveNode* n) {
    n->size = 1;
    fSeed ^= fSeed << 13;
    fSeed ^= fSeed >> 17;
    fSeed ^= fSeed << 5;
    n->priority = fSeed;
    // In the tree n goes right below `before` or, when that has a right
    // subtree, left below its successor (the leftmost node of that subtree).
    CActiveNode* after = before != nullptr ? before->next : fFirst;
    n->previous = before;
    n->next = after;
    if (before != nullptr)
        before->next = n;
    else
        fFirst = n;
    if (after != nullptr)
        after->previous = n;
    else
        fLast = n;
    if (fRoot == nullptr) {
        fRoot = n;
    } else if (before != nullptr && before->right == nullptr) {
        before->right = n;
        n->parent = before;
    } else {
        after->left = n;
        n->parent = after;
    }
    // The sizes must be right before the rotations, which recompute only the two nodes they turn.
    for (CActiveNode* p = n->parent; p != nullptr; p = p->parent) ++p->size;
    while (n->parent != nullptr && n->parent->priority < n->priority) Rotate(n);
}

void ActiveList::Rotate(CActiveNode* x) {
    CActiveNode* p = x->parent;
    CActiveNode* g = p->parent;
    if (x == p->left) {
        p->left = x->right;
        if (x->right != nullptr) x->right->parent = p;
        x->right = p;
    } else {
        p->right = x->left;
        if (x->left != nullptr) x->left->parent = p;
        x->left = p;
    }
    p->parent = x;
    x->parent = g;
    if (g == nullptr)
        fRoot = x;
    else if (g->left == p)
        g->left = x;
    else
        g->right = x;
    // p now lies below x, so its size has to come first.
    p->size = 1 + SubtreeSize(p->left) + SubtreeSize(p->right);
    x->size = 1 + SubtreeSize(x->left) + SubtreeSize(x->right);
}

void ActiveList::Erase(CSegment* s) {
    // n sinks below its higher-priority child until it has one child at most, which keeps the
    // priorities in order above it.
    CActiveNode* n = s->activeNode;
    while (n->left != nullptr && n->right != nullptr) Rotate(n->left->priority > n->right->priority ? n->left : n->right);
    CActiveNode* child = n->left != nullptr ? n->left : n->right;
    CActiveNode* p = n->parent;
    if (child != nullptr) child->parent = p;
    if (p == nullptr)
        fRoot = child;
    else if (p->left == n)
        p->left = child;
    else
        p->right = child;
    for (; p != nullptr; p = p->parent) --p->size;
    if (n->previous != nullptr)
        n->previous->next = n->next;
    else
        fFirst = n->next;
    if (n->next != nullptr)
        n->next->previous = n->previous;
    else
        fLast = n->previous;
    --fCount;
    s->activeNode = nullptr;
    fNodes.Give(n);
}

void ActiveList::Replace(CSegment* old, CSegment* s) {
    CActiveNode* n = old->activeNode;
    n->segment = s;
    s->activeNode = n;
    s->activePosition = n->label;
    old->activeNode = nullptr;
}

// The nodes and their labels stay and only the segments change places, so the tree keeps its shape
// and no label is computed.
void ActiveList::SwapWithRight(CSegment* l) {
    CActiveNode* a = l->activeNode;
    CActiveNode* b = a->next;
    CSegment* r = b->segment;
    a->segment = r;
    b->segment = l;
    r->activeNode = a;
    l->activeNode = b;
    r->activePosition = a->label;
    l->activePosition = b->label;
}

void ActiveList::GiveLabel(CActiveNode* n) {
    const int64_t low = n->previous != nullptr ? n->previous->label : 0;
    const int64_t high = n->next != nullptr ? n->next->label : kActiveLabelSpan;
    // The gap needs an integer strictly inside: labels 4 and 6 give 5, but 4 and 5 leave none. The
    // first segment of an empty list gets 2^61.
    if (high - low >= 2) {
        n->label = low + (high - low) / 2;
        n->segment->activePosition = n->label;
        return;
    }
    Relabel(n);
}

// The smallest aligned range of labels around the new place that is sparse
// enough (at most (4/3)^i places in a range of 2^i labels) is spread out
// evenly; a range that sparse takes many insertions to fill again, so each
// insertion relabels a logarithmic number of places on average.
void ActiveList::Relabel(CActiveNode* n) {
    // n has no label of its own yet, so a neighbour's label picks the ranges.
    const int64_t anchor = n->previous != nullptr ? n->previous->label : n->next->label;
    CActiveNode* leftmost = n;
    CActiveNode* rightmost = n;
    int64_t count = 1;
    double sparse = 1.0;
    for (int bits = 1; bits <= kActiveLabelBits; ++bits) {
        sparse *= 4.0 / 3.0;
        const int64_t span = int64_t(1) << bits;
        const int64_t low = anchor & ~(span - 1);
        const int64_t high = low + span;
        while (leftmost->previous != nullptr && leftmost->previous->label >= low) {
            leftmost = leftmost->previous;
            ++count;
        }
        while (rightmost->next != nullptr && rightmost->next->label < high) {
            rightmost = rightmost->next;
            ++count;
        }
        if (static_cast<double>(count) > sparse) continue;
        // If 8 and 9 are the only labels below 16, a node between them makes 3 places: too many
        // for [8, 16), which allows 2.37, but few enough for [0, 16), which allows 3.16. The step
        // is 16 / 4 = 4 and the labels become 4, 8 and 12. They lie strictly inside the range, so
        // the order towards the places outside it holds.
        const int64_t step = span / (count + 1);
        int64_t label = low;
        for (CActiveNode* x = leftmost;; x = x->next) {
            label += step;
            x->label = label;
            x->segment->activePosition = label;
            if (x == rightmost) break;
        }
        return;
    }
    throw Private::RecombineAbort(2);
}

std::vector<CSegment*> ActiveList::Segments() const {
    std::vector<CSegment*> segments;
    segments.reserve(static_cast<size_t>(fCount));
    for (const CActiveNode* n = fFirst; n != nullptr; n = n->next) segments.push_back(n->segment);
    return segments;
}

}  // namespace KvelSetop
