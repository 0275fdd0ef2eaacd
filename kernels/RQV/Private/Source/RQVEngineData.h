#pragma once
// The context of one offset run: its parameters and the block pools that
// hold every record of the run. Records are handed out by index, never
// freed one by one and never moved, so they may point at each other for
// as long as the context lives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "RQVIntSegment.h"
#include "TAllocator.h"
#include "TIntGeometry.h"

namespace RQV {

// A pool of records of type T in blocks of kBlockSize. A block that cannot
// be had raises std::bad_alloc and leaves the pool as it was; a full pool
// (the next index at the index limit) makes no record and returns the
// limit, which stands for none.
template <class T, uint32_t kBlockSize>
class TBlockPool {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    using TBlockAllocate = void* (*)(size_t bytes);

    TBlockPool() = default;
    TBlockPool(const TBlockPool&) = delete;
    TBlockPool& operator=(const TBlockPool&) = delete;
    ~TBlockPool() { Release(); }

    // The index of the new copy of `value`, or the index limit.
    uint32_t Push(const T& value) {
        if (indexLimit == 0 || fNext >= indexLimit) return indexLimit;
        if (fUsed == kBlockSize) StartBlock();
        T& record = fBlocks.back()->records[fUsed];
        record = value;
        ++fUsed;
        ++fLive;
        return fNext++;
    }
    // The record at a pushed index.
    T& At(uint32_t index) { return fBlocks[index / kBlockSize]->records[index % kBlockSize]; }
    const T& At(uint32_t index) const { return fBlocks[index / kBlockSize]->records[index % kBlockSize]; }
    // The new record, or null for a full pool.
    T* PushRecord(const T& value) {
        uint32_t index = Push(value);
        return index == indexLimit ? nullptr : &At(index);
    }

    // Blocks in reverse order of allocation, each after its records'
    // destructors; then the spare blocks.
    void Release() {
        for (size_t i = fBlocks.size(); i > 0; --i) FreeBlock(fBlocks[i - 1]);
        fBlocks.clear();
        while (fSpare) {
            TBlock* next = fSpare->link;
            FreeBlock(fSpare);
            fSpare = next;
        }
        fUsed = kBlockSize;
        fLive = 0;
        fNext = 0;
    }

    uint32_t BlockCount() const { return static_cast<uint32_t>(fBlocks.size()); }
    uint32_t LiveCount() const { return fLive; }
    uint32_t NextIndex() const { return fNext; }
    uint32_t UsedInBlock() const { return fUsed; }
    // The block and position of an index, and the address of a block's
    // record, for checking the layout.
    static uint32_t BlockOf(uint32_t index) { return index / kBlockSize; }
    static uint32_t PositionOf(uint32_t index) { return index % kBlockSize; }
    const T* RecordIn(uint32_t block, uint32_t position) const { return &fBlocks[block]->records[position]; }

    uint32_t indexLimit = kNone;
    // Where block memory comes from; it throws std::bad_alloc on failure.
    TBlockAllocate allocate = &DefaultAllocate;

private:
    struct TBlock {
        TBlock* link;
        T records[kBlockSize];
    };

    static void* DefaultAllocate(size_t bytes) { return ::operator new(bytes); }

    void StartBlock() {
        // Room in the address array first, so that a failure after the
        // block is had cannot lose it.
        fBlocks.reserve(fBlocks.size() + 1);
        TBlock* block = fSpare;
        if (block) {
            fSpare = block->link;
        } else {
            void* memory = allocate(sizeof(TBlock));
            if (!memory) throw std::bad_alloc();
            block = new (memory) TBlock();
        }
        block->link = nullptr;
        fBlocks.push_back(block);
        fUsed = 0;
    }
    static void FreeBlock(TBlock* block) {
        block->~TBlock();
        ::operator delete(block);
    }

    TBlock* fSpare = nullptr;
    std::vector<TBlock*> fBlocks;
    uint32_t fUsed = kBlockSize;
    uint32_t fLive = 0;
    uint32_t fNext = 0;
};

// The end point of a segment; its coordinates are grid coordinates
// wherever the context made the segment.
inline ADT::TIntPoint EndOf(const ADT::TIntSegment& s) {
    return ADT::TIntPoint{static_cast<int32_t>(s.EndX()), static_cast<int32_t>(s.EndY())};
}

struct TInputContour;

struct TInputSegment {
    virtual ~TInputSegment() = default;

    RQV::TIntSegment* segment = nullptr;
    ADT::TIntPoint* directionValue = nullptr;
    uint8_t split = 0;
    uint32_t owner = 0;
    uint8_t attached = 0;
    TInputSegment* next = nullptr;
    TInputSegment* previous = nullptr;
    TInputContour* contour = nullptr;
};

struct TInputContour {
    virtual ~TInputContour() = default;

    TInputSegment* first = nullptr;
    TInputContour* next = nullptr;
    TInputContour* previous = nullptr;
    ADT::TIntBox box{0, -1, 0, -1};
};

struct TArea;
struct TGraphSegment {
    struct THalf {
        TArea* area = nullptr;
        TGraphSegment* next = nullptr;
        TGraphSegment* previous = nullptr;
        // Bit 0: which side of the next segment continues the area; bit 1:
        // which side of the previous one precedes.
        uint8_t flags = 0;
        ADT::TIntPoint* point = nullptr;
    };
    THalf half[2];
};

struct TArea {
    TGraphSegment* first = nullptr;
    int32_t side = 0;
    uint32_t owner = 0;
    TArea* previous = nullptr;
    TArea* next = nullptr;
};

// An optional observer of a run; the run works the same without one.
class TEngineTracer {
public:
    virtual ~TEngineTracer() = default;
    virtual void Begin(uint32_t steps) = 0;
    virtual void Unused() {}
    virtual void MarkPoint(const ADT::TIntPoint& p) = 0;
    virtual void MarkSegment(const ADT::TIntPoint& origin, const ADT::TIntPoint& direction) = 0;
    virtual void MarkCircle(const ADT::TDoublePoint& centre, double radius) = 0;
    virtual void DrawLine(const ADT::TIntPoint& a, const ADT::TIntPoint& b) = 0;
    virtual void End() = 0;
    virtual void Step() = 0;
};

struct TEngineData {
    TEngineData() = default;
    TEngineData(const TEngineData&) = delete;
    TEngineData& operator=(const TEngineData&) = delete;

    // The segment from a to b, or null when the pool is full;
    // TAccessException when a component of b - a is not within
    // +-(2^31 - 1), so that no direction and no negated direction wraps.
    RQV::TIntSegment* NewSegment(const ADT::TIntPoint& a, const ADT::TIntPoint& b);
    ADT::TIntPoint* NewPoint(int32_t x, int32_t y) { return points.PushRecord(ADT::TIntPoint{x, y}); }
    TGraphSegment* NewGraphSegment() { return graphSegments.PushRecord(TGraphSegment()); }
    TArea* NewArea() { return areas.PushRecord(TArea()); }

    // Members are destroyed in reverse order: areas first, points last.
    TBlockPool<ADT::TIntPoint, 2048> points;
    TBlockPool<RQV::TIntSegment, 2048> segments;
    TBlockPool<TInputSegment, 2048> inputSegments;
    TBlockPool<TInputContour, 256> contours;
    TBlockPool<TGraphSegment, 2048> graphSegments;
    TBlockPool<TArea, 256> areas;
    TInputContour* contourList = nullptr;
    ADT::TIntBox ownedBox{0, -1, 0, -1};
    int32_t mode = 0;
    int32_t roundedDistance = 0;
    double distance = 1000.0;
    double tolerance = 2.0;
    double wedgeFactor = 4.0;
    double secondWedgeFactor = 0.25;
    uint8_t pruning = 0;
    double angle = 90.0;
    double cosineThreshold = 0.0;
    TEngineTracer* tracer = nullptr;
    // The sweep events' record allocator, shared by the run's event queues
    // and counted per run so that runs on two threads stay apart.
    std::unique_ptr<ADT::TFixedSizeAllocator> eventAllocator;
    int32_t eventQueueUses = 0;
    // The meeting sweep's boundary and group records, likewise per run.
    std::unique_ptr<ADT::TFixedSizeAllocator> boundaryAllocator;
    std::unique_ptr<ADT::TFixedSizeAllocator> groupAllocator;
    int32_t activeListUses = 0;
    uint32_t boundaryCount = 0;
};

}  // namespace RQV
