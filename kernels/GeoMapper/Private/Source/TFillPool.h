#pragma once
// Fill pools and the fill computation. While the sweep crosses the plane
// it keeps, for the area right of each active entry, a fill-computing
// state: the winding number of every input object there. The computation
// walks the objects inside from the topmost down, follows the classes of
// their attributes, groups and masks, and stops as soon as nothing below
// can show; the pool turns the resulting covering list into the one
// shared fill of its kind.
//
// The states' entries come from a pool of the calling thread (a build runs
// on one thread, so builds on two threads never share one): the first
// state makes it, the last one gone frees it; its use count is kept for
// that.
#include <cstdint>

#include "TAVLTree.h"
#include "TAllocator.h"
#include "TArray.h"
#include "TFill.h"
#include "TInputStack.h"

namespace GeoMapper {

struct TFillComputingStackItem {
    const Input::TObject* object = nullptr;
    // The last mask passed in the object's mask list; null before any.
    Input::TObject::TList::Node* maskPosition = nullptr;
    // The result list's length when the item was pushed.
    int32_t mark = 0;
    // Bit 0 pass-through, bit 1 isolated context, then two-bit classes: A
    // (bits 2-3) and B (4-5) the item's own visibility, X (6-7), Y (8-9), Z
    // (10-11) what was seen inside it (X = 0: nothing yet).
    uint32_t flags = 0;
};

class TFillPool {
public:
    using TPosition = const void*;

    explicit TFillPool(bool rootFlag);
    TFillPool(const TFillPool&) = delete;
    TFillPool& operator=(const TFillPool&) = delete;
    virtual ~TFillPool();

    // The pooled fill of a covering list.
    virtual TFill* GetFill(const TCoveringList& results) = 0;
    virtual void RemoveFill(TFill* fill) = 0;
    virtual void Clear();
    virtual TPosition First() const;
    virtual TPosition Next(TPosition position) const;
    virtual TFill* FillAt(TPosition position) const;

    // The reusable object array i (made when first asked for).
    TObjectPath* ObjectArray(int32_t i);

    int32_t referenceCount = 0;
    uint8_t rootFlag;
    ADT::TDynArray<TFillComputingStackItem> stack{4};
    ADT::TDynArray<TObjectPath*> objectArrays{8};
    TCoveringList results{8};
};

// Fills ordered by the fill comparison; equal covering lists share one.
class TMultiFillPool : public TFillPool {
public:
    explicit TMultiFillPool(bool rootFlag);
    ~TMultiFillPool() override;

    // A new fill enters with use count 1 and the next index (0, 1, 2 in
    // order of first use); an equal one already there is handed out again
    // with its use count raised.
    TFill* GetFill(const TCoveringList& results) override;
    // Takes a fill of the set out and destroys it unless its use count is
    // negative.
    void RemoveFill(TFill* fill) override;
    void Clear() override;
    TPosition First() const override;
    TPosition Next(TPosition position) const override;
    TFill* FillAt(TPosition position) const override;

    int32_t Count() const { return fills.Count(); }

    ADT::TSortSeq<TFill> fills;
    ADT::TSmallAllocator allocator{1024};
};

struct TWindingEntry {
    int32_t winding;
    int32_t fillRule;
    const Input::TObject* object;
    TWindingEntry* next;
};

// The use count of the process-wide entry pool (0 when it is not made).
int32_t WindingEntryPoolUseCount();
// The entries alive in the pool.
int64_t WindingEntriesInUse();

// Winding numbers of the objects inside an area, topmost object first;
// entries under a rule from 10 to 99 go when their winding returns to 0,
// those of complemented rules (100 to 103) stay.
class TFillComputingState {
public:
    TFillComputingState();
    TFillComputingState(const TFillComputingState&) = delete;
    TFillComputingState& operator=(const TFillComputingState&) = delete;
    ~TFillComputingState();

    // Adds delta to an element's or hard mask's winding, making its entry
    // (with its path's rule) even for delta 0. TAccessException for other
    // objects and for windings beyond 32 bits.
    void Add(const Input::TObject* object, int32_t delta);
    void Merge(const TFillComputingState& other);
    // Crossing a bundle of overlapping input chains from left to right:
    // -1 for every owner of an ascending chain's path, +1 for a
    // descending one; right to left the opposite.
    void CrossLeftToRight(const Input::TInputChain* const* chains, int32_t count);
    void CrossRightToLeft(const Input::TInputChain* const* chains, int32_t count);
    // Winding 0 for every owner of every path of a complemented rule: the
    // state of the unbounded region.
    void InitUnbounded(const Input::TStackData& stack);
    void Copy(const TFillComputingState& other);
    void Clear();
    TFill* ComputeFill(TFillPool& pool) const;

    int32_t Count() const;
    const TWindingEntry* First() const { return first; }

private:
    void Cross(const Input::TInputChain* const* chains, int32_t count, int32_t ascendingSign);
    TWindingEntry* first = nullptr;
};

}  // namespace GeoMapper
