#pragma once
// An unresolved reference of the file: the number and generation of the
// object it names, nothing more. Containers store one for every indirect
// element and resolve it through the factory when the element is read; a
// reference never keeps the object it names loaded.
#include "GAObjectNativeImp.h"

class GANativeIndirectReference : public GAObjectNativeImp {
public:
    // The parser's form: no document until SetDoc.
    explicit GANativeIndirectReference(const GAObjectId& id);
    GANativeIndirectReference(const GAObjectId& id, GADocImp* doc);

    // A reference is resolved before it is copied or cloned: both give null.
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    int32_t GetType() const override { return kGAIndirectReference; }
    // The generation of the object it names, without the direct-object check.
    uint16_t GetGeneration() const override { return fId.GetGeneration(); }
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    // The hash of the object it names, loaded through the factory.
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;
    GANativeIndirectReference* AsReference() override { return this; }

    // The object it names (the shared null object when there is none), as
    // the document's factory gives it: no reference is added.
    GAObjectImp* Resolve() const;
};
