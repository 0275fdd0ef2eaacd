/*
 * Keeps nodes in a height-balanced search tree and, at the same time, in a doubly linked list in
 * key order. One sentinel, fNil, stands for missing children, the root's parent and both ends of
 * the list. Insertions find a place and pass it to Link, which joins tree and list; removal undoes
 * both. Either way Rebalance then climbs from the lowest changed node to the root. Rotations leave
 * the list alone, as they do not change the order.
 */
#include "TAVLTree.h"

#include <new>

#include "TException.h"

namespace ADT {

TAVLTree::TAVLTree(TFixedSizeAllocator* allocator)
    : fAllocator(allocator ? allocator : new TFixedSizeAllocator(sizeof(TAVLNode), 256)),
      fOwnsAllocator(allocator == nullptr) {
    fNil = &fSentinel;
    // Height -1 makes a leaf come out as 0. The links point back to the sentinel, so in an empty
    // tree the first and last nodes are fNil.
    fSentinel = TAVLNode{nullptr, 0, -1, fNil, fNil, fNil, fNil, fNil};
    fRoot = fNil;
}

TAVLTree::~TAVLTree() {
    if (fOwnsAllocator) {
        delete fAllocator;
        return;
    }
    for (TAVLNode* node = First(); node != fNil;) {
        // Read before the node is freed.
        TAVLNode* next = node->next;
        fAllocator->Free(node, sizeof(TAVLNode));
        node = next;
    }
}

void TAVLTree::PrintKey(std::ostream&, const void*) const {}

void TAVLTree::PrintData(std::ostream& out, int32_t data) const { out << data << std::endl; }

int32_t TAVLTree::Merge(int32_t, int32_t newData) const { return newData; }

// With this default any two keys are equal, so Insert would merge everything into the first node;
// derived classes supply the order.
int32_t TAVLTree::Compare(const void*, const void*) const { return 0; }

TAVLNode* TAVLTree::NewNode(const void* key, int32_t data) {
    void* memory = fAllocator->Allocate(sizeof(TAVLNode));
    if (!memory) ADT_THROW_MEMORY();
    return new (memory) TAVLNode{key, data, 0, fNil, fNil, fNil, fNil, fNil};
}

// `link` is the child pointer to fill, fRoot for an empty tree. At either end of the list the
// sentinel's own next or previous is updated instead. Balancing starts at the parent, as a new
// leaf already has height 0.
void TAVLTree::Link(TAVLNode* node, TAVLNode* parent, TAVLNode*& link, TAVLNode* previous, TAVLNode* next) {
    node->parent = parent;
    link = node;
    node->previous = previous;
    node->next = next;
    (previous != fNil ? previous->next : fNil->next) = node;
    (next != fNil ? next->previous : fNil->previous) = node;
    ++fCount;
    Rebalance(parent);
}

TAVLNode* TAVLTree::Insert(const void* key, int32_t data) {
    TAVLNode* parent = fNil;
    TAVLNode** link = &fRoot;
    TAVLNode* previous = fNil;
    TAVLNode* next = fNil;
    for (TAVLNode* n = fRoot; n != fNil;) {
        const int32_t c = Compare(key, n->key);
        if (c == 0) {
            // The node keeps its old key pointer; only the data is merged.
            n->data = Merge(n->data, data);
            return n;
        }
        parent = n;
        if (c < 0) {
            // The last node left by its left side is the successor, the last left by its right
            // side the predecessor. Putting 5 below 4 and then 8 gives previous 4 and next 8.
            next = n;
            link = &n->left;
            n = n->left;
        } else {
            previous = n;
            link = &n->right;
            n = n->right;
        }
    }
    TAVLNode* node = NewNode(key, data);
    Link(node, parent, *link, previous, next);
    return node;
}

// Compares no keys: the caller must name a position that keeps the order, or later searches go
// astray. A null or fNil `after` puts the node in front.
TAVLNode* TAVLTree::InsertAfter(TAVLNode* after, const void* key, int32_t data) {
    TAVLNode* node = NewNode(key, data);
    if (!after || after == fNil) {
        TAVLNode* first = First();
        if (first == fNil)
            Link(node, fNil, fRoot, fNil, fNil);
        else
            Link(node, first, first->left, fNil, first);
    } else if (after->right == fNil) {
        Link(node, after, after->right, after, after->next);
    } else {
        // With a right subtree present, the successor is its leftmost node, so its left link is
        // free.
        TAVLNode* successor = after->next;
        Link(node, successor, successor->left, after, successor);
    }
    return node;
}

TAVLNode* TAVLTree::Find(const void* key) const {
    for (TAVLNode* n = fRoot; n != fNil;) {
        const int32_t c = Compare(key, n->key);
        if (c == 0) return n;
        n = c < 0 ? n->left : n->right;
    }
    // A miss gives the sentinel, not null.
    return fNil;
}

// Finds the greatest key strictly below `key`; an equal key sends the search left. Among 2, 5 and
// 8, asking for 5 gives 2.
TAVLNode* TAVLTree::FindLess(const void* key) const {
    TAVLNode* best = fNil;
    for (TAVLNode* n = fRoot; n != fNil;) {
        if (Compare(n->key, key) < 0) {
            best = n;
            n = n->right;
        } else {
            n = n->left;
        }
    }
    return best;
}

bool TAVLTree::Remove(const void* key) {
    TAVLNode* node = Find(key);
    return node != fNil && Remove(node);
}

// Changes only the link from above; the children of `old` remain the caller's task.
void TAVLTree::Replace(TAVLNode* old, TAVLNode* node) {
    TAVLNode* parent = old->parent;
    if (parent == fNil)
        fRoot = node;
    else if (parent->left == old)
        parent->left = node;
    else
        parent->right = node;
    if (node != fNil) node->parent = parent;
}

bool TAVLTree::Remove(TAVLNode* node) {
    if (!node || node == fNil) ADT_THROW_ACCESS();
    // The lowest node whose subtree changes, where balancing must begin.
    TAVLNode* start;
    if (node->left == fNil) {
        start = node->parent;
        Replace(node, node->right);
    } else {
        // The in-order predecessor, the greatest node of the left subtree,
        // takes the node's place.
        TAVLNode* s = node->previous;
        if (s == node->left) {
            // The predecessor moves up itself and loses no child, but its height must be computed
            // anew with its new right subtree.
            start = s;
        } else {
            start = s->parent;
            // Being the greatest of its subtree, the predecessor has no right child, so its left
            // child can fill the gap.
            start->right = s->left;
            if (s->left != fNil) s->left->parent = start;
            s->left = node->left;
            s->left->parent = s;
        }
        s->right = node->right;
        if (s->right != fNil) s->right->parent = s;
        Replace(node, s);
        s->height = node->height;
    }
    (node->previous != fNil ? node->previous->next : fNil->next) = node->next;
    (node->next != fNil ? node->next->previous : fNil->previous) = node->previous;
    // Freed only after the list was joined around it, which reads the node's links.
    fAllocator->Free(node, sizeof(TAVLNode));
    --fCount;
    Rebalance(start);
    return true;
}

namespace {

int32_t TAVLHeight(const TAVLNode* node) { return node->height; }

void TAVLUpdate(TAVLNode* node) {
    const int32_t l = TAVLHeight(node->left);
    const int32_t r = TAVLHeight(node->right);
    node->height = (l > r ? l : r) + 1;
}

}  // namespace

// Needs a real right child. That child rises, and its left subtree, whose keys lie between the
// two, becomes the right subtree of `node`.
TAVLNode* TAVLTree::RotateLeft(TAVLNode* node) {
    TAVLNode* r = node->right;
    node->right = r->left;
    if (r->left != fNil) r->left->parent = node;
    Replace(node, r);
    r->left = node;
    node->parent = r;
    // `node` first: the height of `r` now depends on it.
    TAVLUpdate(node);
    TAVLUpdate(r);
    return r;
}

TAVLNode* TAVLTree::RotateRight(TAVLNode* node) {
    TAVLNode* l = node->left;
    node->left = l->right;
    if (l->right != fNil) l->right->parent = node;
    Replace(node, l);
    l->right = node;
    node->parent = l;
    TAVLUpdate(node);
    TAVLUpdate(l);
    return l;
}

// Every node from `from` up to the root gets its height and, where its
// subtrees differ by more than one, a single or double rotation.
void TAVLTree::Rebalance(TAVLNode* from) {
    for (TAVLNode* n = from; n != fNil; n = n->parent) {
        const int32_t balance = TAVLHeight(n->right) - TAVLHeight(n->left);
        if (balance < -1) {
            // When the inner grandchild is the higher one, a single rotation would only shift the
            // excess. For 3 with left child 1 and its right child 2, turning 1 left and then 3
            // right puts 2 on top. Equal heights need just the single rotation.
            if (TAVLHeight(n->left->right) > TAVLHeight(n->left->left)) RotateLeft(n->left);
            // Continues from the new top of this subtree, so the next step goes to the node above
            // it.
            n = RotateRight(n);
        } else if (balance > 1) {
            if (TAVLHeight(n->right->left) > TAVLHeight(n->right->right)) RotateRight(n->right);
            n = RotateLeft(n);
        } else {
            TAVLUpdate(n);
        }
    }
}

}  // namespace ADT
