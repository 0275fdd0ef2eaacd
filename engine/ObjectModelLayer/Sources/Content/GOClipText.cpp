/*
 * Holds clipping text as a text base plus a matrix of its own, copied in rather than shared
 * through a counted state, so changing one clip's matrix cannot alter another's.
 */
#include "GOClipText.h"

#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOVisitor.h"

const GOTypeSet& GOClipText::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOClippingObject::ClassTypeSet(), &GOTextBase::ClassTypeSet()});
    return set;
}

GOClipText::GOClipText() : fMatrix(GOGraphicsState::GetDefault().GetMatrix()) {}

GOClipText::GOClipText(const GOTextBase& text)
    : GOTextBase(text), fMatrix(GOGraphicsState::GetDefault().GetMatrix()) {}

GOClipText::GOClipText(const GOTextBase& text, const GMatrixBase<double>& matrix)
    : GOTextBase(text), fMatrix(matrix) {}

GOClipText::GOClipText(const GOClipText& other)
    : GOClippingObject(other), GOTextBase(other), fMatrix(other.fMatrix) {}

// Differs from the plain copy only in handing the strategy to the text base, which is how Clone
// lets it take part.
GOClipText::GOClipText(const GOClipText& other, GOCloneStrategy& strategy)
    : GOClippingObject(other), GOTextBase(other, strategy), fMatrix(other.fMatrix) {}

const GOTypeSet& GOClipText::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOClipText::Clone(GOCloneStrategy& strategy) const { return new GOClipText(*this, strategy); }

void GOClipText::SetMatrix(const GMatrixBase<double>& matrix) {
    // The quad depends on the matrix, so it is dropped before NotifyChange, where code reacting to
    // the change might ask for it.
    InvalidateQuad();
    fMatrix = matrix;
    NotifyChange();
}

void GOClipText::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitClipText(this); });
}
