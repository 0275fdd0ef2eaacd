#include "GOImage.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOImage::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOXObject::ClassTypeSet(), &GOImageInterface::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOImage::GetTypeSet() const { return ClassTypeSet(); }

void GOImage::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitImage(this); });
}
