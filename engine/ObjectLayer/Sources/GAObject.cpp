#include "GAObject.h"

#include "GADeepEquivalenceStrategy.h"
#include "GADoc.h"
#include "GAObjectFactory.h"

namespace {

GAObjectImp* gNullObject = nullptr;

}  // namespace

void SetNullObject(GAObjectImp* null) {
    GAAddRef(null);
    GAObjectImp* old = gNullObject;
    gNullObject = null;
    GARelease(old);
}

GAObjectImp* GetNullObject() { return gNullObject; }

GAObject::GAObject() : fImp(gNullObject) { GAAddRef(fImp); }

GAObject::GAObject(const GAObject& other) : fImp(other.fImp) { GAAddRef(fImp); }

GAObject::GAObject(GAObjectImp* imp) : fImp(imp) { GAAddRef(fImp); }

GAObject::~GAObject() { GARelease(fImp); }

GAObject& GAObject::operator=(const GAObject& other) {
    GAObjectImp* old = fImp;
    GAAddRef(other.fImp);
    fImp = other.fImp;
    GARelease(old);
    return *this;
}

void GAObject::Reset() {
    GAObjectImp* old = fImp;
    fImp = nullptr;
    GARelease(old);
}

void GAObject::Attach(GAObjectImp* imp) {
    GAObjectImp* old = fImp;
    fImp = imp;
    GARelease(old);
}

GADoc GAObject::GetDoc() const { return fImp->GetDoc(); }

void GAObject::Clone(GACloneStrategy& strategy, const GADoc& target) { Attach(fImp->Clone(strategy, target)); }

void GAObject::Reload() {
    const GADoc doc = GetDoc();
    const uint32_t number = GetObjectNumber() & 0x1FFFFFFFu;
    const uint16_t generation = GetGeneration();
    *this = GAObject(doc.GetObjectFactory()->ReloadObject(number, generation));
}

void GAObject::UseEquivalent() {
    if (!IsIndirect() && (GetType() & 0xf0) == 0) return;
    GAObjectImp* equivalent = GetDoc().GetObjectFactory()->FindEquivalent(*this);
    if (equivalent) *this = GAObject(equivalent);
}

void GAObject::MergeInto(GACloneStrategy& strategy, const GADoc& target) {
    if (IsDirect()) {
        Clone(strategy, target);
        return;
    }
    GAObjectImp* equivalent = target.GetObjectFactory()->FindEquivalent(*this);
    if (equivalent) {
        *this = GAObject(equivalent);
        return;
    }
    Clone(strategy, target);
    UseEquivalent();
}

void GAObject::ChangeMode(int32_t mode, const GADoc& target) {
    if ((mode == kGAInline) == IsInline()) return;
    GACopyTable visited(7);
    Attach(fImp->CopyTo(mode, target, visited));
}

bool GAObject::IsDeeplyEquivalent(const GAObject& object, const GAObject& other) {
    if (!object.IsValid() || !other.IsValid()) return object.IsValid() == other.IsValid();
    GADeepEquivalenceStrategy deep;
    return object.GetObjectImp()->IsEquivalent(other, deep);
}
