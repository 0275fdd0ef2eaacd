#pragma once
// A height-balanced search tree of untyped keys, each with a 32-bit data
// word, ordered by the derived class's Compare; its nodes are also threaded
// into an in-order list. The sentinel `nil` stands for no node: missing
// children, the root's parent and both ends of the list; its next node is
// the first in order and its previous node the last. Nodes come from a
// fixed-size allocator, the caller's or the tree's own (256 a block).
#include <cstdint>
#include <iostream>

#include "TAllocator.h"

namespace ADT {

struct TAVLNode {
    const void* key;
    int32_t data;
    // A leaf has 0, the sentinel -1.
    int32_t height;
    TAVLNode* parent;
    TAVLNode* left;
    TAVLNode* right;
    TAVLNode* next;
    TAVLNode* previous;
};

class TAVLTree {
public:
    explicit TAVLTree(TFixedSizeAllocator* allocator = nullptr);
    TAVLTree(const TAVLTree&) = delete;
    TAVLTree& operator=(const TAVLTree&) = delete;
    virtual ~TAVLTree();

    virtual void PrintKey(std::ostream& out, const void* key) const;
    virtual void PrintData(std::ostream& out, int32_t data) const;
    // The data an existing node keeps when its key is inserted again.
    virtual int32_t Merge(int32_t oldData, int32_t newData) const;
    virtual int32_t Compare(const void* a, const void* b) const;

    // The node of the key: a new one, or the present one with merged data.
    // TMemoryException, and the tree unchanged, when there is no room.
    TAVLNode* Insert(const void* key, int32_t data);
    // A new node right after `node` in order (before every node for nil or
    // null), without comparing: the caller keeps the order valid.
    TAVLNode* InsertAfter(TAVLNode* node, const void* key, int32_t data);
    TAVLNode* Find(const void* key) const;
    // The node with the greatest key below `key`, or nil.
    TAVLNode* FindLess(const void* key) const;
    bool Remove(const void* key);
    // TAccessException for null or nil.
    bool Remove(TAVLNode* node);

    TAVLNode* Nil() const { return fNil; }
    TAVLNode* Root() const { return fRoot; }
    TAVLNode* First() const { return fNil->next; }
    TAVLNode* Last() const { return fNil->previous; }
    int32_t Count() const { return fCount; }

private:
    TAVLNode* NewNode(const void* key, int32_t data);
    void Link(TAVLNode* node, TAVLNode* parent, TAVLNode*& link, TAVLNode* previous, TAVLNode* next);
    void Replace(TAVLNode* old, TAVLNode* node);
    TAVLNode* RotateLeft(TAVLNode* node);
    TAVLNode* RotateRight(TAVLNode* node);
    void Rebalance(TAVLNode* from);

    int32_t fCount = 0;
    TAVLNode* fRoot;
    TAVLNode fSentinel;
    TAVLNode* fNil;
    TFixedSizeAllocator* fAllocator;
    bool fOwnsAllocator;
};

// A tree of keys of type T (compared by operator<) with data D.
template <class T, class D = int32_t>
class TSortSeq : public TAVLTree {
public:
    explicit TSortSeq(TFixedSizeAllocator* allocator = nullptr) : TAVLTree(allocator) {}
    TAVLNode* Insert(const T* key, D data) { return TAVLTree::Insert(key, static_cast<int32_t>(data)); }
    int32_t Compare(const void* a, const void* b) const override {
        const T& x = *static_cast<const T*>(a);
        const T& y = *static_cast<const T*>(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    void PrintKey(std::ostream& out, const void* key) const override { out << *static_cast<const T*>(key); }
};

}  // namespace ADT
