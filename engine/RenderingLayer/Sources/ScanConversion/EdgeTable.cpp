/*
 * Turns line segments into a banded region by a sweep down the rows. Init sets up one bucket per
 * row, the add methods file each segment under the row where its edge starts, and a scan merges
 * each bucket into a sorted list of active edges, turns that list into spans and moves the edges
 * on a row. Both scans run the same loop and differ only in how they make spans and advance edges.
 * The scan frees the table at its end, so the next conversion has to begin with Init again.
 */
#include "EdgeTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace VOZOrivu {
namespace Private {

namespace {

// Twice the coordinate limit in rows and some: a table never needs more
// buckets, and a band this tall only comes from a box nobody sanitised.
constexpr double kBucketBound = 4.0 * 1048576.0;

// The first row whose centre is not above y.
constexpr int64_t CentreRowOf(int64_t y) { return (y + kFixedHalf - 1) >> kFixedShift; }

// A slope out of bound leaves a fill edge wide, and makes the cut at the first row interpolate
// between the end points instead of multiplying by d.
bool SlopeWithinBound(double d) { return d > -500000.0 && d < 500000.0; }

// Sorted by x, then by slope; among equal keys the newer edge first.
bool Before(const Edge* a, const Edge* b) {
    if (a->lo != b->lo) return a->lo < b->lo;
    if (a->slope != b->slope) return a->slope < b->slope;
    return a->order > b->order;
}

// Puts the edges back in order after they moved to the next row. They
// mostly keep their order, so an insertion sort is linear; edges that
// cross in crowds are sorted whole instead, on keys copied beside them
// (no pointer followed per comparison), and so are the next few rows,
// which are most likely as crowded, before the insertion sort is tried
// again. The keys end in the making order, which no two edges share: every
// way of sorting gives the same order.
class EdgeResorter {
public:
    // A row on which the insertion sort gives up pays for both sorts, and the next eight go
    // straight to SortWhole; the row after those tries insertion again.
    void Resort(std::vector<Edge*>& edges) {
        if (fCrowdedRows > 0) {
            --fCrowdedRows;
            SortWhole(edges);
            return;
        }
        if (InsertionSort(edges)) return;
        SortWhole(edges);
        fCrowdedRows = kCrowdedRows;
    }

private:
    struct Key {
        int64_t lo;
        int64_t slope;
        uint32_t order;
        Edge* edge;
    };
    static constexpr int kCrowdedRows = 8;

    // False, with the edges in some order, when the moves ran past what a
    // nearly sorted row needs.
    static bool InsertionSort(std::vector<Edge*>& edges) {
        const size_t count = edges.size();
        // About four moves per edge are allowed: with 10 edges the 56th move gives up.
        size_t budget = 4 * count + 16;
        for (size_t i = 1; i < count; ++i) {
            Edge* edge = edges[i];
            size_t j = i;
            while (j > 0 && Before(edge, edges[j - 1])) {
                edges[j] = edges[j - 1];
                --j;
                if (--budget == 0) {
                    // The edge in hand goes into the gap first, so that the list still holds each
                    // edge once when SortWhole takes over.
                    edges[j] = edge;
                    return false;
                }
            }
            edges[j] = edge;
        }
        return true;
    }
    void SortWhole(std::vector<Edge*>& edges) {
        fKeys.clear();
        fKeys.reserve(edges.size());
        for (Edge* edge : edges) fKeys.push_back(Key{edge->lo, edge->slope, edge->order, edge});
        std::sort(fKeys.begin(), fKeys.end(), [](const Key& a, const Key& b) {
            if (a.lo != b.lo) return a.lo < b.lo;
            if (a.slope != b.slope) return a.slope < b.slope;
            return a.order > b.order;
        });
        for (size_t i = 0; i < edges.size(); ++i) edges[i] = fKeys[i].edge;
    }

    int fCrowdedRows = 0;
    // A member, so that the storage grown on one crowded row is reused on the next.
    std::vector<Key> fKeys;
};

}  // namespace

// A negative height, one at or over the bound, or a NaN, which fails the comparisons, makes the
// table unusable before any bucket is allocated.
bool EdgeTable::Init(double ya, double yb, int32_t firstRow, int32_t endRow) {
    Free();
    fStatus = kScanDone;
    fFirstRow = firstRow;
    fEndRow = endRow;
    const double height = std::ceil(yb - ya);
    if (!(std::isfinite(ya) && height >= 0.0 && height < kBucketBound)) {
        fStatus = kScanUnusable;
        return false;
    }
    fBucketRow = static_cast<int64_t>(std::floor(ya)) - 1;
    try {
        // The band gets spare rows at both ends: ya 10.3 and yb 12.7 give a height of 3, so eight
        // buckets for rows 9 to 16.
        fBuckets.assign(static_cast<size_t>(height) + 5, nullptr);
    } catch (const std::bad_alloc&) {
        fStatus = kScanNoMemory;
        return false;
    }
    return true;
}

// The swap gives the buckets' memory back, which clear would not do. Buckets point into the pool,
// so both have to go together. The status is left alone and can still be read after a scan, while
// EdgesMade falls back to 0.
void EdgeTable::Free() {
    std::vector<Edge*>().swap(fBuckets);
    fPool.FreeAll();
    fMade = 0;
}

// Files an edge at the head of its row's chain with only next and order set; the caller has to
// fill in the rest before a scan. On null the reason is in the status, and the builders pass the
// failure on as false.
Edge* EdgeTable::NewEdge(int64_t row) {
    const int64_t index = row - fBucketRow;
    if (index < 0 || index >= static_cast<int64_t>(fBuckets.size())) {
        // An edge outside the band the path's box promised.
        fStatus = kScanUnusable;
        return nullptr;
    }
    Edge* edge = fPool.Allocate();
    if (!edge) {
        fStatus = kScanNoMemory;
        return nullptr;
    }
    edge->next = fBuckets[static_cast<size_t>(index)];
    fBuckets[static_cast<size_t>(index)] = edge;
    edge->order = static_cast<uint32_t>(fMade++);
    return edge;
}

bool EdgeTable::MakeFillEdge(int64_t xt, int64_t yt, int64_t xe, int64_t ye, int8_t direction, double d) {
    const int64_t firstRow = PixelOf(yt);
    const int64_t lastRow = PixelOf(ye - 1);
    // Two for each row below the first, and one more when the edge ends exactly on a row boundary.
    // From y 0 to 8192 the counter goes 3, 1, so the edge counts in the winding on both rows; from
    // 0 to 8193 it goes 4, 2, 0, and the row it ends inside does not count it.
    const int64_t counter = 2 * (lastRow - firstRow) + (FractionOf(ye) == 0 ? 1 : 0);
    Edge* edge = NewEdge(firstRow);
    if (!edge) return false;
    edge->counter = static_cast<int32_t>(counter);
    edge->direction = direction;
    edge->xt = static_cast<int32_t>(xt);
    edge->yt = static_cast<int32_t>(yt);
    edge->xe = static_cast<int32_t>(xe);
    edge->ye = static_cast<int32_t>(ye);
    edge->d = d;
    edge->slope = 0;
    edge->kind = kEdgeWide;
    // An edge within one row stays wide whatever its slope, and PlaceFillEdge then takes its end
    // points without using d. Over several rows, a d of 0.5 gives 2048 units per row and a steep
    // edge, 1.5 gives 6144 and a wide one.
    if (firstRow != lastRow && SlopeWithinBound(d)) {
        const int64_t s = RoundToInt64(kFixedOne * d);
        edge->slope = s;
        if (s == 0) {
            edge->kind = kEdgeVertical;
        } else if (s <= kFixedOne && s >= -kFixedOne) {
            edge->kind = kEdgeSteep;
        }
    }
    PlaceFillEdge(*edge, firstRow);
    return true;
}

// Where a fill edge lies on a row: a wide edge between its x at the row's
// top and bottom (or its ends there); the others at one point: where the
// edge crosses the row's centre line, at its start when it starts below
// that line, in the middle of its part of the row when it ends above it.
void EdgeTable::PlaceFillEdge(Edge& edge, int64_t row) {
    const int64_t rowTop = row * kFixedOne;
    const auto xAt = [&edge](int64_t y) {
        return edge.xt + RoundToInt64(static_cast<double>(y - edge.yt) * edge.d);
    };
    if (edge.kind == kEdgeWide) {
        const int64_t a = rowTop <= edge.yt ? edge.xt : xAt(rowTop);
        const int64_t b = rowTop + kFixedOne >= edge.ye ? edge.xe : xAt(rowTop + kFixedOne);
        // The bias of half a pixel less one makes the shift to pixels find the first centre at or
        // right of x: 2048 gives pixel 0, 2049 pixel 1. The centres covered thus run from the
        // smaller x up to, but not including, the larger.
        edge.lo = std::min(a, b) + kFixedHalf - 1;
        edge.hi = std::max(a, b) + kFixedHalf - 1;
        return;
    }
    int64_t y = rowTop + kFixedHalf;
    if (edge.yt > y) {
        y = edge.yt;
    } else if (edge.ye < y) {
        // Steep and vertical edges span more than one row, so on their last row their part begins
        // at the row's top.
        y = (rowTop + edge.ye) / 2;
    }
    edge.lo = xAt(y);
    edge.hi = edge.lo;
}

// A centre edge lies where it crosses the row's centre line, biased so
// that the shift to pixels rounds to the nearest column boundary.
void EdgeTable::PlaceCentreEdge(Edge& edge, int64_t row) {
    const int64_t centre = row * kFixedOne + kFixedHalf;
    edge.lo = edge.xt + RoundToInt64(static_cast<double>(centre - edge.yt) * edge.d) + kFixedHalf - 1;
    edge.hi = edge.lo;
}

// A horizontal segment on a row boundary lies in no row and is dropped without counting as a
// failure. One inside a row becomes a wide edge with counter 0, which covers pixels but leaves the
// winding alone.
bool EdgeTable::AddFillEdge(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    if (ya == yb && FractionOf(ya) == 0) return true;
    const int8_t direction = yb < ya ? -1 : 1;
    const bool aOnTop = ya <= yb;
    const int64_t xt = aOnTop ? xa : xb;
    const int64_t yt = aOnTop ? ya : yb;
    const int64_t xe = aOnTop ? xb : xa;
    const int64_t ye = aOnTop ? yb : ya;
    const double d = ye == yt ? 0.0 : static_cast<double>(xe - xt) / static_cast<double>(ye - yt);
    return MakeFillEdge(xt, yt, xe, ye, direction, d);
}

// Cuts at the top first, then at the bottom from the point the first cut left. Direction and d
// stay those of the whole segment, and a segment entirely outside the clip rows is dropped with
// true.
bool EdgeTable::AddFillEdgeInRows(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    const int8_t direction = ya < yb ? 1 : -1;
    const bool aOnTop = ya < yb;
    int64_t xt = aOnTop ? xa : xb;
    int64_t yt = aOnTop ? ya : yb;
    int64_t xe = aOnTop ? xb : xa;
    int64_t ye = aOnTop ? yb : ya;
    if (yt == ye && FractionOf(yt) == 0) return true;
    const double d = ye == yt ? 0.0 : static_cast<double>(xe - xt) / static_cast<double>(ye - yt);
    const int64_t top = int64_t{fFirstRow} * kFixedOne;
    const int64_t bottom = int64_t{fEndRow} * kFixedOne;
    if (yt >= bottom || ye <= top) return true;
    if (yt < top) {
        if (SlopeWithinBound(d)) {
            // Steps down whole rows from the top of yt's row, then takes back the part above yt.
            // With first row 2, yt 1000 and d 0.5 that is 4096 - 500 = 3596, half of the 7192
            // units cut off.
            xt += RoundToInt64(static_cast<double>(kFixedOne) * static_cast<double>(fFirstRow - PixelOf(yt)) * d) -
                  RoundToInt64(static_cast<double>(FractionOf(yt)) * d);
        } else {
            xt += RoundToInt64(static_cast<double>(xe - xt) * static_cast<double>(top - yt) /
                               static_cast<double>(ye - yt));
        }
        // Moved only now, as both forms above need the old yt.
        yt = top;
    }
    if (ye > bottom) {
        xe = xt + RoundToInt64(static_cast<double>(xe - xt) * static_cast<double>(bottom - yt) /
                               static_cast<double>(ye - yt));
        // An end on a row boundary gives an odd counter, so the cut edge still counts in the
        // winding on the last kept row.
        ye = bottom;
    }
    return MakeFillEdge(xt, yt, xe, ye, direction, d);
}

// Visits the rows whose centres lie from yt up to, but not including, ye, so that a joint on a
// centre line counts for one edge only. From 1000 to 10000 the counter is 2, for the centres at
// 2048 and 6144. Callers have to rule out equal centre rows first, since a scan uses an edge on
// its first row whatever its counter.
bool EdgeTable::MakeCentreEdge(int64_t xt, int64_t yt, int64_t ye, double d, int8_t direction) {
    const int64_t row = CentreRowOf(yt);
    Edge* edge = NewEdge(row);
    if (!edge) return false;
    edge->xt = static_cast<int32_t>(xt);
    edge->yt = static_cast<int32_t>(yt);
    edge->xe = 0;
    edge->ye = static_cast<int32_t>(ye);
    edge->d = d;
    edge->slope = RoundToInt64(kFixedOne * d);
    edge->counter = static_cast<int32_t>(CentreRowOf(ye) - row);
    edge->direction = direction;
    edge->kind = kEdgeSteep;
    PlaceCentreEdge(*edge, row);
    return true;
}

bool EdgeTable::AddCentreEdge(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    // A segment that crosses no centre line needs no edge. Past this test ya and yb differ, so the
    // division below is never by zero.
    if (CentreRowOf(ya) == CentreRowOf(yb)) return true;
    const int8_t direction = yb < ya ? -1 : 1;
    const bool aOnTop = ya < yb;
    const double d = static_cast<double>(xa - xb) / static_cast<double>(ya - yb);
    return MakeCentreEdge(aOnTop ? xa : xb, aOnTop ? ya : yb, aOnTop ? yb : ya, d, direction);
}

bool EdgeTable::AddCentreEdgeInRows(int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    const int8_t direction = ya < yb ? 1 : -1;
    const bool aOnTop = ya < yb;
    const int64_t x0 = aOnTop ? xa : xb;
    const int64_t y0 = aOnTop ? ya : yb;
    const int64_t x1 = aOnTop ? xb : xa;
    const int64_t y1 = aOnTop ? yb : ya;
    const int64_t top = int64_t{fFirstRow} * kFixedOne;
    const int64_t bottom = int64_t{fEndRow} * kFixedOne;
    if (ya == yb || y0 >= bottom || y1 <= top) return true;
    // Both cuts interpolate on the segment as given.
    const auto xAt = [&](int64_t y) {
        return x0 + RoundToInt64(static_cast<double>(y - y0) / static_cast<double>(y1 - y0) *
                                 static_cast<double>(x1 - x0));
    };
    int64_t xt = x0;
    int64_t yt = y0;
    int64_t ye = y1;
    if (y0 < top) {
        xt = xAt(top);
        yt = top;
    }
    // No x is needed at this cut, as a centre edge is placed from its top end and d alone. The
    // centre row of bottom - 1 is still the end row, so the last row visited is the one before it.
    if (y1 >= bottom) ye = bottom - 1;
    // A cut can leave a piece that crosses no centre line, such as one ending 1000 units below the
    // first row's top.
    if (CentreRowOf(yt) == CentreRowOf(ye)) return true;
    return MakeCentreEdge(xt, yt, ye, static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0), direction);
}

// spansOf appends the current row's spans to the list; advance moves one edge to the given row, or
// returns false when the edge is finished. Rows with equal spans share one record, whose spans run
// up to the first span of the record after it.
template <class Spans, class Advance>
RessHandle EdgeTable::Scan(RegionLists& lists, Spans spansOf, Advance advance) {
    lists.spans.clear();
    lists.rows.clear();
    std::vector<Edge*> active;
    std::vector<Edge*> incoming;
    std::vector<Edge*> merged;
    EdgeResorter resorter;
    const size_t bucketCount = fBuckets.size();
    size_t index = 0;
    while (index < bucketCount && !fBuckets[index]) ++index;
    int64_t row = fBucketRow + static_cast<int64_t>(index);
    bool previousHadSpans = false;
    // These locate the spans of the last recorded row, which later rows are compared with.
    size_t previousStart = 0;
    size_t previousCount = 0;
    const auto addRecord = [&](int64_t y, size_t first) {
        lists.rows.push_back({static_cast<int32_t>(y), static_cast<int32_t>(first)});
    };
    while (true) {
        if (active.empty()) {
            size_t next = static_cast<size_t>(std::max<int64_t>(row - fBucketRow, 0));
            while (next < bucketCount && !fBuckets[next]) ++next;
            if (next >= bucketCount) break;
            const int64_t nextRow = fBucketRow + static_cast<int64_t>(next);
            // A gap between shapes needs a record without spans, or the band above would run on
            // down to the next edges.
            if (nextRow > row && previousHadSpans) {
                addRecord(row, lists.spans.size());
                previousHadSpans = false;
            }
            row = nextRow;
        }
        const int64_t bucket = row - fBucketRow;
        // Active edges can run on past the last bucket, so the index is checked on each row.
        if (bucket >= 0 && bucket < static_cast<int64_t>(bucketCount) && fBuckets[static_cast<size_t>(bucket)]) {
            incoming.clear();
            for (Edge* edge = fBuckets[static_cast<size_t>(bucket)]; edge; edge = edge->next) incoming.push_back(edge);
            fBuckets[static_cast<size_t>(bucket)] = nullptr;
            std::sort(incoming.begin(), incoming.end(), Before);
            merged.clear();
            merged.reserve(active.size() + incoming.size());
            // The active list is already in this order, restored by Resort at the end of the row
            // before, so a merge is enough.
            std::merge(incoming.begin(), incoming.end(), active.begin(), active.end(), std::back_inserter(merged),
                       Before);
            active.swap(merged);
        }

        const size_t start = lists.spans.size();
        spansOf(active, lists.spans);
        const size_t count = lists.spans.size() - start;
        if (count == 0) {
            if (previousHadSpans) addRecord(row, start);
            previousHadSpans = false;
        } else if (previousHadSpans && count == previousCount &&
                   std::equal(lists.spans.begin() + static_cast<std::ptrdiff_t>(previousStart),
                              lists.spans.begin() + static_cast<std::ptrdiff_t>(previousStart + count),
                              lists.spans.begin() + static_cast<std::ptrdiff_t>(start))) {
            // An equal row takes its spans back and lets the band above grow. One same span on
            // rows 10 to 12 and none on row 13 leave the records (10, 0) and (13, 1).
            lists.spans.resize(start);
        } else {
            addRecord(row, start);
            previousStart = start;
            previousCount = count;
            previousHadSpans = true;
        }

        size_t kept = 0;
        for (Edge* edge : active) {
            // Kept edges close up in their old order, which leaves the list nearly sorted for
            // Resort.
            if (advance(*edge, row + 1)) active[kept++] = edge;
        }
        active.resize(kept);
        resorter.Resort(active);
        ++row;
    }
    // The loop ends only when no edge is active and no bucket is left, so nothing points into the
    // pool any more.
    Free();
    if (lists.spans.empty()) {
        lists.rows.clear();
        return RessHandle();
    }
    // Unless an empty row has closed the last band already, a final record at the row after it
    // marks where its spans end.
    if (lists.rows.back().firstSpan != static_cast<int32_t>(lists.spans.size())) {
        addRecord(row, lists.spans.size());
    }
    return MakeBandedRegion(lists.rows, lists.spans);
}

RessHandle EdgeTable::ScanFill(bool evenOdd, RegionLists& lists) {
    const auto spansOf = [evenOdd](const std::vector<Edge*>& active, std::vector<RessSpan>& spans) {
        if (active.empty()) return;
        int64_t winding = 0;
        bool inside = false;
        int64_t spanStart = 0;
        int64_t spanEnd = 0;
        bool first = true;
        for (const Edge* edge : active) {
            // A wide edge covers the pixels whose centres its part of the row
            // passes; one that passes none covers the pixel holding its
            // middle (of two, the one inside the span: a middle on a pixel
            // boundary only touches the pixel on the far side). The others
            // cover the pixel holding their point.
            const bool wide = edge->kind == kEdgeWide;
            const int64_t lower = PixelOf(edge->lo);
            const int64_t upper = wide ? PixelOf(edge->hi) : CeilPixelOf(edge->lo);
            const bool noCentre = wide && upper == lower;
            const int64_t middleUnits = (edge->lo + edge->hi) / 2 - (kFixedHalf - 1);
            const bool outside = evenOdd ? !inside : winding == 0;
            // The state tested is the one left of this edge. A new span needs at least one free
            // pixel before it; an edge beginning right at spanEnd extends the open span.
            if (first || (outside && lower > spanEnd)) {
                const int64_t start = noCentre ? PixelOf(middleUnits) : lower;
                const int64_t end = upper == lower ? start + 1 : upper;
                if (first || start > spanEnd) {
                    if (!first) spans.push_back({static_cast<int32_t>(spanStart), static_cast<int32_t>(spanEnd)});
                    spanStart = start;
                    spanEnd = end;
                } else {
                    // The middle can lie a pixel left of lower and so touch the open span: with
                    // spanEnd 4, lower 5 and the middle in pixel 4, the span grows to 5.
                    spanEnd = std::max(spanEnd, end);
                }
                first = false;
            } else if (noCentre) {
                spanEnd = std::max(spanEnd, CeilPixelOf(middleUnits));
            } else if (upper > spanEnd) {
                spanEnd = upper == spanStart ? upper + 1 : upper;
            }
            // The winding follows the edges that reach the row's bottom. Where one edge ends
            // inside the row and another takes over from it, only the second counts, so the joint
            // is not counted twice.
            if (edge->counter != 0) {
                winding += edge->direction;
                inside = !inside;
            }
        }
        spans.push_back({static_cast<int32_t>(spanStart), static_cast<int32_t>(spanEnd)});
    };
    const auto advance = [](Edge& edge, int64_t next) {
        // Each row takes two off, so 0 or 1 marks the edge's last row.
        if (edge.counter < 2) return false;
        edge.counter -= 2;
        PlaceFillEdge(edge, next);
        return true;
    };
    return Scan(lists, spansOf, advance);
}

RessHandle EdgeTable::ScanCentres(bool atLeastOnePixel, RegionLists& lists) {
    const auto spansOf = [atLeastOnePixel](const std::vector<Edge*>& active, std::vector<RessSpan>& spans) {
        if (active.empty()) return;
        const size_t rowStart = spans.size();
        const auto emit = [&](int64_t start, int64_t end) {
            if (atLeastOnePixel) {
                // Two edges in pixel 4 make an empty span, widened here to 4..5. A following span
                // 5..7 then touches it, and the two are joined as 4..7.
                if (start == end) end = start + 1;
                // The list also holds the spans of earlier rows, which must not be joined with
                // this row's.
                if (spans.size() > rowStart) {
                    RessSpan& last = spans.back();
                    if (start < last.x1) start = last.x1;
                    if (start == last.x1) {
                        last.x1 = static_cast<int32_t>(std::max<int64_t>(last.x1, end));
                        return;
                    }
                }
            }
            if (end > start) spans.push_back({static_cast<int32_t>(start), static_cast<int32_t>(end)});
        };
        int64_t winding = 0;
        int64_t spanStart = PixelOf(active.front()->lo);
        int64_t spanEnd = spanStart;
        for (const Edge* edge : active) {
            const int64_t pixel = PixelOf(edge->lo);
            // A span that would begin in the pixel where the last one ended carries that one on
            // instead, so touching spans come out as one.
            if (edge != active.front() && winding == 0 && pixel > spanEnd) {
                emit(spanStart, spanEnd);
                spanStart = pixel;
            }
            spanEnd = pixel;
            winding += edge->direction;
        }
        emit(spanStart, spanEnd);
    };
    const auto advance = [](Edge& edge, int64_t next) {
        // Here the counter goes down by one per row, so 1 marks the last.
        if (edge.counter <= 1) return false;
        --edge.counter;
        PlaceCentreEdge(edge, next);
        return true;
    };
    return Scan(lists, spansOf, advance);
}

}  // namespace Private
}  // namespace VOZOrivu
