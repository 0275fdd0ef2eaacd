/*
 * Singly and doubly linked list templates whose nodes are built by placement new in allocator
 * memory and destroyed by hand before that memory goes back. In both, a null allocator argument
 * makes the list create and own one, and the ownership flag later decides how the nodes are
 * released. Each insertion makes its node before touching a link, so a throwing allocation or
 * element copy leaves the chain intact. Head, tail and count change together: an empty list has
 * both ends null and a count of zero.
 */
#pragma once
// Linked lists of the kernel. Nodes come from a fixed-size block allocator:
// the caller's (shared, not owned: nodes go back one by one) or one the
// list makes for itself (256 nodes a block), which drops every node at once
// with the list. A failed node allocation throws TMemoryException with the
// list unchanged; a null node given to an operation throws
// TAccessException.
#include <cstdint>
#include <new>

#include "TAllocator.h"
#include "TException.h"

namespace ADT {

// Keeps a tail pointer so that Append takes constant time. Without back links a node can only be
// removed through its predecessor.
template <class T>
class TList {
public:
    struct Node {
        Node* next;
        T value;
    };

    explicit TList(TFixedSizeAllocator* allocator = nullptr) { Adopt(allocator); }
    explicit TList(const T& first, TFixedSizeAllocator* allocator = nullptr) {
        Adopt(allocator);
        Append(first);
    }
    // Shares the source's allocator unless the source owns its own.
    TList(const TList& other) {
        Adopt(other.fOwnsAllocator ? nullptr : other.fAllocator);
        try {
            // The destructor does not run when a constructor throws, so the nodes copied so far
            // and an owned allocator must be dropped here.
            Assign(other);
        } catch (...) {
            Drop();
            throw;
        }
    }
    TList& operator=(const TList&) = delete;
    virtual ~TList() { Drop(); }

    void Append(const T& value) {
        Node* node = NewNode(value);
        node->next = nullptr;
        if (fTail)
            fTail->next = node;
        else
            fHead = node;
        fTail = node;
        ++fCount;
    }
    void Prepend(const T& value) {
        Node* node = NewNode(value);
        node->next = fHead;
        fHead = node;
        // In an empty list the new node is also the last one; otherwise the tail stays.
        if (!fTail) fTail = node;
        ++fCount;
    }
    // Appends copies of the other list's elements in order.
    void Assign(const TList& other) {
        for (Node* n = other.fHead; n; n = n->next) Append(n->value);
    }
    // Removes the node after `previous` (the head for null); false when
    // there is none.
    bool RemoveAfter(Node* previous) {
        Node* node = previous ? previous->next : fHead;
        if (!node) return false;
        if (previous)
            previous->next = node->next;
        else
            fHead = node->next;
        // Removing the last node makes its predecessor the tail. For a sole node `previous` is
        // null, so both ends become null.
        if (fTail == node) fTail = previous;
        --fCount;
        node->~Node();
        fAllocator->Free(node, sizeof(Node));
        return true;
    }
    void Clear() {
        // Takes the head off until none is left. The allocator stays, so the list can be filled
        // again.
        while (RemoveAfter(nullptr)) {
        }
    }
    Node* Next(Node* node) const {
        if (!node) ADT_THROW_ACCESS();
        return node->next;
    }
    Node* Head() const { return fHead; }
    Node* Tail() const { return fTail; }
    int32_t Count() const { return fCount; }
    TFixedSizeAllocator* GetAllocator() const { return fAllocator; }
    bool OwnsAllocator() const { return fOwnsAllocator; }

private:
    void Adopt(TFixedSizeAllocator* allocator) {
        fOwnsAllocator = allocator == nullptr;
        fAllocator = allocator ? allocator : new TFixedSizeAllocator(sizeof(Node), 256);
    }
    Node* NewNode(const T& value) {
        void* memory = fAllocator->Allocate(sizeof(Node));
        if (!memory) ADT_THROW_MEMORY();
        // If T's copy throws, no node exists yet, so only the raw memory goes back.
        try {
            return new (memory) Node{nullptr, value};
        } catch (...) {
            fAllocator->Free(memory, sizeof(Node));
            throw;
        }
    }
    // Ends the list's use: an owned allocator is deleted and the pointer to it is not reset, so
    // nothing may be added afterwards.
    void Drop() {
        for (Node* n = fHead; n;) {
            // The link is read first because the node is gone after the next two lines.
            // Destructors run in either case, as T may hold resources; single frees are needed
            // only for a shared allocator.
            Node* next = n->next;
            n->~Node();
            if (!fOwnsAllocator) fAllocator->Free(n, sizeof(Node));
            n = next;
        }
        if (fOwnsAllocator) delete fAllocator;
        fHead = fTail = nullptr;
        fCount = 0;
    }

    Node* fHead = nullptr;
    Node* fTail = nullptr;
    int32_t fCount = 0;
    TFixedSizeAllocator* fAllocator = nullptr;
    bool fOwnsAllocator = false;
};

// Back links let Remove and InsertBefore work from the node alone. Insertions return the node,
// which serves as a position until it is removed.
template <class T>
class TDList {
public:
    struct Node {
        Node* next;
        Node* previous;
        T value;
    };

    explicit TDList(TFixedSizeAllocator* allocator = nullptr)
        : fAllocator(allocator ? allocator : new TFixedSizeAllocator(sizeof(Node), 256)),
          fOwnsAllocator(allocator == nullptr) {}
    TDList(const TDList&) = delete;
    TDList& operator=(const TDList&) = delete;
    ~TDList() {
        for (Node* n = fHead; n;) {
            Node* next = n->next;
            n->~Node();
            if (!fOwnsAllocator) fAllocator->Free(n, sizeof(Node));
            n = next;
        }
        if (fOwnsAllocator) delete fAllocator;
    }

    Node* Next(Node* node) const { return Checked(node)->next; }
    Node* Previous(Node* node) const { return Checked(node)->previous; }
    // At the end (or start) of an empty list.
    Node* Append(const T& value) { return fTail ? InsertAfter(fTail, value) : First(value); }
    Node* Prepend(const T& value) { return fHead ? InsertBefore(fHead, value) : First(value); }
    Node* InsertAfter(Node* node, const T& value) {
        Checked(node);
        Node* made = NewNode(value);
        // The new node takes over the old neighbour before `node->next` is overwritten: inserting
        // B after A in A, C links B to C first, then C and A to B.
        made->previous = node;
        made->next = node->next;
        if (node->next)
            node->next->previous = made;
        else
            fTail = made;
        node->next = made;
        ++fCount;
        return made;
    }
    Node* InsertBefore(Node* node, const T& value) {
        Checked(node);
        Node* made = NewNode(value);
        made->next = node;
        made->previous = node->previous;
        if (node->previous)
            node->previous->next = made;
        else
            fHead = made;
        node->previous = made;
        ++fCount;
        return made;
    }
    void Remove(Node* node) {
        // A missing neighbour means the node is at that end, so the head or tail is rewritten
        // instead. For a sole node both become null.
        Checked(node);
        (node->previous ? node->previous->next : fHead) = node->next;
        (node->next ? node->next->previous : fTail) = node->previous;
        node->~Node();
        fAllocator->Free(node, sizeof(Node));
        --fCount;
    }
    void Reverse() {
        // After the swap `previous` holds the old `next`, so stepping by `previous` still walks
        // towards the old tail. Values do not move, so node pointers stay valid.
        for (Node* n = fHead; n; n = n->previous) {
            Node* next = n->next;
            n->next = n->previous;
            n->previous = next;
        }
        Node* head = fHead;
        fHead = fTail;
        fTail = head;
    }
    Node* Head() const { return fHead; }
    Node* Tail() const { return fTail; }
    int32_t Count() const { return fCount; }

private:
    // Tests for null only; the node must belong to this list.
    static Node* Checked(Node* node) {
        if (!node) ADT_THROW_ACCESS();
        return node;
    }
    // For an empty list only, since it overwrites both ends. NewNode has already set both links to
    // null.
    Node* First(const T& value) {
        Node* made = NewNode(value);
        fHead = fTail = made;
        ++fCount;
        return made;
    }
    Node* NewNode(const T& value) {
        void* memory = fAllocator->Allocate(sizeof(Node));
        if (!memory) ADT_THROW_MEMORY();
        try {
            return new (memory) Node{nullptr, nullptr, value};
        } catch (...) {
            fAllocator->Free(memory, sizeof(Node));
            throw;
        }
    }

    Node* fHead = nullptr;
    Node* fTail = nullptr;
    int32_t fCount = 0;
    TFixedSizeAllocator* fAllocator;
    bool fOwnsAllocator;
};

}  // namespace ADT
