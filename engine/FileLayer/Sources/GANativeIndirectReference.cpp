/*
 * Stands in for an indirect object: resolving and hashing go through the document's factory at the
 * moment of use, while writing puts out the number and generation alone, renumbered when the save
 * asks for it.
 */
#include "GANativeIndirectReference.h"

#include "GANativeFactoryBase.h"
#include "GAObject.h"
#include "GBuffer.h"

GANativeIndirectReference::GANativeIndirectReference(const GAObjectId& id) : GAObjectNativeImp(id) {}

GANativeIndirectReference::GANativeIndirectReference(const GAObjectId& id, GADocImp* doc) : GAObjectNativeImp(id) {
    fDoc = doc;
}

GAObjectImp* GANativeIndirectReference::CopyTo(int32_t, const GADoc&, GACopyTable&) const { return nullptr; }

GAObjectImp* GANativeIndirectReference::Clone(GACloneStrategy&, const GADoc&) const { return nullptr; }

bool GANativeIndirectReference::IsEquivalent(const GAObject&, GAEquivalenceStrategy&) const { return false; }

int32_t GANativeIndirectReference::Hash(GAHashingStrategy& strategy) const {
    // Held for the hash: hashing may load other objects, and a load may
    // purge what only the factory's table holds.
    const GAObject target(Resolve());
    return target.GetObjectImp()->Hash(strategy);
}

void GANativeIndirectReference::Accept(GAVisitor&, GAProcessingStrategy&) const {}

GAObjectImp* GANativeIndirectReference::Resolve() const {
    // The id is built anew from number and generation, so nothing else takes part in the lookup.
    return GetFactory()->GetObject(GAObjectId(fId.GetNumber(), fId.GetGeneration()));
}

int64_t GANativeIndirectReference::WriteBody(GOutStream& out, const GARenumbering* renumbering,
                                             GAStandardSecurityHandler*) const {
    // The named object is not loaded for this: if the renumbering maps 12 0 to 7 0, the text is 7
    // 0 R.
    return WriteNumbered(out, " ", SavedId(fId, renumbering), " R");
}
