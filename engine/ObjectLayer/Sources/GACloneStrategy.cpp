#include "GACloneStrategy.h"

GACloneStrategy::Entry::Entry(const GAObject& clone) : object(clone) {
    if (clone.IsValid() && clone.IsIndirect()) doc = clone.GetDoc();
}

GACloneStrategy::GACloneStrategy() : fClones(7), fRoot(true) {}

GACloneStrategy::~GACloneStrategy() {}

void GACloneStrategy::RecordClone(const GAObject& source, const GAObject& clone) {
    if (fRoot || source.IsIndirect()) RememberClone(source, clone);
    fRoot = false;
}

void GACloneStrategy::ForgetClone(const GAObject& source) { fClones.Remove(GAObjectKey(source)); }

bool GACloneStrategy::FindClone(const GAObject& source, GAObject& clone) {
    if (fRoot && !source.IsIndirect()) return false;
    const Entry* found = fClones.Lookup(GAObjectKey(source));
    if (!found) return false;
    clone = found->object;
    return true;
}

void GACloneStrategy::RememberClone(const GAObject& source, const GAObject& clone) {
    fClones.Set(GAObjectKey(source), Entry(clone));
}
