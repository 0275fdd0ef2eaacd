#pragma once
// A trap span: the consecutive places of a boundary that trap the same
// way, whose band the shape builder draws; its nodes, the tests of the
// decisions that may share one band, shortness, and the caps of the band
// with their round end dots.
#include <cstdint>

#include "OffsetEngine.h"
#include "TAction.h"
#include "TCollapsion.h"
#include "TContourEngine.h"
#include "TIntSegment.h"

namespace Trapper {

class TRuleTable;

// What the span operations ask about: the database, the rules that decide
// the pairs and the run's parameters.
struct TSpanContext {
    TDataBase& database;
    TRuleTable& rules;
    const TEngineParameters& parameters;
};

struct TSpanNode {
    TCollapsion place;
    TAction action;
    TSpanNode* next = nullptr;
    TSpanNode* previous = nullptr;
};

// Decision terms of a span.
bool MakesTrap(const TAction& a);
// The effective direction is 3 or 4, or 2 for side 1 and 1 for side 0.
bool TrapsOnSide(const TAction& a, int32_t side, const TEngineParameters& p);
bool IsCentred(const TAction& a, const TEngineParameters& p);

// Whether two decisions can share one band: the strict form compares the
// reverse kind too, the grouping form does not.
bool CompatibleStrict(const TAction& l, const TAction& r);
bool CompatibleForGrouping(const TAction& l, const TAction& r);
// The merge form where a third fill meets the trap between a and b and
// c: both trap on side 1 and are strictly compatible, and the merge mode
// allows it when b and c differ.
bool CompatibleToMerge(const TAction& l, const TAction& r, TFillRef a, TFillRef b, TFillRef c,
                       const TSpanContext& context);
// The decision for the two fills across the place; true when it traps on
// the side with a reach above 0.
bool TrapsAt(const TCollapsion& place, TFillRef first, TFillRef second, int32_t side, TAction& out,
             const TSpanContext& context);
// For builder modes 0 to 4: the same fill when the database lets it
// merge with itself, else a fill matching the other's pattern with ink on
// both; other modes never.
bool FillsCompatible(TFillRef a, TFillRef b, int32_t mode, const TSpanContext& context);

// The first point of the run from the chosen end and the step to the
// first point after it that differs; false when all points coincide.
bool EndDirection(const TBoundary& run, bool fromLastEnd, ADT::TIntSegment& out);

class TCollapsionSpan {
public:
    TCollapsionSpan() = default;
    TCollapsionSpan(const TCollapsionSpan&) = delete;
    TCollapsionSpan& operator=(const TCollapsionSpan&) = delete;
    ~TCollapsionSpan() { Destroy(); }

    TSpanNode* Append(const TCollapsion& place, const TAction& action);
    TSpanNode* Prepend(const TCollapsion& place, const TAction& action);
    // Deletes both extensions and fixes the span.
    void DropExtensions();
    // Deletes the first (last) node.
    void RemoveFirst();
    void RemoveLast();
    void Destroy();
    // The start extension, the nodes in order, the end extension.
    class TCursor {
    public:
        explicit TCursor(const TCollapsionSpan& span);
        TSpanNode* Next();

    private:
        const TCollapsionSpan& fSpan;
        int32_t fStage = 0;
        TSpanNode* fNode = nullptr;
    };

    // Where the span's boundary starts or ends; false for a span without
    // a boundary there.
    bool EndPoint(bool atEnd, ADT::TIntPoint& out) const;
    // The direction at the start (end) when that node's end style is cut
    // along the boundary (3) and the span has no extension there.
    bool StartDirection(ADT::TIntPoint& out, const TEngineParameters& p) const;
    bool EndDirectionOf(ADT::TIntPoint& out, const TEngineParameters& p) const;

    TSpanNode* First() const { return fFirst; }
    TSpanNode* Last() const { return fLast; }
    TSpanNode* StartExtension() const { return fStartExtension; }
    TSpanNode* EndExtension() const { return fEndExtension; }
    void SetStartExtension(TSpanNode* node);
    void SetEndExtension(TSpanNode* node);
    bool IsFixed() const { return fFixed; }
    void SetFixed(bool on) { fFixed = on; }

private:
    TSpanNode* fFirst = nullptr;
    TSpanNode* fLast = nullptr;
    TSpanNode* fStartExtension = nullptr;
    TSpanNode* fEndExtension = nullptr;
    bool fFixed = false;
};

// Whether the span is to be discarded: not fixed, and its boundaries no
// longer than the short-trap factor times its widest reach (halved for
// centred traps) unless a boundary beyond an end continues it.
bool ShortSpan(const TCollapsionSpan& span, const TSpanContext& context);
// Carries a span whose end is cut along the boundary around the corner
// into the one further boundary of its receiving region that traps the
// same way, at each end; no extension where the vertex holds more than one
// trapping boundary, where the continuation traps otherwise, or where an
// extension would turn back into the span's own regions. A fixed span is
// left alone.
void ExtendEnds(TCollapsionSpan& span, const TSpanContext& context);
// The caps of the span's band: round ends as dots of radius r drawn into
// the contour engine (round caps when r <= 0), ends cut along the
// boundary where the direction is known, else butt.
void SetCaps(const TCollapsionSpan& span, Offset::TEngine& offset, double r, ADT::TVectorContourEngine& contour,
             const TSpanContext& context);
// A polygon of n = ceil(π / acos(1 − 0.5 / r)) sides (at least 4, at most
// Offset::TEngine::kMaxArcSteps) around (x, y), left open; a radius that
// is not finite throws TAccessException.
void RoundDot(int32_t x, int32_t y, double r, ADT::TVectorContourEngine& contour);

}  // namespace Trapper
