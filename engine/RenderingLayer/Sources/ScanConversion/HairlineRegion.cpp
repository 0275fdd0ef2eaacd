/*
 * Turns the centre lines of an outline into a region of whole pixels. The outline walker feeds
 * lines, flattened curve pieces and closing segments into one collector, which turns each batch
 * into regions segment by segment and joins them to the result. The last, partly filled batch has
 * to be flushed after the walk and before the region goes to the converter. A failed walk leaves
 * the converter's result untouched.
 */
#include "HairlineRegion.h"

#include <algorithm>
#include <vector>

#include "FixedCurve.h"
#include "Outline.h"
#include "OutlineWalk.h"
#include "RessImpl_MRess.h"
#include "ScanConverter.h"
#include "ScanParams.h"

namespace VOZOrivu {
namespace Private {

namespace {

// Segments wait in a batch so that the growing hairline is united with
// each batch once, not with every segment.
struct HairlineState {
    FixedSegment batch[kHairlineBatch];
    int count = 0;
    RessHandle region;

    void FlushBatch() {
        if (count == 0) return;
        RessHandle united;
        for (int i = 0; i < count; ++i) united = UniteRegions(united, SegmentRegion(batch[i]));
        region = UniteRegions(region, united);
        count = 0;
    }

    static bool Add(void* sink, const FixedSegment& segment) {
        auto* state = static_cast<HairlineState*>(sink);
        if (segment.x0 == segment.x1 && segment.y0 == segment.y1) return true;
        // Flushing before the store keeps the index in range: the 101st segment empties the batch
        // and takes slot 0.
        if (state->count == kHairlineBatch) state->FlushBatch();
        state->batch[state->count++] = segment;
        return true;
    }
};

bool BeginSubpath(void*) { return true; }

bool Curve(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf, FixedLineCallback line,
           int32_t flatness) {
    return FlattenCurveFixed(sink, firstHalf, secondHalf, line, flatness);
}

// The one place where a hairline's centre line is cut into dashes. Dashing
// is not applied yet: the whole centre line is drawn.
Outline DashesOf(const Outline& outline, const StrokeParams&, double) { return outline; }

}  // namespace

RessHandle SegmentRegion(const FixedSegment& segment) {
    if (segment.x0 == segment.x1 && segment.y0 == segment.y1) return RessHandle();
    // The top end has the smaller y; of two equal ones, the second.
    const bool firstOnTop = segment.y0 < segment.y1;
    const int64_t topX = firstOnTop ? segment.x0 : segment.x1;
    const int64_t topY = firstOnTop ? segment.y0 : segment.y1;
    const int64_t bottomX = firstOnTop ? segment.x1 : segment.x0;
    const int64_t bottomY = firstOnTop ? segment.y1 : segment.y0;
    const int64_t rowTop = PixelOf(topY);
    const int64_t rowEnd = CeilPixelOf(bottomY);
    const int64_t columnFirst = PixelOf(std::min(topX, bottomX));
    int64_t columnEnd = CeilPixelOf(std::max(topX, bottomX));
    // An upright line exactly on a column boundary has equal first and end columns (x = 8192 gives
    // 2 and 2); it is given column 2.
    if (columnEnd == columnFirst) columnEnd = columnFirst + 1;
    const auto rect = [&](int64_t rowLast) {
        return MakeRectRegion({static_cast<int32_t>(columnFirst), static_cast<int32_t>(rowTop),
                               static_cast<int32_t>(columnEnd), static_cast<int32_t>(rowLast)});
    };
    // A level line on a row boundary has rowEnd equal to rowTop, so one row is asked for
    // explicitly.
    if (rowEnd <= rowTop + 1) return rect(rowTop + 1);
    // The sideways move per row, truncated towards zero. At least two rows are left here, so the
    // divisor is never zero.
    const int64_t step = (bottomX - topX) / (rowEnd - rowTop);
    if (step == 0) return rect(rowEnd);

    std::vector<RessBandEdge> edges{{static_cast<int32_t>(rowTop), 0}};
    std::vector<RessSpan> spans;
    const auto addRun = [&](int64_t from, int64_t to, int64_t row) {
        spans.push_back({static_cast<int32_t>(std::min(from, to)), static_cast<int32_t>(std::max(from, to))});
        edges.push_back({static_cast<int32_t>(row), static_cast<int32_t>(spans.size())});
    };
    int64_t column = PixelOf(topX);
    int64_t x = topX;
    // A run is written only when the column changes, and ends at the row where the change is seen.
    // From (0, 0) to (12288, 12288) step is 4096: rows 1 and 2 close the runs 0..1 and 1..2, and
    // the code after the loop closes 2..3 at row 3. At the first row x is still topX, so no band
    // is empty.
    for (int64_t row = rowTop; row < rowEnd; ++row) {
        const int64_t c = PixelOf(x);
        if (c != column) {
            addRun(column, c, row);
            column = c;
        }
        x += step;
    }
    int64_t c = PixelOf(x);
    if (c == column && spans.empty()) c = topX < bottomX ? column + 1 : column - 1;
    if (c != column) {
        addRun(column, c, rowEnd);
    } else {
        // The line stayed in the column where the last run ended, so that run is stretched down to
        // the end.
        edges.back().y = static_cast<int32_t>(rowEnd);
    }
    RessHandle region = MakeBandedRegion(edges, spans);
    static_cast<const RessImpl_MRess&>(*region).checkShape();
    return region;
}

int32_t HairlineRegion(const Outline& outline, double flatness, ScanConverter& converter) {
    if (outline.IsEmpty()) return 0;
    HairlineState state;
    // Only close elements draw a segment back: the walk below is told not to close open subpaths,
    // which would add a line to the hairline.
    const OutlineCallbacks callbacks{BeginSubpath, HairlineState::Add, Curve, HairlineState::Add, HairlineState::Add};
    if (!WalkOutlineFixed(outline, false, flatness, callbacks, &state)) return 3;
    state.FlushBatch();
    converter.SetResult(std::move(state.region));
    return 0;
}

int32_t DashedHairlineRegion(const Outline& outline, const StrokeParams& params, double flatness,
                             ScanConverter& converter) {
    if (outline.IsEmpty()) return 0;
    if (params.dashArray.empty()) return HairlineRegion(outline, flatness, converter);
    return HairlineRegion(DashesOf(outline, params, flatness), flatness, converter);
}

}  // namespace Private
}  // namespace VOZOrivu
