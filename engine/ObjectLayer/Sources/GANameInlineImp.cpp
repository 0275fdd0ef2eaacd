/*
 * Implements the in-memory name by making copies through the target document's factory and by
 * sending comparison and visiting through a temporary GAName handle.
 */
#include "GANameInlineImp.h"

#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAName.h"
#include "GAObjectFactory.h"

GANameInlineImp::GANameInlineImp(const GADoc& doc, const GBuffer& bytes) : GAObjectInlineImp(doc), fBytes(bytes) {}

GAObjectImp* GANameInlineImp::CopyTo(int32_t, const GADoc& target, GACopyTable&) const {
    // The requested mode is not used: the copy is direct. It is not entered in the copy table
    // either.
    GAObjectImp* copy = target.GetObjectFactory()->CreateName(fBytes, kGADirect);
    // This reference is for the caller, who has to release it.
    copy->AddRef();
    return copy;
}

GAObjectImp* GANameInlineImp::Clone(GACloneStrategy&, const GADoc& target) const {
    GAObjectImp* clone = target.GetObjectFactory()->CreateInlineName(fBytes);
    clone->AddRef();
    return clone;
}

bool GANameInlineImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    // The strategy decides what counts as equal, not the byte comparison in Equals.
    return strategy.CompareName(GAName(AsName()), other);
}

// The handle's Hash asks the object, so the object computes it.
int32_t GANameInlineImp::Hash(GAHashingStrategy&) const { return static_cast<int32_t>(fBytes.Hash()); }

void GANameInlineImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAName(AsName()).Accept(visitor, strategy);
}
