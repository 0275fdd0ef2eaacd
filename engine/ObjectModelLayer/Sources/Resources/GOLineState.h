#pragma once
// How a path or text is painted: the stroke parameters of the graphics state
// (width, cap, join, dash, miter limit, flatness, stroke adjustment) and the
// painting mode of the last path-painting operator and text rendering mode.
//
// One of the counted sub-states of a graphics state. Holders share it and
// copy it before changing it, so a state held by more than one is never
// changed; elements keep the state that was current when they were read.
#include <cstdint>

#include "GAllocator.h"
#include "GRefCount.h"
#include "GTable.h"

class GOCloneStrategy;

class GOLineState : public GRefCount, public GFastAllocatable {
public:
    // Bits of the painting flags.
    enum PaintFlag : uint8_t {
        kStroke = 1,        // the path is stroked
        kFillEvenOdd = 2,   // the path is filled with the even-odd rule
        kFillNonZero = 4,   // the path is filled with the nonzero winding rule
        kTextStroke = 8,    // text is stroked
        kTextFill = 16      // text is filled
    };
    // Fill rules as SetFillRule and GetFillRule code them.
    enum FillRule : int32_t { kNoFill = 0, kEvenOdd = 1, kNonZero = 2 };
    enum LineCap : int32_t { kButtCap = 0, kRoundCap = 1, kSquareCap = 2 };
    enum LineJoin : int32_t { kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2 };
    enum StrokeAdjustment : int32_t { kAdjustOff = 0, kAdjustNotSet = 1, kAdjustOn = 2 };

    // Width 1, butt caps, miter joins, a solid line, miter limit 10, flatness
    // 1, stroke adjustment not set; nothing stroked or filled but text filled.
    GOLineState();
    // All values, with a dash array of the copy's own.
    GOLineState(const GOLineState& other);
    GOLineState& operator=(const GOLineState&) = delete;
    ~GOLineState() override;

    // A new state with the same values; the strategy is not consulted.
    virtual GOLineState* Clone(GOCloneStrategy& strategy) const;
    virtual bool IsTextStroked() const;
    virtual bool IsTextFilled() const;
    // Text filling as 0 or 1.
    virtual int32_t GetTextFill() const;
    virtual bool IsStroked() const;
    virtual bool IsFilled() const;
    // kEvenOdd, kNonZero or kNoFill.
    virtual int32_t GetFillRule() const;
    virtual void SetTextStroke(bool stroke);
    // 0 turns text filling off, 1 and 2 turn it on; other values change nothing.
    virtual void SetTextFill(int32_t fill);
    virtual void SetStroke(bool stroke);
    // kNoFill, kEvenOdd or kNonZero; other values change nothing.
    virtual void SetFillRule(int32_t rule);

    // Values are stored as given: callers check caps and joins.
    void SetLineWidth(double width) { fLineWidth = width; }
    double GetLineWidth() const { return fLineWidth; }
    void SetLineCap(int32_t cap) { fLineCap = cap; }
    int32_t GetLineCap() const { return fLineCap; }
    void SetLineJoin(int32_t join) { fLineJoin = join; }
    int32_t GetLineJoin() const { return fLineJoin; }
    void SetMiterLimit(double limit) { fMiterLimit = limit; }
    double GetMiterLimit() const { return fMiterLimit; }
    void SetFlatness(double flatness) { fFlatness = flatness; }
    double GetFlatness() const { return fFlatness; }
    void SetStrokeAdjustment(int32_t adjustment) { fStrokeAdjustment = adjustment; }
    int32_t GetStrokeAdjustment() const { return fStrokeAdjustment; }

    // An empty array makes the line solid; the phase is kept either way.
    void SetDash(const GTable<double>& array, double phase);
    // The dash lengths; an empty table for a solid line.
    const GTable<double>& GetDashArray() const;
    double GetDashPhase() const { return fDashPhase; }

    // The PaintFlag bits together.
    uint8_t GetPaintFlags() const { return fPaintFlags; }

private:
    void SetFlag(uint8_t flag, bool on);

    double fLineWidth;
    int32_t fLineCap;
    int32_t fLineJoin;
    GTable<double>* fDashArray;  // owned; null for a solid line
    double fDashPhase;
    double fMiterLimit;
    double fFlatness;
    int32_t fStrokeAdjustment;
    uint8_t fPaintFlags;
};
