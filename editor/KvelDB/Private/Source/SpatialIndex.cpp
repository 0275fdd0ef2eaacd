// The index of a spatial tree: a red-black tree threaded through the
// objects' `lesser` and `greater` links, ordered by (top, serial), with the
// colour of each link kept in the flag word of the object it leaves (a
// cleared bit is red; a null link counts as black). The tree object itself
// is the head: its top is below every other, its `greater` link leads to
// the root and is always black.
//
// Keys are assumed unique, but a serial counter that wrapped can make two
// equal ones: an object is therefore found by identity among equal keys.
#include <cstdio>
#include <cstdlib>

#include "KvelDB.h"

namespace KvelDB {

namespace {

// Deeper than any red-black tree of 2^32 nodes.
constexpr int kMaxPath = 130;

// Objects have no link to their parent in the index, so rebalancing climbs by stepping back
// through this list, which runs from the head downwards.
struct IndexPath {
    Object* nodes[kMaxPath];
    int size = 0;
    void Push(Object* node) {
        if (size == kMaxPath) {
            std::fprintf(stderr, "KvelDB: the index is deeper than a red-black tree can be\n");
            std::abort();
        }
        nodes[size++] = node;
    }
    Object* Back() const { return nodes[size - 1]; }
};

// Neither of two equal keys is less than the other, which is how FindPath recognises them.
bool KeyLess(const Object* a, const Object* b) {
    return a->top < b->top || (a->top == b->top && a->serial < b->serial);
}

Object*& Link(Object* node, bool greater) { return greater ? node->greater : node->lesser; }

uint32_t BlackBit(bool greater) { return greater ? kGreaterBlack : kLesserBlack; }

// The null test comes first because a fresh object has both bits cleared and would otherwise seem
// to have red links.
bool RedLink(const Object* node, bool greater) {
    const Object* child = greater ? node->greater : node->lesser;
    return child != nullptr && (node->flags & BlackBit(greater)) == 0;
}

// The child must hang below the parent: anything that is not the greater child is taken for the
// lesser one.
bool SideOf(const Object* parent, const Object* child) { return parent->greater == child; }

bool IsRed(const Object* parent, const Object* child) {
    return child != nullptr && RedLink(parent, SideOf(parent, child));
}

// Link and colour are set together, and a null child always gets the black bit.
void Attach(Object* parent, bool greater, Object* child, bool red) {
    Link(parent, greater) = child;
    if (red && child != nullptr)
        parent->flags &= ~BlackBit(greater);
    else
        parent->flags |= BlackBit(greater);
}

// Changes the colour only. The child must be below this parent at the time of the call, so calls
// after a rotation name the new parents.
void Paint(Object* parent, Object* child, bool red) { Attach(parent, SideOf(parent, child), child, red); }

// The child `c` of `n` takes n's place below `p`; n becomes c's child on the
// other side. Every node keeps its colour.
void RotateUp(Object* p, Object* n, Object* c) {
    // Sides and colours are all read before the first Attach, which overwrites them. A colour
    // belongs to a node but is kept by its parent: if p-n is black and n-c red, then p-c is red
    // and c-n black afterwards.
    const bool nSide = SideOf(p, n);
    const bool nRed = IsRed(p, n);
    const bool cSide = SideOf(n, c);
    const bool cRed = IsRed(n, c);
    Object* inner = Link(c, !cSide);
    const bool innerRed = RedLink(c, !cSide);
    Attach(n, cSide, inner, innerRed);
    Attach(c, !cSide, n, nRed);
    Attach(p, nSide, c, cRed);
}

// The path from the head to the object, found by identity among equal keys.
bool FindPath(Object* node, const Object* target, IndexPath& path) {
    // With different keys one side is searched, with equal keys both, since rotations can leave
    // equal keys on either side. A node that does not lead to the target is taken off the path
    // again.
    path.Push(node);
    if (node == target) return true;
    const bool less = KeyLess(target, node);
    const bool more = KeyLess(node, target);
    if ((less || !more) && node->lesser != nullptr && FindPath(node->lesser, target, path)) return true;
    if ((more || !less) && node->greater != nullptr && FindPath(node->greater, target, path)) return true;
    --path.size;
    return false;
}

void NoteChange(SpatialTree* tree) { ++tree->indexChanges; }

}  // namespace

void idxput(SpatialTree* tree, Object* object) {
    NoteChange(tree);
    object->lesser = object->greater = nullptr;
    object->flags &= ~(kLesserBlack | kGreaterBlack);
    Object* head = tree;
    IndexPath path;
    path.Push(head);
    // The greater side is where the root hangs, so the first object of an empty tree becomes the
    // root.
    bool side = true;
    for (Object* node = head->greater; node != nullptr; node = Link(node, side)) {
        path.Push(node);
        // An equal key goes to the greater side, behind those already there.
        side = !KeyLess(object, node);
    }
    Attach(path.Back(), side, object, true);
    path.Push(object);

    int i = path.size - 1;
    // nodes[0] is the head and nodes[1] the root, so z has a grandparent in the tree only from
    // index 3, and a parent that is the root is black. With tops 10, 20 and 30 put in turn, 30
    // hangs red below the red 20; there is no uncle, so 20 rotates up as the root with 10 and 30
    // red below it.
    while (i >= 3) {
        Object* z = path.nodes[i];
        Object* p = path.nodes[i - 1];
        Object* g = path.nodes[i - 2];
        Object* above = path.nodes[i - 3];
        if (!IsRed(g, p)) break;
        const bool pSide = SideOf(g, p);
        Object* uncle = Link(g, !pSide);
        // With a red uncle, recolouring is enough here, but g turns red and may clash with its own
        // parent, so the check goes on two levels higher.
        if (RedLink(g, !pSide)) {
            Paint(g, p, false);
            Paint(g, uncle, false);
            Paint(above, g, true);
            i -= 2;
            continue;
        }
        // An inner child is first rotated above p, so that the rotation below finds the three
        // nodes in one line.
        if (SideOf(p, z) != pSide) {
            RotateUp(g, p, z);
            path.nodes[i - 1] = z;
            path.nodes[i] = p;
            p = z;
        }
        RotateUp(above, g, p);
        Paint(above, p, false);
        Paint(p, g, true);
        break;
    }
    // The recolouring above may have turned the root red; making it black adds one black link to
    // every path alike.
    head->flags |= kGreaterBlack;
}

void idxtake(SpatialTree* tree, Object* object) {
    Object* head = tree;
    IndexPath path;
    // An object that is not in the index returns before the change is counted, so it does not
    // disturb a region cursor.
    if (object == head || head->greater == nullptr || !FindPath(head->greater, object, path)) return;
    NoteChange(tree);
    // The path starts at the head.
    for (int k = path.size; k > 0; --k) path.nodes[k] = path.nodes[k - 1];
    path.nodes[0] = head;
    ++path.size;

    Object* z = object;
    const int zi = path.size - 1;
    Object* zp = path.nodes[zi - 1];
    const bool zSide = SideOf(zp, z);
    const bool zRed = IsRed(zp, z);
    Object* x = nullptr;
    bool xSide = false;
    bool removedRed = false;
    if (z->lesser == nullptr || z->greater == nullptr) {
        // With at most one child, that child (or null) takes the object's place and keeps its
        // colour for now.
        const bool childSide = z->lesser == nullptr;
        x = Link(z, childSide);
        Attach(zp, zSide, x, RedLink(z, childSide));
        --path.size;
        xSide = zSide;
        removedRed = zRed;
    } else {
        // The successor takes the object's place, its links and its colour.
        for (Object* node = z->greater; node != nullptr; node = node->lesser) path.Push(node);
        Object* y = path.Back();
        Object* yp = path.nodes[path.size - 2];
        // The successor takes over z's colour, so the colour lost from the tree is the one it had
        // at its old place.
        removedRed = IsRed(yp, y);
        x = y->greater;
        const bool xRed = RedLink(y, true);
        const bool lesserRed = RedLink(z, false);
        // As a direct child of z, the successor keeps its own greater subtree x and becomes the
        // parent of x.
        if (yp == z) {
            Attach(y, false, z->lesser, lesserRed);
            Attach(zp, zSide, y, zRed);
            path.nodes[zi] = y;
            --path.size;
            xSide = true;
        } else {
            // Otherwise x fills the successor's old place as the lesser child of yp, and yp is
            // where rebalancing starts.
            const bool greaterRed = RedLink(z, true);
            Attach(yp, false, x, xRed);
            Attach(y, false, z->lesser, lesserRed);
            Attach(y, true, z->greater, greaterRed);
            Attach(zp, zSide, y, zRed);
            path.nodes[zi] = y;
            --path.size;
            xSide = false;
        }
    }
    z->lesser = z->greater = nullptr;

    // Losing a red node changes no black count. After a black one, every path through x is one
    // black link short, and the loop moves that shortage up or repairs it.
    if (!removedRed) {
        bool paintBlack = false;
        for (;;) {
            Object* xp = path.Back();
            // The shortage has reached the root, so all paths are shorter by the same amount and
            // nothing is left to repair.
            if (xp == head) break;
            if (x != nullptr && RedLink(xp, xSide)) {
                paintBlack = true;
                break;
            }
            Object* g = path.nodes[path.size - 2];
            // The sibling cannot be null: x's side is one black link short, so this side has at
            // least one.
            Object* w = Link(xp, !xSide);
            if (RedLink(xp, !xSide)) {
                // A red sibling is rotated above xp, which gives x a black sibling. The colours
                // are exchanged first because RotateUp carries them along, and w then goes into
                // the path between g and xp.
                Paint(xp, w, false);
                Paint(g, xp, true);
                RotateUp(g, xp, w);
                path.nodes[path.size - 1] = w;
                path.Push(xp);
                g = w;
                w = Link(xp, !xSide);
            }
            const bool nearRed = RedLink(w, xSide);
            const bool farRed = RedLink(w, !xSide);
            // Turning w red makes its side equally short, so the shortage passes to xp. If xp is
            // red, the next round ends by painting it black.
            if (!nearRed && !farRed) {
                Paint(xp, w, true);
                x = xp;
                --path.size;
                xSide = SideOf(path.Back(), x);
                continue;
            }
            // Only the near child is red: it is rotated up to be the new sibling, with the old one
            // as its red far child.
            if (!farRed) {
                Object* nearChild = Link(w, xSide);
                Paint(w, nearChild, false);
                Paint(xp, w, true);
                RotateUp(xp, w, nearChild);
                w = nearChild;
            }
            // Here w takes the colour of xp, and xp and the far child turn black. The rotation
            // then puts one more black node above x and leaves the other paths' counts as they
            // were.
            const bool xpRed = IsRed(g, xp);
            Paint(xp, w, xpRed);
            Paint(g, xp, false);
            Paint(w, Link(w, !xSide), false);
            RotateUp(g, xp, w);
            break;
        }
        if (paintBlack) Paint(path.Back(), x, false);
    }
    head->flags |= kGreaterBlack;
}

// Region cursor

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "KvelDB: %s\n", what);
    std::abort();
}

// Leaves the least key of the subtree on top of the stack. The limit of 100 also fits the 8-bit
// height.
void PushLeftmost(RegionCursor& cursor, Object* node) {
    for (; node != nullptr; node = node->lesser) {
        if (cursor.height >= kRegionStackSize) Fail("the region cursor's stack is full");
        cursor.stack[cursor.height++] = node;
    }
}

// At least one bit of `any` must be set, so 0 matches nothing, while mask 0 with value 0 lets
// every object through. The object's top is not tested because Step has compared it already.
bool Meets(const RegionCursor& cursor, const Object* node) {
    return (node->flags & cursor.any) != 0 && (node->flags & cursor.mask) == cursor.value &&
           node->left <= cursor.query.right && node->bottom >= cursor.query.top && node->right >= cursor.query.left;
}

// The next match of the in-order walk, or null when the walk ends.
Object* Step(RegionCursor& cursor) {
    while (cursor.height > 0) {
        Object* node = cursor.stack[--cursor.height];
        // Keys ascend by top, so all later objects lie below the rectangle too. For rows 10 to 20,
        // an object from 5 to 12 is still tested, but the first with top 21 ends the walk.
        if (node->top > cursor.query.bottom) {
            cursor.height = 0;
            return nullptr;
        }
        PushLeftmost(cursor, node->greater);
        if (node != cursor.tree && Meets(cursor, node)) return node;
    }
    return nullptr;
}

}  // namespace

void rstart(RegionCursor& cursor, const SpatialTree* tree, uint32_t any, uint32_t mask, uint32_t value,
            const Box& rect) {
    cursor.any = any;
    cursor.mask = mask;
    cursor.value = value;
    cursor.query = rect;
    cursor.tree = tree;
    cursor.changes = tree->indexChanges;
    cursor.height = 0;
    cursor.match = nullptr;
    cursor.stack = static_cast<Object**>(std::malloc(sizeof(Object*) * kRegionStackSize));
    // Without a stack, match stays null and the cursor is simply at its end.
    if (cursor.stack == nullptr) return;
    // The head is the least key: the walk starts there.
    PushLeftmost(cursor, const_cast<SpatialTree*>(tree));
    cursor.match = Step(cursor);
}

void rstartall(RegionCursor& cursor, const SpatialTree* tree, uint32_t any, uint32_t mask, uint32_t value) {
    rstart(cursor, tree, any, mask, value, Box{kTreeLow, kTreeLow, kTreeHigh, kTreeHigh});
}

Object* rnext(RegionCursor& cursor) {
#if defined(OV_SANITIZED)
    if (cursor.tree != nullptr && cursor.tree->indexChanges != cursor.changes)
        Fail("the spatial tree changed while a region cursor walked it");
#endif
    Object* match = cursor.match;
    // The cursor is always one match ahead: the object returned was found by the call before, and
    // the next one is looked for now.
    if (match != nullptr) cursor.match = Step(cursor);
    return match;
}

// Each started cursor needs this call to free its stack, even when the walk ran to its end. A
// second call does nothing.
void rend(RegionCursor& cursor) {
    std::free(cursor.stack);
    cursor.stack = nullptr;
    cursor.height = 0;
    cursor.match = nullptr;
}

void rowextent(const SpatialTree* tree, int32_t* leastTop, int32_t* greatestBottom) {
    *leastTop = kTreeHigh;
    *greatestBottom = kTreeLow;
    RegionCursor cursor;
    rstartall(cursor, tree, kPath, 0, 0);
    // The first path already has the least top, but the greatest bottom may belong to any path, so
    // the walk runs to the end.
    for (Object* path = rnext(cursor); path != nullptr; path = rnext(cursor)) {
        if (path->top < *leastTop) *leastTop = path->top;
        if (path->bottom > *greatestBottom) *greatestBottom = path->bottom;
    }
    rend(cursor);
}

}  // namespace KvelDB
