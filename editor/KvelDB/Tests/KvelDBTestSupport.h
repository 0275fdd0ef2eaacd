/*
 * Supplies box-only leaves for building trees and two independent ways to look at one. IndexWalk
 * follows the lesser and greater links and checks the colours on the way, while Below follows the
 * child lists and needs no index. Scan filters what Below finds and sorts it by KeyBefore, so its
 * result can be compared with that of Region, element by element.
 */
#pragma once
// Building database trees for the tests, and the checks that the index,
// the boxes and the region search keep their invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "KvelDB.h"

namespace kveldbtest {

using namespace KvelDB;

inline PathSegment* Leaf(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    // The box is written directly, without telling a parent, so it has to be complete before the
    // leaf is linked.
    PathSegment* leaf = segnew();
    leaf->top = top;
    leaf->left = left;
    leaf->bottom = bottom;
    leaf->right = right;
    return leaf;
}

// Every object below the list (not the list itself), depth first.
inline std::vector<Object*> Below(const List* list) {
    std::vector<Object*> out;
    std::vector<const Object*> pending;
    // Pushed from the tail so that the first child is popped first. The explicit stack keeps deep
    // trees from using up the call stack.
    for (Object* c = list->tail; c != nullptr; c = c->prev) pending.push_back(c);
    while (!pending.empty()) {
        const Object* o = pending.back();
        pending.pop_back();
        out.push_back(const_cast<Object*>(o));
        if (o->flags & kList)
            for (Object* c = static_cast<const List*>(o)->tail; c != nullptr; c = c->prev) pending.push_back(c);
    }
    return out;
}

// The index order: by top, then by serial number, so objects with equal tops still have one fixed
// order.
inline bool KeyBefore(const Object* a, const Object* b) {
    return std::make_tuple(a->top, a->serial) < std::make_tuple(b->top, b->serial);
}

// A link's colour is kept in the flags of the node it leaves. A missing child counts as not red.
inline bool Red(const Object* node, bool greater) {
    const Object* child = greater ? node->greater : node->lesser;
    return child != nullptr && (node->flags & (greater ? kGreaterBlack : kLesserBlack)) == 0;
}

// The in-order walk of the index, with its red-black checks: no red link
// after a red link, one black count on every path from the head.
inline std::vector<Object*> IndexWalk(const SpatialTree* tree, std::string& fault) {
    std::vector<Object*> order;
    // The tree object is itself the head: its greater link leads to the root and its lesser link
    // stays unused. A later fault overwrites an earlier one, so the caller passes an empty string
    // and reads the last.
    if (tree->lesser != nullptr) fault = "the head has a lesser link";
    if (!(tree->flags & kGreaterBlack)) fault = "the link to the root is red";
    struct Frame {
        const Object* node;
        bool redIn;
        int blacks;
        int state;
    };
    std::vector<Frame> stack;
    // Set by the first missing link reached; every later one has to agree with it.
    int blackCount = -1;
    if (tree->greater != nullptr) stack.push_back({tree->greater, false, 1, 0});
    else blackCount = 0;
    while (!stack.empty()) {
        Frame& f = stack.back();
        const Object* n = f.node;
        if (f.state == 0) {
            // The state moves on before the push, because push_back may move the frames and leave
            // f dangling.
            f.state = 1;
            const bool red = Red(n, false);
            if (f.redIn && red) fault = "two red links in a row";
            if (n->lesser != nullptr) {
                stack.push_back({n->lesser, red, f.blacks + (red ? 0 : 1), 0});
            } else if (blackCount < 0) {
                blackCount = f.blacks;
            } else if (blackCount != f.blacks) {
                fault = "unequal black counts";
            }
            continue;
        }
        if (f.state == 1) {
            f.state = 2;
            order.push_back(const_cast<Object*>(n));
            const bool red = Red(n, true);
            if (f.redIn && red) fault = "two red links in a row";
            if (n->greater != nullptr) {
                stack.push_back({n->greater, red, f.blacks + (red ? 0 : 1), 0});
            } else if (blackCount < 0) {
                blackCount = f.blacks;
            } else if (blackCount != f.blacks) {
                fault = "unequal black counts";
            }
            continue;
        }
        stack.pop_back();
    }
    return order;
}

// The region search's results, and the brute-force scan's.
inline std::vector<Object*> Region(const SpatialTree* tree, uint32_t any, uint32_t mask, uint32_t value, Box box) {
    std::vector<Object*> out;
    RegionCursor cursor;
    rstart(cursor, tree, any, mask, value, box);
    for (Object* o = rnext(cursor); o != nullptr; o = rnext(cursor)) out.push_back(o);
    rend(cursor);
    return out;
}

inline std::vector<Object*> Scan(const SpatialTree* tree, uint32_t any, uint32_t mask, uint32_t value, Box box) {
    std::vector<Object*> out;
    for (Object* o : Below(tree)) {
        if (!(o->flags & any) || (o->flags & mask) != value) continue;
        // Edges count as part of the box, so an object that only touches it is a match.
        if (o->left <= box.right && o->bottom >= box.top && o->right >= box.left && o->top <= box.bottom)
            out.push_back(o);
    }
    std::sort(out.begin(), out.end(), KeyBefore);
    return out;
}

}  // namespace kveldbtest
