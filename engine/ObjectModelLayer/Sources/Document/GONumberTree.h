#pragma once
// A PDF number tree read and edited in place: leaves hold "Nums" arrays of
// key-value pairs, inner nodes "Kids" arrays, and nodes below the root
// "Limits" [smallest key, largest key]. Every change goes straight into the
// PDF objects (and so into the object layer's undo history); nothing is
// copied.
//
// Trees come from files: a node met twice in one walk is not entered again
// and a tree deeper than kDepthLimit raises GAExWrongObjectType, so a
// looping "Kids" ends instead of hanging or exhausting the stack.
#include <cstdint>

#include "GADict.h"
#include "GTable.h"

class GADoc;

class GONumberTree {
public:
    // Leaves with more pairs, inner nodes with more kids, are split.
    static constexpr int32_t kMaxEntries = 100;
    // How many pairs or kids a split moves into the new sibling.
    static constexpr int32_t kSplitEntries = 50;
    // Number trees are shallow; a deeper one is taken for a loop.
    static constexpr int32_t kDepthLimit = 256;

    // An empty root (neither "Nums" nor "Kids") becomes an empty leaf.
    // Each change made through Put and Remove tells the document's
    // listeners that the tree changed, unless the tree is edited for an
    // operation that tells of its own change (`announces` false).
    explicit GONumberTree(const GADict& root, bool announces = true);
    virtual ~GONumberTree();

    const GADict& GetRoot() const { return fRoot; }

    // `out` is the null object unless the key is found. A key at the end of
    // an odd "Nums" array has no value: not found.
    bool Get(int32_t key, GAObject& out) const;
    // Inserts the pair or replaces the value of the key.
    void Put(int32_t key, const GAObject& value);
    bool Remove(int32_t key);
    // Every key in tree order (not necessarily sorted in a file's tree).
    void GetKeys(GTable<int32_t>& out) const;

    // Node operations.
    static bool Lookup(const GADict& node, int32_t key, GAObject& out);
    static int32_t FirstKey(const GADict& node);
    static int32_t LastKey(const GADict& node);
    static void UpdateLimits(const GADict& node);
    static bool IsEmpty(const GADict& node);
    static bool RemoveKey(const GADict& node, int32_t key);
    static int32_t Distance(const GADict& node, int32_t key);
    // A new sibling holding the last entries of an overfull node, or an
    // empty handle.
    static GADict Split(const GADict& node);
    // Raises GAExWrongObjectType for an inner node with no kids to insert into.
    static void Insert(const GADict& node, int32_t key, const GAObject& value);
    static void CollectKeys(const GADict& node, GTable<int32_t>& out);
    static GADict NewNode(const GADoc& doc, bool withKids, bool withNums);

private:
    void Changed() const;

    GADict fRoot;
    bool fAnnounces;
};
