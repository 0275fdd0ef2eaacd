#pragma once
// How paths and text are painted: the pen of the graphics state (width,
// cap, join, dash, miter limit, flatness, stroke adjustment) and the
// painting mode of the last path-painting operator and text rendering mode.
// Shared by the states and elements made under it, copied before a change.
#include <cstdint>

#include "GAllocator.h"
#include "GRefCount.h"
#include "GTable.h"

class GOCloneStrategy;

class GOLineState : public GRefCount, public GFastAllocatable {
public:
    // Painting flags.
    enum : uint8_t { kStroke = 1, kFillEvenOdd = 2, kFillNonZero = 4, kTextStroke = 8, kTextFill = 16 };

    GOLineState() = default;
    GOLineState(const GOLineState& other);
    GOLineState& operator=(const GOLineState&) = delete;
    ~GOLineState() override;

    virtual GOLineState* Clone(GOCloneStrategy& strategy) const;
    virtual bool IsTextStroked() const { return (fFlags & kTextStroke) != 0; }
    virtual bool IsTextFilled() const { return (fFlags & kTextFill) != 0; }
    virtual int32_t GetTextFill() const { return IsTextFilled() ? 1 : 0; }
    virtual bool IsStroked() const { return (fFlags & kStroke) != 0; }
    virtual bool IsFilled() const { return (fFlags & (kFillEvenOdd | kFillNonZero)) != 0; }
    // 1 even-odd, 2 nonzero winding, 0 not filled.
    virtual int32_t GetFillRule() const;
    virtual void SetTextStroke(bool stroke);
    // 0 clears, 1 and 2 set; other values change nothing.
    virtual void SetTextFill(int32_t fill);
    virtual void SetStroke(bool stroke);
    // 0, 1 or 2; other values change nothing.
    virtual void SetFillRule(int32_t rule);

    double GetLineWidth() const { return fLineWidth; }
    void SetLineWidth(double width) { fLineWidth = width; }
    int32_t GetLineCap() const { return fLineCap; }
    void SetLineCap(int32_t cap) { fLineCap = cap; }
    int32_t GetLineJoin() const { return fLineJoin; }
    void SetLineJoin(int32_t join) { fLineJoin = join; }
    double GetMiterLimit() const { return fMiterLimit; }
    void SetMiterLimit(double limit) { fMiterLimit = limit; }
    double GetFlatness() const { return fFlatness; }
    void SetFlatness(double flatness) { fFlatness = flatness; }
    // 0 off, 1 not set, 2 on.
    int32_t GetStrokeAdjustment() const { return fStrokeAdjustment; }
    void SetStrokeAdjustment(int32_t adjustment) { fStrokeAdjustment = adjustment; }
    uint8_t GetPaintingFlags() const { return fFlags; }

    // An empty array makes the line solid; the phase is kept in every case.
    void SetDash(const GTable<double>& array, double phase);
    // The dash array; a shared empty table for a solid line.
    const GTable<double>& GetDashArray() const;
    double GetDashPhase() const { return fDashPhase; }

private:
    double fLineWidth = 1.0;
    int32_t fLineCap = 0;
    int32_t fLineJoin = 0;
    GTable<double>* fDash = nullptr;  // owned; none for a solid line
    double fDashPhase = 0.0;
    double fMiterLimit = 10.0;
    double fFlatness = 1.0;
    int32_t fStrokeAdjustment = 1;
    uint8_t fFlags = kTextFill;
};
