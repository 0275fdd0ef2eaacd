/*
 * Gives a file-backed name its copying, cloning, comparison, hashing and output, all resting on
 * one stored byte buffer. Copies and clones are made by the target document's object factory and
 * get a reference before they are returned. Comparison and visiting go through a temporary GAName
 * handle, while hashing and writing use the bytes directly.
 */
#include "GANameNativeImp.h"

#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAName.h"
#include "GAObjectFactory.h"

GANameNativeImp::GANameNativeImp(const GBuffer& bytes) : fBytes(bytes) {}

GANameNativeImp::GANameNativeImp(const GAObjectId& id, const GBuffer& bytes) : GAObjectNativeImp(id), fBytes(bytes) {}

// The mode is ignored: the copy is an inline name whatever the caller asks for.
GAObjectImp* GANameNativeImp::CopyTo(int32_t, const GADoc& target, GACopyTable& visited) const {
    CheckNotCopied(visited);
    GAObjectImp* copy = target.GetObjectFactory()->CreateInlineName(fBytes);
    copy->AddRef();
    visited.Set(this, copy);
    return copy;
}

GAObjectImp* GANameNativeImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    if (GAObjectImp* existing = ExistingClone(strategy, target)) return existing;
    GAObjectImp* clone = target.GetObjectFactory()->CreateName(fBytes, GetCreationMode());
    clone->AddRef();
    // Only an indirect name is recorded with the strategy; a direct one has no identity to
    // preserve.
    if (IsIndirect()) RecordClone(strategy, clone);
    return clone;
}

bool GANameNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareName(GAName(AsName()), other);
}

// The name handle asks its object for the hash, so the object computes it.
int32_t GANameNativeImp::Hash(GAHashingStrategy&) const { return static_cast<int32_t>(fBytes.Hash()); }

void GANameNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAName(AsName()).Accept(visitor, strategy);
}

// A name holds no references to renumber and is not encrypted, so both arguments go unused.
int64_t GANameNativeImp::WriteBody(GOutStream& out, const GARenumbering*, GAStandardSecurityHandler*) const {
    return WriteName(out, fBytes);
}
