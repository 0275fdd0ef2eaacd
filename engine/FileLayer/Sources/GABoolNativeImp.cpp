/*
 * Carries a boolean's stored byte into copies, clones and file text, and hands comparison, hashing
 * and visiting to a temporary GABool handle. CopyTo and Clone make the new object through the
 * target document's object factory.
 */
#include "GABoolNativeImp.h"

#include "GABool.h"
#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAObjectFactory.h"

GABoolNativeImp::GABoolNativeImp(bool value) : fValue(value ? 1 : 0) {}

GABoolNativeImp::GABoolNativeImp(const GAObjectId& id, bool value) : GAObjectNativeImp(id), fValue(value ? 1 : 0) {}

GAObjectImp* GABoolNativeImp::CopyTo(int32_t, const GADoc& target, GACopyTable& visited) const {
    CheckNotCopied(visited);
    GAObjectImp* copy = target.GetObjectFactory()->CreateInlineBool(GetValue());
    // This reference goes to the caller; GADictNativeImp::CopyTo takes it over with Attach.
    copy->AddRef();
    visited.Set(this, copy);
    return copy;
}

GAObjectImp* GABoolNativeImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    if (GAObjectImp* existing = ExistingClone(strategy, target)) return existing;
    GAObjectImp* clone = target.GetObjectFactory()->CreateBool(GetValue(), GetCreationMode());
    clone->AddRef();
    // Just indirect booleans are recorded, so a direct one met twice gives two separate clones.
    if (IsIndirect()) RecordClone(strategy, clone);
    return clone;
}

bool GABoolNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareBool(GABool(AsBool()), other);
}

int32_t GABoolNativeImp::Hash(GAHashingStrategy& strategy) const { return GABool(AsBool()).Hash(strategy); }

void GABoolNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GABool(AsBool()).Accept(visitor, strategy);
}

int64_t GABoolNativeImp::WriteBody(GOutStream& out, const GARenumbering*, GAStandardSecurityHandler*) const {
    // The leading space parts the word from a key written before it, as in "/K true".
    return WriteBytes(out, fValue ? " true" : " false");
}
