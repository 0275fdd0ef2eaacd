#pragma once
// The PDF null object. One shared instance stands for null values, absent
// dictionary values, missing array elements and array padding. It is a
// direct file-backed object without an owner and without a document: it
// copies and clones to itself.
#include "GANullImp.h"
#include "GAObjectImp.h"

class GANullNativeImp : public GANullImp, public GAObjectImp {
public:
    GANullNativeImp();

    GAObjectImp* GetObjectImp() override { return this; }

    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsLoaded() const override { return true; }
    int32_t GetType() const override { return kGANull; }
    int32_t GetCreationMode() const override { return kGADirect; }
    bool IsIndirect() const override { return false; }
    bool IsDirect() const override { return true; }
    bool IsInline() const override { return false; }
    bool IsCompressed() const override { return false; }
    bool IsFromXRefStream() const override { return false; }
    void SetCompressed(bool) override {}
    // A direct object has no number: GAExLowLevelNative 1000101.
    uint32_t GetObjectNumber() const override;
    uint16_t GetGeneration() const override;
    // No document: GAExLowLevelNative 1000102.
    GADoc GetDoc() const override;
    int32_t GetReferenceCount() const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;
    GAArrayImp* AsArray() const override { return nullptr; }
    GABoolImp* AsBool() const override { return nullptr; }
    GADictImp* AsDict() const override { return nullptr; }
    GADocImp* AsDoc() const override { return nullptr; }
    GANameImp* AsName() const override { return nullptr; }
    GANullImp* AsNull() const override { return const_cast<GANullNativeImp*>(this); }
    GANumberImp* AsNumber() const override { return nullptr; }
    GAStreamImp* AsStream() const override { return nullptr; }
    GAStringImp* AsString() const override { return nullptr; }
    // A direct object has no offset: GAExLowLevelNative 1000106.
    int64_t GetByteOffset() const override;
};
