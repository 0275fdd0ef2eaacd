/*
 * Read loops over the subclass's Step, with fPending and fEnded carrying the state from one call
 * to the next.
 */
#include "GStepFilter.h"

GStepFilter::GStepFilter(GInStream& source, int32_t pieceSize)
    : GFilterInStream(source), fInput(pieceSize), fEnded(false) {}

GStepFilter::GStepFilter(GInStream* source, int32_t pieceSize)
    : GFilterInStream(source), fInput(pieceSize), fEnded(false) {}

int32_t GStepFilter::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return fEnded && fPending.IsEmpty() ? -1 : 0;
    out.Reserve(max);
    out.Append(fPending);
    while (out.Length() < max && !fEnded) Step(out);
    fPending.Clear();
    return KeepSurplus(out, max, fPending);
}

void GStepFilter::Rewind() {
    Source().Rewind();
    fPending.Clear();
    fEnded = false;
    // Bytes left in the old piece would otherwise come before the rewound source's first byte.
    fInput.Reset();
}
