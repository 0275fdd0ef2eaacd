/*
 * Copies the pen and painting state and keeps its flag bits and its owned dash table consistent. A
 * null table stands for a solid line, and a table that exists is never empty.
 */
#include "GOLineState.h"

// The copy starts with a fresh reference count and its own dash table, since each destructor
// deletes its table.
GOLineState::GOLineState(const GOLineState& other)
    : GRefCount(),
      fLineWidth(other.fLineWidth),
      fLineCap(other.fLineCap),
      fLineJoin(other.fLineJoin),
      fDash(other.fDash ? new GTable<double>(*other.fDash) : nullptr),
      fDashPhase(other.fDashPhase),
      fMiterLimit(other.fMiterLimit),
      fFlatness(other.fFlatness),
      fStrokeAdjustment(other.fStrokeAdjustment),
      fFlags(other.fFlags) {}

GOLineState::~GOLineState() { delete fDash; }

GOLineState* GOLineState::Clone(GOCloneStrategy&) const { return new GOLineState(*this); }

int32_t GOLineState::GetFillRule() const {
    if (fFlags & kFillEvenOdd) return 1;
    if (fFlags & kFillNonZero) return 2;
    return 0;
}

void GOLineState::SetTextStroke(bool stroke) {
    fFlags = stroke ? static_cast<uint8_t>(fFlags | kTextStroke) : static_cast<uint8_t>(fFlags & ~kTextStroke);
}

void GOLineState::SetTextFill(int32_t fill) {
    if (fill == 0)
        fFlags = static_cast<uint8_t>(fFlags & ~kTextFill);
    else if (fill == 1 || fill == 2)
        fFlags = static_cast<uint8_t>(fFlags | kTextFill);
}

void GOLineState::SetStroke(bool stroke) {
    fFlags = stroke ? static_cast<uint8_t>(fFlags | kStroke) : static_cast<uint8_t>(fFlags & ~kStroke);
}

void GOLineState::SetFillRule(int32_t rule) {
    if (rule < 0 || rule > 2) return;
    // Both bits go first, so at most one rule is set: flags 18 with rule 2 become 16, then 20.
    fFlags = static_cast<uint8_t>(fFlags & ~(kFillEvenOdd | kFillNonZero));
    if (rule == 1) fFlags = static_cast<uint8_t>(fFlags | kFillEvenOdd);
    if (rule == 2) fFlags = static_cast<uint8_t>(fFlags | kFillNonZero);
}

void GOLineState::SetDash(const GTable<double>& array, double phase) {
    fDashPhase = phase;
    // Deleting the table ends the life of references that GetDashArray gave out earlier.
    if (array.Count() == 0) {
        delete fDash;
        fDash = nullptr;
        return;
    }
    // Without this, passing the state's own array would empty it before the copy.
    if (fDash == &array) return;
    if (!fDash) {
        fDash = new GTable<double>(array);
        return;
    }
    fDash->RemoveAll();
    for (int32_t i = 0; i < array.Count(); ++i) fDash->Append(array[i]);
}

const GTable<double>& GOLineState::GetDashArray() const {
    static const GTable<double> solid;
    return fDash ? *fDash : solid;
}
