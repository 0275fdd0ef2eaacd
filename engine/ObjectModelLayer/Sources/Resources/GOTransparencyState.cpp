/*
 * Keeps the ExtGState settings and copies them for a clone strategy. Rendering intents and blend
 * modes are stored as 16-bit positions in two process-wide name tables, which setters extend and
 * getters read back. A copy takes over these positions and the plain numbers directly, whereas the
 * soft mask, the functions and the halftone depend on the strategy. The soft mask and its matrix
 * are set and dropped together.
 */
#include "GOTransparencyState.h"

#include <map>
#include <vector>

#include "GADeepCloneStrategy.h"
#include "GOCloneStrategy.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOSimpleException.h"
#include "GOFunction.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"

namespace {

// A process-wide table of rendering-intent or blend-mode names: a state
// keeps the position of a name, and the table only grows. Positions are
// 16-bit, so a table that would outgrow them refuses the name.
struct GOTSNameTable {
    // Both members describe the same names: names[positions[n]] is n, so they must grow together
    // and entries must never be moved.
    std::vector<GBuffer> names;
    std::map<GBuffer, int16_t> positions;
};

// One limit serves both tables. Lowering it removes no names; it only refuses new ones.
int32_t& GOTSNameLimit() {
    static int32_t limit = GOTransparencyState::kMaxNames;
    return limit;
}

GOTSNameTable& GOTSIntentNames() {
    static GOTSNameTable table;
    return table;
}

GOTSNameTable& GOTSBlendNames() {
    static GOTSNameTable table;
    return table;
}

// Returns the position of a name, adding the name when it is new. A known name is found before the
// limit is tested, so it still works when the table is full.
int16_t GOTSIndexOf(GOTSNameTable& table, const GBuffer& name) {
    auto found = table.positions.find(name);
    if (found != table.positions.end()) return found->second;
    if (table.names.size() >= static_cast<size_t>(GOTSNameLimit()))
        throw GOSimpleException(GOTransparencyState::kTooManyNamesMessage);
    // The cast cannot overflow: with the limit at most 32768, the last position given out is
    // 32767, the largest int16_t.
    const int16_t index = static_cast<int16_t>(table.names.size());
    table.names.push_back(name);
    table.positions.emplace(name, index);
    return index;
}

// Any position outside the table, such as the -1 of an unset rendering intent, gives the empty
// name.
GBuffer GOTSNameAt(const GOTSNameTable& table, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < table.names.size() ? table.names[static_cast<size_t>(index)]
                                                                         : GBuffer();
}

// The soft mask a copy of a state holds: copies that keep every PDF object
// share it; copies into other objects or documents take the strategy's copy.
GOSoftMaskDict* GOTSCloneSoftMask(GOSoftMaskDict* mask, GOCloneStrategy& strategy) {
    // The replacing strategy is asked first because it has its own way to copy masks. Without a
    // PDF strategy the PDF objects stay the same, so the mask itself is shared.
    if (!mask) return nullptr;
    if (GOCloneStrategyReplaceRes* replace = dynamic_cast<GOCloneStrategyReplaceRes*>(&strategy))
        return replace->CloneSoftMask(mask);
    if (!strategy.GetPDFStrategy()) return mask;
    return mask->Clone(strategy);
}

GOFunction* GOTSCloneFunction(const GSharedObject<GOFunction>& function, GOCloneStrategy& strategy) {
    return function ? function->Clone(strategy) : nullptr;
}

}  // namespace

GOTransparencyState::GOTransparencyState() {
    // A new state starts with one blend mode, so GetBlendMode has an answer before anything is
    // set.
    fBlendModes.Append(GOTSIndexOf(GOTSBlendNames(), GBuffer("Compatible")));
}

GOTransparencyState::GOTransparencyState(const GOTransparencyState& other, GOCloneStrategy& strategy)
    : GRefCount(),
      fFlags(other.fFlags),
      fRenderingIntent(other.fRenderingIntent),
      fBlendModes(other.fBlendModes),
      fFillAlpha(other.fFillAlpha),
      fStrokeAlpha(other.fStrokeAlpha),
      fSmoothness(other.fSmoothness),
      fAlphaIsShape(other.fAlphaIsShape),
      fTextKnockout(other.fTextKnockout),
      fSoftMask(GOTSCloneSoftMask(other.fSoftMask.Get(), strategy)),
      fSoftMaskNone(other.fSoftMaskNone),
      fSoftMaskMatrix(other.fSoftMaskMatrix ? new GMatrixBase<double>(*other.fSoftMaskMatrix) : nullptr),
      fBlackGeneration(GOTSCloneFunction(other.fBlackGeneration, strategy)),
      fUndercolorRemoval(GOTSCloneFunction(other.fUndercolorRemoval, strategy)),
      fHalftone(other.fHalftone),
      fHalftonePhaseX(other.fHalftonePhaseX),
      fHalftonePhaseY(other.fHalftonePhaseY) {
    // The array cannot be copied in the initializer list, as each function has to pass through the
    // strategy. Empty slots stay empty.
    for (int i = 0; i < 4; ++i) fTransfers[i] = GOTSCloneFunction(other.fTransfers[i], strategy);
    // The halftone goes along into another document only with a deep copy.
    GACloneStrategy* pdf = strategy.GetPDFStrategy();
    // fHalftone already holds the source's object here. Without a deep copy, the new state goes on
    // referring to that same object.
    if (pdf && fHalftone.IsValid() && fHalftone.GetType() != kGANull && dynamic_cast<GADeepCloneStrategy*>(pdf))
        fHalftone.Clone(*pdf, strategy.GetTargetDocument());
}

GOTransparencyState::~GOTransparencyState() = default;

int32_t GOTransparencyState::SetNameLimit(int32_t limit) {
    const int32_t previous = GOTSNameLimit();
    // Clamps to 1..kMaxNames: 0 becomes 1 and 40000 becomes 32768. The upper bound keeps positions
    // within 16 bits.
    GOTSNameLimit() = limit < 1 ? 1 : (limit > kMaxNames ? kMaxNames : limit);
    return previous;
}

int32_t GOTransparencyState::GetBlendModeNameCount() { return static_cast<int32_t>(GOTSBlendNames().names.size()); }

GOTransparencyState* GOTransparencyState::Clone(GOCloneStrategy& strategy) const {
    return new GOTransparencyState(*this, strategy);
}

void GOTransparencyState::SetRenderingIntent(const GBuffer& name) {
    fRenderingIntent = GOTSIndexOf(GOTSIntentNames(), name);
}

GBuffer GOTransparencyState::GetRenderingIntent() const { return GOTSNameAt(GOTSIntentNames(), fRenderingIntent); }

void GOTransparencyState::SetBlendMode(const GBuffer& name) {
    // Looked up before the list is emptied, so a refused name throws while the old modes are still
    // in place.
    const int16_t index = GOTSIndexOf(GOTSBlendNames(), name);
    fBlendModes.RemoveAll();
    fBlendModes.Append(index);
}

void GOTransparencyState::SetBlendModes(const GTable<GBuffer>& names) {
    // Built aside and assigned at the end, so an exception for a later name leaves the current
    // list unchanged. Names added before the exception stay in the table.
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

void GOTransparencyState::SetSoftMask(GOSoftMaskDict* mask, const GMatrixBase<double>& matrix) {
    // Setting any mask, even null, ends the explicit "None" state. A null mask thus means that
    // nothing is set, which differs from ClearSoftMask.
    fSoftMaskNone = false;
    fSoftMask = mask;
    if (mask)
        fSoftMaskMatrix.reset(new GMatrixBase<double>(matrix));
    else
        fSoftMaskMatrix.reset();
}

void GOTransparencyState::SetSoftMask(GOSoftMaskDict* mask, const GOGraphicsState& state) {
    SetSoftMask(mask, state.GetMatrix());
    // The mask also records the state it was set under, beyond the matrix kept here.
    if (mask) mask->CaptureGraphicsState(state);
}

void GOTransparencyState::SetSoftMaskMatrix(const GMatrixBase<double>& matrix) {
    // Without a mask the call does nothing, which keeps the rule that a matrix exists only beside
    // a mask.
    if (fSoftMask && fSoftMaskMatrix) *fSoftMaskMatrix = matrix;
}

GMatrixBase<double> GOTransparencyState::GetSoftMaskMatrix() const {
    return fSoftMaskMatrix ? *fSoftMaskMatrix : GMatrixBase<double>();
}

void GOTransparencyState::ClearSoftMask() {
    // The flag tells an explicit "None" apart from a state whose soft mask was never set;
    // GetSoftMask returns null for both.
    fSoftMaskNone = true;
    fSoftMask = nullptr;
    fSoftMaskMatrix.reset();
}

void GOTransparencyState::SetTransfer(GOFunction* function) {
    fTransfers[0] = function;
    // Clearing the other three makes HasComponentTransfers false, so GetTransfers then gives a
    // single entry.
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
        // With 2 or 3 functions, or more than 4, the present ones are kept.
        default:
            break;
    }
}

void GOTransparencyState::GetTransfers(GTable<GOFunction*>& out) const {
    out.RemoveAll();
    // With only slot 2 set, the result has four entries, three of them null. With only slot 0 set
    // it has one, and with none set it is empty.
    if (!fTransfers[0] && !HasComponentTransfers()) return;
    out.Append(fTransfers[0].Get());
    if (HasComponentTransfers())
        for (int i = 1; i < 4; ++i) out.Append(fTransfers[i].Get());
}

void GOTransparencyState::SetHalftone(const GAObject& halftone) {
    // The null object is stored as an empty handle, so that "no halftone" has one form and IsValid
    // alone tells it.
    if (!halftone.IsValid() || halftone.GetType() == kGANull)
        fHalftone = GAObject(static_cast<GAObjectImp*>(nullptr));
    else
        fHalftone = halftone;
}

bool GOTransparencyState::IsDeviceHalftone(const GAObject& halftone) {
    return !halftone.IsValid() || halftone.GetType() == kGANull || halftone.GetType() == kGAName;
}
