/*
 * Holds what a page element shares with others of its graphics state: a matrix state, a
 * transparency state and an optional clip, each reference-counted. Copying an element or assigning
 * a graphics state shares these objects, and the setters make a private one before they write when
 * the count shows other holders. Transparency setters go through ChangeTransparency for this,
 * while SetMatrix, AddClip and RemoveClip do their own check. Further methods pass the clip and
 * soft mask to a visitor's processing strategy, which may replace them, and look up replacements
 * for resources.
 */
#include "GOElement.h"

#include "GAObject.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOCloneStrategyShallow.h"
#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOMarkedClipSequence.h"
#include "GOMatrixState.h"
#include "GOProcessingStrategy.h"
#include "GOResource.h"
#include "GOSoftMaskDict.h"
#include "GOTextClippingGroup.h"
#include "GOTransparencyState.h"
#include "GOVisitor.h"
#include "GQuad.h"

namespace {

// Lets an initializer list store a pointer and count the element's reference in one expression;
// null passes through.
template <class T>
T* GOElemTake(T* value) {
    if (value) value->AddRef();
    return value;
}

// The new value gains its reference before the old one loses its own, so storing the object
// already in the slot cannot destroy it in between. Null is allowed and empties the slot.
template <class T>
void GOElemHold(T*& slot, T* value) {
    if (value) value->AddRef();
    T* old = slot;
    slot = value;
    if (old) old->Release();
}

}  // namespace

// The set is composed on the first call and then shared, so the returned reference stays valid for
// callers that keep it.
const GOTypeSet& GOElement::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOElement::GetTypeSet() const { return ClassTypeSet(); }

// Leaves the caller's rectangle as it was; an element kind with an extent has to override this for
// IntersectsQuad to see it.
void GOElement::GetBoundingBox(GRectBase<double>&) const {}

// The cheap box tests come first: a box wholly inside the quad is a hit without looking at the
// shape, and one that misses the quad is no hit. The exact test runs just for a partial overlap.
bool GOElement::IntersectsQuad(const GQuad& quad) const {
    GRectBase<double> box;
    GetBoundingBox(box);
    if (quad.ContainsRect(box)) return true;
    if (quad.IntersectsRect(box, true)) return IntersectsQuadExactly(quad);
    return false;
}

// Without an override, a partial overlap counts as a miss.
bool GOElement::IntersectsQuadExactly(const GQuad&) const { return false; }

GOElement::GOElement() : GOElement(GOGraphicsState::GetDefault()) {}

GOElement::GOElement(const GOGraphicsState& state)
    : fMatrixState(GOElemTake(state.GetMatrixState())),
      fTransparencyState(GOElemTake(state.GetTransparencyState())),
      fClip(GOElemTake(state.GetClip())) {}

// The matrix state is shared even here, as SetMatrix replaces a shared one before writing. The
// strategy decides how the transparency state and clip are cloned, and an absent clip is not
// offered to it.
GOElement::GOElement(const GOElement& other, GOCloneStrategy& strategy)
    : GOContentObject(other),
      fMatrixState(GOElemTake(other.fMatrixState)),
      fTransparencyState(GOElemTake(other.fTransparencyState->Clone(strategy))),
      fClip(GOElemTake(other.fClip ? strategy.CloneClip(other.fClip) : nullptr)) {}

// Shares all three objects with the other element; nothing is duplicated until one of the two is
// changed.
GOElement::GOElement(const GOElement& other)
    : GOContentObject(other),
      fMatrixState(GOElemTake(other.fMatrixState)),
      fTransparencyState(GOElemTake(other.fTransparencyState)),
      fClip(GOElemTake(other.fClip)) {}

// The clip may be null, but the matrix and transparency states are released unchecked, so they
// must be non-null throughout the element's life.
GOElement::~GOElement() {
    if (fClip) fClip->Release();
    fTransparencyState->Release();
    fMatrixState->Release();
}

void GOElement::SetClip(GOClippingObject* clip) {
    GOElemHold(fClip, clip);
    NotifyChange();
}

// Narrows the clip by one more object. A first clip is stored directly; with clip A in place,
// adding B makes a group of A and B, and a later C joins that same group if no one else holds it.
void GOElement::AddClip(GOClippingObject* clip) {
    if (!clip) return;
    if (!fClip) {
        GOElemHold(fClip, clip);
    } else {
        const GOTypeSet& kinds = fClip->GetTypeSet();
        // A text clipping group is wrapped in a new group like a single clip, rather than taking
        // the added clip as one of its own members.
        if (!kinds.Intersects(GOTypeSet(GOClippingGroup::kKind)) ||
            kinds.Intersects(GOTypeSet(GOTextClippingGroup::kKind))) {
            GOClippingGroup* group = new GOClippingGroup();
            group->Add(fClip);
            // A shared group is copied first, since adding to it in place would also clip the
            // other elements that hold it.
            GOElemHold(fClip, static_cast<GOClippingObject*>(group));
        } else if (fClip->GetRefCount() > 1) {
            GOCloneStrategyShallow strategy;
            GOElemHold(fClip, static_cast<GOClippingObject*>(static_cast<GOClippingGroup*>(fClip->Clone(strategy))));
        }
        static_cast<GOClippingGroup*>(fClip)->Add(clip);
    }
    NotifyChange();
}

// Returns whether the clip was found, either as the whole clip or in the group. A group stays in
// place after the removal, whatever number of members it has left, and NotifyChange runs even when
// nothing was removed.
bool GOElement::RemoveClip(GOClippingObject* clip) {
    bool removed = false;
    if (fClip && clip) {
        if (fClip == clip) {
            GOElemHold(fClip, static_cast<GOClippingObject*>(nullptr));
            removed = true;
        } else if (fClip->GetTypeSet().Intersects(GOTypeSet(GOClippingGroup::kKind))) {
            GOClippingGroup* group = static_cast<GOClippingGroup*>(fClip);
            if (group->Contains(clip)) {
                if (group->GetRefCount() > 1) {
                    // Other elements share the group: change a copy.
                    GOCloneStrategyShallow strategy;
                    GOElemHold(fClip, static_cast<GOClippingObject*>(static_cast<GOClippingGroup*>(group->Clone(strategy))));
                    group = static_cast<GOClippingGroup*>(fClip);
                }
                removed = group->Remove(clip);
            }
        }
    }
    NotifyChange();
    return removed;
}

// A count of one means this element is the sole holder and may write in place.
void GOElement::MakeTransparencyStateUnique() {
    if (fTransparencyState->GetRefCount() <= 1) return;
    GOCloneStrategyShallow strategy;
    GOElemHold(fTransparencyState, fTransparencyState->Clone(strategy));
}

// The way in for the transparency setters: it announces the change and returns a state that no
// other element sees. Writing through fTransparencyState directly would alter every element
// sharing it.
GOTransparencyState& GOElement::ChangeTransparency() {
    NotifyChange();
    MakeTransparencyStateUnique();
    return *fTransparencyState;
}

void GOElement::SetStrokeOverprint(bool on) { ChangeTransparency().SetOverprintStroke(on); }
void GOElement::SetFillOverprint(bool on) { ChangeTransparency().SetOverprintFill(on); }
// The state keeps the mode as a flag, so a mode of 5 reads back as 1.
void GOElement::SetOverprintMode(int32_t mode) { ChangeTransparency().SetOverprintMode(mode != 0); }
void GOElement::SetRenderingIntent(const GBuffer& name) { ChangeTransparency().SetRenderingIntent(name); }
bool GOElement::GetStrokeOverprint() const { return fTransparencyState->GetOverprintStroke(); }
bool GOElement::GetFillOverprint() const { return fTransparencyState->GetOverprintFill(); }
int32_t GOElement::GetOverprintMode() const { return fTransparencyState->GetOverprintMode() ? 1 : 0; }
GBuffer GOElement::GetRenderingIntent() const { return fTransparencyState->GetRenderingIntent(); }

void GOElement::SetMatrix(const GMatrixBase<double>& matrix) {
    // A shared state is replaced by a fresh one instead of being cloned, because the matrix is
    // overwritten whole anyway.
    if (fMatrixState->GetRefCount() > 1)
        GOElemHold(fMatrixState, new GOMatrixState(matrix));
    else
        fMatrixState->SetMatrix(matrix);
    NotifyChange();
}

void GOElement::GetMatrix(GMatrixBase<double>& out) const { out = fMatrixState->GetMatrix(); }

const GMatrixBase<double>* GOElement::GetMatrix() const { return &fMatrixState->GetMatrix(); }

void GOElement::SetAlphaIsShape(bool value) { ChangeTransparency().SetAlphaIsShape(value); }
void GOElement::SetFillAlpha(double alpha) { ChangeTransparency().SetFillAlpha(alpha); }
void GOElement::SetStrokeAlpha(double alpha) { ChangeTransparency().SetStrokeAlpha(alpha); }
void GOElement::SetBlendMode(const GBuffer& name) { ChangeTransparency().SetBlendMode(name); }
void GOElement::SetBlendModes(const GTable<GBuffer>& names) { ChangeTransparency().SetBlendModes(names); }
bool GOElement::GetAlphaIsShape() const { return fTransparencyState->GetAlphaIsShape(); }
double GOElement::GetFillAlpha() const { return fTransparencyState->GetFillAlpha(); }
double GOElement::GetStrokeAlpha() const { return fTransparencyState->GetStrokeAlpha(); }
GBuffer GOElement::GetBlendMode() const { return fTransparencyState->GetBlendMode(); }
GOSoftMaskDict* GOElement::GetSoftMask() const { return fTransparencyState->GetSoftMask(); }

// The mask is stored with the element's matrix as it is at this moment. A later SetMatrix leaves
// that stored matrix alone; SetSoftMaskMatrix changes it.
void GOElement::SetSoftMask(GOSoftMaskDict* mask) {
    GMatrixBase<double> matrix;
    GetMatrix(matrix);
    ChangeTransparency().SetSoftMask(mask, matrix);
}

void GOElement::GetSoftMaskMatrix(GMatrixBase<double>& out) const { out = fTransparencyState->GetSoftMaskMatrix(); }
void GOElement::SetSoftMaskMatrix(const GMatrixBase<double>& matrix) { ChangeTransparency().SetSoftMaskMatrix(matrix); }

// Shares the state's objects instead of copying them, and tells observers through NotifyChange,
// which SetClip also calls.
void GOElement::SetGraphicsState(const GOGraphicsState& state) {
    NotifyChange();
    GOElemHold(fMatrixState, state.GetMatrixState());
    NotifyChange();
    GOElemHold(fTransparencyState, state.GetTransparencyState());
    SetClip(state.GetClip());
    NotifyChange();
}

// Same sharing as SetGraphicsState, but without any change notification, so a caller that needs
// one must send it.
void GOElement::AssignGraphicsState(const GOGraphicsState& state) {
    GOElemHold(fMatrixState, state.GetMatrixState());
    GOElemHold(fTransparencyState, state.GetTransparencyState());
    GOElemHold(fClip, state.GetClip());
}

// Hands out the element's own state objects, not copies.
void GOElement::GetGraphicsState(GOGraphicsState& out) const {
    out.SetMatrixState(fMatrixState);
    out.SetTransparencyState(fTransparencyState);
    out.SetClip(fClip);
}

void GOElement::ProcessClip(GOVisitor& visitor) {
    if (!fClip) return;
    try {
        // The strategy may answer a replacement or none; the old clip is kept alive meanwhile.
        GOClippingObject* current = GOElemTake(fClip);
        GOClippingObject* kept = visitor.GetProcessingStrategy()->ProcessSharedChild(current, visitor);
        // Getting the same clip back is harmless, and null leaves the element unclipped.
        // NotifyChange is not called here.
        GOElemHold(fClip, kept);
        current->Release();
    } catch (GException&) {
        visitor.GetExceptionHandler()->HandleCurrentException();
    }
}

void GOElement::ProcessSoftMask(GOVisitor& visitor) {
    // The scope lasts until the method returns, so the element is the context while the strategy
    // works on the mask.
    GOContextScope scope(this);
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    GOSoftMaskDict* mask = GetSoftMask();
    if (!mask || !strategy->WantsObject(GOTypeSet(10))) return;
    // Keeps the mask alive should the strategy make the element drop it during processing.
    GSharedObject<GOSoftMaskDict> held(mask);
    try {
        strategy->ProcessSoftMask(held.Get(), visitor);
    } catch (GException&) {
        visitor.GetExceptionHandler()->HandleCurrentException();
    }
}

GOFunction* GOElement::GetBlackGeneration() const { return fTransparencyState->GetBlackGeneration(); }
GOFunction* GOElement::GetUndercolorRemoval() const { return fTransparencyState->GetUndercolorRemoval(); }
GOFunction* GOElement::GetTransfer() const { return fTransparencyState->GetTransfer(); }
bool GOElement::HasComponentTransfers() const { return fTransparencyState->HasComponentTransfers(); }
void GOElement::GetTransferFunctions(GTable<GOFunction*>& out) const { fTransparencyState->GetTransfers(out); }
GAObject GOElement::GetHalftone() const { return fTransparencyState->GetHalftone(); }
int16_t GOElement::GetHalftonePhaseX() const { return fTransparencyState->GetHalftonePhaseX(); }
int16_t GOElement::GetHalftonePhaseY() const { return fTransparencyState->GetHalftonePhaseY(); }
double GOElement::GetSmoothness() const { return fTransparencyState->GetSmoothness(); }
void GOElement::GetBlendModes(GTable<GBuffer>& out) const { fTransparencyState->GetBlendModes(out); }
void GOElement::SetBlackGeneration(GOFunction* function) { ChangeTransparency().SetBlackGeneration(function); }
void GOElement::SetUndercolorRemoval(GOFunction* function) { ChangeTransparency().SetUndercolorRemoval(function); }
void GOElement::SetTransfer(GOFunction* function) { ChangeTransparency().SetTransfer(function); }

void GOElement::SetTransferFunctions(const GTable<GOFunction*>& functions) {
    // One function or a set of four is accepted; with three, say, the call returns before any
    // notification or copy, leaving the state untouched.
    if (functions.Count() != 1 && functions.Count() != 4) return;
    ChangeTransparency().SetTransfers(functions);
}

void GOElement::SetHalftone(const GAObject& halftone) { ChangeTransparency().SetHalftone(halftone); }
void GOElement::SetHalftonePhase(int16_t x, int16_t y) { ChangeTransparency().SetHalftonePhase(x, y); }
void GOElement::SetSmoothness(double smoothness) { ChangeTransparency().SetSmoothness(smoothness); }

// Looks up a replacement for a resource of a selected element. Null means the caller keeps what it
// has; otherwise the caller must store the returned resource itself, as the element is not changed
// here.
GSharedObject<GOResource> GOElement::TakeResourceReplacement(GOProcessingStrategy& strategy, GOResource* resource,
                                                             const GOTypeSet& kinds) {
    if (!resource || !strategy.HasReplacements() || !IsSelected()) return nullptr;
    GOCloneStrategyReplaceRes replace(strategy.GetReplacements(), resource->GetObject().GetDoc());
    GSharedObject<GOResource> mapped(replace.CloneResource(resource));
    // An unchanged resource is no replacement, and one of a kind outside `kinds` is refused so
    // that the caller can rely on the type it asked for.
    if (!mapped || mapped.Get() == resource || !mapped->GetTypeSet().Intersects(kinds)) return nullptr;
    // The strategy is told just after the checks have passed, so a refused mapping leaves no trace
    // in it.
    strategy.ReplaceResource(resource, mapped.Get(), false);
    strategy.MarkReplaced();
    return mapped;
}
