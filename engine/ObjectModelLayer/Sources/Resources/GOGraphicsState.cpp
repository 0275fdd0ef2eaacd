/*
 * Holds a drawing state as an optional clip and five reference-counted sub-states: colour, text,
 * line, transparency and matrix. Copying a state only adds references, so many states can share
 * the same sub-states. A setter for a single value first makes its sub-state unique, cloning it
 * when it is shared, and then writes, which keeps the change out of the other states. Getters
 * forward to the sub-state without copying it. The clip may be null but the sub-states may not,
 * and the code dereferences them without a test.
 */
#include "GOGraphicsState.h"

#include "GAObject.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorState.h"
#include "GOFontResource.h"
#include "GOFunction.h"
#include "GOLineState.h"
#include "GOMarkedClipSequence.h"
#include "GOMatrixState.h"
#include "GOSoftMaskDict.h"
#include "GOTextClippingGroup.h"
#include "GOTextState.h"
#include "GOTransparencyState.h"

namespace {

// Holds `value` in `slot`: the new reference is taken before the old one goes.
template <class T>
void GOGSHold(T*& slot, T* value) {
    // The order matters when `value` is already in the slot with a count of 1: the count goes 1,
    // 2, 1, whereas releasing first would bring it to 0 while it is still needed.
    if (value) value->AddRef();
    T* old = slot;
    // The slot is changed before the old object is released, so it does not point at an object
    // that is being destroyed.
    slot = value;
    if (old) old->Release();
}

// Adds the reference that a member pointer owns and the destructor later gives back. Null passes
// through, which the clip relies on.
template <class T>
T* GOGSTake(T* value) {
    if (value) value->AddRef();
    return value;
}

// A copy of a shared sub-state made with the shallow strategy.
template <class T>
void GOGSMakeUnique(T*& slot) {
    // A count of 1 means this slot is the only holder, so the object can be written in place. With
    // two states sharing one colour state the count is 2: the state being changed gets a clone and
    // the other keeps the original, each then held once.
    if (!slot || slot->GetRefCount() <= 1) return;
    GOCloneStrategyShallow strategy;
    GOGSHold(slot, slot->Clone(strategy));
}

// Owned here as a plain pointer: made on first use or by CreateDefault, and freed by DeleteDefault
// or by the next CreateDefault.
GOGraphicsState* gGOGSDefault = nullptr;

}  // namespace

// A null clip stands for no clipping. Each new sub-state gets its reference from GOGSTake at once,
// matching the single Release in the destructor.
GOGraphicsState::GOGraphicsState()
    : fClip(nullptr),
      fColorState(GOGSTake(new GOColorState())),
      fTextState(GOGSTake(new GOTextState())),
      fLineState(GOGSTake(new GOLineState())),
      fTransparencyState(GOGSTake(new GOTransparencyState())),
      fMatrixState(GOGSTake(new GOMatrixState())) {}

// Shares all six parts with `other`; no sub-state is duplicated until one of the two states is
// changed through a setter.
GOGraphicsState::GOGraphicsState(const GOGraphicsState& other)
    : fClip(GOGSTake(other.fClip)),
      fColorState(GOGSTake(other.fColorState)),
      fTextState(GOGSTake(other.fTextState)),
      fLineState(GOGSTake(other.fLineState)),
      fTransparencyState(GOGSTake(other.fTransparencyState)),
      fMatrixState(GOGSTake(other.fMatrixState)) {}

// The clip, colour, text and transparency parts go through the strategy, but the line and matrix
// states are still shared with `other`. That stays invisible to users of the setters, which split
// a shared sub-state before writing to it.
GOGraphicsState::GOGraphicsState(const GOGraphicsState& other, GOCloneStrategy& strategy)
    : fClip(GOGSTake(other.fClip ? strategy.CloneClip(other.fClip) : nullptr)),
      fColorState(GOGSTake(other.fColorState->Clone(strategy))),
      fTextState(GOGSTake(other.fTextState->Clone(strategy))),
      fLineState(GOGSTake(other.fLineState)),
      fTransparencyState(GOGSTake(other.fTransparencyState->Clone(strategy))),
      fMatrixState(GOGSTake(other.fMatrixState)) {}

// Assigning a state to itself needs no special test, since GOGSHold takes each new reference
// before dropping the old one.
GOGraphicsState& GOGraphicsState::operator=(const GOGraphicsState& other) {
    GOGSHold(fClip, other.fClip);
    GOGSHold(fColorState, other.fColorState);
    GOGSHold(fTextState, other.fTextState);
    GOGSHold(fLineState, other.fLineState);
    GOGSHold(fTransparencyState, other.fTransparencyState);
    GOGSHold(fMatrixState, other.fMatrixState);
    return *this;
}

GOGraphicsState::~GOGraphicsState() {
    // Only the clip can be null; the other five are filled by the constructors, and their setters
    // refuse null.
    if (fClip) fClip->Release();
    fColorState->Release();
    fTextState->Release();
    fLineState->Release();
    fTransparencyState->Release();
    fMatrixState->Release();
}

const GOGraphicsState& GOGraphicsState::GetDefault() {
    // The default is built on first use. The returned reference lasts only until the next
    // CreateDefault or DeleteDefault; a caller that needs the values for longer should copy the
    // state, since the copy holds its own references.
    if (!gGOGSDefault) CreateDefault();
    return *gGOGSDefault;
}

void GOGraphicsState::CreateDefault() {
    // The new state is complete before the old one is deleted, so an exception while building it
    // leaves the current default in place.
    GOGraphicsState* made = new GOGraphicsState();
    delete gGOGSDefault;
    gGOGSDefault = made;
}

void GOGraphicsState::DeleteDefault() {
    delete gGOGSDefault;
    // Reset to null so that a later GetDefault builds a fresh state instead of returning the
    // deleted one.
    gGOGSDefault = nullptr;
}

// Null is accepted here and removes the clip, unlike the sub-state setters below.
void GOGraphicsState::SetClip(GOClippingObject* clip) { GOGSHold(fClip, clip); }
// Null is ignored, which keeps the sub-state pointer usable without a test. The object passed in
// is shared, not copied: if the caller also holds a reference, the next colour setter finds a
// count above 1 and works on a clone, leaving the caller's object as it was.
void GOGraphicsState::SetColorState(GOColorState* state) { if (state) GOGSHold(fColorState, state); }
void GOGraphicsState::SetTextState(GOTextState* state) { if (state) GOGSHold(fTextState, state); }
void GOGraphicsState::SetLineState(GOLineState* state) { if (state) GOGSHold(fLineState, state); }
void GOGraphicsState::SetTransparencyState(GOTransparencyState* state) { if (state) GOGSHold(fTransparencyState, state); }
void GOGraphicsState::SetMatrixState(GOMatrixState* state) { if (state) GOGSHold(fMatrixState, state); }

// After this call fColorState may be a different object, so a pointer or reference taken from the
// old one no longer follows this state.
void GOGraphicsState::MakeColorStateUnique() { GOGSMakeUnique(fColorState); }
void GOGraphicsState::MakeTextStateUnique() { GOGSMakeUnique(fTextState); }
void GOGraphicsState::MakeLineStateUnique() { GOGSMakeUnique(fLineState); }
void GOGraphicsState::MakeTransparencyStateUnique() { GOGSMakeUnique(fTransparencyState); }

const GMatrixBase<double>& GOGraphicsState::GetMatrix() const { return fMatrixState->GetMatrix(); }

void GOGraphicsState::SetMatrix(const GMatrixBase<double>& matrix) {
    // A shared matrix state is replaced by a new one built from `matrix` instead of being cloned,
    // because its whole value is about to be overwritten anyway.
    if (fMatrixState->GetRefCount() > 1)
        GOGSHold(fMatrixState, new GOMatrixState(matrix));
    else
        fMatrixState->SetMatrix(matrix);
}

// Adding A, B and C in turn leaves A held directly, then a group of A and B, then a group of all
// three. The last step adds to the same group when only this state holds it, and to a copy when
// something else holds it too.
void GOGraphicsState::AddClip(GOClippingObject* clip) {
    if (!clip) return;
    // A single clip is kept as it is; a group is made only when a second one arrives.
    if (!fClip) {
        GOGSHold(fClip, clip);
        return;
    }
    const GOTypeSet& kinds = fClip->GetTypeSet();
    // Only a plain clipping group may take new members. A text clipping group or a marked clip
    // sequence is a unit of its own, so it is wrapped as one member of a new group rather than
    // having the clip added inside it.
    if (!kinds.Intersects(GOTypeSet(GOClippingGroup::kKind)) || kinds.Intersects(GOTypeSet(GOTextClippingGroup::kKind)) ||
        kinds.Intersects(GOTypeSet(GOMarkedClipSequence::kKind))) {
        GOClippingGroup* group = new GOClippingGroup();
        // The old clip must join the group before the slot changes; afterwards fClip is the group
        // itself, which would then be added to itself.
        group->Add(fClip);
        // The cast is needed because GOGSHold deduces one type from both arguments, and a
        // GOClippingGroup pointer would not match the slot's type.
        GOGSHold(fClip, static_cast<GOClippingObject*>(group));
    } else if (fClip->GetRefCount() > 1) {
        // Elements painted under the group hold it: add to a copy, which
        // shares the members it has so far.
        GOCloneStrategyShallow strategy;
        GOGSHold(fClip, static_cast<GOClippingObject*>(static_cast<GOClippingGroup*>(fClip->Clone(strategy))));
    }
    // Every path that reaches this line has left fClip a plain clipping group that this state
    // alone should hold, which is what the cast and the change in place depend on.
    static_cast<GOClippingGroup*>(fClip)->Add(clip);
}

// Text.
void GOGraphicsState::SetCharSpacing(double value) { MakeTextStateUnique(); fTextState->SetCharSpacing(value); }
double GOGraphicsState::GetCharSpacing() const { return fTextState->GetCharSpacing(); }
// The sub-state is made unique first, and fTextState is read again afterwards because it may now
// point at the clone. The new value is not compared with the old, so setting an equal value still
// splits a shared text state. The setters below follow the same order.
void GOGraphicsState::SetWordSpacing(double value) { MakeTextStateUnique(); fTextState->SetWordSpacing(value); }
double GOGraphicsState::GetWordSpacing() const { return fTextState->GetWordSpacing(); }
void GOGraphicsState::SetHorizontalScaling(double value) { MakeTextStateUnique(); fTextState->SetHorizontalScaling(value); }
double GOGraphicsState::GetHorizontalScaling() const { return fTextState->GetHorizontalScaling(); }
void GOGraphicsState::SetLeading(double value) { MakeTextStateUnique(); fTextState->SetLeading(value); }
double GOGraphicsState::GetLeading() const { return fTextState->GetLeading(); }
void GOGraphicsState::SetFont(GOFontResource* font) { MakeTextStateUnique(); fTextState->SetFont(font); }
GOFontResource* GOGraphicsState::GetFont() const { return fTextState->GetFont(); }
void GOGraphicsState::SetFontSize(double value) { MakeTextStateUnique(); fTextState->SetFontSize(value); }
double GOGraphicsState::GetFontSize() const { return fTextState->GetFontSize(); }
void GOGraphicsState::SetTextRise(double value) { MakeTextStateUnique(); fTextState->SetRise(value); }
double GOGraphicsState::GetTextRise() const { return fTextState->GetRise(); }

// Line and painting.
void GOGraphicsState::SetLineWidth(double value) { MakeLineStateUnique(); fLineState->SetLineWidth(value); }
double GOGraphicsState::GetLineWidth() const { return fLineState->GetLineWidth(); }
void GOGraphicsState::SetLineCap(int32_t value) { MakeLineStateUnique(); fLineState->SetLineCap(value); }
int32_t GOGraphicsState::GetLineCap() const { return fLineState->GetLineCap(); }
void GOGraphicsState::SetLineJoin(int32_t value) { MakeLineStateUnique(); fLineState->SetLineJoin(value); }
int32_t GOGraphicsState::GetLineJoin() const { return fLineState->GetLineJoin(); }
void GOGraphicsState::SetDash(const GTable<double>& array, double phase) { MakeLineStateUnique(); fLineState->SetDash(array, phase); }
// Refers into the current line state and is no snapshot: a later line setter may change that table
// or move this state to another line state.
const GTable<double>& GOGraphicsState::GetDash() const { return fLineState->GetDashArray(); }
double GOGraphicsState::GetDashPhase() const { return fLineState->GetDashPhase(); }
void GOGraphicsState::SetMiterLimit(double value) { MakeLineStateUnique(); fLineState->SetMiterLimit(value); }
double GOGraphicsState::GetMiterLimit() const { return fLineState->GetMiterLimit(); }
void GOGraphicsState::SetFlatness(double value) { MakeLineStateUnique(); fLineState->SetFlatness(value); }
double GOGraphicsState::GetFlatness() const { return fLineState->GetFlatness(); }
void GOGraphicsState::SetStrokeAdjustment(int32_t value) { MakeLineStateUnique(); fLineState->SetStrokeAdjustment(value); }
int32_t GOGraphicsState::GetStrokeAdjustment() const { return fLineState->GetStrokeAdjustment(); }
// Whether and how a path is painted is kept in the line state beside width and dash, so changing
// it can split that sub-state too.
void GOGraphicsState::SetStroked(bool stroked) { MakeLineStateUnique(); fLineState->SetStroke(stroked); }
bool GOGraphicsState::IsStroked() const { return fLineState->IsStroked(); }
void GOGraphicsState::SetFillType(int32_t type) { MakeLineStateUnique(); fLineState->SetFillRule(type); }
bool GOGraphicsState::IsFilled() const { return fLineState->IsFilled(); }
int32_t GOGraphicsState::GetFillType() const { return fLineState->GetFillRule(); }
// Text has its own stroke flag and fill, separate from those set by SetStroked and SetFillType.
void GOGraphicsState::SetTextStroked(bool stroked) { MakeLineStateUnique(); fLineState->SetTextStroke(stroked); }
bool GOGraphicsState::IsTextStroked() const { return fLineState->IsTextStroked(); }
void GOGraphicsState::SetTextFill(int32_t fill) { MakeLineStateUnique(); fLineState->SetTextFill(fill); }
int32_t GOGraphicsState::GetTextFill() const { return fLineState->GetTextFill(); }

// Colour.
void GOGraphicsState::SetStrokeColor(const GOColorSpec& color) { MakeColorStateUnique(); fColorState->SetStrokeColor(color); }
// Stroke and fill colours share one colour state, so changing either one clones both when the
// state is shared.
void GOGraphicsState::SetStrokeColorSpace(GOColorSpaceResource* space) { MakeColorStateUnique(); fColorState->SetStrokeColorSpace(space); }
void GOGraphicsState::SetStrokeColorValue(GOColorValue* value) { MakeColorStateUnique(); fColorState->SetStrokeColorValue(value); }
const GOColorSpec& GOGraphicsState::GetStrokeColor() const { return fColorState->GetStrokeColor(); }
void GOGraphicsState::SetFillColor(const GOColorSpec& color) { MakeColorStateUnique(); fColorState->SetFillColor(color); }
void GOGraphicsState::SetFillColorSpace(GOColorSpaceResource* space) { MakeColorStateUnique(); fColorState->SetFillColorSpace(space); }
void GOGraphicsState::SetFillColorValue(GOColorValue* value) { MakeColorStateUnique(); fColorState->SetFillColorValue(value); }
const GOColorSpec& GOGraphicsState::GetFillColor() const { return fColorState->GetFillColor(); }

// Transparency.
void GOGraphicsState::SetStrokeOverprint(bool on) { MakeTransparencyStateUnique(); fTransparencyState->SetOverprintStroke(on); }
bool GOGraphicsState::GetStrokeOverprint() const { return fTransparencyState->GetOverprintStroke(); }
void GOGraphicsState::SetFillOverprint(bool on) { MakeTransparencyStateUnique(); fTransparencyState->SetOverprintFill(on); }
bool GOGraphicsState::GetFillOverprint() const { return fTransparencyState->GetOverprintFill(); }
// The mode is stored as a flag, so every nonzero value reads back as 1; setting 5 returns 1.
void GOGraphicsState::SetOverprintMode(int32_t mode) { MakeTransparencyStateUnique(); fTransparencyState->SetOverprintMode(mode != 0); }
int32_t GOGraphicsState::GetOverprintMode() const { return fTransparencyState->GetOverprintMode() ? 1 : 0; }
void GOGraphicsState::SetRenderingIntent(const GBuffer& name) { MakeTransparencyStateUnique(); fTransparencyState->SetRenderingIntent(name); }
GBuffer GOGraphicsState::GetRenderingIntent() const { return fTransparencyState->GetRenderingIntent(); }
void GOGraphicsState::SetFillAlpha(double alpha) { MakeTransparencyStateUnique(); fTransparencyState->SetFillAlpha(alpha); }
double GOGraphicsState::GetFillAlpha() const { return fTransparencyState->GetFillAlpha(); }
void GOGraphicsState::SetStrokeAlpha(double alpha) { MakeTransparencyStateUnique(); fTransparencyState->SetStrokeAlpha(alpha); }
double GOGraphicsState::GetStrokeAlpha() const { return fTransparencyState->GetStrokeAlpha(); }
void GOGraphicsState::SetAlphaIsShape(bool value) { MakeTransparencyStateUnique(); fTransparencyState->SetAlphaIsShape(value); }
bool GOGraphicsState::GetAlphaIsShape() const { return fTransparencyState->GetAlphaIsShape(); }
void GOGraphicsState::SetTextKnockout(bool value) { MakeTransparencyStateUnique(); fTransparencyState->SetTextKnockout(value); }
bool GOGraphicsState::GetTextKnockout() const { return fTransparencyState->GetTextKnockout(); }
void GOGraphicsState::SetBlendMode(const GBuffer& name) { MakeTransparencyStateUnique(); fTransparencyState->SetBlendMode(name); }
GBuffer GOGraphicsState::GetBlendMode() const { return fTransparencyState->GetBlendMode(); }
void GOGraphicsState::SetBlendModes(const GTable<GBuffer>& names) { MakeTransparencyStateUnique(); fTransparencyState->SetBlendModes(names); }
void GOGraphicsState::GetBlendModes(GTable<GBuffer>& out) const { fTransparencyState->GetBlendModes(out); }

void GOGraphicsState::SetSoftMask(GOSoftMaskDict* mask) {
    // Done first so that the mask lands in a transparency state held here alone, and the graphics
    // state passed along already refers to it.
    MakeTransparencyStateUnique();
    fTransparencyState->SetSoftMask(mask, *this);
}

// Clearing has its own route, which hands over no graphics state; IsSoftMaskNone asks about it
// separately from GetSoftMask.
void GOGraphicsState::SetSoftMaskNone() {
    MakeTransparencyStateUnique();
    fTransparencyState->ClearSoftMask();
}

GOSoftMaskDict* GOGraphicsState::GetSoftMask() const { return fTransparencyState->GetSoftMask(); }
GMatrixBase<double> GOGraphicsState::GetSoftMaskMatrix() const { return fTransparencyState->GetSoftMaskMatrix(); }
bool GOGraphicsState::IsSoftMaskNone() const { return fTransparencyState->IsSoftMaskNone(); }
void GOGraphicsState::SetBlackGeneration(GOFunction* function) { MakeTransparencyStateUnique(); fTransparencyState->SetBlackGeneration(function); }
GOFunction* GOGraphicsState::GetBlackGeneration() const { return fTransparencyState->GetBlackGeneration(); }
void GOGraphicsState::SetUndercolorRemoval(GOFunction* function) { MakeTransparencyStateUnique(); fTransparencyState->SetUndercolorRemoval(function); }
GOFunction* GOGraphicsState::GetUndercolorRemoval() const { return fTransparencyState->GetUndercolorRemoval(); }
void GOGraphicsState::SetTransfer(GOFunction* function) { MakeTransparencyStateUnique(); fTransparencyState->SetTransfer(function); }
// Takes a table where SetTransfer takes a single function; both write to the same transparency
// state, and reading goes through GetTransferFunctions.
void GOGraphicsState::SetTransferFunctions(const GTable<GOFunction*>& functions) { MakeTransparencyStateUnique(); fTransparencyState->SetTransfers(functions); }
void GOGraphicsState::GetTransferFunctions(GTable<GOFunction*>& out) const { fTransparencyState->GetTransfers(out); }
void GOGraphicsState::SetHalftone(const GAObject& halftone) { MakeTransparencyStateUnique(); fTransparencyState->SetHalftone(halftone); }
GAObject GOGraphicsState::GetHalftone() const { return fTransparencyState->GetHalftone(); }
// Both coordinates are set in one call, so there is never a moment with only one of them updated
// between two setters, though they are read separately.
void GOGraphicsState::SetHalftonePhase(int16_t x, int16_t y) { MakeTransparencyStateUnique(); fTransparencyState->SetHalftonePhase(x, y); }
int16_t GOGraphicsState::GetHalftonePhaseX() const { return fTransparencyState->GetHalftonePhaseX(); }
int16_t GOGraphicsState::GetHalftonePhaseY() const { return fTransparencyState->GetHalftonePhaseY(); }
// Kept in the transparency state, whereas flatness belongs to the line state, so the two split
// different sub-states when written.
void GOGraphicsState::SetSmoothness(double value) { MakeTransparencyStateUnique(); fTransparencyState->SetSmoothness(value); }
double GOGraphicsState::GetSmoothness() const { return fTransparencyState->GetSmoothness(); }
