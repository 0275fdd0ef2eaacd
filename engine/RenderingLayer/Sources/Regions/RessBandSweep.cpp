/*
 * Tests regions for overlap and builds their intersection, union, difference and symmetric
 * difference. A region is a stack of horizontal bands, each with x runs sorted from left to right;
 * rows and runs are half-open. The entry points at the end first try answers from the bounding
 * boxes, some of which share an operand instead of building a region. Otherwise both operands are
 * viewed as Bands and Sweep walks down their rows, stopping wherever either may change, combining
 * the runs of the two current bands and passing them to a BandWriter that merges equal neighbours.
 * The views point into the operands' arrays, so the operands must outlive the sweep.
 */
#include "RessBandSweep.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "RessImpl_MRess.h"
#include "RessImpl_Rect.h"

namespace VOZOrivu {
namespace Private {

namespace {

enum class Operation { Intersect, Unite, Subtract, SymmetricDifference };

// A region's arrays, or a rectangle's one band and one run kept here.
class Bands {
public:
    // Edge k gives the first row of band k and the index of its first run; the next edge ends
    // both. A rectangle with rows 10 to 20 becomes the edges {10, 0} and {20, 1} around one run. A
    // region that is not banded is taken to fill its box.
    explicit Bands(const RessImpl& region) {
        if (const auto* banded = dynamic_cast<const RessImpl_MRess*>(&region)) {
            fEdges = banded->Edges().data();
            fEdgeCount = banded->Edges().size();
            fSpans = banded->Spans().data();
            fSpanCount = banded->Spans().size();
        } else {
            const RessRect& box = region.Box();
            fRectEdges[0] = {box.y0, 0};
            fRectEdges[1] = {box.y1, 1};
            fRectSpan = {box.x0, box.x1};
            fEdges = fRectEdges;
            fEdgeCount = 2;
            fSpans = &fRectSpan;
            fSpanCount = 1;
        }
    }
    // For a rectangle the pointers lead to members of this same object, so a copied view would
    // point into the one it was copied from.
    Bands(const Bands&) = delete;
    Bands& operator=(const Bands&) = delete;

    // One band takes two edges, its top and its bottom.
    bool Empty() const { return fEdgeCount < 2; }
    int32_t Top() const { return fEdges[0].y; }
    // The last edge only closes the band above it; its row is already outside.
    int32_t Bottom() const { return fEdges[fEdgeCount - 1].y; }
    size_t EdgeCount() const { return fEdgeCount; }
    size_t SpanCount() const { return fSpanCount; }
    const RessBandEdge& Edge(size_t k) const { return fEdges[k]; }
    const RessSpan* Spans() const { return fSpans; }

private:
    RessBandEdge fRectEdges[2];
    RessSpan fRectSpan;
    const RessBandEdge* fEdges;
    size_t fEdgeCount;
    const RessSpan* fSpans;
    size_t fSpanCount;
};

// Larger than any 32-bit row, so an operand with no more changes never wins the minimum that picks
// the next row.
constexpr int64_t kBeyond = std::numeric_limits<int64_t>::max();

// Walks down one operand's bands; moves only forward.
class Cursor {
public:
    explicit Cursor(const Bands& bands) : fBands(bands) {}

    bool Covers(int64_t y) const { return !fBands.Empty() && y >= fBands.Top() && y < fBands.Bottom(); }
    // To the band that holds row y (y inside the operand's rows).
    void SeekTo(int64_t y) {
        while (fBand + 2 < fBands.EdgeCount() && fBands.Edge(fBand + 1).y <= y) ++fBand;
    }
    // The next row after y at which this operand's spans may change.
    int64_t NextChange(int64_t y) const {
        if (fBands.Empty()) return kBeyond;
        if (y < fBands.Top()) return fBands.Top();
        if (y >= fBands.Bottom()) return kBeyond;
        // Relies on SeekTo(y) having run: only then is the next edge below y, and only then does a
        // loop stepping by this value advance.
        return fBands.Edge(fBand + 1).y;
    }
    // The runs of the current band, meaningful for row y only when the operand covers y and
    // SeekTo(y) has been called.
    const RessSpan* begin() const { return fBands.Spans() + fBands.Edge(fBand).firstSpan; }
    const RessSpan* end() const { return fBands.Spans() + fBands.Edge(fBand + 1).firstSpan; }

private:
    const Bands& fBands;
    size_t fBand = 0;
};

// Steps past whichever run lies wholly to the left, which is enough because both lists are sorted.
// Touching runs share nothing: [0, 5) and [5, 9) give false.
bool RunsShare(const RessSpan* a, const RessSpan* aEnd, const RessSpan* b, const RessSpan* bEnd) {
    while (a != aEnd && b != bEnd) {
        if (a->x1 <= b->x0) {
            ++a;
        } else if (b->x1 <= a->x0) {
            ++b;
        } else {
            return true;
        }
    }
    return false;
}

bool BandsShare(const Bands& a, const Bands& b) {
    Cursor ca(a);
    Cursor cb(b);
    // Only rows inside both operands are visited, so both cursors can seek without asking Covers.
    int64_t y = std::max(a.Top(), b.Top());
    const int64_t end = std::min(a.Bottom(), b.Bottom());
    while (y < end) {
        ca.SeekTo(y);
        cb.SeekTo(y);
        if (RunsShare(ca.begin(), ca.end(), cb.begin(), cb.end())) return true;
        y = std::min(ca.NextChange(y), cb.NextChange(y));
    }
    return false;
}

// Band edges store run indices in 32 bits; a larger count is refused rather than wrapped.
int32_t SpanIndex(size_t count) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("region spans beyond the range of a band's index");
    return static_cast<int32_t>(count);
}

// The answer of a sweep, band by band; equal neighbours are merged as they
// come, so the arrays end in canonical form.
class BandWriter {
public:
    // The sizes only reserve room; a result with more bands or runs still grows the vectors.
    BandWriter(size_t edges, size_t spans) {
        fEdges.reserve(edges);
        fSpans.reserve(spans);
    }

    std::vector<RessSpan>& Spans() { return fSpans; }
    // Index of the first run of the band opened last. There must be an open band, since the edge
    // list may not be empty here.
    size_t BandStart() const { return static_cast<size_t>(fEdges.back().firstSpan); }

    // Must come before the band's runs are appended, because the run count at this moment becomes
    // the band's first index. The row fits in 32 bits, as it comes from an operand's edge.
    void BeginBand(int64_t y) { fEdges.push_back({static_cast<int32_t>(y), SpanIndex(fSpans.size())}); }

    // The band just written continues the one before when their runs are
    // the same; before the first band there is an empty one.
    void EndBand() {
        const size_t n = fEdges.size();
        const size_t first = static_cast<size_t>(fEdges[n - 1].firstSpan);
        // For the very first band `previous` equals `first`, so an empty one compares equal and is
        // dropped; the first edge kept is thus the top of a band with runs.
        const size_t previous = n >= 2 ? static_cast<size_t>(fEdges[n - 2].firstSpan) : first;
        if (fSpans.size() - first == first - previous &&
            std::equal(fSpans.begin() + static_cast<std::ptrdiff_t>(previous),
                       fSpans.begin() + static_cast<std::ptrdiff_t>(first),
                       fSpans.begin() + static_cast<std::ptrdiff_t>(first))) {
            // Removing the edge lets the band above run on. Rows 0 to 5 and 5 to 9, both with the
            // run [0, 4), lose the edge at 5 and the second copy of the run, leaving one band from
            // 0 to 9.
            fEdges.pop_back();
            fSpans.resize(first);
        }
    }

    // An open band with runs is closed at y; an open empty band's edge
    // already closes the band before it.
    RessHandle Finish(int64_t y) {
        // With no runs every band was dropped and there are no edges either, so this has to return
        // before BandStart reads the last edge.
        if (fSpans.empty()) return RessHandle();
        if (BandStart() < fSpans.size()) BeginBand(y);
        // A single run can belong only to a single band, so the first and last edges are its top
        // and bottom.
        if (fSpans.size() == 1) {
            return MakeRectRegion({fSpans[0].x0, fEdges.front().y, fSpans[0].x1, fEdges.back().y});
        }
        return RessHandle::Adopt(new RessImpl_MRess(std::move(fEdges), std::move(fSpans)));
    }

private:
    std::vector<RessBandEdge> fEdges;
    std::vector<RessSpan> fSpans;
};

void CopyRuns(const RessSpan* a, const RessSpan* aEnd, std::vector<RessSpan>& out) {
    out.insert(out.end(), a, aEnd);
}

// Touching runs of the inputs give touching runs; they are not joined.
void IntersectRuns(const RessSpan* a, const RessSpan* aEnd, const RessSpan* b, const RessSpan* bEnd,
                   std::vector<RessSpan>& out) {
    while (a != aEnd && b != bEnd) {
        const int32_t lo = std::max(a->x0, b->x0);
        const int32_t hi = std::min(a->x1, b->x1);
        if (lo < hi) out.push_back({lo, hi});
        // Kept because advancing `a` may leave it at the end of its list, while the second test
        // still needs the old value. Runs that end together are both passed. For [0, 10) against
        // [2, 4) and [6, 12) the answer is [2, 4) and [6, 10).
        const int32_t aEnds = a->x1;
        if (aEnds <= b->x1) ++a;
        if (b->x1 <= aEnds) ++b;
    }
}

// Maximal runs: overlapping and touching runs are joined.
void UniteRuns(const RessSpan* a, const RessSpan* aEnd, const RessSpan* b, const RessSpan* bEnd,
               std::vector<RessSpan>& out) {
    bool open = false;
    RessSpan run{0, 0};
    while (a != aEnd || b != bEnd) {
        // Takes the run with the smaller start from either list, so runs arrive in order of x0 and
        // only the open run can still grow.
        const RessSpan* next = (b == bEnd || (a != aEnd && a->x0 <= b->x0)) ? a++ : b++;
        if (open && next->x0 <= run.x1) {
            // The maximum matters when the next run lies inside the open one: [0, 9) followed by
            // [2, 4) must still end at 9.
            run.x1 = std::max(run.x1, next->x1);
        } else {
            if (open) out.push_back(run);
            run = *next;
            open = true;
        }
    }
    if (open) out.push_back(run);
}

void SubtractRuns(const RessSpan* a, const RessSpan* aEnd, const RessSpan* b, const RessSpan* bEnd,
                  std::vector<RessSpan>& out) {
    for (; a != aEnd; ++a) {
        // `x` is the left end of what is still undecided in this run. Taking [2, 4) and [8, 12)
        // from [0, 10) writes [0, 2), moves x to 4, writes [4, 8) and moves x to 12, past the end,
        // so no tail is left.
        int32_t x = a->x0;
        while (b != bEnd && b->x1 <= x) ++b;
        // A separate pointer is used because a run of `b` may reach into the next run of `a`. In
        // the example above, [8, 12) is still needed to cut a following [11, 15) down to [12, 15).
        for (const RessSpan* cover = b; cover != bEnd && cover->x0 < a->x1 && x < a->x1; ++cover) {
            if (cover->x0 > x) out.push_back({x, cover->x0});
            x = std::max(x, cover->x1);
        }
        if (x < a->x1) out.push_back({x, a->x1});
    }
}

// A part that starts where the band's last part ends is joined to it.
void AppendJoined(std::vector<RessSpan>& out, size_t bandStart, RessSpan part) {
    // The test against bandStart keeps a part from being joined to the last run of the band above.
    if (out.size() > bandStart && out.back().x1 == part.x0) {
        out.back().x1 = part.x1;
    } else {
        out.push_back(part);
    }
}

// The parts covered by exactly one list. Once a list runs out, the rest of
// the other is appended as it is; its first part still joins a part that
// it touches, so that two rectangles side by side give one run.
void SymmetricDifferenceRuns(const RessSpan* a, const RessSpan* aEnd, const RessSpan* b, const RessSpan* bEnd,
                             std::vector<RessSpan>& out, size_t bandStart) {
    // Working copies of the current runs, shortened from the left as parts are used up. The {0, 0}
    // of an empty list is never written out.
    RessSpan ra = a != aEnd ? *a : RessSpan{0, 0};
    RessSpan rb = b != bEnd ? *b : RessSpan{0, 0};
    while (a != aEnd && b != bEnd) {
        if (ra.x1 <= rb.x0) {
            AppendJoined(out, bandStart, ra);
            if (++a != aEnd) ra = *a;
        } else if (rb.x1 <= ra.x0) {
            AppendJoined(out, bandStart, rb);
            if (++b != bEnd) rb = *b;
        } else {
            // The runs overlap here. What lies between their two starts is covered by one list
            // only and is kept; the stretch from there to the nearer end is covered by both and
            // dropped. For [0, 10) and [4, 6) this writes [0, 4), cuts at 6 and leaves [6, 10).
            const int32_t lo = std::min(ra.x0, rb.x0);
            const int32_t hi = std::max(ra.x0, rb.x0);
            if (lo < hi) AppendJoined(out, bandStart, {lo, hi});
            const int32_t cut = std::min(ra.x1, rb.x1);
            ra.x0 = cut;
            rb.x0 = cut;
            // A run cut down to nothing is replaced by the next of its list; when both end at the
            // cut, both lists advance.
            if (ra.x0 >= ra.x1 && ++a != aEnd) ra = *a;
            if (rb.x0 >= rb.x1 && ++b != bEnd) rb = *b;
        }
    }
    const RessSpan* rest = a != aEnd ? a : b;
    const RessSpan* restEnd = a != aEnd ? aEnd : bEnd;
    if (rest == restEnd) return;
    // The first remaining run may already have been shortened, so it is taken from the working
    // copy and not from the list.
    AppendJoined(out, bandStart, a != aEnd ? ra : rb);
    CopyRuns(rest + 1, restEnd, out);
}

RessHandle Sweep(const Bands& a, const Bands& b, Operation operation, bool keepOnlyCommonRows) {
    int64_t start = 0;
    int64_t end = 0;
    switch (operation) {
        case Operation::Intersect:
            start = std::max(a.Top(), b.Top());
            end = std::min(a.Bottom(), b.Bottom());
            break;
        case Operation::Unite:
        case Operation::SymmetricDifference:
            start = std::min(a.Top(), b.Top());
            end = std::max(a.Bottom(), b.Bottom());
            break;
        case Operation::Subtract:
            // The flag changes only the start. With rows 0 to 10 in `a` and 4 to 6 in `b`, the
            // sweep covers 4 to 10 instead of 0 to 10.
            start = keepOnlyCommonRows ? std::max(a.Top(), b.Top()) : a.Top();
            end = a.Bottom();
            break;
    }
    BandWriter writer(a.EdgeCount(), a.SpanCount());
    Cursor ca(a);
    Cursor cb(b);
    for (int64_t y = start; y < end;) {
        const bool inA = ca.Covers(y);
        const bool inB = cb.Covers(y);
        if (inA) ca.SeekTo(y);
        if (inB) cb.SeekTo(y);
        // A band is opened even for rows that get no runs, because its edge closes the band above.
        // Uniting rows 0 to 2 with rows 5 to 7 leaves the edges 0, 2, 5 and 7, with an empty band
        // from 2 to 5.
        writer.BeginBand(y);
        std::vector<RessSpan>& out = writer.Spans();
        if (inA && inB) {
            switch (operation) {
                case Operation::Intersect: IntersectRuns(ca.begin(), ca.end(), cb.begin(), cb.end(), out); break;
                case Operation::Unite: UniteRuns(ca.begin(), ca.end(), cb.begin(), cb.end(), out); break;
                case Operation::Subtract: SubtractRuns(ca.begin(), ca.end(), cb.begin(), cb.end(), out); break;
                case Operation::SymmetricDifference:
                    SymmetricDifferenceRuns(ca.begin(), ca.end(), cb.begin(), cb.end(), out, writer.BandStart());
                    break;
            }
        } else if (inA && operation != Operation::Intersect) {
            // Rows the other operand does not reach keep this one's runs.
            CopyRuns(ca.begin(), ca.end(), out);
        } else if (inB && (operation == Operation::Unite || operation == Operation::SymmetricDifference)) {
            CopyRuns(cb.begin(), cb.end(), out);
        }
        writer.EndBand();
        // Both cursors have been moved to y where they cover it, so each candidate lies below y
        // and the loop ends. Between two stops neither operand changes, so one combination of runs
        // holds for all those rows.
        y = std::min({ca.NextChange(y), cb.NextChange(y), end});
    }
    // When the range of rows was empty, nothing has been written and the result is an empty
    // handle.
    return writer.Finish(end);
}

// Strict comparisons match the half-open boxes: boxes that only share a border do not overlap.
bool BoxesOverlap(const RessRect& a, const RessRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool BoxInside(const RessRect& inner, const RessRect& outer) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}

bool IsRect(const RessImpl& region) { return dynamic_cast<const RessImpl_Rect*>(&region) != nullptr; }

}  // namespace

// Overlapping boxes settle the question only for two rectangles; a banded region may have gaps
// there, so its runs must be compared.
bool RegionsIntersect(const RessImpl& a, const RessImpl& b) {
    if (!BoxesOverlap(a.Box(), b.Box())) return false;
    if (IsRect(a) && IsRect(b)) return true;
    // The temporary views live until the call has returned, which the cursors inside need because
    // they hold references to them.
    return BandsShare(Bands(a), Bands(b));
}

RessHandle IntersectRegion(const RessImpl& a, const RessImpl& b) {
    const RessRect& ba = a.Box();
    const RessRect& bb = b.Box();
    if (!BoxesOverlap(ba, bb)) return RessHandle();
    const bool aRect = IsRect(a);
    const bool bRect = IsRect(b);
    if (aRect && bRect) {
        return MakeRectRegion(
            {std::max(ba.x0, bb.x0), std::max(ba.y0, bb.y0), std::min(ba.x1, bb.x1), std::min(ba.y1, bb.y1)});
    }
    // The box test suffices only when the outer operand is a rectangle, since a banded one may
    // have holes inside its box. The inner operand is then the answer and is shared.
    if (aRect && BoxInside(bb, ba)) return RessHandle::Share(&b);
    if (bRect && BoxInside(ba, bb)) return RessHandle::Share(&a);
    return Sweep(Bands(a), Bands(b), Operation::Intersect, false);
}

RessHandle UniteRegion(const RessImpl& a, const RessImpl& b) {
    const bool aRect = IsRect(a);
    const bool bRect = IsRect(b);
    // A rectangle holding the other operand is the union; for two
    // rectangles that is when their intersection is one of them.
    if (aRect && BoxInside(b.Box(), a.Box())) return RessHandle::Share(&a);
    if (bRect && BoxInside(a.Box(), b.Box())) return RessHandle::Share(&b);
    // Rectangles can still unite to a rectangle here: [0, 5) and [5, 9) on the same rows join to
    // one run, which Finish turns into a rectangle.
    return Sweep(Bands(a), Bands(b), Operation::Unite, false);
}

RessHandle SubtractRegion(const RessImpl& a, const RessImpl& b, bool keepOnlyCommonRows) {
    // The test looks at runs as well as boxes, so an `a` lying wholly in the gaps of `b` is shared
    // instead of rebuilt.
    if (!RegionsIntersect(a, b)) return RessHandle::Share(&a);
    return Sweep(Bands(a), Bands(b), Operation::Subtract, keepOnlyCommonRows);
}

RessHandle SymmetricDifferenceRegion(const RessImpl& a, const RessImpl& b) {
    // There is no shortcut by boxes: operands that lie apart both belong to the result. Equal
    // operands cancel in every band, which leaves no runs and gives an empty handle.
    return Sweep(Bands(a), Bands(b), Operation::SymmetricDifference, false);
}

}  // namespace Private
}  // namespace VOZOrivu
