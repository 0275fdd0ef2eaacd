#pragma once
// The recombine sweep's working records: one segment for every row-monotone
// piece of an input, one region between every two neighbouring active
// segments, and the output edges, chains and figures the finished shapes are
// built from. They live in block stores that never give a single record back
// to the heap during a run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>
#include <vector>

#include "DBPathCursor.h"

namespace KvelSetop {

// Event kinds; a segment's kind is also its state. The values are read by
// every part of the sweep (the queue groups them by their high four bits).
enum : int32_t {
    kEventInput = 0,
    kEventTouch = 42,
    kEventCrossLater = 52,
    kEventCrossNow = 56,
    kEventCollinear = 57,
    kEventStep = 67,
    kEventTouchStep = 75,
    kEventLeaving = 85,
    kEventStart = 97,
    kEventEnd = 114,
    kEventClassify = 135,
};

// The sentinels lie at columns -/+800,000,001 from row -800,000,001 to
// 800,000,001; the input feeder waits at row -800,000,000; a crossing column
// of parallel lines is -800,000,000.
constexpr int32_t kSentinelCoordinate = 800000001;
constexpr int32_t kFeederRow = -800000000;
constexpr int32_t kParallelColumn = -800000000;
// A piece's vertex count before its end is known.
constexpr int32_t kRemainingUnknown = 16777215;

struct CSegment;
struct CActiveNode;
struct CRegion;
struct CEdge;
struct CChain;
struct CFigure;

struct CRegion {
    // A sign-extended 32-bit label; its meaning belongs to the callback.
    int64_t label = 0;
    int32_t fill = 0;
};

// A segment's output chain slot: the figure it feeds and the chain.
struct ChainSlot {
    CFigure* figure = nullptr;
    CChain* chain = nullptr;
};

struct CSegment {
    int32_t kind = kEventInput;
    int32_t edgeValue = 0;
    int32_t row0 = 0;
    int32_t column0 = 0;
    int32_t row1 = 0;
    int32_t column1 = 0;
    // 2 towards larger columns, 1 along the row, 0 towards smaller.
    int32_t startDirection = 0;
    int32_t eventRow = 0;
    CSegment* startPartner = nullptr;
    CSegment* endPartner = nullptr;
    KvelDB::RecCursor cursor;
    int32_t remaining = 0;
    int32_t parameterCorrection = 0;
    // The cursor's code for the current end point: 0 straight, 2 first
    // point of a flattened curve, 1 inner point, 3 last point.
    int32_t stepKind = 0;
    // Column and row of each of the four control points.
    double curve[8] = {};
    bool curveLoaded = false;
    // The input path (the feeder only).
    const KvelDB::Path* sourcePath = nullptr;
    int32_t edgeClass = 0;
    CRegion* leftRegion = nullptr;
    CRegion* rightRegion = nullptr;
    ChainSlot leftSlot;
    ChainSlot classSlot;
    ChainSlot rightSlot;
    // The segment's order label in the active list (labels grow from left
    // to right; 0 before every active segment).
    int64_t activePosition = 0;
    // Its node in the active list; null when not active.
    CActiveNode* activeNode = nullptr;
    // -i heap slot i; 2 in the band; 1 run or taken out; 0 never queued
    // (the sentinels).
    int32_t queuePosition = 0;
    // The segment's node in the band's search tree.
    CSegment* bandParent = nullptr;
    CSegment* bandLeft = nullptr;
    CSegment* bandRight = nullptr;
    uint32_t bandPriority = 0;
    // Both 0: no cache.
    int32_t cachedColumn = 0;
    int32_t cachedRow = 0;
    CSegment* partnerAtClassification = nullptr;
};

// A place in the active list: a node of its search tree (a treap ordered
// left to right, each node counting its subtree) threaded in list order,
// holding the segment that is there and that place's order label.
struct CActiveNode {
    CActiveNode* parent = nullptr;
    CActiveNode* left = nullptr;
    CActiveNode* right = nullptr;
    CActiveNode* previous = nullptr;
    CActiveNode* next = nullptr;
    CSegment* segment = nullptr;
    int64_t label = 0;
    int64_t size = 0;
    uint32_t priority = 0;
};

struct CEdge {
    int32_t row0 = 0;
    int32_t column0 = 0;
    int32_t row1 = 0;
    int32_t column1 = 0;
    int32_t curve = 0;
    int32_t secondFlag = 0;
    double sourceCurve[8] = {};
    double t0 = 0.0;
    double t1 = 0.0;
    CEdge* older = nullptr;
    CEdge* newer = nullptr;
};

struct CChain {
    CEdge* firstEdge = nullptr;
    CEdge* lastEdge = nullptr;
    CChain* freeLink = nullptr;
    int32_t reserved = 0;
    int32_t chainClass = 0;
    int32_t currentRow = 0;
    int32_t currentColumn = 0;
    float currentParameter = 0.0f;
    CChain* startLink = nullptr;
    CChain* endLink = nullptr;
    CChain* nextInFigure = nullptr;
};

struct CFigure {
    int64_t size = 0;
    int32_t references = 0;
    CChain* firstChain = nullptr;
    CChain* lastChain = nullptr;
};

namespace Private {

// An error code that ends a run: 1 an inconsistent sweep, 2 a store that
// cannot grow or a missing partner or chain. The run catches it.
class RecombineAbort : public std::exception {
public:
    explicit RecombineAbort(int32_t code) : fCode(code) {}
    int32_t Code() const { return fCode; }
    const char* what() const noexcept override { return "recombine run aborted"; }

private:
    int32_t fCode;
};

// Appends to a growable array of the sweep; an allocation failure becomes
// error code 2 rather than leaving the sweep half updated.
template <class T>
void AppendOrAbort(std::vector<T>& array, const T& value) {
    try {
        array.push_back(value);
    } catch (const std::bad_alloc&) {
        throw RecombineAbort(2);
    }
}

// Where the stores get their blocks: null for none. Tests replace it to
// see a store that cannot grow.
using BlockAllocator = void* (*)(size_t size);
BlockAllocator SetBlockAllocator(BlockAllocator allocator);
void* AllocateBlock(size_t size);
void FreeBlock(void* block);

// The field of a free record that threads the free list (a pointer's worth
// of bytes from that offset).
template <class T>
struct FreeLinkField;
template <>
struct FreeLinkField<CSegment> {
    static constexpr size_t kOffset = offsetof(CSegment, activePosition);
};
template <>
struct FreeLinkField<CActiveNode> {
    static constexpr size_t kOffset = offsetof(CActiveNode, segment);
};
template <>
struct FreeLinkField<CRegion> {
    static constexpr size_t kOffset = offsetof(CRegion, label);
};
template <>
struct FreeLinkField<CFigure> {
    static constexpr size_t kOffset = offsetof(CFigure, size);
};
template <>
struct FreeLinkField<CChain> {
    static constexpr size_t kOffset = offsetof(CChain, freeLink);
};
// The two flag words of an edge, side by side.
template <>
struct FreeLinkField<CEdge> {
    static constexpr size_t kOffset = offsetof(CEdge, curve);
};
static_assert(offsetof(CEdge, secondFlag) == offsetof(CEdge, curve) + 4, "edge flags share the free link");

}  // namespace Private

// A chain of heap blocks of N records and a free list threaded through the
// records. New blocks go in front of the chain; records go back to the free
// list, never to the heap, until the store is destroyed.
template <class T, size_t N>
class RecordStore {
    static_assert(std::is_trivially_destructible<T>::value, "records are reused in place");

public:
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() { FreeAll(); }

    // The first time one block is allocated; later every record of every
    // block goes back on the free list. Error code 2 when no block comes.
    void MakeReady() {
        if (fBlocks == nullptr) {
            Grow();
            return;
        }
        fFree = nullptr;
        for (Block* block = fBlocks; block != nullptr; block = block->next)
            for (size_t i = N; i-- > 0;) PushFree(&block->records[i]);
    }

    // A record reset to its empty state, whatever it held before.
    T* Take() {
        if (fFree == nullptr) Grow();
        T* record = fFree;
        fFree = LinkOf(record);
        *record = T{};
        return record;
    }

    void Give(T* record) { PushFree(record); }

    void FreeAll() {
        while (fBlocks != nullptr) {
            Block* next = fBlocks->next;
            fBlocks->~Block();
            Private::FreeBlock(fBlocks);
            fBlocks = next;
        }
        fFree = nullptr;
        fBlockCount = 0;
    }

    size_t BlockCount() const { return fBlockCount; }
    // The records of the block in front of the chain (the newest), for
    // checking where new blocks go.
    const T* FrontBlock() const { return fBlocks != nullptr ? fBlocks->records : nullptr; }
    static constexpr size_t kRecordsPerBlock = N;

private:
    struct Block {
        Block* next = nullptr;
        T records[N];
    };

    static T* LinkOf(T* record) {
        T* link;
        std::memcpy(&link, reinterpret_cast<char*>(record) + Private::FreeLinkField<T>::kOffset, sizeof link);
        return link;
    }
    void PushFree(T* record) {
        std::memcpy(reinterpret_cast<char*>(record) + Private::FreeLinkField<T>::kOffset, &fFree, sizeof fFree);
        fFree = record;
    }
    void Grow() {
        void* raw = Private::AllocateBlock(sizeof(Block));
        if (raw == nullptr) throw Private::RecombineAbort(2);
        Block* block = new (raw) Block;
        block->next = fBlocks;
        fBlocks = block;
        ++fBlockCount;
        for (size_t i = N; i-- > 0;) PushFree(&block->records[i]);
    }

    Block* fBlocks = nullptr;
    T* fFree = nullptr;
    size_t fBlockCount = 0;
};

using SegmentStore = RecordStore<CSegment, 32>;
using RegionStore = RecordStore<CRegion, 32>;
using FigureStore = RecordStore<CFigure, 32>;
using ChainStore = RecordStore<CChain, 32>;
using EdgeStore = RecordStore<CEdge, 128>;
using ActiveNodeStore = RecordStore<CActiveNode, 64>;

}  // namespace KvelSetop
