#pragma once
// Tracing a raster given row by row as runs of covered columns into closed
// database paths that outline the covered area, holes included: horizontal
// steps at row coordinates and vertical runs between them. Each traced
// contour can be resampled, filtered with a Lanczos window and reduced to
// fewer points before it is handed on. A subclass delivers the rows and
// receives the contours.
//
// The smoothing settings are process-wide: one vectoriser runs at a time.
// Failures throw an int: -1 when memory runs out or more boundaries are
// open at once than 16-bit slots can name (65,535), -2 for a corrupt free
// list.
#include <cstdint>
#include <vector>

#include "KvelDB.h"

namespace KvelSetop {

// The end of a row: a row is a sorted sequence of columns, alternately the
// first column of a run and the column where it ends, then this.
constexpr int32_t kRowEnd = 0x7FFFFFFF;

class Vectorizer {
public:
    // Row buffers of `capacity` columns (a row's terminator included).
    Vectorizer(int32_t minimumSize, int32_t capacity);
    Vectorizer(const Vectorizer&) = delete;
    Vectorizer& operator=(const Vectorizer&) = delete;
    virtual ~Vectorizer();

    virtual void BeginRun() {}
    // Fills the buffer with the next row; non-zero stops the trace.
    virtual int32_t FetchRow(int32_t* row) = 0;
    virtual int32_t RowCoordinate(int32_t index) { return index; }
    // Each finished contour, which the subclass owns from then on.
    virtual void EmitContour(KvelDB::Path* path) = 0;

    // Traces up to `count` rows; returns 0.
    int32_t TraceRows(int32_t count);

    // Filter size n (0: no filtering), reduction tolerance e (0: no
    // reduction) and the resampling step c / d rounded.
    static void SetSmoothing(int32_t n, int32_t e, int32_t c, int32_t d);
    // The smoothed copy of a contour under the current settings (a plain
    // copy of one with too few points); none when no path can be made.
    static KvelDB::Path* Smooth(const KvelDB::Path* path);
    // The filter weights of the current size, outermost pair first.
    static std::vector<int32_t> FilterWeights();
    static int32_t Step();

    int32_t Capacity() const { return fCapacity; }
    int32_t SlotCount() const { return static_cast<int32_t>(fSlots.size()); }

private:
    struct Slot {
        uint16_t next = 0;
        KvelDB::Path* path = nullptr;
    };
    // Links a new slot with a new path after `after`; returns its index.
    uint16_t AllocateAfter(uint16_t after);
    void ReleaseAfter(uint16_t after);
    void Grow();
    void Finish(KvelDB::Path* path);
    void Merge(const int32_t* previous, const int32_t* current, int32_t y);
    void DropOpenContours();

    std::vector<int32_t> fRowA;
    std::vector<int32_t> fRowB;
    std::vector<Slot> fSlots;
    int32_t fCapacity;
    uint16_t fFreeHead = 1;
    int32_t fMinimumSize;
};

}  // namespace KvelSetop
