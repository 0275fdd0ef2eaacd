/*
 * Stores a region as rows of bands over one shared span array and answers queries by finding the
 * band of a row, then the run in it. The edges hold both the rows and the indices into the spans,
 * so each step that shrinks the spans must rewrite the indices, including that of the closing
 * edge. The box is computed once at construction and afterwards kept in step by translation,
 * because row lookups test it before they search the edges. Searches rely on edges ascending by
 * row and spans ascending within a band.
 */
#include "RessImpl_MRess.h"

#include <algorithm>
#include <ostream>

#include "ErrorLog.h"

namespace VOZOrivu {
namespace Private {

namespace {

// Rows come from the first and last edge, so the edges must ascend. The columns need a scan of
// every span, because spans are ordered only within their band. Without spans the box has rows but
// no width.
RessRect BoxOf(const std::vector<RessBandEdge>& edges, const std::vector<RessSpan>& spans) {
    if (edges.empty()) return {0, 0, 0, 0};
    RessRect box{0, edges.front().y, 0, edges.back().y};
    if (!spans.empty()) {
        box.x0 = spans.front().x0;
        box.x1 = spans.front().x1;
        for (const RessSpan& span : spans) {
            box.x0 = std::min(box.x0, span.x0);
            box.x1 = std::max(box.x1, span.x1);
        }
    }
    return box;
}

// Whether two consecutive runs of [run, end) leave a gap that overlaps the
// gap between x1 (end of one run) and x0 (start of the next).
bool HasOverlappingGap(const RessSpan* run, const RessSpan* end, int64_t x1, int64_t x0) {
    // An overlap of a single column at either end does not count. For the gap from 10 to 20, a
    // neighbour's gap from 19 to 30 fails 19 < 19, while one from 18 to 30 passes 18 < 19 and 30 >
    // 11. The 64-bit parameters keep the +1 and -1 from overflowing.
    for (; run != end && run + 1 != end; ++run) {
        if (run->x1 < x0 - 1 && run[1].x0 > x1 + 1) return true;
    }
    return false;
}

}  // namespace

// The base is initialised before the members, so BoxOf reads the arrays before they are moved
// away.
RessImpl_MRess::RessImpl_MRess(std::vector<RessBandEdge> edges, std::vector<RessSpan> spans)
    : RessImpl(BoxOf(edges, spans)), fEdges(std::move(edges)), fSpans(std::move(spans)) {}

RessImpl_MRess::~RessImpl_MRess() = default;

// Only coordinates move; the firstSpan values are indices and stay as they are.
void RessImpl_MRess::Translate(int32_t dx, int32_t dy) {
    fBox.x0 += dx;
    fBox.x1 += dx;
    fBox.y0 += dy;
    fBox.y1 += dy;
    for (RessSpan& span : fSpans) {
        span.x0 += dx;
        span.x1 += dx;
    }
    for (RessBandEdge& edge : fEdges) edge.y += dy;
}

bool RessImpl_MRess::Equals(const RessImpl& other) const {
    const auto* banded = dynamic_cast<const RessImpl_MRess*>(&other);
    return banded && banded->fBox == fBox &&
           (banded == this || (banded->fEdges == fEdges && banded->fSpans == fSpans));
}

// One unit per hundred spans, rounded down: 250 spans give 2, and fewer than 100 give 0.
int32_t RessImpl_MRess::ComplexityHint() const {
    return static_cast<int32_t>(std::min<size_t>(fSpans.size() / 100, INT32_MAX));
}

// The closing edge is left out of the search, so callers may read the edge after the returned one.
// With edges at rows 0, 10 and 25, row 10 gives the edge at 10 and row 25 gives null. The box test
// also ensures that the search never stops at the first edge, where stepping back would leave the
// array.
const RessBandEdge* RessImpl_MRess::BandOfRow(int32_t y) const {
    if (fEdges.size() < 2 || y < fBox.y0 || y >= fBox.y1) return nullptr;
    // The last edge whose row is at most y opens the band of row y.
    return &*(std::upper_bound(fEdges.begin(), fEdges.end() - 1, y,
                               [](int32_t row, const RessBandEdge& edge) { return row < edge.y; }) -
              1);
}

void RessImpl_MRess::AppendRowSpans(int32_t y, std::vector<RessSpan>& spans) const {
    if (const RessBandEdge* top = BandOfRow(y)) {
        spans.insert(spans.end(), fSpans.begin() + top->firstSpan, fSpans.begin() + top[1].firstSpan);
    }
}

bool RessImpl_MRess::Contains(int32_t x, int32_t y) const {
    const RessBandEdge* top = BandOfRow(y);
    if (!top) return false;
    const auto first = fSpans.begin() + top->firstSpan;
    const auto last = fSpans.begin() + top[1].firstSpan;
    // Finds the first run that starts right of x; only the run before it can hold x. With runs [2,
    // 5) and [8, 12), x = 6 lands on the second, and 6 < 5 fails for the first.
    const auto after = std::upper_bound(first, last, x, [](int32_t col, const RessSpan& run) { return col < run.x0; });
    return after != first && x < after[-1].x1;
}

int64_t RessImpl_MRess::Area() const {
    int64_t area = 0;
    for (size_t k = 0; k + 1 < fEdges.size(); ++k) {
        int64_t width = 0;
        for (int32_t i = fEdges[k].firstSpan; i < fEdges[k + 1].firstSpan; ++i) {
            width += int64_t{fSpans[i].x1} - fSpans[i].x0;
        }
        area += width * (int64_t{fEdges[k + 1].y} - fEdges[k].y);
    }
    return area;
}

// Both passes only fill gaps between runs of a band, so the box and the number of bands stay as
// they were, even where neighbouring bands end up alike.
void RessImpl_MRess::Simplify() {
    const size_t bands = fEdges.size() < 2 ? 0 : fEdges.size() - 1;
    // Runs at most one pixel apart (or touching) become one, band by band;
    // the spans move down in place as bands shrink.
    size_t written = 0;
    for (size_t k = 0; k < bands; ++k) {
        // Both limits are read before this band's index is rewritten; edge k + 1 still holds its
        // old index at this point.
        const size_t begin = static_cast<size_t>(fEdges[k].firstSpan);
        const size_t end = static_cast<size_t>(fEdges[k + 1].firstSpan);
        const size_t bandStart = written;
        fEdges[k].firstSpan = static_cast<int32_t>(written);
        for (size_t i = begin; i < end; ++i) {
            const RessSpan run = fSpans[i];
            // [3, 7) and [8, 12) join to [3, 12) since 8 <= 7 + 1, but [9, 12) would stay apart.
            // The bandStart test keeps a run from joining the last one of the band above.
            if (written > bandStart && int64_t{run.x0} <= int64_t{fSpans[written - 1].x1} + 1) {
                fSpans[written - 1].x1 = std::max(fSpans[written - 1].x1, run.x1);
            } else {
                fSpans[written++] = run;
            }
        }
    }
    if (bands > 0) fEdges[bands].firstSpan = static_cast<int32_t>(written);
    fSpans.resize(written);

    // Thin bands between others lose the gaps that neither neighbour
    // shares. The band above is read as this pass left it, the band below
    // as it was: the overlap test is symmetric and a join removes only a
    // gap that overlaps none of the neighbour's, so the other reading
    // gives the same region.
    if (fEdges.size() < 4) return;
    written = static_cast<size_t>(fEdges[1].firstSpan);
    size_t aboveBegin = static_cast<size_t>(fEdges[0].firstSpan);
    for (size_t k = 1; k < bands; ++k) {
        const size_t begin = static_cast<size_t>(fEdges[k].firstSpan);
        const size_t end = static_cast<size_t>(fEdges[k + 1].firstSpan);
        const size_t aboveEnd = written;
        // Thin means one row high, with a band on either side and a gap to close. The first
        // condition also guarantees that edge k + 2 exists.
        const bool thin = k + 1 < bands && int64_t{fEdges[k + 1].y} - fEdges[k].y == 1 && end - begin >= 2;
        // Writing never passes the read position, so the spans below are still untouched here.
        const RessSpan* below = thin ? fSpans.data() + end : nullptr;
        const RessSpan* belowEnd = thin ? fSpans.data() + fEdges[k + 2].firstSpan : nullptr;
        const size_t bandStart = written;
        fEdges[k].firstSpan = static_cast<int32_t>(written);
        for (size_t i = begin; i < end; ++i) {
            const RessSpan run = fSpans[i];
            // A neighbour with fewer than two runs has no inner gap and so never keeps this one
            // open. Between runs ending at 4 and starting at 10, a gap from 6 to 9 below keeps
            // them apart.
            if (thin && written > bandStart &&
                !HasOverlappingGap(fSpans.data() + aboveBegin, fSpans.data() + aboveEnd, fSpans[written - 1].x1,
                                   run.x0) &&
                !HasOverlappingGap(below, belowEnd, fSpans[written - 1].x1, run.x0)) {
                fSpans[written - 1].x1 = std::max(fSpans[written - 1].x1, run.x1);
            } else {
                fSpans[written++] = run;
            }
        }
        aboveBegin = bandStart;
    }
    fEdges[bands].firstSpan = static_cast<int32_t>(written);
    fSpans.resize(written);
}

// No edges at all is a valid empty shape, but a single edge encloses no band. Sub-optimal findings
// are only logged and do not change the answer.
bool RessImpl_MRess::checkShape() const {
    if (fEdges.empty()) return true;
    if (fEdges.size() == 1) return false;
    const int64_t spanCount = static_cast<int64_t>(fSpans.size());
    bool valid = fEdges.front().firstSpan >= 0;
    bool subOptimal = false;
    // Starting as true makes an empty first band count as sub-optimal.
    bool previousEmpty = true;
    for (size_t k = 0; valid && k + 1 < fEdges.size(); ++k) {
        const RessBandEdge& top = fEdges[k];
        const RessBandEdge& bottom = fEdges[k + 1];
        // Checked before the spans are read, so the loop below stays within the array.
        if (bottom.y < top.y || bottom.firstSpan < top.firstSpan || bottom.firstSpan > spanCount) {
            valid = false;
            break;
        }
        const bool empty = bottom.firstSpan == top.firstSpan;
        if (bottom.y == top.y || (empty && previousEmpty)) subOptimal = true;
        previousEmpty = empty;
        for (int32_t i = top.firstSpan + 1; i < bottom.firstSpan; ++i) {
            if (fSpans[i].x0 < fSpans[i - 1].x1) {
                valid = false;
                break;
            }
            if (fSpans[i].x0 == fSpans[i - 1].x1) subOptimal = true;
        }
    }
    if (subOptimal) {
        if (ErrorLog::ErrorLogger* logger = ErrorLog::installedLogger()) {
            logger->infoStream().stream() << "Sub-optimal shape in RessImpl_MRess::checkShape" << std::endl;
        }
    }
    return valid;
}

}  // namespace Private
}  // namespace VOZOrivu
