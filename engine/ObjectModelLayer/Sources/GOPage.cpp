#include "GOPage.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOPage::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet(), &GOContainer::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOPage::GetTypeSet() const { return ClassTypeSet(); }

void GOPage::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginPage(this); });
    GuardedVisit(visitor, [&] { visitor.EndPage(this); });
}

void GOPage::GetPageMatrix(GMatrixBase<double>& out, int32_t) const { out = GMatrixBase<double>(); }
int32_t GOPage::GetRotate() const { return 0; }
