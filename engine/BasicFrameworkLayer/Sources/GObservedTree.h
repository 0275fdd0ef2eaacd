#pragma once
// A tree of values that tells its observers of every change. Nodes are
// addressed by index paths: the child positions from the root down, so the
// empty path is the root itself. Every change goes through Apply with a
// change record, which also carries what the change took out of the tree, so
// that a caller can look at it or put it back.
//
// Observers are called with Update(subject) (hint 0) after each change, or
// once when the outermost batch closes. While they are called, the change
// concerned is the tree's current change; at the close of a batch it is a
// change of kind 5 that shows the present root (anything may have changed).
//
// The tree owns its nodes. Used by one thread at a time.
#include <cstdint>
#include <memory>

#include "GNonCopyable.h"
#include "GSubject.h"
#include "GTable.h"

template <class T>
class GObservedTree : public GSubject {
public:
    typedef GTable<int32_t> IndexPath;

    class Node : public GNonCopyable {
    public:
        Node() : fParent(nullptr) {}
        explicit Node(const T& entry) : fParent(nullptr), fEntry(entry) {}
        ~Node() {
            for (int32_t i = 0; i < fChildren.Count(); ++i) delete fChildren[i];
        }

        Node* GetParent() const { return fParent; }
        T& GetEntry() { return fEntry; }
        const T& GetEntry() const { return fEntry; }
        void SetEntry(const T& entry) { fEntry = entry; }
        int32_t ChildCount() const { return fChildren.Count(); }
        Node* ChildAt(int32_t index) const { return fChildren[index]; }
        int32_t IndexOf(const Node* child) const {
            for (int32_t i = 0; i < fChildren.Count(); ++i)
                if (fChildren[i] == child) return i;
            return -1;
        }
        // Direct changes, for nodes not yet in a tree or when no one watches.
        void InsertChild(int32_t index, Node* child) {
            child->fParent = this;
            fChildren.InsertAt(index, child);
        }
        Node* DetachChild(int32_t index) {
            Node* child = fChildren[index];
            fChildren.RemoveAt(index);
            child->fParent = nullptr;
            return child;
        }
        void MoveChild(int32_t from, int32_t to) {
            if (from == to) return;
            Node* child = fChildren[from];
            fChildren.RemoveAt(from);
            fChildren.InsertAt(to, child);
        }

    private:
        Node* fParent;
        T fEntry;
        GTable<Node*> fChildren;  // owned
    };

    enum ChangeKind : int32_t {
        kNoChange = 0,      // nothing changes; observers are told all the same
        kReplaceEntry = 1,  // path, node: the node's entry goes to the path; the node gets the old one
        kMoveNode = 2,      // path to target, the target counted before the node leaves its place
        kInsertNode = 3,    // node inserted at path (parent = path without its last element)
        kDetachNode = 4,    // the node at path goes into the record
        kSetRoot = 5,       // node becomes the root; the record gets the old root
    };

    struct Change {
        explicit Change(int32_t kind_) : kind(kind_) {}
        int32_t kind;
        IndexPath path;
        IndexPath target;
        std::unique_ptr<Node> node;
        // A node shown but not owned (the root at the close of a batch).
        Node* view = nullptr;
        Node* GetNode() const { return node ? node.get() : view; }
    };

    explicit GObservedTree(Node* root) : fRoot(root ? root : new Node()), fBatch(0), fCurrent(nullptr) {}
    ~GObservedTree() override { delete fRoot; }

    Node* GetRoot() const { return fRoot; }

    // The node at the path, or null when the path leads nowhere.
    Node* NodeAt(const IndexPath& path) const { return NodeAt(path, path.Count()); }

    // The path of a node of this tree; false for a node of another tree.
    bool GetIndexPath(const Node* node, IndexPath& out) const {
        out.RemoveAll();
        GTable<int32_t> reversed;
        const Node* n = node;
        while (n && n != fRoot) {
            const Node* parent = n->GetParent();
            if (!parent) return false;
            reversed.Append(parent->IndexOf(n));
            n = parent;
        }
        if (n != fRoot) return false;
        for (int32_t i = reversed.Count() - 1; i >= 0; --i) out.Append(reversed[i]);
        return true;
    }

    // Carries out the change and tells the observers. False, with nothing
    // changed and no one told, when a path leads nowhere or the record lacks
    // the node it needs.
    bool Apply(Change& change) {
        if (!ApplyQuietly(change)) return false;
        if (fBatch == 0) NotifyWith(change);
        return true;
    }

    void BeginBatch() { ++fBatch; }
    void EndBatch() {
        if (fBatch > 0 && --fBatch == 0) {
            Change all(kSetRoot);
            all.view = fRoot;
            NotifyWith(all);
        }
    }
    int32_t BatchCount() const { return fBatch; }

    // The change being announced, or null outside a notification.
    const Change* GetCurrentChange() const { return fCurrent; }

private:
    void NotifyWith(const Change& change) {
        const Change* previous = fCurrent;
        fCurrent = &change;
        try {
            Notify(0);
        } catch (...) {
            fCurrent = previous;
            throw;
        }
        fCurrent = previous;
    }

    Node* NodeAt(const IndexPath& path, int32_t depth) const {
        Node* node = fRoot;
        for (int32_t i = 0; i < depth; ++i) {
            const int32_t index = path[i];
            if (index < 0 || index >= node->ChildCount()) return nullptr;
            node = node->ChildAt(index);
        }
        return node;
    }

    bool ApplyQuietly(Change& change) {
        const int32_t depth = change.path.Count();
        switch (change.kind) {
            case kNoChange:
                return true;
            case kReplaceEntry: {
                Node* node = NodeAt(change.path);
                if (!node || !change.node) return false;
                T old = node->GetEntry();
                node->SetEntry(change.node->GetEntry());
                change.node->SetEntry(old);
                return true;
            }
            case kMoveNode: {
                if (depth == 0 || change.target.Count() == 0) return false;
                if (change.path.Count() == change.target.Count()) {
                    bool same = true;
                    for (int32_t i = 0; i < depth; ++i) same = same && change.path[i] == change.target[i];
                    if (same) return true;
                }
                Node* node = NodeAt(change.path);
                if (!node) return false;
                const int32_t targetDepth = change.target.Count();
                Node* targetParent = NodeAt(change.target, targetDepth - 1);
                if (!targetParent) return false;
                // A node cannot move below itself.
                for (Node* n = targetParent; n; n = n->GetParent())
                    if (n == node) return false;
                Node* parent = node->GetParent();
                const int32_t from = change.path[depth - 1];
                int32_t to = change.target[targetDepth - 1];
                // The target is counted with the node still in place: within
                // its own folder a later position moves up once the node is
                // gone (deeper targets are held by their parent node).
                if (targetParent == parent && from < to) --to;
                if (to < 0 || to > targetParent->ChildCount() - (targetParent == parent ? 1 : 0)) return false;
                parent->DetachChild(from);
                targetParent->InsertChild(to, node);
                return true;
            }
            case kInsertNode: {
                if (depth == 0 || !change.node) return false;
                Node* parent = NodeAt(change.path, depth - 1);
                const int32_t index = change.path[depth - 1];
                if (!parent || index < 0 || index > parent->ChildCount()) return false;
                parent->InsertChild(index, change.node.release());
                return true;
            }
            case kDetachNode: {
                if (depth == 0) return false;
                Node* parent = NodeAt(change.path, depth - 1);
                const int32_t index = change.path[depth - 1];
                if (!parent || index < 0 || index >= parent->ChildCount()) return false;
                change.node.reset(parent->DetachChild(index));
                return true;
            }
            case kSetRoot: {
                if (!change.node) return false;
                Node* old = fRoot;
                fRoot = change.node.release();
                change.node.reset(old);
                return true;
            }
        }
        return false;
    }

    Node* fRoot;
    int32_t fBatch;
    const Change* fCurrent;
};
