/*
 * Composes the element kinds over the content-object kinds and supplies fallback matrices: both
 * getters write a default-constructed matrix unless a derived element overrides them.
 */
#include "GOElement.h"

const GOTypeSet& GOElement::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContentObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOElement::GetTypeSet() const { return ClassTypeSet(); }

void GOElement::GetMatrix(GMatrixBase<double>& out) const { out = GMatrixBase<double>(); }
void GOElement::GetSoftMaskMatrix(GMatrixBase<double>& out) const { out = GMatrixBase<double>(); }
