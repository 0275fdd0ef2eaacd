/*
 * Holds a name's bytes and serves them through two interfaces, the name one and the general object
 * one.
 */
#pragma once
// An in-memory name: its bytes without slash and escapes.
#include "GANameImp.h"
#include "GAObjectInlineImp.h"
#include "GBuffer.h"

class GANameInlineImp : public GANameImp, public GAObjectInlineImp {
public:
    GANameInlineImp(const GADoc& doc, const GBuffer& bytes);

    void GetString(GBuffer& out) const override { out = fBytes; }
    // Equality and Hash both work on fBytes alone, so equal names get equal hashes.
    bool Equals(const GBuffer& bytes) const override { return fBytes == bytes; }
    // The two bases are unrelated, so this conversion is how a GANameImp pointer reaches its
    // object.
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGAName; }
    // Handles take a non-const pointer even from const methods, hence the cast.
    GANameImp* AsName() const override { return const_cast<GANameInlineImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    // The byte hash of the name.
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

private:
    GBuffer fBytes;
};
