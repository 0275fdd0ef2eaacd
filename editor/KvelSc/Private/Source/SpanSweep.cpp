/*
 * Collects the spans that objects emit on one line and resolves which of them are visible where.
 * The emit functions split spans by mask coverage and add them to a list. Sweep walks the list
 * from left to right, and Composite handles each interval in which the same spans are active,
 * adding runs to entries keyed by painting order. EmitGroupSpans passes the intervals of a nested
 * sweep on to the list of the enclosing one. ResetLine has to come before a new line, and the span
 * list must stay unchanged while runs are in use, because runs point into it.
 */
#include "SpanSweep.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "Thresholds.h"

namespace KvelSc {

namespace {

void Append(SpanList& list, ObjectInfo* info, int32_t x, int32_t width, const void* tag, uint32_t state) {
    SpanRecord record;
    record.objectInfo = info;
    record.x = x;
    record.width = width;
    record.tag = tag;
    record.state = state;
    list.push_back(record);
}

// Full coverage leaves the state alone, so the piece can still hide what lies below it. Anything
// less is marked partly transparent, which stops Composite from treating it as opaque.
uint32_t CoverageState(uint32_t state, float m) { return m > kOne ? state : (state | kPartlyTransparent); }

constexpr uint32_t kVaryingPiece = kCoverageVaries | kPartlyTransparent;

// A piece the mask hides, kept in a knockout group: composited pixel by
// pixel, where a source of no alpha still knocks out by its shape.
constexpr uint32_t kHiddenPiece = kVaryingPiece;

int32_t PaintOrderOf(const SpanRecord* s) { return s->objectInfo != nullptr ? s->objectInfo->paintOrder : 0; }

}  // namespace

void EmitSpan(SpanList& list, ObjectInfo* info, const Span& span, const void* tag, uint32_t state) {
    if (span.count < 1) return;
    if (info == nullptr || !info->HasSoftMask() || info->maskLine.runs == nullptr) {
        Append(list, info, span.x, span.count, tag, state);
        return;
    }
    EmitMaskedSpan(list, info, span, tag, state, info->maskLine);
}

void EmitClippedSpan(SpanList& list, const Span& piece, const Span& whole, ObjectInfo* info, const void* tag,
                     uint32_t state) {
    // Trims a mask piece to the span it came from: a piece from 5 to 15 in a span from 8 to 12
    // gives x 8, width 4. Empty results are dropped here.
    const int64_t lo = std::max<int64_t>(piece.x, whole.x);
    const int64_t hi = std::min<int64_t>(int64_t(piece.x) + piece.count, int64_t(whole.x) + whole.count);
    if (hi - lo >= 1) Append(list, info, static_cast<int32_t>(lo), static_cast<int32_t>(hi - lo), tag, state);
}

void EmitMaskedSpan(SpanList& list, ObjectInfo* info, const Span& span, const void* tag, uint32_t state,
                    const MaskLine& mask) {
    if (span.count < 1) return;
    const RunMap::Map& runs = mask.runs->Runs();
    // The last entry just closes the line, so with fewer than two the mask has no runs and the
    // object emits nothing.
    if (runs.size() < 2) return;
    const int32_t c = mask.offset;
    const int64_t from = int64_t(span.x) - c, to = from + span.count;
    // upper_bound finds the first run that starts after the span, and one step back gives the run
    // that contains its start. With runs at 0, 10 and 25 and a start of 12, it finds 25 and steps
    // back to 10.
    auto it = runs.upper_bound(static_cast<int32_t>(std::max<int64_t>(from, std::numeric_limits<int32_t>::min())));
    if (it != runs.begin()) --it;
    const auto closing = std::prev(runs.end());
    auto emit = [&](int64_t a, int64_t n, uint32_t s) {
        EmitClippedSpan(list, {static_cast<int32_t>(a), static_cast<int32_t>(n)}, span, info, tag, s);
    };
    for (; it != closing && it->first < to; ++it) {
        const int32_t f = it->first, g = std::next(it)->first;
        const int64_t h = int64_t(c) + f, end = h + (g - f);
        // When the span's own coverage varies, each pixel has to be composited anyway, so the run
        // is not split by mask value.
        if (state & kCoverageVaries) {
            emit(h, g - f, state | kVaryingPiece);
        } else if (it->second & (kColourVaries | kCoverageVaries)) {
            // p marks the start of columns not yet emitted, while i to j is a stretch of equal
            // coverage. Stretches of five or more columns get a piece of their own, shorter ones
            // stay in the per-pixel piece. With columns 3 to 9 equal in a run of 12, the pieces
            // are 0 to 3, 3 to 10 and 10 to 12.
            int64_t p = h;
            for (int64_t i = h; i < end;) {
                const float m = mask.coverage[i - c];
                int64_t j = i + 1;
                while (j < end && std::fabs(mask.coverage[j - c] - m) < kZero) ++j;
                if (j - i > 4) {
                    if (p < i) emit(p, i - p, state | kVaryingPiece);
                    if (!(m < kZero))
                        emit(i, j - i, CoverageState(state, m));
                    else if (mask.keepsHidden)
                        emit(i, j - i, state | kHiddenPiece);
                    p = j;
                }
                i = j;
            }
            if (p < end) emit(p, end - p, state | kVaryingPiece);
        } else {
            // The coverage is the same across this run, so its first column stands for all of it.
            // Near zero the run is dropped, unless a knockout group needs its shape.
            const float m = mask.coverage[h - c];
            if (!(m < kZero))
                emit(h, g - f, CoverageState(state, m));
            else if (mask.keepsHidden)
                emit(h, g - f, state | kHiddenPiece);
        }
    }
}

void EmitGroupSpans(SpanList& list, ObjectInfo* info, const Span& span, const SpanSweep& nested, int32_t xOffset,
                    uint32_t state) {
    const std::vector<SweepInterval>& intervals = nested.Intervals();
    const int64_t o = xOffset, x = span.x, w = span.count;
    size_t i = 0;
    while (i < intervals.size() && int64_t(intervals[i].x) + intervals[i].width < x - o) ++i;
    // The intervals are in ascending x, so the loop can stop at the first one past the span. An
    // interval at 5 of width 10, with an offset of 100 and a span starting at 108, gives x 108,
    // width 7.
    for (; i < intervals.size() && intervals[i].x < x + w - o; ++i) {
        const SweepInterval& I = intervals[i];
        const int64_t lo = std::max<int64_t>(I.x + o, x);
        const int64_t hi = std::min<int64_t>(int64_t(I.x) + I.width + o, x + w);
        if (hi - lo < 1) continue;
        EmitSpan(list, info, {static_cast<int32_t>(lo), static_cast<int32_t>(hi - lo)}, nullptr,
                 MergeSpanState(static_cast<uint32_t>(I.baseFlag), state));
    }
}

void AppendRun(RunList& list, const Span& interval, const SpanRecord* span, bool merge) {
    if (!list.empty()) {
        Run& last = list.back();
        const int64_t gap = int64_t(interval.x) - (int64_t(last.x) + last.width);
        // A gap of up to 15 columns is bridged for the same span to keep runs few. In an entry's
        // list the bridged columns are those where something above hides the span, and that paints
        // later because the keys ascend.
        if (last.span == span && gap <= (merge ? 15 : 0)) {
            last.width = static_cast<int32_t>(int64_t(interval.x) + interval.count - last.x);
            return;
        }
    }
    Run run;
    run.x = interval.x;
    run.width = interval.count;
    run.span = span;
    list.push_back(run);
}

SpanSweep::SpanSweep(const HighlightOptions& highlight, bool knockout)
    : fBase(new RunList()), fOptions(highlight), fKnockout(knockout) {
    fSpans.reserve(64);
    fPending.reserve(64);
    fIntervals.reserve(64);
}

void SpanSweep::ResetLine() {
    fSpans.clear();
    fPending.clear();
    fIntervals.clear();
    fEntries.clear();
    fActive.clear();
    fBase.reset(new RunList());
    if (fOptions.overprints || fOptions.transparencies || fOptions.traps) fHighlight.reset(new RunList());
}

// Cuts the line wherever a span starts or ends. With A from 0 to 10 and B from 4 to 6, Composite
// sees 0 to 4 with A, 4 to 6 with both and 6 to 10 with A again.
void SpanSweep::Sweep(const Span& range) {
    fPending.clear();
    for (SpanRecord& s : fSpans) fPending.push_back(&s);
    // Sorted by descending x so that the leftmost waiting span is at the back, where it can be
    // removed cheaply.
    std::sort(fPending.begin(), fPending.end(), [](const SpanRecord* a, const SpanRecord* b) { return a->x > b->x; });
    fActive.clear();
    fEnds.clear();
    fTraps = 0;
    if (fPending.empty()) return;
    const int64_t kMax = std::numeric_limits<int32_t>::max();
    const int64_t r0 = range.x, r1 = int64_t(range.x) + range.count;
    int64_t limit = kMax;
    int64_t position = fPending.back()->x;
    for (;;) {
        // Expire.
        while (!fEnds.empty() && fEnds.front().end <= position) {
            std::pop_heap(fEnds.begin(), fEnds.end());
            // The trap flag is read through the iterator, so this has to happen before the erase
            // that invalidates it.
            if (fEnds.back().at->span->state & kTrap) --fTraps;
            fActive.erase(fEnds.back().at);
            fEnds.pop_back();
        }
        if (!fEnds.empty()) limit = std::min(limit, fEnds.front().end);
        // Admit.
        if (fActive.empty()) position = fPending.empty() ? limit : fPending.back()->x;
        while (!fPending.empty() && fPending.back()->x == position) {
            SpanRecord* s = fPending.back();
            fPending.pop_back();
            const int64_t end = int64_t(s->x) + s->width;
            // A span of no width would pull limit down to position and end the sweep early. The
            // emit functions drop such spans before they reach the list.
            limit = std::min(limit, end);
            const auto at = fActive.insert({PaintOrderOf(s), fSequence++, s}).first;
            fEnds.push_back({end, at});
            std::push_heap(fEnds.begin(), fEnds.end());
            if (s->state & kTrap) ++fTraps;
        }
        if (!fPending.empty()) limit = std::min<int64_t>(limit, fPending.back()->x);
        if (!(position < limit)) break;
        if (!fActive.empty()) {
            // Clipping happens here rather than at admission, so a span that starts left of the
            // range is still active when the range begins.
            const int64_t lo = std::max(position, r0), hi = std::min(limit, r1);
            if (hi > lo) Composite({static_cast<int32_t>(lo), static_cast<int32_t>(hi - lo)});
        }
        position = limit;
        limit = kMax;
    }
    fActive.clear();
    fEnds.clear();
}

void SpanSweep::Composite(const Span& interval) {
    // The first visible span: the topmost that hides what lies below it.
    auto first = fActive.end();
    bool hidden = false;
    for (auto it = fActive.end(); it != fActive.begin();) {
        --it;
        // A span hides what is below it when it touches all separations and is not partly
        // transparent. That is why per-pixel mask pieces carry kPartlyTransparent.
        if (!(it->span->state & (kSeparationsUntouched | kPartlyTransparent))) {
            first = it;
            hidden = true;
            break;
        }
    }
    if (!hidden) first = fActive.begin();
    int32_t baseFlag = 0;
    // The base gets a run where nothing opaque covers it, and in a knockout group in any case. The
    // flag goes into the interval, from which EmitGroupSpans merges it into the group's state.
    if (fKnockout || !hidden) {
        AppendRun(*fBase, interval, nullptr, true);
        baseFlag = 8;
    }
    int64_t visibleTraps = 0;
    for (auto it = first; it != fActive.end(); ++it) {
        SpanRecord* s = it->span;
        if (s->state & kTrap) ++visibleTraps;
        SpanEntryKey key;
        key.paintOrder = it->order;
        key.objectInfo = s->objectInfo;
        key.tag = s->tag;
        AppendRun(fEntries[key], interval, s, true);
    }
    if (fHighlight) {
        // fTraps counts the active traps, hidden ones included. If 2 are active and 1 is visible,
        // one lies buried and the interval is highlighted.
        bool hit = fOptions.traps && fTraps > visibleTraps;
        for (auto it = first; it != fActive.end() && !hit; ++it) {
            const uint32_t st = it->span->state;
            // An overprint on the lowest visible span does not count, as no visible span lies
            // beneath it.
            hit = (fOptions.overprints && (st & kSeparationsUntouched) && it != first) ||
                  (fOptions.transparencies && (st & kPartlyTransparent)) || (fOptions.traps && (st & kTrap));
        }
        // No gaps are bridged here, so the highlight does not spread over columns without a hit.
        if (hit) AppendRun(*fHighlight, interval, nullptr, false);
    }
    SweepInterval record;
    record.x = interval.x;
    record.width = interval.count;
    record.baseFlag = baseFlag;
    fIntervals.push_back(record);
}

}  // namespace KvelSc
