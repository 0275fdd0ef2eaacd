/*
 * Keeps the stroke parameters and one byte of painting flags, with a dash array that exists only
 * while the line is dashed. The setters change the object in place without looking at its holders,
 * so a holder that shares it must clone it first. Path filling takes two flag bits, which
 * SetFillRule keeps from being set together.
 */
#include "GOLineState.h"

GOLineState::GOLineState()
    : fLineWidth(1.0),
      fLineCap(kButtCap),
      fLineJoin(kMiterJoin),
      fDashArray(nullptr),
      fDashPhase(0.0),
      fMiterLimit(10.0),
      fFlatness(1.0),
      fStrokeAdjustment(kAdjustNotSet),
      fPaintFlags(kTextFill) {}

GOLineState::GOLineState(const GOLineState& other)
    : GRefCount(other),
      GFastAllocatable(other),
      fLineWidth(other.fLineWidth),
      fLineCap(other.fLineCap),
      fLineJoin(other.fLineJoin),
      fDashArray(other.fDashArray ? new GTable<double>(*other.fDashArray) : nullptr),
      fDashPhase(other.fDashPhase),
      fMiterLimit(other.fMiterLimit),
      fFlatness(other.fFlatness),
      fStrokeAdjustment(other.fStrokeAdjustment),
      fPaintFlags(other.fPaintFlags) {}

GOLineState::~GOLineState() { delete fDashArray; }

GOLineState* GOLineState::Clone(GOCloneStrategy& /*strategy*/) const { return new GOLineState(*this); }

bool GOLineState::IsTextStroked() const { return (fPaintFlags & kTextStroke) != 0; }

bool GOLineState::IsTextFilled() const { return (fPaintFlags & kTextFill) != 0; }

int32_t GOLineState::GetTextFill() const { return (fPaintFlags & kTextFill) != 0 ? 1 : 0; }

bool GOLineState::IsStroked() const { return (fPaintFlags & kStroke) != 0; }

bool GOLineState::IsFilled() const { return (fPaintFlags & (kFillEvenOdd | kFillNonZero)) != 0; }

int32_t GOLineState::GetFillRule() const {
    if (fPaintFlags & kFillEvenOdd) return kEvenOdd;
    if (fPaintFlags & kFillNonZero) return kNonZero;
    return kNoFill;
}

void GOLineState::SetTextStroke(bool stroke) { SetFlag(kTextStroke, stroke); }

void GOLineState::SetTextFill(int32_t fill) {
    // 1 and 2 set the same bit, so GetTextFill gives 1 after either.
    if (fill == 0 || fill == 1 || fill == 2) SetFlag(kTextFill, fill != 0);
}

void GOLineState::SetStroke(bool stroke) { SetFlag(kStroke, stroke); }

void GOLineState::SetFillRule(int32_t rule) {
    switch (rule) {
        case kNoFill:
            SetFlag(kFillEvenOdd | kFillNonZero, false);
            break;
        case kEvenOdd:
            SetFlag(kFillNonZero, false);
            SetFlag(kFillEvenOdd, true);
            break;
        case kNonZero:
            // GetFillRule tests the even-odd bit first, so a bit left over here would hide the
            // nonzero rule.
            SetFlag(kFillEvenOdd, false);
            SetFlag(kFillNonZero, true);
            break;
        default:
            break;
    }
}

void GOLineState::SetDash(const GTable<double>& array, double phase) {
    fDashPhase = phase;
    if (array.IsEmpty()) {
        delete fDashArray;
        fDashArray = nullptr;
        return;
    }
    // GetDashArray hands out a reference to the stored table, so a caller may pass that table
    // back; then only the phase changes.
    if (&array == fDashArray) return;
    if (fDashArray == nullptr) {
        fDashArray = new GTable<double>(array);
    } else {
        *fDashArray = array;
    }
}

const GTable<double>& GOLineState::GetDashArray() const {
    static const GTable<double> kSolid;
    return fDashArray ? *fDashArray : kSolid;
}

void GOLineState::SetFlag(uint8_t flag, bool on) {
    if (on) {
        fPaintFlags = static_cast<uint8_t>(fPaintFlags | flag);
    } else {
        // The mask may hold two bits: flags 20 with mask 6 leave 16, so the text fill survives
        // when both path fill bits go.
        fPaintFlags = static_cast<uint8_t>(fPaintFlags & ~flag);
    }
}
