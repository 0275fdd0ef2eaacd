/*
 * Holds one boolean as a byte and serves it through two bases: the GABoolImp side gives the value,
 * the GAObjectNativeImp side handles identity and writing.
 */
#pragma once
// A file-backed boolean.
#include "GABoolImp.h"
#include "GAObjectNativeImp.h"

class GABoolNativeImp : public GABoolImp, public GAObjectNativeImp {
public:
    // The parser's form.
    explicit GABoolNativeImp(bool value);
    // The factory's form.
    GABoolNativeImp(const GAObjectId& id, bool value);

    bool GetValue() const override { return fValue != 0; }
    GAObjectImp* GetObjectImp() override { return this; }

    int32_t GetType() const override { return kGABool; }
    // Drops const because handles take a non-const implementation; the const methods here use it
    // to wrap this object in a GABool.
    GABoolImp* AsBool() const override { return const_cast<GABoolNativeImp*>(this); }
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;

    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;

private:
    // 0 or 1; set in the constructors and not changed afterwards.
    uint8_t fValue;
};
