/*
 * Implements the operations of an in-memory string that need more than its two fields. Copies and
 * clones come from the target document's factory, while comparison, hashing and visiting wrap this
 * object in a handle and use the same code as other strings.
 */
#include "GAStringInlineImp.h"

#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAObjectFactory.h"
#include "GAString.h"
#include "GATextDecoding.h"

GAStringInlineImp::GAStringInlineImp(const GADoc& doc, const GBuffer& bytes)
    : GAObjectInlineImp(doc), fBytes(bytes), fHex(0) {}

void GAStringInlineImp::GetText(GString& out) const { DecodeStringText(fBytes, out); }

GAObjectImp* GAStringInlineImp::CopyTo(int32_t, const GADoc& target, GACopyTable&) const {
    GAObjectImp* copy = target.GetObjectFactory()->CreateString(fBytes, kGADirect);
    // The reference added here goes out with the returned pointer, so the caller has to release
    // it.
    copy->AddRef();
    return copy;
}

GAObjectImp* GAStringInlineImp::Clone(GACloneStrategy&, const GADoc& target) const {
    GAObjectImp* clone = target.GetObjectFactory()->CreateInlineString(fBytes);
    clone->AddRef();
    // The factory call takes only the bytes, so the form is carried over separately.
    clone->AsString()->SetHex(IsHex());
    return clone;
}

bool GAStringInlineImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareString(GAString(AsString()), other);
}

int32_t GAStringInlineImp::Hash(GAHashingStrategy& strategy) const { return GAString(AsString()).Hash(strategy); }

void GAStringInlineImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAString(AsString()).Accept(visitor, strategy);
}
