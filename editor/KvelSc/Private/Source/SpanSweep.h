#pragma once
// Span emission and the sweep of one line's spans: which object shows where,
// in painting order, and where the background shows.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <boost/pool/pool_alloc.hpp>

#include "Composite.h"
#include "ConverterSettings.h"
#include "ObjectInfo.h"
#include "RunMap.h"
#include "SpanRecords.h"

namespace KvelSc {

using SpanList = std::vector<SpanRecord>;

struct SweepInterval {
    int32_t x = 0;
    int32_t width = 0;
    // 8 where the background shows.
    int32_t baseFlag = 0;
};

// Appends the span, cut by the object's soft mask on this line when it has one.
void EmitSpan(SpanList& list, ObjectInfo* info, const Span& span, const void* tag, uint32_t state);
// The part of the piece inside the whole span, when at least one pixel wide.
void EmitClippedSpan(SpanList& list, const Span& piece, const Span& whole, ObjectInfo* info, const void* tag,
                     uint32_t state);
// The span cut into pieces of equal mask coverage.
void EmitMaskedSpan(SpanList& list, ObjectInfo* info, const Span& span, const void* tag, uint32_t state,
                    const MaskLine& mask);
class SpanSweep;
// A group's span from the intervals of its nested converter's sweep; group
// pixel 0 is line pixel xOffset.
void EmitGroupSpans(SpanList& list, ObjectInfo* info, const Span& span, const SpanSweep& nested, int32_t xOffset,
                    uint32_t state);
// Stretches the last run over the interval when it shows the same span and
// the gap is at most 15 pixels (merge) or none.
void AppendRun(RunList& list, const Span& interval, const SpanRecord* span, bool merge);

class SpanSweep {
public:
    using EntryAllocator = boost::fast_pool_allocator<SpanEntry>;
    using Entries = std::map<SpanEntryKey, RunList, std::less<SpanEntryKey>, EntryAllocator>;

    SpanSweep(const HighlightOptions& highlight, bool knockout);
    SpanSweep(const SpanSweep&) = delete;
    SpanSweep& operator=(const SpanSweep&) = delete;

    void ResetLine();
    // Over the line's columns [x, x + width).
    void Sweep(const Span& range);

    SpanList& Spans() { return fSpans; }
    const SpanList& Spans() const { return fSpans; }
    const RunList& BaseRuns() const { return *fBase; }
    // Null unless overprints, transparencies or traps are highlighted.
    const RunList* HighlightRuns() const { return fHighlight.get(); }
    const Entries& GetEntries() const { return fEntries; }
    const std::vector<SweepInterval>& Intervals() const { return fIntervals; }
    bool Knockout() const { return fKnockout; }

private:
    void Composite(const Span& interval);

    SpanList fSpans;
    std::vector<SpanRecord*> fPending;
    std::vector<SweepInterval> fIntervals;
    Entries fEntries;
    std::unique_ptr<RunList> fBase;
    std::unique_ptr<RunList> fHighlight;
    HighlightOptions fOptions;
    bool fKnockout;
    // The spans covering the sweep's position, bottom to top: by paint
    // order, a later admitted span before earlier ones of equal order. The
    // heap finds the next end; both keep a line of many overlapping spans
    // at a logarithmic cost a span.
    struct ActiveKey {
        int32_t order;
        int64_t sequence;
        SpanRecord* span;
        bool operator<(const ActiveKey& o) const {
            if (order != o.order) return order < o.order;
            return sequence > o.sequence;
        }
    };
    using ActiveSet = std::set<ActiveKey, std::less<ActiveKey>, boost::fast_pool_allocator<ActiveKey>>;
    struct Ending {
        int64_t end;
        ActiveSet::iterator at;
        bool operator<(const Ending& o) const { return end > o.end; }
    };
    ActiveSet fActive;
    std::vector<Ending> fEnds;
    int64_t fSequence = 0;
    int64_t fTraps = 0;
};

}  // namespace KvelSc
