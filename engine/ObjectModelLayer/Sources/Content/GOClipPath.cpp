/*
 * Keeps a clip's contours together with a matrix state that may be shared with graphics states and
 * other clips, counted by hand. Every constructor takes a reference and the destructor gives it
 * back, so fMatrixState is never null and is used without a test. Changes to the matrix clear the
 * cached boxes before NotifyChange is called.
 */
#include "GOClipPath.h"

#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOMatrixState.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOSubPath.h"
#include "GOVisitor.h"

namespace {

// The new value is counted before the old one is released, so putting the same state back is
// harmless: a count of 1 goes to 2 and back to 1, where releasing first could destroy it.
void GOClipPathHold(GOMatrixState*& slot, GOMatrixState* value) {
    if (value) value->AddRef();
    GOMatrixState* old = slot;
    slot = value;
    if (old) old->Release();
}

}  // namespace

const GOTypeSet& GOClipPath::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingObject::ClassTypeSet(), &GOPathBase::ClassTypeSet()});
    return set;
}

GOClipPath::GOClipPath() : fMatrixState(GOGraphicsState::GetDefault().GetMatrixState()) { fMatrixState->AddRef(); }

// Once the delegated constructor has finished, the destructor runs if CopySubPaths throws, so the
// matrix state needs no release here.
GOClipPath::GOClipPath(const GOPathBase& base) : GOClipPath() {
    CopySubPaths(base);
}

GOClipPath::GOClipPath(const GOClipPath& other, GOCloneStrategy& strategy)
    : GOClippingObject(other), fMatrixState(other.fMatrixState), fFillRule(other.fFillRule) {
    fMatrixState->AddRef();
    try {
        CloneSubPaths(other, strategy);
    } catch (...) {
        // This constructor does not delegate, so the destructor will not run after a throw and the
        // reference must be given back by hand.
        fMatrixState->Release();
        throw;
    }
}

GOClipPath::~GOClipPath() { fMatrixState->Release(); }

const GOTypeSet& GOClipPath::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOClipPath::Clone(GOCloneStrategy& strategy) const { return new GOClipPath(*this, strategy); }

void GOClipPath::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    // A visitor may delete this object while it visits a sub-path: nothing more is done then.
    if (strategy && strategy->WantsObject(GOTypeSet(GOSubPath::kKind)) && AcceptSubPaths(visitor)) return;
    GuardedVisit(visitor, [&] { visitor.VisitClipPath(this); });
}

void GOClipPath::GetMatrix(GMatrixBase<double>& out) const { out = fMatrixState->GetMatrix(); }

void GOClipPath::SetFillRule(int32_t rule) {
    fFillRule = rule;
    NotifyChange();
}

void GOClipPath::SetGraphicsState(const GOGraphicsState& state) {
    GOClipPathHold(fMatrixState, state.GetMatrixState());
    ClearCachedBoxes();
    NotifyChange();
    fFillRule = state.GetFillType();
    NotifyChange();
}

void GOClipPath::GetGraphicsState(GOGraphicsState& out) const {
    out.SetMatrixState(fMatrixState);
    out.SetFillType(fFillRule);
}

void GOClipPath::SetMatrix(const GMatrixBase<double>& matrix) {
    // A state with other holders is replaced, so that they keep their matrix; with a count of 1 it
    // is changed in place.
    if (fMatrixState->GetRefCount() > 1)
        GOClipPathHold(fMatrixState, new GOMatrixState(matrix));
    else
        fMatrixState->SetMatrix(matrix);
    ClearCachedBoxes();
    NotifyChange();
}

void GOClipPath::SetMatrixState(GOMatrixState* state) {
    if (!state) return;
    GOClipPathHold(fMatrixState, state);
    ClearCachedBoxes();
    NotifyChange();
}

bool GOClipPath::IntersectsQuad(const GQuad& region, bool filled) const {
    GOGraphicsState state(GOGraphicsState::GetDefault());
    GetGraphicsState(state);
    state.SetLineWidth(1);
    state.SetStroked(true);
    // This must follow GetGraphicsState, which has just written the clip's rule as the fill type.
    // A clip with rule 2 is tested with fill type 2 when `filled` is true and with 0, outline
    // alone, when not.
    if (!filled) state.SetFillType(0);
    GOPath test(*this, state);
    return test.IntersectsQuadExactly(region);
}
