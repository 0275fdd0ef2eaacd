#pragma once
// Cut chains, the edges of the planar map: runs of consecutive vertices of
// one input chain, cut off at both ends where they meet other edges,
// possibly by explicit end points that lie on the input segments beyond
// the run. Integer chains have integer end points, exact chains exact
// ones. Every chain belongs to a chain list, which owns the records and
// keeps a box tree over the finished chains for window queries.
//
// Vertex numbering: 0 is the explicit start point (when present), 1 to n
// the array vertices first to last, n + 1 the explicit end point (when
// present); segment k joins vertex k to vertex k + 1. Array indices are 16
// bits: input chains hold at most 2048 points, and an index beyond 32767 is
// refused (TAccessException), never wrapped.
#include <cstdint>

#include "TAllocator.h"
#include "TBoxTree.h"
#include "TInputStack.h"
#include "TRatPoint.h"

namespace GeoMapper {

class TChainList;
class TCutChain;
class TFill;

// A face of the map: a region (its outer boundary) or a hole.
struct TContourNode {
    enum : uint8_t { kOpenRegion = 1, kOpenHole = 2, kClosedRegion = 3, kClosedHole = 4 };
    enum : uint8_t { kRoot = 1 };

    uint8_t kind = 0;
    TCutChain* head = nullptr;
    uint8_t headSide = 0;
    uint8_t flags = 0;
    // A hole's region; the hole a region lies in (null for a top node; the
    // map builder for the root).
    void* parent = nullptr;
    TContourNode* nextSibling = nullptr;
    TContourNode* previousSibling = nullptr;
    TContourNode* firstChild = nullptr;
    TFill* fill = nullptr;
    // Set once the node has merged into another: its chain sides belong to
    // that one. Merging then costs nothing per chain, where relabelling the
    // absorbed loop made repeated merges quadratic in the loop length.
    TContourNode* forward = nullptr;
};
using TIntContour = TContourNode;
using TRatContour = TContourNode;

// A chain side's contour: the node it was given, read through any merges
// since. A read shortens the forwarding path it followed, so a long run of
// merges costs little more than its length in all.
class TContourLabel {
public:
    TContourLabel() = default;
    TContourLabel(TContourNode* node) : fNode(node) {}
    TContourLabel& operator=(TContourNode* node) {
        fNode = node;
        return *this;
    }
    operator TContourNode*() const { return Get(); }
    TContourNode* operator->() const { return Get(); }
    TContourNode* Get() const {
        TContourNode* node = fNode;
        if (!node || !node->forward) return node;
        TContourNode* last = node->forward;
        while (last->forward) last = last->forward;
        while (node != last) {
            TContourNode* next = node->forward;
            node->forward = last;
            node = next;
        }
        fNode = last;
        return last;
    }

private:
    mutable TContourNode* fNode = nullptr;
};

struct TChainSide {
    enum : uint8_t { kNextSide = 1, kPreviousSide = 2, kContourValid = 4 };

    TContourLabel contour;
    TCutChain* next = nullptr;
    TCutChain* previous = nullptr;
    uint8_t flags = 0;
    uint16_t level = 0;

    int32_t NextSide() const { return flags & kNextSide ? 1 : 0; }
    int32_t PreviousSide() const { return flags & kPreviousSide ? 1 : 0; }
};

class TCutChain {
public:
    enum : uint32_t { kStateMask = 14, kEmpty = 0, kOpen = 2, kFinished = 4, kNoArray = 1u << 9 };
    // Set on the head of a run that the trapping engine is not to examine
    // further; the map itself never sets it.
    enum : uint32_t { kNotExamined = 1u << 10 };

    int32_t State() const { return int32_t(flags & kStateMask); }
    bool IsFinished() const { return State() == kFinished; }
    int32_t Code() const { return int32_t(flags >> 7) & 3; }
    // The number n of array vertices.
    int32_t ArrayCount() const { return vertices ? last - first + 1 : 0; }
    virtual bool HasStart() const = 0;
    virtual bool HasEnd() const = 0;
    int32_t FirstValidIndex() const { return HasStart() ? 0 : 1; }
    int32_t LastVertexIndex() const { return ArrayCount() + (HasEnd() ? 1 : 0); }
    // Vertex k: the explicit points at 0 and n + 1, else the array vertex.
    virtual TPointRef Vertex(int32_t k) const = 0;
    // The input vertex behind vertex k: at 0 the one before first, at n + 1
    // the one after last; null outside the input chain.
    const ADT::TIntPoint* Support(int32_t k) const;
    // Explicit points rounded outward; false for an exact chain that is not
    // finished and for an empty one.
    virtual bool GetBox(ADT::TIntBox& box) const = 0;
    // The last array vertex; TAccessException outside the input chain.
    void SetLastIndex(int32_t index) { SetIndex(last, index); }

    TChainList* list = nullptr;
    TCutChain* previous = nullptr;
    TCutChain* next = nullptr;
    ADT::TBoxTreeNode* boxEntry = nullptr;
    TChainSide side[2];
    const Input::TInputChain* vertices = nullptr;
    int16_t first = 0;
    int16_t last = 0;
    int16_t current = -1;
    int16_t limit = 32767;
    int32_t sweepValue1 = 0;
    int32_t sweepValue2 = 0;
    uint32_t flags = 0;
    // Creation order in the list: the fixed order that decides which of a
    // run of chains reports it.
    uint32_t serial = 0;
    // The box of the array vertices as last measured, with the run it was
    // measured over: a chain that only grows at its ends (as joining the
    // pieces of one input chain does) widens it by the new vertices, so
    // building a long chain piece by piece stays linear in its vertices.
    mutable const ADT::TIntPoint* boxPoints = nullptr;
    mutable int32_t boxFirst = 0;
    mutable int32_t boxLast = -1;
    mutable ADT::TIntBox arrayBox;

protected:
    TCutChain() = default;
    TCutChain(const TCutChain&) = default;
    virtual ~TCutChain();
    friend class TChainList;
    void SetIndex(int16_t& field, int32_t index) const;
    // Widens the box by the array vertices.
    void WidenByArray(ADT::TIntBox& box, bool& any) const;
    void CopyArrayBox(const TCutChain& source) {
        boxPoints = source.boxPoints;
        boxFirst = source.boxFirst;
        boxLast = source.boxLast;
        arrayBox = source.arrayBox;
    }
};

class TIntCutChain : public TCutChain {
public:
    bool HasStart() const override { return hasStart != 0; }
    bool HasEnd() const override { return hasEnd != 0; }
    TPointRef Vertex(int32_t k) const override;
    bool GetBox(ADT::TIntBox& box) const override;

    // Optional start point (null: none) at array vertex `vertex`.
    void SetStart(const ADT::TIntPoint* point, int32_t vertex);

    uint8_t hasStart = 0;
    uint8_t hasEnd = 0;
    ADT::TIntPoint start;
    ADT::TIntPoint end;
};

class TRatCutChain : public TCutChain {
public:
    bool HasStart() const override { return start != nullptr; }
    bool HasEnd() const override { return end != nullptr; }
    TPointRef Vertex(int32_t k) const override;
    bool GetBox(ADT::TIntBox& box) const override;

    // The old point is freed and the new one copied (null: none).
    void SetStart(const ADT::TRatPoint* point, int32_t vertex);
    void SetStartFrom(const TRatCutChain& other);
    void SetEnd(const ADT::TRatPoint* point, int32_t vertex);
    // Every point of the chain is one: more than one array vertex never;
    // one, when the explicit ends equal it exactly; none, when the start
    // and the end round to the same integer point.
    bool IsDegenerate() const;
    // Splits at segment k, optionally at the exact point q on it; the new
    // first piece.
    TRatCutChain* Split(int32_t k, const ADT::TRatPoint* q);
    // A cut at a position of the walk: false when it is the chain's start
    // or end (nothing split), true after a split; the chain and side that
    // meet there.
    bool CutAt(bool d, int32_t k, const ADT::TRatPoint* q, TRatCutChain*& outChain, int32_t& outSide);

    ADT::TRatPoint* start = nullptr;
    ADT::TRatPoint* end = nullptr;

private:
    friend class TChainList;
    ~TRatCutChain() override;
};

class TChainList {
public:
    TChainList();
    TChainList(const TChainList&) = delete;
    TChainList& operator=(const TChainList&) = delete;
    ~TChainList();

    // Integer chains.
    TIntCutChain* NewIntChain(const Input::TInputChain* array, const ADT::TIntPoint* startPoint, int32_t startVertex,
                              const ADT::TIntPoint* endPoint, int32_t endVertex, int32_t state, int32_t code,
                              bool noArray);
    TIntCutChain* NewOpenIntChain(const ADT::TIntPoint* startPoint, const Input::TInputChain* array, int32_t firstIndex,
                                  int32_t code);
    TIntCutChain* NewWholeIntChain(const Input::TInputChain* array, int32_t code);
    TIntCutChain* CopyIntChain(const TIntCutChain& source);
    // Exact chains.
    TRatCutChain* NewOpenRatChain(const ADT::TRatPoint* startPoint, const Input::TInputChain* array,
                                  int32_t firstIndex, int32_t code);
    TRatCutChain* NewWholeRatChain(const Input::TInputChain* array, int32_t code);
    TRatCutChain* CopyRatChain(const TRatCutChain& source);

    // Takes a chain out (its box entry first) and clears its list.
    void Unlink(TCutChain* chain);
    // Unlinks and frees a chain with its points.
    void Destroy(TCutChain* chain);

    // Before and after an end moves.
    void Unregister(TCutChain* chain);
    void Register(TCutChain* chain);

    // A window query over the finished chains: the tree is made at the
    // first, and refreshed only after 6 or more changes with a balance
    // ratio below 0.7.
    ADT::TBoxTree* BeginQuery(const ADT::TIntBox& window);
    TCutChain* NextHit(ADT::TBoxTree* query);
    void EndQuery(ADT::TBoxTree* query);

    int32_t Count() const;

    int32_t changes = 0;
    TCutChain* firstChain = nullptr;
    // Chains linked: the bound of every walk around a contour.
    int32_t chainCount = 0;
    uint32_t nextSerial = 0;
    ADT::TFixedSizeAllocator allocator;
    ADT::TBoxTree* boxTree = nullptr;

private:
    template <class T>
    T* Make();
    void LinkHead(TCutChain* chain);
};

}  // namespace GeoMapper
