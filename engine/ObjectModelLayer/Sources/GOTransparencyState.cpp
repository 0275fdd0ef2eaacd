/*
 * Holds the transparency and rendering settings of a graphics state. Intent and blend-mode names
 * become 16-bit positions in two process-wide tables on the way in and names again on the way out,
 * so copying a state copies only numbers for them. A soft mask is kept with its own matrix, and
 * four transfer slots hold either one function for all components or one for each. Clone shares
 * masks and functions but gives the copy its own mask matrix.
 */
#include "GOTransparencyState.h"

#include <vector>

#include "GOCloneStrategy.h"
#include "GOFunction.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"

namespace {

// The process-wide tables of rendering-intent and blend-mode names: a
// state keeps the position of a name, and the tables only grow.
std::vector<GBuffer>& GOTSIntentNames() {
    // Built on first use, so a state made during static initialisation finds it ready.
    static std::vector<GBuffer> names;
    return names;
}

std::vector<GBuffer>& GOTSBlendNames() {
    static std::vector<GBuffer> names;
    return names;
}

// Adds a name it doesn't find, so a lookup can grow the table: with Compatible and Multiply
// stored, Multiply gives 1 and Screen is added as 2.
int16_t GOTSIndexOf(std::vector<GBuffer>& names, const GBuffer& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int16_t>(i);
    names.push_back(name);
    return static_cast<int16_t>(names.size() - 1);
}

// A negative index or one past the end gives an empty buffer.
GBuffer GOTSNameAt(const std::vector<GBuffer>& names, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : GBuffer();
}

}  // namespace

GOTransparencyState::GOTransparencyState() {
    // A new state has one blend mode from the start, so GetBlendMode has a name to give before any
    // is set.
    fBlendModes.Append(GOTSIndexOf(GOTSBlendNames(), GBuffer("Compatible")));
}

// The copy starts its own reference count. Its mask matrix is a separate object, so
// SetSoftMaskMatrix on one state leaves the other alone.
GOTransparencyState::GOTransparencyState(const GOTransparencyState& other, GOCloneStrategy&)
    : GRefCount(),
      fFlags(other.fFlags),
      fRenderingIntent(other.fRenderingIntent),
      fBlendModes(other.fBlendModes),
      fFillAlpha(other.fFillAlpha),
      fStrokeAlpha(other.fStrokeAlpha),
      fSmoothness(other.fSmoothness),
      fAlphaIsShape(other.fAlphaIsShape),
      fTextKnockout(other.fTextKnockout),
      // Soft masks and functions are shared until they can be copied for
      // another document.
      fSoftMask(other.fSoftMask),
      fSoftMaskNone(other.fSoftMaskNone),
      fSoftMaskMatrix(other.fSoftMaskMatrix ? new GMatrixBase<double>(*other.fSoftMaskMatrix) : nullptr),
      fBlackGeneration(other.fBlackGeneration),
      fUndercolorRemoval(other.fUndercolorRemoval),
      fHalftone(other.fHalftone),
      fHalftonePhaseX(other.fHalftonePhaseX),
      fHalftonePhaseY(other.fHalftonePhaseY) {
    for (int i = 0; i < 4; ++i) fTransfers[i] = other.fTransfers[i];
}

GOTransparencyState::~GOTransparencyState() = default;

GOTransparencyState* GOTransparencyState::Clone(GOCloneStrategy& strategy) const {
    return new GOTransparencyState(*this, strategy);
}

void GOTransparencyState::SetRenderingIntent(const GBuffer& name) {
    fRenderingIntent = GOTSIndexOf(GOTSIntentNames(), name);
}

GBuffer GOTransparencyState::GetRenderingIntent() const { return GOTSNameAt(GOTSIntentNames(), fRenderingIntent); }

void GOTransparencyState::SetBlendMode(const GBuffer& name) {
    const int16_t index = GOTSIndexOf(GOTSBlendNames(), name);
    fBlendModes.RemoveAll();
    fBlendModes.Append(index);
}

// Replaces the whole list. An empty input leaves no modes, and GetBlendMode then gives an empty
// name.
void GOTransparencyState::SetBlendModes(const GTable<GBuffer>& names) {
    GTable<int16_t> indices;
    for (int32_t i = 0; i < names.Count(); ++i) indices.Append(GOTSIndexOf(GOTSBlendNames(), names[i]));
    fBlendModes = indices;
}

GBuffer GOTransparencyState::GetBlendMode() const {
    return fBlendModes.Count() > 0 ? GOTSNameAt(GOTSBlendNames(), fBlendModes[0]) : GBuffer();
}

void GOTransparencyState::GetBlendModes(GTable<GBuffer>& out) const {
    out.RemoveAll();
    for (int32_t i = 0; i < fBlendModes.Count(); ++i) out.Append(GOTSNameAt(GOTSBlendNames(), fBlendModes[i]));
}

// Mask and matrix are set and dropped together. A null mask is not the same as ClearSoftMask: both
// drop the mask, but fSoftMaskNone ends false here and true there.
void GOTransparencyState::SetSoftMask(GOSoftMaskDict* mask, const GMatrixBase<double>& matrix) {
    fSoftMaskNone = false;
    fSoftMask = mask;
    if (mask)
        fSoftMaskMatrix.reset(new GMatrixBase<double>(matrix));
    else
        fSoftMaskMatrix.reset();
}

void GOTransparencyState::SetSoftMask(GOSoftMaskDict* mask, const GOGraphicsState& state) {
    SetSoftMask(mask, state.GetMatrix());
}

// Ignored when no mask is set, so that a matrix never stands without its mask.
void GOTransparencyState::SetSoftMaskMatrix(const GMatrixBase<double>& matrix) {
    if (fSoftMask && fSoftMaskMatrix) *fSoftMaskMatrix = matrix;
}

GMatrixBase<double> GOTransparencyState::GetSoftMaskMatrix() const {
    return fSoftMaskMatrix ? *fSoftMaskMatrix : GMatrixBase<double>();
}

void GOTransparencyState::ClearSoftMask() {
    fSoftMaskNone = true;
    fSoftMask = nullptr;
    fSoftMaskMatrix.reset();
}

void GOTransparencyState::SetTransfer(GOFunction* function) {
    fTransfers[0] = function;
    // Emptied so that no component function from an earlier SetTransfers stays behind.
    for (int i = 1; i < 4; ++i) fTransfers[i] = nullptr;
}

void GOTransparencyState::SetTransfers(const GTable<GOFunction*>& functions) {
    switch (functions.Count()) {
        case 0:
            for (auto& transfer : fTransfers) transfer = nullptr;
            break;
        case 1:
            SetTransfer(functions[0]);
            break;
        case 4:
            for (int i = 0; i < 4; ++i) fTransfers[i] = functions[i];
            break;
        // Any other count, such as 2 or 3, leaves the old transfers in place.
        default:
            break;
    }
}

void GOTransparencyState::GetTransfers(GTable<GOFunction*>& out) const {
    out.RemoveAll();
    // The list gets 0, 1 or 4 entries, the counts SetTransfers accepts, so it can be set again as
    // it is. In the four-entry form an empty slot is kept as a null to hold its position.
    if (!fTransfers[0] && !HasComponentTransfers()) return;
    out.Append(fTransfers[0].Get());
    if (HasComponentTransfers())
        for (int i = 1; i < 4; ++i) out.Append(fTransfers[i].Get());
}

void GOTransparencyState::SetHalftone(const GAObject& halftone) {
    // A name, such as Default, or a null is stored as an empty object, so only a real halftone
    // object is kept.
    if (!halftone.IsValid() || halftone.GetType() == kGAName || halftone.GetType() == kGANull)
        fHalftone = GAObject(static_cast<GAObjectImp*>(nullptr));
    else
        fHalftone = halftone;
}
