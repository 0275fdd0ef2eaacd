#pragma once
// The edge table of one conversion: a bucket per row holding the edges
// that start there, the edges' storage, and the scans that turn the edges
// into the rows and spans of a region.
//
// Two families of edges share the table. Fill edges (kinds 0 to 4) cover
// every pixel a segment passes over in a row; centre edges (kinds 5 and 6)
// stand for the points where a segment crosses the centre lines of rows.
#include <cstdint>
#include <vector>

#include "EdgeBlockPool.h"
#include "FixedPoint.h"
#include "RessImpl.h"

namespace VOZOrivu {
namespace Private {

// The converter's row and span lists: the records of a scan's region.
struct RegionLists {
    std::vector<RessSpan> spans;
    std::vector<RessBandEdge> rows;
};

// Why a walk over a table stopped.
enum ScanStatus : int32_t { kScanDone = 0, kScanUnusable = 2, kScanNoMemory = 3 };

class EdgeTable {
public:
    EdgeTable() = default;
    EdgeTable(const EdgeTable&) = delete;
    EdgeTable& operator=(const EdgeTable&) = delete;

    // A table for the band of rows ya..yb (pixels) of a conversion whose
    // clip rows run from firstRow up to endRow; false (status 3) when the
    // buckets cannot be had. Any previous content is freed.
    bool Init(double ya, double yb, int32_t firstRow, int32_t endRow);
    void Free();

    // Builders: false stops the walk, with the status telling why.
    bool AddFillEdge(int64_t xa, int64_t ya, int64_t xb, int64_t yb);
    // Keeps the edge within the clip rows.
    bool AddFillEdgeInRows(int64_t xa, int64_t ya, int64_t xb, int64_t yb);
    bool AddCentreEdge(int64_t xa, int64_t ya, int64_t xb, int64_t yb);
    bool AddCentreEdgeInRows(int64_t xa, int64_t ya, int64_t xb, int64_t yb);

    // The scans consume the edges and free the table. The lists are
    // emptied first and hold the region's records afterwards; the region
    // is null when no span was made.
    RessHandle ScanFill(bool evenOdd, RegionLists& lists);
    // Pixel centres under the nonzero rule; with atLeastOnePixel every span
    // keeps a pixel and spans that would overlap are joined.
    RessHandle ScanCentres(bool atLeastOnePixel, RegionLists& lists);

    ScanStatus Status() const { return fStatus; }
    int32_t FirstRow() const { return fFirstRow; }
    int32_t EndRow() const { return fEndRow; }
    size_t EdgesMade() const { return fMade; }
    size_t BlocksHeld() const { return fPool.BlockCount(); }

private:
    Edge* NewEdge(int64_t row);
    bool MakeFillEdge(int64_t xt, int64_t yt, int64_t xe, int64_t ye, int8_t direction, double d);
    bool MakeCentreEdge(int64_t xt, int64_t yt, int64_t ye, double d, int8_t direction);
    static void PlaceFillEdge(Edge& edge, int64_t row);
    static void PlaceCentreEdge(Edge& edge, int64_t row);
    template <class Spans, class Advance>
    RessHandle Scan(RegionLists& lists, Spans spansOf, Advance advance);

    int32_t fFirstRow = 0;  // F
    int32_t fEndRow = 0;    // L
    int64_t fBucketRow = 0;  // B, the row of bucket 0
    std::vector<Edge*> fBuckets;
    size_t fMade = 0;
    EdgeBlockPool fPool;
    ScanStatus fStatus = kScanDone;
};

}  // namespace Private
}  // namespace VOZOrivu
