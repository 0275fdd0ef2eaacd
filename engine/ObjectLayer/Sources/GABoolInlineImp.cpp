/*
 * Copies a boolean by value into the target document and passes comparison, hashing and visiting
 * on to a GABool handle. Both kinds of copy are returned with one reference for the caller.
 */
#include "GABoolInlineImp.h"

#include "GABool.h"
#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAObjectFactory.h"

GABoolInlineImp::GABoolInlineImp(const GADoc& doc, bool value) : GAObjectInlineImp(doc), fValue(value ? 1 : 0) {}

GAObjectImp* GABoolInlineImp::CopyTo(int32_t, const GADoc& target, GACopyTable&) const {
    GAObjectImp* copy = target.GetObjectFactory()->CreateBool(GetValue(), kGADirect);
    // The array's CopyTo passes this reference to Attach, which does not add another.
    copy->AddRef();
    return copy;
}

GAObjectImp* GABoolInlineImp::Clone(GACloneStrategy&, const GADoc& target) const {
    // Unlike CopyTo, this asks for an in-memory object outright.
    GAObjectImp* clone = target.GetObjectFactory()->CreateInlineBool(GetValue());
    clone->AddRef();
    return clone;
}

bool GABoolInlineImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareBool(GABool(AsBool()), other);
}

int32_t GABoolInlineImp::Hash(GAHashingStrategy& strategy) const { return GABool(AsBool()).Hash(strategy); }

void GABoolInlineImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GABool(AsBool()).Accept(visitor, strategy);
}
