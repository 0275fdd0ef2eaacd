#pragma once
// A search structure over axis-aligned integer boxes (closed intervals):
// which stored boxes meet a given one. New boxes wait in a pending list that
// queries scan linearly, removed built boxes stay in the tree as dead
// entries, and Rebuild makes a balanced tree again (the owner decides when,
// by Efficiency). One query at a time; it allocates nothing, its stack
// lives in the nodes. Coordinates must be above -2147483648, which marks a
// missing child: a box with it, stored or queried, is refused with
// TAccessException.
#include <cstdint>
#include <limits>

#include "TAllocator.h"
#include "TIntGeometry.h"

namespace ADT {

struct TBoxTreeNode {
    enum Flags : uint16_t { kLive = 1, kPending = 2, kSplitX = 4 };

    TIntBox box;
    void* data;
    TBoxTreeNode* stackLink;
    // While pending: the next pending node.
    TBoxTreeNode* left;
    TBoxTreeNode* right;
    // The children's extents along the split axis; a high of -2^31: no child.
    int32_t leftLow;
    int32_t leftHigh;
    int32_t rightLow;
    int32_t rightHigh;
    uint16_t flags;
    int16_t tag;
};

class TBoxTree {
public:
    static constexpr int32_t kMissing = std::numeric_limits<int32_t>::min();

    explicit TBoxTree(TFixedSizeAllocator* allocator = nullptr);
    TBoxTree(const TBoxTree&) = delete;
    TBoxTree& operator=(const TBoxTree&) = delete;
    ~TBoxTree();

    // A live pending node for the box.
    TBoxTreeNode* Insert(const TIntBox& box, void* data, int16_t tag);
    // A pending node goes at once; a built one is only marked dead.
    void Remove(TBoxTreeNode* node);
    // A balanced tree over the live nodes; refused (TAccessException) while
    // a query is open.
    void Rebuild();
    // The pending nodes taken into the built tree one by one, each subtree
    // kept within a weight balance by rebuilding only the subtree that
    // leaves it; the whole tree is rebuilt instead when nothing is built,
    // when dead nodes are half of it or when more is pending than built.
    // A change then costs about the tree's depth, not its size. Refused
    // (TAccessException) while a query is open.
    void Refresh();

    // The query handle; TAccessException while another query is open.
    TBoxTree* BeginQuery(const TIntBox& box);
    // The next live node whose box meets the query box, or null.
    TBoxTreeNode* NextHit(TBoxTree* handle);
    void EndQuery(TBoxTree* handle);
    // 1 when nothing is built or pending, else the depth of a balanced tree
    // over the live nodes over the built depth plus half the pending list.
    double Efficiency() const;

    uint32_t Count() const { return fCount; }
    int32_t DeadCount() const { return fDeadCount; }
    int32_t PendingCount() const { return fPendingCount; }
    const TBoxTreeNode* Root() const { return fRoot; }

private:
    struct Extent {
        int32_t xMin, xMax, yMin, yMax;
    };
    static void CheckBox(const TIntBox& box);
    static bool Meets(const TIntBox& a, const TIntBox& b);
    TBoxTreeNode* Build(TBoxTreeNode** nodes, int32_t lo, int32_t hi, bool splitX, Extent& extent);
    void Unbuild(TBoxTreeNode* node);
    void Place(TBoxTreeNode* node);
    static uint32_t SubtreeSize(const TBoxTreeNode* node);
    static void Collect(TBoxTreeNode* node, TBoxTreeNode** nodes, int32_t& n);
    void FreeTree(TBoxTreeNode* node);
    void FreeNode(TBoxTreeNode* node);

    TBoxTreeNode* fRoot = nullptr;
    TBoxTreeNode* fPendingHead = nullptr;
    uint32_t fCount = 0;
    int32_t fDeadCount = 0;
    int32_t fPendingCount = 0;
    bool fFinished = true;
    bool fInPending = false;
    TBoxTreeNode* fCurrent = nullptr;
    TIntBox fQueryBox;
    TFixedSizeAllocator* fAllocator;
    bool fOwnsAllocator;
    TBoxTree* fHandle = nullptr;
};

}  // namespace ADT
