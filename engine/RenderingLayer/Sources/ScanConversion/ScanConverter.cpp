/*
 * Chooses a scan method by the kind in the parameters and turns an outline into a region of
 * pixels. Convert clears the shared lists and result, clips a copy of an outline that is too
 * large, and lets Run pick the fill or one of the two centre scans; these walk the outline into an
 * EdgeTable and scan it. Inside, failures travel as status numbers, and Convert turns them into an
 * exception at the end. RasPath is a second way in: it takes polygons point by point, and its
 * region grows with each Flush.
 */
#include "ScanConverter.h"

#include <algorithm>
#include <cmath>

#include "FixedCurve.h"
#include "Outline.h"
#include "OutlineWalk.h"
#include "ScanParams.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

const char* const kScanConversionFailed = "Scan-conversion of path failed";

namespace {

// Rows of a box that promises more than the limit (or no number) are held
// just beyond it: a clipped outline has nothing further out.
constexpr double kRowBound = kCoordinateLimit + 1.0;

// The comparisons are written so that NaN fails them: y0 then becomes -262140 and y1 262140, the
// widest band, instead of a NaN that would spread into the table's rows.
void OutlineRows(const Outline& outline, double& y0, double& y1) {
    y0 = outline.y0 >= -kRowBound ? std::min(outline.y0, kRowBound) : -kRowBound;
    y1 = outline.y1 <= kRowBound ? std::max(outline.y1, -kRowBound) : kRowBound;
}

// One side of a touched-pixel rectangle: from the pixel of the first value
// up to the first pixel boundary at or after the second.
void TouchedRange(double v0, double v1, int32_t& first, int32_t& end) {
    // Below 2^18 in size a value times 4096 stays within 2^30, so adding the fraction mask cannot
    // overflow. The range 1.25 to 3.5 gives 5120 >> 12 = 1 and (14336 + 4095) >> 12 = 4, that is
    // pixels 1, 2 and 3. Larger values, and NaN, are rounded to whole pixels without passing
    // through units.
    if (v0 > -262144.0 && v1 < 262144.0) {
        first = ToFixed(v0) >> kFixedShift;
        end = (ToFixed(v1) + kFixedFraction) >> kFixedShift;
    } else {
        first = RoundToInt(v0);
        end = RoundToInt(v1);
    }
}

// Whether a pixel rectangle's four corners are those of an axis-parallel
// rectangle: its box then holds exactly the pixel centres it holds. (Any
// quadrilateral within the same whole pixels is a pixel rectangle.)
bool IsAxisRectangle(const Outline& outline) {
    // Four elements are read without a check of the size, so IsPixelRectangle must have been true
    // first, as CentreArea makes sure.
    const auto& e = outline.elements;
    const auto same = [](const OutlineElement& a, const OutlineElement& b, bool onX) {
        return onX ? a.x == b.x : a.y == b.y;
    };
    for (const bool firstSideHorizontal : {true, false}) {
        if (same(e[0], e[1], !firstSideHorizontal) && same(e[1], e[2], firstSideHorizontal) &&
            same(e[2], e[3], !firstSideHorizontal) && same(e[3], e[0], firstSideHorizontal)) {
            return true;
        }
    }
    return false;
}

// ceil(v - 0.5): the first pixel whose centre is not before v.
int32_t FirstCentreAtOrAfter(double v) { return -FloorToInt(0.5 - v); }

// Callbacks that hand a walk's segments to an edge table.
template <bool (EdgeTable::*Add)(int64_t, int64_t, int64_t, int64_t)>
bool AddSegment(void* sink, const FixedSegment& segment) {
    return (static_cast<EdgeTable*>(sink)->*Add)(segment.x0, segment.y0, segment.x1, segment.y1);
}

bool BeginNothing(void*) { return true; }

bool CurveAnyRow(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf, FixedLineCallback line,
                 int32_t flatness) {
    return FlattenCurveFixed(sink, firstHalf, secondHalf, line, flatness);
}

bool CurveInRows(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf, FixedLineCallback line,
                 int32_t flatness) {
    // The sink has to be the table itself, since its rows are read here; a ThinShapeSink needs its
    // own curve callback.
    const auto* table = static_cast<const EdgeTable*>(sink);
    return FlattenCurveFixedInRows(sink, firstHalf, secondHalf, line, flatness, table->FirstRow(),
                                   table->EndRow());
}

// Add and inRows belong together: an Add that keeps edges within the rows goes with the curve
// callback that is told those rows. Lines, curve pieces and closing segments all reach the same
// Add.
template <bool (EdgeTable::*Add)(int64_t, int64_t, int64_t, int64_t), bool inRows>
OutlineCallbacks EdgeCallbacks() {
    return {BeginNothing, AddSegment<Add>, inRows ? CurveInRows : CurveAnyRow, AddSegment<Add>, AddSegment<Add>};
}

// Walks the outline into the table; the status of a failed walk.
int32_t WalkInto(EdgeTable& table, const Outline& outline, double flatness, const OutlineCallbacks& callbacks) {
    // The table's own failure takes precedence; when the table is in order, the outline itself
    // stopped the walk, through a coordinate or its elements, and is reported as unusable.
    if (WalkOutlineFixed(outline, true, flatness, callbacks, &table)) return kScanDone;
    return table.Status() != kScanDone ? table.Status() : kScanUnusable;
}

// Kind 6 on small shapes: besides making edges, keeps the flat segments
// and the shape's signed area for the dropout pass.
struct ThinShapeSink {
    EdgeTable* table;
    std::vector<FixedSegment> kept;
    // Twice the signed area in units per pixel of width; only its sign is used. It is positive
    // when the upper boundary runs towards larger x.
    int64_t area = 0;
    // The unit row that y is measured from, which keeps the products in the area sum small.
    int64_t base = 0;

    static bool Line(void* sink, const FixedSegment& segment) {
        auto* self = static_cast<ThinShapeSink*>(sink);
        const int64_t dx = int64_t{segment.x1} - segment.x0;
        const int64_t dy = int64_t{segment.y1} - segment.y0;
        // Keeps slopes up to 3: a segment 1 across and 3 down stays, 1 across and 4 down is left
        // out. This also bounds the slope multiplied in the dropout pass.
        if (std::llabs(dy) <= 3 * std::llabs(dx)) self->kept.push_back(segment);
        // The strip between the segment and the base row. For a one-pixel square at the base,
        // drawn right along its top and back along its bottom, the bottom adds 8192 * 4096 >> 12 =
        // 8192 and the other sides add 0.
        self->area += ((int64_t{segment.y0} + segment.y1 - 2 * self->base) * (int64_t{segment.x0} - segment.x1) +
                       kFixedHalf) >>
                      kFixedShift;
        return self->table->AddCentreEdge(segment.x0, segment.y0, segment.x1, segment.y1);
    }
};

bool ThinShapeCurve(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf,
                    FixedLineCallback line, int32_t flatness) {
    return FlattenCurveFixed(sink, firstHalf, secondHalf, line, flatness);
}

// The column of the first column centre at or after x, rounded as rows are.
constexpr int64_t CentreColumnOf(int64_t x) { return (x + kFixedHalf - 1) >> kFixedShift; }

// The dropout pass of kind 6: where the shape's two boundaries pass within
// a pixel of each other over a column centre that no span holds, the
// pixel between them is added. Bounded in work: a shape wide enough to
// need more is not small, and the pass stops there.
void AddDropoutPixels(RessHandle& region, std::vector<FixedSegment> kept, int64_t area) {
    constexpr int64_t kWorkBound = int64_t{1} << 26;
    // After this swap the segments towards larger x are the upper boundary and those towards
    // smaller x the lower one, whichever way the outline was drawn. The search below depends on
    // it.
    if (area < 0) {
        for (FixedSegment& segment : kept) {
            std::swap(segment.x0, segment.x1);
            std::swap(segment.y0, segment.y1);
        }
    }
    // These point into kept, so they are gathered after the swap, and kept must not grow or shrink
    // from here on.
    std::vector<const FixedSegment*> rising;  // toward larger x
    for (const FixedSegment& segment : kept) {
        if (segment.x1 > segment.x0) rising.push_back(&segment);
    }
    int64_t work = 0;
    for (const FixedSegment& segment : kept) {
        const int64_t xa = segment.x0;
        const int64_t ya = segment.y0;
        const int64_t xb = segment.x1;
        const int64_t yb = segment.y1;
        // Only lower-boundary segments that pass a column centre count. The centres taken are
        // those from xb up to but not including xa, so a centre on a shared end point is handled
        // once: xa = 10240 and xb = 2048 give columns 1 and 0.
        if (xb >= xa || CentreColumnOf(xa) <= CentreColumnOf(xb)) continue;
        const int64_t s = RoundToInt64(kFixedOne * (static_cast<double>(ya - yb) / static_cast<double>(xa - xb)));
        for (int64_t c = CentreColumnOf(xa) - 1; c >= CentreColumnOf(xb); --c) {
            const int64_t centre = c * kFixedOne + kFixedHalf;
            // The height of the lower boundary at the column's centre, with s as the change in
            // units per pixel of width.
            const int64_t y = yb + (((centre - xb) * s + kFixedHalf) >> kFixedShift);
            // The pixel of column c that holds y.
            if (region && region->Contains(static_cast<int32_t>(c), static_cast<int32_t>(PixelOf(y)))) continue;
            // Counts the comparisons about to be made. When the bound is passed, the pixels added
            // so far stay in the region.
            work += static_cast<int64_t>(rising.size()) + 1;
            if (work > kWorkBound) return;
            int64_t best = -int64_t{10000} * kFixedOne;
            for (const FixedSegment* other : rising) {
                const int64_t ox0 = other->x0;
                const int64_t oy0 = other->y0;
                const int64_t ox1 = other->x1;
                const int64_t oy1 = other->y1;
                if (c < CentreColumnOf(ox0) || c >= CentreColumnOf(ox1)) continue;
                const int64_t slope = (oy1 - oy0) * kFixedOne / (ox1 - ox0);
                const int64_t yOther = oy0 + (((centre - ox0) * slope + kFixedHalf) >> kFixedShift);
                // Looks for the nearest upper boundary above y. Half a pixel of allowance lets in
                // one that lies slightly below, as where two boundaries meet or cross.
                if (yOther <= y + kFixedHalf && yOther > best) best = yOther;
            }
            if (y - best <= kFixedOne) {
                // The row that holds the midpoint of the two boundaries, rounded down. With best =
                // 10240 and y = 13312 the gap is 3072, and 23552 >> 12 = 5, halved to row 2.
                const int64_t row = ((best + y) >> kFixedShift) >> 1;
                region = UniteRegions(region, MakeRectRegion({static_cast<int32_t>(c), static_cast<int32_t>(row),
                                                              static_cast<int32_t>(c + 1),
                                                              static_cast<int32_t>(row + 1)}));
            }
        }
    }
}

}  // namespace

ScanConverter& ScanConverter::Instance() {
    static ScanConverter converter;
    return converter;
}

RessHandle ScanConverter::Convert(const Outline& outline, const RessRect& bounds, const ScanParams& params) {
    // An exception thrown inside an earlier conversion may have left rows, spans or a result
    // behind, so the shared state is emptied on entry.
    fLists.spans.clear();
    fLists.rows.clear();
    fResult.reset();
    int32_t status;
    if (outline.ExceedsLimit()) {
        Outline clipped = outline;
        clipped.ClipToLimit(params.IsStroke());
        status = Run(clipped, bounds, params);
    } else {
        status = Run(outline, bounds, params);
    }
    RessHandle result;
    // Taken out before the status is looked at, so the converter holds no region after a failure
    // either.
    result.swap(fResult);
    if (status != kScanDone) throw Exception(kScanConversionFailed);
    return result;
}

int32_t ScanConverter::Run(const Outline& outline, const RessRect& bounds, const ScanParams& params) {
    switch (params.kind) {
    case kScanNonZero:
    case kScanEvenOdd:
    case kScanNonZeroAlt:
    case kScanEvenOddAlt:
        return Fill(outline, bounds, params);
    case kScanCentres:
        return CentreArea(outline, bounds);
    case kScanCentresKeepThin:
        return CentreAreaKeepThin(outline, bounds, params);
    default:
        return kScanUnusable;
    }
}

int32_t ScanConverter::Fill(const Outline& outline, const RessRect& bounds, const ScanParams& params) {
    if (outline.IsEmpty()) return kScanDone;
    if (outline.IsPixelRectangle()) {
        fResult = TouchedPixelRect(outline.x0, outline.y0, outline.x1, outline.y1);
        return kScanDone;
    }
    // Without a leading move the walk would start at the origin and fill a shape the outline does
    // not describe.
    if (outline.elements.front().kind != OutlineElement::kMove) return kScanUnusable;
    double y0;
    double y1;
    OutlineRows(outline, y0, y1);
    const double c0 = bounds.y0;
    const double c1 = bounds.y1;
    // An outline wholly inside the rows can use the plain edge callbacks; otherwise the band is
    // cut and edges are kept to the rows. With rows 0 to 100 and an outline from -5 to 50, the
    // band is 0 to 50.
    const bool within = y0 >= c0 && y1 <= c1;
    // An outline that only touches the first row's upper boundary, y1 equal to c0, is still
    // scanned.
    if (!within && (y0 >= c1 || y1 < c0)) return kScanDone;
    EdgeTable table;
    if (!table.Init(within ? y0 : std::max(y0, c0), within ? y1 : std::min(y1, c1), bounds.y0, bounds.y1)) {
        return table.Status();
    }
    const int32_t status =
        WalkInto(table, outline, params.flatness,
                 within ? EdgeCallbacks<&EdgeTable::AddFillEdge, false>()
                        : EdgeCallbacks<&EdgeTable::AddFillEdgeInRows, true>());
    if (status != kScanDone) return status;
    const bool evenOdd = params.kind == kScanEvenOdd || params.kind == kScanEvenOddAlt;
    fResult = table.ScanFill(evenOdd, fLists);
    return kScanDone;
}

int32_t ScanConverter::CentreArea(const Outline& outline, const RessRect& bounds) {
    // Shading areas are flattened to a pixel whatever the parameters say.
    constexpr double kCentreFlatness = 1.0;
    if (outline.IsEmpty()) return kScanDone;
    double y0;
    double y1;
    OutlineRows(outline, y0, y1);
    const double ylo = std::max<double>(bounds.y0, y0);
    const double yhi = std::min<double>(bounds.y1, y1);
    if (ylo >= yhi) return kScanDone;
    // An upright rectangle needs no edges: each side becomes the first pixel whose centre is not
    // before it. Sides at 1.5 and 3.5 give 1 and 3, so columns 1 and 2 are painted and the centre
    // at 3.5 is left out. Only the rows were cut to the bounds.
    if (outline.IsPixelRectangle() && IsAxisRectangle(outline)) {
        const int32_t left = FirstCentreAtOrAfter(outline.x0);
        const int32_t top = FirstCentreAtOrAfter(ylo);
        const int32_t right = FirstCentreAtOrAfter(outline.x1);
        const int32_t bottom = FirstCentreAtOrAfter(yhi);
        if (left < right && top < bottom) fResult = MakeRectRegion({left, top, right, bottom});
        return kScanDone;
    }
    EdgeTable table;
    if (!table.Init(ylo, yhi, bounds.y0, bounds.y1)) return table.Status();
    const bool inRows = ylo != y0 || yhi != y1;
    const int32_t status =
        WalkInto(table, outline, kCentreFlatness,
                 inRows ? EdgeCallbacks<&EdgeTable::AddCentreEdgeInRows, true>()
                        : EdgeCallbacks<&EdgeTable::AddCentreEdge, false>());
    if (status != kScanDone) return status;
    fResult = table.ScanCentres(false, fLists);
    return kScanDone;
}

int32_t ScanConverter::CentreAreaKeepThin(const Outline& outline, const RessRect& bounds, const ScanParams& params) {
    // Shapes at least this tall need no dropout pass.
    constexpr double kSmallShapeRows = 40.0;
    if (outline.IsEmpty()) return kScanDone;
    if (outline.elements.front().kind != OutlineElement::kMove) return kScanUnusable;
    double y0;
    double y1;
    OutlineRows(outline, y0, y1);
    EdgeTable table;
    // The table gets the outline's full band, not one cut to the bounds, and the plain edge
    // callbacks are used to match.
    if (!table.Init(y0, y1, bounds.y0, bounds.y1)) return table.Status();
    if (y1 - y0 >= kSmallShapeRows) {
        const int32_t status =
            WalkInto(table, outline, params.flatness, EdgeCallbacks<&EdgeTable::AddCentreEdge, false>());
        if (status != kScanDone) return status;
        fResult = table.ScanCentres(true, fLists);
        return kScanDone;
    }
    // The sink borrows the table, which outlives it here, and measures the area from the whole row
    // at or above the shape's top.
    ThinShapeSink sink{&table, {}, 0, int64_t{FloorToInt(y0)} * kFixedOne};
    const OutlineCallbacks callbacks{BeginNothing, ThinShapeSink::Line, ThinShapeCurve, ThinShapeSink::Line,
                                     ThinShapeSink::Line};
    if (!WalkOutlineFixed(outline, true, params.flatness, callbacks, &sink)) {
        // The same choice of status as in WalkInto, which cannot be used because it passes the
        // table itself as the sink.
        return table.Status() != kScanDone ? table.Status() : kScanUnusable;
    }
    fResult = table.ScanCentres(true, fLists);
    if (fResult) AddDropoutPixels(fResult, std::move(sink.kept), sink.area);
    return kScanDone;
}

// A table that cannot be set up shows only in Status; from then on no segment is added and Flush
// does nothing.
RasPath::RasPath(ScanConverter& converter, int32_t firstRow, int32_t endRow, double rowLo, double rowHi)
    : fConverter(converter) {
    if (!fTable.Init(rowLo, rowHi, firstRow, endRow)) fStatus = fTable.Status();
}

// Adds no edge for the polygon before it: one that was not ended with Closepath stays open. Of
// several failures the first is the one kept in the status.
void RasPath::Moveto(double x, double y) {
    int32_t ux;
    int32_t uy;
    if (!ToFixedChecked(x, ux) || !ToFixedChecked(y, uy)) {
        if (fStatus == kScanDone) fStatus = kScanUnusable;
        return;
    }
    fStartX = fCurrentX = ux;
    fStartY = fCurrentY = uy;
}

bool RasPath::Lineto(double x, double y) {
    int32_t ux;
    int32_t uy;
    if (!ToFixedChecked(x, ux) || !ToFixedChecked(y, uy)) {
        if (fStatus == kScanDone) fStatus = kScanUnusable;
        return false;
    }
    return Segment(ux, uy);
}

void RasPath::Curveto(double, double, double, double, double, double) {}

// The result is dropped here, but a failed edge remains in the status. Afterwards the current
// point is the polygon's start again.
void RasPath::Closepath() { Segment(fStartX, fStartY); }

bool RasPath::Segment(int64_t x, int64_t y) {
    if (fStatus != kScanDone) return false;
    const bool made = fTable.AddFillEdgeInRows(fCurrentX, fCurrentY, x, y);
    if (!made) fStatus = fTable.Status();
    fCurrentX = x;
    fCurrentY = y;
    return made;
}

// The rows are read before the scan because the table is then set up anew with them. The new band
// lies one row inside each end, and the max keeps it from turning over: rows 10 to 50 give 11 to
// 49, rows 10 to 11 give 11 to 11. After a failure nothing is scanned, and the region holds what
// earlier calls united.
void RasPath::Flush() {
    if (fStatus != kScanDone) return;
    const int32_t firstRow = fTable.FirstRow();
    const int32_t endRow = fTable.EndRow();
    fRegion = UniteRegions(fRegion, fTable.ScanFill(false, fConverter.Lists()));
    const double rowLo = static_cast<double>(firstRow) + 1;
    if (!fTable.Init(rowLo, std::max(rowLo, static_cast<double>(endRow) - 1), firstRow, endRow)) fStatus = fTable.Status();
}

RessHandle TouchedPixelRect(double x0, double y0, double x1, double y1) {
    RessRect rect;
    TouchedRange(x0, x1, rect.x0, rect.x1);
    TouchedRange(y0, y1, rect.y0, rect.y1);
    // A box without width counts only when it lies inside a pixel: x0 = x1 = 2.5 gives 2..3, while
    // 2.0 gives 2..2 and no region.
    if (rect.x0 >= rect.x1 || rect.y0 >= rect.y1) return RessHandle();
    return MakeRectRegion(rect);
}

// Convert empties the shared lists and result on entry, so a call made from within another
// conversion would wipe the outer one's state.
RessHandle ScanConvertOutline(const Outline& outline, const RessRect& bounds, const ScanParams& params) {
    return ScanConverter::Instance().Convert(outline, bounds, params);
}

}  // namespace Private
}  // namespace VOZOrivu
